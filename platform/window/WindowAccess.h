// Layer-internal access to a window's private state, for the screen presence and the layer's files.
#pragma once

#include "platform/window/Wnd.h"
#include "platform/windef.h"

struct WindowAccess {
    static void PaintDone(CWnd* w);
    // The whole client area needs painting, with its background erased; the presence is not told
    // (it asks for this while painting).
    static void InvalidateQuietly(CWnd* w);
    // The client area's offsets inside the window rectangle (left, top, right, bottom).
    static RECT NonClientInsets(const CWnd* w);
    // The window rectangle in the parent's client coordinates (screen for top-level windows).
    static RECT WindowRect(const CWnd* w);
    // The parent in the window tree (null for top-level and owned windows).
    static CWnd* TreeParent(const CWnd* w);
    static HMENU& MenuBar(CWnd* w);
    static void FrameChanged(CWnd* w);
    static CWnd::ScrollState* Bar(CWnd* w, int bar);
    static void ApplyScrollVisibility(CWnd* w, int bar, bool needed, bool disableInstead);
    // The system moved or sized a top-level window (the user dragged its frame).
    static void PlaceFromSystem(CWnd* w, const RECT& rect);
    static void SetFocusTo(HWND target);
    static void Activate(CWnd* target, WORD state);
    // The system activated or deactivated a top-level window.
    static void ActivateFromSystem(CWnd* w, bool active);
};
