// The learner profile: the learner's files made on first use, the list collections and current
// lists, the items saved and read back with the title, navigation and toggling in the item lists,
// and learner names that must not leave "CfgData\".
#include "LearnerTestSupport.h"

#include "foundation/GameScore.h"
#include "foundation/UnicodeString.h"
#include "learner/LearnerProfile.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "tests/support/FailingFolders.h"
#include "tests/support/SyncRecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using learner_test::ReadBytes;

namespace {

namespace fs = std::filesystem;

// Names no list owners, so the owners found later in a learner's preferences were put there by the
// first Open.
const char kFactory[] = "[DEFAULT]\r\nTitleFontSize=14\r\nColorScheme=1\r\nTitleFontFacename=Arial\r\n"
                        "ReferenceFontFacename=Arial\r\n";

// Copies the values out, in list order, so they can be compared after the list has changed.
// Get('F') and Get('N') move the list's own position.
std::vector<int> Items(WORDLIST* list)
{
    std::vector<int> out;
    for (int32_t* item = list->Get('F'); item; item = list->Get('N'))
        out.push_back(*item);
    return out;
}

// Appends in the order given, without sorting. The numbers are allocated here and left to the
// list.
void Fill(WORDLIST* list, const std::vector<int>& items)
{
    for (int item : items)
        list->Append(new int32_t(item));
}

// "name" with "*" after the current list, in collection order.
std::vector<std::string> Names(UserListCollection& lists)
{
    std::vector<std::string> out;
    for (UserListInfo* list = lists.Get('F'); list; list = lists.Get('N'))
        out.push_back(list->mName + (list->mCurrent ? "*" : ""));
    return out;
}

// Gives each test a program folder with an empty shared folder and the factory preference file,
// without which Open fails. The learner's own folder is deliberately not made, so that a first use
// can be seen.
class LearnerProfileTest : public learner_test::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        fs::create_directories(mFolder / "CfgData/Default");
        mFolder.Write("CfgData/DefPref.ini", kFactory);
    }

    // Reads straight from the INI file, past the profile. A missing key gives "NotFound", which
    // tells it apart from a key that is there but empty.
    std::string Value(const std::string& file, const char* section, const char* key) const
    {
        char value[256];
        GetPrivateProfileString(section, key, "NotFound", value, sizeof value, (mFolder / file).c_str());
        return value;
    }

    // The profile goes on using the object passed to Open: SaveCheckwordList and LoadCheckwordList
    // change mCheckwordsList in it without being given it again. As a fixture member it outlives
    // the profiles made in the test bodies.
    LearnerPreferences mPrefs;
};

TEST_F(LearnerProfileTest, FirstUseOfALearnerMakesItsFilesFromTheFactoryFile)
{
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
    // The shared file is made on the way as well, and both copies name Anna as the owner of the
    // lists, while ColorScheme shows that the factory values came along.
    for (const char* file : {"CfgData/Default/Prefs.ini", "CfgData/Anna/Prefs.ini"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Value(file, "DEFAULT", "CheckwordsListOwner"), "Anna");
        EXPECT_EQ(Value(file, "DEFAULT", "NotesListOwner"), "Anna");
        EXPECT_EQ(Value(file, "DEFAULT", "BookmarksListOwner"), "Anna");
        EXPECT_EQ(Value(file, "DEFAULT", "ColorScheme"), "1");
    }
    EXPECT_EQ(profile.GetFolder(), ProgramPath("CfgData\\Anna"));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/Anna/Chkword.DBF"));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/Anna/Bookmark.DBF"));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/Anna/NOTES.DBF"));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/GAMESC.DBF"));

    EXPECT_STREQ(mPrefs.mSection, "ABC");
    EXPECT_EQ(mPrefs.mTitleFontSize, 14);
    EXPECT_STREQ(mPrefs.mCheckwordsListOwner, "Anna");
    EXPECT_STREQ(mPrefs.mCheckwordsList, "Anna");
    EXPECT_STREQ(mPrefs.mBookmarksList, "Anna");
    EXPECT_STREQ(mPrefs.mNotesList, "DEFAULT");
    EXPECT_EQ(Names(profile.GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Anna*"}));
    // DEFAULT stands here twice: the plain entry that is offered in any case, and a separate one
    // that is the current list.
    EXPECT_EQ(Names(profile.GetBookmarkLists()), (std::vector<std::string>{"DEFAULT", "DEFAULT*"}));
    EXPECT_EQ(Names(profile.GetNoteLists()), (std::vector<std::string>{"DEFAULT", "DEFAULT*"}));
    EXPECT_EQ(profile.GetCurrentCheckwordList()->mName, "Anna");
    EXPECT_EQ(profile.GetCurrentCheckwordList()->mTitleCode, "ABC");
    EXPECT_EQ(profile.GetCurrentCheckwordList()->mOwner, "Anna");
    EXPECT_EQ(profile.GetCurrentCheckwordList()->mKind, 'c');
    // Kind 0 holds the check words and kind 1 the notes; the lists exist from Open on, even when
    // there is nothing to put in them.
    for (int kind : {0, 1, 2})
        EXPECT_TRUE(profile.GetItems(kind)->IsEmpty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LearnerProfileTest, TheDefaultLearnerUsesTheSharedFolder)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    EXPECT_TRUE(fs::exists(mFolder / "CfgData/Default/Chkword.DBF"));
    // On a file system that tells case apart, this shows that the learner's name was mapped to the
    // existing folder "Default" and no second one was made beside it.
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/DEFAULT"));
    EXPECT_EQ(Value("CfgData/Default/Prefs.ini", "DEFAULT", "NotesListOwner"), "DEFAULT");
    EXPECT_EQ(Names(profile.GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "DEFAULT*"}));
}

