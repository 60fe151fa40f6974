#!/usr/bin/env bash
# Checks that the program's sources include only what their layer may see (docs: DESIGN.md,
# "Layout" and "Upper layers"): a folder includes from itself and from the folders its row of the
# table below allows, which are the platform layer and the subsystems built before it. Qt headers
# stay in the platform layer's qt/ backend folders, and above the platform layer nothing names a
# backend (qt/, virtual/). tools/, tests/ and bench/ may include anything.
# Prints each include that breaks a rule and exits 1 if there is one.
#   scripts/check-layering.sh          the repository (tracked and new files)
#   scripts/check-layering.sh ROOT     another tree laid out the same way
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
stale_notice=$((($# == 0)))  # only the repository's own list of exceptions can go stale
cd "$root"

# folder: the folders it may include from besides itself, lowest first. messages/ holds, header
# only, the message numbers the frame shares with the sound window, the video control and the web
# client, below all four.
allowed='
platform:
dbase:      platform
foundation: platform dbase
QVData:     platform dbase foundation
ui:         platform dbase foundation QVData
messages:   platform dbase foundation QVData ui
shell:      platform dbase foundation QVData ui messages
screens:    platform dbase foundation QVData ui messages shell
sound:      platform dbase foundation QVData ui messages shell screens
video:      platform dbase foundation QVData ui messages shell screens
activities: platform dbase foundation QVData ui messages shell screens sound video
learner:    platform dbase foundation QVData ui messages shell screens
web:        platform dbase foundation QVData ui messages shell screens sound video activities learner
app:        platform dbase foundation QVData ui messages shell screens sound video activities learner web
modules:    platform dbase foundation QVData ui messages shell screens sound video activities learner web
'

# Includes that break the table today, each "folder -> included file". The refactor of the main
# frame removes them: the learner seam behind an interface of the shell, the message headers and
# the shared records in a place below the shell that includes them.
known='
shell -> learner/LearnerPreferences.h
shell -> learner/LearnerProfile.h
shell -> learner/ListManager.h
shell -> learner/PrefsFile.h
screens -> learner/LearnerPreferences.h
screens -> learner/LearnerProfile.h
activities -> learner/GameScoreTable.h
activities -> learner/LearnerHost.h
activities -> learner/LearnerPreferences.h
activities -> learner/LearnerProfile.h
'

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./build -prune -o -type f -print | sed 's|^\./||')
fi
sources=$(grep -E '\.(cpp|cc|c|h|hpp|inc)$' <<<"$files" | grep -vE '^(tools|tests|bench)/' || true)

report=$(mktemp)
trap 'rm -f "$report"' EXIT
{
  printf '%s\n' "$files" | sed 's/^/F /'
  printf '%s\n' "$allowed" | sed -n 's/^\([A-Za-z]*\): *\(.*\)/A \1 \2/p'
  printf '%s\n' "$known" | sed -n 's/^\([A-Za-z]*\) -> \(.*\)$/K \1 -> \2/p'
  [[ -z "$sources" ]] ||
    tr '\n' '\0' <<<"$sources" |
    xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' /dev/null |
    sed 's/^/I /' || true
} | awk -v stale_notice="$stale_notice" '
  function normal(path,    n, parts, out, i, k) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "." || parts[i] == "") continue
      if (parts[i] == "..") { if (k > 0) k--; continue }
      out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  function top(path) { sub(/\/.*/, "", path); return path }
  function bad(where, what, why) { print where ": " what " (" why ")"; failed = 1 }
  $1 == "F" { file[substr($0, 3)] = 1; next }
  $1 == "A" { for (i = 3; i <= NF; i++) may[$2, $i] = 1; known_folder[$2] = 1; next }
  $1 == "K" { rest = substr($0, 3); exception[rest] = 1; next }
  $1 == "I" {
    line = substr($0, 3)
    # line is "path:number:text"
    from = line; sub(/:.*/, "", from)
    text = substr(line, length(from) + 2)
    number = text; sub(/:.*/, "", number)
    text = substr(text, length(number) + 2)
    where = from ":" number
    match(text, /["<][^">]+[">]/)
    name = substr(text, RSTART + 1, RLENGTH - 2)
    angled = substr(text, RSTART, 1) == "<"
    folder = top(from)
    dir = from; sub(/\/[^\/]*$/, "", dir)

    if (angled && name ~ /^Q[A-Za-z0-9]*(\/|$)/) {
      if (folder == "platform" && from ~ /(^|\/)qt\//) next
      key = folder " -> " name " (" from ")"
      if (key in exception) { used[key] = 1; next }
      bad(where, "includes <" name ">", "Qt is used only in the platform layer'"'"'s qt/ folders")
      next
    }

    target = ""
    if (!angled && (normal(dir "/" name) in file)) target = normal(dir "/" name)
    else if (normal(name) in file) target = normal(name)
    if (target == "") next  # a system or generated header
    to = top(target)
    if (to == folder) next
    if (to == "platform" && folder != "platform" && target ~ /^platform\/(.*\/)?(qt|virtual)\//) {
      bad(where, "includes \"" target "\"", "above the platform layer nothing names a backend")
      next
    }
    if ((folder, to) in may) next
    key = folder " -> " target
    if (key in exception) { used[key] = 1; next }
    if (!(folder in known_folder))
      bad(where, "includes \"" target "\"", folder "/ has no row in the layering table")
    else
      bad(where, "includes \"" target "\"", to "/ is not below " folder "/")
  }
  END {
    for (key in exception)
      if (stale_notice && !(key in used))
        print "check-layering: known exception no longer needed, remove it: " key > "/dev/stderr"
    exit failed
  }
' >"$report" || status=$?

if [[ -s "$report" ]]; then
  echo "check-layering: these includes break the layers (scripts/check-layering.sh has the table):"
  sort "$report" | sed 's/^/  /'
  exit 1
fi
if ((${status:-0} != 0)); then
  echo "check-layering: the check itself failed" >&2
  exit 2
fi
echo "check-layering: every include keeps to the layers"
