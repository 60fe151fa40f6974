// The Qt backend of the screen presence, the widget bridge: while a Qt GUI application exists,
// each window with a screen presence is mirrored by a QWidget, and the widgets' native events
// become the layer's input calls (platform/window/Input.h), so the program sees the same messages
// as in a headless run.
//
// A child window's widget covers its whole window rectangle and draws the frame and scroll bars
// itself; a top-level window's widget leaves caption and frame to the window manager and holds
// the menu bar (a QMenuBar in the strip above the client area). WM_PAINT is
// sent from the widget's paint event, with a drawing surface moved to the client area's origin and
// clipped to it. The bridge belongs to the QApplication: made on first use as its child, gone with it.
#pragma once

#include "platform/window/ScreenPresence.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>
#include <vector>

class QWidget;

namespace platform {

class WndWidget;

class WidgetBridge : public QObject, public ScreenPresence {
public:
    // The bridge of the running Qt GUI application; null while there is none.
    static WidgetBridge* ForApplication();
    ~WidgetBridge() override;

    void Create(CWnd* wnd, CWnd* parent) override;
    void Destroy(CWnd* wnd) override;
    bool Shows(const CWnd* wnd) const override;
    void Reparent(CWnd* wnd, CWnd* newParent) override;
    void SetGeometry(CWnd* wnd) override;
    void SetVisible(CWnd* wnd, bool visible, bool noActivate) override;
    void SetEnabled(CWnd* wnd, bool enabled) override;
    void SetTitle(CWnd* wnd, const std::string& title) override;
    void ApplyExStyle(CWnd* wnd) override;
    void Restack(CWnd* wnd) override;
    void SetWindowState(CWnd* wnd) override;
    void Activate(CWnd* wnd) override;
    void Focus(CWnd* wnd) override;
    void CaptureChanged(CWnd* wnd) override;
    void ScrollBarChanged(CWnd* wnd) override;

    void Update(CWnd* wnd, const RECT* rect) override;
    void RepaintNow(CWnd* wnd) override;
    void ShowPixels(CWnd* wnd, const RECT* rect) override;

    void CaretChanged(const CaretInfo& caret) override;
    void ShowPointer(HCURSOR cursor, bool shown) override;
    std::optional<POINT> PointerPos() override;
    bool MovePointer(POINT point) override;
    RECT ScreenGeometry() override;
    std::optional<RECT> WorkArea() override;
    unsigned WheelScrollLines() override;

    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep() override;

    std::unique_ptr<ControlView> CreateControlView(CWnd* control) override;
    UINT TrackPopup(HMENU menu, POINT screenPoint, CWnd* owner) override;
    void MenuBarChanged(CWnd* wnd) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;

    // The widget that shows a window; null when it has none.
    WndWidget* WidgetOf(const CWnd* wnd) const;

private:
    struct CaretView;
    class EventLoop;

    explicit WidgetBridge(QObject* application);
    // Raises a top-level window's widget, then the windows that must stay above it.
    void Raise(CWnd* wnd, QWidget& widget);

    friend class WndWidget;

    std::unordered_map<uint32_t, QPointer<WndWidget>> mWidgets;  // by window handle
    // The top-level widgets whose paint (a WM_PAINT sent from a widget's paint event) is under way.
    std::vector<const QWidget*> mPaintingWindows;
    std::unique_ptr<CaretView> mCaret;
    std::unique_ptr<EventLoop> mLoop;
};

// For tests of the backend: the widget of a window under the running application's bridge.
QWidget* WidgetOf(const CWnd* wnd);

}  // namespace platform
