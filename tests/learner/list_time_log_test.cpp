// The list time logs: stamping and forgetting entries of "ListTimes.ini", list transfers through
// the web client and the list manager, the server's list set, and names from outside.
#include "LearnerTestSupport.h"

#include "learner/ListTimeLog.h"
#include "platform/window/Wnd.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using learner_test::ReadBytes;

namespace {

namespace fs = std::filesystem;

// One byte that parts the kind from the name in an entry's key, and the four fields of its value
// from each other.
const std::string kSep = "\xB6";

// A service window that records what it is sent and answers by message number.
class RecordingWnd : public CWnd {
public:
    struct Sent {
        UINT message;
        std::string text;
    };

    // Messages outside 1024 to 1100 go to CWnd, so creating and destroying the window works as
    // usual and leaves no trace in what is recorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < 1024 || message > 1100)
            return CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_WEB_LIST_CHECKWORD_LISTS || message == WM_WEB_LIST_NOTE_LISTS) {
            // The sender passes a list to be filled. It gets a new copy of each record, so the
            // test's own records stay untouched, and the reply is 200 whatever "answer" says.
            auto* lists = reinterpret_cast<ListTimeRecordList*>(lParam);
            for (const ListTimeRecord& r : serverLists)
                lists->Append(new ListTimeRecord(r));
            sent.push_back({message, ""});
            return 200;
        }
        // The other messages carry a C string or null. The text is copied, so it can be checked
        // after the sender's buffer is gone.
        sent.push_back({message, lParam ? reinterpret_cast<const char*>(lParam) : ""});
        return answer;
    }

    std::vector<Sent> sent;
    // The reply to all recorded messages but the two that ask for lists. Tests set 200 on the web
    // window for a transfer that worked, and 0 on the manager for an export that failed.
    LRESULT answer = 1;
    std::vector<ListTimeRecord> serverLists;
};

class ListTimeLogTest : public learner_test::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        fs::create_directories(mFolder / "CfgData/Anna");
        // Set in lower case, while the tests expect the section "[ABC]": the title code is written
        // in capitals.
        SetCurrentTitleCode("abc");
        ASSERT_TRUE(mWeb.CreateMessageOnly("web"));
        ASSERT_TRUE(mManager.CreateMessageOnly("manager"));
    }
    // The windows go first, and the base fixture is taken down last, in the reverse order of
    // SetUp.
    void TearDown() override
    {
        mWeb.DestroyWindow();
        mManager.DestroyWindow();
        ProgramFolderTest::TearDown();
    }

    std::string Folder() const { return ProgramPath("CfgData\\Anna\\"); }
    std::string IniText() const { return ReadBytes(mFolder / "CfgData/Anna/ListTimes.ini"); }
    void WriteIni(const std::string& text) const { mFolder.Write("CfgData/Anna/ListTimes.ini", text); }

    // Gives the log out as its base class, so the tests reach the online and offline behaviour
    // through the same calls. The window handles are taken here, after SetUp has created the
    // windows.
    template <typename Log>
    std::unique_ptr<ListTimeLog> Make(char kind)
    {
        return std::make_unique<Log>(kind, Folder(), "Anna", mWeb.m_hWnd, mManager.m_hWnd);
    }

    // Builds the line as it stands in the file and does not escape the name, so a test with '=' in
    // a name must pass the escaped form.
    static std::string Entry(const std::string& kind, const std::string& name, const std::string& value)
    {
        return kind + kSep + name + "=" + value + "\r\n";
    }
    // The first two fields are the date and time of the change made here, the last two those of
    // the server.
    static std::string Value(const std::string& a, const std::string& b, const std::string& c, const std::string& d)
    {
        return a + kSep + b + kSep + c + kSep + d;
    }

    RecordingWnd mWeb;
    RecordingWnd mManager;
};

