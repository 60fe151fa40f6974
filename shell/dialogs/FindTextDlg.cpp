/*
 * Hosts a Unicode edit control that lives only as long as the dialog window, while the search text
 * outlives it in a member.
 */
#include "shell/dialogs/FindTextDlg.h"

#include "platform/window/SystemMetrics.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"
#include "ui/UnicodeEdit.h"

BEGIN_MESSAGE_MAP(FindTextDlg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

FindTextDlg::FindTextDlg(const UnicodeString& searchText, CWnd* parent)
    : CDialog(IDD_FIND_TEXT, parent), mSearchText(searchText)
{
}

FindTextDlg::~FindTextDlg() = default;

BOOL FindTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const CRect place(20, 2 * caption, client.Width() - 20, 2 * caption + client.Height() / 4);
    mEdit = std::make_unique<UnicodeEdit>();
    if (!mEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, place, this, IDC_FIND_EDIT)) {
        mEdit.reset();
        // Without an edit control the dialog still opens with default focus, and OnOK leaves the
        // search text unchanged.
        return TRUE;
    }
    mEdit->SetText(mSearchText.GetData());
    mEdit->SetSel(0, static_cast<int32_t>(mSearchText.GetLength()), FALSE);
    mEdit->SetFocus();
    // FALSE tells the dialog manager to keep the focus set above.
    return FALSE;
}

void FindTextDlg::OnOK()
{
    if (mEdit)
        mEdit->GetText(mSearchText);
    EndDialog(IDOK);
}

void FindTextDlg::OnDestroy()
{
    // The window is destroyed before its object is released.
    if (mEdit && mEdit->GetSafeHwnd())
        mEdit->DestroyWindow();
    mEdit.reset();
    CDialog::OnDestroy();
}
