#!/usr/bin/env bash
# Runs scripts/check-layering.sh (path in $1) on a small tree: each case adds one file to a tree
# that passes and says whether the check must still pass, and what its report must name if not.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

source "$(dirname "$0")/case_table.sh"
put platform/windef.h '#pragma once'
put platform/audio/virtual/VirtualDevice.h '#pragma once'
put platform/window/qt/Bridge.cpp '#include <QWidget>'
put ui/Box.h '#include "platform/windef.h"'
put shell/Frame.h '#include "ui/Box.h"'
put shell/Frame.cpp $'#include "Frame.h"\n#include <vector>\n#include "generated/Missing.h"'
put learner/ListManager.h '#include "shell/Frame.h"'
put learner/Other.h '#pragma once'
put shell/MainFrame.h '#include "ui/Box.h"'
put shell/KestrelApp.h '#pragma once'
put shell/FrameServices.h '#pragma once'

# file | its text | pass or fail | what the report names when it fails
cases=(
  'screens/View.cpp|#include "shell/Frame.h"|pass|'
  'ui/Up.cpp|#include "shell/Frame.h"|fail|ui/Up.cpp:1: includes "shell/Frame.h"'
  'ui/deep/Rel.cpp|#include "../../shell/Frame.h"|fail|ui/deep/Rel.cpp:1: includes "shell/Frame.h"'
  'ui/Spaced.cpp|  #  include   "shell/Frame.h"|fail|ui/Spaced.cpp:1:'
  'shell/Lists.cpp|#include "learner/ListManager.h"|fail|shell/Lists.cpp:1: includes "learner/ListManager.h" (learner/ is not below shell/)'
  'shell/Lists.cpp|#include "learner/Other.h"|fail|learner/ is not below shell/'
  'screens/Q.cpp|#include <QWidget>|fail|screens/Q.cpp:1: includes <QWidget>'
  'platform/gdi/Q.cpp|#include <QImage>|fail|platform/gdi/Q.cpp:1: includes <QImage>'
  'tools/Shot.cpp|#include <QImage>|pass|'
  'shell/Sound.cpp|#include "platform/audio/virtual/VirtualDevice.h"|fail|nothing names a backend'
  'tools/Sound.cpp|#include "platform/audio/virtual/VirtualDevice.h"|pass|'
  'newfolder/X.cpp|#include "ui/Box.h"|fail|newfolder/ has no row'
  'tests/ui/T.cpp|#include "shell/Frame.h"|pass|'
  'screens/Planted.cpp|#include "shell/MainFrame.h"|fail|screens/Planted.cpp:1: includes "shell/MainFrame.h" (only shell/ and app/'
  'activities/screens/Game.cpp|#include "shell/KestrelApp.h"|fail|activities/screens/Game.cpp:1: includes "shell/KestrelApp.h"'
  'learner/deep/Up.cpp|#include "../../shell/KestrelApp.h"|fail|learner/deep/Up.cpp:1: includes "shell/KestrelApp.h" (only shell/'
  'screens/Services.cpp|#include "shell/FrameServices.h"|pass|'
  'shell/Title.cpp|#include "MainFrame.h"|pass|'
  'app/Program.cpp|#include "shell/KestrelApp.h"|pass|'
  'tests/shell/T.cpp|#include "shell/MainFrame.h"|pass|'
)

run_cases
