/*
 * Manages check-word lists and note lists behind a zero-size child window whose message handlers
 * pass requests to the methods. UseKind points mItems, mLists, mCurrentList and the change message
 * at one kind; the editing and query methods work on these, so it has to come first.
 * RefreshCurrentLists brings the collections, their current marks and the remembered entries into
 * line around an edit. Edits update the profile and the marks before TellFrameChanged informs the
 * frame, and SaveListNames records changed names. RunChooser sets the kind, runs the modal chooser
 * and clears the kind again.
 */
#include "learner/ListManager.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "learner/ListChooserDlg.h"
#include "learner/ListFile.h"
#include "learner/ListNameDlg.h"
#include "shell/resource.h"
#include "platform/fs/Paths.h"
#include "platform/resource/Resources.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

constexpr char kDefaultName[] = "DEFAULT";
constexpr UINT kCaptionId = kListCaptionText;
constexpr UINT kDeleteConfirmId = 35148;
constexpr UINT kClearConfirmId = 35164;
constexpr UINT kDefaultRefusalId = 35206;
constexpr UINT kNameCaptionId = 35156;
constexpr UINT kNamePromptId = 35157;
constexpr UINT kNameTakenId = kListNameTakenText;

// Case is ignored, so a list named "default" is treated as the built-in one too.
bool IsDefault(const UserListInfo& list) { return platform::EqualNamesNoCase(list.mName, kDefaultName); }

std::string ResourceText(UINT id) { return LoadListText(id); }

}  // namespace

// Asks the owner window whether the typed name is in use. The taken flag carries the last answer:
// with an empty name or no owner nothing is asked and it is returned as it was. For a name in use
// the user sees a message and the focus returns to the edit field.
bool CheckTypedListName(CDialog& dialog, CWnd* owner, int nameEdit, bool& taken)
{
    const std::string name = dialog.GetDlgItemTextString(nameEdit);
    if (name.empty() || !owner)
        return taken;
    // SendMessage returns only when the owner has handled the message, so the pointer into the
    // local name stays valid throughout.
    taken = ::SendMessage(owner->GetSafeHwnd(), WM_LIST_NAME_EXISTS, 0, reinterpret_cast<LPARAM>(name.c_str())) != 0;
    if (!taken)
        return false;
    const std::string text = LoadListText(kListNameTakenText);
    const std::string caption = LoadListText(kListCaptionText);
    ::MessageBox(dialog.GetSafeHwnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONQUESTION);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(nameEdit));
    return true;
}

// The buffer starts zeroed, so a load that writes nothing gives an empty string. The text is
// copied into the returned string before the local array goes away.
std::string LoadListText(UINT id)
{
    std::array<char, 512> buffer{};
    AfxLoadString(id, buffer.data(), static_cast<UINT>(buffer.size()));
    return buffer.data();
}

BEGIN_MESSAGE_MAP(ListManager, CWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_NEXT_CHECKWORD, OnNextCheckword)
ON_MESSAGE(WM_LIST_GOTO_ITEM, OnListGotoItem)
ON_MESSAGE(WM_SELECT_LIST, OnSelectList)
ON_MESSAGE(WM_LIST_NAME_EXISTS, OnListNameExists)
ON_MESSAGE(WM_DELETE_LIST, OnDeleteList)
ON_MESSAGE(WM_NEW_LIST, OnNewList)
ON_MESSAGE(WM_RENAME_LIST, OnRenameList)
ON_MESSAGE(WM_COPY_LIST, OnCopyList)
ON_MESSAGE(WM_CLEAR_LIST, OnClearList)
ON_MESSAGE(WM_DELETE_CURRENT_LIST, OnDeleteCurrentList)
ON_MESSAGE(WM_PRINT_LIST_REQUEST, OnPrintListRequest)
ON_MESSAGE(WM_IMPORT_LIST, OnImportList)
ON_MESSAGE(WM_EXPORT_LIST, OnExportList)
ON_MESSAGE(WM_FETCH_CHECKWORD_LIST, OnFetchCheckwordList)
ON_MESSAGE(WM_FETCH_NOTE_LIST, OnFetchNoteList)
ON_MESSAGE(WM_SEND_CHECKWORD_LIST, OnSendCheckwordList)
ON_MESSAGE(WM_SEND_NOTE_LIST, OnSendNoteList)
ON_COMMAND(ID_LIST_HELP, OnListHelp)
ON_COMMAND(ID_NEW_LIST_FROM_SEGMENTS, OnNewListFromSegments)
ON_COMMAND(ID_NEW_LIST_FROM_CATEGORIES, OnNewListFromCategories)
END_MESSAGE_MAP()

