#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh), makes the release build in build/release/ with its
# program folder build/program/ (language modules, INI files, style sheet, demo title), and starts
# the program there once the program exists; until then it says so and exits 0.
#   JOBS=n   parallel compile jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMT_PROGRAM_DIR="$PWD/build/program" -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}"

if [[ ! -x build/program/meridian ]]; then
  echo "run: the program is not yet assembled; build/program/ holds its parts so far."
  exit 0
fi
cd build/program
exec ./meridian "$@"
