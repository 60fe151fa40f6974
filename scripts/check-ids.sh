#!/usr/bin/env bash
# Checks that each name of an id or a message number (WM_*, ID_*, IDC_*, IDD_*, IDR_*, IDS_*,
# IDB_*, IDI_*, IDM_*, IDP_*, TIMER_*, VIEW_*) is defined once in the program's sources, by
# #define or as a constexpr constant, so that a search for the name finds its one definition and
# so that headers which name the same thing cannot drift apart or break each other when included
# together. tools/, tests/ and bench/ are left out: their ids are their own.
# Prints each name defined more than once with its places and exits 1 if there is one.
#   scripts/check-ids.sh          the repository (tracked and new files)
#   scripts/check-ids.sh ROOT     another tree laid out the same way
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./build -prune -o -type f -print | sed 's|^\./||')
fi
sources=$(grep -E '\.(cpp|cc|c|h|hpp|inc|rc)$' <<<"$files" | grep -vE '^(tools|tests|bench|build)/' || true)
[[ -n "$sources" ]] || exit 0

name='(WM|ID|IDC|IDD|IDR|IDS|IDB|IDI|IDM|IDP|TIMER|VIEW)_[A-Za-z0-9_]+'
report=$(
  tr '\n' '\0' <<<"$sources" |
    xargs -0 grep -nHE "^[[:space:]]*#[[:space:]]*define[[:space:]]+$name([[:space:]]|\$)|constexpr[^=;(]*[[:space:]]$name[[:space:]]*[={]" /dev/null |
    awk -v pattern="$name" '
      {
        split($0, parts, ":"); where = parts[1] ":" parts[2]   # grep gives "path:line:text"
        text = substr($0, length(where) + 2)
        if (text ~ /^[[:space:]]*#[[:space:]]*define/) {
          sub(/^[[:space:]]*#[[:space:]]*define[[:space:]]+/, "", text)
        } else {
          sub(/^.*constexpr/, "constexpr", text)
          sub(/[[:space:]]*[={].*/, "", text)            # the declaration up to its initializer
          sub(/.*[[:space:]]/, "", text)                 # its last word: the name
        }
        match(text, "^" pattern)
        if (RSTART != 1) next
        id = substr(text, 1, RLENGTH)
        count[id]++
        places[id] = places[id] "\n    " where
      }
      END { for (id in count) if (count[id] > 1) print id " is defined " count[id] " times:" places[id] }
    ' || true
)

if [[ -n "$report" ]]; then
  echo "check-ids: these names are defined more than once; keep one definition in the header below"
  echo "their users and include it:"
  printf '%s\n' "$report" | sed 's/^/  /'
  exit 1
fi
