// The web edition (700) as a learner meets it, against the protocol test server on the loopback
// interface: the logon (a wrong password first), the server's titles on their own tab, a title
// downloaded and opened on the theater with its movie from the server, a segment played from the
// server, a check-word marked and the program closed (statistics and lists sent, the learner
// logged out); then a second computer (another program folder) whose first open shows the
// learner's synced check-word list; then a server whose title files do not come, or drip in far
// slower than is worth waiting for (the window alive and the please-wait counting meanwhile), and
// one whose list servlet drops every request while the title is closed, and the dripping one on a
// learner's desktop (an X server with a window manager); then a new learner who
// registers, chooses a language pair on the way in and adds another from the help menu.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/RealDisplay.h"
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
#include "messages/SoundMessages.h"
#include "sound/SoundDelivery.h"
#include "messages/SoundSessionBlock.h"
#include "screens/TitleSelViewV2.h"
#include "screens/TitleSelWnd.h"
#include "shell/FrameServices.h"
#include "shell/LessonPanels.h"
#include "shell/resource.h"
#include "tools/protocolserver/ProtocolServer.h"
#include "ui/UnicodeListBox.h"
#include "ui/story/StoryWindow.h"
#include "tests/support/VideoIndexFixture.h"
#include "video/VideoSegmentFile.h"
#include "web/AccountDialogs.h"
#include "web/LanguagePairDlg.h"
#include "web/LogonDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <thread>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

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
    if (QWidget* widget = platform::WidgetOf(&learner.Program().Window()))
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

// A mouse click at a point of a window's client area, as the learner makes it inside a dialog (the
// learner of the journey is not there yet while the logon dialog runs).
void ClickInside(CWnd& window, POINT clientPoint)
{
    QWidget* widget = platform::WidgetOf(&window);
    ASSERT_NE(widget, nullptr);
    // The window's widget covers its whole window rectangle.
    POINT screen = clientPoint;
    window.ClientToScreen(&screen);
    RECT place{};
    window.GetWindowRect(&place);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(screen.x - place.left, screen.y - place.top));
    platform::PumpMessages();
}

void ClickCentre(CWnd& window)
{
    RECT client{};
    window.GetClientRect(&client);
    ClickInside(window, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

std::vector<std::string> Rows(UnicodeListBox& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        UnicodeString text;
        list.GetText(i, text);
        // The server's pair names here are plain ASCII.
        std::string row;
        for (uint32_t c = 0; c < text.GetLength(); ++c)
            row += static_cast<char>(text.GetData()[c]);
        rows.push_back(row);
    }
    return rows;
}

// Clicks the row showing `name` in one of the language-pair dialog's lists.
void ClickRow(UnicodeListBox& list, const std::string& name)
{
    const std::vector<std::string> rows = Rows(list);
    const auto row = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(row, rows.end()) << name << " is not listed";
    const int index = static_cast<int>(row - rows.begin());
    const int height = list.GetLineHeight();
    ClickInside(list, POINT{8, index * height + height / 2});
    EXPECT_EQ(list.GetCurSel(), index) << "the click chose another row";
}

// The pair dialog's answer: the learner's pairs as the dialog shows them (told as `key`), `pair`
// clicked among the offered ones and added with the picture button, the learner's pairs told
// again (`key` + "-after"), then OK.
std::vector<platform::DialogStep> AddPair(const std::string& key, const std::string& pair)
{
    auto tellLearnerRows = [](const std::string& told) {
        return [told](CDialog& d) {
            std::string rows;
            for (const std::string& row : Rows(*static_cast<LanguagePairDlg&>(d).GetLearnerList()))
                rows += (rows.empty() ? "" : ",") + row;
            Learner::Tell(told, rows.empty() ? "-" : rows);
        };
    };
    return {tellLearnerRows(key),
            Settle,
            [pair](CDialog& d) { ClickRow(*static_cast<LanguagePairDlg&>(d).GetAvailableList(), pair); },
            [](CDialog& d) { ClickCentre(*static_cast<LanguagePairDlg&>(d).GetAddButton()); },
            Settle,
            tellLearnerRows(key + "-after"),
            [](CDialog& d) { platform::ClickDialogButton(d, IDOK); }};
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
        EXPECT_TRUE(testsupport::SaveVideoIndex(kCode, work + "/", 8));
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

    // The registration as a new learner types it: the new-user box ticked and a name that is taken
    // (refused), then a free name; the language pair chosen in the dialog that follows.
    static RunOptions RegisterNewLearner()
    {
        RunOptions options;
        options.beforeStart = [] {
            platform::DialogScript::Add({
                [](CDialog& d) { d.SendMessage(WM_TIMER, LogonDlg::kStartTimer); },
                Settle,
                [](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_NEW_USER); },
                [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_USER_NAME, "ann"); },
                [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_PASSWORD, "secret"); },
                [](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_LOGON); },
                [](CDialog& d) {
                    Settle(d);
                    Learner::Tell("taken", static_cast<LogonDlg&>(d).GetErrorLine().GetText());
                },
                [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_USER_NAME, "bea"); },
                [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_PASSWORD, "secret"); },
                [](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_LOGON); },
                Settle,
            });
            platform::DialogScript::Add(AddPair("pairs-at-registration", "French"));
        };
        return options;
    }

    webtest::ProtocolServer server;
    testsupport::TempFolder files;
};