ListManager::ListManager(CWnd* frame, QVDoc* doc, LearnerProfile* profile) : mFrame(frame), mDoc(doc), mProfile(profile)
{
    // WM_CREATE arrives before CreateEx returns, so OnCreate runs inside this call. It uses
    // mProfile, which therefore has to be set in the initialiser list.
    CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "ListManager", WS_CHILD, CRect(0, 0, 0, 0),
             frame ? frame->GetSafeHwnd() : HWND(), 0);
}

ListManager::~ListManager()
{
    // Destroyed here, while the members still exist, so that messages sent during destruction
    // reach a whole object.
    if (GetSafeHwnd())
        DestroyWindow();
}

int ListManager::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes the creation of the window fail; the list file and the item pointers are
    // then not set up.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    mListFile = std::make_unique<ListFile>();
    mCheckwordItems = mProfile->GetItems(LearnerProfile::kCheckwordItems);
    // UseKind hands out this pointer for notes without asking the profile again, so the profile
    // has to keep the same note item list while this window is in use.
    mNoteItems = mProfile->GetItems(LearnerProfile::kNoteItems);
    return 0;
}

// Makes one time log per kind: mode 1 gives offline logs, mode 2 online logs and any other mode
// the base class. It may be called again to change the mode. Until it has run there are no logs,
// which is one reason why users of LogInUse test its result.
void ListManager::SetSyncMode(int mode)
{
    mSyncMode = mode;
    // Both old logs are gone before their successors are built, so two logs for the same kind do
    // not exist side by side.
    mNoteLog.reset();
    mCheckwordLog.reset();
    std::string folder;
    LearnerProfile::MakeProgramPath("CfgData\\" + mProfile->GetName() + "\\", folder);
    const std::string& learner = mProfile->GetName();
    LearnerProfile::MakeProgramPath("CfgData\\" + learner + "\\ListTimes.ini", mListTimesPath);
    auto make = [&](char kind) -> std::unique_ptr<ListTimeLog> {
        switch (mode) {
        case 1: return std::make_unique<OfflineListTimeLog>(kind, folder, learner, mWebClient, GetSafeHwnd());
        case 2: return std::make_unique<OnlineListTimeLog>(kind, folder, learner, mWebClient, GetSafeHwnd());
        default: return std::make_unique<ListTimeLog>(kind, "", "", HWND(), HWND());
        }
    };
    mNoteLog = make('n');
    mCheckwordLog = make('c');
}

// ---- current lists ----

void ListManager::UseKind(int kind)
{
    // The check-word items are fetched from the profile afresh on each switch. mCurrentList comes
    // from the entry remembered by RefreshCurrentLists, so that has to run before this.
    if (kind == kCheckwords) {
        mKind = kCheckwords;
        mItems = mProfile->GetItems(LearnerProfile::kCheckwordItems);
        mCheckwordItems = mItems;
        mLists = &mProfile->GetCheckwordLists();
        mChangedMessage = WM_CHECKWORD_LIST_CHANGED;
        mCurrentList = mCurrentCheckwordList;
        return;
    }
    if (kind == kNotes) {
        mKind = kNotes;
        mItems = mNoteItems;
        mLists = &mProfile->GetNoteLists();
        mChangedMessage = WM_NOTE_LIST_CHANGED;
        mCurrentList = mCurrentNoteList;
        return;
    }
    // With mItems null, GotoListItem, ClearList and DeleteCurrentList do nothing, and LogInUse
    // finds no log. mLists, mChangedMessage and mCurrentList keep their last values.
    mKind = kNoKind;
    mItems = nullptr;
}

