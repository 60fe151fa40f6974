// The frame's list manager: the learner's check-word and note lists of the open title.
#include "QVData/QVDoc.h"
// The story window's headers come before the frame's ids, whose macros share their names.
#include "ui/DisplayTextExport.h"
#include "ui/story/StoryWindow.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerService.h"
#include "shell/ListService.h"
#include "foundation/AppGlobals.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/menu/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Input.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/HelpFiles.h"
#include "shell/KestrelApp.h"
#include "shell/LessonPanels.h"
#include "shell/LinkActions.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"

namespace {

// The application's list names: the check-word list's and the note list's places.
constexpr int kCheckwordListIndex = 0;
// Must agree with the place the application itself uses for the note list, since SetListName gets
// nothing but this number to tell the lists apart.
constexpr int kNoteListIndex = 2;

}  // namespace

// Makes the list manager for the present learner and document. It can be called too early: without
// a learner it returns with mListManager as it was, so the other methods test that pointer before
// use.
void CMainFrame::CreateListManager()
{
    CKestrelApp* app = App();
    if (!app || !app->GetLearnerProfile())
        return;  // no learner yet: the lists are made with the learner
    LearnerLibrary* library = GetLearnerLibrary();
    mListManager = library ? library->MakeListManager(this, app->GetDocument(), app->GetLearnerProfile()) : nullptr;
    if (!mListManager)
        return;
    // A new manager knows neither the web client's window nor the sync mode, so both are given
    // each time one is made.
    mListManager->SetTargetWindow(mWeb->GetClientHandle());
    mListManager->SetSyncMode(mTimeStatsMode);
}

// Used to replace the manager. The reset comes first because CreateListManager may return early,
// and the old manager would then stay in use.
void CMainFrame::RenewListManager()
{
    mListManager.reset();
    CreateListManager();
}

// The frame keeps ownership. The pointer may be null and must not be held across RenewListManager.
ListService* CMainFrame::GetListService() const { return mListManager.get(); }

CWnd* CMainFrame::GetListManagerWindow() const { return mListManager ? mListManager->ListWindow() : nullptr; }

// ---- List changes and queries ----

LRESULT CMainFrame::OnCheckwordListChanged(WPARAM, LPARAM)
{
    CKestrelApp* app = App();
    if (!mListManager || !app)
        return 1;
    // The lists are refreshed before the name is asked for, so that the name stored below is that
    // of the list now in use.
    mListManager->RefreshCurrentLists();
    const std::string name = mListManager->GetCurrentCheckwordListName();
    // An empty name is not stored: the application and the preferences keep the last list name
    // they had.
    if (!name.empty()) {
        app->SetListName(kCheckwordListIndex, name);
        LearnerPreferences::SetText(app->GetPreferences().mCheckwordsList, name);
    }
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->RefreshCurrentWord();
    return 1;
}

// The note list's counterpart of OnCheckwordListChanged, with its own list place and preference.
// Here the panel is brought up to date for the word the sound stands at.
LRESULT CMainFrame::OnNoteListChanged(WPARAM, LPARAM)
{
    CKestrelApp* app = App();
    if (!mListManager || !app)
        return 1;
    mListManager->RefreshCurrentLists();
    const std::string name = mListManager->GetCurrentNoteListName();
    if (!name.empty()) {
        app->SetListName(kNoteListIndex, name);
        LearnerPreferences::SetText(app->GetPreferences().mNotesList, name);
    }
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get()))
        checkWords->UpdateForWord(mSound->CurrentItem());
    return 1;
}

// lParam carries the address of the caller's query, which must stay valid until the message
// returns. The answer is 0 without an open title or a list manager.
LRESULT CMainFrame::OnNextCheckwordQuery(WPARAM wParam, LPARAM lParam)
{
    if (!OpenDocument() || !mListManager)
        return 0;
    return mListManager->GetNextCheckword(wParam, reinterpret_cast<CheckwordRowQuery*>(lParam));
}

LRESULT CMainFrame::OnNextNoteQuery(WPARAM wParam, LPARAM lParam)
{
    if (!OpenDocument() || !mListManager)
        return 0;
    return mListManager->GetNextNote(wParam, reinterpret_cast<CheckwordRowQuery*>(lParam));
}