// The server's tab clicked and the row of the server's title `name` on it; null (and a failure)
// when it is not listed.
CWnd* ServerTitleRow(Learner& learner, const std::string& name)
{
    CWnd* tab = journey::Tab("Server Titles");
    EXPECT_NE(tab, nullptr) << testing::PrintToString(journey::TabNames());
    if (!tab)
        return nullptr;
    learner.Click(*tab);
    CWnd* row = nullptr;
    EXPECT_TRUE(learner.WaitUntil([&] {
        for (CWnd* line : learner.FindAll({"UnicodeStatic"}, learner.ScreenWindow()))
            if (Learner::Text(*line).find(name) != std::string::npos)
                row = line;
        return row != nullptr;
    })) << "the server's title "
        << name << " is not listed";
    return row;
}

// The server's tab, the title's row and the open button, as the learner clicks them; true when a
// title screen shows.
bool OpenServerTitle(Learner& learner)
{
    CWnd* row = ServerTitleRow(learner, kTitleName);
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
        return !learner.Program().IsOpenInProgress() &&
               (learner.Screen() != VIEW_TITLE_SELECTION || learner.Boxes().size() > boxes);
    });
    return learner.Screen() != VIEW_TITLE_SELECTION;
}

int CurrentCheckwordCount(Learner& learner)
{
    LearnerService* profile = learner.Program().Panels().GetLearnerProfile();
    WORDLIST* items = profile ? profile->GetItems(LearnerProfile::kCheckwordItems) : nullptr;
    return items ? items->GetCount() : -1;
}

TEST_F(WebJourney, LogOnOpenAServerTitleMarkACheckWordAndFindItOnASecondComputer)
{
    ProgramFolder first;
    MakeWebEdition(first);
    const journey::RunResult run = journey::RunProgram(first, LogOn(true), [](Learner& learner) {
        EXPECT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        EXPECT_EQ(journey::TabNames(), (std::vector<std::string>{"Titles", "Reference Tools", "Server Titles"}));
        Picture(learner, "1-title-selection");
        ASSERT_TRUE(OpenServerTitle(learner));
        Picture(learner, "2-theater");

        // The theater, with the first segment's movie fetched from the server.
        EXPECT_EQ(learner.Screen(), VIEW_THEATER);
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->IsWindowVisible());
        // The current segment's movie played.
        EXPECT_TRUE(learner.ChooseMenu({"Sound", "Play Segment Video"}));
        learner.Pause(1500);

        // The reading screen: a word clicked, its segment played, the word made a check-word.
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr);
        learner.Click(*readingTab);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));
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
    EXPECT_EQ(run.Seen("refused"), "Wrong password") << "the wrong password was not refused in the logon dialog";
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

