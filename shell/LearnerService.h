// What the shell, the screens and the activity screens ask of the learner data (learner/), which
// lives in a library above them and implements these interfaces:
// - LearnerService: the current learner's data for the open title (learner/LearnerProfile.h): the
//   preferences in the learner's files, the item lists of the current check-word, note and bookmark
//   lists, the notes, the last title and the game scores;
// - GameScoreStore: the game-score table shared by all learners (learner/GameScoreTable.h);
// - LearnerLibrary: what makes them, the list manager, and the preference files read and written
//   without a learner. The learner library installs it when it is loaded; without it (a program
//   built without the learner library) there is no learner, no list manager and no preference file.
// The rules and files that need no learner (a learner's name, the shared preference file's fold
// flags and values) are here, so that every layer finds them. UI thread only.
//
// Item lists by kind: 0 check-words, 1 notes, 2 bookmarks; each ascending.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CWnd;
class GameScore;
class GameScoreList;
class LearnerPreferences;
class ListService;
class QVDoc;
class UnicodeString;
class WORDLIST;

// Results are kept per (game, title code, learner).
class GameScoreStore {
public:
    // Adds the learner's results of the game and title to `scores`, newest first.
    virtual void ReadLearnerScores(std::string_view game, std::string_view title, std::string_view learner,
                                   GameScoreList& scores) = 0;
    virtual bool HasNoScores(std::string_view game, std::string_view title, std::string_view learner) = 0;
    // Adds every learner's results of the game and title to `scores`, best first.
    virtual void ReadTitleScores(std::string_view game, std::string_view title, GameScoreList& scores) = 0;
    // Today's date, the time stamp of now and the display texts.
    virtual void StampScore(GameScore& score) = 0;
    // Writes the list as each result's (game, title, learner) rows, in order. False when they
    // could not be stored: they are then kept, read as if stored, and the next save stores them.
    virtual bool WriteScores(GameScoreList& scores) = 0;
    // The folder the results are stored in, as the system names it.
    virtual std::string GetSystemFolder() const = 0;

protected:
    ~GameScoreStore() = default;
};

class LearnerService {
public:
    static constexpr int kCheckwordItems = 0;
    static constexpr int kNoteItems = 1;
    static constexpr int kBookmarkItems = 2;
    static constexpr std::size_t kFolderFlagCount = 25;
    using FolderFlags = std::array<uint8_t, kFolderFlagCount>;

    virtual ~LearnerService() = default;

    // Whether `name` can be a learner's: it names the learner's folder under "CfgData\" and the
    // section "PREF-" + name of the main INI file. Refused: a name that is empty or only blanks or
    // ends in a blank (its section would be another learner's), one longer than a folder name may
    // be (255 bytes), one that could leave "CfgData\", and the names of the files and the folder
    // shared there ("GAMESC.DBF", "GAMESC.CDX", "DefPref.ini", "Default", in any letter case).
    static bool IsUsableName(std::string_view name);
    // The learner the program itself sets when nobody logged on ("DEFAULT"), whose folder is the
    // shared "CfgData\Default\": the one name of that folder a learner may have.
    static constexpr char kSharedLearner[] = "DEFAULT";
    // Tells the learner, once, in the interface language, that their lists or a score could not
    // be saved in `folder` and wait for the next save (strings IDS_LISTS_NOT_SAVED and
    // IDS_SCORES_NOT_SAVED).
    static void TellListsNotSaved(const std::string& folder);
    static void TellScoresNotSaved(const std::string& folder);
    // The program folder followed by `relativePath`, into `path`.
    static void MakeProgramPath(const std::string& relativePath, std::string& path);
    // The screens' fold flags from [FolderStatus] of the shared preference file (its path is left in
    // `path`): 1 open, 0 folded; a missing file or key gives 1.
    static void ReadFolderStatus(std::string& path, FolderFlags& flags);
    // Writes key = value into `section` of the shared preference file (its path left in `path`),
    // only when that section already holds a key: then the write's result, else 0.
    static int WriteDefaultPrefsValue(std::string& path, const char* section, const char* key, const char* value);

    // ---- Life ----
    // Opens the data for a title: preference files, preferences, lists and tables. False when
    // nothing could be opened.
    virtual bool Open(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs) = 0;
    // The preferences into the learner's file, then the learner record. True.
    virtual bool SavePreferences(LearnerPreferences& prefs) = 0;
    // Reads the factory preferences into `prefs`; false, with a message, when they are missing.
    virtual bool LoadDefaultPreferences(LearnerPreferences& prefs) = 0;
    // Saves preferences, record, list names and items (the check-words under
    // `checkwordListName`), then closes the tables. True.
    virtual bool SaveAndClose(std::string_view learnerName, std::string_view titleCode, LearnerPreferences& prefs,
                              std::string_view checkwordListName, int flag) = 0;
    // Derives the current reference font size from the title font size.
    virtual void UpdateReferenceFontSize() = 0;
    virtual const std::string& GetLastTitle() const = 0;
    virtual void SetLastTitle(std::string_view code) = 0;

    // ---- Lists ----
    // The item numbers of a kind (null for an unknown kind).
    virtual WORDLIST* GetItems(int kind) = 0;
    // Looks for `item` from the list's current element on. atFirst and atLast tell whether the
    // element found (or the one the search stopped on) is the first or the last; both 1 for an
    // empty list.
    virtual bool FindListItem(int kind, int32_t item, int& atFirst, int& atLast) = 0;
    // The largest item below `item` (else the first), and the smallest above it (else the last);
    // -1 for an empty list.
    virtual int GetPreviousListItem(int kind, int32_t item) = 0;
    virtual int GetNextListItem(int kind, int32_t item) = 0;
    // Removes `item` when the list holds it (false), else inserts it in order (true).
    virtual bool ToggleListItem(int kind, int32_t item, int& atFirst, int& atLast) = 0;

    // ---- Notes and scores ----
    // The name of the current note list into `name`; false (and `name` as it was) without one.
    virtual bool GetCurrentNoteListName(std::string& name) const = 0;
    virtual int GetNoteText(int32_t item, UnicodeString& text) = 0;
    // Stores the note of `item` in list `listName` of title `title`.
    virtual void SetNote(std::string_view title, std::string_view listName, int32_t item,
                         const UnicodeString& text) = 0;
    virtual GameScoreStore& GetGameScores() = 0;
};

class LearnerLibrary {
public:
    // The data of the learner `learnerName`, for no title yet.
    virtual std::unique_ptr<LearnerService> MakeLearner(std::string_view learnerName) = 0;
    // The list manager, a hidden child window of `frame`, over the title document and the learner
    // this library made; null for a learner it did not make.
    virtual std::unique_ptr<ListService> MakeListManager(CWnd* frame, QVDoc* document, LearnerService* learner) = 0;
    // Reads the record's section (else [DEFAULT]) of the preference file in `folder` (ending in a
    // separator) into `prefs`, for the owner `owner`.
    virtual void ReadPreferences(const std::string& folder, std::string_view owner, LearnerPreferences& prefs) = 0;
    // Writes the sound settings of `prefs` into [DEFAULT] of the preference file `path`.
    virtual void WriteSoundDefaults(const std::string& path, const LearnerPreferences& prefs) = 0;

protected:
    ~LearnerLibrary() = default;
};

// Null removes the library.
void SetLearnerLibrary(LearnerLibrary* library);
LearnerLibrary* GetLearnerLibrary();
