/*
 * Passes the typed name from the edit control to the caller, closing on OK only when the text
 * passes the length check and the parent, if asked, does not report the name as taken.
 */
#include "learner/ListNameDlg.h"

#include "learner/ListManager.h"
#include "platform/dialog/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <utility>

ListNameDlg::ListNameDlg(CWnd* parent, std::string caption, std::string prompt, std::string initialName, int check)
    : CDialog(kTemplate, parent), mParent(parent), mCaption(std::move(caption)), mPrompt(std::move(prompt)),
      mInitialName(std::move(initialName)), mCheck(check)
{
}

void ListNameDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kNameEdit, mName);
    DDV_MaxChars(dx, mName, kLongestName);
}

BOOL ListNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(mCaption.c_str());
    SetDlgItemText(kPrompt, mPrompt.c_str());
    SetDlgItemText(kNameEdit, mInitialName.c_str());
    return TRUE;
}

void ListNameDlg::OnOK()
{
    // This fills mName through DoDataExchange, so it must come before the parent is asked about
    // the name.
    if (!UpdateData(TRUE))
        return;
    if (mCheck && mParent &&
        ::SendMessage(mParent->GetSafeHwnd(), WM_LIST_NAME_EXISTS, 0, reinterpret_cast<LPARAM>(mName.c_str())) != 0) {
        MessageBeep(0);
        return;
    }
    EndDialog(IDOK);
}
