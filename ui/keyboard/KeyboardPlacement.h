// Where the floating keyboard stands beside the edit control it types into: under the control
// when the work area has room there, else above it, else on whichever side has more room; its left
// edge at the control's, moved in just enough for the whole keyboard to stay in the work area. So
// the keyboard never covers the control the learner types into while there is room around it.
#pragma once

#include "platform/windef.h"

namespace keyboard {

// The top-left corner, in the coordinates of the rectangles, for a keyboard of `size` beside
// `target`, `gap` pixels away from it, inside `workArea`.
POINT PlaceBeside(const RECT& target, SIZE size, const RECT& workArea, int gap = 4);

}  // namespace keyboard
