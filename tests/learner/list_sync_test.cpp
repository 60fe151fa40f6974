// The list manager's synchronisation with a small fake server (the web client window): the first
// synchronisation, lists on one side only, the stamps of "ListTimes.ini" deciding which side is
// newer, names that differ in letter case, the note kind's keys and the hand-over at title close.
#include "ListManagerFixture.h"

#include "foundation/IniFile.h"
#include "learner/ChoiceDlg.h"
#include "learner/ListFile.h"

#include <map>

namespace {

using namespace list_test;

// The same character joins a date to its time and one stamp to the next, so a full entry reads
// date, time, date, time: the local change first, then the server's stamp.
const char kSep = ListTimeLog::kSeparator;

// The server: its lists per kind letter with their items and stamps, and what it was asked to do.
class FakeServer : public CWnd {
public:
    // The default stamp equals the value the tests call `s`, so a list created here without a date
    // is in step with an entry written as `s`, `s`.
    struct Copy {
        std::vector<int> items;
        std::string date = "2006-10-01";
        std::string time = "10:00:00";
    };

    // The list manager gets this window's handle in SetUp and sends its requests here as messages.
    // lParam carries a pointer: the record set to fill, a file path or, for a deletion, a list
    // name. The result plays the part of an HTTP status, with 200 for success. Deletion is
    // answered for checkword lists only; other messages go to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_WEB_LIST_CHECKWORD_LISTS: return Lists('c', lParam);
        case WM_WEB_LIST_NOTE_LISTS: return Lists('n', lParam);
        case WM_FETCH_CHECKWORD_LIST: return Download('c', lParam);
        case WM_FETCH_NOTE_LIST: return Download('n', lParam);
        case WM_SEND_CHECKWORD_LIST: return Upload('c', lParam);
        case WM_SEND_NOTE_LIST: return Upload('n', lParam);
        case WM_WEB_DELETE_CHECKWORD_LIST: return Delete('c', lParam);
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }

    // Both maps are sorted and compare names byte by byte, so "Verbs" and "verbs" are two lists
    // and capitals come before small letters. Lists() fills the set in this order, which the
    // expected download orders and the order of scripted answers rely on.
    std::map<char, std::map<std::string, Copy>> lists;
    int listAnswer = 200;      // of the list-of-lists request
    int downloadAnswer = 200;  // of a list download
    // Downloads and uploads are noted with the kind letter in front, as in "cVerbs"; deletions
    // hold the bare name.
    std::vector<std::string> downloaded;
    std::vector<std::string> uploaded;
    std::vector<std::string> deleted;

private:
    static std::string NameOf(const std::string& path)
    {
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string
        // is taken as the name. The cut at the last dot then drops only the extension: "a.b.DOD"
        // becomes "a.b".
        const size_t slash = path.find_last_of("\\/");
        const std::string name = path.substr(slash + 1);
        return name.substr(0, name.rfind('.'));
    }
    LRESULT Lists(char kind, LPARAM lParam)
    {
        auto* set = reinterpret_cast<ListTimeRecordList*>(lParam);
        // The set is emptied before the status is looked at, so a failed request hands back no
        // records from an earlier one.
        set->DeleteAll();
        if (listAnswer != 200)
            return listAnswer;
        for (const auto& [name, copy] : lists[kind]) {
            auto* record = set->Append(new ListTimeRecord);
            record->mKind = kind;
            record->mLearner = "Anna";
            record->mTitleCode = "T1";
            record->mListName = name;
            // Both halves of the record hold the server's stamp, since the server knows nothing of
            // local changes.
            record->mStamps = {copy.date, copy.time, copy.date, copy.time};
        }
        return 200;
    }
    LRESULT Delete(char kind, LPARAM lParam)
    {
        const std::string name = reinterpret_cast<const char*>(lParam);
        deleted.push_back(name);
        lists[kind].erase(name);
        return 200;
    }
    LRESULT Download(char kind, LPARAM lParam)
    {
        const std::string path = reinterpret_cast<const char*>(lParam);
        const std::string name = NameOf(path);
        // Noted before the failure check, so a download answered with an error still counts as
        // asked for.
        downloaded.push_back(std::string(1, kind) + name);
        if (downloadAnswer != 200)
            return downloadAnswer;
        ListFileItemList items;
        // operator[] creates a missing list, so a request for an unknown name yields an empty file
        // and 200, not an error.
        for (int item : lists[kind][name].items) {
            auto* record = items.Append(new ListFileItem);
            record->mItem = item;
            record->mTitleCode = "T1";
            record->mNote = UnicodeString(u"from the server");
        }
        ListFile file;
        // The list travels as a file written to the path the caller chose; the status alone goes
        // back through the message, so the file must be complete before the return.
        file.Write(items, "KS", "FRENCH", "ENGLISH", name, path, kind == 'c' ? "WORD LIST" : "NOTE LIST");
        return 200;
    }
    LRESULT Upload(char kind, LPARAM lParam)
    {
        const std::string path = reinterpret_cast<const char*>(lParam);
        uploaded.push_back(std::string(1, kind) + NameOf(path));
        ListFileItemList items;
        ListFile file;
        file.ReadItems(path, items);
        // An upload creates the list if it is new and replaces its items, but leaves the stamp
        // alone: a known list keeps its date and time, a new one gets the defaults.
        Copy& copy = lists[kind][NameOf(path)];
        copy.items.clear();
        for (ListFileItem* item = items.Get('F'); item; item = items.Get('N'))
            copy.items.push_back(item->mItem);
        return 200;
    }
};

