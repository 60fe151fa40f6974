# The release configuration, in one place: scripts/run.sh builds the program with it and
# scripts/test.sh builds and tests it, so that the program run.sh ships is the one the tests passed.
# Sourced, not run. Usage: configure_release BUILD_DIR [CMAKE_OPTION...]
configure_release() {
  local dir="$1"
  shift
  # Unity build: each library's sources compile in batches, so the headers they share are read once
  # a batch instead of once a file (the tests stay one file per executable).
  CC=gcc CXX=g++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
}
