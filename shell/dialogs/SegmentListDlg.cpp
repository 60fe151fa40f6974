/*
 * Feeds a child list box with a word list's entries and passes the row chosen there to the parent
 * window. The list asks for rows through WM_NEXT_CHECKWORD, and OnNextEntry answers each request
 * by moving the word list's own cursor. OnGoToEntry walks that same cursor, so after it a pull of
 * rows has to begin again with a negative item number.
 */
#include "shell/dialogs/SegmentListDlg.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/WORDLIST.h"
#include "messages/ListMessages.h"
#include "platform/controls/ControlMessages.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"
#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeListBox.h"

namespace {

// One row counter for every word-list dialog of the run, set to 0 whenever a list starts again.
int gRowCounter = 0;

}  // namespace

BEGIN_MESSAGE_MAP(SegmentListDlg, CDialog)
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextCheckword)
ON_MESSAGE(WM_LIST_GOTO_ITEM, OnListGoToItem)
ON_WM_DESTROY()
END_MESSAGE_MAP()

SegmentListDlg::SegmentListDlg(WORDLIST* words, QVDoc* doc, CWnd* parent)
    : CDialog(IDD_SEGMENT_LIST, parent), mWords(words), mDoc(doc), mParentWnd(parent)
{
}

// Defined here, where CheckwordSelectList is complete, as the unique_ptr needs in order to delete
// it.
SegmentListDlg::~SegmentListDlg() = default;

BOOL SegmentListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const CRect place(5, 5, client.Width() - 5, 2 * client.Height() / 3);
    mRows = std::make_unique<CheckwordSelectList>();
    if (!mRows->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS, place, this,
                       IDC_SEGMENT_LIST)) {
        mRows.reset();
        return TRUE;
    }
    CRect rows;
    mRows->GetWindowRect(&rows);
    const int width = rows.Width();
    const int base = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    // For a list 384 pixels wide and a base width of 8, the stops are 384 / 32 = 12 and 768 / 24 =
    // 32.
    const int32_t stops[2] = {width / (4 * base), 2 * width / (3 * base)};
    mRows->SetTabStops(2, stops);
    return TRUE;
}

int SegmentListDlg::OnNextEntry(CheckwordRowQuery& entry)
{
    if (!mWords)
        return 0;
    int32_t* word = nullptr;
    if (entry.itemNumber < 0) {
        word = mWords->Get('F');
        gRowCounter = 0;
    } else {
        word = mWords->Get('N');
    }
    if (!word)
        return 0;
    entry.itemNumber = *word;
    UnicodeString text;
    if (mDoc) {
        try {
            mDoc->GetWordListEntryText(*word, text);
        } catch (const qvdoc_error&) {
            // A word whose text cannot be read still gets a row, with blank text. Skipping it
            // would shift the later rows away from the positions that OnGoToEntry counts.
            text = UnicodeString();
        }
    }
    entry.texts[0] = text;
    entry.rowCounter = gRowCounter++;
    return 1;
}

int SegmentListDlg::OnGoToEntry(int n)
{
    if (n < 0 || !mWords)
        return 0;
    int at = 0;
    // For n = 2, 'F' gives word 0 and the second 'N' gives word 2, which is sent. A list that ends
    // earlier falls through to 0.
    for (int32_t* word = mWords->Get('F'); word; word = mWords->Get('N'), ++at)
        if (at == n)
            return mParentWnd ? static_cast<int>(mParentWnd->SendMessage(WM_GOTO_ITEM, static_cast<WPARAM>(*word), 0))
                              : 0;
    return 0;
}

LRESULT SegmentListDlg::OnNextCheckword(WPARAM, LPARAM lParam)
{
    auto* entry = reinterpret_cast<CheckwordRowQuery*>(lParam);
    return entry ? OnNextEntry(*entry) : 0;
}

LRESULT SegmentListDlg::OnListGoToItem(WPARAM wParam, LPARAM) { return OnGoToEntry(static_cast<int>(wParam)); }

void SegmentListDlg::OnDestroy()
{
    if (mRows && mRows->GetSafeHwnd())
        mRows->DestroyWindow();
    mRows.reset();
    CDialog::OnDestroy();
}
