// The screen presence of windows: what the window layer asks of the display beneath it. The layer
// keeps every window's state itself (tree, geometry, visibility, focus, paint areas) and tells the
// presence what changed; the presence mirrors it on the screen and hands the user's input back
// through the layer's input calls (Input.h), so the program sees the same messages either way.
//
// Two backends: the Qt one (platform/window/qt, the widget bridge) gives each window with a screen
// presence a QWidget while a Qt GUI application exists; the headless one
// (platform/window/headless) shows nothing and suits every test that needs no pixels. Windowed
// code never names a backend and draws only through the layer's drawing calls (Paint.h, on each window's back buffer).
#pragma once

#include "platform/window/ControlView.h"
#include "platform/window/FileChooser.h"
#include "platform/windef.h"

#include <memory>
#include <optional>
#include <string>

class CWnd;

namespace platform {

struct CaretInfo;

class ScreenPresence {
public:
    // ---- windows ----
    // A window got a screen presence (a child only when its parent has one).
    virtual void Create(CWnd* wnd, CWnd* parent) = 0;
    virtual void Destroy(CWnd* wnd) = 0;
    virtual bool Shows(const CWnd* wnd) const = 0;
    virtual void Reparent(CWnd* wnd, CWnd* newParent) = 0;
    virtual void SetGeometry(CWnd* wnd) = 0;
    virtual void SetVisible(CWnd* wnd, bool visible, bool noActivate) = 0;
    virtual void SetEnabled(CWnd* wnd, bool enabled) = 0;
    virtual void SetTitle(CWnd* wnd, const std::string& title) = 0;
    virtual void ApplyExStyle(CWnd* wnd) = 0;
    // Puts the window where it stands in its siblings' z-order.
    virtual void Restack(CWnd* wnd) = 0;
    // Minimized, maximized or normal, from the window's style.
    virtual void SetWindowState(CWnd* wnd) = 0;
    virtual void Activate(CWnd* wnd) = 0;
    virtual void Focus(CWnd* wnd) = 0;
    // The mouse grab follows the capture (null: released).
    virtual void CaptureChanged(CWnd* wnd) = 0;
    virtual void ScrollBarChanged(CWnd* wnd) = 0;

    // ---- painting ----
    // Part of the client area (null: all of it) needs painting; the presence sends WM_PAINT when
    // it paints the window, the message loop does for windows it does not show.
    virtual void Update(CWnd* wnd, const RECT* rect) = 0;
    // Paints the window now (UpdateWindow of a window it shows).
    virtual void RepaintNow(CWnd* wnd) = 0;
    // The window's back buffer (Paint.h) changed inside `area` of the client area (null: all of
    // it) outside a paint of the presence's own; shows the new pixels, with no WM_PAINT.
    virtual void ShowPixels(CWnd* wnd, const RECT* area) = 0;

    // ---- caret, pointer, screen ----
    virtual void CaretChanged(const CaretInfo& caret) = 0;
    virtual void ShowPointer(HCURSOR cursor, bool shown) = 0;
    // Where the real pointer is; nothing when there is no real pointer (the layer keeps its own).
    virtual std::optional<POINT> PointerPos() = 0;
    // Moves the real pointer; false when there is none (the layer moves its own and reports the move).
    virtual bool MovePointer(POINT point) = 0;
    // The primary screen; and its work area, nothing when the whole screen is free.
    virtual RECT ScreenGeometry() = 0;
    virtual std::optional<RECT> WorkArea() = 0;
    // The lines a notch of the mouse wheel scrolls on this desktop (3 where nothing says).
    virtual unsigned WheelScrollLines() { return 3; }

    // ---- message boxes ----
    // Shows a modal box, running the program's loop under it, and answers the button chosen.
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    virtual void Beep() = 0;

    // ---- standard controls, menus, common dialogs ----
    // A view that shows a standard control's state; null when the presence shows none.
    virtual std::unique_ptr<ControlView> CreateControlView(CWnd*) { return nullptr; }
    // Shows popup menu `menu` at a screen point, runs the program's loop until the user chooses or
    // dismisses it, and answers the command chosen (0: none).
    virtual UINT TrackPopup(HMENU, POINT, CWnd*) { return 0; }
    // The window's menu bar was set or changed.
    virtual void MenuBarChanged(CWnd*) {}
    // Asks the user for a file or folder; nothing when cancelled or when there is no one to ask.
    virtual std::optional<std::string> ChooseFile(const FileChooserRequest&) { return std::nullopt; }

protected:
    // Never deleted through this interface; a presence without state can then be trivially
    // destroyed, and so stay usable while static objects are destroyed at exit.
    ~ScreenPresence() = default;
};

// The presence windows use: the one a test installed, else the Qt backend while a Qt GUI
// application exists, else the headless one. Setting null goes back to that choice. Change it
// only while no window exists.
ScreenPresence& Presence();
void SetPresence(ScreenPresence* presence);

}  // namespace platform
