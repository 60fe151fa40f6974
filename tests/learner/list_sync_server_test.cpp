// The list manager's synchronisation end to end: the online list time logs, the web client and the
// protocol test server with its stored lists and stamps. Each of the four ways a list can stand
// (changed here, on the server, on both sides, on neither) and a server that cannot be reached.
#include "ListManagerFixture.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/IniFile.h"
#include "foundation/UtfConversion.h"
#include "learner/ChoiceDlg.h"
#include "learner/ListFile.h"
#include "tests/web/WebClientFixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace list_test;

const char kSep = ListTimeLog::kSeparator;
const std::string kServerStamp = "2026-12-01 10:00:00";
const std::string kStored = std::string("2026-12-01") + kSep + "10:00:00";
const std::string kLater = std::string("2026-12-02") + kSep + "08:00:00";
const std::string kEarlier = std::string("2026-11-01") + kSep + "08:00:00";

std::vector<platform::DialogStep> Answer(int button)
{
    return {[button](CDialog& d) { platform::ClickDialogButton(d, button); }};
}

class ListSyncServerTest : public ListManagerTest {
protected:
    void SetUp() override
    {
        ListManagerTest::SetUp();
        fs::create_directories(mFolder / "TempMedia");
        mServer.SetClasses({{"EJ", "Japanese"}});
        mServer.AddUser("Anna", "pw", {"EJ"});
        mItem = mCatalog.Append(new CTitleListItem());
        mItem->SetTitleCode("T1");
        mClient = std::make_unique<webtest::TestWebClient>();
        ASSERT_TRUE(mClient->CreateClient(&mFrame));
        mClient->SetDialogs(&mDialogs);
        SetLists(mProfile->GetCheckwordLists(), {"DEFAULT*"}, 'c');
        SetLists(mProfile->GetNoteLists(), {"DEFAULT*"}, 'n');
    }
    void TearDown() override
    {
        mClient.reset();
        ListManagerTest::TearDown();
    }
    void Logon(const std::string& server)
    {
        ASSERT_TRUE(mClient->Connect(&mCatalog, "Anna", "pw", server, "", ""));
        mClient->Login();
        mClient->SetCurrentTitle(mItem);
        mManager->SetTargetWindow(mClient->GetSafeHwnd());
        mManager->SetSyncMode(2);
        mManager->RefreshCurrentLists();
        mServer.ClearRequests();
    }

