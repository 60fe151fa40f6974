/*
 * Keeps the range, page, position and track position of each scroll bar, and scrolls the pixels of
 * a window's client area. The free functions look the window up by handle in WindowTable and reach
 * its bar state through WindowAccess::Bar. Changes of range and position all pass through
 * SetScrollInfo, which brings the state back within its limits, then settles whether the bar shows
 * and reports to Presence. The CWnd members at the end mostly forward to the free functions with
 * their own handle.
 */
#include "platform/window/ScrollBar.h"

#include "platform/Geometry.h"
#include "platform/LastError.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"
#include "platform/window/Paint.h"
#include "platform/window/ScreenPresence.h"

#include <algorithm>
#include <climits>

namespace {

constexpr DWORD ERROR_INVALID_SCROLLBAR_RANGE = 1448;

// Edges may coincide, so a rectangle counts as inside itself.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// The check guards the index into mScroll. SB_BOTH lies past SB_CTL and gives null, so a caller
// must ask for one bar at a time.
CWnd::ScrollState* CWnd::BarState(int bar) { return bar >= SB_HORZ && bar <= SB_CTL ? &mScroll[bar] : nullptr; }

const CWnd::ScrollState* CWnd::BarState(int bar) const
{
    return bar >= SB_HORZ && bar <= SB_CTL ? &mScroll[bar] : nullptr;
}

// Takes only SB_HORZ or SB_VERT: any value but SB_VERT is treated as horizontal for the style bit,
// and the state pointer is not tested. A bar that is not needed loses its style bit, or with
// `disableInstead` keeps it and has both arrows disabled. Without `disableInstead` the arrow state
// stays as it was.
void CWnd::ApplyScrollVisibility(int bar, bool needed, bool disableInstead)
{
    ScrollState* s = BarState(bar);
    const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool show = needed;
    if (needed && disableInstead)
        s->disabled = ESB_ENABLE_BOTH;
    if (!needed && disableInstead) {
        s->disabled = ESB_DISABLE_BOTH;
        show = true;
    }
    const DWORD before = mStyle;
    mStyle = show ? (mStyle | bit) : (mStyle & ~bit);
    // The frame is recalculated only when the bit really flips, so repeated range updates that
    // leave the bar as it was cost no new layout.
    if (mStyle != before)
        FrameChanged();
}

// Only the fields named in the mask are taken over, but page and position are clamped on each
// call, since a new range alone can push both out of bounds. With range 0 to 99 and page 10, the
// last position is 99 - 9 = 90, so a request for 95 stores and answers 90.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s || !info)
        return 0;
    const UINT mask = info->fMask;
    if (mask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    if (mask & SIF_PAGE)
        s->page = info->nPage;
    // The page is at most the range, the position within what the page leaves.
    const int64_t range = std::max<int64_t>(0, int64_t{s->max} - s->min + 1);
    // Range 0 to 99 holds 100 units, so a page of 150 becomes 100. An inverted range counts as 0
    // units. The sums are 64-bit because max - min + 1 can overflow an int.
    if (int64_t{s->page} > range)
        s->page = static_cast<UINT>(range);
    if (mask & SIF_POS)
        s->pos = info->nPos;
    // A page of 0 counts like a page of 1, so the limit is then max itself. The limit never falls
    // below min, as std::clamp requires.
    const int64_t limit = std::max<int64_t>(s->min, int64_t{s->max} - std::max<int64_t>(int64_t{s->page} - 1, 0));
    s->pos = static_cast<int>(std::clamp<int64_t>(s->pos, s->min, limit));
    // During a thumb drag the track position belongs to SetScrollTrackPos, so a program that
    // updates the position meanwhile does not disturb it.
    if (!s->tracking)
        s->trackPos = s->pos;
    // Scrolling is needed when the page is smaller than the range: for 0 to 99, a page of 99 still
    // needs the bar and a page of 100 does not.
    const bool needed = s->min < s->max && int64_t{s->page} <= int64_t{s->max} - s->min;
    // A change of position alone does not touch visibility, so a bar shown or hidden through
    // ShowScrollBar stays that way until a range or page is set.
    if (bar != SB_CTL && (mask & (SIF_RANGE | SIF_PAGE)))
        WindowAccess::ApplyScrollVisibility(w, bar, needed, (mask & SIF_DISABLENOSCROLL) != 0);
    else if (bar == SB_CTL && (mask & SIF_DISABLENOSCROLL))
        s->disabled = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    // The handle is tested before `w` and `s` are used again, in case the frame change ended the
    // window.
    if (!IsWindow(hwnd))
        return 0;
    platform::Presence().ScrollBarChanged(w);
    return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    const auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s || !info)
        return FALSE;
    // Fields outside the mask keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s->page;
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->trackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    const auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s)
        return 0;
    // Read before the call below, which changes the same state that `s` points at.
    const int previous = s->pos;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    const auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w || !WindowAccess::Bar(w, bar))
        return FALSE;
    // Subtracted in 64 bits so that the test itself cannot overflow: -1 to 2147483647 spans
    // 2147483648, one too many, and is refused with the state unchanged.
    if (int64_t{maxPos} - minPos > INT_MAX) {
        SetLastError(ERROR_INVALID_SCROLLBAR_RANGE);
        return FALSE;
    }
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

