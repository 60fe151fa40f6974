/*
 * Serves the frame's commands and messages on the learner's check-word, note and bookmark lists.
 * Stepping and bookmark toggling work on the learner's profile, check-word toggling on the
 * check-words panel, and list choosing, list export and row queries on mListManager, which exists
 * once CreateListManager has succeeded. The host is asked afresh for profile, document and panels
 * in each handler, since they can be absent or change between commands. mBookmarked and
 * mCheckwordChecked hold the state last found and feed the menu check marks, so
 * UpdateBookmarkState has to run whenever the current word changes.
 */
#include "shell/ListCommands.h"

#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
// The story window's headers come before the frame's ids, whose macros share their names.
#include "ui/DisplayTextExport.h"
#include "ui/story/StoryWindow.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "messages/ListMessages.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/menu/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Input.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/LearnerPreferences.h"
#include "shell/LearnerService.h"
#include "shell/HelpFiles.h"
#include "shell/LessonPanels.h"
#include "shell/LinkActions.h"
#include "shell/ListService.h"
#include "shell/MenuManager.h"
#include "shell/SoundSession.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"

namespace {

// The application's list names: the check-word list's and the note list's places.
constexpr int kCheckwordListIndex = 0;
constexpr int kNoteListIndex = 2;

}  // namespace

BEGIN_MESSAGE_MAP(ListCommands, FrameCommandTarget)
ON_COMMAND(ID_SHOW_CHECKWORD_LISTS, OnShowCheckwordLists)
ON_COMMAND(ID_SHOW_NOTE_LISTS, OnShowNoteLists)
ON_COMMAND(ID_SAVE_STORY_TEXT, OnSaveStoryText)
ON_COMMAND(ID_SAVE_CHECKWORDS, OnSaveCheckwords)
ON_COMMAND(ID_SAVE_NOTES, OnSaveNotes)
ON_MESSAGE(WM_CHECKWORD_LIST_CHANGED, OnCheckwordListChanged)
ON_MESSAGE(WM_NOTE_LIST_CHANGED, OnNoteListChanged)
ON_MESSAGE(WM_FRAME_NEXT_CHECKWORD, OnNextCheckwordQuery)
ON_MESSAGE(WM_FRAME_NEXT_NOTE, OnNextNoteQuery)
ON_MESSAGE(WM_ACTIVITY_NEXT_CHECKWORD, OnActivityNextCheckword)
ON_MESSAGE(WM_SHOW_LIST_MENU, OnListMenu)
ON_COMMAND(ID_PREVIOUS_BOOKMARK_MENU, OnPreviousBookmark)
ON_COMMAND(ID_NEXT_BOOKMARK_BUTTON, OnNextBookmark)
ON_COMMAND(ID_NEXT_BOOKMARK_MENU, OnNextBookmark)
ON_COMMAND(ID_PREVIOUS_CHECKWORD, OnPreviousCheckword)
ON_COMMAND(ID_NEXT_CHECKWORD, OnNextCheckword)
ON_COMMAND(ID_PREVIOUS_NOTE, OnPreviousNote)
ON_COMMAND(ID_NEXT_NOTE, OnNextNote)
ON_COMMAND(ID_TOGGLE_BOOKMARK_MENU, OnToggleBookmark)
ON_COMMAND(ID_TOGGLE_BOOKMARK_BUTTON, OnToggleBookmark)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_BOOKMARK_MENU, OnUpdateToggleBookmark)
ON_COMMAND(ID_TOGGLE_CHECKWORD, OnToggleCheckword)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_CHECKWORD, OnUpdateToggleCheckword)
END_MESSAGE_MAP()

ListCommands::ListCommands(ListCommandsHost& host) : mHost(host) {}

// Defined here, where ListService.h is included: the header only forward-declares ListService, and
// the unique_ptr needs the complete type to delete it.
ListCommands::~ListCommands() = default;

QVDoc* ListCommands::OpenDocument() const
{
    // Callers take null as "no title open", so the session's document is passed on only while the
    // session says it is open.
    return mHost.GetTitleSession().IsOpen() ? mHost.GetTitleSession().Document() : nullptr;
}

