// Painting a window's client area through the layer's drawing calls. A WM_PAINT handler takes a
// device context from BeginPaint, which also empties the window's update area and tells what it
// held (rcPaint) and whether the background wanted erasing; it draws with the calls below and
// gives the context back with EndPaint. A window that is not on a screen (headless, hidden) gets
// a context that draws nowhere, so handlers need no case of their own for it.
#pragma once

#include "platform/windef.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// Null (and no change) for a window that does not exist.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A brush of one colour; delete it with DeleteObject.
HBRUSH CreateSolidBrush(COLORREF color);
// Fills a rectangle, right and bottom edges excluded; 0 for an unknown context or brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
