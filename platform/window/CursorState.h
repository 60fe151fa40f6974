// The mouse pointer's shape and visibility: SetCursor changes the shape only when it differs,
// ShowCursor keeps a display count (the pointer shows while it is 0 or more), and the wait cursor
// nests (the hourglass shows until every begin has its end, then the earlier shape comes back).
#pragma once

#include "platform/windef.h"

// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Answers the new display count.
int ShowCursor(BOOL show);

namespace platform {
// 1 begins a wait, -1 ends one, 0 shows the hourglass again while a wait is running (after
// something else changed the cursor).
void WaitCursor(int code);
int WaitCursorCount();
// The cursor as at start: the arrow, display count 0, no wait.
void ResetCursorState();
}  // namespace platform