// The learner's answer to one synchronisation question.
std::vector<platform::DialogStep> Answer(int button)
{
    return {[button](CDialog& d) { platform::ClickDialogButton(d, button); }};
}

class ListSyncTest : public ListManagerTest {
protected:
    // The base SetUp comes first because it provides the folder, manager and profile used below,
    // and the refresh comes last, once both kinds have their DEFAULT list. No "ListTimes.ini" is
    // written here, so a test that adds no stamps starts as a first synchronisation.
    void SetUp() override
    {
        ListManagerTest::SetUp();
        fs::create_directories(mFolder / "TempMedia");
        ASSERT_TRUE(mServer.CreateMessageOnly("server"));
        mManager->SetTargetWindow(mServer.GetSafeHwnd());
        mManager->SetSyncMode(2);
        SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*"}, 'c');
        SetLists(mProfile->GetNoteLists(), {"DEFAULT*"}, 'n');
        mManager->RefreshCurrentLists();
    }
    void TearDown() override
    {
        mServer.DestroyWindow();
        ListManagerTest::TearDown();
    }

    std::string TimesPath() const { return ProgramPath("CfgData\\Anna\\ListTimes.ini"); }
    // Writes the entry of a list: local change, then the server's stamp at the last synchronisation.
    void WriteTimes(char kind, const std::string& name, const std::string& local, const std::string& last)
    {
        IniFile ini;
        ini.SetFileName(TimesPath().c_str());
        const std::string value = local + kSep + last;
        // The title code is the section, and the kind goes into the key, so a checkword list and a
        // note list of the same name have separate entries.
        ini.WriteString("T1", ListTimeLog::EntryKey(kind, name).c_str(), value.c_str());
    }
    std::string ReadTimes(char kind, const std::string& name)
    {
        IniFile ini;
        ini.SetFileName(TimesPath().c_str());
        // A missing entry reads as an empty string, which the tests take to mean "never stamped".
        // A full entry is 39 characters: two stamps of 19 and the separator between them.
        char value[200] = {};
        ini.ReadString("T1", ListTimeLog::EntryKey(kind, name).c_str(), value, sizeof value);
        return value;
    }
    void AddLocal(const std::string& name, const std::vector<int>& items)
    {
        UserListCollection& lists = mProfile->GetCheckwordLists();
        UserListInfo* list = lists.Append(new UserListInfo(name, "T1", 1, "Anna", 'c'));
        WORDLIST* current = Checkwords();
        // Saving takes its items from the working word list, not from an argument. That list is
        // therefore filled for the save and then put back, so the current list does not end up
        // with the new list's items.
        std::vector<int> kept = Items(current);
        Fill(current, items);
        mProfile->SaveCheckwordList(*list);
        Fill(current, kept);
    }
    std::vector<int> ItemsOf(const std::string& name)
    {
        // Reading a list makes it the current one, so calling this before a synchronisation
        // changes the state that synchronisation starts from.
        mManager->MakeCurrentByName(name, 'c');
        return Items(Checkwords());
    }
    size_t Questions() const
    {
        // Counts the choice dialogs shown since the test began, not since the last
        // synchronisation.
        size_t n = 0;
        for (const auto& shown : platform::DialogScript::Shown())
            n += shown.templateId == ChoiceDlg::kTemplate ? 1 : 0;
        return n;
    }

