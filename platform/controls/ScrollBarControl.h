// The scroll-bar control ("ScrollBar", SBS_HORZ or SBS_VERT): its range, page and position are
// the window's SB_CTL state (platform/window/ScrollBar.h), driven by the SBM_* messages. The
// user's scrolling sends WM_HSCROLL or WM_VSCROLL with the SB_* code to the parent, the control's
// handle in lParam.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/window/ControlView.h"
#include "platform/window/Wnd.h"

#include <memory>

namespace platform {

class ScrollBarControl : public CScrollBar {
    DECLARE_DYNCREATE(ScrollBarControl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    bool Vertical() const { return (GetStyle() & SBS_VERT) != 0; }
    // What the user's scrolling does: for SB_THUMBTRACK and SB_THUMBPOSITION `pos` is where the
    // thumb is; the parent decides the new position, as with Windows scroll bars.
    void UserScroll(int code, int pos = 0);

protected:
    void TakeOverFrom(CWnd& previous) override;
    void Changed();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetPos(WPARAM, LPARAM);
    afx_msg LRESULT OnGetPos(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRange(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRangeRedraw(WPARAM, LPARAM);
    afx_msg LRESULT OnGetRange(WPARAM, LPARAM);
    afx_msg LRESULT OnEnableArrows(WPARAM, LPARAM);
    afx_msg LRESULT OnSetScrollInfo(WPARAM, LPARAM);
    afx_msg LRESULT OnGetScrollInfo(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<ControlView> mView;
};

}  // namespace platform
