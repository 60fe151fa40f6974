// The messages and commands that every screen handles beside the frame's (shell/resource.h): the
// check-word questions, help, warnings, the video timer and the print commands, and the messages
// a screen takes from its controls and answers without acting on them.
#pragma once

#include "platform/windef.h"

// The learner asked to add or remove the current word as a check-word; answers whether it is one
// afterwards.
constexpr UINT WM_CHECKWORD_POPUP = 6506;
// lParam a word item: 1 when it is on the learner's check-word list, else 0.
constexpr UINT WM_IS_CHECKWORD = 6507;
// The screen's help; answers 1.
constexpr UINT WM_SHOW_HELP = 1250;
// wParam the text, lParam the caption (8-bit texts): a warning message box; answers 1.
constexpr UINT WM_SHOW_WARNING = 37878;
// Answered 1 without acting.
constexpr UINT WM_SCREEN_IGNORED_6500 = 6500;
constexpr UINT WM_SCREEN_IGNORED_6501 = 6501;
constexpr UINT WM_SCREEN_IGNORED_6502 = 6502;
constexpr UINT WM_SCREEN_IGNORED_6503 = 6503;
constexpr UINT WM_SCREEN_IGNORED_6504 = 6504;
constexpr UINT WM_SCREEN_IGNORED_6505 = 6505;
constexpr UINT WM_SCREEN_IGNORED_6508 = 6508;
constexpr UINT WM_SCREEN_IGNORED_6509 = 6509;
constexpr UINT WM_SCREEN_IGNORED_6510 = 6510;
constexpr UINT WM_SCREEN_IGNORED_6511 = 6511;
constexpr UINT WM_SCREEN_IGNORED_6512 = 6512;

// Commands.
constexpr UINT ID_START_VIDEO_TIMER = 4167;

// To the tab strip's parent: lParam the hovered tab's RECT in screen coordinates (not answered).
constexpr UINT WM_TAB_TIP_RECT = 37875;
