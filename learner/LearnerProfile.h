// The current learner's data for the open title (the shell's LearnerService): the learner's and the shared preference files,
// the learner record, the collections of the learner's bookmark, check-word and note lists, the
// item numbers of the current lists, and the tables that store lists, notes and game scores.
//
// The application makes one profile for the learner ("DEFAULT" in the local edition, whose folder
// "CfgData\DEFAULT\" is the shared "CfgData\Default\"), opens it for each title it opens and saves
// and closes it with the title. The learner's files live in "CfgData\" + learner name + "\" under
// the program folder; a name that could leave "CfgData\" (a separator, "..", a drive) makes no
// folder and opens nothing. A missing factory file "CfgData\DefPref.ini", when a preference file
// has to be made from it, is the only other reason for Open to fail. Tables that cannot be opened
// leave their lists empty.
#pragma once

#include "dbase/d4all.h"
#include "foundation/WORDLIST.h"
#include "learner/GameScoreTable.h"
#include "learner/LearnerRecord.h"
#include "learner/NotesTable.h"
#include "learner/PrefsFile.h"
#include "learner/UserListInfo.h"
#include "learner/WordListTable.h"
#include "shell/LearnerService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class LearnerPreferences;
class UnicodeString;

class LearnerProfile : public LearnerService {
public:
    // Starts both engine contexts and reads the learner record for no title.
    explicit LearnerProfile(std::string_view learnerName);
    LearnerProfile(const LearnerProfile&) = delete;
    LearnerProfile& operator=(const LearnerProfile&) = delete;
    ~LearnerProfile() override;

    // ---- Life ----
    // Opens the profile for a title: preference files (made from the factory file when missing),
    // preferences, list collections, current list items and tables. A name that IsUsableName
    // refuses opens nothing, and its learner record is never written; the program's own learner
    // "DEFAULT" opens the shared folder "CfgData\Default\".
    bool Open(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs) override;
    // The preferences into the learner's file, then the learner record. True.
    bool SavePreferences(LearnerPreferences& prefs) override;
    // Reads the factory file "CfgData\DefPref.ini" into `prefs` (its section, else [DEFAULT]);
    // false, with a message, when the file is missing.
    bool LoadDefaultPreferences(LearnerPreferences& prefs) override;
    // Saves preferences, record, list names and the bookmark and check-word items (under
    // `checkwordListName`), then closes the tables. True. Lists the tables could not store are
    // told to the learner once and wait in the tables for the next save; results an earlier save
    // could not store are tried once more.
    bool SaveAndClose(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs,
                      std::string_view checkwordListName, int flag) override;

    // ---- Lists ----
    UserListCollection& GetCheckwordLists() { return mCheckwordLists; }
    UserListCollection& GetNoteLists() { return mNoteLists; }
    UserListCollection& GetBookmarkLists() { return mBookmarkLists; }
    UserListInfo* GetCurrentCheckwordList() const { return mCurrentCheckwordList; }
    UserListInfo* GetCurrentNoteList() const { return mCurrentNoteList; }
    void SetCurrentCheckwordList(UserListInfo* list) { mCurrentCheckwordList = list; }
    void SetCurrentNoteList(UserListInfo* list) { mCurrentNoteList = list; }
    // The item numbers of a kind (null for an unknown kind).
    WORDLIST* GetItems(int kind) override;

    void LoadCheckwordList(const UserListInfo& list);
    // Writes the check-word items as `list`; false, told to the learner once, when the table
    // could not store them: they then wait in the table, read as if stored, for the next save.
    bool SaveCheckwordList(const UserListInfo& list);
    void DeleteCheckwordList(const UserListInfo& list);
    // Takes over a new check-word item list, freeing the old one.
    void ReplaceCheckwordItems(std::unique_ptr<WORDLIST> items);
    void LoadNoteList(UserListInfo& list);
    void CopyNoteList(const UserListInfo& source, const UserListInfo& target);
    void RenameNoteList(UserListInfo& list);
    void DeleteNoteList(const UserListInfo& list);
    int GetNoteText(int32_t item, UnicodeString& text) override;
    bool GetCurrentNoteListName(std::string& name) const override;
    void SetNote(std::string_view title, std::string_view listName, int32_t item, const UnicodeString& text) override;

