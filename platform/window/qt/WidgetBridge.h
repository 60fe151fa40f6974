// Mirrors windows with a screen presence onto QWidgets when a Qt GUI application exists, and
// turns the widgets' native events into the layer's input calls (platform/window/Input.h), so the
// program sees the same messages as in a headless run. Without a Qt application every call does
// nothing, so windows work headless as plain objects.
//
// A child window's widget covers its whole window rectangle and draws the frame and scroll bars
// itself; a top-level window's widget leaves caption and frame to the window manager. WM_PAINT
// draws through a painter moved to the client area's origin and clipped to it.
#pragma once

#include "platform/window/Caret.h"
#include "platform/windef.h"

#include <string>

class CWnd;
class QPainter;

namespace platform {

class WidgetBridge {
public:
    static bool Active();
    static void Create(CWnd* wnd, CWnd* parent);
    static void Destroy(CWnd* wnd);
    static void Reparent(CWnd* wnd, CWnd* newParent);
    static void SetGeometry(CWnd* wnd);
    static void SetVisible(CWnd* wnd, bool visible, bool noActivate = false);
    static void SetEnabled(CWnd* wnd, bool enabled);
    static void SetTitle(CWnd* wnd, const std::string& title);
    static void ApplyExStyle(CWnd* wnd);
    // Puts the widget where the window stands in its siblings' z-order.
    static void Restack(CWnd* wnd);
    // Minimized, maximized or normal, from the window's style.
    static void SetWindowState(CWnd* wnd);
    static void Activate(CWnd* wnd);
    static void Update(CWnd* wnd, const RECT* rect);
    static void RepaintNow(CWnd* wnd);
    static void Focus(CWnd* wnd);
    // The mouse grab follows the capture (null: released).
    static void CaptureChanged(CWnd* wnd);
    static void ScrollBarChanged(CWnd* wnd);
    // Moves client-area pixels by (dx, dy) inside `area` (client coordinates).
    static void Scroll(CWnd* wnd, int dx, int dy, const RECT& area);
    static void CaretChanged(const CaretInfo& caret);
    static void ShowPointer(HCURSOR cursor, bool shown);
    static POINT PointerPos();
    static void MovePointer(POINT point);
    // The whole primary screen, and its work area (1024 by 768 without Qt).
    static RECT ScreenGeometry();
    static RECT ScreenRect();
};

// The painter of the WM_PAINT being handled, or null outside a widget's paint.
QPainter* CurrentPaintPainter();

}  // namespace platform