// EnsureDefaultAndCurrent works on mLists, mKind and mCurrentList, so these are lent to each kind
// in turn and put back afterwards. mCurrentList is cleared before each pass so that an entry of
// one kind cannot be taken for the other. At the end the profile is told both results.
void ListManager::RefreshCurrentLists()
{
    UserListCollection* lists = mLists;
    const int kind = mKind;
    mLists = &mProfile->GetCheckwordLists();
    mKind = kCheckwords;
    mCurrentList = nullptr;
    mCurrentCheckwordList = EnsureDefaultAndCurrent();
    mLists = &mProfile->GetNoteLists();
    mKind = kNotes;
    mCurrentList = nullptr;
    mCurrentNoteList = EnsureDefaultAndCurrent();
    mLists = lists;
    mKind = kind;
    mCurrentList = kind == kCheckwords ? mCurrentCheckwordList : mCurrentNoteList;
    mProfile->SetCurrentCheckwordList(mCurrentCheckwordList);
    mProfile->SetCurrentNoteList(mCurrentNoteList);
}

// Leaves mLists with one DEFAULT list and one list marked current, and returns the marked one. The
// first DEFAULT is kept, later ones are removed, and a missing one is added. Callers rely on a
// result even after the current list was deleted.
UserListInfo* ListManager::EnsureDefaultAndCurrent()
{
    bool haveDefault = false;
    std::vector<UserListInfo*> extraDefaults;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (!IsDefault(*list))
            continue;
        if (haveDefault)
            extraDefaults.push_back(list);
        haveDefault = true;
    }
    // Removed only after the walk has ended, because RemoveFromLists moves the same cursor of the
    // collection.
    for (UserListInfo* list : extraDefaults)
        RemoveFromLists(list);
    if (!haveDefault) {
        const char letter = mKind == kCheckwords ? 'c' : 'n';
        mLists->Append(new UserListInfo(kDefaultName, GetCurrentTitleCode(), 1, kDefaultName, letter));
    }
    int marked = 0;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (list->mCurrent) {
            ++marked;
            mCurrentList = list;
        }
    }
    // A single mark is kept. With none, or with two lists both marked, all marks are cleared and
    // DEFAULT becomes current.
    if (marked == 1)
        return mCurrentList;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N'))
        list->mCurrent = 0;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (IsDefault(*list)) {
            list->mCurrent = 1;
            mCurrentList = list;
            break;
        }
    }
    return mCurrentList;
}

std::string ListManager::GetCurrentListName() const { return mCurrentList ? mCurrentList->mName : std::string(); }

std::string ListManager::GetCurrentCheckwordListName() const
{
    return mCurrentCheckwordList ? mCurrentCheckwordList->mName : std::string();
}

std::string ListManager::GetCurrentNoteListName() const
{
    return mCurrentNoteList ? mCurrentNoteList->mName : std::string();
}

// Choosing the current list again, or no list, does nothing and still answers 1. Otherwise the
// list being left is logged and, for check words, saved before the new one is loaded.
int ListManager::SelectList(UserListInfo* list)
{
    if (!list || list == mCurrentList)
        return 1;
    ListTimeLog* log = LogInUse();
    if (mCurrentList && log) {
        log->ListChanged(mCurrentList->mName);
        log->ListLeft(mCurrentList->mName);
    }
    if (mKind == kCheckwords) {
        if (mCurrentList)
            mProfile->SaveCheckwordList(*mCurrentList);
        mProfile->LoadCheckwordList(*list);
    } else {
        mProfile->LoadNoteList(*list);
    }
    if (mCurrentList)
        mCurrentList->mCurrent = 0;
    // The marks have to be right before RefreshCurrentLists below, which finds the current list by
    // them: with the old mark still set it would count two and fall back to DEFAULT.
    list->mCurrent = 1;
    mCurrentList = list;
    TellFrameChanged();
    RefreshCurrentLists();
    return 1;
}

// A name is taken only within the current title, and case does not matter. Without a collection
// the answer is 0.
int ListManager::ListNameExists(std::string_view name)
{
    if (!mLists)
        return 0;
    const std::string& titleCode = GetCurrentTitleCode();
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (!platform::EqualNamesNoCase(list->mTitleCode, titleCode) || !platform::EqualNamesNoCase(list->mName, name))
            continue;
        // The list must belong to DEFAULT, in any case, or to this learner, spelled exactly. A
        // list of the same name with another owner does not block the name.
        if (platform::EqualNamesNoCase(list->mOwner, kDefaultName) || list->mOwner == mProfile->GetName())
            return 1;
    }
    return 0;
}

// ---- item queries ----

