/*
 * Lets the learner pick or search for a word of the open document and makes the result the current
 * word. A command handler takes the document from the session, prefills its dialog from the
 * current word, and runs the document's search. First searches send the item found to the frame
 * window, while repeats hand it to the host directly. The mode and its text or codes are stored
 * before a search runs, and RepeatSearch reads them back, so the two must stay in step. Document
 * searches run inside a try block, where an error ends in a message box or counts as nothing
 * found.
 */
#include "shell/TitleSearch.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "messages/ListMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"
#include "shell/LessonPanels.h"
#include "shell/ResourceText.h"
#include "shell/TitleSession.h"
#include "shell/dialogs/CheckListSearchDlg.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/dialogs/GoToSegmentDlg.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"

BEGIN_MESSAGE_MAP(TitleSearch, FrameCommandTarget)
ON_COMMAND(ID_GO_TO_SEGMENT_MENU, OnGoToSegment)
ON_COMMAND(ID_GO_TO_SEGMENT_BUTTON, OnGoToSegment)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_FIND_WORD_FORM, OnFindWordForm)
ON_COMMAND(ID_FIND_GRAMMAR, OnFindGrammar)
ON_COMMAND(ID_FIND_AGAIN, OnFindAgain)
ON_COMMAND(ID_FIND_PREVIOUS, OnFindPrevious)
END_MESSAGE_MAP()

TitleSearch::TitleSearch(TitleSearchHost& host) : mHost(host) {}

TitleSearch::~TitleSearch() = default;

HWND TitleSearch::FrameHandle()
{
    CWnd* frame = mHost.FrameWindow();
    return frame ? frame->GetSafeHwnd() : HWND();
}

int TitleSearch::CurrentWordItem() const
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return -1;
    try {
        // Only the first result is used here; the second is the first valid item, which
        // TitleSession::OpenDocument relies on.
        int32_t current = -1;
        int32_t first = -1;
        doc->CheckCurrentItem(current, first);
        return current;
    } catch (const qvdoc_error&) {
        // An error counts as having no current word, so callers leave their dialog at its defaults
        // instead of failing.
        return -1;
    }
}

// SendMessage returns only after the window has handled the message, so the jump is done when the
// caller continues.
void TitleSearch::GoToWord(int item) { mHost.FrameWindow()->SendMessage(WM_GOTO_ITEM, static_cast<WPARAM>(item), 0); }

// ---- Go to a segment ----

int TitleSearch::ChooseSegmentWord()
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return -1;
    GoToSegmentDlg dialog(doc, mHost.FrameWindow());
    if (const int current = CurrentWordItem(); current >= 0) {
        try {
            // The document counts from 0 and the dialog from 1: segment index 0 with offset 4
            // shows as segment 1, word 5. The return below subtracts the 1 again, so both places
            // must change together.
            dialog.mSegment = doc->GetSegmentOfWord(current) + 1;
            dialog.mWord = doc->GetWordOffsetOfItem(current) + 1;
        } catch (const qvdoc_error&) {
            // The dialog starts at segment 1, word 1.
        }
    }
    if (dialog.DoModal() != IDOK)
        return -1;
    // The dialog's own error text is thrown so that it shares the message box and the -1 result
    // with errors raised by the document.
    try {
        if (!dialog.GetError().empty())
            throw qvdoc_error(dialog.GetError());
        return doc->GetWordFromSegmentAndOffset(dialog.mSegment - 1, dialog.mWord - 1);
    } catch (const qvdoc_error& error) {
        ::MessageBox(FrameHandle(), error.what(), "", MB_OK);
        return -1;
    }
}

void TitleSearch::OnGoToSegment()
{
    // Item 0 is a valid word, so the test is for 0 or more; -1 covers a cancel, an error and a
    // missing document alike.
    if (const int item = ChooseSegmentWord(); item >= 0)
        GoToWord(item);
}

// ---- Searches ----

void TitleSearch::SetSearch(int mode, const UnicodeString& text, const std::vector<int32_t>& categories)
{
    // Only the value belonging to the given mode is replaced. A word form search therefore leaves
    // the last text search's string as it was, and the getters can return both.
    mSearchDone = true;
    mHost.EnableRepeatSearch();
    mSearchMode = mode;
    if (mode == 0)
        mSearchText = text;
    if (mode == 1)
        mFormText = text;
    if (mode == 2)
        mSearchCategories = categories;
}

void TitleSearch::ShowSearchResult(int item, UINT notFoundText)
{
    if (item < 0)
        ::MessageBox(FrameHandle(), ResourceText(notFoundText).c_str(), "", MB_OK);
    else
        mHost.MakeWordCurrent(item);
    // Runs on both branches, so focus also returns after the not-found box closes.
    mHost.RestoreFocus();
}