// On a learner's desktop (an X server of the test's own with a window manager): while the title's
// file drips in, the please-wait stands above the main window, uncovered and painted, and a click
// on the main window's tab of local titles is held until the wait is over.
TEST_F(WebJourney, OnALearnersDesktopThePleaseWaitStandsAboveAndAClickWaits)
{
    ProgramFolder folder;
    MakeWebEdition(folder);
    folder.SetIni("@WebConnect", "ReplyTimeoutMs", "4000");
    server.AnswerObjectAlways("/servlet/Info?file=", webtest::ScriptedReply::Slow(20));
    RunOptions options = LogOn(false);
    journey::RealDisplay display(1280, 1024, journey::RealDisplay::Manager::kOpenbox);
    if (!display.Failure().empty())
        GTEST_SKIP() << "no real display for this journey: " << display.Failure();
    display.Apply(options);
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        journey::XScreen screen;
        ASSERT_TRUE(screen.Connected());
        CWnd& frame = learner.Program().Window();
        QWidget* frameWidget = platform::WidgetOf(&frame);
        ASSERT_NE(frameWidget, nullptr);
        struct {
            bool looked = false;
            bool above = false;
            std::vector<std::string> covers;
            std::set<QRgb> colours;
            bool clicked = false;
            bool pageChangedWhileWaiting = false;
        } seen;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!platform::IsBusyWaiting())
                return;
            auto* screenWindow = dynamic_cast<TitleSelViewV2*>(learner.ScreenWindow());
            if (seen.clicked && screenWindow && screenWindow->GetMode() != TitleSelViewV2::kWebTitles)
                seen.pageChangedWhileWaiting = true;
            auto* notice = dynamic_cast<PleaseWaitDlg*>(CWnd::FromHandle(FindWindow(nullptr, "Please Wait")));
            if (seen.looked || !notice || notice->GetWaitText() != "Waiting for the server: 1 s")
                return;
            seen.looked = true;
            QWidget* noticeWidget = platform::WidgetOf(notice);
            if (!noticeWidget)
                return;
            seen.above = screen.Above(*noticeWidget, *frameWidget);
            seen.covers = screen.Covering(*noticeWidget);
            const QImage shown = screen.Grab(QRect(noticeWidget->mapToGlobal(QPoint(0, 0)), noticeWidget->size()));
            for (int y = 0; y < shown.height(); y += 2)
                for (int x = 0; x < shown.width(); x += 2)
                    seen.colours.insert(shown.pixel(x, y));
            if (CWnd* tab = journey::Tab("Titles")) {
                RECT place = Learner::Place(*tab);
                screen.Click(QPoint((place.left + place.right) / 2, (place.top + place.bottom) / 2));
                seen.clicked = true;
            }
        });
        timer.start(100);
        learner.WaitUntil([&] { return frameWidget->windowHandle() && frameWidget->windowHandle()->isExposed(); });
        EXPECT_FALSE(OpenServerTitle(learner));
        timer.stop();
        EXPECT_TRUE(seen.looked) << "no please-wait counted a second";
        EXPECT_TRUE(seen.above) << "the please-wait lies under the main window";
        EXPECT_TRUE(seen.covers.empty()) << testing::PrintToString(seen.covers);
        EXPECT_GE(seen.colours.size(), 3u) << "the please-wait shows no text on the display";
        EXPECT_TRUE(seen.clicked);
        EXPECT_FALSE(seen.pageChangedWhileWaiting) << "a click was taken while the program waited";
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.boxes, std::vector<std::string>{"The title could not be fetched from the Meridian server. Please try "
                                                  "again later."});
}