    FakeServer mServer;
};

TEST_F(ListSyncTest, TheFirstSynchronisationTakesEveryServerListAndAsksAboutLocalOnes)
{
    mServer.lists['c']["Verbs"].items = {2, 4};
    AddLocal("Mine", {8});
    platform::DialogScript::Add(Answer(ChoiceDlg::kFirstButton));  // keep "Mine"
    mManager->SyncCheckwordLists();

    EXPECT_TRUE(mManager->IsFirstSync());
    EXPECT_EQ(Questions(), 1u) << "only the local list that is not DEFAULT";
    EXPECT_EQ(mServer.downloaded, (std::vector<std::string>{"cVerbs"}));
    EXPECT_EQ(mServer.uploaded, (std::vector<std::string>{"cDEFAULT", "cMine"}));
    EXPECT_EQ(mServer.lists['c']["Mine"].items, (std::vector<int>{8}));
    EXPECT_EQ(ItemsOf("Verbs"), (std::vector<int>{2, 4}));
    const std::string stamp = std::string("2006-10-01") + kSep + "10:00:00";
    // A fetched list gets the server's stamp in both halves: nothing has changed on either side
    // since, so the next comparison finds it in step.
    EXPECT_EQ(ReadTimes('c', "Verbs"), stamp + kSep + stamp);
}

struct StampCase {
    const char* name;
    std::string local;  // local change, as stored
    std::string last;   // the server's stamp at the last synchronisation, as stored
    std::string server;
    // 0 for in step, 1 for newer here, 2 for newer on the server, 3 for changed on both sides.
    int expected;
};

TEST_F(ListSyncTest, StampsDecideWhichSideIsNewer)
{
    const std::string s = std::string("2006-10-01") + kSep + "10:00:00";
    // The time of day is later than that of `s` although the stamp is older, so comparing times
    // without dates would give the wrong answer.
    const std::string earlier = std::string("2006-09-30") + kSep + "23:59:59";
    const std::string later = std::string("2006-10-01") + kSep + "10:00:01";
    // In "ChangedOnBothSides" the local stamp, 2 October-style later by one second than `s`, and
    // the server's `s` both differ from the last common stamp, 30 September, hence 3. An
    // unreadable entry counts as a local change, while no entry at all lets the server's list win.
    const std::vector<StampCase> cases = {
        {"InStep", s, s, s, 0},
        {"ChangedHere", later, s, s, 1},
        {"ChangedOnTheServer", earlier, earlier, s, 2},
        {"ChangedOnBothSides", later, earlier, s, 3},
        {"Damaged", "2006-10-01", "x", s, 1},
        {"Missing", "", "", s, 2},
    };
    // If the two paths differed, WriteTimes would fill a file the manager does not read, and the
    // cases below would all run without stamps.
    ASSERT_EQ(mManager->GetListTimesPath(), TimesPath());
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.local.empty())
            WriteTimes('c', c.name, c.local, c.last);
        ListTimeRecord record;
        record.mKind = 'c';
        record.mTitleCode = "T1";
        record.mListName = c.name;
        const size_t sep = c.server.find(kSep);
        record.mStamps = {c.server.substr(0, sep), c.server.substr(sep + 1), c.server.substr(0, sep),
                          c.server.substr(sep + 1)};
        EXPECT_EQ(mManager->CompareListStamps(record), c.expected);
    }
}

TEST_F(ListSyncTest, ListsInStepStayAndChangedOnesMoveTheNewerWay)
{
    const std::string s = std::string("2006-10-01") + kSep + "10:00:00";
    const std::string later = std::string("2006-10-02") + kSep + "08:00:00";
    const std::string earlier = std::string("2006-09-01") + kSep + "08:00:00";
    for (const char* name : {"Same", "Here", "There", "Both"}) {
        // The server's copies hold 9 and the local ones 5, so the items found afterwards tell
        // which side won.
        mServer.lists['c'][name].items = {9};
        AddLocal(name, {5});
    }
    WriteTimes('c', "DEFAULT", s, s);
    // The bare lookup creates an empty DEFAULT with the default stamp. Together with the entry
    // above it puts DEFAULT in step; otherwise it would show up among the transfers.
    mServer.lists['c']["DEFAULT"];
    WriteTimes('c', "Same", s, s);
    WriteTimes('c', "Here", later, s);
    WriteTimes('c', "There", earlier, earlier);
    WriteTimes('c', "Both", later, earlier);
    platform::DialogScript::Add(Answer(ChoiceDlg::kSecondButton));  // "Both": take the server's
    mManager->SyncCheckwordLists();

    // The entries written above mean the stamps already exist, so the rules of a first
    // synchronisation do not apply.
    EXPECT_FALSE(mManager->IsFirstSync());
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(mServer.uploaded, (std::vector<std::string>{"cHere"}));
    EXPECT_EQ(mServer.downloaded, (std::vector<std::string>{"cBoth", "cThere"}));
    EXPECT_EQ(ItemsOf("Same"), (std::vector<int>{5}));
    EXPECT_EQ(ItemsOf("There"), (std::vector<int>{9}));
    EXPECT_EQ(ItemsOf("Both"), (std::vector<int>{9}));
    EXPECT_EQ(mServer.lists['c']["Here"].items, (std::vector<int>{5}));
}