// Either pointer may be null when the caller wants only the other end. On FALSE neither is
// written.
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    const auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s)
        return FALSE;
    if (minPos)
        *minPos = s->min;
    if (maxPos)
        *maxPos = s->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    // A control is a window of its own, so it is shown or hidden as a whole; the standard bars are
    // style bits of the window.
    if (bar == SB_CTL) {
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    if (!bits)
        return FALSE;
    w->ModifyStyle(show ? 0 : bits, show ? bits : 0);
    if (IsWindow(hwnd))
        platform::Presence().ScrollBarChanged(w);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH selects the two standard bars and leaves the control's state alone.
        const bool selected = static_cast<int>(bar) == b || (bar == SB_BOTH && b != SB_CTL);
        auto* s = WindowAccess::Bar(w, b);
        if (!selected || s->disabled == arrows)
            continue;
        s->disabled = arrows;
        changed = true;
    }
    // Only ESB_DISABLE_BOTH disables the control's window; with a single arrow disabled it stays
    // enabled.
    if (bar == SB_CTL)
        w->EnableWindow(arrows != ESB_DISABLE_BOTH);
    platform::Presence().ScrollBarChanged(w);
    return changed ? TRUE : FALSE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    if (dx == 0 && dy == 0)
        return TRUE;
    RECT client;
    w->GetClientRect(&client);
    RECT area = rect ? Intersect(*rect, client) : client;
    if (clip)
        area = Intersect(area, *clip);
    // What was waiting to be painted inside the area moves with the pixels.
    RECT update;
    if (w->GetUpdateRect(&update) && Inside(update, area)) {
        const RECT moved =
            Intersect(RECT{update.left + dx, update.top + dy, update.right + dx, update.bottom + dy}, area);
        // Clearing everything loses nothing outside the area, because the whole update rectangle
        // lay inside it. The moved part is put back, less whatever slid out of the area. This
        // comes before the uncovered strips are invalidated, or they would be cleared as well.
        w->ValidateRect(nullptr);
        if (moved.right > moved.left)
            w->InvalidateRect(&moved, TRUE);
    }
    platform::ScrollBackBuffer(w, dx, dy, area);
    // The strips the move uncovered are painted anew.
    const RECT uncovered[] = {
        dx > 0 ? RECT{area.left, area.top, area.left + dx, area.bottom}
               : RECT{area.right + dx, area.top, area.right, area.bottom},
        dy > 0 ? RECT{area.left, area.top, area.right, area.top + dy}
               : RECT{area.left, area.bottom + dy, area.right, area.bottom},
    };
    for (const RECT& strip : uncovered)
        if (const RECT r = Intersect(strip, area); r.right > r.left)
            w->InvalidateRect(&r, TRUE);
    platform::Presence().ShowPixels(w, &area);
    if (!rect) {
        // A copy of the list, with each handle looked up again, so the loop holds even if moving
        // one child changes the children.
        const std::vector<HWND> children = w->Children();
        for (HWND h : children) {
            CWnd* c = platform::WindowTable::Find(h);
            if (!c)
                continue;
            const RECT r = WindowAccess::WindowRect(c);
            c->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    // The strips the pixels left behind are painted again.
    if (dx > 0) {
        // In an area from 0 to 100, a dx of 10 gives the strip 0 to 10 and a dx of -10 gives 90 to
        // 100. A move wider than the area is cut to the whole area.
        const RECT strip{area.left, area.top, std::min(area.left + dx, area.right), area.bottom};
        w->InvalidateRect(&strip, TRUE);
    } else if (dx < 0) {
        const RECT strip{std::max(area.right + dx, area.left), area.top, area.right, area.bottom};
        w->InvalidateRect(&strip, TRUE);
    }
    if (dy > 0) {
        const RECT strip{area.left, area.top, area.right, std::min(area.top + dy, area.bottom)};
        w->InvalidateRect(&strip, TRUE);
    } else if (dy < 0) {
        const RECT strip{area.left, std::max(area.bottom + dy, area.top), area.right, area.bottom};
        w->InvalidateRect(&strip, TRUE);
    }
    return TRUE;
}

namespace platform {

void SetScrollTrackPos(HWND hwnd, int bar, int trackPos)
{
    CWnd* w = WindowTable::Find(hwnd);
    auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s)
        return;
    // From here until EndScrollTrack, SetScrollInfo leaves the track position alone. The scroll
    // position itself does not change.
    s->tracking = true;
    s->trackPos = trackPos;
}

void EndScrollTrack(HWND hwnd, int bar)
{
    CWnd* w = WindowTable::Find(hwnd);
    auto* s = w ? WindowAccess::Bar(w, bar) : nullptr;
    if (!s)
        return;
    s->tracking = false;
    s->trackPos = s->pos;
}

}  // namespace platform

int CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) { return ::SetScrollInfo(m_hWnd, bar, info, redraw); }

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const
{
    if (!info)
        return FALSE;
    // The mask argument replaces whatever fMask the caller had set.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }

// Gives the same last position that SetScrollInfo clamps to: 90 for a range of 0 to 99 with a page
// of 10.
int CWnd::GetScrollLimit(int bar) const
{
    const ScrollState* s = BarState(bar);
    if (!s)
        return 0;
    if (s->page == 0)
        return s->max;
    return std::max(s->min, static_cast<int>(std::max<int64_t>(s->min, int64_t{s->max} - s->page + 1)));
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

BOOL CWnd::EnableScrollBar(int bar, UINT arrows) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(bar), arrows); }

void CWnd::ScrollWindow(int dx, int dy, const RECT* rect, const RECT* clip)
{
    ::ScrollWindow(m_hWnd, dx, dy, rect, clip);
}
