#!/usr/bin/env bash
# Sets up, checks the formatting, then makes one instrumented build with clang (AddressSanitizer
# and UBSan everywhere, libFuzzer coverage in the libraries) in build/test/ and runs in it:
#   1. the unit tests and every fuzz target once over its seeds (ctest -LE fuzz);
#   2. each libFuzzer target for a share of the fuzzing budget (ctest -L fuzz).
# Exits non-zero on the first failing phase and prints the time each phase took.
#   JOBS=n          parallel compile and test jobs (default: nproc)
#   FUZZ_BUDGET=s   wall-clock seconds for the fuzzing phase (default 180), shared by the targets
#                   run JOBS at a time; each target gets at least FUZZ_FLOOR (default 10) and at
#                   most FUZZ_CAP (default 60) seconds, so the phase grows past the budget only
#                   once there are more than JOBS * budget / floor targets
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
build=build/test
export QT_QPA_PLATFORM=offscreen

phases=()
phase_start=$SECONDS
report() {
  local status=$?
  ((${#phases[@]})) && printf 'test.sh: %s\n' "${phases[@]}"
  ((status == 0)) || echo "test.sh: FAILED (exit status $status)"
}
trap report EXIT
phase_done() {
  phases+=("$(printf '%-28s %4d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}

bash scripts/setup.sh
phase_done "setup"

bash scripts/check-format.sh
phase_done "format check"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DMT_TEST_COMPILE_OPTIONS=-O0 >/dev/null
cmake --build "$build" -j "$jobs"
phase_done "build"

cd "$build"
ctest --output-on-failure -j "$jobs" -LE fuzz
phase_done "unit tests and seeds"

targets=$(ctest -N -L fuzz | grep -c ' Test *#' || true)
if ((targets > 0)); then
  budget=${FUZZ_BUDGET:-180} floor=${FUZZ_FLOOR:-10} cap=${FUZZ_CAP:-60}
  rounds=$(((targets + jobs - 1) / jobs))
  seconds=$((budget / rounds))
  if ((seconds < floor)); then seconds=$floor; fi
  if ((seconds > cap)); then seconds=$cap; fi
  echo "test.sh: fuzzing $targets targets for $seconds s each, $jobs at a time"
  MT_FUZZ_SECONDS=$seconds ctest --output-on-failure -j "$jobs" -L fuzz
fi
phase_done "fuzzing"
