/*
 * Holds one learner's session: preferences, named lists and the checkword, note and bookmark items
 * of a title. Open checks the name, makes sure the preference files exist, reads the preferences
 * and list names, and then loads the items from the tables into memory. The item methods work on
 * these lists in memory, and SaveAndClose writes the checkwords and bookmarks back before it
 * closes the tables. mFolder is the sign of a successful Open: while it is empty, no preference
 * file or list names are written. The item lists have a cursor that the search methods move and
 * ToggleListItem relies on.
 */
#include "learner/LearnerProfile.h"

#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniFile.h"
#include "shell/LearnerPreferences.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <cstdio>

namespace {

// Serves as the section where CopyFactoryPrefs writes the list owners, as the owner or note list
// that fills an empty preference, and as the name of the bookmark list.
constexpr char kDefaultName[] = "DEFAULT";
constexpr char kFactoryPrefs[] = "CfgData\\DefPref.ini";
// The folder constants end in a backslash because file names are appended to them directly.
constexpr char kSharedFolder[] = "CfgData\\Default\\";
constexpr char kConfigFolder[] = "CfgData\\";
constexpr char kPrefsName[] = "Prefs.ini";

void Empty(WORDLIST& items) { items.DeleteAll(); }

// "Need the file ..." for the factory file, when it is needed and missing; false then.
bool FactoryFileExists(const std::string& factory)
{
    if (FileExists(factory))
        return true;
    char text[1024];
    std::snprintf(text, sizeof text, "Need the file\n%s\nTo Continue", factory.c_str());
    MessageBox(HWND{}, text, "Error", MB_OK);
    return false;
}

// A name the profile opens: a usable learner's name, or the program's own shared learner, whose
// folder is the shared one (exactly "DEFAULT": a typed "Default" is refused as a learner's name).
bool IsProfileName(const std::string& name)
{
    return name == LearnerService::kSharedLearner || LearnerService::IsUsableName(name);
}

}  // namespace

// mNameUsable is computed from mName, so mName has to be declared before it in the class. The
// engine contexts are initialised before the tables are given a pointer to one.
LearnerProfile::LearnerProfile(std::string_view learnerName) : mName(learnerName), mNameUsable(IsProfileName(mName))
{
    code4initLow(&mEngine, nullptr, 6001);
    code4initLow(&mTableEngine, nullptr, 6001);
    mGameScores.SetEngine(&mTableEngine);
    mBookmarks.SetEngine(&mTableEngine);
    mCheckwords.SetEngine(&mTableEngine);
    mNotes.SetEngine(&mTableEngine);
    mMainIniPath = GetMainIniPath().GetFileName();
    mRecord.Read(mName, mMainIniPath, "");
}

// Calls nothing that writes items, list names or preferences; SaveAndClose has to run first if
// they are to be kept.
LearnerProfile::~LearnerProfile()
{
    EmptyCollections();
    // The tables belong to the engine contexts: closed before the contexts end.
    CloseTables();
    code4initUndo(&mEngine);
    code4initUndo(&mTableEngine);
}

void LearnerProfile::CloseTables()
{
    mBookmarks.Close();
    mCheckwords.Close();
    mNotes.Close();
    mGameScores.Close();
}

// The current-list pointers can refer to elements of these collections, so they are reset together
// with them.
void LearnerProfile::EmptyCollections()
{
    mBookmarkLists.DeleteAll();
    mCheckwordLists.DeleteAll();
    mNoteLists.DeleteAll();
    mCurrentBookmarkList = nullptr;
    mCurrentCheckwordList = nullptr;
    mCurrentNoteList = nullptr;
}