TEST_F(ListSyncTest, AServerOnlyListIsAskedAboutAndALetterCaseMakesAnotherList)
{
    const std::string s = std::string("2006-10-01") + kSep + "10:00:00";
    WriteTimes('c', "DEFAULT", s, s);
    mServer.lists['c']["DEFAULT"];
    AddLocal("Verbs", {5});
    // The stamps do not spare "Verbs" a question: the server has only "verbs", which is a
    // different list, so "Verbs" counts as existing only here.
    WriteTimes('c', "Verbs", s, s);
    mServer.lists['c']["verbs"].items = {9};
    mServer.lists['c']["Gone"].items = {2};
    // The set is in name order: "Gone" is asked first, then "verbs"; then the local "Verbs".
    platform::DialogScript::Add(Answer(ChoiceDlg::kSecondButton));  // "Gone": delete on the server
    platform::DialogScript::Add(Answer(IDCANCEL));                  // "verbs": closed, so kept
    platform::DialogScript::Add(Answer(ChoiceDlg::kFirstButton));   // "Verbs" only here: keep
    mManager->SyncCheckwordLists();

    EXPECT_EQ(Questions(), 3u);
    EXPECT_EQ(mServer.deleted, (std::vector<std::string>{"Gone"}));
    EXPECT_EQ(mServer.downloaded, (std::vector<std::string>{"cverbs"}));
    ASSERT_FALSE(mServer.uploaded.empty());
    EXPECT_EQ(mServer.uploaded[0], "cVerbs");
    EXPECT_EQ(std::count(mServer.uploaded.begin(), mServer.uploaded.end(), "cverbs"), 0);
    EXPECT_EQ(ItemsOf("Verbs"), (std::vector<int>{5})) << "the download of \"verbs\" left it alone";
    EXPECT_EQ(ItemsOf("verbs"), (std::vector<int>{9}));
    EXPECT_NE(Find(mProfile->GetCheckwordLists(), "verbs"), nullptr);
    EXPECT_NE(Find(mProfile->GetCheckwordLists(), "Verbs"), nullptr);
    EXPECT_EQ(Find(mProfile->GetCheckwordLists(), "Gone"), nullptr);
}

TEST_F(ListSyncTest, ALocalOnlyListTheLearnerDeletesGoesWithoutTellingTheLog)
{
    const std::string s = std::string("2006-10-01") + kSep + "10:00:00";
    WriteTimes('c', "DEFAULT", s, s);
    mServer.lists['c']["DEFAULT"];
    AddLocal("Old", {5});
    platform::DialogScript::Add(Answer(ChoiceDlg::kSecondButton));
    mManager->SyncCheckwordLists();
    EXPECT_EQ(Find(mProfile->GetCheckwordLists(), "Old"), nullptr);
    // The server never had "Old", so dropping it locally must cause neither a deletion nor an
    // upload there.
    EXPECT_TRUE(mServer.deleted.empty());
    EXPECT_TRUE(mServer.uploaded.empty());
}

