#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh), makes the release build in build/release/ with its
# program folder build/program/ (language modules, INI files, style sheet, demo title), and starts
# the program there with the script's arguments (e.g. `scripts/run.sh FE01DEMO.QV6` opens the demo
# title; QT_QPA_PLATFORM=offscreen runs it without a display).
#   JOBS=n   parallel compile jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMT_PROGRAM_DIR="$PWD/build/program" -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}"

if [[ ! -x build/program/meridian ]]; then
  echo "run: build/program/meridian was not built." >&2
  exit 1
fi
cd build/program
exec ./meridian "$@"
