// Window geometry: client area inside the frame, placement with WM_WINDOWPOSCHANGING/CHANGED,
// size limits, maximizing, z-order among siblings and top-level windows, and hit-testing.
#include "platform/window/Wnd.h"

#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowTable.h"
#include "platform/window/ScreenPresence.h"

#include <algorithm>
#include <optional>

using platform::Globals;
using platform::WindowTable;

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Right and bottom edges lie outside, so two windows that touch never both claim a point: with
// RECT{0, 0, 10, 10}, x = 9 is in and x = 10 is not.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A handle no longer in the table counts as not topmost.
bool IsTopmost(HWND h)
{
    const CWnd* w = WindowTable::Find(h);
    return w && (w->GetExStyle() & WS_EX_TOPMOST);
}

}  // namespace

// Thickness of the frame on the four sides, as positive numbers. An empty rectangle is grown by
// AdjustWindowRectEx, so its left and top come out negative and are negated: {-4, -23, 4, 4} gives
// insets 4, 23, 4, 4. The menu counts for a non-child window alone, since a child has no menu bar.
RECT CWnd::NonClientInsets() const
{
    if (mMessageOnly)
        return RECT{};
    RECT r{};
    AdjustWindowRectEx(&r, mStyle, (mMenuBar && !(mStyle & WS_CHILD)) ? TRUE : FALSE, mExStyle);
    RECT in{-r.left, -r.top, r.right, r.bottom};
    // AdjustWindowRectEx leaves scroll bars out, so their room is added here, at the right and the
    // bottom.
    if (mStyle & WS_VSCROLL)
        in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (mStyle & WS_HSCROLL)
        in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

// The client area's top left corner in the coordinates of mRect: the parent's client area for a
// child, the screen for a window without a tree parent. The conversions below add or subtract this
// step by step up the tree.
POINT CWnd::ClientOrigin() const
{
    const RECT in = NonClientInsets();
    return POINT{mRect.left + in.left, mRect.top + in.top};
}

void CWnd::GetWindowRect(RECT* rect) const
{
    *rect = mRect;
    // mRect of a child is relative to the parent's client area, so the parent converts it, not
    // this window, whose own origin would be counted twice.
    if (CWnd* p = TreeParent())
        p->ClientToScreen(rect);
}

// The result starts at 0, 0, so right and bottom are the width and height. A minimized window has
// an empty client area, and a window smaller than its frame gets 0 rather than a negative size.
void CWnd::GetClientRect(RECT* rect) const
{
    if (IsIconic()) {
        *rect = RECT{};
        return;
    }
    const RECT in = NonClientInsets();
    *rect = RECT{0, 0, std::max(0, Width(mRect) - in.left - in.right), std::max(0, Height(mRect) - in.top - in.bottom)};
}

void CWnd::ClientToScreen(POINT* point) const
{
    // Sums the client origins up to the root. A child with its origin at (10, 20) in a top-level
    // window with its origin at (104, 123) maps (0, 0) to (114, 143).
    for (const CWnd* w = this; w; w = w->TreeParent()) {
        const POINT origin = w->ClientOrigin();
        point->x += origin.x;
        point->y += origin.y;
    }
}

void CWnd::ClientToScreen(RECT* rect) const
{
    // Both corners move by the same offset, so the size is kept.
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(POINT* point) const
{
    for (const CWnd* w = this; w; w = w->TreeParent()) {
        const POINT origin = w->ClientOrigin();
        point->x -= origin.x;
        point->y -= origin.y;
    }
}

void CWnd::ScreenToClient(RECT* rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

// The z-order and the activation stay as they are; without repaint, SetWindowPos skips its
// invalidation after the move.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

// Fills in the default limits, then lets the window change them in place through WM_GETMINMAXINFO.
// ApplyMaximize and DefaultWindowPosChanging both take their limits from here.
MINMAXINFO CWnd::QueryMinMaxInfo()
{
    const RECT work = platform::WorkArea();
    // A maximized window's frame lies just outside the work area.
    RECT frame{};
    AdjustWindowRectEx(&frame, mStyle, FALSE, 0);
    // The bottom inset stands for the vertical frame because the top one would include the
    // caption. With a work area of 1024 x 740 at (0, 0) and a frame of 4, the maximized size is
    // 1032 x 748 at (-4, -4).
    const LONG bx = -frame.left;
    const LONG by = frame.bottom;
    MINMAXINFO info;
    info.ptMaxSize = POINT{Width(work) + 2 * bx, Height(work) + 2 * by};
    info.ptMaxPosition = POINT{work.left - bx, work.top - by};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// The one path by which this code moves, sizes, restacks, shows or hides a window. It announces
// the change, applies it, tells the screen side, and then reports it. Messages sent on the way run
// handlers that may destroy the window, so the handle is kept in a local and tested before members
// are used again.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    const HWND self = m_hWnd;
    WINDOWPOS wp;
    wp.hwnd = self;
    // A null insertAfter means the top; it has no effect when SWP_NOZORDER is set.
    wp.hwndInsertAfter = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
    wp.x = (flags & SWP_NOMOVE) ? mRect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? mRect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? Width(mRect) : cx;
    wp.cy = (flags & SWP_NOSIZE) ? Height(mRect) : cy;
    wp.flags = flags;
    // The handler may rewrite wp, as DefaultWindowPosChanging does to keep the size within the
    // track limits.
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsWindow(self))
            return FALSE;
    }
    // The handler may have changed the flags too, so the steps below follow its version and not
    // the caller's.
    flags = wp.flags;
    const RECT oldRect = mRect;
    RECT rect = mRect;
    // A move carries the old size along; the size step then sets right and bottom from the new
    // left and top, so the order matters.
    if (!(flags & SWP_NOMOVE))
        rect = RECT{wp.x, wp.y, wp.x + Width(mRect), wp.y + Height(mRect)};
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(wp.cx, 0);
        rect.bottom = rect.top + std::max(wp.cy, 0);
    }
    if (!(flags & SWP_NOZORDER))
        PlaceInZOrder(wp.hwndInsertAfter);
    mRect = rect;
    // The restore rectangle follows the normal placement alone. Storing a maximized or minimized
    // rectangle here would lose the place to return to.
    if (!IsZoomed() && !IsIconic())
        mRestoreRect = rect;
    platform::Presence().SetGeometry(this);
    // A changed frame shifts the client origin, so children move on the screen though their own
    // mRect stays the same.
    if (flags & SWP_FRAMECHANGED)
        for (HWND child : mChildren)
            if (CWnd* c = WindowTable::Find(child))
                platform::Presence().SetGeometry(c);

    RECT client;
    GetClientRect(&client);
    const POINT origin = ClientOrigin();
    const RECT newClient{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    WINDOWPOS done = wp;
    done.x = rect.left;
    done.y = rect.top;
    done.cx = Width(rect);
    done.cy = Height(rect);
    // Compared with the client area last reported, not with the old window rectangle, so a frame
    // change that moves or shrinks the client area is noticed even when the window itself stays
    // put. DefaultWindowPosChanged sends WM_MOVE and WM_SIZE according to the two flags set here.
    const bool clientMoved = newClient.left != mLastClient.left || newClient.top != mLastClient.top;
    const bool clientSized = Width(newClient) != Width(mLastClient) || Height(newClient) != Height(mLastClient);
    if (!clientMoved)
        done.flags |= SWP_NOCLIENTMOVE;
    if (!clientSized)
        done.flags |= SWP_NOCLIENTSIZE;
    // Stored before any further message goes out, so a nested SetWindowPos from a handler compares
    // with the current state.
    mLastClient = newClient;

    // Acts on a real change alone: showing a visible window or hiding a hidden one does nothing.
    // mVisible and WS_VISIBLE change together.
    if ((flags & SWP_SHOWWINDOW) && !mVisible && !mMessageOnly) {
        mVisible = true;
        mStyle |= WS_VISIBLE;
        platform::Presence().SetVisible(this, true, (flags & SWP_NOACTIVATE) != 0);
        Invalidate();
    } else if ((flags & SWP_HIDEWINDOW) && mVisible) {
        mVisible = false;
        mStyle &= ~WS_VISIBLE;
        platform::Presence().SetVisible(this, false, false);
        platform::DropBackBuffer(self);  // as ShowWindow(SW_HIDE) does
        // The parent repaints what the hidden child covered; oldRect is already in the parent's
        // client coordinates.
        if (CWnd* p = TreeParent())
            p->InvalidateRect(&oldRect, TRUE);
        if (Globals().active == self)
            ChooseNewActiveWindow();
    }
    // Without SWP_NOACTIVATE, even a plain move activates a visible top-level window.
    if (!(flags & SWP_NOACTIVATE) && IsTopLevel() && mVisible && Globals().active != self)
        ActivateInternal(this, WA_ACTIVE);
    // The window was placed before activation handlers destroyed it, so the call still counts as
    // done.
    if (!IsWindow(self))
        return TRUE;
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    if (!IsWindow(self) || (flags & SWP_NOREDRAW))
        return TRUE;
    if (clientSized || (flags & SWP_FRAMECHANGED))
        Invalidate();
    // The parent repaints the place the child has left.
    if (CWnd* p = TreeParent(); p && mVisible && !(oldRect == rect))
        p->InvalidateRect(&oldRect, TRUE);
    return TRUE;
}

// Recomputes the client area after a style or menu change. The zeros are ignored because of
// SWP_NOMOVE and SWP_NOSIZE.
void CWnd::FrameChanged()
{
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Maximizes the window or brings it back to its normal place. The style bits change before
// SetWindowPos, which consults IsZoomed and IsIconic to decide whether the new rectangle becomes
// the restore rectangle.
void CWnd::ApplyMaximize(bool maximize)
{
    if (maximize) {
        // From the minimized or maximized state, mRect is not the normal placement, so the saved
        // one is kept.
        if (!IsIconic() && !IsZoomed())
            mRestoreRect = mRect;
        const MINMAXINFO info = QueryMinMaxInfo();
        mStyle = (mStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
        // DefaultWindowPosChanging does not clamp a maximized window, so the largest track size is
        // applied here.
        const LONG w = std::min(info.ptMaxSize.x, info.ptMaxTrackSize.x);
        const LONG h = std::min(info.ptMaxSize.y, info.ptMaxTrackSize.y);
        platform::Presence().SetWindowState(this);
        SetWindowPos(nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, w, h,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    const RECT restore = mRestoreRect;
    mStyle &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    platform::Presence().SetWindowState(this);
    SetWindowPos(nullptr, restore.left, restore.top, Width(restore), Height(restore),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Moves the window within its sibling list, whose front is the top of the z-order. Among top-level
// windows the topmost ones form an unbroken run at the front, and the code below keeps that run
// whole.
void CWnd::PlaceInZOrder(HWND after)
{
    if (mMessageOnly || !m_hWnd)
        return;
    CWnd* parent = TreeParent();
    std::vector<HWND>& list = parent ? parent->mChildren : Globals().topLevels;
    const bool topLevel = parent == nullptr;
    const DWORD exBefore = mExStyle;
    // Taken out first, so the positions below are counted in a list without this window.
    std::erase(list, m_hWnd);
    if (topLevel) {
        // HWND_TOP and a sibling's handle leave the topmost style alone; HWND_BOTTOM clears it,
        // since the window goes below the normal ones.
        if (after == HWND_TOPMOST)
            mExStyle |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM)
            mExStyle &= ~WS_EX_TOPMOST;
    }
    const bool topmost = topLevel && (mExStyle & WS_EX_TOPMOST);
    // Topmost windows stay above the others.
    size_t firstNormal = 0;
    if (topLevel)
        while (firstNormal < list.size() && IsTopmost(list[firstNormal]))
            ++firstNormal;
    // The top of the window's own group, which also serves when `after` is not in the list.
    size_t pos = topmost ? 0 : firstNormal;
    if (after == HWND_BOTTOM) {
        pos = list.size();
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it = std::find(list.begin(), list.end(), after);
        if (it != list.end())
            pos = static_cast<size_t>(it - list.begin()) + 1;
        // Keeps the window in its group. In [T1, T2, A, B] with T1 and T2 topmost, a normal window
        // put after T1 gets position 1, raised to 2; a topmost one put after B gets 4, lowered to
        // 2.
        if (topLevel)
            pos = topmost ? std::min(pos, firstNormal) : std::max(pos, firstNormal);
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), m_hWnd);
    if (topLevel) {
        // Owned windows stay above their owner, in their order.
        std::vector<HWND> ownedBelow;
        for (size_t i = pos + 1; i < list.size(); ++i)
            if (CWnd* w = WindowTable::Find(list[i]); w && w->mOwner == m_hWnd)
                ownedBelow.push_back(list[i]);
        for (HWND h : ownedBelow)
            std::erase(list, h);
        // Owned windows found below go directly in front of their owner: [S, D1, X, D2], with D1
        // and D2 owned by S, becomes [D1, D2, S, X]. Those already above stay where they are.
        auto self = std::find(list.begin(), list.end(), m_hWnd);
        list.insert(self, ownedBelow.begin(), ownedBelow.end());
    }
    if (exBefore != mExStyle)
        platform::Presence().ApplyExStyle(this);
    platform::Presence().Restack(this);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT area;
    const RECT work = platform::WorkArea();
    CWnd* parent = TreeParent();
    if (parent) {
        // A child centres in its parent's client area, or over another window of the same parent.
        parent->GetClientRect(&area);
        // The other window's rectangle arrives in screen coordinates, but a child is placed in its
        // parent's client coordinates.
        if (alternateOwner && alternateOwner != parent) {
            alternateOwner->GetWindowRect(&area);
            parent->ScreenToClient(&area);
        }
    } else {
        // A hidden or minimized owner gives no useful place, so the work area is used instead.
        CWnd* owner = alternateOwner ? alternateOwner : WindowTable::Find(mOwner);
        if (owner && owner->IsWindowVisible() && !owner->IsIconic())
            owner->GetWindowRect(&area);
        else
            area = work;
    }
    const int w = Width(mRect);
    const int h = Height(mRect);
    int x = area.left + (Width(area) - w) / 2;
    int y = area.top + (Height(area) - h) / 2;
    // The lower bound is applied last, so a window too large for the work area keeps its top left
    // corner in view: with a work area 0 to 1024 wide and a width of 1200, x is first at most
    // -176, then 0.
    if (!parent) {
        // A top-level window stays on the work area.
        x = std::max<int>(work.left, std::min<int>(x, work.right - w));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a client rectangle in place to the window rectangle around it. A menu bar and scroll bars
// are not counted, unlike in NonClientInsets.
void CWnd::CalcWindowRect(RECT* clientRect, UINT adjustType)
{
    DWORD exStyle = mExStyle;
    if (adjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    AdjustWindowRectEx(clientRect, mStyle, FALSE, exStyle);
}

// The :: picks the handle function further down; without it the member would call itself.
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

CWnd* CWnd::GetWindow(UINT relation) const { return WindowTable::Find(::GetWindow(m_hWnd, relation)); }

CWnd* CWnd::GetTopWindow() const { return WindowTable::Find(::GetTopWindow(m_hWnd)); }

CWnd* CWnd::GetNextWindow(UINT relation) const { return WindowTable::Find(::GetWindow(m_hWnd, relation)); }

namespace {

// Points at the live list, so the result must not be kept across anything that restacks, creates
// or destroys windows. Null for a message-only window, which has no place in the z-order.
const std::vector<HWND>* SiblingsOf(const CWnd* w)
{
    if (w->IsMessageOnly())
        return nullptr;
    if (CWnd* p = WindowAccess::TreeParent(w))
        return &p->Children();
    return &Globals().topLevels;
}

struct Hit {
    HWND hwnd;
    int code = HTNOWHERE;
};

// The deepest visible, enabled window at `pt` inside `w`, asked for its hit-test code; windows that
// answer HTTRANSPARENT give way to what lies below them.
std::optional<Hit> HitTestIn(CWnd* w, POINT pt)
{
    const HWND self = w->m_hWnd;
    RECT client;
    w->GetClientRect(&client);
    w->ClientToScreen(&client);
    // Children are searched only inside the client area, so a part of a child that sticks out of
    // its parent cannot be hit.
    if (Contains(client, pt)) {
        // A copy, because WM_NCHITTEST handlers run during the loop and may change the child list.
        // Front to back is top to bottom, so the upper of two overlapping children is asked first.
        const std::vector<HWND> children = w->Children();
        for (HWND h : children) {
            CWnd* c = WindowTable::Find(h);
            // A disabled child is passed over, and the point falls to a sibling below or to the
            // parent.
            if (!c || !(c->GetStyle() & WS_VISIBLE) || !c->IsWindowEnabled())
                continue;
            RECT r;
            c->GetWindowRect(&r);
            if (!Contains(r, pt))
                continue;
            if (auto found = HitTestIn(c, pt))
                return found;
        }
    }
    // Handlers of the children may have destroyed this window, and then w must not be used.
    if (!IsWindow(self))
        return std::nullopt;
    // Each coordinate travels as 16 bits, so -5 goes out as 0xFFFB.
    const LRESULT code = w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    if (code == HTTRANSPARENT || !IsWindow(self))
        return std::nullopt;
    return Hit{self, static_cast<int>(code)};
}

}  // namespace

namespace platform {

// The window under a screen point and its hit-test code; a disabled top-level window there gives
// its handle with HTERROR, so that the click goes nowhere.
std::pair<HWND, int> HitTestScreen(POINT pt)
{
    const std::vector<HWND> tops = Globals().topLevels;
    for (HWND h : tops) {
        CWnd* w = WindowTable::Find(h);
        if (!w || !(w->GetStyle() & WS_VISIBLE))
            continue;
        RECT r;
        w->GetWindowRect(&r);
        if (!Contains(r, pt))
            continue;
        // Ends the search, so a click on a disabled window does not reach the one behind it.
        if (!w->IsWindowEnabled())
            return {h, HTERROR};
        if (auto found = HitTestIn(w, pt))
            return {found->hwnd, found->code};
    }
    return {HWND(), HTNOWHERE};
}

}  // namespace platform

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    // An insertAfter that is neither a marker nor a known window fails before anything changes.
    // With SWP_NOZORDER it is not looked up at all.
    if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        const CWnd* after = WindowTable::Find(insertAfter);
        if (!after)
            return FALSE;
        return w->SetWindowPos(after, x, y, cx, cy, flags);
    }
    // The member function takes a window and reads its handle, so the special handles are passed
    // as the matching marker objects.
    const CWnd& marker = insertAfter == HWND_BOTTOM      ? CWnd::wndBottom
                         : insertAfter == HWND_TOPMOST   ? CWnd::wndTopMost
                         : insertAfter == HWND_NOTOPMOST ? CWnd::wndNoTopMost
                                                         : CWnd::wndTop;
    return w->SetWindowPos(&marker, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    w->MoveWindow(x, y, width, height, repaint);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w || w->IsMessageOnly())
        return FALSE;
    // A top-level window is activated; a child's top-level window too.
    w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The raise above is done without activation; it is the root of the tree that gets activated,
    // and only if it is visible and not yet active.
    CWnd* root = w;
    while (CWnd* p = WindowAccess::TreeParent(root))
        root = p;
    if (root->IsWindowVisible() && CWnd::GetActiveWindow() != root)
        root->SetActiveWindow();
    return TRUE;
}

// Reads relations off the sibling lists, where the front is the top: GW_HWNDNEXT goes down the
// z-order and GW_HWNDPREV goes up. Either end, an unknown handle and an unknown relation give a
// null handle.
HWND GetWindow(HWND hwnd, UINT relation)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return HWND();
    if (relation == GW_CHILD)
        return w->Children().empty() ? HWND() : w->Children().front();
    // A child has a parent instead of an owner, so it answers null.
    if (relation == GW_OWNER) {
        if (WindowAccess::TreeParent(w))
            return HWND();
        CWnd* owner = w->GetOwner();
        return owner ? owner->m_hWnd : HWND();
    }
    const std::vector<HWND>* siblings = SiblingsOf(w);
    if (!siblings || siblings->empty())
        return HWND();
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return it == siblings->end() || it + 1 == siblings->end() ? HWND() : *(it + 1);
    case GW_HWNDPREV: return it == siblings->end() || it == siblings->begin() ? HWND() : *(it - 1);
    default: return HWND();
    }
}

// A null handle stands for the desktop and gives the highest top-level window, visible or not.
HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd)
        return Globals().topLevels.empty() ? HWND() : Globals().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w || !rect)
        return FALSE;
    w->GetWindowRect(rect);
    return TRUE;
}

// A minimized window succeeds with an empty rectangle; on failure the caller's rectangle is left
// untouched.
BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w || !rect)
        return FALSE;
    w->GetClientRect(rect);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w || !point)
        return FALSE;
    w->ClientToScreen(point);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w || !point)
        return FALSE;
    w->ScreenToClient(point);
    return TRUE;
}

// Sends WM_NCHITTEST to the windows it tests, so their handlers run. The code HTERROR, as over a
// disabled top-level window, gives a null handle.
HWND WindowFromPoint(POINT point)
{
    const auto [hwnd, code] = platform::HitTestScreen(point);
    return code == HTERROR ? HWND() : hwnd;
}

// FALSE also for an unknown handle, so it does not prove that the window exists.
BOOL IsIconic(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->IsIconic() : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->IsZoomed() : FALSE;
}