    std::string TimesPath() const { return ProgramPath("CfgData\\Anna\\ListTimes.ini"); }
    void WriteTimes(const std::string& name, const std::string& local, const std::string& last)
    {
        IniFile ini;
        ini.SetFileName(TimesPath().c_str());
        ini.WriteString("T1", ListTimeLog::EntryKey('c', name).c_str(), (local + kSep + last).c_str());
    }
    std::string ReadTimes(const std::string& name)
    {
        IniFile ini;
        ini.SetFileName(TimesPath().c_str());
        char value[200] = {};
        ini.ReadString("T1", ListTimeLog::EntryKey('c', name).c_str(), value, sizeof value);
        return value;
    }
    void AddLocal(const std::string& name, const std::vector<int>& items)
    {
        UserListInfo* list = mProfile->GetCheckwordLists().Append(new UserListInfo(name, "T1", 1, "Anna", 'c'));
        std::vector<int> kept = Items(Checkwords());
        Fill(Checkwords(), items);
        mProfile->SaveCheckwordList(*list);
        Fill(Checkwords(), kept);
    }
    std::vector<int> ItemsOf(const std::string& name)
    {
        mManager->MakeCurrentByName(name, 'c');
        return Items(Checkwords());
    }
    // A list exchange file of these items as the server keeps it: UTF-8.
    std::string ServerText(const std::string& name, const std::vector<int>& items)
    {
        ListFileItemList list;
        for (int item : items) {
            auto* record = list.Append(new ListFileItem);
            record->mItem = item;
            record->mTitleCode = "T1";
        }
        const std::string path = mFolder / "made.DOD";
        ListFile().Write(list, "KS", "FRENCH", "ENGLISH", name, path, "WORD LIST");
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string units(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        std::vector<unsigned char> utf8(units.size() * 3 + 1);
        int32_t written = 0;
        ConvertUtf16ToUtf8(units.data(), units.data() + units.size(), utf8.data(), utf8.data() + utf8.size() - 1,
                           written);
        return std::string(reinterpret_cast<const char*>(utf8.data()), static_cast<size_t>(written));
    }
    // The items of the server's copy of a list.
    std::vector<int> ServerItems(const std::string& name)
    {
        const std::string text = mServer.Servlets().Lists({"Anna", "T1", 'c'}).at(name).text;
        std::vector<char16_t> units(text.size() + 1);
        int32_t written = 0;
        const auto* start = reinterpret_cast<const unsigned char*>(text.data());
        ConvertUtf8ToUtf16(start, start + text.size(), units.data(), units.data() + units.size() - 1, written);
        const std::string path = mFolder / "server.DOD";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(units.data()), written);
        ListFileItemList items;
        ListFile().ReadItems(path, items);
        std::vector<int> out;
        for (ListFileItem* item = items.Get('F'); item; item = items.Get('N'))
            out.push_back(item->mItem);
        return out;
    }
    void ServerList(const std::string& name, const std::vector<int>& items)
    {
        mServer.Servlets().SetList({"Anna", "T1", 'c'}, name, {kServerStamp, ServerText(name, items)});
    }
    // The list requests (sendCheckwords, deleteCheckwords) the server saw, as "VERB name".
    std::vector<std::string> Transfers() const
    {
        std::vector<std::string> out;
        for (const std::string& request : mServer.Requests()) {
            const std::string line = request.substr(0, request.find(" HTTP/"));
            for (const char* key : {"&sendCheckwords=", "&deleteCheckwords="}) {
                const size_t at = line.find(key);
                if (at != std::string::npos)
                    out.push_back(line.substr(0, line.find(' ')) + " " + line.substr(at + std::strlen(key)));
            }
        }
        return out;
    }
    size_t Questions() const
    {
        size_t n = 0;
        for (const auto& shown : platform::DialogScript::Shown())
            n += shown.templateId == ChoiceDlg::kTemplate ? 1 : 0;
        return n;
    }

    webtest::ProtocolServer mServer;
    webtest::ScriptedDialogs mDialogs;
    TitleList mCatalog;
    CTitleListItem* mItem = nullptr;
    std::unique_ptr<webtest::TestWebClient> mClient;
};

TEST_F(ListSyncServerTest, EachListMovesTheWayItsStampsSay)
{
    ServerList("DEFAULT", {});
    WriteTimes("DEFAULT", kStored, kStored);
    for (const char* name : {"Here", "There", "Both", "Same"}) {
        AddLocal(name, {5});
        ServerList(name, {9});
    }
    WriteTimes("Here", kLater, kStored);      // changed only here
    WriteTimes("There", kEarlier, kEarlier);  // changed only on the server
    WriteTimes("Both", kLater, kEarlier);     // changed on both sides
    WriteTimes("Same", kStored, kStored);     // changed on neither
    mServer.Servlets().SetListStamp("2026-12-15 04:00:00");
    Logon(mServer.Address());
    platform::DialogScript::Add(Answer(ChoiceDlg::kFirstButton));  // "Both": keep the local list
    mManager->SyncCheckwordLists();

    EXPECT_EQ(Questions(), 1u);
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"PUT Both", "PUT Here", "GET There"}));
    EXPECT_EQ(ItemsOf("There"), (std::vector<int>{9}));
    EXPECT_EQ(ItemsOf("Same"), (std::vector<int>{5}));
    EXPECT_EQ(ItemsOf("Here"), (std::vector<int>{5}));
    EXPECT_EQ(ReadTimes("There"), kStored + kSep + kStored);
    const auto lists = mServer.Servlets().Lists({"Anna", "T1", 'c'});
    for (const char* name : {"Here", "Both"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lists.at(name).stamp, "2026-12-15 04:00:00");
        EXPECT_EQ(ServerItems(name), (std::vector<int>{5}));
    }
    EXPECT_EQ(ServerItems("There"), (std::vector<int>{9}));
    EXPECT_EQ(lists.at("Same").stamp, kServerStamp);
}