bool ListManager::IsWordItem(int32_t item)
{
    try {
        // Only the low 16 bits of the type count, so 0x10000 passes as a word. An item the
        // document refuses is no word.
        return static_cast<uint16_t>(mDoc->GetItemTypeChecked(item)) == 0;
    } catch (const qvdoc_error&) {
        return false;
    }
}

// Fills the query with the next check word above its item number and answers 1, or 0 at the end.
// Items that are not words are taken out of the list on the way: with 5, 9 and 12 where 9 is no
// word, asking from 5 removes 9 and answers 12. Only answered items advance the row counter.
int ListManager::GetNextCheckword(WPARAM wParam, ListItemQuery* query)
{
    if (!query)
        return 0;
    // A negative item number starts a new walk, so the rows count from 0 again.
    if (query->itemNumber < 0)
        mRunningIndex = 0;
    int32_t previous = query->itemNumber;
    for (;;) {
        // The profile answers the last item when none follows; after a dropped last item that
        // one lies below the number asked from, so anything not above it ends the list too.
        const int item = mProfile->GetNextListItem(LearnerProfile::kCheckwordItems, previous);
        if (item < 0 || item <= previous)
            return 0;
        if (IsWordItem(item)) {
            UnicodeString entry;
            try {
                mDoc->GetWordListEntryText(item, entry);
            } catch (const qvdoc_error&) {
                entry = UnicodeString();
            }
            // Keeps only what follows the first tab: in "ab", tab, "cde" the tab is at 2, so three
            // units from position 3 remain. A nonzero wParam leaves the whole entry, and an entry
            // without a tab is unchanged.
            if (wParam == 0) {
                const int tab = entry.Find(u'\t');
                UnicodeString rest;
                if (tab >= 0)
                    entry = entry.Mid(tab + 1, entry.GetLength() - tab - 1, rest);
            }
            query->texts[0] = entry;
            query->itemNumber = item;
            query->rowCounter = mRunningIndex++;
            return 1;
        }
        WORDLIST* items = mProfile->GetItems(LearnerProfile::kCheckwordItems);
        for (int32_t* at = items->Get('F'); at; at = items->Get('N')) {
            if (*at == item) {
                items->RemoveCurrent();
                break;
            }
        }
        // The search goes on from the dropped number; asking from the old one again would not move
        // past it if it were still found.
        previous = item;
    }
}

// Answers the next noted item as one text: the word list entry, the note and two paragraph
// separators. It goes into texts[2], whereas check words use texts[0], and the row counter is not
// touched. If the entry cannot be read, the note is delivered without it.
int ListManager::GetNextNote(WPARAM, ListItemQuery* query)
{
    if (!query)
        return 0;
    const int item = mProfile->GetNextListItem(LearnerProfile::kNoteItems, query->itemNumber);
    if (item < 0 || item <= query->itemNumber)
        return 0;
    UnicodeString note;
    mProfile->GetNoteText(item, note);
    UnicodeString entry;
    try {
        mDoc->GetWordListEntryText(item, entry);
    } catch (const qvdoc_error&) {
        entry = UnicodeString();
    }
    entry += note;
    entry.AppendChar(u'\u2029');
    entry.AppendChar(u'\u2029');
    query->texts[2] = entry;
    query->itemNumber = item;
    return 1;
}

// The caller's query is filled in place through lParam. The kind in use selects the walk, and with
// no kind set the answer is 0.
LRESULT ListManager::OnNextCheckword(WPARAM wParam, LPARAM lParam)
{
    auto* query = reinterpret_cast<ListItemQuery*>(lParam);
    if (mKind == kCheckwords)
        return GetNextCheckword(wParam, query);
    if (mKind == kNotes)
        return GetNextNote(wParam, query);
    return 0;
}

// The position counts from 0 in list order: with items 5, 9 and 12, position 2 sends the frame to
// item 12. A position past the end answers 0.
int ListManager::GotoListItem(int n)
{
    if (n < 0 || !mItems)
        return 0;
    int at = 0;
    for (int32_t* item = mItems->Get('F'); item; item = mItems->Get('N'), ++at) {
        if (at == n)
            return static_cast<int>(::SendMessage(mFrame->GetSafeHwnd(), WM_GOTO_ITEM, *item, 0));
    }
    return 0;
}

LRESULT ListManager::OnListGotoItem(WPARAM wParam, LPARAM) { return GotoListItem(static_cast<int>(wParam)); }

