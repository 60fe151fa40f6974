// Layer-internal access to a window's private state, for the widget bridge.
#pragma once

class CWnd;
class QWidget;

struct WindowAccess {
    static void SetWidget(CWnd* w, QWidget* widget);
    static void PaintDone(CWnd* w);
};
