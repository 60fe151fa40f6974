// What the main frame and the screens call directly on the sound window, which the frame creates by
// its run-time class name and otherwise reaches only by messages: moving it and laying its parts
// out in one step. The sound window implements it; a stand-in window does not, and is then only
// moved.
#pragma once

#include "platform/windef.h"

class SoundWindowPlacement {
public:
    virtual ~SoundWindowPlacement() = default;
    virtual void MoveAndLayout(int x, int y, int width, int height, bool repaint) = 0;
    virtual void MoveAndLayout(const RECT& rect, bool repaint) = 0;
};
