/*
 * Keeps the windows of the program as objects found by handle, and carries them from creation
 * through messages, focus, visibility and painting to destruction. Calls on handles look the
 * object up in one table and pass to the CWnd method, and messages go through the global
 * SendMessage, which guards the handler and holds back deletion while one runs. Focus, capture,
 * activation and top-level z-order live in the shared Globals, while the screen presence is told
 * of changes to show. Handlers may destroy the window they run on, so longer methods keep its
 * handle in a local and look it up again after sending.
 */
#include "platform/window/Wnd.h"

#include "platform/LastError.h"
#include "platform/font/CFont.h"
#include "platform/time/Clock.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Paint.h"
#include "platform/window/Timers.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowTable.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "platform/window/ScreenPresence.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace platform {
namespace {

// Both maps hold the same windows: the unordered one serves lookups, the ordered one serves scans.
// Since ids only grow, key order is creation order. The first window gets 0x100 and the next
// 0x101, clear of the small marker handles 0 and 1.
struct TableState {
    std::unordered_map<uint32_t, CWnd*> windows;
    std::map<uint32_t, CWnd*> ordered;  // creation order, for deterministic paint order
    uint32_t nextId = 0x100;
};

// Built on the first call, so it is ready whatever order static objects in other files are
// initialised in.
TableState& Table()
{
    static TableState t;
    return t;
}

}  // namespace

WindowGlobals& Globals()
{
    static WindowGlobals g;
    return g;
}

// Registering is what makes a window reachable by messages, so it has to happen before the first
// one is sent. Both maps change together here and in Remove and Replace.
HWND WindowTable::Add(CWnd* wnd)
{
    const uint32_t id = Table().nextId++;
    Table().windows[id] = wnd;
    Table().ordered[id] = wnd;
    return HWND(id);
}

// nextId is left alone, so the freed id is not handed out again and old copies of the handle
// simply stop resolving.
void WindowTable::Remove(HWND hwnd)
{
    Table().windows.erase(hwnd.id);
    Table().ordered.erase(hwnd.id);
}

// The key stays the same, so the window keeps its place in creation order while messages to the
// handle reach the new object from now on.
void WindowTable::Replace(HWND hwnd, CWnd* wnd)
{
    Table().windows[hwnd.id] = wnd;
    Table().ordered[hwnd.id] = wnd;
}

// A null result doubles as the liveness test: code that has just run handlers looks its saved
// handle up again before touching the object.
CWnd* WindowTable::Find(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto it = Table().windows.find(hwnd.id);
    return it == Table().windows.end() ? nullptr : it->second;
}

int WindowTable::Count() { return static_cast<int>(Table().windows.size()); }

// Children are offered to `match` as well, so a predicate that wants top-level windows must test
// for that itself. It must not create or destroy windows, because the map is being walked.
HWND WindowTable::FindTopLevel(const std::function<bool(const CWnd*)>& match)
{
    for (const auto& [id, wnd] : Table().ordered)
        if (match(wnd))
            return HWND(id);
    return HWND();
}

// The cheap flag is tested first and the walk up the parents last. The oldest window that
// qualifies wins, which keeps paint order the same from run to run.
HWND WindowTable::FindNeedingPaint()
{
    for (const auto& [id, wnd] : Table().ordered)
        if (wnd->NeedsPaint() && !Presence().Shows(wnd) && wnd->IsWindowVisible())
            return HWND(id);
    return HWND();
}

int LiveWindowCount() { return WindowTable::Count(); }

// Returns a copy, so a caller can create or destroy windows while going through it.
std::vector<HWND> TopLevelWindows() { return Globals().topLevels; }

}  // namespace platform

using platform::Globals;
using platform::WindowTable;

namespace {

// The insert-after markers of SetWindowPos as window objects; they never own a window.
class MarkerWnd : public CWnd {
public:
    explicit MarkerWnd(HWND marker) { m_hWnd = marker; }
    // Runs before the base destructor, which would otherwise take the marker for a live window and
    // call DestroyWindow on it.
    ~MarkerWnd() override { m_hWnd = HWND(); }
};

const MarkerWnd kWndTop{HWND_TOP};
const MarkerWnd kWndBottom{HWND_BOTTOM};
const MarkerWnd kWndTopMost{HWND_TOPMOST};
const MarkerWnd kWndNoTopMost{HWND_NOTOPMOST};

constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

}  // namespace

const CWnd& CWnd::wndTop = kWndTop;
const CWnd& CWnd::wndBottom = kWndBottom;
const CWnd& CWnd::wndTopMost = kWndTopMost;
const CWnd& CWnd::wndNoTopMost = kWndNoTopMost;