// A new learner registers (a taken name refused first), chooses a pair in the dialog that the
// registration brings, finds the server's titles, and later adds a second pair through the help
// menu: the server keeps both pairs and the server's page shows what the server offers now.
TEST_F(WebJourney, ANewLearnerRegistersChoosesAPairAndAddsAnotherFromTheHelpMenu)
{
    server.SetClasses({{"EF", "French"}, {"GE", "German"}});
    webtest::ServerTitle more;
    more.code = "GE02MORE";
    more.catalogue = {{"SKU", "GE02MORE"},
                      {"NAME", "More German"},
                      {"SOURCELANG", "German"},
                      {"TARGETLANG", "English"},
                      {"FILES", "qv6"}};
    server.Servlets().AddTitle(more);
    ProgramFolder folder;
    MakeWebEdition(folder);
    const journey::RunResult run = journey::RunProgram(folder, RegisterNewLearner(), [](Learner& learner) {
        EXPECT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        EXPECT_NE(ServerTitleRow(learner, kTitleName), nullptr);
        Picture(learner, "6-new-learner");
        // The account's commands are in the help menu of a logged-on learner.
        const auto pairs = learner.FindMenuItem({"Help", "Language Pairs..."});
        EXPECT_TRUE(pairs && pairs->enabled);
        platform::DialogScript::Add(AddPair("pairs-from-menu", "German"));
        EXPECT_TRUE(learner.ChooseMenu({"Help", "Language Pairs..."}));
        // Back on the server's titles, read again for the learner's pairs.
        EXPECT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        EXPECT_EQ(journey::TabNames(), (std::vector<std::string>{"Titles", "Reference Tools", "Server Titles"}));
        EXPECT_NE(ServerTitleRow(learner, "More German"), nullptr);
        EXPECT_NE(ServerTitleRow(learner, kTitleName), nullptr);
        Picture(learner, "7-second-pair");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Seen("taken"), "User name taken") << "the taken name was not refused in the logon dialog";
    EXPECT_EQ(run.Seen("pairs-at-registration"), "-");
    EXPECT_EQ(run.Seen("pairs-at-registration-after"), "French");
    EXPECT_EQ(run.Seen("pairs-from-menu"), "French");
    EXPECT_EQ(run.Seen("pairs-from-menu-after"), "French,German");
    // French is taught in another language than the interface's, and neither pair's help is in the
    // program folder: the learner was told and went on.
    ASSERT_EQ(run.boxes.size(), 3u) << testing::PrintToString(run.boxes);
    EXPECT_NE(run.boxes[0].find("another language than the program's interface"), std::string::npos);
    EXPECT_NE(run.boxes[1].find("help for French is not installed"), std::string::npos);
    EXPECT_NE(run.boxes[2].find("help for German is not installed"), std::string::npos);
    // The taken name was left as it was; the new learner is on the server with both pairs.
    EXPECT_EQ(server.User("ann").password, "pw");
    ASSERT_TRUE(server.HasUser("bea"));
    EXPECT_EQ(server.User("bea").password, "secret");
    EXPECT_EQ(server.User("bea").classes, (std::vector<std::string>{"EF", "GE"}));
    EXPECT_EQ(CountRequests(server, "/servlet/User?new&username=ann"), 1u);
    EXPECT_EQ(CountRequests(server, "/servlet/User?new&username=bea"), 1u);
    EXPECT_GE(CountRequests(server, "/servlet/User?login&client=Sg&username=bea"), 1u);
    EXPECT_EQ(CountRequests(server, "/servlet/User?logout"), 1u);
    // The catalogue was read again after the second pair went to the server.
    const std::vector<std::string> requests = server.Requests();
    auto last = [&](const std::string& part) {
        size_t found = requests.size();
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].substr(0, requests[i].find("\r\n")).find(part) != std::string::npos)
                found = i;
        return found;
    };
    ASSERT_LT(last("addUserClass&username=bea&userClass=GE"), requests.size());
    EXPECT_LT(last("addUserClass&username=bea&userClass=GE"), last("/servlet/Info?available"));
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
        EXPECT_FALSE(OpenServerTitle(learner) && learner.Screen() != VIEW_TITLE_SELECTION);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TITLE_SELECTION; }));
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

// Watches the program while it waits for the server, through a timer of the window system's own
// (which runs on while the program waits): at each tick it has the main window paint again, and
// it counts the paints of the main window and of the please-wait made during the waits and notes
// what the please-wait's count says. Made once, it lives as long as the program.
class WaitWatcher : public QObject {
public:
    static WaitWatcher& Start(CWnd& frame)
    {
        auto* watcher = new WaitWatcher(platform::WidgetOf(&frame));
        watcher->setParent(qApp);
        return *watcher;
    }

    int ticks = 0;                 // timer ticks during waits for the server
    int framePaints = 0;           // the main window's paints during them
    int pleaseWaitPaints = 0;      // the please-wait's, its controls' included
    std::set<std::string> counts;  // what its count of seconds said
    // Once set, the first count seen is told (as "please-wait-later"): the program may be closing.
    bool tellNextCount = false;

private:
    explicit WaitWatcher(QWidget* frame) : mFrame(frame)
    {
        qApp->installEventFilter(this);
        connect(&mTimer, &QTimer::timeout, this, [this] { Tick(); });
        mTimer.start(100);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !platform::IsBusyWaiting())
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget == mFrame)
            ++framePaints;
        else if (widget && mPleaseWait && (widget == mPleaseWait || mPleaseWait->isAncestorOf(widget)))
            ++pleaseWaitPaints;
        return false;
    }
    void Tick()
    {
        if (!platform::IsBusyWaiting())
            return;
        ++ticks;
        if (mFrame)
            mFrame->update();
        auto* notice = dynamic_cast<PleaseWaitDlg*>(CWnd::FromHandle(FindWindow(nullptr, "Please Wait")));
        mPleaseWait = notice ? platform::WidgetOf(notice) : nullptr;
        if (!notice || !notice->IsWindowVisible() || notice->GetWaitText().empty())
            return;
        if (counts.insert(notice->GetWaitText()).second && counts.size() == 2)
            SavePictures(*notice);
        if (std::exchange(tellNextCount, false))
            Learner::Tell("please-wait-later", notice->GetWaitText());
    }

    // The main window and the please-wait as they are during a wait, into the folder
    // MT_JOURNEY_PICTURES names (none when it is not set).
    void SavePictures(CWnd& notice) const
    {
        const char* folder = std::getenv("MT_JOURNEY_PICTURES");
        if (!folder || !*folder || !mFrame)
            return;
        mFrame->grab().save(QString::fromStdString(std::string(folder) + "/web-waiting-window.png"), "PNG");
        if (QWidget* widget = platform::WidgetOf(&notice))
            widget->grab().save(QString::fromStdString(std::string(folder) + "/web-waiting-please-wait.png"), "PNG");
    }

    QPointer<QWidget> mFrame;
    QPointer<QWidget> mPleaseWait;
    QTimer mTimer;
};

