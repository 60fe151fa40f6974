/*
 * Holds the pointer to the serving frame, which is not owned here, and the slice arithmetic
 * screens use for layout.
 */
#include "shell/FrameServices.h"

// Neighbouring parts overlap by one unit: for 0 to 100 in 4 parts, part 0 is -1 to 25 and part 1
// is 24 to 50.
bool FrameServices::GetRectSlice(const RECT& source, RECT& out, int direction, int count, int index)
{
    out = source;
    if (direction != 0 && direction != 1)
        return false;
    const LONG start = direction == 0 ? source.left : source.top;
    const LONG end = direction == 0 ? source.right : source.bottom;
    const double width = static_cast<double>(end - start) / count;
    const LONG first = static_cast<LONG>(start + index * width - 1);
    const LONG last = static_cast<LONG>(start + (index + 1) * width);
    if (direction == 0) {
        out.left = first;
        out.right = last;
    } else {
        out.top = first;
        out.bottom = last;
    }
    return true;
}

namespace {

FrameServices* gServing = nullptr;

}  // namespace

FrameServices* FrameServices::Serving() { return gServing; }

void FrameServices::SetServing(FrameServices* frame) { gServing = frame; }