// Replaces the update area instead of merging with it. A client area with no width or no height
// leaves nothing to paint, and then the erase flag is cleared too.
void WindowAccess::InvalidateQuietly(CWnd* w)
{
    RECT client;
    w->GetClientRect(&client);
    w->mUpdateRect = client;
    w->mNeedsPaint = client.right > 0 && client.bottom > 0;
    w->mEraseOnPaint = w->mNeedsPaint;
}

// The three fields describe one state and are cleared together, as ValidateRect does when nothing
// is left to paint.
void WindowAccess::PaintDone(CWnd* w)
{
    w->mNeedsPaint = false;
    w->mEraseOnPaint = false;
    w->mUpdateRect = RECT{};
}

RECT WindowAccess::NonClientInsets(const CWnd* w) { return w->NonClientInsets(); }

HMENU& WindowAccess::MenuBar(CWnd* w) { return w->mMenuBar; }

void WindowAccess::FrameChanged(CWnd* w) { w->FrameChanged(); }

CWnd::ScrollState* WindowAccess::Bar(CWnd* w, int bar) { return w->BarState(bar); }

void WindowAccess::ApplyScrollVisibility(CWnd* w, int bar, bool needed, bool disableInstead)
{
    w->ApplyScrollVisibility(bar, needed, disableInstead);
}

RECT WindowAccess::WindowRect(const CWnd* w) { return w->mRect; }

CWnd* WindowAccess::TreeParent(const CWnd* w) { return w->TreeParent(); }

