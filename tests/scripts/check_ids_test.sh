#!/usr/bin/env bash
# Runs scripts/check-ids.sh (path in $1) on a small tree: each case adds one file to a tree that
# passes and says whether the check must still pass, and what its report must name if not.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

source "$(dirname "$0")/case_table.sh"
put shell/resource.h $'#define ID_FRAME_GO 1200\n#define IDC_PANEL 1001\n#define WM_FRAME_ASK (WM_USER + 1)'
put messages/SoundMessages.h $'constexpr UINT WM_SOUND_OPEN = 5706;\nconstexpr UINT ID_SOUND_STOP = 5703;'
put web/Dlg.h $'class Dlg {\n    static constexpr int IDC_EXPLANATION = 10043;\n};'
put shell/Uses.cpp $'ON_COMMAND(ID_FRAME_GO, OnGo)\nint kFrameGoCount = ID_FRAME_GO;\n// #define ID_FRAME_GO in a comment'

# file | its text | pass or fail | what the report names when it fails
cases=(
  'screens/Ids.h|#define ID_SCREEN_GO 1200|pass|'
  'screens/Ids.h|#define ID_FRAME_GO 1200|fail|ID_FRAME_GO is defined 2 times'
  'screens/Ids.h|  #  define   ID_FRAME_GO 1201|fail|screens/Ids.h:1'
  'screens/Ids.h|constexpr UINT ID_FRAME_GO = 1200;|fail|shell/resource.h:1'
  'screens/Ids.h|inline constexpr UINT WM_SOUND_OPEN{5706};|fail|WM_SOUND_OPEN is defined 2 times'
  'web/Other.h|struct O { static constexpr int IDC_EXPLANATION = 10045; };|fail|IDC_EXPLANATION'
  'sound/Strings.cpp|constexpr UINT IDS_LABEL = 58077;|pass|'
  'screens/Macro.h|#define ID_FRAME_GO_AT(n) (1200 + (n))|pass|'
  'screens/Use.cpp|UINT ids[] = {ID_SOUND_STOP, WM_SOUND_OPEN};|pass|'
  'tests/shell/T.cpp|#define ID_FRAME_GO 1200|pass|'
  'tools/x/T.cpp|constexpr UINT ID_SOUND_STOP = 5703;|pass|'
)

run_cases
