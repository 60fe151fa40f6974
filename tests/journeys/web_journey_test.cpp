// The web edition (700) as a learner meets it, against the protocol test server on the loopback
// interface: the logon (a wrong password first), the server's titles on their own tab, a title
// downloaded and opened on the theater with its movie from the server, a segment played from the
// server, a check-word marked and the program closed (statistics and lists sent, the learner
// logged out); then a second computer (another program folder) whose first open shows the
// learner's synced check-word list; then a server whose title files do not come.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "learner/UserListInfo.h"
#include "platform/controls/UserInput.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "platform/video/testing/TestMovieWriter.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/WidgetBridge.h"
#include "screens/StoryCtl.h"
#include "sound/SoundMessages.h"
#include "sound/SoundDelivery.h"
#include "sound/SoundSessionBlock.h"
#include "screens/TitleSelViewV2.h"
#include "screens/TitleSelWnd.h"
#include "shell/MainFrame.h"
#include "tools/protocolserver/ProtocolServer.h"
#include "ui/story/StoryWindow.h"
#include "video/VideoSegmentFile.h"
#include "web/LogonDlg.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <chrono>
#include <cstdlib>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

constexpr int kTitleSelection = 2;
constexpr int kReading = 4;
constexpr int kTheater = 5;
constexpr const char* kCode = "EF01DEMO";
constexpr const char* kTitleName = "Server Demo";

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t CountRequests(const webtest::ProtocolServer& server, const std::string& part)
{
    size_t count = 0;
    for (const std::string& request : server.Requests())
        count += request.substr(0, request.find("\r\n")).find(part) != std::string::npos ? 1 : 0;
    return count;
}

// A picture of the main window as the learner sees it, into the folder MT_JOURNEY_PICTURES names
// (none when it is not set): "web-" + name + ".png".
void Picture(Learner& learner, const std::string& name)
{
    const char* folder = std::getenv("MT_JOURNEY_PICTURES");
    if (!folder || !*folder)
        return;
    if (QWidget* widget = platform::WidgetOf(&learner.Frame()))
        widget->grab().save(QString::fromStdString(std::string(folder) + "/web-" + name + ".png"), "PNG");
}

// Lets the dialog run its own messages and timers for a moment, as it does while a learner reads it.
void Settle(CDialog&)
{
    for (int i = 0; i < 20; ++i) {
        platform::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

class WebJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.SetClasses({{"EF", "French"}});
        server.AddUser("ann", "pw", {"EF"});
        server.Servlets().AddTitle(DemoOnTheServer());
    }

    // The demo title under a code of the learner's pair, with a segment index and a movie a segment.
    webtest::ServerTitle DemoOnTheServer()
    {
        webtest::ServerTitle title;
        title.code = kCode;
        title.catalogue = {
            {"SKU", kCode},       {"NAME", kTitleName},  {"SOURCELANG", "French"},     {"TARGETLANG", "English"},
            {"FILES", "qv6 su8"}, {"SOUND", "x-qv-601"}, {"VIDEO", "quicktime normal"}};
        const std::string program = std::string(MT_PROGRAM_DIR) + "/";
        title.files["qv6"] = Bytes(program + "FE01DEMO.QV6");
        // The demo's own segment sounds, as the server hands them out, in their format.
        LocalSoundDelivery sounds;
        SoundMediaPart media;
        media.soundDataPath = program + "FE01DEMO.SN4";
        media.wordIndexPath = program + "FE01DEMO.in4";
        media.segmentDataPath = program + "FE01DEMO.sg4";
        media.segmentIndexPath = program + "FE01DEMO.si4";
        EXPECT_TRUE(sounds.OpenFiles(media));
        for (int segment = 0;; ++segment) {
            const SoundBytes bytes = sounds.GetSegmentSound(segment, segment);
            if (!bytes)
                break;
            title.segmentSounds[segment] = std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.length);
        }
        EXPECT_FALSE(title.segmentSounds.empty());
        for (auto& [key, value] : title.catalogue)
            if (key == "SOUND")
                value = "x-qv-" + std::to_string(sounds.GetSegmentVersion());
        const std::string work = files.Path();
        VideoSegmentFile index;
        VideoMovieInfo info;
        info.name = std::string(kCode) + ".mov";
        info.width = 160;
        info.height = 120;
        info.rate = 30;
        index.SetMovie(info);
        index.SetMovieName(info.name);
        for (int segment = 0; segment < 8; ++segment) {
            VideoSegment record;
            record.segment = segment;
            record.startFrame = segment * 15;
            record.endFrame = segment * 15 + 15;
            record.kind = 2;
            record.stillFrame = -1;
            index.AppendSegment(record);
        }
        index.Save(kCode, work + "/", true, 8);
        title.files["su8"] = Bytes(VideoSegmentFile::FileNameFor(kCode, work + "/", true, 8));
        platform::video::testing::TestMovieDescription movie;
        movie.width = 160;
        movie.height = 120;
        movie.frames = 15;
        movie.sound = false;
        platform::video::testing::WriteTestMovie(work + "/segment.mov", movie);
        for (int segment = 0; segment < 8; ++segment)
            title.movies["n" + std::to_string(segment)] = Bytes(work + "/segment.mov");
        return title;
    }

    // A program folder of edition 700 whose logon goes to the test server.
    void MakeWebEdition(const ProgramFolder& folder) const
    {
        folder.SetIni("@QvConfig", "Edition", "700");
        folder.SetIni("@WebConnect", "Site0", server.Address());
        folder.SetIni("@WebConnect", "ConnectTimeoutMs", "5000");
        folder.SetIni("@WebConnect", "IdleTimeoutMs", "3000");
        WritePrivateProfileString("ann", "SiteName", server.Address().c_str(), (folder / "QVUser.ini").c_str());
    }

    // The logon as the learner types it: a wrong password first when asked, then the right one.
    static RunOptions LogOn(bool wrongPasswordFirst)
    {
        RunOptions options;
        options.beforeStart = [wrongPasswordFirst] {
            std::vector<platform::DialogStep> steps{
                [](CDialog& d) { d.SendMessage(WM_TIMER, LogonDlg::kStartTimer); }, Settle,
                [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_USER_NAME, "ann"); }};
            if (wrongPasswordFirst) {
                steps.push_back([](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_PASSWORD, "bad"); });
                steps.push_back([](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_LOGON); });
                steps.push_back([](CDialog& d) {
                    Settle(d);
                    Learner::Tell("refused", static_cast<LogonDlg&>(d).GetErrorLine().GetText());
                    d.SetDlgItemText(LogonDlg::IDC_PASSWORD, "");
                });
            }
            steps.push_back([](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_PASSWORD, "pw"); });
            steps.push_back([](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_LOGON); });
            steps.push_back(Settle);
            platform::DialogScript::Add(std::move(steps));
        };
        return options;
    }

    webtest::ProtocolServer server;
    testsupport::TempFolder files;
};