LRESULT ListManager::OnSelectList(WPARAM, LPARAM lParam) { return SelectList(reinterpret_cast<UserListInfo*>(lParam)); }

LRESULT ListManager::OnListNameExists(WPARAM, LPARAM lParam)
{
    const char* name = reinterpret_cast<const char*>(lParam);
    return name ? ListNameExists(name) : 0;
}

// The kind selects both the collection and its prefix, and they have to match. With no kind set
// the bookmark lists are saved, so list edits must call this before the kind is cleared.
void ListManager::SaveListNames()
{
    const char* prefix = "BML";
    UserListCollection* lists = &mProfile->GetBookmarkLists();
    if (mKind == kCheckwords) {
        prefix = "CWL";
        lists = &mProfile->GetCheckwordLists();
    } else if (mKind == kNotes) {
        prefix = "NWL";
        lists = &mProfile->GetNoteLists();
    }
    mProfile->GetLearnerPrefsFile().SaveListNames(*lists, prefix);
}

// ---- list editing ----

int ListManager::NewList()
{
    if (!mLists)
        return 0;
    ListTimeLog* log = LogInUse();
    if (mCurrentList && log)
        log->ListLeft(mCurrentList->mName);
    std::unique_ptr<UserListInfo> created = AskNewListName(kNameCaptionId);
    if (!created)
        return 0;
    // The entry has to be in the collection before SelectList, whose refresh looks for the current
    // mark there; outside it the mark would not be found and DEFAULT would win.
    UserListInfo* list = mLists->Append(created.release());
    SelectList(list);
    MarkCurrent(*list);
    RefreshCurrentLists();
    SaveListNames();
    if (log)
        log->ListLeft(list->mName);
    return 1;
}