// Converts edges to position and size, so {10, 20, 110, 70} becomes 100 by 50 at (10, 20). The
// flags leave z-order and activation alone, since only the rectangle changed.
void WindowAccess::PlaceFromSystem(CWnd* w, const RECT& rect)
{
    w->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowAccess::SetFocusTo(HWND target) { CWnd::SetFocusInternal(target); }

void WindowAccess::Activate(CWnd* target, WORD state) { CWnd::ActivateInternal(target, state); }

// Activation is applied to the root window. Deactivation counts only while `w` is still the active
// window, so a late notice cannot undo the activation of another one.
void WindowAccess::ActivateFromSystem(CWnd* w, bool active)
{
    if (active) {
        CWnd::ActivateInternal(w->RootWindow(), WA_ACTIVE);
        return;
    }
    if (CWnd::GetActiveWindow() == w)
        CWnd::ActivateInternal(nullptr, WA_INACTIVE);
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Derived parts are already gone here, so virtual calls made during this DestroyWindow reach
// CWnd's versions. A class whose own handlers must see the destruction has to destroy its window
// earlier.
CWnd::~CWnd()
{
    if (m_hWnd) {
        m_bAutoDelete = false;  // already being deleted
        DestroyWindow();
    }
    // The wrapper only borrows the handle that GetFont attached, so it lets go of it before it is
    // destroyed.
    if (mFontObject)
        mFontObject->Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Creates in a fixed order: PreCreateWindow, parent checks, registration, size limits, WM_CREATE,
// WM_SIZE, WM_MOVE, then showing. TRUE means the handle still belongs to this object at the end;
// an auto-deleting object may be gone when FALSE comes back.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    HWND parent, UINT id, LPVOID createParam)
{
    if (m_hWnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hwndParent = parent;
    cs.hMenu = HMENU(id);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    // There is no handle yet and so no WM_NCDESTROY to come; PostNcDestroy is called directly so
    // that an auto-deleting object still goes away.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // PreCreateWindow may have changed the record, so style and parent are read back from it
    // before they are checked.
    style = static_cast<DWORD>(cs.style);
    parent = cs.hwndParent;
    // HWND_MESSAGE is a marker and not a window in the table, so it is not looked up. Such a
    // window stays out of the z-order and the screen presence, and is not shown.
    const bool messageOnly = parent == HWND_MESSAGE;
    CWnd* parentWnd = messageOnly ? nullptr : WindowTable::Find(parent);
    if (parent && !messageOnly && !parentWnd) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool child = (style & WS_CHILD) != 0 && !messageOnly;
    if (child && !parentWnd) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return FALSE;
    }
    m_hWnd = WindowTable::Add(this);
    // Handlers run from here on can destroy the window and delete this object; the local copy can
    // still be looked up afterwards.
    const HWND self = m_hWnd;
    mExStyle = cs.dwExStyle;
    // Visibility is held back until the end, so that ShowWindow sees a hidden window and goes
    // through its full showing steps.
    mStyle = style & ~WS_VISIBLE;
    mClassName = cs.lpszClass ? cs.lpszClass : "";
    mText = cs.lpszName ? cs.lpszName : "";
    // A child takes its id from the record, where PreCreateWindow can change it; other windows
    // keep the id passed in.
    mId = child ? static_cast<int>(cs.hMenu.id) : static_cast<int>(id);
    // A negative size becomes empty: x = 10 with cx = -5 gives left and right both 10.
    mRect = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
    mRestoreRect = mRect;
    mMessageOnly = messageOnly;
    mVisible = false;
    mEnabled = (style & WS_DISABLED) == 0;
    if (child) {
        mParent = parent;
        parentWnd->mChildren.push_back(m_hWnd);  // new children go below their siblings
    } else if (!messageOnly) {
        // Owners are root windows, so passing a control as the parent makes the window that
        // contains it the owner.
        if (parentWnd)
            mOwner = parentWnd->RootWindow()->m_hWnd;
        PlaceInZOrder(HWND_TOP);
    }
    if (!messageOnly)
        platform::Presence().Create(this, child ? parentWnd : nullptr);

    if (IsTopLevel()) {
        // A top-level window learns its size limits before anything else.
        const MINMAXINFO info = QueryMinMaxInfo();
        // Asking for the limits can run the program's handlers, which may have destroyed the
        // window.
        if (WindowTable::Find(self) != this)
            return FALSE;
        // Each minimum must not exceed its maximum, as std::clamp requires. With a minimum of 100
        // by 40, a request for 50 by 0 becomes 100 by 40, but a request for 0 by 0 stays empty.
        if (HasTrackLimits()) {
            const LONG w = std::clamp<LONG>(mRect.right - mRect.left, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
            const LONG h = std::clamp<LONG>(mRect.bottom - mRect.top, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
            if (cs.cx > 0 || cs.cy > 0) {
                mRect.right = mRect.left + w;
                mRect.bottom = mRect.top + h;
            }
        }
        // Taken after the limits and before maximizing, so that restoring has the normal rectangle
        // to go back to.
        mRestoreRect = mRect;
        if (mStyle & WS_MAXIMIZE) {
            // The tracking limit also caps the maximized size: a maximum width of 1920 with a
            // tracking limit of 800 gives 800.
            const LONG w = std::min(info.ptMaxSize.x, info.ptMaxTrackSize.x);
            const LONG h = std::min(info.ptMaxSize.y, info.ptMaxTrackSize.y);
            mRect =
                RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + w, info.ptMaxPosition.y + h};
        }
        // The presence was created with the rectangle as requested and now learns the limited or
        // maximized one.
        platform::Presence().SetGeometry(this);
    }

    // A handler refuses creation with -1, and SendMessage also names -1 as the result for a failed
    // WM_CREATE handler. The handler may have destroyed the window itself, so the handle is
    // checked before destroying it here. The record lives on this stack frame, so handlers must
    // not keep its address.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (WindowTable::Find(self) == this)
            DestroyWindow();
        return FALSE;
    }
    if (WindowTable::Find(self) != this)
        return FALSE;
    RECT client;
    GetClientRect(&client);
    const POINT origin = ClientOrigin();
    mLastClient = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    // Width goes in the low word and height in the high word, so 640 by 480 is sent as 0x01E00280.
    SendMessage(WM_SIZE, IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    // The casts keep the low 16 bits, so an origin of -8 travels as 0xFFF8 and has to be read back
    // as a signed word.
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if (WindowTable::Find(self) != this)
        return FALSE;
    // Tests the local style, because WS_VISIBLE was masked out of mStyle above.
    if ((style & WS_VISIBLE) && !messageOnly)
        ShowWindow(IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOW);
    return WindowTable::Find(self) == this ? TRUE : FALSE;
}

// WS_CHILD is forced, so a null parent, or one without a window, fails in CreateEx with
// ERROR_TLW_WITH_WSCHILD unless PreCreateWindow alters the record.
BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID createParam)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id,
                    createParam);
}

BOOL CWnd::CreateMessageOnly(const char* windowName)
{
    return CreateEx(0, "Message", windowName, 0, RECT{}, HWND_MESSAGE, 0, nullptr);
}

// Takes owned windows first, then hides, passes on activation, sends WM_DESTROY, destroys the
// children, clears bookkeeping and sends WM_NCDESTROY. A parent therefore gets WM_DESTROY before
// its children do and WM_NCDESTROY after they are gone. An auto-deleting object may no longer
// exist on return.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const HWND self = m_hWnd;
    auto& g = Globals();
    // Owned windows go first.
    std::vector<HWND> owned;
    // Handles are collected first because destroying an owned window erases it from topLevels,
    // which would break this loop.
    for (HWND h : g.topLevels)
        if (CWnd* w = WindowTable::Find(h); w && w->mOwner == self)
            owned.push_back(h);
    // Looked up again, since destroying one owned window can take others with it.
    for (HWND h : owned)
        if (CWnd* w = WindowTable::Find(h))
            w->DestroyWindow();
    // Handlers of the owned windows may already have destroyed this one. The test uses the local
    // handle, and the result is TRUE because the window is gone as asked.
    if (!IsWindow(self))
        return TRUE;
    // Hidden first: the focus leaves a child for its parent, activation passes to another window.
    if (mVisible) {
        // Done while this window is still linked to its parent, which is where the focus goes.
        CWnd* focus = GetFocus();
        if (mParent && focus && (focus == this || IsChild(focus)))
            TreeParent()->SetFocus();
        // Unlike ShowWindow(SW_HIDE), this sends no WM_SHOWWINDOW.
        mVisible = false;
        mStyle &= ~WS_VISIBLE;
        platform::Presence().SetVisible(this, false, false);
        // mRect is in the parent's client coordinates, so it can be passed as it is to repaint the
        // uncovered area.
        if (CWnd* p = TreeParent())
            p->InvalidateRect(&mRect, TRUE);
    }
    if (g.active == self)
        ChooseNewActiveWindow();
    if (!IsWindow(self))
        return TRUE;
    SendMessage(WM_DESTROY);
    // A copy, because each child removes itself from mChildren as it goes.
    const std::vector<HWND> children = mChildren;
    for (HWND child : children)
        if (CWnd* c = WindowTable::Find(child))
            c->DestroyWindow();
    // Comes after WM_DESTROY and the children, so timers set and messages posted to this window by
    // those handlers are dropped too.
    platform::KillWindowTimers(self);
    platform::MessageQueue::RemoveIf([self](const MSG& m) { return m.hwnd == self; });
    // Focus still held here is simply cleared, with no WM_KILLFOCUS.
    if (g.focus == self)
        g.focus = HWND();
    if (g.capture == self) {
        g.capture = HWND();
        platform::Presence().CaptureChanged(nullptr);
    }
    if (g.active == self)
        g.active = HWND();
    platform::ForgetWindowCaret(self);
    platform::ForgetWindowInput(self);
    // The window must still be in the table, since SendMessage finds it by handle; the unlinking
    // and removal follow.
    SendMessage(WM_NCDESTROY);
    DetachFromParent();
    std::erase(g.topLevels, self);
    platform::Presence().Destroy(this);
    platform::DropBackBuffer(self);
    WindowTable::Remove(self);
    // Cleared before PostNcDestroy, so that a delete there does not make the destructor call
    // DestroyWindow again.
    m_hWnd = HWND();
    // May delete this object, so no member may be touched after it.
    PostNcDestroy();
    return TRUE;
}

