// The message and command numbers of the learner's lists that reach past the list manager: the
// change notices it sends the main frame, the request to show an item (sent to the frame by the
// list manager, the screens and the activity screens) and the screens' list print commands.
#pragma once

#include "platform/windef.h"

// To the main frame: the current check-word (note) list or its contents changed.
constexpr UINT WM_CHECKWORD_LIST_CHANGED = 1399;
constexpr UINT WM_NOTE_LIST_CHANGED = 1400;
// To the main frame: go to the item in wParam of the open title.
constexpr UINT WM_GOTO_ITEM = 1313;
// To the main frame: a list is being exported.
constexpr UINT WM_LIST_EXPORTING = 1407;
