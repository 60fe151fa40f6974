// A question with a message and two answer buttons (template 649): the first button (1164) answers
// 2, the second (1165) answers 1; closing the dialog any other way leaves the answer 0.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class ChoiceDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 649;
    static constexpr int kMessage = 10014;
    static constexpr int kFirstButton = 1164;
    static constexpr int kSecondButton = 1165;

    explicit ChoiceDlg(CWnd* parent);

    // Shows the message with the two button texts; the fourth text is kept, not shown.
    INT_PTR Ask(const std::string& message, const std::string& firstButton, const std::string& secondButton,
                const std::string& fourth);
    int GetAnswer() const { return mAnswer; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnFirstButton();
    afx_msg void OnSecondButton();
    DECLARE_MESSAGE_MAP()

private:
    std::string mMessage;
    std::string mFirstButton;
    std::string mSecondButton;
    std::string mFourth;
    int mAnswer = 0;
};
