#!/usr/bin/env bash
# Sets up, checks the formatting, the layering of the includes and that each id name is defined
# once, then makes two builds and runs the tests in each:
#   1. an instrumented build with clang in build/test/ (AddressSanitizer and UBSan in the code under
#      test, libFuzzer coverage in the libraries): the unit tests and every fuzz target once over
#      its seeds (ctest -LE fuzz);
#   2. the build scripts/run.sh ships (GCC, Release: scripts/release-config.sh) with its tests on,
#      in build/release-test/: the same tests against the code as it is shipped;
#   3. in build/test/, each libFuzzer target for a share of the fuzzing budget (ctest -L fuzz).
# The tests' own sources compile unoptimised in both builds (and without UBSan's checks in the
# first), the code under test as configured; a compiler warning fails either build.
# Many tests spend much of their time waiting for the program's timers and windows, so tests run
# two per job, and each build's tests run beside the next heavy step (the first build's tests
# beside the release build, the release build's tests beside the fuzzing), their output printed
# when they end.
# Exits non-zero on the first failing phase and prints the time each phase took.
#   JOBS=n          parallel compile and fuzzing jobs (default: nproc)
#   TEST_JOBS=n     parallel tests (default: twice JOBS)
#   FUZZ_BUDGET=s   wall-clock seconds for the fuzzing phase (default 90), shared by the targets
#                   run JOBS at a time; each target gets at least FUZZ_FLOOR (default 5) and at
#                   most FUZZ_CAP (default 60) seconds, so the phase grows past the budget only
#                   once there are more than JOBS * budget / floor targets
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=${JOBS:-$(nproc)}
test_jobs=${TEST_JOBS:-$((jobs * 2))}
build=build/test
export QT_QPA_PLATFORM=offscreen

phases=()
phase_start=$SECONDS
tests_tmp=
beside_pid=
report() {
  local status=$?
  [[ -n $beside_pid ]] && kill "$beside_pid" 2>/dev/null
  [[ -n $tests_tmp ]] && rm -rf "$tests_tmp"
  ((${#phases[@]})) && printf 'test.sh: %s\n' "${phases[@]}"
  ((status == 0)) || echo "test.sh: FAILED (exit status $status)"
}
trap report EXIT
phase_done() {
  phases+=("$(printf '%-40s %4d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
# run_tests_beside DIR LOG [CTEST_OPTION...]: starts the tests of build DIR in the background, their
# output going to LOG. wait_tests_beside LOG: waits for them, prints LOG and fails if they failed.
run_tests_beside() {
  local dir=$1 log=$2
  shift 2
  (cd "$dir" && exec ctest --output-on-failure -j "$test_jobs" "$@") >"$log" 2>&1 &
  beside_pid=$!
}
wait_tests_beside() {
  local status=0
  wait "$beside_pid" || status=$?
  beside_pid=
  cat "$1"
  return "$status"
}

bash scripts/setup.sh
phase_done "setup"

bash scripts/check-format.sh
phase_done "format check"

bash scripts/check-layering.sh
phase_done "layering check"

bash scripts/check-ids.sh
phase_done "id names check"

# A unity build, as the release configuration is (scripts/release-config.sh). The tests' own sources
# leave UBSan's checks out (a fifth of their compile time); the code they test keeps them.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZ=ON \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  "-DMT_TEST_COMPILE_OPTIONS=-O0;-fno-sanitize=undefined" -DMT_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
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

run_tests_beside "$build" "$root/$build/unit-tests.log" -LE fuzz

# No shipped code goes untested: the same compiler, build type and options as run.sh, tests on.
source scripts/release-config.sh
# The id headers' pairs were compiled in the first build.
configure_release build/release-test -DMT_TEST_COMPILE_OPTIONS=-O0 -DMT_WERROR=ON -DMT_ID_HEADER_PAIRS=OFF
cmake --build build/release-test -j "$jobs"
phase_done "release build (unit tests beside it)"

wait_tests_beside "$root/$build/unit-tests.log"
phase_done "unit tests and seeds, rest"

run_tests_beside build/release-test "$root/build/release-test/unit-tests.log"

cd "$root/$build"
targets=$(ctest -N -L fuzz | grep -c ' Test *#' || true)
if ((targets > 0)); then
  budget=${FUZZ_BUDGET:-90} floor=${FUZZ_FLOOR:-5} cap=${FUZZ_CAP:-60}
  rounds=$(((targets + jobs - 1) / jobs))
  seconds=$((budget / rounds))
  if ((seconds < floor)); then seconds=$floor; fi
  if ((seconds > cap)); then seconds=$cap; fi
  echo "test.sh: fuzzing $targets targets for $seconds s each, $jobs at a time"
  MT_FUZZ_SECONDS=$seconds ctest --output-on-failure -j "$jobs" -L fuzz
fi
phase_done "fuzzing (release tests beside it)"

wait_tests_beside "$root/build/release-test/unit-tests.log"
phase_done "release unit tests and seeds, rest"