void ListCommands::CreateListManager(int syncMode)
{
    LearnerService* profile = mHost.GetLearnerProfile();
    if (!profile)
        return;  // no learner yet: the lists are made with the learner
    LearnerLibrary* library = GetLearnerLibrary();
    // Without a library this assigns null, so an earlier manager is dropped as well. When one is
    // made, the assignment replaces the earlier one only after the new one exists.
    mListManager =
        library ? library->MakeListManager(mHost.FrameWindow(), mHost.GetTitleSession().Document(), profile) : nullptr;
    if (!mListManager)
        return;
    // The target window and sync mode are set on each new manager, as nothing carries over from
    // the one before it.
    mListManager->SetTargetWindow(mHost.GetWebClientHandle());
    mListManager->SetSyncMode(syncMode);
}

void ListCommands::RenewListManager(int syncMode)
{
    if (!mListManager)
        return;
    // The old manager is released before the new one is made, so the two never exist together. If
    // CreateListManager then finds no learner or library, there is no manager afterwards.
    mListManager.reset();
    CreateListManager(syncMode);
}

void ListCommands::DestroyListManager()
{
    if (!mListManager)
        return;
    // The window is reached through the manager, so it must be destroyed while the manager is
    // still alive; the reset comes second.
    mListManager->ListWindow()->DestroyWindow();
    mListManager.reset();
}

CWnd* ListCommands::GetListManagerWindow() const { return mListManager ? mListManager->ListWindow() : nullptr; }

void ListCommands::SetSyncMode(int mode)
{
    // The mode is not remembered here: set while there is no manager, it is lost, and
    // CreateListManager takes its own.
    if (mListManager)
        mListManager->SetSyncMode(mode);
}

// ---- List changes and queries ----

LRESULT ListCommands::OnCheckwordListChanged(WPARAM, LPARAM)
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (!mListManager || !prefs)
        return 1;
    // Refreshed first, so that the name read next is that of the list now current.
    mListManager->RefreshCurrentLists();
    const std::string name = mListManager->GetCurrentCheckwordListName();
    // An empty name leaves both the application's name and the learner's stored preference as they
    // were.
    if (!name.empty()) {
        mHost.SetListName(kCheckwordListIndex, name);
        LearnerPreferences::SetText(prefs->mCheckwordsList, name);
    }
    // The cast gives null both for a missing window and for one of another type, so either case
    // skips the refresh.
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->RefreshCurrentWord();
    return 1;
}

LRESULT ListCommands::OnNoteListChanged(WPARAM, LPARAM)
{
    LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    if (!mListManager || !prefs)
        return 1;
    mListManager->RefreshCurrentLists();
    const std::string name = mListManager->GetCurrentNoteListName();
    if (!name.empty()) {
        mHost.SetListName(kNoteListIndex, name);
        LearnerPreferences::SetText(prefs->mNotesList, name);
    }
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->UpdateForWord(mHost.GetSound()->CurrentItem());
    return 1;
}

LRESULT ListCommands::OnNextCheckwordQuery(WPARAM wParam, LPARAM lParam)
{
    if (!OpenDocument() || !mListManager)
        return 0;
    // lParam carries a pointer to the caller's query, so the message must be sent, not posted, for
    // the structure to outlive the call.
    return mListManager->GetNextCheckword(wParam, reinterpret_cast<CheckwordRowQuery*>(lParam));
}

LRESULT ListCommands::OnNextNoteQuery(WPARAM wParam, LPARAM lParam)
{
    if (!OpenDocument() || !mListManager)
        return 0;
    return mListManager->GetNextNote(wParam, reinterpret_cast<CheckwordRowQuery*>(lParam));
}

