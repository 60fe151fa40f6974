#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build with GCC, then the libFuzzer
# targets with clang for a bounded time. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/asan -G Ninja -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs" -LE fuzz)
(cd build/asan && ctest --output-on-failure -j "$jobs" -L fuzz)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DFUZZ=ON -DBUILD_TESTING=OFF \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers
(cd build/fuzz && ctest --output-on-failure -j "$jobs" -L fuzz)
