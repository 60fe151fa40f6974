// The layer's table from window handles to window objects. Handles are never reused in a run,
// so a stale handle never finds a newer window.
#pragma once

#include "platform/windef.h"

#include <functional>

class CWnd;

namespace platform {

class WindowTable {
public:
    static HWND Add(CWnd* wnd);
    static void Remove(HWND hwnd);
    // The window `hwnd` is now `wnd`'s (subclassing).
    static void Replace(HWND hwnd, CWnd* wnd);
    static CWnd* Find(HWND hwnd);
    static int Count();
    // A live visible window that the screen presence does not show whose update area is not empty.
    static HWND FindNeedingPaint();
    // The first window, in creation order, for which `match` is true.
    static HWND FindTopLevel(const std::function<bool(const CWnd*)>& match);
};

}  // namespace platform
