// Painting windows. Every window draws on a back buffer of its client area's size that the layer
// keeps for it; the screen presence shows those pixels and the headless one keeps them for tests.
//
// A WM_PAINT handler takes a device context from BeginPaint (or a CPaintDC): it is clipped to the
// update area, which BeginPaint empties, and the background has been erased first when the
// invalidation asked for it (WM_ERASEBKGND; the default fills with the class brush). Drawing at
// other times takes the client area's context from GetDC (CClientDC) or the whole window's from
// GetWindowDC (CWindowDC), given back with ReleaseDC; a hidden window's context draws on its
// buffer as well, which shows when the window does. A context of a destroyed window draws nowhere.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/windef.h"

class CWnd;

namespace platform::gdi {
class PixelBuffer;
}

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;  // true when the background is still to be erased by the handler
    RECT rcPaint;
};

// Null (and no change) for a window that does not exist.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// The context of the whole window, frame included; device (0, 0) is the window's top-left corner.
// Only the client area has pixels here, so drawing on the frame changes nothing.
HDC GetWindowDC(HWND hwnd);

// The context of a WM_PAINT handler, from BeginPaint to EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;
    HWND m_hWnd;
};

// The client area's context, from GetDC to ReleaseDC.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

    HWND m_hWnd;
};

// The whole window's context, from GetWindowDC to ReleaseDC.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

    HWND m_hWnd;
};

namespace platform {

// The pixels a window has drawn on its client area; null for a window never drawn on or gone.
const gdi::PixelBuffer* WindowPixels(HWND hwnd);
// The back buffer of a window, made or resized to its client area (kept pixels stay where they
// were; new ones are the window colour).
gdi::PixelBuffer& BackBufferOf(CWnd* wnd);
// How many paints BeginPaint has begun, in any window: work that waits until the windows have
// stopped painting (a screen switch's paints) compares it before and after a wait.
uint64_t PaintCount();
// Forgets a destroyed window's pixels.
void DropBackBuffer(HWND hwnd);
// Moves the back buffer's pixels inside `area` by (dx, dy); pixels moved out of it are lost.
void ScrollBackBuffer(CWnd* wnd, int dx, int dy, const RECT& area);

// While one lives, UpdateWindow on the given top-level window or any of its child windows leaves
// the update area to the message loop, so a step that moves and redraws many children (a screen
// switch) paints each of them once, when it is done. Other top-level windows (a wait box, a
// progress window) still paint at once. Scopes nest.
class DeferredRepaints {
public:
    explicit DeferredRepaints(CWnd* top);
    ~DeferredRepaints();
    DeferredRepaints(const DeferredRepaints&) = delete;
    DeferredRepaints& operator=(const DeferredRepaints&) = delete;

    // Whether a scope holds back this window's synchronous repaints.
    static bool Defers(const CWnd* wnd);

private:
    HWND mTop;
};

}  // namespace platform
