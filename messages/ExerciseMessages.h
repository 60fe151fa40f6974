// The command and message numbers that the listen-and-speak exercise controls send: the answer
// edit's check command and Ctrl report, the folding panels' fold notice and folder click, and the
// command by which a control has the main window close the hint popup of the active screen.
#pragma once

#include "platform/windef.h"

// WM_COMMAND to the main window: the active screen closes its hint popup.
constexpr UINT ID_CLOSE_HINT_POPUP = 1323;
// To the main window: the Ctrl key went down (lParam 1) or up (lParam 0) in the answer edit.
constexpr UINT WM_EDIT_CONTROL_KEY_STATE = 1322;
// WM_COMMAND to the exercise window: check the typed answer.
constexpr UINT ID_CHECK_ANSWER = 202;
// WM_COMMAND to a panel's parent: the panel was folded or opened.
constexpr UINT ID_FOLD_STATE_CHANGED = 5209;
// WM_COMMAND from a panel's folder button to the panel.
constexpr UINT ID_FOLDER_CLICKED = 5215;

// ---- The listen-and-speak exercise window ----
// WM_COMMAND to the exercise window: the next item (the Continue button, the screen's command).
constexpr UINT ID_NEXT_ITEM = 6529;
constexpr UINT ID_NEXT_ITEM_B = 5213;
// WM_COMMAND to the exercise window: the Check button.
constexpr UINT ID_CHECK_SPELLING = 200;
// WM_COMMAND to the exercise window: a Play Native button.
constexpr UINT ID_PLAY_NATIVE = 5210;
// WM_COMMAND to the exercise window: the Slow Sound button went down.
constexpr UINT ID_SLOW_SOUND_BUTTON = 5219;
// WM_COMMAND to the exercise window: its Help button; passed on to the screen as ID_EXERCISE_HELP.
constexpr UINT ID_EXERCISE_HELP_BUTTON = 5204;
// WM_COMMAND posted to the screen: the exercise ended, back to the chooser.
constexpr UINT ID_EXERCISE_ENDED = 5203;
// WM_COMMAND to the main window: an exercise item began (the usage-time recorder's activity notice).
constexpr UINT ID_USAGE_NOTICE = 6596;
// WM_COMMAND to the exercise window: its Exit button; to the recording screen: its Cancel button,
// the same button leaving that screen (the number of the video's check-time command).
constexpr UINT ID_EXERCISE_EXIT = 5200;
// WM_COMMAND to the screen: help on the exercise.
constexpr UINT ID_EXERCISE_HELP = 6539;