// The server's tab, the title's row and the open button, as the learner clicks them; true when a
// title screen shows.
bool OpenServerTitle(Learner& learner)
{
    CWnd* tab = journey::Tab("Server Titles");
    EXPECT_NE(tab, nullptr) << testing::PrintToString(journey::TabNames());
    if (!tab)
        return false;
    learner.Click(*tab);
    CWnd* row = nullptr;
    EXPECT_TRUE(learner.WaitUntil([&] {
        for (CWnd* line : learner.FindAll({"UnicodeStatic"}, learner.ScreenWindow()))
            if (Learner::Text(*line).find(kTitleName) != std::string::npos)
                row = line;
        return row != nullptr;
    })) << "the server's title is not listed";
    if (!row)
        return false;
    learner.Click(*row);
    auto* screen = dynamic_cast<TitleSelViewV2*>(learner.ScreenWindow());
    EXPECT_TRUE(learner.WaitUntil([&] {
        return screen && screen->GetListWindow() && screen->GetListWindow()->GetSelectedRow();
    })) << "the click chose no row";
    CWnd* open = learner.Find({"", -1, "mOpenTitleV2Btn"});
    EXPECT_NE(open, nullptr);
    if (!open)
        return false;
    // A title screen, or the learner told why not.
    const size_t boxes = learner.Boxes().size();
    learner.Click(*open);
    learner.WaitUntil([&] {
        return !learner.Frame().IsOpenInProgress() &&
               (learner.Screen() != kTitleSelection || learner.Boxes().size() > boxes);
    });
    return learner.Screen() != kTitleSelection;
}

int CurrentCheckwordCount(Learner& learner)
{
    LearnerProfile* profile = learner.Frame().GetLearnerProfile();
    WORDLIST* items = profile ? profile->GetItems(LearnerProfile::kCheckwordItems) : nullptr;
    return items ? items->GetCount() : -1;
}