TEST_F(ListSyncTest, NoteListsUseKeysOfTheirOwnAndTheTitleCloseHandsOverBothLists)
{
    mServer.lists['n']["Remarks"].items = {2};
    mManager->SyncNoteLists();
    EXPECT_EQ(mServer.downloaded, (std::vector<std::string>{"nRemarks"}));
    EXPECT_NE(ReadTimes('n', "Remarks"), "");
    EXPECT_EQ(ReadTimes('c', "Remarks"), "");
    UserListInfo* remarks = Find(mProfile->GetNoteLists(), "Remarks");
    ASSERT_NE(remarks, nullptr);
    EXPECT_EQ(remarks->mKind, 'n');
    mProfile->LoadNoteList(*remarks);
    UnicodeString note;
    // The note comes from the text Download() puts on each item, so finding one for item 2 shows
    // that the notes travelled along with the item numbers.
    EXPECT_EQ(mProfile->GetNoteText(2, note), 1);

    mServer.uploaded.clear();
    mManager->SyncListsAtTitleClose();
    ASSERT_EQ(mServer.uploaded.size(), 2u);
    EXPECT_EQ(mServer.uploaded[0], "cDEFAULT");
    // The checkword list is handed over first. For the note list only the kind is checked, not
    // which list was current.
    EXPECT_EQ(mServer.uploaded[1][0], 'n');
}

TEST_F(ListSyncTest, AFailedListOfListsEndsThatKindsSynchronisation)
{
    AddLocal("Mine", {8});
    mServer.lists['c']["Verbs"].items = {2};
    // Any status but 200 leaves the set empty. Taken as a real answer, that would mean a server
    // without lists, and DEFAULT would go up and "Mine" be asked about; the status has to stop
    // both.
    mServer.listAnswer = 12029;
    mManager->SyncCheckwordLists();
    EXPECT_EQ(Questions(), 0u);
    EXPECT_TRUE(mServer.uploaded.empty()) << "not even DEFAULT";
    EXPECT_TRUE(mServer.downloaded.empty());
    EXPECT_TRUE(mServer.deleted.empty());
    EXPECT_NE(Find(mProfile->GetCheckwordLists(), "Mine"), nullptr);
    EXPECT_EQ(Find(mProfile->GetCheckwordLists(), "Verbs"), nullptr);
    // With no file written, the next attempt still counts as a first synchronisation.
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/Anna/ListTimes.ini"));
}

TEST_F(ListSyncTest, ADownloadThatFailedWritesNoStampSoItIsFetchedNextTime)
{
    mServer.lists['c']["Verbs"].items = {2};
    mServer.lists['c']["DEFAULT"];
    // This applies to every download, so DEFAULT, which the server also holds, could not be
    // fetched either.
    mServer.downloadAnswer = 404;
    mManager->SyncCheckwordLists();
    EXPECT_EQ(ReadTimes('c', "Verbs"), "");
    EXPECT_EQ(Find(mProfile->GetCheckwordLists(), "Verbs"), nullptr);

    mServer.downloadAnswer = 200;
    mServer.downloaded.clear();
    mManager->SyncCheckwordLists();
    // Counts "Verbs" alone, because DEFAULT may be fetched in the same run.
    EXPECT_EQ(std::count(mServer.downloaded.begin(), mServer.downloaded.end(), "cVerbs"), 1);
    EXPECT_EQ(ItemsOf("Verbs"), (std::vector<int>{2}));
    EXPECT_NE(ReadTimes('c', "Verbs"), "");
}

TEST_F(ListSyncTest, TheFirstSynchronisationRuleHoldsOnlyForTheTitleWhereTheStampsWereMissing)
{
    mServer.lists['c']["Verbs"].items = {2};
    mServer.lists['n']["Remarks"].items = {4};
    mManager->SyncCheckwordLists();
    // The checkword run has already created the stamp file, so the file's mere presence must not
    // end the first-synchronisation rule before the notes have had their turn.
    ASSERT_TRUE(fs::exists(mFolder / "CfgData/Anna/ListTimes.ini"));
    mManager->SyncNoteLists();  // the same title's notes: still without a question
    EXPECT_EQ(Questions(), 0u);
    EXPECT_EQ(mServer.downloaded, (std::vector<std::string>{"cVerbs", "nRemarks"}));

    // The title opened again: a list new on the server is asked about.
    mServer.lists['c']["Nouns"].items = {8};
    mServer.downloaded.clear();
    platform::DialogScript::Add(Answer(ChoiceDlg::kSecondButton));  // delete it on the server
    // A second checkword run stands for reopening the title. It finds the stamps in place, so
    // "Nouns", which has no entry, leads to a question instead of a silent download.
    mManager->SyncCheckwordLists();
    EXPECT_FALSE(mManager->IsFirstSync());
    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(mServer.deleted, (std::vector<std::string>{"Nouns"}));
    EXPECT_TRUE(mServer.downloaded.empty());
}

}  // namespace
