// The button control ("Button"): push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons (an automatic one checks itself and clears the
// others of its group), group boxes and owner-drawn buttons (drawn by the parent on WM_DRAWITEM).
// A click sends BN_CLICKED to the parent.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"

class CButton : public platform::ControlWnd {
    DECLARE_DYNCREATE(CButton)

public:
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const { return mCheck; }
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL pushed);
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // What a click by the user does: the automatic kinds change their check, then BN_CLICKED.
    void UserClick();

protected:
    void AdoptState(ControlWnd& previous) override;

    afx_msg LRESULT OnGetCheck(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCheck(WPARAM, LPARAM);
    afx_msg LRESULT OnGetState(WPARAM, LPARAM);
    afx_msg LRESULT OnSetState(WPARAM, LPARAM);
    afx_msg LRESULT OnSetStyle(WPARAM, LPARAM);
    afx_msg LRESULT OnClick(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    // An owner-drawn button (BS_OWNERDRAW) asks its parent to draw it with WM_DRAWITEM.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ClearGroupRadios();

    int mCheck = 0;
    bool mPushed = false;
};
