/*
 * Asks for a first and a last segment, a list name and the actions to take, and ends with IDOK
 * once they pass the checks. An edit is checked when it loses the focus; the outcome stays in
 * mRangeWrong or mNameTaken, which OnOK consults before it accepts anything. The segment count has
 * to come in through DoModal(int), because it is both the last segment offered at the start and
 * the upper limit.
 */
#include "learner/SegmentRangeDlg.h"

#include "learner/ListManager.h"
#include "platform/dialog/DataExchange.h"
#include "platform/ui/MessageBox.h"

BEGIN_MESSAGE_MAP(SegmentRangeDlg, CDialog)
ON_CONTROL(EN_KILLFOCUS, SegmentRangeDlg::kFirstEdit, OnFirstKillFocus)
ON_CONTROL(EN_KILLFOCUS, SegmentRangeDlg::kLastEdit, OnLastKillFocus)
ON_CONTROL(EN_KILLFOCUS, SegmentRangeDlg::kNameEdit, OnNameKillFocus)
END_MESSAGE_MAP()

SegmentRangeDlg::SegmentRangeDlg(CWnd* owner) : CDialog(kTemplate, owner), mOwner(owner) {}

INT_PTR SegmentRangeDlg::DoModal(int segmentCount)
{
    mSegmentCount = segmentCount;
    return CDialog::DoModal();
}

void SegmentRangeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kFirstEdit, mFirst);
    DDX_Text(dx, kLastEdit, mLast);
    DDX_Text(dx, kNameEdit, mName);
    DDV_MaxChars(dx, mName, kLongestName);
}

BOOL SegmentRangeDlg::OnInitDialog()
{
    // Set before the base call, which copies the members into the edits through DoDataExchange.
    mFirst = 1;
    mLast = mSegmentCount;
    CDialog::OnInitDialog();
    CheckDlgButton(kCreateCheck, mCreate ? 1 : 0);
    CheckDlgButton(kExportCheck, mExport ? 1 : 0);
    GotoDlgCtrl(GetDlgItem(kLastEdit));
    // FALSE keeps the focus on the last-segment edit chosen above.
    return FALSE;
}

void SegmentRangeDlg::CheckFirst()
{
    mFirst = static_cast<int>(GetDlgItemInt(kFirstEdit, nullptr, TRUE));
    if (mFirst >= 1) {
        mRangeWrong = false;
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    mFirst = 1;
    SetDlgItemInt(kFirstEdit, static_cast<UINT>(mFirst));
    mRangeWrong = true;
    GotoDlgCtrl(GetDlgItem(kFirstEdit));
}

void SegmentRangeDlg::CheckLast()
{
    mLast = static_cast<int>(GetDlgItemInt(kLastEdit, nullptr, TRUE));
    // Only the upper limit is tested: with 40 segments, 50 becomes 40, while a last segment below
    // the first is left to OnOK.
    if (mLast <= mSegmentCount) {
        mRangeWrong = false;
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    mLast = mSegmentCount;
    SetDlgItemInt(kLastEdit, static_cast<UINT>(mLast));
    mRangeWrong = true;
    GotoDlgCtrl(GetDlgItem(kLastEdit));
}

void SegmentRangeDlg::CheckName() { CheckTypedListName(*this, mOwner, kNameEdit, mNameTaken); }

void SegmentRangeDlg::OnFirstKillFocus() { CheckFirst(); }
void SegmentRangeDlg::OnLastKillFocus() { CheckLast(); }
void SegmentRangeDlg::OnNameKillFocus() { CheckName(); }

void SegmentRangeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CheckName();
    if (mRangeWrong || mNameTaken)
        return;
    mCreate = IsDlgButtonChecked(kCreateCheck) ? 1 : 0;
    mExport = IsDlgButtonChecked(kExportCheck) ? 1 : 0;
    if (!mCreate && !mExport) {
        ::MessageBox(GetSafeHwnd(), "There is No Action Selected", "", MB_OK);
        return;
    }
    if (mLast < mFirst) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (mFirst >= 1 && mLast <= mSegmentCount) {
        EndDialog(IDOK);
        return;
    }
    // With 40 segments, a range of 0 to 50 gets here, is rewritten as 1 to 40, and the dialog
    // stays open to show it.
    CheckFirst();
    CheckLast();
}
