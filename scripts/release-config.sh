# The release configuration, in one place: scripts/run.sh builds the program with it and
# scripts/test.sh builds and tests it, so that the program run.sh ships is the one the tests passed.
# Sourced, not run. Usage: configure_release BUILD_DIR [CMAKE_OPTION...]
configure_release() {
  local dir="$1"
  shift
  CC=gcc CXX=g++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
