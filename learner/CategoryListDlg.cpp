/*
 * Runs the dialog that turns chosen category rows into a list of ids plus a name and options. Rows
 * come in and ids go out through references to the caller's vectors, which must outlive the
 * dialog; the name and check marks are read through the getters afterwards. OnOK does every check
 * before it touches the caller's ids.
 */
#include "learner/CategoryListDlg.h"

#include "learner/ListManager.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CategoryListDlg, CDialog)
ON_CONTROL(EN_KILLFOCUS, CategoryListDlg::kNameEdit, OnNameKillFocus)
END_MESSAGE_MAP()

CategoryListDlg::CategoryListDlg(const std::vector<std::string>& rows, std::vector<int>& chosen, CWnd* owner)
    : CDialog(kTemplate, owner), mRows(rows), mChosen(chosen), mOwner(owner)
{
}

void CategoryListDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kNameEdit, mName);
    DDV_MaxChars(dx, mName, kLongestName);
}

BOOL CategoryListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kRowList))) {
        const int stops[2] = {150, 230};
        list->SetTabStops(2, stops);
        for (const std::string& row : mRows)
            list->AddString(row.c_str());
    }
    CheckDlgButton(kCreateCheck, mCreate ? 1 : 0);
    CheckDlgButton(kExportCheck, mExport ? 1 : 0);
    return TRUE;
}

void CategoryListDlg::CheckName() { CheckTypedListName(*this, mOwner, kNameEdit, mNameTaken); }

void CategoryListDlg::OnNameKillFocus() { CheckName(); }

// Takes the number after the last tab, so tabs earlier in the row do no harm: "Food \t(12) \t7"
// yields 7. A row without a tab is passed over.
void CategoryListDlg::TakeChosenRows()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kRowList));
    if (!list)
        return;
    for (int row = 0; row < list->GetCount(); ++row) {
        // GetSel is negative on an error, which counts as not selected.
        if (list->GetSel(row) <= 0)
            continue;
        std::string text;
        list->GetText(row, text);
        const size_t tab = text.rfind('\t');
        if (tab == std::string::npos)
            continue;
        mChosen.push_back(std::atoi(text.c_str() + tab + 1));
    }
}

void CategoryListDlg::OnOK()
{
    // Enter can trigger OK while the name field still has the focus, so the check on losing focus
    // may not have run for the latest text.
    CheckName();
    mAllCodes = IsDlgButtonChecked(kAllCodesCheck) ? 1 : 0;
    mCreate = IsDlgButtonChecked(kCreateCheck) ? 1 : 0;
    mExport = IsDlgButtonChecked(kExportCheck) ? 1 : 0;
    if (!mCreate && !mExport) {
        ::MessageBox(GetSafeHwnd(), "There is No Action Selected", "", MB_OK);
        return;
    }
    if (mNameTaken)
        return;
    if (!UpdateData(TRUE))
        return;
    // Comes after the last check that can keep the dialog open; earlier, a second OK would append
    // the same ids again.
    TakeChosenRows();
    EndDialog(IDOK);
}
