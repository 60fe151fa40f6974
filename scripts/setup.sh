#!/usr/bin/env bash
# Installs what the project needs to build, test and run, by Debian package name.
# Quiet and idempotent: only missing packages are installed, and `apt-get update`
# runs only when something is missing.
#   scripts/setup.sh          build, test and run packages
#   scripts/setup.sh --bench  also the reference tools the benchmarks compare with
#   scripts/setup.sh --tools  also what the table generators in tools/ read (not part of the build)
# Options may be combined.
set -euo pipefail

packages=(
  # compiler tools; the build compiles through ccache when it is installed (MT_CCACHE)
  cmake ninja-build g++ pkg-config ccache
  # clang for the instrumented test build: sanitizers, libFuzzer, the lld linker; the format check
  clang libclang-rt-14-dev lld clang-format
  # libraries of the platform layer
  qt6-base-dev qt6-multimedia-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcurl4-openssl-dev
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts the program draws with
  fonts-dejavu-core fonts-liberation2 fonts-noto-core
  # the symbols the bitmap tool draws the button pictures with
  adwaita-icon-theme
  # test tools: independent readers and signal makers
  python3 python3-dbfread python3-pil espeak-ng sox sndfile-programs poppler-utils
  # where each thread of a journey run that does not end waits, for the failure's message
  gdb
  # a sound server of the tests' own for the real sound device, with its recorder and player
  pulseaudio pulseaudio-utils
  # a dictionary server for the reference commands, the FreeDict dictionary the demo title
  # needs, and the tools the reference-server test makes its own small dictionary with
  dictd dictfmt dictzip dict-freedict-fra-eng
  # the journeys on a real display: an X server of their own, a window manager on it, and the X
  # protocol's test extension they click and read the stacking order through
  xvfb openbox libxcb1-dev libxcb-xtest0-dev
  # a print system with a PDF printer, which the print journey starts a print server of its own
  # with (the program prints through Qt's CUPS support)
  cups-daemon cups-client printer-driver-cups-pdf
)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(libfftw3-dev libsqlite3-dev praat) ;;
    # tools/unicodedata/gen_unicode_table.py reads the Unicode character database;
    # tools/codepages/gen_codepages.py needs only python3 and the C library's iconv.
    --tools) packages+=(unicode-data) ;;
    -h | --help)
      sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
      exit 0
      ;;
    *)
      echo "setup: unknown option $option (try --help)" >&2
      exit 2
      ;;
  esac
done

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
