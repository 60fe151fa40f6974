// The static control ("Static"): a text or a frame. Hidden statics also serve dialogs as place
// markers whose rectangles the program reads. With SS_NOTIFY a click sends STN_CLICKED.
#pragma once

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlWnd.h"

class CStatic : public platform::ControlWnd {
    DECLARE_DYNCREATE(CStatic)

public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // What a click by the user does.
    void UserClick();

protected:
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