TEST_F(LearnerProfileTest, ListNamesKeepAmpersandsSkipBlanksAndTakeDefaultOnce)
{
    mFolder.Write("CfgData/Anna/Prefs.ini",
                  "[ABC]\r\nCheckwordsList=Nouns\r\nCWL0=Verbs&x\r\nCWL1= \r\nCWL2=default\r\n"
                  "CWL3=DEFAULT\r\n[DEFAULT]\r\nColorScheme=2\r\n");
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
    // The blank CWL1 is passed over without ending the list. CWL3 is dropped because "default"
    // already stands for it, whatever its case, and "Nouns", current but not among the keys, is
    // added at the end.
    EXPECT_EQ(Names(profile.GetCheckwordLists()), (std::vector<std::string>{"Verbs&x", "default", "Nouns*"}));
    EXPECT_EQ(profile.GetCurrentCheckwordList()->mName, "Nouns");
}

TEST_F(LearnerProfileTest, LoadingListNamesMarksTheCurrentOneAndAddsWhatIsMissing)
{
    mFolder.Write("CfgData/Default/Prefs.ini", "[ABC]\r\nNWL0=Verbs\r\nNWL1=nouns\r\nNWL2=Nouns\r\n");
    PrefsFile file;
    file.SetFolder(ProgramPath("CfgData\\Default\\"));
    LearnerPreferences prefs;
    LearnerPreferences::SetText(prefs.mSection, "ABC");
    // LoadListNames gets no section, so the title's section has to reach the file through Read
    // first.
    file.Read("Anna", prefs);
    struct Case {
        std::string current;
        std::vector<std::string> names;
    };
    // "NOUNS" matches without regard to case and marks the first match, "nouns", leaving "Nouns"
    // alone. An unknown name is added after DEFAULT as the current list; an empty name adds a
    // second, current DEFAULT.
    const std::vector<Case> cases = {{"NOUNS", {"Verbs", "nouns*", "Nouns", "DEFAULT"}},
                                     {"Other", {"Verbs", "nouns", "Nouns", "DEFAULT", "Other*"}},
                                     {"", {"Verbs", "nouns", "Nouns", "DEFAULT", "DEFAULT*"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        UserListCollection lists;
        UserListInfo* current = file.LoadListNames(lists, "NWL", 1, c.current);
        EXPECT_EQ(Names(lists), c.names);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->mCurrent, 1);
        // The kind is not passed in: the keys starting with "NWL" give 'n', as those starting with
        // "CWL" give 'c'.
        EXPECT_EQ(current->mKind, 'n');
        EXPECT_EQ(current->mValue, 1);
        EXPECT_EQ(current->mOffered, 1);
        EXPECT_EQ(current->mThirdFlag, 0);
    }
}

TEST_F(LearnerProfileTest, SavingFewerListsEmptiesTheKeysAfterThem)
{
    mFolder.Write("CfgData/Default/Prefs.ini", "[ABC]\r\nCWL0=a\r\nCWL1=b\r\nCWL2=c\r\nCWL3=d\r\nCWL4=e\r\n");
    PrefsFile file;
    file.SetFolder(ProgramPath("CfgData\\Default\\"));
    LearnerPreferences prefs;
    LearnerPreferences::SetText(prefs.mSection, "ABC");
    file.Read("Anna", prefs);
    UserListCollection lists;
    lists.Append(new UserListInfo("Verbs", "ABC", 1, "Anna", 'c'));
    // This entry has no name and the next one no title code. Neither is written, and the numbering
    // closes up behind them, so DEFAULT becomes CWL1 and not CWL3.
    lists.Append(new UserListInfo("", "ABC", 1, "Anna", 'c'));
    lists.Append(new UserListInfo("Untitled", "", 1, "Anna", 'c'));
    lists.Append(new UserListInfo("DEFAULT", "ABC", 1, "Anna", 'c'));
    lists.Append(new UserListInfo("Nouns=x", "ABC", 1, "Anna", 'c'));
    file.SaveListNames(lists, "CWL");
    // Three names remain for five old keys. CWL3 and CWL4 are emptied, not removed, and since
    // blank names are skipped on loading they do not come back as lists. The second "=" in
    // "Nouns=x" belongs to the value.
    EXPECT_EQ(ReadBytes(mFolder / "CfgData/Default/Prefs.ini"),
              "[ABC]\r\nCWL0=Verbs\r\nCWL1=DEFAULT\r\nCWL2=Nouns=x\r\nCWL3=\r\nCWL4=\r\n");
}

TEST_F(LearnerProfileTest, ItemsAreSavedWithTheTitleAndReadBackUnderTheSameNames)
{
    {
        LearnerProfile profile("Anna");
        ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
        Fill(profile.GetItems(LearnerProfile::kCheckwordItems), {4, 8});
        Fill(profile.GetItems(LearnerProfile::kBookmarkItems), {2, 30});
        profile.SetLastTitle("ABC");
        // The fourth argument names the list that takes the check words, here "Anna", the current
        // one since Open.
        EXPECT_TRUE(profile.SaveAndClose("Anna", "ABC", mPrefs, mPrefs.mCheckwordsList, 1));
        // After the close the items are gone from memory and the tables are shut, so the second
        // half of the test can find them again only on disk.
        EXPECT_TRUE(profile.GetItems(0)->IsEmpty());
        EXPECT_FALSE(profile.GetCheckwordTable().IsOpen());
        EXPECT_FALSE(profile.GetGameScoreTable().IsOpen());
    }
    // The last title is kept in the main INI file, in a section of the learner's own, and not in
    // the learner's Prefs.ini.
    EXPECT_EQ(Value("MRDT.ini", "PREF-Anna", "LastTitle"), "ABC");
    EXPECT_EQ(Value("CfgData/Anna/Prefs.ini", "ABC", "CWL0"), "DEFAULT");
    EXPECT_EQ(Value("CfgData/Anna/Prefs.ini", "ABC", "CWL1"), "Anna");
    EXPECT_EQ(Value("CfgData/Anna/Prefs.ini", "ABC", "CheckwordsList"), "Anna");

    // Fresh preferences and a fresh profile: nothing read below can be left over from the first
    // block.
    LearnerPreferences prefs;
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", prefs));
    EXPECT_EQ(Items(profile.GetItems(LearnerProfile::kCheckwordItems)), (std::vector<int>{4, 8}));
    EXPECT_EQ(Items(profile.GetItems(LearnerProfile::kBookmarkItems)), (std::vector<int>{2, 30}));
    EXPECT_EQ(Names(profile.GetCheckwordLists()), (std::vector<std::string>{"DEFAULT", "Anna*"}));
    EXPECT_EQ(profile.GetLastTitle(), "ABC");
}

// Closing the title in a learner's folder that refuses new files: the bookmark and check-word
// lists that could not be saved are told once, read back as saved while the program runs, and the
// next save that can stores them.
TEST_F(LearnerProfileTest, ListsTheFolderRefusesAtCloseAreToldOnceAndStoredByTheNextSave)
{
    // The message comes from the interface language's module.
    const HMODULE english = LoadLibrary(ENGRES_PATH);
    ASSERT_NE(english, HMODULE());
    AfxSetResourceHandle(english);
    // Undoes the module when the test ends, also when an assertion leaves it early. The resource
    // handle is cleared before the module is freed, so it never points to an unloaded one. Being
    // declared before the profile, it is destroyed after it.
    struct ModuleGone {
        HMODULE module;
        ~ModuleGone()
        {
            AfxSetResourceHandle(HINSTANCE());
            FreeLibrary(module);
        }
    } gone{english};
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
    Fill(profile.GetItems(LearnerProfile::kCheckwordItems), {4, 8});
    Fill(profile.GetItems(LearnerProfile::kBookmarkItems), {2, 30});
    // Matches the start of the text only, so other boxes do not count and the rest of the message
    // may vary.
    auto listBoxes = [this] {
        return std::count_if(Shown().begin(), Shown().end(), [](const platform::ShownMessageBox& box) {
            return box.text.rfind("Your lists could not be saved", 0) == 0;
        });
    };
    {
        testsupport::RefusingFolder refusing(mFolder / "CfgData/Anna");
        ASSERT_TRUE(refusing.Refuses());
        // The close itself succeeds although both lists were refused, and the two failures share
        // one box.
        EXPECT_TRUE(profile.SaveAndClose("Anna", "ABC", mPrefs, mPrefs.mCheckwordsList, 1));
        EXPECT_EQ(listBoxes(), 1);
        // The same profile is opened again while the folder still refuses, so the items read here
        // come from what the profile kept.
        ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
        EXPECT_EQ(Items(profile.GetItems(LearnerProfile::kCheckwordItems)), (std::vector<int>{4, 8}));
        EXPECT_EQ(Items(profile.GetItems(LearnerProfile::kBookmarkItems)), (std::vector<int>{2, 30}));
    }
    // The refusal has ended. This save writes what waited, and the count of boxes stays at 1.
    EXPECT_TRUE(profile.SaveAndClose("Anna", "ABC", mPrefs, mPrefs.mCheckwordsList, 1));
    EXPECT_EQ(listBoxes(), 1);

    LearnerPreferences prefs;
    // Another profile object knows nothing of the waiting lists, so it shows what reached the
    // disk.
    LearnerProfile again("Anna");
    ASSERT_TRUE(again.Open("Anna", "ABC", prefs));
    EXPECT_EQ(Items(again.GetItems(LearnerProfile::kCheckwordItems)), (std::vector<int>{4, 8}));
    EXPECT_EQ(Items(again.GetItems(LearnerProfile::kBookmarkItems)), (std::vector<int>{2, 30}));
}

// A result the folder refused waits in the profile; closing the title, once the folder takes new
// files again, stores it, even when no other result came in the meantime.
TEST_F(LearnerProfileTest, AResultAFailedSaveLeftIsStoredWhenTheTitleCloses)
{
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
    {
        // The refusal is on "CfgData" and not on Anna's folder, because the score table is shared
        // and lies there.
        testsupport::RefusingFolder refusing(mFolder / "CfgData");
        ASSERT_TRUE(refusing.Refuses());
        auto* result = new GameScore;
        result->mGame = "Crosswords";
        result->mTitle = "ABC";
        result->mUser = "Anna";
        result->mScore = 70;
        GameScoreList results;
        results.Append(result);
        EXPECT_FALSE(profile.GetGameScoreTable().WriteScores(results));
    }
    EXPECT_TRUE(profile.SaveAndClose("Anna", "ABC", mPrefs, mPrefs.mCheckwordsList, 1));
    EXPECT_FALSE(profile.GetGameScoreTable().HasUnsaved());

    LearnerPreferences prefs;
    // Bert's profile opens the same shared table in a separate object, so finding Anna's result
    // there proves that it was stored in the file.
    LearnerProfile other("Bert");
    ASSERT_TRUE(other.Open("Bert", "ABC", prefs));
    GameScoreList stored;
    other.GetGameScores().ReadLearnerScores("Crosswords", "ABC", "Anna", stored);
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.Get('F')->mScore, 70);
}