TEST_F(ListTimeLogTest, TheLocalEditionsLogDoesNothing)
{
    // The base class itself, with empty paths and null windows: it must not touch either of them.
    ListTimeLog log('c', "", "", HWND{}, HWND{});
    EXPECT_EQ(log.ListChanged("Verbs"), 0);
    EXPECT_EQ(log.Upload("Verbs"), 0);
    EXPECT_EQ(log.UploadCurrentList(), 0);
    EXPECT_EQ(log.FetchCurrentList(), 0);
    ListTimeRecord record;
    record.mTitleCode = "ABC";
    record.mListName = "Verbs";
    EXPECT_EQ(log.WriteServerStamp('c', record), 0);
    log.Fetch("Verbs");
    log.ForgetList("Verbs");
    log.ListLeft("Verbs");
    log.ListDeleted("Verbs");
    log.TitleClosing();
    EXPECT_FALSE(fs::exists(mFolder / "ListTimes.ini"));
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/Anna/ListTimes.ini"));
    EXPECT_TRUE(mWeb.sent.empty());
}

TEST_F(ListTimeLogTest, StampingAListWithoutAnEntryWritesNothing)
{
    auto log = Make<OfflineListTimeLog>('c');
    EXPECT_EQ(log->ListChanged("Verbs"), 0);
    // No entry means nothing to stamp, and the file must not be created for it either.
    EXPECT_FALSE(fs::exists(mFolder / "CfgData/Anna/ListTimes.ini"));
    // A whole entry has four separators, one in the key and three in the value. "Nouns" has only
    // two in all, and "Verbs" is there only for kind 'n', so neither may be stamped.
    WriteIni("[ABC]\r\n" + Entry("c", "Nouns", "2006-01-01" + kSep + "10:00:00") + Entry("n", "Verbs", "x"));
    EXPECT_EQ(log->ListChanged("Nouns"), 0) << "two separators only";
    EXPECT_EQ(log->ListChanged("Verbs"), 0) << "another kind's entry";
}

TEST_F(ListTimeLogTest, StampingKeepsTheServersFields)
{
    WriteIni("[ABC]\r\n" + Entry("c", "Verbs", Value("2006-01-01", "10:00:00", "2006-02-02", "11:11:11")));
    auto log = Make<OfflineListTimeLog>('c');
    // Found without regard to case, and the entry keeps the spelling it has in the file. Only the
    // first two fields take the current date and time.
    EXPECT_EQ(log->ListChanged("verbs"), 1);
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("c", "Verbs", Value("2006-11-05", "14:05:09", "2006-02-02", "11:11:11")));
    EXPECT_EQ(log->GetIniPath(), Folder() + "ListTimes.ini");
    EXPECT_EQ(log->GetExtension(), ".DOD");
}

TEST_F(ListTimeLogTest, ForgettingAListKeepsEveryOtherEntryEvenAfterABadOne)
{
    const std::string value = Value("1", "2", "3", "4");
    // The entries with an empty value and with no separators stand before the one to be removed,
    // so a scan that gave up on a bad entry would never reach it. The same name under kind 'n' and
    // under another title must stay.
    WriteIni("[ABC]\r\n" + Entry("c", "Nouns", value) + Entry("c", "Empty", "") + Entry("c", "Odd", "no separators") +
             Entry("c", "Verbs", value) + Entry("n", "Verbs", value) + Entry("c", "Last", value) + "[XYZ]\r\n" +
             Entry("c", "Verbs", value));
    auto log = Make<OfflineListTimeLog>('c');
    log->ForgetList("Verbs");
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("c", "Nouns", value) + Entry("c", "Empty", "") +
                             Entry("c", "Odd", "no separators") + Entry("n", "Verbs", value) +
                             Entry("c", "Last", value) + "[XYZ]\r\n" + Entry("c", "Verbs", value));

    auto notes = Make<OfflineListTimeLog>('n');
    notes->ListDeleted("Verbs");
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("c", "Nouns", value) + Entry("c", "Empty", "") +
                             Entry("c", "Odd", "no separators") + Entry("c", "Last", value) + "[XYZ]\r\n" +
                             Entry("c", "Verbs", value));
}