// An object without m_bAutoDelete is left to whoever holds it. If a handler calls DestroyWindow on
// its own window, the depth is at least 1, so the delete is left to SendMessage; with no handler
// running it happens at once.
void CWnd::PostNcDestroy()
{
    if (!m_bAutoDelete)
        return;
    // Deleted only after every handler running on it has returned.
    if (mDispatchDepth > 0) {
        mDeletePending = true;
        return;
    }
    delete this;
}

// Deals only with the parent's child list; callers remove the window from topLevels themselves. A
// null or stale parent handle is harmless.
void CWnd::DetachFromParent()
{
    if (CWnd* p = WindowTable::Find(mParent))
        std::erase(p->mChildren, m_hWnd);
    mParent = HWND();
}

CWnd* CWnd::FromHandle(HWND hwnd) { return WindowTable::Find(hwnd); }

// Goes by handle and not straight to this object, so after WindowTable::Replace the message
// reaches the object now registered. Without a window the result is 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// WM_COMMAND goes to OnCommand and skips the lookup by message; other messages look for a map
// entry first. What is not handled falls to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (const MessageMapEntry* e = FindEntry(message, 0, 0))
        return e->call(this, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

// Uses the message SendMessage recorded, with its original parameters. Nested sends restore the
// record, so a handler can send other messages first and still call this for its own.
LRESULT CWnd::Default() { return DefWindowProc(mLastMessage, mLastWParam, mLastLParam); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = static_cast<int>(HIWORD(wParam));
    // Tried first with the code as sent: wParam 0x00010065 asks for id 101 with code 1.
    if (OnCmdMsg(id, code, nullptr, nullptr))
        return TRUE;
    // An accelerator's command (1 in the high word, no control window) that no notification entry
    // took reaches the ON_COMMAND entries, as a menu's does.
    return lParam == 0 && code == 1 && OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) { return ::SetTimer(m_hWnd, id, elapseMs); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

CWnd* CWnd::TreeParent() const { return WindowTable::Find(mParent); }

// Follows tree parents only. An owned popup is its own root, whereas GetTopLevelParent goes on
// through owners.
CWnd* CWnd::RootWindow() const
{
    const CWnd* w = this;
    while (CWnd* p = w->TreeParent())
        w = p;
    return const_cast<CWnd*>(w);
}

// A child answers its tree parent, a popup its owner, and any other window null even when it has
// an owner.
CWnd* CWnd::GetParent() const
{
    if (mParent)
        return TreeParent();
    if (mStyle & WS_POPUP)
        return WindowTable::Find(mOwner);
    return nullptr;
}

// Falls back to the parent when no owner is set or the owner has been destroyed.
CWnd* CWnd::GetOwner() const
{
    if (CWnd* owner = WindowTable::Find(mOwner))
        return owner;
    return GetParent();
}

// Keeps a handle, so a destroyed owner later reads as null. A top-level window given an owner here
// is also destroyed with it.
void CWnd::SetOwner(CWnd* owner) { mOwner = owner ? owner->m_hWnd : HWND(); }

// Returns the previous parent, or null when the new one lies below this window. A null parent, or
// one without a window, makes this a top-level window at the top of the z-order. Style, rectangle
// and owner are not changed here.
CWnd* CWnd::SetParent(CWnd* newParent)
{
    CWnd* old = TreeParent();
    if (!m_hWnd || newParent == this || mMessageOnly)
        return old;
    if (newParent && (newParent == this || IsChild(newParent)))
        return nullptr;  // a window cannot go below itself
    auto& g = Globals();
    // The window may be in a child list or in topLevels; removing it from both covers either case,
    // and an absent entry does no harm.
    DetachFromParent();
    std::erase(g.topLevels, m_hWnd);
    if (newParent && newParent->m_hWnd) {
        mParent = newParent->m_hWnd;
        // A moved window comes to the top of its new siblings.
        newParent->mChildren.insert(newParent->mChildren.begin(), m_hWnd);
    } else {
        g.topLevels.insert(g.topLevels.begin(), m_hWnd);
    }
    platform::Presence().Reparent(this, newParent);
    return old;
}

// Searches direct children only, topmost first, so with duplicate ids the topmost one is found.
CWnd* CWnd::GetDlgItem(int id) const
{
    for (HWND child : mChildren) {
        CWnd* c = WindowTable::Find(child);
        if (c && c->mId == id)
            return c;
    }
    return nullptr;
}

// True at any depth below this window. A window is not its own child, and null gives FALSE.
BOOL CWnd::IsChild(const CWnd* wnd) const
{
    for (CWnd* p = wnd ? wnd->TreeParent() : nullptr; p; p = p->TreeParent())
        if (p == this)
            return TRUE;
    return FALSE;
}

// Climbs through parents and owners alike: a button in a dialog owned by a frame leads to the
// dialog and then the frame. The climb ends only if owner links form no circle.
CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    for (;;) {
        if (CWnd* p = w->TreeParent()) {
            w = p;
            continue;
        }
        if (CWnd* owner = WindowTable::Find(w->mOwner)) {
            w = owner;
            continue;
        }
        return const_cast<CWnd*>(w);
    }
}

// Bits are removed before others are added, so a bit in both masks ends up set. The frame is
// worked out again only when a border, caption frame or scroll bar bit changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD before = mStyle;
    mStyle = (mStyle & ~remove) | add;
    if (mStyle == before)
        return FALSE;
    if ((before ^ mStyle) & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL))
        FrameChanged();
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add)
{
    const DWORD before = mExStyle;
    mExStyle = (mExStyle & ~remove) | add;
    // Called before the comparison, so the presence hears of it even when the bits stay the same.
    platform::Presence().ApplyExStyle(this);
    if (mExStyle == before)
        return FALSE;
    if ((before ^ mExStyle) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW))
        FrameChanged();
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. A change of
// visibility comes first, then the minimized or maximized state, then activation.
BOOL CWnd::ShowWindow(int cmd)
{
    if (!m_hWnd || mMessageOnly)
        return FALSE;
    const HWND self = m_hWnd;
    const bool wasVisible = mVisible;
    const bool show = cmd != SW_HIDE;
    const bool noActivate = cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA || cmd == SW_SHOWMINNOACTIVE ||
                            cmd == SW_MINIMIZE || !IsTopLevel();
    if (show != wasVisible) {
        // Sent before the flags change, so the handler still sees the old visibility and may even
        // destroy the window.
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(self))
            return wasVisible;
        if (!show) {
            CWnd* focus = GetFocus();
            if (mParent && focus && (focus == this || IsChild(focus)))
                TreeParent()->SetFocus();
        }
        mVisible = show;
        mStyle = show ? (mStyle | WS_VISIBLE) : (mStyle & ~WS_VISIBLE);
        platform::Presence().SetVisible(this, show, noActivate);
        // A hidden window shows no pixels, and showing it again repaints it whole.
        if (!show)
            platform::DropBackBuffer(self);
        // Showing repaints the window itself, while hiding a child repaints the part of the parent
        // it covered. A hidden top-level window has no parent to repaint.
        if (CWnd* p = TreeParent()) {
            if (show)
                Invalidate();
            else
                p->InvalidateRect(&mRect, TRUE);
        } else if (show) {
            Invalidate();
        }
    }
    switch (cmd) {
    case SW_SHOWMAXIMIZED:
        if (IsTopLevel())
            ApplyMaximize(true);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (IsTopLevel() && !IsIconic()) {
            mStyle |= WS_MINIMIZE;
            platform::Presence().SetWindowState(this);
            FrameChanged();
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // An iconic window loses only WS_MINIMIZE here; leaving the maximized state needs a call
        // made while the window is not iconic.
        if (IsIconic()) {
            mStyle &= ~WS_MINIMIZE;
            platform::Presence().SetWindowState(this);
            FrameChanged();
        } else if (IsZoomed()) {
            ApplyMaximize(false);
        }
        break;
    default: break;
    }
    if (!IsWindow(self))
        return wasVisible;
    if (!show && Globals().active == self)
        ChooseNewActiveWindow();
    // These commands activate even a window that is already visible; SW_SHOW does so only when it
    // was hidden.
    const bool activateAgain = cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED || cmd == SW_RESTORE;
    if (show && !noActivate && (!wasVisible || activateAgain))
        ActivateInternal(this, WA_ACTIVE);
    return wasVisible ? TRUE : FALSE;
}

