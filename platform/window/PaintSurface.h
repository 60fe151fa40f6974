// What the layer's drawing calls (Paint.h) draw on: the client area of one window being painted,
// in client coordinates and clipped to it. The screen presence gives one while it has the window's
// WM_PAINT out; the painting layer builds the device contexts on it.
#pragma once

#include "platform/windef.h"

namespace platform {

class PaintSurface {
public:
    virtual ~PaintSurface() = default;
    // Fills the rectangle, right and bottom edges excluded.
    virtual void FillRect(const RECT& rect, COLORREF color) = 0;
};

}  // namespace platform
