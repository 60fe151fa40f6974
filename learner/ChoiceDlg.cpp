/*
 * Shows a question with two buttons and remembers which one was pressed. Ask stores the texts and
 * runs the dialog, OnInitDialog puts them into the controls, and the button handlers set the
 * answer before closing.
 */
#include "learner/ChoiceDlg.h"

BEGIN_MESSAGE_MAP(ChoiceDlg, CDialog)
ON_COMMAND(ChoiceDlg::kFirstButton, OnFirstButton)
ON_COMMAND(ChoiceDlg::kSecondButton, OnSecondButton)
END_MESSAGE_MAP()

namespace {

// The dialog's texts are limited as its fields are.
std::string Cut(const std::string& text, std::size_t longest) { return text.substr(0, longest); }

}  // namespace

ChoiceDlg::ChoiceDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

INT_PTR ChoiceDlg::Ask(const std::string& message, const std::string& firstButton, const std::string& secondButton,
                       const std::string& fourth)
{
    mMessage = Cut(message, 643);
    mFirstButton = Cut(firstButton, 63);
    mSecondButton = Cut(secondButton, 63);
    mFourth = Cut(fourth, 63);
    // Reset for each question, so that a cancelled dialog does not report the answer of an earlier
    // one.
    mAnswer = 0;
    return DoModal();
}

BOOL ChoiceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kMessage, mMessage.c_str());
    SetDlgItemText(kFirstButton, mFirstButton.c_str());
    SetDlgItemText(kSecondButton, mSecondButton.c_str());
    return TRUE;
}

void ChoiceDlg::OnFirstButton()
{
    // Both buttons end with IDOK, so only GetAnswer tells them apart.
    mAnswer = 2;
    EndDialog(IDOK);
}

void ChoiceDlg::OnSecondButton()
{
    mAnswer = 1;
    EndDialog(IDOK);
}