void TitleSearch::FindWord(bool byForm)
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return;
    UnicodeString initial;
    if (const int current = CurrentWordItem(); current >= 0) {
        try {
            if (byForm)
                doc->GetWordForm(current, initial);
            else
                doc->GetWordText(current, initial);
        } catch (const qvdoc_error&) {
            // Drops anything the failed read may have left, so the dialog opens with an empty
            // field.
            initial = UnicodeString();
        }
    }
    FindTextDlg dialog(initial, mHost.FrameWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // Kept for the repeats 35055 and 1299: a form search's text apart from a text search's.
    SetSearch(byForm ? 1 : 0, dialog.mSearchText);
    // The search is already stored at this point, so one that finds nothing or throws can still be
    // repeated.
    int item = -1;
    try {
        // The word form search passes false for a first search, where RepeatSearch passes true.
        item = byForm ? doc->FindNextWordForm(dialog.mSearchText, false) : doc->FindNextWordText(dialog.mSearchText);
    } catch (const qvdoc_error& error) {
        ::MessageBox(FrameHandle(), error.what(), "", MB_OK);
        return;
    }
    if (item == -1) {
        ::MessageBox(FrameHandle(), ResourceText(IDS_TEXT_NOT_FOUND).c_str(), "", MB_OK);
        return;
    }
    GoToWord(item);
}

void TitleSearch::OnFindText() { FindWord(false); }

void TitleSearch::OnFindWordForm() { FindWord(true); }

void TitleSearch::RunCategorySearch(const std::vector<int32_t>& codes)
{
    QVDoc* doc = mHost.GetTitleSession().Document();
    if (!doc)
        return;
    if (codes.empty()) {
        ::MessageBox(FrameHandle(), ResourceText(IDS_NO_CATEGORIES).c_str(), "", MB_OK);
        return;
    }
    CheckListSearchDlg dialog(codes, GetExtraStringsDll(), mHost.FrameWindow());
    // Two buttons start a search: IDOK looks forward and IDC_SEARCH_BACKWARD looks back. Any other
    // result leaves the stored mode and values as the previous search set them.
    const INT_PTR result = dialog.DoModal();
    // Whatever the answer, the repeat commands count a search as run.
    mSearchDone = true;
    mHost.EnableRepeatSearch();
    if (result != IDOK && result != IDC_SEARCH_BACKWARD)
        return;
    SetSearch(2, UnicodeString(), dialog.GetCheckedCodes());
    int item = -1;
    try {
        item = result == IDOK ? doc->FindNextWordWithCategories(dialog.GetCheckedCodes())
                              : doc->FindPreviousWordWithCategories(dialog.GetCheckedCodes());
    } catch (const qvdoc_error& error) {
        ::MessageBox(FrameHandle(), error.what(), "", MB_OK);
        return;
    }
    if (item == -1) {
        ::MessageBox(FrameHandle(), ResourceText(IDS_NO_WORD_WITH_CATEGORIES).c_str(), "", MB_OK);
        return;
    }
    GoToWord(item);
}

void TitleSearch::OnFindGrammar()
{
    mHost.StopPlayback();
    std::vector<int32_t> codes;
    // The cast gives null for a missing panel or another kind of window. The list then stays
    // empty, which RunCategorySearch answers with a message when there is a document. The topics
    // are copied, so the modal dialog does not depend on the panel's array.
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp()))
        if (const int32_t* topics = grammar->GetTopics(); topics && grammar->GetTopicCount() > 0)
            codes.assign(topics, topics + grammar->GetTopicCount());
    RunCategorySearch(codes);
    mHost.RestoreFocus();
}

void TitleSearch::RepeatSearch(bool forward)
{
    // The session can hold a document object with no title open in it, so a non-null pointer alone
    // is not enough.
    QVDoc* document = mHost.GetTitleSession().IsOpen() ? mHost.GetTitleSession().Document() : nullptr;
    if (!mSearchDone || !document)
        return;  // only after a search of this title
    mHost.StopPlayback();
    // Stays -1 when the stored text is empty, so that case skips the document and ends in the
    // not-found message.
    int found = -1;
    UINT notFound = IDS_TEXT_NOT_FOUND;
    try {
        switch (mSearchMode) {
        case 2:
            notFound = IDS_NO_WORD_WITH_CATEGORIES;
            found = forward ? document->FindNextWordWithCategories(mSearchCategories)
                            : document->FindPreviousWordWithCategories(mSearchCategories);
            break;
        case 1:
            if (!mFormText.IsEmpty())
                found = forward ? document->FindNextWordForm(mFormText, true)
                                : document->FindPreviousWordForm(mFormText, true);
            break;
        default:
            if (!mSearchText.IsEmpty())
                found = forward ? document->FindNextWordText(mSearchText) : document->FindPreviousWordText(mSearchText);
            break;
        }
    } catch (const qvdoc_error&) {
        // A repeat reports an error as not found, whereas a first search shows the error's own
        // text.
        found = -1;
    }
    ShowSearchResult(found, notFound);
}

void TitleSearch::OnFindAgain() { RepeatSearch(true); }

void TitleSearch::OnFindPrevious() { RepeatSearch(false); }