// Hands an activity the learner's check words one per message. The query is both input and output:
// item and index say where the last answer ended, and are moved on with each word found. 1 means a
// word was filled in, 0 that there are no more or that something needed is not there.
LRESULT CMainFrame::OnActivityNextCheckword(WPARAM, LPARAM lParam)
{
    auto* query = reinterpret_cast<ActivityCheckwordQuery*>(lParam);
    CKestrelApp* app = App();
    QVDoc* document = OpenDocument();
    LearnerService* profile = app ? app->GetLearnerProfile() : nullptr;
    WORDLIST* items = profile ? profile->GetItems(LearnerService::kCheckwordItems) : nullptr;
    if (!query || !document || !items)
        return 0;
    // A negative item asks for the first word again, and the index then starts from 0.
    const bool restart = query->item < 0;
    // The loop has no step of its own, because the walk goes on differently after a removal than
    // after an entry passed over.
    for (int32_t* entry = items->Get('F'); entry;) {
        // Valid items run from 0 to the count less one: in a title of 100 items, both -1 and 100
        // are dropped.
        if (*entry < 0 || *entry >= document->GetItemCount()) {
            // An entry the title no longer knows leaves the list.
            items->RemoveCurrent();
            // Goes on from the current place, not the next, so that the entry found there passes
            // the range check too.
            entry = items->Get('C');
            continue;
        }
        // With entries 3, 7 and 12 and a query at item 7, index 1, the walk passes 3 and 7 and
        // answers 12 with index 2. This relies on the entries being in ascending order.
        if (restart || *entry > query->item) {
            UnicodeString text;
            document->GetWordListEntryText(*entry, text);
            // Only the part before the first tab is the word: "house", a tab and more text gives
            // "house". Without a tab the whole text is taken.
            const int tab = text.Find(u'\t');
            query->item = *entry;
            if (tab >= 0)
                text.Left(tab, query->text);
            else
                query->text = text;
            query->index = restart ? 0 : query->index + 1;
            return 1;
        }
        entry = items->Get('N');
    }
    return 0;
}

// ---- Walking the lists ----

void CMainFrame::GoToListEntry(int kind, bool forward)
{
    // Stops the sound before the current item is read, so that the search starts from a word that
    // is no longer moving.
    StopPlayback();
    CKestrelApp* app = App();
    LearnerService* profile = app ? app->GetLearnerProfile() : nullptr;
    if (!OpenDocument() || !profile) {
        RestoreFocus();
        return;
    }
    const int item = mSound->CurrentItem();
    const int found = forward ? profile->GetNextListItem(kind, item) : profile->GetPreviousListItem(kind, item);
    // A negative answer means no entry that way, and the present item means no move is needed; in
    // both cases the word stays.
    if (found >= 0 && found != item)
        mSound->SetCurrentWord(found);
    RestoreFocus();
}

void CMainFrame::OnPreviousBookmark() { GoToListEntry(LearnerService::kBookmarkItems, false); }
void CMainFrame::OnNextBookmark() { GoToListEntry(LearnerService::kBookmarkItems, true); }
void CMainFrame::OnPreviousCheckword() { GoToListEntry(LearnerService::kCheckwordItems, false); }
void CMainFrame::OnNextCheckword() { GoToListEntry(LearnerService::kCheckwordItems, true); }
// A title written right to left takes its notes the other way round.
void CMainFrame::OnPreviousNote() { GoToListEntry(LearnerService::kNoteItems, mSound->IsTitleRightToLeft()); }
// For a right-to-left title this passes false, so the next note is looked for with
// GetPreviousListItem.
void CMainFrame::OnNextNote() { GoToListEntry(LearnerService::kNoteItems, !mSound->IsTitleRightToLeft()); }

void CMainFrame::OnToggleBookmark()
{
    StopPlayback();
    CKestrelApp* app = App();
    LearnerService* profile = app ? app->GetLearnerProfile() : nullptr;
    if (OpenDocument() && profile) {
        int atFirst = 0;
        int atLast = 0;
        // The new state is kept in mBookmarked, from which the menu's check mark is set; the two
        // ends tell the bars whether this is the first or last bookmark.
        mBookmarked = profile->ToggleListItem(LearnerService::kBookmarkItems, mSound->CurrentItem(), atFirst, atLast);
        if (mBars)
            mBars->ShowBookmarkState(mBookmarked, atFirst != 0, atLast != 0);
    }
    RestoreFocus();
}

void CMainFrame::OnUpdateToggleBookmark(CCmdUI* cmdUI) { cmdUI->SetCheck(mBookmarked ? 1 : 0); }