// Every window up the tree must be visible, so a child with WS_VISIBLE set under a hidden parent
// answers FALSE. Owners do not count.
BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd)
        return FALSE;
    for (const CWnd* w = this; w; w = w->TreeParent())
        if (!w->mVisible)
            return FALSE;
    return TRUE;
}

// Returns whether the window was disabled before. Flag and style change before any message goes
// out, so handlers see the new state.
BOOL CWnd::EnableWindow(BOOL enable)
{
    const bool wasDisabled = !mEnabled;
    if (mEnabled != (enable != FALSE)) {
        mEnabled = enable != FALSE;
        mStyle = mEnabled ? (mStyle & ~WS_DISABLED) : (mStyle | WS_DISABLED);
        if (!mEnabled) {
            // A disabled window loses the focus and the capture.
            CWnd* focus = GetFocus();
            // The focus goes to no window, unlike hiding, which hands it to the parent. It is
            // taken from descendants too.
            if (focus && (focus == this || IsChild(focus)))
                SetFocusInternal(HWND());
            if (Globals().capture == m_hWnd)
                ReleaseCapture();
        }
        SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
        platform::Presence().SetEnabled(this, mEnabled);
    }
    return wasDisabled ? TRUE : FALSE;
}

void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

int CWnd::GetWindowText(char* buffer, int size) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    RECT r = rect ? *rect : client;
    // An empty rectangle must be dropped before the merge, where it would stretch the update area
    // towards its position.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (mNeedsPaint) {
        // Keeps one bounding box, not a region: {0, 0, 10, 10} and {90, 90, 100, 100} together
        // become {0, 0, 100, 100}.
        r.left = std::min(r.left, mUpdateRect.left);
        r.top = std::min(r.top, mUpdateRect.top);
        r.right = std::max(r.right, mUpdateRect.right);
        r.bottom = std::max(r.bottom, mUpdateRect.bottom);
    }
    mUpdateRect = r;
    mNeedsPaint = true;
    // Once one caller asks for erasing it stays asked for until the area is painted or validated.
    mEraseOnPaint = mEraseOnPaint || erase;
    // Passes the caller's rectangle, not the merged one; null stands for the whole client area.
    platform::Presence().Update(this, rect);
}

