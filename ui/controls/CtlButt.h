// The behaviour of the program's owner-drawn buttons: mouse capture, the pressed look while the
// mouse is held inside, a click message posted to a notify window, commands for a press of the
// left button and for the right button, and a tip: 750 ms after the mouse rests on the button the
// tip window is sent WM_SHOW_TIP, and 4000 ms later the tip is hidden and tips stay suppressed
// until WM_HINT_CLOSED. A press, a release, a right click or losing the focus also suppress tips.
//
// States: 0 normal, 1 pressed, 2 grey, 4 disabled (hidden when the hide flag is set), 8 checked,
// 16 focus; states 2 and 4 refuse a press. The last mouse point is shared by all buttons, so two
// moves to the same point, even over two buttons, start one tip cycle.
#pragma once

#include "platform/window/Wnd.h"

#include <string>

class CCtlButt : public CWnd {
public:
    CCtlButt();
    ~CCtlButt() override;

    virtual void SetButtonRect(const RECT& rect);
    virtual int GetState() const;
    // True when something changed. With the hide flag, state 4 hides the window (the state is
    // kept) and any other state shows it again.
    virtual BOOL SetState(int state);
    virtual int GetCheckValue() const;
    virtual BOOL RestoreState();
    virtual BOOL HitTest(POINT point) const;
    // Invalidates the whole window without erasing.
    virtual void Repaint();

    // A transparent child window of a class with horizontal and vertical redraw and no cursor,
    // brush or icon; the notify window becomes the tip window.
    BOOL Create(const char* name, DWORD style, const RECT& rect, CWnd* parent, CWnd* notify, UINT id);
    void SetNotifyWindow(CWnd* notify);
    // Replaces the tip window only when one is set.
    void SetTipWindow(CWnd* tip);
    void SetTipWindowHandle(HWND tip);
    void SetTipDuration(int ms) { mTipDuration = ms; }
    // Sends WM_COMMAND ID_HIDE_TIP to the tip window when it exists.
    void HideTip();
    void ChangeParent(CWnd* parent);
    // State 4 hides the window instead of drawing it (the video control's buttons).
    void SetHideFlag(bool hide) { mHideFlag = hide; }

    const char* GetName() const { return mName; }
    HWND GetTipWindow() const { return mTipWnd; }
    CWnd* GetNotifyWindow() const { return mNotify; }
    bool TipsSuppressed() const { return mTipSuppressed != 0; }
    int GetTipId() const { return mTipId; }
    int GetCheckedTipId() const { return mCheckedTipId; }

    // The last mouse point shared by all buttons, back to (-1, -1) (tests start clean).
    static void ResetLastMousePoint();

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKillFocus(CWnd* newFocus);
    afx_msg LRESULT OnHintOwnerLost(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRestoreStateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetStateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetStateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStopTipTimers(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHintClosed(WPARAM wParam, LPARAM lParam);

    // The capture release that starts every release of the left button; false when this button
    // did not hold the capture (the press was refused or happened elsewhere).
    bool EndPress();
    void SuppressTip();
    void ShowTip();
    void PostCommand(int command);
    bool IsInside(POINT point) const;

    char mName[64] = {};
    bool mHideFlag = false;
    bool mShownFlag = false;
    int mState = 0;
    int mSavedState = 0;
    int mCheckValue = 0;
    bool mTipAsId = false;
    CWnd* mParent = nullptr;
    CWnd* mNotify = nullptr;
    int mTipId = 0;
    int mCheckedTipId = 0;
    UINT mClickMessage = 0;
    int mTipSuppressed = 0;
    HWND mTipWnd;
    int mTipDuration = 4000;
    int mTipDelay = 750;
    int mButtonDownCommand = 0;
    int mHoverValue = 0;
    int mRightDownCommand = 0;
    int mRightUpCommand = 0;

    DECLARE_MESSAGE_MAP()
};