TEST_F(ListTimeLogTest, ANameHoldingEqualsOrPercentIsStoredAndParsedBackWhole)
{
    // An '=' in a name would end the key too early, so it is stored as "%3D". The percent sign
    // needs escaping too, or a list really called "%3D" would be read back as "=".
    const std::vector<std::string> names = {"a=b", "100%", "%3D", "=", "plain"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string key = ListTimeLog::EntryKey('c', name);
        EXPECT_EQ(key.find('='), std::string::npos);
        char kind = 0;
        std::string parsed;
        ASSERT_TRUE(ListTimeLog::ParseEntryKey(key, kind, parsed));
        EXPECT_EQ(kind, 'c');
        EXPECT_EQ(parsed, name);
    }
    EXPECT_EQ(ListTimeLog::EntryKey('n', "plain"), "n" + kSep + "plain");

    auto log = Make<OfflineListTimeLog>('c');
    ListTimeRecord record;
    record.mTitleCode = "ABC";
    record.mListName = "a=b";
    record.mStamps = {"2006-03-03", "09:00:00", "2006-03-03", "09:00:00"};
    // Unlike ListChanged, this creates an entry where there is none. The two calls after it must
    // then find it by the plain name "a=b", though the file has "a%3Db".
    EXPECT_EQ(log->WriteServerStamp('c', record), 1);
    EXPECT_EQ(log->ListChanged("a=b"), 1);
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("c", "a%3Db", Value("2006-11-05", "14:05:09", "2006-03-03", "09:00:00")));
    log->ForgetList("a=b");
    EXPECT_EQ(IniText(), "[ABC]\r\n");
}

TEST_F(ListTimeLogTest, UploadWritesTheFileThroughTheManagerAndSendsItThroughTheWebClient)
{
    mWeb.answer = 200;
    auto log = Make<OnlineListTimeLog>('c');
    // The manager writes the file first and the web client then sends it, so both get the same
    // path. The result is the web client's reply.
    EXPECT_EQ(log->Upload("Verbs"), 200);
    const std::string path = ProgramPath("TempMedia\\Verbs.DOD");
    ASSERT_EQ(mManager.sent.size(), 1u);
    EXPECT_EQ(mManager.sent[0].message, WM_SEND_CHECKWORD_LIST);
    EXPECT_EQ(mManager.sent[0].text, path);
    ASSERT_EQ(mWeb.sent.size(), 1u);
    EXPECT_EQ(mWeb.sent[0].message, WM_SEND_CHECKWORD_LIST);
    EXPECT_EQ(mWeb.sent[0].text, path);

    auto notes = Make<OnlineListTimeLog>('n');
    // Online, leaving a list uploads it and makes it the current one. Kind 'n' uses its own
    // message and the ending ".UNL" in place of ".DOD".
    notes->ListLeft("Nouns");
    EXPECT_EQ(notes->GetCurrentName(), "Nouns");
    EXPECT_EQ(mWeb.sent.back().message, WM_SEND_NOTE_LIST);
    EXPECT_EQ(mWeb.sent.back().text, ProgramPath("TempMedia\\Nouns.UNL"));
}

TEST_F(ListTimeLogTest, AnExportThatFailedIsNotUploaded)
{
    mWeb.answer = 200;
    // With 0 from the manager the upload stops there, and the 200 the web client would have given
    // is never asked for.
    mManager.answer = 0;
    auto log = Make<OnlineListTimeLog>('c');
    EXPECT_EQ(log->Upload("Verbs"), 0);
    EXPECT_EQ(mManager.sent.size(), 1u);
    EXPECT_TRUE(mWeb.sent.empty()) << "no stale file goes to the server";
}

TEST_F(ListTimeLogTest, DownloadPassesTheFileToTheManagerOnlyAfterA200)
{
    auto log = Make<OnlineListTimeLog>('n');
    mWeb.answer = 404;
    // Fetch also makes "Verbs" the current list, which is why FetchCurrentList needs no name.
    log->Fetch("Verbs");
    EXPECT_EQ(log->FetchCurrentList(), 404);
    EXPECT_TRUE(mManager.sent.empty());
    mWeb.answer = 200;
    mManager.answer = 1;
    // After a 200 the result is the manager's reply, 1, and no longer the web client's.
    EXPECT_EQ(log->FetchCurrentList(), 1);
    ASSERT_EQ(mManager.sent.size(), 1u);
    EXPECT_EQ(mManager.sent[0].message, WM_FETCH_NOTE_LIST);
    EXPECT_EQ(mManager.sent[0].text, ProgramPath("TempMedia\\Verbs.UNL"));
}

