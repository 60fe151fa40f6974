#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh), makes the release build in build/release/ (GCC,
# Release: the configuration scripts/test.sh tests) with its program folder build/program/
# (language modules, INI files, style sheet, demo title), and starts the program there with the
# script's arguments (e.g. `scripts/run.sh FE01DEMO.QV6` opens the demo title;
# QT_QPA_PLATFORM=offscreen runs it without a display).
#   --edition N         start edition N (400, 700 and 950 are the web editions) from the program
#                       folder build/program-N/, a copy of build/program/ whose MRDT.ini says
#                       [@QvConfig] Edition=N; the copy keeps its learners between runs
#   --server HOST:PORT  the web server of a web edition; without it the protocol test server
#                       (mt_loopback_server, built in build/release/) is started on the loopback
#                       interface with the learner "learner" (password "learner") and the demo
#                       title, and stopped when the program ends
#   JOBS=n              parallel compile jobs (default: nproc)
#   --help, -h          prints this usage and the program's (app/usage.txt), builds and starts nothing
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'TEXT'
usage: scripts/run.sh [--edition N [--server HOST:PORT]] [TITLE[,VIEW]]
       scripts/run.sh --help
Installs what is missing (scripts/setup.sh), makes the release build in build/release/ with its
program folder build/program/, and starts build/program/meridian there with TITLE[,VIEW].
  --edition N         starts edition N (400, 700 and 950 are the web editions) from its own
                      program folder build/program-N/, a copy of build/program/ that keeps its
                      learners between runs
  --server HOST:PORT  the server of a web edition; without it the protocol test server is
                      started on the loopback interface (learner "learner", password "learner")
  JOBS=n              parallel compile jobs (default: the number of cores)

TEXT
  cat app/usage.txt
}

# The usage, wherever --help stands: the script builds nothing and the program does not start.
for argument in "$@"; do
  if [[ "$argument" == --help || "$argument" == -h ]]; then
    usage
    exit 0
  fi
done

edition=""
server=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --edition) edition="${2:?--edition needs a number}"; shift 2 ;;
    --server) server="${2:?--server needs HOST:PORT}"; shift 2 ;;
    *) break ;;
  esac
done
if [[ -n "$edition" && ! "$edition" =~ ^[0-9]+$ ]]; then
  echo "run: --edition takes an edition number such as 700." >&2
  exit 2
fi
if [[ -n "$server" && -z "$edition" ]]; then
  echo "run: --server is for a web edition; give --edition too." >&2
  exit 2
fi

bash scripts/setup.sh

jobs="${JOBS:-$(nproc)}"
source scripts/release-config.sh
configure_release build/release -DMT_PROGRAM_DIR="$PWD/build/program" -DBUILD_TESTING=OFF
cmake --build build/release -j "$jobs"

if [[ ! -x build/program/meridian ]]; then
  echo "run: build/program/meridian was not built." >&2
  exit 1
fi
if [[ -z "$edition" ]]; then
  cd build/program
  exec ./meridian "$@"
fi

# Sets KEY=VALUE in [SECTION] of an INI file, adding the section or the key when missing.
set_ini() {
  local file="$1" section="$2" key="$3" value="$4"
  awk -v section="[$section]" -v key="$key" -v value="$value" '
    function put() { printf "%s=%s\r\n", key, value; done = 1 }
    { line = $0; sub(/\r$/, "", line) }
    line ~ /^\[/ { if (inside && !done) put(); inside = (tolower(line) == tolower(section)) }
    inside && tolower(substr(line, 1, length(key) + 1)) == tolower(key "=") { if (!done) put(); next }
    { print }
    END { if (!done) { if (!inside) printf "\r\n%s\r\n", section; put() } }
  ' "$file" >"$file.new"
  mv "$file.new" "$file"
}

folder="build/program-$edition"
mkdir -p "$folder"
# New program files replace old ones; what the program wrote in its own folder is kept.
cp -a -u build/program/. "$folder/"
set_ini "$folder/MRDT.ini" "@QvConfig" "Edition" "$edition"

server_pid=""
stop_server() { if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi; }
if [[ -z "$server" && "$edition" =~ ^(400|700|950)$ ]]; then
  cmake --build build/release -j "$jobs" --target mt_loopback_server
  address_file="$(mktemp)"
  build/release/tools/protocolserver/mt_loopback_server --title build/program/FE01DEMO.QV6 >"$address_file" &
  server_pid=$!
  trap 'stop_server; rm -f "$address_file"' EXIT
  for _ in $(seq 100); do
    server="$(sed -n 's/^listening on //p' "$address_file")"
    [[ -n "$server" ]] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "run: the loopback server did not start." >&2; exit 1; }
    sleep 0.1
  done
  [[ -n "$server" ]] || { echo "run: the loopback server gave no address." >&2; exit 1; }
  echo "run: loopback server at $server (learner \"learner\", password \"learner\")"
fi
if [[ -n "$server" ]]; then
  set_ini "$folder/MRDT.ini" "@WebConnect" "Site0" "$server"
fi

cd "$folder"
status=0
./meridian "$@" || status=$?
exit "$status"