// Steps through the check-words one call at a time, the caller's query holding the position. With
// entries 4, 9 and 15, a query item of -1 gives 4 with index 0; passing the same query back gives
// 9 with index 1, then 15 with index 2, then the answer 0. The entries must be in ascending order,
// because the first one greater than the last item is taken.
LRESULT ListCommands::OnActivityNextCheckword(WPARAM, LPARAM lParam)
{
    auto* query = reinterpret_cast<ActivityCheckwordQuery*>(lParam);
    QVDoc* document = OpenDocument();
    LearnerService* profile = mHost.GetLearnerProfile();
    WORDLIST* items = profile ? profile->GetItems(LearnerService::kCheckwordItems) : nullptr;
    if (!query || !document || !items)
        return 0;
    const bool restart = query->item < 0;
    for (int32_t* entry = items->Get('F'); entry;) {
        if (*entry < 0 || *entry >= document->GetItemCount()) {
            // An entry the title no longer knows leaves the list.
            items->RemoveCurrent();
            // Reads the current place again instead of stepping on: the loop counts on the removal
            // having put the following entry there, or none at the end.
            entry = items->Get('C');
            continue;
        }
        if (restart || *entry > query->item) {
            UnicodeString text;
            document->GetWordListEntryText(*entry, text);
            // Only the part before the first tab is handed over; a text without a tab goes whole.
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

void ListCommands::GoToListEntry(int kind, bool forward)
{
    mHost.StopPlayback();
    LearnerService* profile = mHost.GetLearnerProfile();
    if (!OpenDocument() || !profile) {
        mHost.RestoreFocus();
        return;
    }
    SoundSession* sound = mHost.GetSound();
    const int item = sound->CurrentItem();
    const int found = forward ? profile->GetNextListItem(kind, item) : profile->GetPreviousListItem(kind, item);
    // A negative answer or the same item means there is nowhere to go, and the current word is
    // left alone.
    if (found >= 0 && found != item)
        sound->SetCurrentWord(found);
    mHost.RestoreFocus();
}

void ListCommands::OnPreviousBookmark() { GoToListEntry(LearnerService::kBookmarkItems, false); }
void ListCommands::OnNextBookmark() { GoToListEntry(LearnerService::kBookmarkItems, true); }
void ListCommands::OnPreviousCheckword() { GoToListEntry(LearnerService::kCheckwordItems, false); }
void ListCommands::OnNextCheckword() { GoToListEntry(LearnerService::kCheckwordItems, true); }
// A title written right to left takes its notes the other way round.
void ListCommands::OnPreviousNote()
{
    GoToListEntry(LearnerService::kNoteItems, mHost.GetSound()->IsTitleRightToLeft());
}
void ListCommands::OnNextNote() { GoToListEntry(LearnerService::kNoteItems, !mHost.GetSound()->IsTitleRightToLeft()); }

void ListCommands::OnToggleBookmark()
{
    mHost.StopPlayback();
    LearnerService* profile = mHost.GetLearnerProfile();
    if (OpenDocument() && profile) {
        int atFirst = 0;
        int atLast = 0;
        // The toggle returns the new state and fills in whether the item stands at either end of
        // the list, so the bars need no second lookup.
        mBookmarked =
            profile->ToggleListItem(LearnerService::kBookmarkItems, mHost.GetSound()->CurrentItem(), atFirst, atLast);
        if (FrameBars* bars = mHost.GetBars())
            bars->ShowBookmarkState(mBookmarked, atFirst != 0, atLast != 0);
    }
    mHost.RestoreFocus();
}

void ListCommands::OnUpdateToggleBookmark(CCmdUI* cmdUI) { cmdUI->SetCheck(mBookmarked ? 1 : 0); }

void ListCommands::OnToggleCheckword()
{
    mHost.StopPlayback();
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords());
    SoundSession* sound = mHost.GetSound();
    // The panel is tested first. With no panel, or a word without sound, the command only beeps
    // and mCheckwordChecked keeps its value.
    if (!checkWords || !sound->WordHasSound(sound->CurrentItem())) {
        MessageBeep(0);
        return;
    }
    mCheckwordChecked = checkWords->ToggleCurrentCheckword();
    mHost.RestoreFocus();
}

void ListCommands::OnUpdateToggleCheckword(CCmdUI* cmdUI) { cmdUI->SetCheck(mCheckwordChecked ? 1 : 0); }

void ListCommands::UpdateBookmarkState(int item)
{
    // Without a learner the flags, bars and menus keep what they last showed.
    LearnerService* profile = mHost.GetLearnerProfile();
    if (!profile)
        return;
    MenuManager& menus = mHost.GetMenus();
    int atFirst = 0;
    int atLast = 0;
    mBookmarked = profile->FindListItem(LearnerService::kBookmarkItems, item, atFirst, atLast);
    if (FrameBars* bars = mHost.GetBars())
        bars->ShowBookmarkState(mBookmarked, atFirst != 0, atLast != 0);
    menus.EnableBookmarkStepItems(atFirst != 0, atLast != 0);
    int first = 0;
    int last = 0;
    mCheckwordChecked = profile->FindListItem(LearnerService::kCheckwordItems, item, first, last);
    // The lists' previous and next items: grayed at the list's first or last entry.
    menus.EnableCheckwordStepItems(first != 0, last != 0);
    menus.CheckListToggleItems(mCheckwordChecked ? 1 : 0, mBookmarked ? 1 : 0);
    // The returned state is dropped: notes have no check mark here, and just the two end flags are
    // wanted.
    profile->FindListItem(LearnerService::kNoteItems, item, first, last);
    menus.EnableNoteStepItems(first != 0, last != 0);
}

LRESULT ListCommands::OnListMenu(WPARAM, LPARAM)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_LIST_MENU))
        return 0;
    // The popup belongs to the loaded menu, which must therefore stay in scope until
    // TrackPopupMenu returns.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !mListManager)
        return 0;
    CPoint cursor;
    GetCursorPos(&cursor);
    // The cursor is in screen coordinates, as the call expects. The list manager's window is the
    // owner, so the chosen command goes there and not to the frame.
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, mListManager->ListWindow());
    return 1;
}