TEST_F(ListSyncServerTest, TheFirstSynchronisationFetchesWhatTheServerHasAndStampsIt)
{
    ServerList("Verbs", {2, 4});
    // A name the server may carry but that is too long to travel as a file: its download fails.
    ServerList(std::string(25, 'L'), {8});
    Logon(mServer.Address());
    mManager->SyncCheckwordLists();
    EXPECT_TRUE(mManager->IsFirstSync());
    EXPECT_EQ(Questions(), 0u);
    EXPECT_EQ(ItemsOf("Verbs"), (std::vector<int>{2, 4}));
    EXPECT_EQ(ReadTimes("Verbs"), kStored + kSep + kStored);
    EXPECT_EQ(ReadTimes(std::string(25, 'L')), "") << "a download that failed writes no stamp";
    const auto lists = mServer.Servlets().Lists({"Anna", "T1", 'c'});
    EXPECT_EQ(lists.count("DEFAULT"), 1u) << "the local DEFAULT list went up";
}

TEST_F(ListSyncServerTest, AnUnreachableServerAsksAndChangesNothing)
{
    AddLocal("Mine", {8});
    WriteTimes("Mine", kLater, kStored);
    Logon("127.0.0.1:" + std::to_string(webtest::ClosedPort()));
    mManager->SyncCheckwordLists();
    EXPECT_EQ(Questions(), 0u);
    EXPECT_NE(Find(mProfile->GetCheckwordLists(), "Mine"), nullptr);
    EXPECT_EQ(ItemsOf("Mine"), (std::vector<int>{8}));
    EXPECT_EQ(ReadTimes("Mine"), kLater + kSep + kStored);
    EXPECT_TRUE(mServer.Requests().empty());
}

// A second computer's first synchronisation: the learner's lists come from the server, and taking
// one leaves the list it replaces as it was, unchanged here: nothing goes back up, every stamp is
// the server's, and the list taken last stays current with its items shown.
TEST_F(ListSyncServerTest, TheFirstSynchronisationOnAnotherComputerKeepsTheLearnersList)
{
    ServerList("DEFAULT", {});
    ServerList("Mine", {3, 7});
    Logon(mServer.Address());
    mManager->SyncCheckwordLists();
    EXPECT_TRUE(mManager->IsFirstSync());
    EXPECT_EQ(Questions(), 0u);
    for (const char* name : {"DEFAULT", "Mine"})
        EXPECT_EQ(ReadTimes(name), kStored + kSep + kStored) << name;
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"GET DEFAULT", "GET Mine"}));
    ASSERT_NE(mProfile->GetCurrentCheckwordList(), nullptr);
    EXPECT_EQ(mProfile->GetCurrentCheckwordList()->mName, "Mine");
    EXPECT_EQ(Items(Checkwords()), (std::vector<int>{3, 7}));
}

// A list the server would not take when the title closed: its stamp says it changed here (the
// server's stamps written at the close pass it over), and the next synchronisation sends it.
TEST_F(ListSyncServerTest, AListNotTakenAtTheCloseGoesUpAtTheNextSynchronisation)
{
    AddLocal("Mine", {8});
    WriteTimes("Mine", kStored, kStored);
    ServerList("Mine", {8});
    Logon(mServer.Address());
    mManager->SyncCheckwordLists();
    ASSERT_TRUE(mManager->MakeCurrentByName("Mine", 'c'));
    // The close comes after the server's last stamp of the list.
    platform::SetFixedLocalTime(2026, 12, 3, 9, 0, 0, 0);
    mServer.AnswerObjectAlways("/servlet/UserList?sku=T1&username=Anna&sendCheckwords",
                               webtest::ScriptedReply::Status(500));
    mServer.ClearRequests();
    mManager->SyncListsAtTitleClose();
    EXPECT_FALSE(Transfers().empty());
    const std::string times = ReadTimes("Mine");
    EXPECT_NE(times.substr(0, kStored.size()), kStored) << times;
    EXPECT_EQ(times.substr(times.size() - kStored.size()), kStored) << times;

    mServer.AnswerNormally();
    mServer.ClearRequests();
    mManager->SyncCheckwordLists();
    const auto transfers = Transfers();
    EXPECT_NE(std::find(transfers.begin(), transfers.end(), "PUT Mine"), transfers.end());
    EXPECT_EQ(Questions(), 0u);
}

}  // namespace
