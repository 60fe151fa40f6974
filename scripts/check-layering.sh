#!/usr/bin/env bash
# Checks that the program's sources include only what their layer may see (docs/ARCHITECTURE.md,
# "Layers"): a folder includes from itself and from the folders its row of the table below allows,
# the platform layer and the libraries built before it that it needs; where two libraries call each
# other, the lower one declares the interface and the upper one implements it, so no include goes
# up. Qt headers stay in the platform layer's qt/ backend folders, and above the platform layer
# nothing names a backend (qt/, virtual/). The frame's and the application's own headers (the list
# below) are included only in shell/ and app/: the screens and activities reach both through
# shell/FrameServices.h. tools/, tests/ and bench/ may include anything.
# Prints each include that breaks a rule and exits 1 if there is one.
#   scripts/check-layering.sh          the repository (tracked and new files)
#   scripts/check-layering.sh ROOT     another tree laid out the same way
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# folder: the folders it may include from besides itself, lowest first.
# - The platform layer is platform/ and dbase/, its dBase engine of the learner data's tables.
# - foundation/ to web/ are the program's libraries in the order they are built; each row names
#   those it needs (video/ and learner/ need those up to screens/ only).
# - messages/ holds, header only, the message numbers that the frame (shell/) shares with the sound
#   window (sound/), the video control (video/) and the web client (web/), and so sits just below
#   the shell, where all four can include it.
# - app/ is the program's assembly, which links every library; modules/ are the resource and
#   activity modules, which may use what the program's libraries export.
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

# The headers only shell/ and app/ may include: the application and its document, the main frame,
# the started program, the frame's helpers with their hosts, the title open's own state and steps,
# the menus and the lesson windows.
private='
shell/KestrelApp.h shell/KestrelDoc.h shell/MainFrame.h shell/StartedProgram.h
shell/FrameCommandTarget.h shell/FrameQueries.h shell/HelpPanelCommands.h shell/IntroClip.h
shell/LessonCommands.h shell/LessonCompleteButton.h shell/LessonWindows.h shell/LinksAndHelp.h
shell/ListCommands.h shell/MediaManagement.h shell/MediaPrompt.h shell/MenuManager.h
shell/OpenAndGo.h shell/PrintCommands.h shell/ScreenCommands.h shell/SettingsCommands.h
shell/SoundSession.h shell/TabAndPanelCommands.h shell/TipsAndHints.h shell/TitleMediaStep.h
shell/TitleOpening.h shell/TitleSearch.h shell/UsageTimeRecording.h shell/VideoPlayback.h
shell/WebSession.h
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
  printf '%s\n' $private | sed 's/^/P /'
  [[ -z "$sources" ]] ||
    tr '\n' '\0' <<<"$sources" |
    xargs -0 grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' /dev/null |
    sed 's/^/I /' || true
} | awk '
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
  $1 == "P" { private[$2] = 1; next }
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
      bad(where, "includes <" name ">", "Qt is used only in the platform layer'"'"'s qt/ folders")
      next
    }

    target = ""
    if (!angled && (normal(dir "/" name) in file)) target = normal(dir "/" name)
    else if (normal(name) in file) target = normal(name)
    if (target == "") next  # a system or generated header
    to = top(target)
    if ((target in private) && folder != "shell" && folder != "app") {
      bad(where, "includes \"" target "\"", "only shell/ and app/ include the frame'"'"'s private headers; use shell/FrameServices.h")
      next
    }
    if (to == folder) next
    if (to == "platform" && folder != "platform" && target ~ /^platform\/(.*\/)?(qt|virtual)\//) {
      bad(where, "includes \"" target "\"", "above the platform layer nothing names a backend")
      next
    }
    if ((folder, to) in may) next
    if (!(folder in known_folder))
      bad(where, "includes \"" target "\"", folder "/ has no row in the layering table")
    else
      bad(where, "includes \"" target "\"", to "/ is not below " folder "/")
  }
  END { exit failed }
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