TEST_F(ListTimeLogTest, NamesThatAreTooLongOrCouldLeaveTempMediaAreNotTransferred)
{
    mWeb.answer = 200;
    auto log = Make<OnlineListTimeLog>('c');
    // The name of 22 characters is one over the limit, as the 21 at the end pass. The others hold
    // a step to the parent folder, a path separator, a drive or a control character.
    const std::vector<std::string> names = {std::string(22, 'x'), "..", "../MRDT", "a\\b", "a/b", "C:x", "tab\there"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(log->Upload(name), 0);
        log->Fetch(name);
        // Fetch has no result to check, so the current list is fetched as well: a refused name
        // must not get through by that way either.
        EXPECT_EQ(log->FetchCurrentList(), 0);
    }
    EXPECT_TRUE(mWeb.sent.empty());
    EXPECT_TRUE(mManager.sent.empty());
    EXPECT_EQ(log->Upload(std::string(21, 'x')), 200);
}

TEST_F(ListTimeLogTest, DeletingOnlineAsksTheServerAndForgetsTheEntry)
{
    const std::string value = Value("1", "2", "3", "4");
    WriteIni("[ABC]\r\n" + Entry("c", "Verbs", value) + Entry("n", "Verbs", value));
    auto log = Make<OnlineListTimeLog>('c');
    // The server is given the list's name and not a path. The reply here is 1 and not 200, and the
    // entry is removed all the same; the one of kind 'n' stays.
    log->ListDeleted("Verbs");
    ASSERT_EQ(mWeb.sent.size(), 1u);
    EXPECT_EQ(mWeb.sent[0].message, WM_WEB_DELETE_CHECKWORD_LIST);
    EXPECT_EQ(mWeb.sent[0].text, "Verbs");
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("n", "Verbs", value));
}

TEST_F(ListTimeLogTest, ClosingATitleRecordsTheServersLists)
{
    ListTimeRecord verbs;
    verbs.mTitleCode = "ABC";
    verbs.mListName = "Verbs";
    verbs.mStamps = {"2006-10-01", "08:00:00", "2006-10-01", "08:00:00"};
    ListTimeRecord other = verbs;
    other.mTitleCode = "XYZ";
    other.mListName = "Nouns";
    other.mStamps = {"2006-10-02", "09:30:00", "2006-10-02", "09:30:00"};
    mWeb.serverLists = {verbs, other};
    auto log = Make<OnlineListTimeLog>('n');
    log->TitleClosing();
    ASSERT_EQ(mWeb.sent.size(), 1u);
    EXPECT_EQ(mWeb.sent[0].message, WM_WEB_LIST_NOTE_LISTS);
    EXPECT_EQ(log->GetServerLists().GetCount(), 2);
    // Each record goes under its own title code, not under the current title, and the file and
    // both sections are created on the way.
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("n", "Verbs", Value("2006-10-01", "08:00:00", "2006-10-01", "08:00:00")) +
                             "[XYZ]\r\n" +
                             Entry("n", "Nouns", Value("2006-10-02", "09:30:00", "2006-10-02", "09:30:00")));

    auto offline = Make<OfflineListTimeLog>('n');
    offline->TitleClosing();
    EXPECT_EQ(mWeb.sent.size(), 1u) << "offline, the server is not asked";
}

TEST_F(ListTimeLogTest, OfflineLogsStampWhenAListIsLeftAndTransferNothing)
{
    const std::string value = Value("1", "2", "3", "4");
    WriteIni("[ABC]\r\n" + Entry("c", "Verbs", value));
    auto log = Make<OfflineListTimeLog>('c');
    // Offline, leaving a list only stamps it: fields 1 and 2 become the current date and time,
    // while the server's 3 and 4 stay.
    log->ListLeft("Verbs");
    EXPECT_EQ(IniText(), "[ABC]\r\n" + Entry("c", "Verbs", Value("2006-11-05", "14:05:09", "3", "4")));
    EXPECT_EQ(log->Upload("Verbs"), 0);
    log->Fetch("Verbs");
    // Fetch transfers nothing here, and the current name is still "Verbs" after it.
    EXPECT_EQ(log->GetCurrentName(), "Verbs");
    EXPECT_TRUE(mWeb.sent.empty());
    EXPECT_TRUE(mManager.sent.empty());
}

}  // namespace
