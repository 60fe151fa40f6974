/*
 * Runs one WM_TIMER id of the owner window, holding the SetTimer result in mHandle, where 0 means
 * idle; without a timer the work is sent to the owner directly.
 */
#include "ui/DisplayTimer.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/Timers.h"
#include "platform/window/Wnd.h"

void DisplayTimer::Start(UINT milliseconds)
{
    const HWND window = mOwner ? mOwner->m_hWnd : HWND();
    mHandle = window ? ::SetTimer(window, static_cast<UINT_PTR>(mId), milliseconds) : 0;
    // The handle is 0 here, so an unforced Fire would return without sending.
    if (mHandle == 0)
        Fire(TRUE);
}

void DisplayTimer::Stop()
{
    const HWND window = mOwner ? mOwner->m_hWnd : HWND();
    if (mHandle != 0 && window)
        ::KillTimer(window, static_cast<UINT_PTR>(mId));
    mHandle = 0;
    if (!window)
        return;
    // Ticks already queued for this id would run stale work; other ids keep theirs, in order.
    const WPARAM id = static_cast<WPARAM>(mId);
    platform::MessageQueue::RemoveIf(
        [window, id](const MSG& msg) { return msg.hwnd == window && msg.message == WM_TIMER && msg.wParam == id; });
}

BOOL DisplayTimer::Fire(BOOL force)
{
    if (mHandle == 0 && !force)
        return FALSE;
    // Stopping first means a Start made by the owner's handler stays in force.
    Stop();
    if (mOwner && IsWindow(mOwner->m_hWnd))
        mOwner->SendMessage(WM_TIMER, static_cast<WPARAM>(mId), 0);
    return TRUE;
}
