#!/usr/bin/env bash
# Sets up, checks the formatting, the layering of the includes and that each id name is defined
# once, then makes two builds and runs the tests in each:
#   1. an instrumented build with clang in build/test/ (AddressSanitizer and UBSan everywhere,
#      libFuzzer coverage in the libraries): the unit tests and every fuzz target once over its
#      seeds (ctest -LE fuzz);
#   2. the build scripts/run.sh ships (GCC, Release: scripts/release-config.sh) with its tests on,
#      in build/release-test/: the same tests against the code as it is shipped;
#   3. in build/test/, each libFuzzer target for a share of the fuzzing budget (ctest -L fuzz).
# The tests' own sources compile unoptimised in both builds, the code under test as configured;
# a compiler warning fails either build.
# Exits non-zero on the first failing phase and prints the time each phase took.
#   JOBS=n          parallel compile and test jobs (default: nproc)
#   FUZZ_BUDGET=s   wall-clock seconds for the fuzzing phase (default 180), shared by the targets
#                   run JOBS at a time; each target gets at least FUZZ_FLOOR (default 10) and at
#                   most FUZZ_CAP (default 60) seconds, so the phase grows past the budget only
#                   once there are more than JOBS * budget / floor targets
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=${JOBS:-$(nproc)}
build=build/test
export QT_QPA_PLATFORM=offscreen

phases=()
phase_start=$SECONDS
tests_tmp=
report() {
  local status=$?
  [[ -n $tests_tmp ]] && rm -rf "$tests_tmp"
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

bash scripts/check-layering.sh
phase_done "layering check"

bash scripts/check-ids.sh
phase_done "id names check"

# A unity build, as the release configuration is (scripts/release-config.sh).
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DMT_TEST_COMPILE_OPTIONS=-O0 -DMT_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$build" -j "$jobs"
phase_done "build"

# The tests' temporary folders (TMPDIR) on a memory file system where there is one: the program
# flushes every settings and learner file it writes, and on a disk each flush waits for the device,
# which left the tests idle for much of their time. Open to every user as /tmp is: a dictionary
# server started by a test as root reads its files as its own user.
if [[ -d /dev/shm && -w /dev/shm && $(stat -f -c %T /dev/shm) == tmpfs ]]; then
  tests_tmp=$(mktemp -d /dev/shm/mt-tests.XXXXXX)
  chmod 1777 "$tests_tmp"
  export TMPDIR=$tests_tmp
fi

cd "$build"
ctest --output-on-failure -j "$jobs" -LE fuzz
phase_done "unit tests and seeds"

# No shipped code goes untested: the same compiler, build type and options as run.sh, tests on.
cd "$root"
source scripts/release-config.sh
# The id headers' pairs were compiled in the first build.
configure_release build/release-test -DMT_TEST_COMPILE_OPTIONS=-O0 -DMT_WERROR=ON -DMT_ID_HEADER_PAIRS=OFF
cmake --build build/release-test -j "$jobs"
phase_done "release build"

cd build/release-test
ctest --output-on-failure -j "$jobs"
phase_done "release unit tests and seeds"

cd "$root/$build"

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