// The server drips the title's file in at 50 bytes a second, far slower than is worth waiting for:
// while the learner waits, the window paints, the please-wait is painted and counts the seconds;
// the wait ends at the reply's time with one message, and the title selection is back.
TEST_F(WebJourney, AServerThatDripsKeepsTheWindowAliveAndEndsWithOneMessage)
{
    ProgramFolder folder;
    MakeWebEdition(folder);
    folder.SetIni("@WebConnect", "ReplyTimeoutMs", "3000");
    server.AnswerObjectAlways("/servlet/Info?file=", webtest::ScriptedReply::Slow(20));
    const journey::RunResult run = journey::RunProgram(folder, LogOn(false), [](Learner& learner) {
        WaitWatcher& watcher = WaitWatcher::Start(learner.Program().Window());
        EXPECT_FALSE(OpenServerTitle(learner));
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TITLE_SELECTION; }));
        auto* screen = dynamic_cast<TitleSelViewV2*>(learner.ScreenWindow());
        EXPECT_TRUE(screen && screen->GetListWindow() && screen->GetListWindow()->IsWindowVisible());
        EXPECT_EQ(FindWindow(nullptr, "Please Wait"), HWND()) << "the please-wait outlived the download";
        Learner::Tell("ticks", std::to_string(watcher.ticks));
        Learner::Tell("frame-paints", std::to_string(watcher.framePaints));
        Learner::Tell("please-wait-paints", std::to_string(watcher.pleaseWaitPaints));
        Learner::Tell("counts", std::to_string(watcher.counts.size()));
        Learner::Tell("count-of-one", watcher.counts.count("Waiting for the server: 1 s") ? "yes" : "no");
        Picture(learner, "8-server-dripping");
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.boxes, std::vector<std::string>{"The title could not be fetched from the Meridian server. Please try "
                                                  "again later."});
    // About three seconds of waiting, a tick every tenth of a second: the window painted at a good
    // share of them, and the please-wait as its count went on.
    EXPECT_GE(std::stoi("0" + run.Seen("ticks")), 10);
    EXPECT_GE(std::stoi("0" + run.Seen("frame-paints")), 5);
    EXPECT_GE(std::stoi("0" + run.Seen("please-wait-paints")), 2);
    EXPECT_GE(std::stoi("0" + run.Seen("counts")), 2);
    EXPECT_EQ(run.Seen("count-of-one"), "yes");
}

// The list servlet drops every request: the title opens without the learner's server lists, and
// closing it (the program ends) tries to send the usage statistics and the lists in vain. The
// please-wait says that work goes on meanwhile; no message comes of it.
TEST_F(WebJourney, ClosingATitleWhileTheServerDropsShowsThePleaseWait)
{
    ProgramFolder folder;
    MakeWebEdition(folder);
    server.AnswerObjectAlways("/servlet/UserList", webtest::ScriptedReply::Close());
    const journey::RunResult run = journey::RunProgram(folder, LogOn(false), [](Learner& learner) {
        WaitWatcher& watcher = WaitWatcher::Start(learner.Program().Window());
        ASSERT_TRUE(OpenServerTitle(learner));
        EXPECT_TRUE(learner.ChooseMenu({"Edit", "Check-Word"}));
        // The learner reads a while: the title's usage time (whole seconds) is then worth sending.
        learner.Pause(1500);
        // The program closes when the journey returns: the please-wait seen then is told.
        watcher.tellNextCount = true;
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << testing::PrintToString(run.boxes);
    EXPECT_GE(CountRequests(server, "PUT /servlet/UserList?stats"), 2u);
    EXPECT_NE(run.Seen("please-wait-later").find("Waiting for the server"), std::string::npos);
}

}  // namespace
