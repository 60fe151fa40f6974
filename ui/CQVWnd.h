// The base of every child window that the program places itself: it remembers the placement
// rectangle last given to MoveTo and the visibility last given to Show, names the owner view that
// receives its notifications, and reports to that owner every mouse event (command 9804), Escape
// released (command 9800) and Ctrl pressed (message 0x264b, lParam 1; Ctrl released goes to the
// main window with lParam 0). Derived classes change behaviour by overriding the virtual
// operations; the message map only forwards to them.
#pragma once

#include "platform/window/Wnd.h"

#include <cstdint>

// Answers a pointer to the control's placement RECT.
constexpr UINT WM_CONTROL_GET_RECT = 0x264a;
// Ctrl pressed (lParam 1) or released (lParam 0) in a control.
constexpr UINT WM_CONTROL_KEY_STATE = 0x264b;
constexpr UINT ID_ESCAPE_PRESSED = 9800;
constexpr UINT ID_CONTROL_CLICKED = 9804;

class CQVWnd : public CWnd {
    DECLARE_DYNAMIC(CQVWnd)

public:
    CQVWnd() = default;
    ~CQVWnd() override = default;

    virtual RECT* GetLayoutRect(WPARAM ignored1, LPARAM ignored2);
    virtual RECT* GetRect() { return &mPlacement; }
    virtual int32_t GetHeight() { return mPlacement.bottom - mPlacement.top; }
    virtual int32_t GetWidth() { return mPlacement.right - mPlacement.left; }
    virtual int32_t GetTop() { return mPlacement.top; }
    virtual int32_t GetBottom() { return mPlacement.bottom; }
    virtual int32_t GetLeft() { return mPlacement.left; }
    virtual int32_t GetRight() { return mPlacement.right; }
    // Remembers the rectangle (parent client coordinates) and moves the window there, repainting.
    virtual void MoveTo(const RECT& rect);
    virtual BOOL HasOwnBackground() { return TRUE; }
    // The parent's object, else the application's main window, else null.
    virtual CWnd* GetOwnerView();
    // Remembers (show != 0) and shows or hides the window; answers ShowWindow's answer.
    virtual BOOL Show(int show);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeatCount, UINT flags);

    // -1 until Show is first called.
    int32_t GetVisible() const { return mVisible; }

protected:
    // The shared behaviour of the mouse operations: report the click, then the default handling.
    void ReportMouse();

private:
    LRESULT OnGetRectMessage(WPARAM wParam, LPARAM lParam);

    int32_t mVisible = -1;
    RECT mPlacement;

    DECLARE_MESSAGE_MAP()
};