// Where the learner is told that something is saved (a list saved, a game result recorded, the
// title closed), the tables changed there are on disk when the call returns, not only in the
// files; tables that were not changed are not flushed, not even when they are closed.
TEST_F(LearnerProfileTest, SavedListsAndResultsAreFlushedToDiskAndUntouchedTablesAreNot)
{
    // The first group of names is checked as soon as save returns, with the profile still alive;
    // the second only after the profile is destroyed, so that a flush on closing would be caught
    // too.
    struct Case {
        const char* what;
        std::function<void(LearnerProfile&, LearnerPreferences&)> save;
        std::vector<std::string> flushedBeforeReturn;
        std::vector<std::string> neverFlushed;
    };
    const Case cases[] = {
        {"list saved",
         [](LearnerProfile& profile, LearnerPreferences&) {
             Fill(profile.GetItems(LearnerProfile::kCheckwordItems), {3, 1});
             profile.SaveCheckwordList(UserListInfo("Verbs", "ABC", 1, "Anna", 'c'));
         },
         {"Chkword.DBF", "Chkword.CDX"},
         {"Bookmark.DBF", "NOTES.DBF", "NOTES.FPT", "GAMESC.DBF"}},
        {"result recorded",
         [](LearnerProfile& profile, LearnerPreferences&) {
             auto* result = new GameScore;
             result->mGame = "Crosswords";
             result->mTitle = "ABC";
             result->mUser = "Anna";
             result->mScore = 70;
             GameScoreList results;
             results.Append(result);
             profile.GetGameScoreTable().WriteScores(results);
         },
         {"GAMESC.DBF", "GAMESC.CDX"},
         {"Chkword.DBF", "Bookmark.DBF", "NOTES.DBF"}},
        {"title closed",
         [](LearnerProfile& profile, LearnerPreferences& prefs) {
             // No notes are changed and no result is recorded, so this close has a reason to flush
             // the check words and bookmarks but not the other two tables.
             Fill(profile.GetItems(LearnerProfile::kCheckwordItems), {4, 8});
             Fill(profile.GetItems(LearnerProfile::kBookmarkItems), {2});
             profile.SaveAndClose("Anna", "ABC", prefs, prefs.mCheckwordsList, 1);
         },
         {"Chkword.DBF", "Bookmark.DBF"},
         {"NOTES.DBF", "NOTES.FPT", "GAMESC.DBF"}},
        {"lists only read",
         [](LearnerProfile& profile, LearnerPreferences&) {
             // The cases share one folder and run in order, so this loads the list "Verbs" that
             // the first case saved.
             profile.LoadCheckwordList(UserListInfo("Verbs", "ABC", 1, "Anna", 'c'));
         },
         {},
         {"Chkword.DBF", "Chkword.CDX", "Bookmark.DBF", "NOTES.DBF", "GAMESC.DBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LearnerPreferences prefs;
        auto profile = std::make_unique<LearnerProfile>("Anna");
        ASSERT_TRUE(profile->Open("Anna", "ABC", prefs));
        // Starts recording after Open, so that flushes made while the files are opened or first
        // created do not count.
        testsupport::SyncRecorder flushed;
        c.save(*profile, prefs);
        for (const std::string& name : c.flushedBeforeReturn)
            EXPECT_TRUE(flushed.Flushed(name)) << name;
        // Destroying the profile closes its tables while the recorder is still listening.
        profile.reset();
        for (const std::string& name : c.neverFlushed)
            EXPECT_FALSE(flushed.Flushed(name)) << name;
    }
}

TEST_F(LearnerProfileTest, CheckwordListsLoadSaveAndDelete)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    UserListInfo verbs("Verbs", "ABC", 1, "DEFAULT", 'c');
    UserListInfo nouns("Nouns", "ABC", 1, "DEFAULT", 'c');
    Fill(profile.GetItems(0), {3, 1});
    // Stores the current items under the given name and makes that list the current one in the
    // preferences.
    profile.SaveCheckwordList(verbs);
    EXPECT_STREQ(mPrefs.mCheckwordsList, "Verbs");
    auto replaced = std::make_unique<WORDLIST>();
    Fill(replaced.get(), {7});
    // The profile takes over the new list, so "Nouns" is saved with 7 alone while "Verbs" keeps
    // the items saved before.
    profile.ReplaceCheckwordItems(std::move(replaced));
    profile.SaveCheckwordList(nouns);
    profile.LoadCheckwordList(verbs);
    // Saved as 3, 1 and loaded as 1, 3: the items of a loaded list come back in ascending order,
    // not in the order they were added.
    EXPECT_EQ(Items(profile.GetItems(0)), (std::vector<int>{1, 3}));
    profile.LoadCheckwordList(nouns);
    EXPECT_STREQ(mPrefs.mCheckwordsList, "Nouns");
    EXPECT_EQ(Items(profile.GetItems(0)), (std::vector<int>{7}));
    profile.DeleteCheckwordList(verbs);
    // Loading a deleted list is no error; it leaves the items empty and does not keep those of
    // "Nouns".
    profile.LoadCheckwordList(verbs);
    EXPECT_TRUE(profile.GetItems(0)->IsEmpty());
}

TEST_F(LearnerProfileTest, NoteListsLoadCopyRenameAndDelete)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    NotesTable& notes = profile.GetNotesTable();
    // Written directly into the table, behind the profile's back, so the item list does not know
    // of the notes until LoadNoteList reads them.
    notes.SetNote("ABC", "DEFAULT", 4, UnicodeString(u"four"));
    notes.SetNote("ABC", "DEFAULT", 9, UnicodeString(u"nine"));
    UserListInfo& defaults = *profile.GetCurrentNoteList();
    profile.LoadNoteList(defaults);
    EXPECT_EQ(Items(profile.GetItems(1)), (std::vector<int>{4, 9}));
    UnicodeString text;
    EXPECT_EQ(profile.GetNoteText(9, text), 1);
    EXPECT_EQ(std::u16string(text.GetData(), text.GetLength()), u"nine");
    // An item without a note gives 0, one with a note gives 1 and fills the text.
    EXPECT_EQ(profile.GetNoteText(5, text), 0);

    UserListInfo copy("Copy", "ABC", 1, "DEFAULT", 'n');
    profile.CopyNoteList(defaults, copy);
    UserListInfo renamed("Renamed", "ABC", 1, "DEFAULT", 'n');
    profile.LoadNoteList(copy);
    profile.RenameNoteList(renamed);
    // The profile points at the caller's own object and makes no copy of it, so a list given to it
    // has to stay alive as long as it is the current one.
    EXPECT_EQ(profile.GetCurrentNoteList(), &renamed);
    EXPECT_STREQ(mPrefs.mNotesList, "Renamed");
    EXPECT_EQ(Items(profile.GetItems(1)), (std::vector<int>{4, 9}));
    EXPECT_EQ(profile.GetNoteText(4, text), 1);
    profile.LoadNoteList(copy);
    // Renaming moves the notes: the old name is left with none.
    EXPECT_TRUE(profile.GetItems(1)->IsEmpty());

    // The copy had rows of its own, so deleting the original must leave the notes now under
    // "Renamed" untouched.
    profile.DeleteNoteList(defaults);
    profile.LoadNoteList(defaults);
    EXPECT_TRUE(profile.GetItems(1)->IsEmpty());
    profile.LoadNoteList(renamed);
    EXPECT_EQ(Items(profile.GetItems(1)), (std::vector<int>{4, 9}));
}

