#!/usr/bin/env bash
# Installs what the project needs to build, test and run, by Debian package name.
# Quiet and idempotent: only missing packages are installed, and `apt-get update`
# runs only when something is missing.
#   scripts/setup.sh          build, test and run packages
#   scripts/setup.sh --bench  also the reference tools the benchmarks compare with
set -euo pipefail

packages=(
  # compiler tools
  cmake ninja-build g++ pkg-config
  # clang for the libFuzzer targets
  clang libclang-rt-14-dev
  # libraries of the platform layer
  qt6-base-dev qt6-multimedia-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcurl4-openssl-dev
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts the program draws with
  fonts-dejavu-core fonts-liberation2 fonts-noto-core
  # test tools: independent readers and signal makers
  python3 python3-dbfread espeak-ng sox sndfile-programs
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(libfftw3-dev libsqlite3-dev praat)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
