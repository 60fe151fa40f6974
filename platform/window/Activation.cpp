/*
 * Moves the activation between top-level windows; the active window, the focus and the
 * program-active flag live in the state that Globals() returns. CWnd::SetActiveWindow and
 * ChooseNewActiveWindow pick a target for ActivateInternal, which records the change first and
 * then sends the messages, old window before new. Handlers run inside those sends and may activate
 * or destroy windows, so the state is checked again between steps. The functions on handles look
 * up the CWnd and forward to it, or read the state directly.
 */
#include "platform/window/Activation.h"

#include "platform/window/WindowAccess.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"
#include "platform/window/ScreenPresence.h"

using platform::Globals;
using platform::WindowTable;

void CWnd::ActivateInternal(CWnd* target, WORD state)
{
    auto& g = Globals();
    const HWND oldHwnd = g.active;
    const HWND newHwnd = target ? target->m_hWnd : HWND();
    // Activating the active window again sends no messages and only raises it.
    if (oldHwnd == newHwnd) {
        if (target)
            target->PlaceInZOrder(HWND_TOP);
        return;
    }
    // Recorded before any message goes out, so a handler already sees the new window, and a nested
    // activation shows up as a difference from newHwnd.
    g.active = newHwnd;
    if (CWnd* old = WindowTable::Find(oldHwnd)) {
        old->SendMessage(WM_NCACTIVATE, FALSE, 0);
        old->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->IsIconic() ? 1 : 0),
                         static_cast<LPARAM>(newHwnd.id));
    }
    if (g.active != newHwnd)
        return;  // a handler activated another window meanwhile
    if (!target) {
        // The program loses the activation, and with it the focus.
        if (g.appActive) {
            g.appActive = false;
            // Walks a copy, because a handler may create or destroy top-level windows during the
            // loop.
            const std::vector<HWND> tops = g.topLevels;
            for (HWND h : tops)
                ::SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
        }
        // The focus goes only if no WM_ACTIVATEAPP handler has activated a window in the meantime.
        if (g.focus && g.active == HWND())
            SetFocusInternal(HWND());
        return;
    }
    target->PlaceInZOrder(HWND_TOP);
    if (!g.appActive) {
        g.appActive = true;
        const std::vector<HWND> tops = g.topLevels;
        for (HWND h : tops)
            ::SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
        if (g.active != newHwnd || !IsWindow(newHwnd))
            return;
    }
    target->SendMessage(WM_NCACTIVATE, TRUE, 0);
    // Tests the handle and not the pointer, which no longer tells anything once a handler has
    // destroyed the window.
    if (IsWindow(newHwnd))
        target->SendMessage(WM_ACTIVATE, MAKEWPARAM(state, target->IsIconic() ? 1 : 0),
                            static_cast<LPARAM>(oldHwnd.id));
    if (IsWindow(newHwnd) && g.active == newHwnd)
        platform::Presence().Activate(target);
}

void CWnd::ChooseNewActiveWindow()
{
    // The owner takes over when it can, else the topmost visible, enabled top-level window.
    const HWND self = m_hWnd;
    CWnd* next = WindowTable::Find(mOwner);
    if (next && !(next->IsWindowVisible() && next->IsWindowEnabled()))
        next = nullptr;
    if (!next) {
        for (HWND h : Globals().topLevels) {
            CWnd* w = WindowTable::Find(h);
            if (h != self && w && w->IsWindowVisible() && w->IsWindowEnabled() && !w->IsIconic()) {
                next = w;
                break;
            }
        }
    }
    // With no candidate, next is null and the whole program is deactivated.
    ActivateInternal(next, WA_ACTIVE);
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* old = GetActiveWindow();
    if (!m_hWnd || mMessageOnly)
        return old;
    // A child window cannot be active itself, so its root window is activated in its place.
    ActivateInternal(RootWindow(), WA_ACTIVE);
    return old;
}

CWnd* CWnd::GetActiveWindow() { return WindowTable::Find(Globals().active); }

CWnd* CWnd::GetForegroundWindow() { return Globals().appActive ? GetActiveWindow() : nullptr; }

BOOL CWnd::SetForegroundWindow()
{
    if (!m_hWnd || mMessageOnly)
        return FALSE;
    SetActiveWindow();
    return TRUE;
}

BOOL CWnd::IsTopParentActive() const
{
    const CWnd* top = GetTopLevelParent();
    return top && top == GetActiveWindow() ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND hwnd)
{
    const HWND old = Globals().active;
    if (CWnd* w = WindowTable::Find(hwnd))
        w->SetActiveWindow();
    return old;
}

HWND GetActiveWindow() { return Globals().active; }

HWND GetForegroundWindow() { return Globals().appActive ? Globals().active : HWND(); }

BOOL SetForegroundWindow(HWND hwnd)
{
    CWnd* w = WindowTable::Find(hwnd);
    return w ? w->SetForegroundWindow() : FALSE;
}

HWND SetFocus(HWND hwnd)
{
    const HWND old = Globals().focus;
    if (!hwnd) {
        WindowAccess::SetFocusTo(HWND());
        return old;
    }
    CWnd* w = WindowTable::Find(hwnd);
    // An unknown handle answers null and leaves the focus where it was.
    if (!w)
        return HWND();
    w->SetFocus();
    return old;
}

HWND GetFocus() { return Globals().focus; }

void platform::DeactivateApplication() { WindowAccess::Activate(nullptr, WA_INACTIVE); }
