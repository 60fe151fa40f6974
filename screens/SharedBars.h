// The shared control bars as the main frame holds them: one video bar, one bookmark bar, one story
// bar with the bookmark bar as its companion, one plain bar with no background, and the slow-sound
// and word-spacing palettes. The frame creates them once, hidden, lends them to the screens and
// shows or hides the palettes on its commands. The frame reaches them through this small interface
// and the windows' messages; the screens library makes the implementation (MakeSharedBars, or by
// its run-time class name).
#pragma once

#include "shell/FrameBars.h"

#include <memory>

// The screens' set of bars is the frame's interface to them; the class that implements it is
// registered by the run-time class name FrameBars::kFrameBarsClassName, so the frame makes it by
// name.
using SharedBars = FrameBars;

std::unique_ptr<SharedBars> MakeSharedBars();