TEST_F(LearnerProfileTest, TogglingInsertsInOrderAndRemoves)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    Fill(profile.GetItems(2), {5, 9, 20});
    int first = -1;
    int last = -1;
    // True means that the item was added, false below that it was there and has been removed. 12
    // goes between 9 and 20, so it is neither first nor last and both flags become 0.
    EXPECT_TRUE(profile.ToggleListItem(2, 12, first, last));
    EXPECT_EQ(Items(profile.GetItems(2)), (std::vector<int>{5, 9, 12, 20}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(profile.ToggleListItem(2, 12, first, last));
    EXPECT_EQ(Items(profile.GetItems(2)), (std::vector<int>{5, 9, 20}));

    const std::vector<int> toggles = {1, 30, 7, 5, 20, 0, 31};
    for (int item : toggles)
        profile.ToggleListItem(2, item, first, last);
    // Starting from 5, 9, 20: 1, 30 and 7 are added, 5 and 20 were there and go, then 0 and 31 are
    // added at the two ends. This covers adding and removing at the front, in the middle and at
    // the back.
    EXPECT_EQ(Items(profile.GetItems(2)), (std::vector<int>{0, 1, 7, 9, 30, 31}));

    // Fetched before the toggle and read after it, so the item must be added to this same list and
    // not to a replacement.
    WORDLIST* empty = profile.GetItems(0);
    EXPECT_TRUE(profile.ToggleListItem(0, 4, first, last));
    // In an empty list the new item is at both ends at once.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(Items(empty), (std::vector<int>{4}));
}

TEST_F(LearnerProfileTest, FindingAnItemTellsWhereTheSearchEnded)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    int first = -1;
    int last = -1;
    // The flags start at -1, so the 1s expected next must have been written by the call, even
    // though nothing was found.
    EXPECT_FALSE(profile.FindListItem(0, 5, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    Fill(profile.GetItems(0), {5, 9, 20});
    struct Case {
        int item;
        bool found;
        int first;
        int last;
    };
    // The flags tell at which end the search stopped, found or not: 3 lies before the first item
    // and gives 1, 0; 25 lies after the last and gives 0, 1; 7 falls between two items and gives
    // 0, 0. The second 9, asked for after 25, shows that an earlier search leaves no trace.
    const std::vector<Case> cases = {{9, true, 0, 0},  {5, true, 1, 0},   {20, true, 0, 1}, {7, false, 0, 0},
                                     {3, false, 1, 0}, {25, false, 0, 1}, {9, true, 0, 0},  {6, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(profile.FindListItem(0, c.item, first, last), c.found);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

TEST_F(LearnerProfileTest, PreviousAndNextItems)
{
    LearnerProfile profile("DEFAULT");
    ASSERT_TRUE(profile.Open("DEFAULT", "ABC", mPrefs));
    EXPECT_EQ(profile.GetPreviousListItem(0, 5), -1);
    EXPECT_EQ(profile.GetNextListItem(0, 5), -1);
    Fill(profile.GetItems(0), {5, 9});
    int first = -1;
    int last = -1;
    // There is nothing before 5, so the answer stays at the first item; -1 is kept for an empty
    // list or an unknown kind.
    EXPECT_EQ(profile.GetPreviousListItem(0, 5), 5);
    profile.GetNavigationFlags(first, last);
    // These flags run the other way from those of FindListItem: at the first item they are 0 and
    // 1, at the last 1 and 0, telling whether there is somewhere to go back or forward to.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    // The starting number need not be in the list: going back from 100 gives 9, the nearest below
    // it, and going on from 0 gives 5.
    EXPECT_EQ(profile.GetPreviousListItem(0, 100), 9);
    profile.GetNavigationFlags(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(profile.GetNextListItem(0, 5), 9);
    EXPECT_EQ(profile.GetNextListItem(0, 9), 9);
    EXPECT_EQ(profile.GetNextListItem(0, 0), 5);
    EXPECT_EQ(profile.GetNextListItem(7, 0), -1) << "no such kind";
}

TEST_F(LearnerProfileTest, AMissingFactoryFileIsShownAndStopsTheOpen)
{
    fs::remove(mFolder / "CfgData/DefPref.ini");
    LearnerProfile profile("Anna");
    EXPECT_FALSE(profile.Open("Anna", "ABC", mPrefs));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "Need the file\n" + ProgramPath("CfgData\\DefPref.ini") + "\nTo Continue");
    EXPECT_EQ(Shown()[0].caption, "Error");
    // The open stops before the learner's folder is made, so a failed first use leaves no
    // half-made learner behind.
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/Anna"));

    LearnerPreferences copy;
    EXPECT_FALSE(profile.LoadDefaultPreferences(copy));
    // Asking for the default preferences needs the same file and shows a box of its own, the
    // second.
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(LearnerProfileTest, ALearnersReadOnlyPrefsFileIsMadeWritable)
{
    const std::string path = mFolder.Write("CfgData/Anna/Prefs.ini", "[DEFAULT]\r\nVolume=3\r\n");
    ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    LearnerProfile profile("Anna");
    ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
    // There is no [ABC] section yet, so the value comes from [DEFAULT].
    EXPECT_EQ(mPrefs.mVolume, 3);
    EXPECT_FALSE(GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    // An existing file is kept as it is: had it been made anew from the factory file, the list
    // owner would be in it.
    EXPECT_EQ(Value("CfgData/Anna/Prefs.ini", "DEFAULT", "CheckwordsListOwner"), "NotFound");
    EXPECT_TRUE(profile.SavePreferences(mPrefs));
    // Saving writes to the title's section, although the value was read from [DEFAULT].
    EXPECT_EQ(Value("CfgData/Anna/Prefs.ini", "ABC", "Volume"), "3");
}

// Under a strict umask every file and folder a learner's first use and saves make stays the
// learner's own, even the preference files copied from a factory file that everyone may read.
TEST_F(LearnerProfileTest, UnderAStrictUmaskTheLearnersFilesStayPrivate)
{
    // Group and others may read the source, so a copy that took over its permissions would fail
    // the check below.
    fs::permissions(mFolder / "CfgData/DefPref.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // What SetUp made under the ordinary umask is remembered here, so that only new files and
    // folders are judged.
    std::vector<fs::path> before;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mFolder / "CfgData"))
        before.push_back(entry.path());
    // The umask belongs to the whole process, so the old one is kept to be put back. 077 takes
    // away the rights of group and others.
    const mode_t saved = ::umask(077);
    {
        // The block ends before the umask is put back, so anything the profile makes while being
        // destroyed is covered too.
        LearnerProfile profile("Anna");
        ASSERT_TRUE(profile.Open("Anna", "ABC", mPrefs));
        Fill(profile.GetItems(LearnerProfile::kCheckwordItems), {3, 1});
        profile.SaveCheckwordList(UserListInfo("Verbs", "ABC", 1, "Anna", 'c'));
        auto* result = new GameScore;
        result->mGame = "Crosswords";
        result->mTitle = "ABC";
        result->mUser = "Anna";
        result->mScore = 70;
        GameScoreList results;
        results.Append(result);
        profile.GetGameScoreTable().WriteScores(results);
        Fill(profile.GetItems(LearnerProfile::kBookmarkItems), {2});
        EXPECT_TRUE(profile.SaveAndClose("Anna", "ABC", mPrefs, mPrefs.mCheckwordsList, 1));
    }
    ::umask(saved);
    std::vector<std::string> made;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mFolder / "CfgData")) {
        if (std::find(before.begin(), before.end(), entry.path()) != before.end())
            continue;
        made.push_back(fs::relative(entry.path(), mFolder.Path()).string());
        // symlink_status looks at the entry itself and does not follow a link.
        const fs::perms perms = fs::symlink_status(entry.path()).permissions();
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << made.back();
    }
    // Guards against an empty success: without these files the loop above would have had little or
    // nothing to check.
    for (const char* file : {"CfgData/Default/Prefs.ini", "CfgData/Anna/Prefs.ini", "CfgData/Anna/Chkword.DBF",
                             "CfgData/Anna/Bookmark.DBF", "CfgData/GAMESC.DBF"})
        EXPECT_NE(std::find(made.begin(), made.end(), file), made.end()) << file;
}

TEST_F(LearnerProfileTest, DefaultPreferencesComeFromTheFactoryFile)
{
    mFolder.Write("CfgData/DefPref.ini", "[DEFAULT]\r\nVolume=6\r\n[ABC]\r\nVolume=2\r\n");
    LearnerProfile profile("DEFAULT");
    LearnerPreferences copy;
    EXPECT_TRUE(profile.LoadDefaultPreferences(copy));
    // No section is set yet, so [DEFAULT] supplies 6; with the section "ABC" the title's own 2
    // wins.
    EXPECT_EQ(copy.mVolume, 6);
    LearnerPreferences::SetText(copy.mSection, "ABC");
    EXPECT_TRUE(profile.LoadDefaultPreferences(copy));
    EXPECT_EQ(copy.mVolume, 2);
}

TEST_F(LearnerProfileTest, ANameThatCouldLeaveCfgDataMakesNoFolder)
{
    // Both separators, a drive prefix, a control character, and the empty name and ".", which
    // would mean "CfgData" itself.
    const std::vector<std::string> names = {"..", "../Evil", "a\\..\\..\\b", "C:Evil", "a/b", "", ".", "bad\nname"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LearnerProfile profile(name);
        LearnerPreferences prefs;
        EXPECT_FALSE(profile.Open(name, "ABC", prefs));
        EXPECT_TRUE(profile.GetFolder().empty());
        // Closing a profile that never opened counts as success, as there is nothing to save.
        EXPECT_TRUE(profile.SaveAndClose(name, "ABC", prefs, "DEFAULT", 1));
    }
    // "../Evil" would have ended up here, beside "CfgData", and the name with backslashes would
    // have left a folder "a" inside it.
    EXPECT_FALSE(fs::exists(mFolder / "Evil"));
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/a"));
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(mFolder / "CfgData"))
        entries.push_back(e.path().filename().string());
    // directory_iterator promises no order. After sorting, "DefPref.ini" stands before "Default",
    // because capitals come before small letters.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"DefPref.ini", "Default"}));
}

// Names that cannot be a learner's: they make no folder, write no preferences, take no shared
// file's name and leave no [PREF-<name>] section behind, and no box is shown for them.
TEST_F(LearnerProfileTest, AnUnusableNameOpensNothingAndWritesNoRecord)
{
    struct Case {
        std::string name;
        bool usable;
    };
    // The limits on both sides: 255 characters pass and 256 do not, a leading blank passes and a
    // trailing one does not, and a shared file's name is refused in any case, but not without its
    // extension.
    const std::vector<Case> cases = {
        {"Anna", true},
        {" Anna", true},
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
        {" ", false},
        {"Anna ", false},
        {"GAMESC.DBF", false},
        {"gamesc.cdx", false},
        {"DEFPREF.INI", false},
        {"GAMESC", true},
        // The shared folder's name, which only the program's own learner may have.
        {"Default", false},
        {"default", false},
        {"DEFAULT", false},
        {"Defaults", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LearnerProfile::IsUsableName(c.name), c.usable) << "[" << c.name << "]";
    for (const Case& c : cases) {
        // The shared learner's name is skipped because Open accepts it although IsUsableName
        // refuses it, as the end of this test shows.
        if (c.usable || c.name == LearnerService::kSharedLearner)
            continue;
        SCOPED_TRACE(c.name);
        LearnerProfile profile(c.name);
        LearnerPreferences prefs;
        EXPECT_FALSE(profile.Open(c.name, "ABC", prefs));
        EXPECT_TRUE(profile.GetFolder().empty());
        EXPECT_TRUE(profile.SaveAndClose(c.name, "ABC", prefs, "DEFAULT", 1));
    }
    // The shared score table is still a table, and the main INI file holds no learner section.
    LearnerProfile anna("Anna");
    ASSERT_TRUE(anna.Open("Anna", "ABC", mPrefs));
    // A learner folder called "GAMESC.DBF" would have taken this place as a directory.
    EXPECT_TRUE(fs::is_regular_file(mFolder / "CfgData/GAMESC.DBF"));
    const std::string mainIni = mFolder.Read("MRDT.ini");
    // Anna has been opened but not closed or saved, so no section is expected for her either.
    EXPECT_EQ(mainIni.find("[PREF-"), std::string::npos) << mainIni;
    EXPECT_TRUE(Shown().empty());
    // The program's own learner keeps the shared folder.
    LearnerProfile shared(LearnerService::kSharedLearner);
    ASSERT_TRUE(shared.Open(LearnerService::kSharedLearner, "ABC", mPrefs));
    // Both paths are resolved first, so the comparison is about the folder and not about how its
    // path is spelled.
    EXPECT_EQ(platform::ResolvePath(shared.GetFolder()), platform::ResolvePath(ProgramPath("CfgData\\Default")));
}

TEST_F(LearnerProfileTest, ReferenceSizeAndProgramPaths)
{
    LearnerProfile profile("DEFAULT");
    std::string path;
    LearnerProfile::MakeProgramPath("CfgData\\DefPref.ini", path);
    EXPECT_EQ(path, ProgramPath("CfgData\\DefPref.ini"));
    // The size is set in the host's preferences and the result is read from there; the profile
    // need not be opened for this. 0.75 x 30 is 22.5, which is cut to 22 and not rounded up.
    mHost.preferences.mTitleFontSize = 30;
    profile.UpdateReferenceFontSize();
    EXPECT_EQ(mHost.preferences.mReferenceFontSize, 22) << "range 8 to 30: (1 - 0.25) x 30, cut";
}

}  // namespace