TEST_F(WebJourney, LogOnOpenAServerTitleMarkACheckWordAndFindItOnASecondComputer)
{
    ProgramFolder first;
    MakeWebEdition(first);
    const journey::RunResult run = journey::RunProgram(first, LogOn(true), [](Learner& learner) {
        EXPECT_EQ(learner.Screen(), kTitleSelection);
        EXPECT_EQ(journey::TabNames(), (std::vector<std::string>{"Titles", "Reference Tools", "Server Titles"}));
        Picture(learner, "1-title-selection");
        ASSERT_TRUE(OpenServerTitle(learner));
        Picture(learner, "2-theater");

        // The theater, with the first segment's movie fetched from the server.
        EXPECT_EQ(learner.Screen(), kTheater);
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->IsWindowVisible());
        // The current segment's movie played.
        EXPECT_TRUE(learner.ChooseMenu({"Sound", "Video", "Play Segment"}));
        learner.Pause(1500);

        // The reading screen: a word clicked, its segment played, the word made a check-word.
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr);
        learner.Click(*readingTab);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == kReading; }));
        StoryWindow* story = journey::Story();
        ASSERT_NE(story, nullptr);
        const auto word = journey::OtherWordPlace(*story);
        ASSERT_TRUE(word.has_value());
        learner.ClickAt(*story, word->point);
        EXPECT_TRUE(learner.WaitUntil([&] { return story->GetCurrentItem() == word->item; }));
        StoryCtl* bar = journey::StoryBar();
        ASSERT_NE(bar, nullptr);
        learner.Click(bar->CurSegButton());
        const HWND sound = learner.Frame().GetSoundWindow();
        auto playing = [&] { return ::SendMessage(sound, WM_SOUND_IS_PLAYING, 0, 0) != 0; };
        EXPECT_TRUE(learner.WaitUntil(playing, 5000)) << "the segment did not start";
        EXPECT_TRUE(learner.WaitUntil([&] { return !playing(); })) << "the segment did not play to its end";
        const int before = CurrentCheckwordCount(learner);
        EXPECT_TRUE(learner.ChooseMenu({"Edit", "Check-Word"}));
        EXPECT_TRUE(learner.WaitUntil([&] { return CurrentCheckwordCount(learner) == before + 1; }))
            << before << " -> " << CurrentCheckwordCount(learner);
        Learner::Tell("checkwords", std::to_string(CurrentCheckwordCount(learner)));
        Picture(learner, "3-reading-checkword");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Seen("refused").empty()) << "the wrong password was not refused in the logon dialog";
    EXPECT_EQ(run.Seen("checkwords"), "1");
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
    // Downloaded, its movies and sound from the servlets; at the close the statistics and the lists
    // went up and the learner was logged out.
    EXPECT_EQ(CountRequests(server, std::string("/servlet/Info?file=qv6&sku=") + kCode), 1u);
    EXPECT_GE(CountRequests(server, std::string("/servlet/Video?sku=") + kCode + "&segment=0"), 1u);
    EXPECT_GE(CountRequests(server, std::string("/servlet/Sound?sku=") + kCode + "&segmentStart="), 1u);
    EXPECT_GE(CountRequests(server, "PUT /servlet/UserList?stats"), 1u);
    EXPECT_GE(CountRequests(server, "&sendCheckwords="), 1u);
    EXPECT_EQ(CountRequests(server, "/servlet/User?logout"), 1u);
    EXPECT_EQ(CountRequests(server, "/servlet/User?login"), 2u) << "the wrong password and the right one";

    // A second computer: the first open takes the learner's lists from the server, the marked
    // check-word among them, and shows them.
    ProgramFolder second;
    MakeWebEdition(second);
    server.ClearRequests();
    const journey::RunResult again = journey::RunProgram(second, LogOn(false), [](Learner& learner) {
        ASSERT_TRUE(OpenServerTitle(learner));
        Learner::Tell("checkwords", std::to_string(CurrentCheckwordCount(learner)));
        Picture(learner, "4-second-computer");
    });
    EXPECT_TRUE(again.journeyRan) << again.output;
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.Seen("checkwords"), "1");
    EXPECT_GE(CountRequests(server, "&sendCheckwords="), 1u);
}

// The server stops answering (slow) or drops the connection (down) while the title's files
// come: the learner is told, gets the title selection back, and can leave.
class ServerTroubleJourney : public WebJourney, public ::testing::WithParamInterface<bool> {};

TEST_P(ServerTroubleJourney, DuringTheDownloadGivesTheTitleSelectionBack)
{
    ProgramFolder folder;
    MakeWebEdition(folder);
    server.AnswerObjectAlways("/servlet/Info?file=",
                              GetParam() ? webtest::ScriptedReply::Stall() : webtest::ScriptedReply::Close());
    const std::string trouble = GetParam() ? "slow" : "down";
    const journey::RunResult run = journey::RunProgram(folder, LogOn(false), [trouble](Learner& learner) {
        EXPECT_FALSE(OpenServerTitle(learner) && learner.Screen() != kTitleSelection);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == kTitleSelection; }));
        Learner::Tell("screen", std::to_string(learner.Screen()));
        Picture(learner, "5-server-" + trouble);
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Seen("screen"), "2");
    EXPECT_EQ(run.boxes, std::vector<std::string>{"The title could not be fetched from the Meridian server. Please try "
                                                  "again later."});
}

INSTANTIATE_TEST_SUITE_P(Server, ServerTroubleJourney, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Slow" : "Down"); });

}  // namespace
