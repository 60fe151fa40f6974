// The message and command numbers of the title selection screen and its list window: the row
// notices the list sends its parent, the screen's own messages and commands, and its child ids.
#pragma once

#include "messages/WebMessages.h"  // WM_WEB_GET_AUTHOR_INTRO, the screen's request to the web client
#include "platform/windef.h"

// From the list window to its parent: wParam 0, lParam the row id.
constexpr UINT WM_TITLE_ROW_CHOSEN = 3025;
constexpr UINT WM_TITLE_ROW_SELECTED = 3026;

// Messages of the screen (wParam an entry index where one is taken).
constexpr UINT WM_TITLESEL_OPEN_ENTRY = 3201;
constexpr UINT WM_TITLESEL_SELECT_ENTRY = 3208;
constexpr UINT WM_TITLESEL_HIDE_LIST = 3209;
constexpr UINT WM_TITLESEL_SHOW_INTRODUCTION = 6106;

// Commands the screen handles.
constexpr UINT ID_TITLESEL_OPEN_SELECTED = 617;
constexpr UINT ID_TITLESEL_OPEN = 3201;
constexpr UINT ID_TITLESEL_ABOUT_TEXT = 3218;
constexpr UINT ID_TITLESEL_HELP = 1382;
constexpr UINT ID_TITLESEL_BUTTON_PRESSED = 1325;

// Row ids of the list window start here, in display order.
constexpr int kTitleRowFirstId = 4000;
