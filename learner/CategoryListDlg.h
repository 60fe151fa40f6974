// The dialog that offers the open title's word categories for a new check-word list (template
// 101): one row per category ("name \t(count) \tid"), several of which may be chosen, the new
// list's name (at most 20 characters, like the name dialog's, so that no two lists share a cut
// name) and whether to create and export the list and to take words of every code they carry. A
// name is checked with the owner (WM_LIST_NAME_EXISTS) when its field loses the focus and on OK;
// a taken name is told and keeps the dialog open, as does choosing neither create nor export. On
// OK the id after each chosen row's last tab is appended to the chosen ids, in row order.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>
#include <vector>

class CategoryListDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 101;
    static constexpr int kRowList = 1000;
    static constexpr int kCreateCheck = 10000;
    static constexpr int kExportCheck = 1349;
    static constexpr int kAllCodesCheck = 10033;
    static constexpr int kNameEdit = 10002;
    static constexpr int kLongestName = 20;

    // `rows` and `chosen` belong to the caller.
    CategoryListDlg(const std::vector<std::string>& rows, std::vector<int>& chosen, CWnd* owner);

    const std::string& GetName() const { return mName; }
    int GetCreate() const { return mCreate; }
    int GetExport() const { return mExport; }
    int GetAllCodes() const { return mAllCodes; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNameKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void CheckName();
    void TakeChosenRows();

    const std::vector<std::string>& mRows;
    std::vector<int>& mChosen;
    CWnd* mOwner;
    int mAllCodes = 0;
    int mCreate = 1;
    int mExport = 0;
    std::string mName;
    bool mNameTaken = false;
};