void CWnd::ValidateRect(const RECT* rect)
{
    if (!mNeedsPaint)
        return;
    if (rect) {
        // Only a rectangle that covers the update area, or a whole side of it, shrinks it.
        RECT u = mUpdateRect;
        // With {0, 0, 100, 100} to paint, validating {0, 0, 100, 40} leaves {0, 40, 100, 100}.
        // Validating the middle band {0, 30, 100, 60} changes nothing, since what remains would
        // not be one rectangle.
        const bool coversX = rect->left <= u.left && rect->right >= u.right;
        const bool coversY = rect->top <= u.top && rect->bottom >= u.bottom;
        if (!(coversX && coversY)) {
            if (coversX && rect->top <= u.top && rect->bottom > u.top)
                u.top = rect->bottom;
            else if (coversX && rect->bottom >= u.bottom && rect->top < u.bottom)
                u.bottom = rect->top;
            else if (coversY && rect->left <= u.left && rect->right > u.left)
                u.left = rect->right;
            else if (coversY && rect->right >= u.right && rect->left < u.right)
                u.right = rect->left;
            if (u.right > u.left && u.bottom > u.top) {
                mUpdateRect = u;
                return;
            }
        }
    }
    mNeedsPaint = false;
    mEraseOnPaint = false;
    mUpdateRect = RECT{};
}

