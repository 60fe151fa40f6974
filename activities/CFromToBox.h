// The edit box in which the learner types the first or the last segment number of a from-to range,
// on both activity option panels. Taking the focus it posts WM_COMMAND ID_FROM_TO_BTN to the
// window it notifies (the from-to range becomes the chosen one); losing it, WM_COMMAND
// ID_FROM_TO_FIELD_LEFT (the panel checks the range). Either way the edit's own handling follows.
// The number it holds is read from digits only: a text of anything else (blanks, signs, letters,
// nothing) reads as 0, which the range check then refuses or corrects, and a number too large for
// an int reads as the largest int.
#pragma once

#include "platform/controls/Edit.h"

#include <string_view>

// WM_COMMAND to the notify window: a from or to box took the focus (the from-to radio command).
constexpr UINT ID_FROM_TO_BTN = 9602;
// WM_COMMAND to the notify window: a from or to box lost the focus.
constexpr UINT ID_FROM_TO_FIELD_LEFT = 9605;

class CFromToBox : public CEdit {
    DECLARE_DYNAMIC(CFromToBox)

public:
    explicit CFromToBox(CWnd* notify);
    ~CFromToBox() override;

    // The number that the box holds (see above).
    int GetNumber() const;
    // `text` read as the box reads its own text.
    static int ReadNumber(std::string_view text);

protected:
    afx_msg void OnSetFocus(CWnd* oldFocus);
    afx_msg void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    void Tell(UINT command) const;

    HWND mNotify;
};
