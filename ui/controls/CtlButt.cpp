/*
 * Turns mouse, timer and tip messages into the state changes, commands and clicks of a button, and
 * leaves the drawing to derived classes. A press takes the mouse capture and remembers the state,
 * captured moves switch between the pressed and the remembered look, and the release either
 * restores that state or sets state 8 and posts the click. Moves without a capture restart the
 * delay timer, which shows the tip and starts the duration timer that hides it. The suppress flag
 * joins both paths: a press sets it, and moves start no new delay until a hint message clears it.
 */
#include "ui/controls/CtlButt.h"

#include "platform/resource/Resources.h"
#include "platform/window/Input.h"
#include "platform/window/Timers.h"
#include "platform/window/WndClass.h"
#include "ui/controls/ButtonMessages.h"

#include <cstring>

namespace {

POINT& LastMousePoint()
{
    static POINT point{-1, -1};
    return point;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCtlButt, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_TIMER()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_HINT_OWNER_LOST, OnHintOwnerLost)
ON_MESSAGE(WM_BUTTON_RESTORE_STATE, OnRestoreStateMessage)
ON_MESSAGE(WM_BUTTON_GET_STATE, OnGetStateMessage)
ON_MESSAGE(WM_BUTTON_SET_STATE, OnSetStateMessage)
ON_MESSAGE(WM_BUTTON_STOP_TIP_TIMERS, OnStopTipTimers)
ON_MESSAGE(WM_HINT_CLOSED, OnHintClosed)
END_MESSAGE_MAP()

CCtlButt::CCtlButt() = default;

CCtlButt::~CCtlButt()
{
    if (m_hWnd)
        DestroyWindow();
}

void CCtlButt::ResetLastMousePoint() { LastMousePoint() = POINT{-1, -1}; }

BOOL CCtlButt::Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id)
{
    // Copies at most 63 characters, so the last byte of the zero-filled mName stays 0 and a longer
    // name is cut but still terminated.
    std::strncpy(mName, name ? name : "", sizeof(mName) - 1);
    mParent = parent;
    mNotify = notify;
    mTipWnd = notify ? notify->m_hWnd : HWND();
    mHideFlag = false;
    mShownFlag = true;
    mState = 0;
    const char* windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    return CreateEx(WS_EX_TRANSPARENT, windowClass, mName, style | WS_CHILD, rect, parent ? parent->m_hWnd : HWND(),
                    id);
}

void CCtlButt::SetButtonRect(const RECT& rect)
{
    MoveWindow(rect, TRUE);
    Repaint();
}

int CCtlButt::GetState() const { return mState; }

BOOL CCtlButt::SetState(int state)
{
    if (mHideFlag) {
        // Returns before mState is stored: a button in state 0 that is hidden this way still
        // reports 0, and a later SetState(0) shows it again yet returns FALSE.
        if (state == 4) {
            ShowWindow(SW_HIDE);
            return TRUE;
        }
        if (mShownFlag)
            ShowWindow(SW_SHOW);
    }
    if (state == mState)
        return FALSE;
    mState = state;
    Repaint();
    return TRUE;
}

int CCtlButt::GetCheckValue() const { return mCheckValue; }

BOOL CCtlButt::RestoreState() { return SetState(mSavedState); }

BOOL CCtlButt::HitTest(POINT point) const { return IsInside(point) ? TRUE : FALSE; }

