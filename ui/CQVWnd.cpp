/*
 * Passes a child control's mouse and key events on to other windows and keeps the placement and
 * visibility it was last given. The mouse handlers share ReportMouse, while the key handlers pick
 * out Ctrl and Escape and leave other keys to the default handling.
 */
#include "ui/CQVWnd.h"

#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CQVWnd, CWnd)

BEGIN_MESSAGE_MAP(CQVWnd, CWnd)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_CONTROL_GET_RECT, OnGetRectMessage)
END_MESSAGE_MAP()

RECT* CQVWnd::GetLayoutRect(WPARAM, LPARAM) { return &mPlacement; }

LRESULT CQVWnd::OnGetRectMessage(WPARAM wParam, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(GetLayoutRect(wParam, lParam));
}

void CQVWnd::MoveTo(const RECT& rect)
{
    // Stored before the move, so handlers run by the messages that MoveWindow sends already read
    // the new rectangle.
    mPlacement = rect;
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

CWnd* CQVWnd::GetOwnerView()
{
    if (CWnd* parent = GetParent())
        return parent;
    return AfxGetMainWnd();
}

BOOL CQVWnd::Show(int show)
{
    mVisible = show != 0 ? 1 : 0;
    return ShowWindow(show);
}

void CQVWnd::ReportMouse()
{
    // The owner may destroy this window while handling the command, so the handle is copied
    // beforehand and tested afterwards, before Default touches the object.
    const HWND self = m_hWnd;
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_COMMAND, ID_CONTROL_CLICKED, 0);
    if (!IsWindow(self))
        return;
    Default();
}

void CQVWnd::OnLButtonUp(UINT, CPoint) { ReportMouse(); }
void CQVWnd::OnLButtonDown(UINT, CPoint) { ReportMouse(); }
void CQVWnd::OnMouseMove(UINT, CPoint) { ReportMouse(); }

void CQVWnd::OnKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_CONTROL) {
        Default();
        return;
    }
    if (CWnd* owner = GetOwnerView())
        owner->SendMessage(WM_CONTROL_KEY_STATE, 0, 1);
}

void CQVWnd::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_CONTROL) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_CONTROL_KEY_STATE, 0, 0);
        return;
    }
    if (key == VK_ESCAPE) {
        if (CWnd* owner = GetOwnerView())
            owner->SendMessage(WM_COMMAND, ID_ESCAPE_PRESSED, 0);
        return;
    }
    Default();
}
