/*
 * Asks or tells the learner about a title's missing sound or video. Prepare stores the mode and
 * the two availability flags, which OnInitDialog turns into a caption, the texts and, for
 * information, a reduced layout. The button handlers record the choice before the dialog closes,
 * so it can be read once Run returns. A modeless notice needs Prepare before its window is
 * created, since the texts are built only at that point.
 */
#include "shell/dialogs/NoticeDlg.h"

#include "platform/dialog/DataExchange.h"
#include "platform/window/WndMessageMap.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"

BEGIN_MESSAGE_MAP(NoticeDlg, CDialog)
ON_COMMAND(IDRETRY, OnThirdChoice)
ON_COMMAND(IDC_NOTICE_THIRD, OnThirdChoice)
END_MESSAGE_MAP()

NoticeDlg::NoticeDlg(CWnd* parent) : CDialog(IDD_NOTICE, parent) {}

INT_PTR NoticeDlg::Run(uint8_t mode, bool soundAvailable, bool videoAvailable)
{
    Prepare(mode, soundAvailable, videoAvailable);
    return DoModal();
}

void NoticeDlg::Prepare(uint8_t mode, bool soundAvailable, bool videoAvailable)
{
    mMode = mode;
    mSoundAvailable = soundAvailable;
    mVideoAvailable = videoAvailable;
}

std::string NoticeDlg::MissingPart(bool soundAvailable, bool videoAvailable)
{
    if (!soundAvailable && !videoAvailable)
        return ResourceText(IDS_NOTICE_NO_MEDIA);
    if (soundAvailable && !videoAvailable)
        return ResourceText(IDS_NOTICE_NO_VIDEO);
    // Video must be present here, because the case with both missing has already returned.
    if (!soundAvailable)
        return ResourceText(IDS_NOTICE_NO_SOUND);
    return {};
}

void NoticeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NOTICE_UPPER, mUpperText);
    DDX_Check(dx, IDC_NOTICE_CHECK, mCheck);
    DDX_Text(dx, IDC_NOTICE_LOWER, mLowerText);
}

BOOL NoticeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* third = GetDlgItem(IDC_NOTICE_THIRD))
        third->ShowWindow(SW_HIDE);
    if (CWnd* lower = GetDlgItem(IDC_NOTICE_LOWER)) {
        lower->GetWindowRect(&mLowerRect);
        ScreenToClient(&mLowerRect);
    }
    const std::string missing = MissingPart(mSoundAvailable, mVideoAvailable);
    SetWindowText((ResourceText(IDS_NOTICE_CAPTION) + missing + ResourceText(IDS_NOTICE_CAPTION_END)).c_str());
    const std::string statement = ResourceText(IDS_NOTICE_UPPER) + missing + ResourceText(IDS_NOTICE_UPPER_END);
    if (mMode == kQuestion) {
        mUpperText = statement;
        mLowerText = ResourceText(IDS_NOTICE_LOWER) + missing + "?";
    } else {
        for (int id : {IDC_NOTICE_UPPER, IDC_NOTICE_CHECK, IDCANCEL, IDC_NOTICE_THIRD})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        // The text takes over the space of the hidden controls: the top rises by 40 and the height
        // grows by 40, so the bottom edge stays put. A rectangle from 100 to 130 becomes 60 to
        // 130.
        if (CWnd* lower = GetDlgItem(IDC_NOTICE_LOWER))
            lower->MoveWindow(mLowerRect.left, mLowerRect.top - 40, mLowerRect.Width(), mLowerRect.Height() + 40);
        mLowerText = statement;
    }
    // Copies the texts into the controls, so it must come after both branches.
    UpdateData(FALSE);
    return TRUE;
}

void NoticeDlg::OnOK()
{
    mChoice = 1;
    CDialog::OnOK();
}

void NoticeDlg::OnCancel()
{
    mChoice = 2;
    CDialog::OnCancel();
}

void NoticeDlg::OnThirdChoice()
{
    mChoice = 4;
    EndDialog(IDC_NOTICE_THIRD);
}
