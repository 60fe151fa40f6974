/*
 * Asks for a segment and a word number and forces both into the range of the open title.
 * UpdateData moves the values between the controls and the two public members, and OnOK then has
 * ClampToTitle correct those members in place. The caller reads the numbers, and any error text,
 * once the dialog has ended.
 */
#include "shell/dialogs/GoToSegmentDlg.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "platform/controls/ControlMessages.h"
#include "platform/dialog/DataExchange.h"
#include "shell/resource.h"

GoToSegmentDlg::GoToSegmentDlg(QVDoc* doc, CWnd* parent) : CDialog(IDD_GO_TO_SEGMENT, parent), mDoc(doc) {}

void GoToSegmentDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_GOTO_SEGMENT, mSegment);
    DDX_Text(dx, IDC_GOTO_WORD, mWord);
}

BOOL GoToSegmentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The segment number takes the focus with its whole text selected, ready to be typed over.
    if (CWnd* segment = GetDlgItem(IDC_GOTO_SEGMENT)) {
        GotoDlgCtrl(segment);
        segment->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control
    // itself.
    return FALSE;
}

void GoToSegmentDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
    ClampToTitle();
}

void GoToSegmentDlg::ClampToTitle()
{
    mError.clear();
    // A failure part way leaves the numbers as they stood at that point, so the error text has to
    // be looked at before they are used.
    try {
        if (!mDoc)
            throw qvdoc_error("No title is open.");
        mDoc->CheckCurrentItem();
        const int lastSegment = mDoc->GetLastSegment();
        if (mSegment < 1)
            mSegment = 1;
        // The document counts segments from 0: with a last index of 9 the highest number allowed
        // is 10, which is looked up as index 9.
        if (mSegment > lastSegment + 1)
            mSegment = lastSegment + 1;
        const int count = mDoc->CountWordsInSegment(mSegment - 1, {});
        if (mWord < 1)
            mWord = 1;
        if (mWord > count)
            mWord = count;
    } catch (const qvdoc_error& error) {
        mError = error.what();
    }
}
