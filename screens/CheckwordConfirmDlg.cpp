/*
 * One template serves as both the add and the remove question: RunForWord stores which one before
 * the modal loop starts, OnInitDialog picks the texts by it, and DoDataExchange carries them to
 * the controls.
 */
#include "screens/CheckwordConfirmDlg.h"

#include "platform/dialog/DataExchange.h"

CheckwordConfirmDlg::CheckwordConfirmDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

INT_PTR CheckwordConfirmDlg::RunForWord(bool remove)
{
    mRemove = remove;
    return DoModal();
}

BOOL CheckwordConfirmDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (mRemove) {
        mQuestion = "Do you want to remove this word from your\nCheckWord list?";
        SetWindowText("Remove CheckWord?");
    } else {
        mQuestion = "Do you want to add this word to your\nCheckWord list?";
        SetWindowText("Add CheckWord?");
    }
    // FALSE copies members to controls, so mQuestion must be set first.
    UpdateData(FALSE);
    return result;
}

void CheckwordConfirmDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kQuestion, mQuestion);
    DDX_Check(dx, kDontAsk, mDontAsk);
}