// A null `rect` just asks whether anything needs painting.
BOOL CWnd::GetUpdateRect(RECT* rect) const
{
    if (rect)
        *rect = mNeedsPaint ? mUpdateRect : RECT{};
    return mNeedsPaint ? TRUE : FALSE;
}

void CWnd::UpdateWindow()
{
    // A hidden window keeps its update area until it shows; a deferring scope leaves it to the loop.
    if (!mNeedsPaint || !IsWindowVisible() || platform::DeferredRepaints::Defers(this))
        return;
    // Windows the presence shows are repainted through it; others get WM_PAINT directly, not
    // through the queue.
    if (platform::Presence().Shows(this)) {
        platform::Presence().RepaintNow(this);
        return;
    }
    SendMessage(WM_PAINT);
}

// Returns the window that had the focus. Activating the root comes first, and it can already move
// the focus here, so the focus is compared again before it is set.
CWnd* CWnd::SetFocus()
{
    CWnd* old = WindowTable::Find(Globals().focus);
    if (!m_hWnd || old == this)
        return old;
    // The focus window's top-level window becomes the active one.
    CWnd* root = RootWindow();
    if (!mMessageOnly && Globals().active != root->m_hWnd)
        ActivateInternal(root, WA_ACTIVE);
    if (!m_hWnd)
        return old;
    if (Globals().focus != m_hWnd)
        SetFocusInternal(m_hWnd);
    return old;
}

// The new focus is stored before any message goes out, so handlers asking for it get the new
// window. It is checked after each message, because a handler may move it again. With a null
// target only WM_KILLFOCUS is sent.
void CWnd::SetFocusInternal(HWND target)
{
    auto& g = Globals();
    const HWND oldHwnd = g.focus;
    if (oldHwnd == target)
        return;
    g.focus = target;
    if (IsWindow(oldHwnd))
        ::SendMessage(oldHwnd, WM_KILLFOCUS, static_cast<WPARAM>(target.id), 0);
    if (g.focus != target)
        return;  // the kill-focus handler took the focus elsewhere
    if (CWnd* t = WindowTable::Find(target)) {
        t->SendMessage(WM_SETFOCUS, static_cast<WPARAM>(oldHwnd.id), 0);
        if (g.focus == target)
            platform::Presence().Focus(t);
    }
}

CWnd* CWnd::GetFocus() { return WindowTable::Find(Globals().focus); }

CWnd* CWnd::SetCapture() { return WindowTable::Find(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return WindowTable::Find(Globals().capture); }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, font ? static_cast<WPARAM>(font->GetSafeHandle().id) : 0, redraw ? TRUE : FALSE);
}

// One wrapper per window is reused, so the returned pointer belongs to the window and the next
// call points it at the font current then. A window with no font set gives null.
CFont* CWnd::GetFont() const
{
    const HFONT font(static_cast<uint32_t>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
    if (!font)
        return nullptr;
    if (!mFontObject)
        mFontObject = std::make_unique<CFont>();
    mFontObject->Detach();
    mFontObject->Attach(font);
    return mFontObject.get();
}

void platform::SetMenuBar(HWND hwnd, HMENU menu)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w)
        return;
    // Compares only whether there is a menu. Swapping one menu for another leaves the frame as it
    // is; gaining or losing the bar changes it.
    const bool changed = bool(WindowAccess::MenuBar(w)) != bool(menu);
    WindowAccess::MenuBar(w) = menu;
    if (changed)
        WindowAccess::FrameChanged(w);
}

HMENU platform::MenuBarOf(HWND hwnd)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    return w ? WindowAccess::MenuBar(w) : HMENU();
}

// Every direct send passes through here, and a null or stale handle gives 0. The depth count keeps
// an auto-deleting object alive until its outermost handler returns, which is why `w` can still be
// used after WindowProc.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return 0;
    ++w->mDispatchDepth;
    // A handler can send further messages to its own window; saving and restoring these lets
    // Default still find the outer message.
    const UINT savedMessage = w->mLastMessage;
    const WPARAM savedWParam = w->mLastWParam;
    const LPARAM savedLParam = w->mLastLParam;
    w->mLastMessage = message;
    w->mLastWParam = wParam;
    w->mLastLParam = lParam;
    // A failed creation leaves no window behind.
    const LRESULT onError = message == WM_CREATE ? -1 : 0;
    const LRESULT result =
        platform::Guarded(hwnd, message, onError, [&] { return w->WindowProc(message, wParam, lParam); });
    w->mLastMessage = savedMessage;
    w->mLastWParam = savedWParam;
    w->mLastLParam = savedLParam;
    // When a WM_COMMAND handler destroys its window, the nested WM_NCDESTROY takes the depth from
    // 1 to 2 and back, and the delete happens here when the outer call reaches 0.
    if (--w->mDispatchDepth == 0 && w->mDeletePending)
        delete w;
    return result;
}

