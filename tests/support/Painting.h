// Painting in tests through the layer's drawing calls: a WM_PAINT handler fills one rectangle of
// its client area with a colour.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"

namespace testsupport {

inline void PaintRect(HWND hwnd, const RECT& rect, COLORREF color)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
}

}  // namespace testsupport
