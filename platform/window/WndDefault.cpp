// The default handling of messages (CWnd::DefWindowProc and its handlers), the base handlers of
// the typed message-map entries, and the decoding helpers of those entries.
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowTable.h"
#include "platform/window/WndClass.h"
#include "platform/window/Wnd.h"
#include "platform/window/ScreenPresence.h"
#include "platform/window/ScrollBar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDOWN + 3 || message == WM_NCLBUTTONDOWN + 6;
}

bool HasSomewhereToGo(HWND window, int bar)
{
    int low = 0;
    int high = 0;
    return ::GetScrollRange(window, bar, &low, &high) && high > low;
}

// The shown vertical scroll-bar control among a window's children that has somewhere to go and
// stands beside the screen point (the point within its height, not right of it): a window that
// keeps its content left of a bar control of its own (a list and its bar) is scrolled by that bar
// from over the content; what stands right of the bar (another pane) is not the bar's. Null when
// there is none.
CWnd* VerticalBarControl(const CWnd& window, POINT screenPoint)
{
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        const bool bar = strcasecmp(child->GetClassName().c_str(), "ScrollBar") == 0;
        if (!bar || !(child->GetStyle() & SBS_VERT) || !child->IsWindowVisible() || !child->IsWindowEnabled() ||
            !HasSomewhereToGo(child->m_hWnd, SB_CTL))
            continue;
        RECT place;
        child->GetWindowRect(&place);
        if (screenPoint.y >= place.top && screenPoint.y < place.bottom && screenPoint.x < place.right)
            return child;
    }
    return nullptr;
}

}  // namespace

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: return DefaultClose();
    case WM_SETTEXT: return DefaultSetText(reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return DefaultGetText(static_cast<size_t>(wParam), reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(mText.size());
    case WM_NCHITTEST: return DefaultNcHitTest(CPoint(lParam));
    case WM_MOUSEACTIVATE: return DefaultMouseActivate(wParam, lParam);
    case WM_SETCURSOR: return DefaultSetCursor(wParam, lParam);
    case WM_ACTIVATE: return DefaultActivate(LOWORD(wParam), HIWORD(wParam) != 0);
    case WM_NCACTIVATE: return TRUE;
    case WM_WINDOWPOSCHANGING: return DefaultWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED: return DefaultWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_SETFONT:
        return DefaultSetFont(HFONT(static_cast<uint32_t>(wParam)), LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case WM_GETFONT: return static_cast<LRESULT>(mFont.id);
    case WM_PAINT: return DefaultPaint();
    case WM_ERASEBKGND: return DefaultEraseBackground(HDC(static_cast<uint32_t>(wParam)));
    case WM_MOUSEWHEEL: return DefaultMouseWheel(wParam, lParam);
    default: return 0;
    }
}

// The wheel scrolls a window with a vertical scroll bar that has somewhere to go by the desktop's
// lines per notch (WM_VSCROLL line steps, then SB_ENDSCROLL), as an old program's windows are
// scrolled; a window without one that holds a vertical scroll-bar control beside the pointer
// scrolls by that control (the steps come with the control's handle, as the control's own do); any
// other child window passes it to its parent.
LRESULT CWnd::DefaultMouseWheel(WPARAM wParam, LPARAM lParam)
{
    CWnd* barControl = nullptr;
    bool scrolls = (mStyle & WS_VSCROLL) && HasSomewhereToGo(m_hWnd, SB_VERT);
    if (!scrolls) {
        barControl = VerticalBarControl(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        scrolls = barControl != nullptr;
    }
    if (!scrolls) {
        mWheelRest = 0;
        CWnd* parent = (mStyle & WS_CHILD) ? GetParent() : nullptr;
        return parent ? parent->SendMessage(WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    UINT linesPerNotch = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    const HWND self = m_hWnd;
    const bool page = linesPerNotch == WHEEL_PAGESCROLL;
    const int perNotch = page ? 1 : static_cast<int>(linesPerNotch);
    // A turn away from the learner (positive) scrolls up; a fine wheel's small turns add up.
    mWheelRest += static_cast<short>(HIWORD(wParam)) * perNotch;
    const int steps = mWheelRest / WHEEL_DELTA;
    mWheelRest -= steps * WHEEL_DELTA;
    if (steps == 0)
        return 0;
    const WORD code = steps > 0 ? (page ? SB_PAGEUP : SB_LINEUP) : (page ? SB_PAGEDOWN : SB_LINEDOWN);
    const LPARAM from = barControl ? static_cast<LPARAM>(barControl->m_hWnd.id) : 0;
    for (int i = 0; i < std::abs(steps) && IsWindow(self); ++i)
        ::SendMessage(self, WM_VSCROLL, MAKEWPARAM(code, 0), from);
    if (IsWindow(self))
        ::SendMessage(self, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), from);
    return 0;
}

LRESULT CWnd::DefaultClose()
{
    DestroyWindow();
    return 0;
}

LRESULT CWnd::DefaultSetText(const char* text)
{
    mText = text ? text : "";
    platform::Presence().SetTitle(this, mText);
    return TRUE;
}

LRESULT CWnd::DefaultGetText(size_t size, char* out) const
{
    if (!out || size == 0)
        return 0;
    const size_t n = std::min(size - 1, mText.size());
    std::memcpy(out, mText.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT CWnd::DefaultNcHitTest(POINT screenPoint) const
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(screenPoint))
        return HTNOWHERE;
    CPoint p = screenPoint;
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(p))
        return HTCLIENT;
    const int barW = (mStyle & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int barH = (mStyle & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    if (CRect(client.right, 0, client.right + barW, client.bottom).PtInRect(p))
        return HTVSCROLL;
    if (CRect(0, client.bottom, client.right, client.bottom + barH).PtInRect(p))
        return HTHSCROLL;
    const RECT in = NonClientInsets();
    const int wx = p.x + in.left;  // window-relative
    const int wy = p.y + in.top;
    if (const int edge = FrameEdgeHit(wx, wy, window.Width(), window.Height()))
        return edge;
    const int menuH = mMenuBar && !(mStyle & WS_CHILD) ? GetSystemMetrics(SM_CYMENU) : 0;
    if (menuH && p.y < 0 && p.y >= -menuH)
        return HTMENU;
    if ((mStyle & WS_CAPTION) == WS_CAPTION) {
        const int captionH = GetSystemMetrics((mExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        const int captionTop = in.top - menuH - captionH;
        if (wy >= captionTop && wy < captionTop + captionH)
            return HTCAPTION;
    }
    return HTBORDER;
}

// The sizing edge or corner under a window-relative point of a window with a sizing frame; 0 elsewhere.
int CWnd::FrameEdgeHit(int x, int y, int width, int height) const
{
    const int frame = (mStyle & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 0;
    if (!frame)
        return 0;
    const bool left = x < frame, right = x >= width - frame;
    const bool top = y < frame, bottom = y >= height - frame;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return 0;
}

// A child asks its parent first; the first nonzero answer counts.
LRESULT CWnd::DefaultMouseActivate(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* p = (mStyle & WS_CHILD) ? TreeParent() : nullptr)
        if (LRESULT answer = p->SendMessage(WM_MOUSEACTIVATE, wParam, lParam))
            return answer;
    return MA_ACTIVATE;
}

LRESULT CWnd::DefaultSetCursor(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* p = (mStyle & WS_CHILD) ? TreeParent() : nullptr)
        if (p->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
    if (!(mStyle & WS_CHILD) && platform::WaitCursorCount() > 0) {
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
        return TRUE;
    }
    const int hit = static_cast<int>(platform::msgmap::HitCode(lParam));
    if (hit == HTCLIENT) {
        const HCURSOR cursor(GetClassLong(m_hWnd, GCL_HCURSOR));
        if (!cursor)
            return FALSE;
        ::SetCursor(cursor);
        return TRUE;
    }
    if (hit == HTERROR) {
        if (IsButtonDown(platform::msgmap::HighWord(lParam)))
            MessageBeep(0);
        return FALSE;
    }
    ::SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return hit != HTNOWHERE;
}

// An activated window that is not minimized takes the focus unless it holds it already.
LRESULT CWnd::DefaultActivate(UINT state, bool minimized)
{
    if (state == WA_INACTIVE || minimized)
        return 0;
    CWnd* focus = GetFocus();
    if (!focus || (focus != this && !IsChild(focus)))
        SetFocus();
    return 0;
}

// Keeps a window with track limits within WM_GETMINMAXINFO's track sizes.
LRESULT CWnd::DefaultWindowPosChanging(WINDOWPOS* pos)
{
    if (!pos || !HasTrackLimits() || (pos->flags & SWP_NOSIZE) || IsZoomed() || IsIconic())
        return 0;
    const MINMAXINFO info = QueryMinMaxInfo();
    pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    return 0;
}

// Reports a moved client area with WM_MOVE and a resized one with WM_SIZE.
LRESULT CWnd::DefaultWindowPosChanged(const WINDOWPOS* pos)
{
    if (!pos)
        return 0;
    if (!(pos->flags & SWP_NOCLIENTMOVE)) {
        const POINT origin = ClientOrigin();
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (!(pos->flags & SWP_NOCLIENTSIZE)) {
        RECT client;
        GetClientRect(&client);
        const WPARAM kind = IsIconic() ? SIZE_MINIMIZED : IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return 0;
}

LRESULT CWnd::DefaultSetFont(HFONT font, bool redraw)
{
    mFont = font;
    if (redraw)
        Invalidate();
    return 0;
}

LRESULT CWnd::DefaultPaint()
{
    PAINTSTRUCT paint;
    BeginPaint(m_hWnd, &paint);
    EndPaint(m_hWnd, &paint);
    return 0;
}

// Fills the client area with the class brush; 0 (not erased) for a class without one.
LRESULT CWnd::DefaultEraseBackground(HDC dc)
{
    const DWORD background = GetClassLong(m_hWnd, GCL_HBRBACKGROUND);
    if (!background)
        return 0;
    RECT client;
    GetClientRect(&client);
    // A small number is a system colour index + 1, as the class registration allows.
    if (background <= COLOR_INFOBK + 1) {
        CBrush brush(GetSysColor(static_cast<int>(background) - 1));
        return FillRect(dc, &client, brush);
    }
    return FillRect(dc, &client, HBRUSH(background));
}

// ---- base handlers of the typed entries: the default handling of the message being handled ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }

namespace platform::msgmap {

CWnd* WindowOf(uintptr_t handleId) { return CWnd::FromHandle(HWND(static_cast<uint32_t>(handleId))); }

CScrollBar* ScrollBarOf(uintptr_t handleId) { return dynamic_cast<CScrollBar*>(WindowOf(handleId)); }

}  // namespace platform::msgmap