// A null handle is accepted and queued without a window, while a stale one is refused. Time and
// pointer position are those of posting, not of retrieval.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !WindowTable::Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = platform::LastCursorPos();
    platform::MessageQueue::Post(m);
    return TRUE;
}

// Searches the top-level list from the topmost down. A null class name or caption matches
// anything.
HWND FindWindow(const char* className, const char* caption)
{
    for (HWND h : Globals().topLevels) {
        const CWnd* w = WindowTable::Find(h);
        if (!w)
            continue;
        if (className && w->GetClassName() != className)
            continue;
        if (!caption || w->GetWindowTextString() == caption)
            return h;
    }
    return HWND();
}

BOOL IsWindow(HWND hwnd) { return WindowTable::Find(hwnd) ? TRUE : FALSE; }

// Like the handle calls that follow, this looks the object up anew, so a stale handle gives FALSE,
// null or 0 and touches no object.
BOOL DestroyWindow(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->DestroyWindow() : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->IsWindowVisible() : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->IsWindowEnabled() : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->EnableWindow(enable) : FALSE;
}

HWND GetParent(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    CWnd* p = w ? w->GetParent() : nullptr;
    return p ? p->m_hWnd : HWND();
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return HWND();
    CWnd* old = w->SetParent(WindowTable::Find(newParent));
    return old ? old->m_hWnd : HWND();
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    CWnd* p = WindowTable::Find(parent);
    return p ? p->IsChild(WindowTable::Find(hwnd)) : FALSE;
}

HWND GetDlgItem(HWND hwnd, int id)
{
    CWnd* w = WindowTable::Find(hwnd);
    CWnd* c = w ? w->GetDlgItem(id) : nullptr;
    return c ? c->m_hWnd : HWND();
}

int GetDlgCtrlID(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->GetDlgCtrlID() : 0;
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->ShowWindow(cmd) : FALSE;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->GetStyle());
    case GWL_EXSTYLE: return static_cast<LONG>(w->GetExStyle());
    case GWL_ID: return w->GetDlgCtrlID();
    default: return 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return 0;
    const LONG previous = GetWindowLong(hwnd, index);
    const auto v = static_cast<DWORD>(value);
    switch (index) {
    // Removing ~v and adding v replaces the whole style. Visible and disabled are left out of both
    // masks because mVisible and mEnabled must agree with them, which ShowWindow and EnableWindow
    // see to.
    case GWL_STYLE: w->ModifyStyle(~v & ~WS_VISIBLE & ~WS_DISABLED, v & ~WS_VISIBLE & ~WS_DISABLED); break;
    case GWL_EXSTYLE: w->ModifyStyleEx(~v, v); break;
    case GWL_ID: w->SetDlgCtrlID(value); break;
    default: return 0;
    }
    return previous;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    w->InvalidateRect(rect, erase);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    if (!w)
        return FALSE;
    w->UpdateWindow();
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    return ::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    return static_cast<int>(
        ::SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

namespace {
// A window made by CreateWindowEx without a factory of its own.
class PlainWnd : public CWnd {
public:
    // The creator gets only a handle, so the object has to delete itself when its window is
    // destroyed.
    PlainWnd() { m_bAutoDelete = true; }
};
}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param)
{
    // Failures found here leave no object behind; later ones delete it through its destruction.
    if ((parent && parent != HWND_MESSAGE && !IsWindow(parent)) || ((style & WS_CHILD) && !parent)) {
        // A parent given here means its handle was bad; none given means a child was asked for
        // without one.
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return HWND();
    }
    platform::WindowFactory factory = className ? platform::FindWindowFactory(className) : platform::WindowFactory();
    CWnd* w = factory ? factory() : new PlainWnd;
    if (!w)
        return HWND();
    const RECT rect{x, y, x + width, y + height};
    // After a failure the object may already have deleted itself, so `w` is not touched again on
    // that path.
    if (!w->CreateEx(exStyle, className, windowName, style, rect, parent, menuOrId.id, param))
        return HWND();
    return w->m_hWnd;
}

// Goes depth first, each child before its own children; the root itself does not get the message.
void SendMessageToDescendants(HWND root, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = WindowTable::Find(root);
    if (!w)
        return;
    // A copy, because handlers may create or destroy children. One destroyed meanwhile is passed
    // over, as its handle no longer resolves.
    const std::vector<HWND> children = w->Children();
    for (HWND child : children) {
        ::SendMessage(child, message, wParam, lParam);
        SendMessageToDescendants(child, message, wParam, lParam);
    }
}
