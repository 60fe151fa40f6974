// The dialog that asks for a range of segments for a new check-word list (template 130): first and
// last segment (1-based, within the title's segment count), the new list's name (at most 20
// characters, like the name dialog's, so that no two lists share a cut name) and whether to create
// and export the list. A first segment below 1 or a last one above the count is corrected with a
// warning beep; a last segment below the first beeps and keeps the dialog open. The name is checked
// with the owner (WM_LIST_NAME_EXISTS); a taken name keeps the dialog open.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class SegmentRangeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 130;
    static constexpr int kFirstEdit = 1000;
    static constexpr int kLastEdit = 1001;
    static constexpr int kNameEdit = 10002;
    static constexpr int kCreateCheck = 10000;
    static constexpr int kExportCheck = 1349;
    static constexpr int kLongestName = 20;

    explicit SegmentRangeDlg(CWnd* owner);

    // Runs the dialog for a title of `segmentCount` segments.
    using CDialog::DoModal;
    INT_PTR DoModal(int segmentCount);

    int GetFirstSegment() const { return mFirst; }
    int GetLastSegment() const { return mLast; }
    const std::string& GetName() const { return mName; }
    int GetCreate() const { return mCreate; }
    int GetExport() const { return mExport; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFirstKillFocus();
    afx_msg void OnLastKillFocus();
    afx_msg void OnNameKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void CheckFirst();
    void CheckLast();
    void CheckName();

    CWnd* mOwner;
    int mFirst = 1;
    int mLast = 0;
    int mSegmentCount = 0;
    std::string mName;
    int mCreate = 1;
    int mExport = 0;
    bool mRangeWrong = false;
    bool mNameTaken = false;
};