bool CCtlButt::IsInside(POINT point) const
{
    RECT client;
    GetClientRect(&client);
    return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

void CCtlButt::Repaint()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCtlButt::SetNotifyWindow(CWnd* notify)
{
    mNotify = notify;
    if (!mTipWnd && notify)
        mTipWnd = notify->m_hWnd;
    HideTip();
}

void CCtlButt::SetTipWindow(CWnd* tip)
{
    if (mTipWnd && tip)
        mTipWnd = tip->m_hWnd;
}

void CCtlButt::SetTipWindowHandle(HWND tip) { mTipWnd = tip; }

void CCtlButt::HideTip()
{
    if (IsWindow(mTipWnd))
        ::SendMessage(mTipWnd, WM_COMMAND, ID_HIDE_TIP, 0);
}

void CCtlButt::ChangeParent(CWnd* parent)
{
    HideTip();
    SetParent(parent);
    mParent = parent;
}

void CCtlButt::SuppressTip()
{
    HideTip();
    // A running duration timer is left alone; when it fires it hides the tip once more and sets
    // the same flag.
    KillTimer(kTipDelayTimer);
    mTipSuppressed = 1;
}

void CCtlButt::PostCommand(int command)
{
    if (command != 0 && mNotify && IsWindow(mNotify->m_hWnd))
        mNotify->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void CCtlButt::OnMouseMove(UINT flags, CPoint point)
{
    POINT& last = LastMousePoint();
    // Windows can send a move although the mouse has not moved; without this test such a message
    // would restart the tip delay.
    if (last.x == point.x && last.y == point.y)
        return;
    last = point;
    if (::GetCapture()) {
        // Dragging out of a button pressed in state 8 shows 8 again, and dragging back in shows 1.
        // UpdateWindow paints the change at once instead of waiting for the queue to empty.
        if (SetState(IsInside(point) ? 1 : mSavedState))
            UpdateWindow();
        return;
    }
    if (mHoverValue != 0 && IsWindow(mTipWnd))
        ::PostMessage(mTipWnd, WM_BUTTON_HOVER, static_cast<WPARAM>(mHoverValue), 0);
    // Restarting the timer on each move makes the delay count from the last one.
    KillTimer(kTipDelayTimer);
    if (!mTipSuppressed)
        SetTimer(kTipDelayTimer, static_cast<UINT>(mTipDelay));
    // SendMessage returns after the receiver has run, and the receiver may destroy this button.
    // The handle is therefore kept in a local, and no member is read until IsWindow has confirmed
    // it.
    const HWND self = m_hWnd;
    ::SendMessage(mTipWnd, WM_TIP_BUTTON_ENTERED, static_cast<WPARAM>(mTipId), static_cast<LPARAM>(self.id));
    if (!IsWindow(self))
        return;
    // A parent that is also the tip window has just been told, so it gets no second notice.
    if (mParent && mParent->m_hWnd != mTipWnd)
        mParent->SendMessage(WM_COMMAND, ID_BUTTON_ENTERED, 0);
}

void CCtlButt::OnLButtonDown(UINT flags, CPoint point)
{
    if (mState == 4 || mState == 2)
        return;
    SetCapture();
    // Must come before SetState(1), or the pressed state itself would be saved and a release
    // outside could not undo the press.
    mSavedState = mState;
    SuppressTip();
    SetState(1);
    Repaint();
    PostCommand(mButtonDownCommand);
}

bool CCtlButt::EndPress()
{
    if (::GetCapture() != m_hWnd)
        return false;
    ReleaseCapture();
    SuppressTip();
    return true;
}

void CCtlButt::OnLButtonUp(UINT flags, CPoint point)
{
    if (!EndPress())
        return;
    if (!IsInside(point)) {
        SetState(mSavedState);
        return;
    }
    // State 8 stays after the click until other code sets another; it is painted before the click
    // message is posted.
    if (SetState(8))
        UpdateWindow();
    if (mClickMessage != 0 && mNotify && IsWindow(mNotify->m_hWnd))
        mNotify->PostMessage(mClickMessage, static_cast<WPARAM>(mCheckValue), 0);
}

void CCtlButt::OnRButtonDown(UINT flags, CPoint point)
{
    SuppressTip();
    PostCommand(mRightDownCommand);
}

void CCtlButt::OnRButtonUp(UINT flags, CPoint point)
{
    SuppressTip();
    PostCommand(mRightUpCommand);
}

void CCtlButt::ShowTip()
{
    SetTimer(kTipDurationTimer, static_cast<UINT>(mTipDuration));
    if (mTipAsId) {
        ::SendMessage(mTipWnd, WM_SHOW_TIP, static_cast<WPARAM>(mTipId), static_cast<LPARAM>(mTipId));
        return;
    }
    // The tip window gets a pointer to this local buffer, valid during the SendMessage call alone,
    // so it has to copy the text and the message must not be posted.
    char text[256] = {};
    LoadString(AfxGetResourceHandle(), static_cast<UINT>(mTipId), text, sizeof(text));
    ::SendMessage(mTipWnd, WM_SHOW_TIP, 0, reinterpret_cast<LPARAM>(text));
}

void CCtlButt::OnTimer(UINT_PTR id)
{
    if (id == kTipDelayTimer) {
        // Windows timers repeat until killed, so each is stopped on its first tick.
        KillTimer(kTipDelayTimer);
        ShowTip();
        return;
    }
    if (id == kTipDurationTimer) {
        KillTimer(kTipDurationTimer);
        HideTip();
        mTipSuppressed = 1;
    }
}

void CCtlButt::OnKillFocus(CWnd* newFocus)
{
    mTipSuppressed = 1;
    HideTip();
    Default();
}

LRESULT CCtlButt::OnHintOwnerLost(WPARAM, LPARAM lParam)
{
    mTipSuppressed = lParam != 0 ? 1 : 0;
    return 1;
}

LRESULT CCtlButt::OnRestoreStateMessage(WPARAM, LPARAM) { return RestoreState(); }

LRESULT CCtlButt::OnGetStateMessage(WPARAM, LPARAM) { return mState; }

LRESULT CCtlButt::OnSetStateMessage(WPARAM, LPARAM lParam) { return SetState(static_cast<int>(lParam)); }

LRESULT CCtlButt::OnStopTipTimers(WPARAM, LPARAM)
{
    KillTimer(kTipDelayTimer);
    KillTimer(kTipDurationTimer);
    return 1;
}

LRESULT CCtlButt::OnHintClosed(WPARAM, LPARAM)
{
    mTipSuppressed = 0;
    // A duration timer still running would set the suppress flag again when it fired and undo the
    // line above.
    KillTimer(kTipDurationTimer);
    KillTimer(kTipDelayTimer);
    Repaint();
    return 1;
}