// Renaming puts a new entry in place of the old one. The refresh comes first so that mCurrentList
// is the entry that is really marked.
int ListManager::RenameList()
{
    RefreshCurrentLists();
    if (!mLists || !mCurrentList)
        return 0;
    std::unique_ptr<UserListInfo> renamed = AskNewListName(kNameCaptionId);
    if (!renamed)
        return 0;
    UserListInfo* old = mCurrentList;
    if (ListTimeLog* log = LogInUse())
        log->ListDeleted(old->mName);
    if (mKind == kCheckwords) {
        mProfile->DeleteCheckwordList(*old);
    } else {
        // The note rows take the new name and the note list is loaded again.
        mProfile->SetCurrentNoteList(old);
        mProfile->RenameNoteList(*renamed);
    }
    // Cleared even though the entry is usually removed next, because DEFAULT stays and would
    // otherwise be a second marked list.
    old->mCurrent = 0;
    MarkCurrent(*renamed);
    // Renaming DEFAULT leaves its entry in the collection beside the new name, as each kind needs
    // one.
    if (!IsDefault(*old))
        RemoveFromLists(old);
    mCurrentList = mLists->Append(renamed.release());
    if (ListTimeLog* log = LogInUse())
        log->Upload(mCurrentList->mName);
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

// Makes a new entry with the current content and switches to it. The name is asked for first, so a
// cancelled dialog changes neither list.
int ListManager::CopyList()
{
    RefreshCurrentLists();
    if (!mLists || !mCurrentList)
        return 0;
    std::unique_ptr<UserListInfo> copy = AskNewListName(kNameCaptionId);
    if (!copy)
        return 0;
    if (ListTimeLog* log = LogInUse()) {
        log->ListChanged(mCurrentList->mName);
        log->ListLeft(mCurrentList->mName);
    }
    // For check words the current list is saved and nothing is loaded afterwards, so the items in
    // memory carry on under the copy's name. Notes are copied by the profile from one list to the
    // other.
    if (mKind == kCheckwords)
        mProfile->SaveCheckwordList(*mCurrentList);
    else
        mProfile->CopyNoteList(*mCurrentList, *copy);
    mCurrentList->mCurrent = 0;
    MarkCurrent(*copy);
    mCurrentList = mLists->Append(copy.release());
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

// Empties the current list but keeps its entry and its mark, so the names need no saving.
int ListManager::ClearList()
{
    RefreshCurrentLists();
    if (!mItems || !mCurrentList || Confirm(kClearConfirmId) != IDOK)
        return 0;
    // Emptied before the save below, so that the empty list is what gets stored.
    mItems->DeleteAll();
    if (ListTimeLog* log = LogInUse()) {
        log->ListChanged(mCurrentList->mName);
        log->ListLeft(mCurrentList->mName);
    }
    if (mKind == kCheckwords)
        mProfile->SaveCheckwordList(*mCurrentList);
    else
        mProfile->DeleteNoteList(*mCurrentList);
    TellFrameChanged();
    RefreshCurrentLists();
    return 1;
}

// Deletes the marked list and moves on to DEFAULT. DEFAULT itself is refused with a message and
// answers 1, while a declined question answers 0; with ask false no question is put.
int ListManager::DeleteCurrentList(bool ask)
{
    RefreshCurrentLists();
    if (!mItems || !mCurrentList)
        return 0;
    if (IsDefault(*mCurrentList)) {
        ListMessageBox(kDefaultRefusalId, MB_OK | MB_ICONQUESTION);
        return 1;
    }
    if (ask && Confirm(kDeleteConfirmId) != IDOK)
        return 0;
    mItems->DeleteAll();
    if (ListTimeLog* log = LogInUse())
        log->ListDeleted(mCurrentList->mName);
    if (mKind == kCheckwords)
        mProfile->DeleteCheckwordList(*mCurrentList);
    else
        mProfile->DeleteNoteList(*mCurrentList);
    // The entry must be out of the collection and the pointers to it cleared before the refresh.
    // As it carried the only mark, the refresh then finds none and selects DEFAULT, which is
    // loaded next.
    RemoveFromLists(mCurrentList);
    mCurrentList = nullptr;
    if (mKind == kCheckwords)
        mCurrentCheckwordList = nullptr;
    else
        mCurrentNoteList = nullptr;
    RefreshCurrentLists();
    if (mKind == kCheckwords)
        mProfile->LoadCheckwordList(*mCurrentList);
    else
        mProfile->LoadNoteList(*mCurrentList);
    mCurrentList->mCurrent = 1;
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

// Deletes the given list, current or not, without a question. DEFAULT is refused here too.
int ListManager::DeleteList(UserListInfo* list)
{
    if (!list || !mLists)
        return 1;
    if (IsDefault(*list)) {
        ListMessageBox(kDefaultRefusalId, MB_OK | MB_ICONQUESTION);
        return 1;
    }
    if (mKind == kCheckwords)
        mProfile->DeleteCheckwordList(*list);
    else
        mProfile->DeleteNoteList(*list);
    // Any remembered pointer to the list is dropped before the entry leaves the collection, so
    // none is left pointing at it.
    if (list == mCurrentList)
        mCurrentList = nullptr;
    if (list == mCurrentCheckwordList)
        mCurrentCheckwordList = nullptr;
    if (list == mCurrentNoteList)
        mCurrentNoteList = nullptr;
    RemoveFromLists(list);
    TellFrameChanged();
    RefreshCurrentLists();
    SaveListNames();
    return 1;
}

// Printing is done by the frame, which gets the same command message a menu would send. Any kind
// other than notes prints check words.
int ListManager::PrintListRequest()
{
    const UINT command = mKind == kNotes ? ID_PRINT_NOTES : ID_PRINT_CHECKWORDS;
    if (!mFrame)
        return 1;
    return static_cast<int>(::SendMessage(mFrame->GetSafeHwnd(), WM_COMMAND, command, 0));
}

LRESULT ListManager::OnDeleteList(WPARAM, LPARAM lParam) { return DeleteList(reinterpret_cast<UserListInfo*>(lParam)); }
LRESULT ListManager::OnNewList(WPARAM, LPARAM) { return NewList(); }
LRESULT ListManager::OnRenameList(WPARAM, LPARAM) { return RenameList(); }
LRESULT ListManager::OnCopyList(WPARAM, LPARAM) { return CopyList(); }
LRESULT ListManager::OnClearList(WPARAM, LPARAM) { return ClearList(); }
LRESULT ListManager::OnDeleteCurrentList(WPARAM wParam, LPARAM) { return DeleteCurrentList(wParam != 0); }
LRESULT ListManager::OnPrintListRequest(WPARAM, LPARAM) { return PrintListRequest(); }

void ListManager::OnListHelp()
{
    std::string path;
    GetHelpFileBasePath(path);
    path += ".HLP";
    WinHelp(HWND(), path.c_str(), HELP_CONTEXT, kListHelpTopic);
}

// ---- the list chooser ----

void ListManager::TakeMarkedList()
{
    if (!mLists)
        return;
    // Without a marked list mCurrentList stays as it is; with several the last one wins.
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (list->mCurrent)
            mCurrentList = list;
    }
}

// The refresh has to come before UseKind, which copies the current entry it found. With visible 0
// and a path the same chooser serves the save-as-text calls; with 1 and no path it shows the
// lists.
void ListManager::RunChooser(int kind, int visible, const char* path)
{
    RefreshCurrentLists();
    UseKind(kind);
    if (kind == kNotes)
        mProfile->SetCurrentNoteList(mCurrentList);
    TakeMarkedList();
    auto chooser = std::make_unique<ListChooserDlg>(this);
    mChooser = chooser.get();
    chooser->DoModal(kind == kCheckwords ? ListChooserDlg::kCheckwords : ListChooserDlg::kNotes, mLists, visible, path);
    // From here on queries for the next item answer 0 and no log is in use.
    UseKind(kNoKind);
    // The dialog is destroyed before mChooser is cleared, so the pointer still leads to it while
    // it closes.
    chooser.reset();
    mChooser = nullptr;
    RefreshCurrentLists();
}

void ListManager::ShowCheckwordLists() { RunChooser(kCheckwords, 1, nullptr); }
void ListManager::ShowNoteLists() { RunChooser(kNotes, 1, nullptr); }
void ListManager::SaveCheckwordsAsText(const std::string& path) { RunChooser(kCheckwords, 0, path.c_str()); }
void ListManager::SaveNotesAsText(const std::string& path) { RunChooser(kNotes, 0, path.c_str()); }

// ---- helpers ----

CWnd* ListManager::DialogParent() { return mChooser ? mChooser : this; }

// The message is handled before this returns, so current list and marks must already be set when
// it is called. UseKind chose which message is sent.
void ListManager::TellFrameChanged()
{
    if (mFrame)
        ::SendMessage(mFrame->GetSafeHwnd(), mChangedMessage, 0, 0);
}

// Null when no kind is set or no log has been made, so the result has to be tested.
ListTimeLog* ListManager::LogInUse() const
{
    if (mKind == kCheckwords)
        return mCheckwordLog.get();
    if (mKind == kNotes)
        return mNoteLog.get();
    return nullptr;
}

// The open chooser owns the box, which keeps it in front of that dialog; without a chooser it has
// no owner.
int ListManager::ListMessageBox(UINT textId, UINT type)
{
    const std::string text = ResourceText(textId);
    const std::string caption = ResourceText(kCaptionId);
    return MessageBox(mChooser ? mChooser->GetSafeHwnd() : HWND(), text.c_str(), caption.c_str(), type);
}

int ListManager::Confirm(UINT textId) { return ListMessageBox(textId, MB_OKCANCEL | MB_ICONQUESTION); }

// Returns an entry that belongs to the caller and is not yet in any collection, or null when the
// user cancels. A name in use gives a message and null as well; the user is not asked again.
std::unique_ptr<UserListInfo> ListManager::AskNewListName(UINT captionId)
{
    ListNameDlg dialog(mChooser, ResourceText(captionId), ResourceText(kNamePromptId), "", 0);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    if (ListNameExists(dialog.GetName())) {
        ListMessageBox(kNameTakenId, MB_OK | MB_ICONQUESTION);
        return nullptr;
    }
    const char letter = mKind == kCheckwords ? 'c' : (mKind == kNotes ? 'n' : ' ');
    return std::make_unique<UserListInfo>(dialog.GetName(), GetCurrentTitleCode(), 1, mProfile->GetName(), letter);
}

// Does not touch other lists. The caller has to clear the old mark first, or the next refresh
// counts two and picks DEFAULT.
void ListManager::MarkCurrent(UserListInfo& list)
{
    list.mCurrent = 1;
    list.mOffered = 1;
    list.mThirdFlag = 0;
}

// Finds the entry by its address and not by name, so lists with equal names are told apart. It
// moves the collection's cursor and must not be called inside a walk over the same collection.
void ListManager::RemoveFromLists(UserListInfo* list)
{
    for (UserListInfo* at = mLists->Get('F'); at; at = mLists->Get('N')) {
        if (at == list) {
            mLists->RemoveCurrent();
            return;
        }
    }
}
