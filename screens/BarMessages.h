// The messages and commands the control bars exchange with the main window: the questions they ask
// it every time they lay out (title direction, video panel state, preferences), the values the
// palettes report, and the commands of their buttons. The main frame answers the questions; a bar
// never caches an answer.
#pragma once

#include "messages/VideoMessages.h"  // WM_SLOWCTL_SET_TOGGLE, also sent by the video control
#include "platform/windef.h"

// A button's tip is due (the buttons' WM_SHOW_TIP): wParam 0, lParam the tip text. Named here
// because the buttons' message header cannot be included beside the colour scheme's.
constexpr UINT WM_BAR_SHOW_TIP = 0x524;
// wParam the address of a byte (1 for a right-to-left title), lParam the address of an int (the
// title language id, -1 with no title); answers the id.
constexpr UINT WM_GET_TITLE_DIRECTION = 0x558;
// The video panel's state; 2 or more means the video buttons may be used.
constexpr UINT WM_VIDEO_PANEL_QUERY = 6003;
// lParam the address of a LearnerPreferences pointer; answers 1.
constexpr UINT WM_GET_PREFERENCES = 0x19bb;
// From the slow-sound slider: wParam the value (slow factor + 100), lParam a screen point.
constexpr UINT WM_SLOW_SPEED_CHANGED = 0x13f6;
// From the word-spacing slider: wParam the pause between words, lParam a screen point.
constexpr UINT WM_WORD_SPACING_CHANGED = 0x14be;

// Commands of the bars' buttons, handled by the main frame unless noted.
constexpr UINT ID_TOGGLE_SLOW_SOUND = 1506;
constexpr UINT ID_SHOW_SLOW_PALETTE = 1388;
constexpr UINT ID_SHOW_WORD_SPACING_PALETTE = 1476;
constexpr UINT ID_GOTO_SEGMENT = 5915;
constexpr UINT ID_PREVIOUS_SEGMENT = 1284;
constexpr UINT ID_NEXT_SEGMENT = 1285;
constexpr UINT ID_PREVIOUS_WORD = 1282;
constexpr UINT ID_NEXT_WORD = 1286;
constexpr UINT ID_PLAY_SEGMENT = 1403;
constexpr UINT ID_PLAY_WORD = 1283;
constexpr UINT ID_PLAY_WORDS_FROM_HERE = 1404;
constexpr UINT ID_PREVIOUS_BOOKMARK = 35023;
constexpr UINT ID_TOGGLE_BOOKMARK = 5901;
constexpr UINT ID_NEXT_BOOKMARK = 1357;
constexpr UINT ID_PREVIOUS_VIDEO = 1505;
constexpr UINT ID_NEXT_VIDEO = 1504;
constexpr UINT ID_PREVIOUS_PICTURE = 1359;
constexpr UINT ID_NEXT_PICTURE = 1361;
constexpr UINT ID_CURRENT_VIDEO = 1353;
constexpr UINT ID_ALL_VIDEO = 1354;
constexpr UINT ID_VIDEO_MAGNIFY = 37870;
constexpr UINT ID_VIDEO_SHRINK = 37871;
constexpr UINT ID_VIDEO_SHRINK_TAB = 1483;
constexpr UINT ID_COMPACT_MAGNIFY = 10059;
constexpr UINT ID_COMPACT_SHRINK = 10060;
constexpr UINT ID_TEXT_MAGNIFY = 37872;
constexpr UINT ID_TEXT_SHRINK = 37873;
constexpr UINT ID_APPLY_WORD_SPACING = 5315;  // to the word-spacing palette itself

// Whether the open title is written right to left, asked of the main window.
struct TitleDirection {
    bool rightToLeft = false;
    int languageId = -1;
};
// Asks the application's main window (left to right when there is none).
TitleDirection AskTitleDirection();