bool LearnerProfile::CopyFactoryPrefs(const std::string& prefsPath)
{
    std::string factory;
    MakeProgramPath(kFactoryPrefs, factory);
    if (!FactoryFileExists(factory))
        return false;
    // FALSE lets the copy replace an existing file.
    CopyFile(factory.c_str(), prefsPath.c_str(), FALSE);
    // A copy takes over the attributes of its source, so a read-only factory file would give a
    // preference file that the following writes could not change.
    SetFileAttributes(prefsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    IniFile prefs;
    prefs.SetFileName(prefsPath.c_str());
    prefs.WriteString(kDefaultName, "CheckwordsListOwner", mName.c_str());
    prefs.WriteString(kDefaultName, "NotesListOwner", mName.c_str());
    prefs.WriteString(kDefaultName, "BookmarksListOwner", mName.c_str());
    return true;
}

// A missing file is made from the factory file, and an existing read-only one is made writable so
// that later saves can change it.
bool LearnerProfile::EnsurePrefsFile(const std::string& prefsPath)
{
    if (!FileExists(prefsPath)) {
        if (!CopyFactoryPrefs(prefsPath))
            return false;
    } else if (GetFileAttributes(prefsPath.c_str()) & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributes(prefsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    if (!FileExists(prefsPath))
        return CopyFactoryPrefs(prefsPath);
    return true;
}

bool LearnerProfile::Open(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs)
{
    // Only the address is kept, and the list methods write chosen list names through it, so the
    // caller's prefs must outlive them.
    mPrefs = &prefs;
    mName = std::string(learnerName);
    mNameUsable = IsProfileName(mName);
    // Cleared before the first check, so that after a failed Open nothing is saved into the folder
    // of the learner opened before.
    mFolder.clear();
    if (!mNameUsable)
        return false;
    mMainIniPath = GetMainIniPath().GetFileName();
    mMultiUserType = mRecord.ReadMultiUserType(mMainIniPath);
    mRecord.Read(mName, mMainIniPath, titleCode);

    std::string shared;
    MakeProgramPath(std::string(kSharedFolder) + kPrefsName, shared);
    if (!FileExists(shared) && !CopyFactoryPrefs(shared))
        return false;
    std::string sharedFolder;
    MakeProgramPath(kSharedFolder, sharedFolder);
    mSharedPrefs.SetFolder(sharedFolder);

    // The learner's name becomes a folder name: one that could leave "CfgData\" makes none.
    std::string configFolder;
    MakeProgramPath(kConfigFolder, configFolder);
    std::string folder;
    if (!platform::SafeJoin(configFolder, mName, folder))
        return false;
    EnsureDirectory(folder);
    // The joined path has no closing backslash, while file names are appended directly to
    // learnerFolder.
    const std::string learnerFolder = folder + "\\";
    // Only a folder that holds its preference file is the learner's: nothing is written into one
    // that could not be made.
    if (!EnsurePrefsFile(learnerFolder + kPrefsName))
        return false;
    // Set only now that the preference file is there: from here on SavePreferences and
    // SaveAndClose write to the folder, and TellUnlessSaved reports lists that were not stored.
    mFolder = folder;

    EmptyCollections();
    mLearnerPrefs.SetFolder(learnerFolder);
    // The title code replaces the section "DEFAULT" that a new LearnerPreferences starts with,
    // before Read is given prefs.
    LearnerPreferences::SetText(prefs.mSection, titleCode);
    mLearnerPrefs.Read(mName, prefs);

    // The list names' defaults are settled before the collections are made, so that each current
    // list is the one whose items are read now and written at close.
    if (prefs.mCheckwordsListOwner[0] == 0)
        LearnerPreferences::SetText(prefs.mCheckwordsListOwner, kDefaultName);
    if (prefs.mNotesListOwner[0] == 0)
        LearnerPreferences::SetText(prefs.mNotesListOwner, kDefaultName);
    // The fallbacks differ: with empty entries, a learner "Anna" gets "Anna" as checkword and
    // bookmark list but "DEFAULT" as note list.
    if (prefs.mCheckwordsList[0] == 0)
        LearnerPreferences::SetText(prefs.mCheckwordsList, mName);
    if (prefs.mBookmarksList[0] == 0)
        LearnerPreferences::SetText(prefs.mBookmarksList, mName);
    if (prefs.mNotesList[0] == 0)
        LearnerPreferences::SetText(prefs.mNotesList, kDefaultName);
    mCurrentBookmarkList = mLearnerPrefs.LoadListNames(mBookmarkLists, "BML", 1, kDefaultName);
    mCurrentCheckwordList = mLearnerPrefs.LoadListNames(mCheckwordLists, "CWL", 1, prefs.mCheckwordsList);
    mCurrentNoteList = mLearnerPrefs.LoadListNames(mNoteLists, "NWL", 1, prefs.mNotesList);

    // Each list is emptied before its table is opened, so a table that cannot be opened leaves an
    // empty list and not the items of the previous title. Open still returns true then.
    Empty(*mCheckwordItems);
    if (mCheckwords.Open(learnerFolder))
        mCheckwords.ReadListItems(titleCode, prefs.mCheckwordsList, *mCheckwordItems);
    Empty(*mNoteItems);
    if (mNotes.Open(learnerFolder))
        mNotes.ReadNoteItems(titleCode, prefs.mNotesList, *mNoteItems);
    // Bookmarks are read and written as the bookmark collection's current list ("DEFAULT").
    Empty(*mBookmarkItems);
    if (mBookmarks.Open(learnerFolder))
        mBookmarks.ReadListItems(titleCode, mCurrentBookmarkList->mName, *mBookmarkItems);
    // This table is opened in the configuration folder and not in the learner's, since its rows
    // carry the learner's name and are shared by all.
    mGameScores.Open(configFolder);
    return true;
}

// The two writes have different conditions: the preference file needs an opened folder, the record
// only a usable name. A profile whose folder could not be made still writes its record.
bool LearnerProfile::SavePreferences(LearnerPreferences& prefs)
{
    if (!mFolder.empty())
        mLearnerPrefs.Write(prefs);
    if (mNameUsable)
        mRecord.Write();
    return true;
}

bool LearnerProfile::LoadDefaultPreferences(LearnerPreferences& prefs)
{
    std::string factory;
    MakeProgramPath(kFactoryPrefs, factory);
    // mSharedPrefs goes on pointing at the factory file after this call, also when the file is
    // missing and the result is false.
    mSharedPrefs.SetFile(factory);
    if (!FactoryFileExists(factory))
        return false;
    mSharedPrefs.Read(mName, prefs);
    return true;
}

// Each list is written before it is emptied, and its table is closed last. Notes have no write
// step here, because SetNote passes each text to mNotes when it is called. The result is true in
// every case; lists that were not stored are reported by TellUnlessSaved.
bool LearnerProfile::SaveAndClose(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs,
                                  std::string_view checkwordListName, int flag)
{
    SavePreferences(prefs);
    if (!mFolder.empty()) {
        mLearnerPrefs.SaveListNames(mCheckwordLists, "CWL");
        mLearnerPrefs.SaveListNames(mBookmarkLists, "BML");
        mLearnerPrefs.SaveListNames(mNoteLists, "NWL");
    }
    const bool bookmarksSaved = mBookmarks.WriteListItems(
        titleCode, mCurrentBookmarkList ? mCurrentBookmarkList->mName : kDefaultName, *mBookmarkItems);
    Empty(*mBookmarkItems);
    mBookmarks.Close();
    const bool checkwordsSaved = mCheckwords.WriteListItems(titleCode, checkwordListName, *mCheckwordItems);
    // Both results are joined so that the learner sees at most one message.
    TellUnlessSaved(bookmarksSaved && checkwordsSaved);
    Empty(*mCheckwordItems);
    mCheckwords.Close();
    Empty(*mNoteItems);
    mNotes.Close();
    // Results an earlier save could not store get one more try before the table closes; the
    // learner was told when that save failed, so a failure here says nothing more.
    mGameScores.SaveUnsaved();
    mGameScores.Close();
    return true;
}

// The pointer stays owned by the profile, and one to the checkwords ends with
// ReplaceCheckwordItems. An unknown kind gives null, which the search methods treat like an empty
// list.
WORDLIST* LearnerProfile::GetItems(int kind)
{
    switch (kind) {
    case kCheckwordItems: return mCheckwordItems.get();
    case kNoteItems: return mNoteItems.get();
    case kBookmarkItems: return mBookmarkItems.get();
    default: return nullptr;
    }
}

void LearnerProfile::LoadCheckwordList(const UserListInfo& list)
{
    if (mPrefs)
        LearnerPreferences::SetText(mPrefs->mCheckwordsList, list.mName);
    // Items in memory are dropped without being stored, so changes have to go through
    // SaveCheckwordList before another list is loaded.
    Empty(*mCheckwordItems);
    mCheckwords.ReadListItems(list.mTitleCode, list.mName, *mCheckwordItems);
}

bool LearnerProfile::SaveCheckwordList(const UserListInfo& list)
{
    if (mPrefs)
        LearnerPreferences::SetText(mPrefs->mCheckwordsList, list.mName);
    const bool saved = mCheckwords.WriteListItems(list.mTitleCode, list.mName, *mCheckwordItems);
    TellUnlessSaved(saved);
    return saved;
}

void LearnerProfile::TellUnlessSaved(bool saved) const
{
    // A learner without a folder keeps no lists: nothing was meant to be stored.
    if (saved || mFolder.empty())
        return;
    // The message shows the resolved path, or mFolder as it is when resolving gives nothing.
    std::string folder = platform::ResolvePath(mFolder);
    TellListsNotSaved(folder.empty() ? mFolder : folder);
}

void LearnerProfile::DeleteCheckwordList(const UserListInfo& list)
{
    if (mPrefs)
        LearnerPreferences::SetText(mPrefs->mCheckwordsList, list.mName);
    // Only the stored items are addressed here; mCheckwordItems keeps its content until a list is
    // loaded or replaced.
    mCheckwords.DeleteListItems(list.mTitleCode, list.mName);
}

void LearnerProfile::ReplaceCheckwordItems(std::unique_ptr<WORDLIST> items)
{
    // A null argument becomes a new empty list, because the other methods dereference
    // mCheckwordItems without a check.
    mCheckwordItems = items ? std::move(items) : std::make_unique<WORDLIST>();
}

void LearnerProfile::LoadNoteList(UserListInfo& list)
{
    // The address of the caller's list is kept, so that object must live as long as it is the
    // current one.
    mCurrentNoteList = &list;
    if (mPrefs)
        LearnerPreferences::SetText(mPrefs->mNotesList, list.mName);
    Empty(*mNoteItems);
    mNotes.ReadNoteItems(list.mTitleCode, list.mName, *mNoteItems);
}

void LearnerProfile::CopyNoteList(const UserListInfo& source, const UserListInfo& target)
{
    mNotes.CopyNotes(source.mTitleCode, source.mName, target.mName, *mNoteItems);
}

void LearnerProfile::RenameNoteList(UserListInfo& list)
{
    // The argument already carries the new name, and the old one comes from the current list,
    // which must therefore still hold it. It is copied before LoadNoteList makes the renamed list
    // current and reads its items again.
    const std::string oldName = mCurrentNoteList ? mCurrentNoteList->mName : (mPrefs ? mPrefs->mNotesList : "");
    mNotes.SetSearchTitle(list.mTitleCode);
    mNotes.RenameList(oldName, list.mName);
    LoadNoteList(list);
}

void LearnerProfile::DeleteNoteList(const UserListInfo& list) { mNotes.DeleteNotes(list.mTitleCode, list.mName); }

int LearnerProfile::GetNoteText(int32_t item, UnicodeString& text)
{
    // The current list decides the name; without one the preference does, and without preferences
    // the name is empty.
    const std::string list = mCurrentNoteList ? mCurrentNoteList->mName : (mPrefs ? mPrefs->mNotesList : "");
    return mNotes.GetNote(item, text, &list);
}

bool LearnerProfile::GetCurrentNoteListName(std::string& name) const
{
    if (!mCurrentNoteList)
        return false;
    name = mCurrentNoteList->mName;
    return true;
}

void LearnerProfile::SetNote(std::string_view title, std::string_view listName, int32_t item, const UnicodeString& text)
{
    mNotes.SetNote(title, listName, item, text);
}

namespace {

// Whether the cursor's element is the first or the last; the cursor stays where it is.
bool AtFirst(WORDLIST& list)
{
    if (!list.Get('P'))
        return true;
    list.Get('N');
    return false;
}

bool AtLast(WORDLIST& list)
{
    if (!list.Get('N'))
        return true;
    list.Get('P');
    return false;
}

}  // namespace

// Searches an ascending list from the cursor and leaves the cursor on the item or on a neighbour
// of its place. In 3, 7, 12 a search for 9 stops on 12 coming from 3, and on 7 coming from 12;
// both flags are 0. A search for 20 ends on 12 with atLast 1, one for 1 ends on 3 with atFirst 1.
// When the item is missing, a flag thus tells that its place lies beyond that end. An empty list
// sets both.
bool LearnerProfile::FindListItem(int kind, int32_t item, int& atFirst, int& atLast)
{
    WORDLIST* list = GetItems(kind);
    if (!list || list->IsEmpty()) {
        atFirst = 1;
        atLast = 1;
        return false;
    }
    int32_t* at = list->Get('C');
    // A list without a current element is searched from its first, which exists because the list
    // is not empty.
    if (!at)
        at = list->Get('F');
    if (*at < item) {
        for (at = list->Get('N'); at && *at < item; at = list->Get('N')) {}
        if (!at) {
            list->Get('L');
            atFirst = 0;
            atLast = 1;
            return false;
        }
    } else if (*at > item) {
        for (at = list->Get('P'); at && *at > item; at = list->Get('P')) {}
        if (!at) {
            list->Get('F');
            atFirst = 1;
            atLast = 0;
            return false;
        }
    }
    atFirst = AtFirst(*list) ? 1 : 0;
    atLast = AtLast(*list) ? 1 : 0;
    if (*at == item)
        return true;
    // Stopped on a larger value going forward, or on a smaller one going backward.
    if (*at > item)
        atLast = 0;
    else
        atFirst = 0;
    return false;
}

// Returns true when the item was added, false when it was removed or the kind has no list. The
// flags come from the search and describe the position before the change.
bool LearnerProfile::ToggleListItem(int kind, int32_t item, int& atFirst, int& atLast)
{
    WORDLIST* list = GetItems(kind);
    const bool found = FindListItem(kind, item, mFlagFirst, mFlagLast);
    atFirst = mFlagFirst;
    atLast = mFlagLast;
    if (!list)
        return false;
    if (found) {
        list->RemoveCurrent();
        return false;
    }
    if (list->IsEmpty()) {
        list->Append(new int32_t(item));
        return true;
    }
    // FindListItem has left the cursor beside the gap, so one comparison keeps the list ascending:
    // 9 goes before 12 or after 7, and both give 3, 7, 9, 12.
    int32_t* at = list->Get('C');
    list->Insert(new int32_t(item), item < *at ? 'b' : 'a');
    return true;
}

// Walks back from the end to the nearest smaller value, wherever the cursor was. In 3, 7, 12 both
// 9 and 12 give 7, while 3 has nothing before it and gives the first element, 3 itself. Without
// items the result is -1.
int LearnerProfile::GetPreviousListItem(int kind, int32_t item)
{
    mFlagFirst = 1;
    mFlagLast = 1;
    WORDLIST* list = GetItems(kind);
    if (!list || list->IsEmpty())
        return -1;
    int32_t* at = list->Get('L');
    while (at && *at >= 0 && *at >= item)
        at = list->Get('P');
    if (!at || *at < 0)
        at = list->Get('F');
    // Here 0 marks that the result is at that end of the list, the reverse of what FindListItem
    // puts into the same members.
    if (AtFirst(*list))
        mFlagFirst = 0;
    if (AtLast(*list))
        mFlagLast = 0;
    return *at;
}

// The mirror of GetPreviousListItem: in 3, 7, 12 the item 7 gives 12, and 12 gives the last
// element, 12 again. The cursor stays on the result, so a following FindListItem starts from
// there.
int LearnerProfile::GetNextListItem(int kind, int32_t item)
{
    mFlagFirst = 1;
    mFlagLast = 1;
    WORDLIST* list = GetItems(kind);
    if (!list || list->IsEmpty())
        return -1;
    int32_t* at = list->Get('F');
    while (at && *at >= 0 && *at <= item)
        at = list->Get('N');
    // Running past the end or meeting a negative value falls back to the last element.
    if (!at || *at < 0)
        at = list->Get('L');
    if (AtFirst(*list))
        mFlagFirst = 0;
    if (AtLast(*list))
        mFlagLast = 0;
    return *at;
}