// ---- The list choosers and saving as text ----

void ListCommands::OnShowCheckwordLists()
{
    if (mListManager)
        mListManager->ShowCheckwordLists();
}

void ListCommands::OnShowNoteLists()
{
    if (mListManager)
        mListManager->ShowNoteLists();
}

void ListCommands::OnSaveStoryText()
{
    std::string path;
    if (!ChooseExportFile("", "", path))
        return;
    // The window is asked for after the dialog closes; without one, no file is written.
    if (StoryWindow* story = mHost.GetStoryWindow())
        DisplayTextExporter(*story).SaveTextToFile(path, false);
}

void ListCommands::OnSaveCheckwords()
{
    std::string path;
    // The manager is tested before its list name is read for the proposal, so the order of the two
    // conditions matters.
    if (!mListManager || !ChooseExportFile(" Checkwords ", mListManager->GetCurrentCheckwordListName(), path))
        return;
    mListManager->SaveCheckwordsAsText(path);
}

void ListCommands::OnSaveNotes()
{
    std::string path;
    if (!mListManager || !ChooseExportFile(" Notes ", mListManager->GetCurrentNoteListName(), path))
        return;
    mListManager->SaveNotesAsText(path);
}

bool ListCommands::ChooseExportFile(const std::string& partOne, const std::string& partTwo, std::string& path)
{
    // Cleared at the start, so a false return leaves the path empty whatever the caller passed in.
    path.clear();
    mHost.StopPlayback();
    if (!mHost.GetTitleSession().IsOpen())
        return false;
    const UnicodeString& name = mHost.GetTitleSession().Entry().mSecondName;
    std::string name8 = Utf8Of(std::u16string(name.GetData(), name.GetLength()));
    // The limit counts UTF-8 bytes, not letters: 300 Cyrillic letters take 600 bytes and are cut
    // to 512, which is 256 letters.
    if (name8.size() > 512)
        name8.resize(512);
    const std::string proposed = GetAppDirectory() + ExportFileName(name8, partOne, partTwo);
    // FALSE makes this a save dialog, and "txt" is added to a name typed without an extension. It
    // only picks the path; the callers write the file.
    CFileDialog dialog(FALSE, "txt", proposed.c_str(), 0x200802, "Text Files (*.txt)|*.txt||", mHost.FrameWindow());
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}