    // Looks for `item` from the list's current element on. atFirst and atLast tell whether the
    // element found (or the one the search stopped on) is the first or the last; both 1 for an
    // empty list.
    bool FindListItem(int kind, int32_t item, int& atFirst, int& atLast) override;
    // The largest item below `item` (else the first), and the smallest above it (else the last);
    // -1 for an empty list. See GetNavigationFlags.
    int GetPreviousListItem(int kind, int32_t item) override;
    int GetNextListItem(int kind, int32_t item) override;
    // Removes `item` when the list holds it (false), else inserts it in order (true).
    bool ToggleListItem(int kind, int32_t item, int& atFirst, int& atLast) override;
    // The two flags of the last search or walk.
    void GetNavigationFlags(int& first, int& last) const
    {
        first = mFlagFirst;
        last = mFlagLast;
    }

    // ---- Other ----
    const std::string& GetLastTitle() const override { return mRecord.GetLastTitle(); }
    void SetLastTitle(std::string_view code) override { mRecord.SetLastTitle(code); }
    std::string GetLearnerName(int n) const { return mRecord.GetLearnerName(n); }
    LearnerRecord& GetRecord() { return mRecord; }
    const std::string& GetName() const { return mName; }
    GameScoreTable& GetGameScoreTable() { return mGameScores; }
    GameScoreStore& GetGameScores() override { return mGameScores; }
    NotesTable& GetNotesTable() { return mNotes; }
    WordListTable& GetCheckwordTable() { return mCheckwords; }
    PrefsFile& GetLearnerPrefsFile() { return mLearnerPrefs; }
    // The learner's folder ("...CfgData\<name>"), empty until a checked name opened it.
    const std::string& GetFolder() const { return mFolder; }
    void UpdateReferenceFontSize() override { mLearnerPrefs.UpdateReferenceFontSize(); }

private:
    // Makes `prefsPath` from the factory file when it is missing (owners set to the learner) and
    // makes it writable; false, with the message, when the factory file is needed and missing.
    bool EnsurePrefsFile(const std::string& prefsPath);
    bool CopyFactoryPrefs(const std::string& prefsPath);
    void EmptyCollections();
    void CloseTables();
    // Tells the learner once that lists could not be saved, unless `saved`.
    void TellUnlessSaved(bool saved) const;

    std::string mName;
    std::string mMainIniPath;
    int mMultiUserType = 0;
    LearnerPreferences* mPrefs = nullptr;
    CODE4 mEngine{};
    CODE4 mTableEngine{};
    GameScoreTable mGameScores;
    WordListTable mBookmarks{"Bookmark"};
    WordListTable mCheckwords{"Chkword"};
    NotesTable mNotes;
    PrefsFile mLearnerPrefs;
    PrefsFile mSharedPrefs;
    LearnerRecord mRecord;
    UserListCollection mBookmarkLists;
    UserListCollection mCheckwordLists;
    UserListCollection mNoteLists;
    UserListInfo* mCurrentBookmarkList = nullptr;
    UserListInfo* mCurrentCheckwordList = nullptr;
    UserListInfo* mCurrentNoteList = nullptr;
    std::unique_ptr<WORDLIST> mCheckwordItems = std::make_unique<WORDLIST>();
    std::unique_ptr<WORDLIST> mNoteItems = std::make_unique<WORDLIST>();
    std::unique_ptr<WORDLIST> mBookmarkItems = std::make_unique<WORDLIST>();
    std::string mFolder;
    bool mNameUsable = false;
    int mFlagFirst = 1;
    int mFlagLast = 1;
};