void CMainFrame::OnToggleCheckword()
{
    StopPlayback();
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get());
    // A word without sound cannot become a check word: the learner hears a beep and the list is
    // not changed.
    if (!checkWords || !mSound->WordHasSound(mSound->CurrentItem())) {
        MessageBeep(0);
        return;
    }
    mCheckwordChecked = checkWords->ToggleCurrentCheckword();
    RestoreFocus();
}

void CMainFrame::OnUpdateToggleCheckword(CCmdUI* cmdUI) { cmdUI->SetCheck(mCheckwordChecked ? 1 : 0); }

// Brings everything that depends on the current item up to date: the bookmark state, the
// check-word state and the previous and next items of all three lists. Without a learner the
// earlier states stay.
void CMainFrame::UpdateBookmarkState(int item)
{
    CKestrelApp* app = App();
    LearnerService* profile = app ? app->GetLearnerProfile() : nullptr;
    if (!profile)
        return;
    int atFirst = 0;
    int atLast = 0;
    mBookmarked = profile->FindListItem(LearnerService::kBookmarkItems, item, atFirst, atLast);
    if (mBars)
        mBars->ShowBookmarkState(mBookmarked, atFirst != 0, atLast != 0);
    EnableItem1(atFirst != 0, atLast != 0);
    // Shared by the check-word and note searches, so each result must be used before the next
    // search overwrites it.
    int first = 0;
    int last = 0;
    mCheckwordChecked = profile->FindListItem(LearnerService::kCheckwordItems, item, first, last);
    // The lists' previous and next items: grayed at the list's first or last entry.
    EnableItem0(first != 0, last != 0);
    CheckItems35047(mCheckwordChecked ? 1 : 0, mBookmarked ? 1 : 0);
    // Only the two ends matter here; whether the item has a note is not kept.
    profile->FindListItem(LearnerService::kNoteItems, item, first, last);
    EnableItem2(first != 0, last != 0);
}

LRESULT CMainFrame::OnListMenu(WPARAM, LPARAM)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_LIST_MENU))
        return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !mListManager)
        return 0;
    CPoint cursor;
    GetCursorPos(&cursor);
    // The menu's commands go to the list manager's window, not the frame. The call lasts until the
    // menu closes, so the local menu lives long enough.
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, mListManager->ListWindow());
    return 1;
}

// ---- The list choosers and saving as text ----

void CMainFrame::OnShowCheckwordLists()
{
    if (mListManager)
        mListManager->ShowCheckwordLists();
}

void CMainFrame::OnShowNoteLists()
{
    if (mListManager)
        mListManager->ShowNoteLists();
}

void CMainFrame::OnSaveStoryText()
{
    std::string path;
    if (!ChooseExportFile("", "", path))
        return;
    if (StoryWindow* story = GetStoryWindow())
        DisplayTextExporter(*story).SaveTextToFile(path, false);
}

void CMainFrame::OnSaveCheckwords()
{
    std::string path;
    // The manager is tested first because its list name is an argument of the chooser. A cancelled
    // dialog ends the command with nothing written.
    if (!mListManager || !ChooseExportFile(" Checkwords ", mListManager->GetCurrentCheckwordListName(), path))
        return;
    mListManager->SaveCheckwordsAsText(path);
}

void CMainFrame::OnSaveNotes()
{
    std::string path;
    if (!mListManager || !ChooseExportFile(" Notes ", mListManager->GetCurrentNoteListName(), path))
        return;
    mListManager->SaveNotesAsText(path);
}

// Asks where to save a text, proposing a file in the application's directory named from the title
// and the two parts. It stops playback itself, so the save commands need not. True means path
// holds the chosen file; on false it is empty.
bool CMainFrame::ChooseExportFile(const std::string& partOne, const std::string& partTwo, std::string& path)
{
    path.clear();
    StopPlayback();
    CKestrelApp* app = App();
    if (!app || !app->IsTitleOpen())
        return false;
    // Must come before the name is read, since the name is taken from the refreshed entry.
    RefreshTitleEntry();
    const UnicodeString& name = mTitleEntry.mSecondName;
    std::string name8 = Utf8Of(std::u16string(name.GetData(), name.GetLength()));
    // The limit counts UTF-8 bytes, not letters: a name of 300 two-byte letters takes 600 bytes
    // and is cut to 512.
    if (name8.size() > 512)
        name8.resize(512);
    const std::string proposed = GetAppDirectory() + ExportFileName(name8, partOne, partTwo);
    // FALSE makes this a save dialog, and txt is added when the learner types a name without an
    // extension.
    CFileDialog dialog(FALSE, "txt", proposed.c_str(), 0x200802, "Text Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}
