// Mirrors windows with a screen presence onto QWidgets when a Qt GUI application exists, and
// turns the widgets' native events into the window messages. Without a Qt application every
// call does nothing, so windows work headless as plain objects.
#pragma once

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
    static void Restack(CWnd* wnd, const CWnd* insertAfter);
    static void Update(CWnd* wnd, const RECT* rect);
    static void RepaintNow(CWnd* wnd);
    static void Focus(CWnd* wnd);
    static RECT ScreenRect();
};

// The painter of the WM_PAINT being handled, or null outside a widget's paint.
QPainter* CurrentPaintPainter();

}  // namespace platform
