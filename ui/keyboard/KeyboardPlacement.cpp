#include "ui/keyboard/KeyboardPlacement.h"

#include <algorithm>

namespace keyboard {

POINT PlaceBeside(const RECT& target, SIZE size, const RECT& workArea, int gap)
{
    const int below = target.bottom + gap;
    const int above = target.top - gap - size.cy;
    int top = below;
    if (below + size.cy > workArea.bottom) {
        const int roomBelow = workArea.bottom - target.bottom;
        const int roomAbove = target.top - workArea.top;
        top = above >= workArea.top ? above : (roomAbove > roomBelow ? above : below);
    }
    // Inside the work area wherever it can be; a keyboard larger than the area keeps its top left.
    top = std::max<int>(workArea.top, std::min<int>(top, workArea.bottom - size.cy));
    const int left = std::max<int>(workArea.left, std::min<int>(target.left, workArea.right - size.cx));
    return POINT{left, top};
}

}  // namespace keyboard
