#!/usr/bin/env bash
# Sets up, makes the release build with its program folder build/program/, and starts the
# program there on its demo data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMT_PROGRAM_DIR="$PWD/build/program" -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [[ ! -x build/program/meridian ]]; then
  echo "run: the program is not yet assembled; build/program/ holds its parts so far."
  exit 0
fi
cd build/program
exec ./meridian "$@"
