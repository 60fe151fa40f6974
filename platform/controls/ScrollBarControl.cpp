/*
 * Lets the window's SB_CTL scroll state be read and changed by SBM_* messages, and shows it
 * through a view. Handlers that change the state do so through the CWnd scroll functions and then
 * call Changed, which refreshes the view; no copy of the position or range is kept here. The view
 * exists from OnCreate to OnDestroy. User input takes the other way: UserScroll tells the parent
 * and leaves it to set the position.
 */
#include "platform/controls/ScrollBarControl.h"

#include "platform/window/ScreenPresence.h"

namespace platform {

IMPLEMENT_DYNCREATE(ScrollBarControl, CWnd)

BEGIN_MESSAGE_MAP(ScrollBarControl, CScrollBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(SBM_SETPOS, OnSetPos)
ON_MESSAGE(SBM_GETPOS, OnGetPos)
ON_MESSAGE(SBM_SETRANGE, OnSetRange)
ON_MESSAGE(SBM_SETRANGEREDRAW, OnSetRangeRedraw)
ON_MESSAGE(SBM_GETRANGE, OnGetRange)
ON_MESSAGE(SBM_ENABLE_ARROWS, OnEnableArrows)
ON_MESSAGE(SBM_SETSCROLLINFO, OnSetScrollInfo)
ON_MESSAGE(SBM_GETSCROLLINFO, OnGetScrollInfo)
END_MESSAGE_MAP()

BOOL ScrollBarControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, kScrollBarClass, "", style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

void ScrollBarControl::UserScroll(int code, int pos)
{
    CWnd* parent = GetParent();
    if (!parent || !IsWindowEnabled())
        return;
    // Stored before the message goes out, because the message carries just 16 bits of pos: 70000
    // would arrive as 4464.
    if (code == SB_THUMBTRACK)
        SetScrollTrackPos(m_hWnd, SB_CTL, pos);
    ::SendMessage(parent->m_hWnd, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                  MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), static_cast<LPARAM>(m_hWnd.id));
    // Tracking ends after the parent has handled the message, so the track position is still in
    // place while its handler runs.
    if (code == SB_THUMBPOSITION || code == SB_ENDSCROLL)
        EndScrollTrack(m_hWnd, SB_CTL);
}

void ScrollBarControl::TakeOverFrom(CWnd& previous)
{
    // The view is moved, not shared, so `previous` is left without one and a later Changed on it
    // does nothing.
    if (auto* other = dynamic_cast<ScrollBarControl*>(&previous))
        mView = std::move(other->mView);
    Changed();
}

void ScrollBarControl::Changed()
{
    // There is no view before OnCreate or after OnDestroy, and state changes at those times just
    // skip the refresh.
    if (mView)
        mView->Refresh();
}

int ScrollBarControl::OnCreate(LPCREATESTRUCT cs)
{
    // The base must succeed first; -1 makes the creation fail, and then no view is made.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    mView = Presence().CreateControlView(this);
    Changed();
    return 0;
}

void ScrollBarControl::OnDestroy()
{
    mView.reset();
    CWnd::OnDestroy();
}

LRESULT ScrollBarControl::OnSetPos(WPARAM wParam, LPARAM lParam)
{
    const int previous = GetScrollPos(SB_CTL);
    CWnd::SetScrollPos(SB_CTL, static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<BOOL>(lParam));
    Changed();
    return previous;
}

LRESULT ScrollBarControl::OnGetPos(WPARAM, LPARAM) { return GetScrollPos(SB_CTL); }

LRESULT ScrollBarControl::OnSetRange(WPARAM wParam, LPARAM lParam)
{
    // Read before the range is set, because the answer is the position as it was before the
    // message.
    const int previous = GetScrollPos(SB_CTL);
    SetScrollRange(SB_CTL, static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam), FALSE);
    Changed();
    return previous;
}

LRESULT ScrollBarControl::OnSetRangeRedraw(WPARAM wParam, LPARAM lParam) { return OnSetRange(wParam, lParam); }

LRESULT ScrollBarControl::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    int minPos = 0;
    int maxPos = 0;
    GetScrollRange(SB_CTL, &minPos, &maxPos);
    // Either pointer may be null when the caller wants one bound alone.
    if (auto* out = reinterpret_cast<int*>(wParam))
        *out = minPos;
    if (auto* out = reinterpret_cast<int*>(lParam))
        *out = maxPos;
    return 0;
}

LRESULT ScrollBarControl::OnEnableArrows(WPARAM wParam, LPARAM)
{
    const BOOL changed = EnableScrollBar(SB_CTL, static_cast<UINT>(wParam));
    Changed();
    return changed;
}

LRESULT ScrollBarControl::OnSetScrollInfo(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
    if (!info)
        return 0;
    const int pos = SetScrollInfo(SB_CTL, info, static_cast<BOOL>(wParam));
    Changed();
    return pos;
}

LRESULT ScrollBarControl::OnGetScrollInfo(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
    // The caller's own fMask chooses the fields to fill, so it must be set before the message is
    // sent.
    return info ? GetScrollInfo(SB_CTL, info, info->fMask) : FALSE;
}

}  // namespace platform
