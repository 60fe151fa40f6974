// The web edition in the started program, its learner "ann" logged on: its own title files limited
// to the learner's language pairs as [@Misc] LimitLocal asks, the installation's rule on who may
// change the help settings reaching the grammar panel when a title opens, and the title
// selection's page of server titles showing a title's author introduction fetched by the web
// client.
#include "shell/WebSession.h"
#include "shell/SoundSession.h"
#include "tests/web/WebEditionFixture.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/KestrelView.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/MenuManager.h"
#include "platform/menu/Menu.h"
#include "shell/resource.h"
#include "messages/SoundSessionBlock.h"
#include "platform/ui/MessageBox.h"
#include "screens/TitleSelIds.h"
#include "screens/TitleSelViewV2.h"
#include "screens/TitleDisplayWnd.h"
#include "screens/TitleSelWnd.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/LineInfo.h"
#include "ui/UnicodeStatic.h"
#include "platform/video/testing/TestMovieWriter.h"
#include "tests/support/VideoIndexFixture.h"
#include "video/VideoSegmentFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::set<std::string> Codes(TitleList& list)
{
    std::set<std::string> codes;
    for (CTitleListItem* entry = list.Get('F'); entry; entry = list.Get('N'))
        codes.insert(entry->mTitleCode);
    return codes;
}

struct LimitCase {
    const char* name;
    const char* limitLocal;  // null: not set
    std::set<std::string> listed;
};

// The demo title twice: under its own code, whose "FE" is not one of the learner's pairs, and
// under a code of the learner's pair "EF".
class TwoLocalTitles : public webtest::WebEditionTest {
protected:
    void SetUp() override
    {
        WebEditionTest::SetUp();
        CKestrelView::ResetSharedState();
        PrepareWebProgram(true);
        for (const char* ext : {"QV6", "SN4", "in4", "sg4", "si4", "WSN", "sty"})
            if (std::filesystem::exists(programFolder + "/FE01DEMO." + ext))
                std::filesystem::copy_file(programFolder + "/FE01DEMO." + ext, programFolder + "/EF01DEMO." + ext);
    }
    void TearDown() override
    {
        WebEditionTest::TearDown();
        CKestrelView::ResetSharedState();
    }
};

class LocalTitlesOfTheWebEdition : public TwoLocalTitles, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LocalTitlesOfTheWebEdition, AreThoseOfTheLearnersPairsUnlessLimitLocalIsOff)
{
    if (GetParam().limitLocal)
        WritePrivateProfileString("@Misc", "LimitLocal", GetParam().limitLocal, (programFolder + "/MRDT.ini").c_str());
    ASSERT_TRUE(StartLoggedOn());
    ASSERT_TRUE(Running().HasFrame());
    ASSERT_TRUE(Running().Web().IsLoggedOn());
    EXPECT_EQ(Codes(app->GetTitles()), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(LimitLocal, LocalTitlesOfTheWebEdition,
                         ::testing::Values(LimitCase{"Unset", nullptr, {"EF01DEMO"}},
                                           LimitCase{"Yes", "Y", {"EF01DEMO"}},
                                           LimitCase{"No", "N", {"EF01DEMO", "FE01DEMO"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// [Learners] MultiUserType 1 with a learner other than "DEFAULT": [Force] Ref decides whether the
// learner may change the help settings, and the grammar panel is told so at each title open.
class LearnerRules : public TwoLocalTitles {};

TEST_F(LearnerRules, TellTheGrammarPanelWhetherTheLearnerMayChangeHelpSettings)
{
    const std::string mainIni = programFolder + "/MRDT.ini";
    WritePrivateProfileString("Learners", "MultiUserType", "1", mainIni.c_str());
    ASSERT_TRUE(StartLoggedOn());
    ASSERT_EQ(Services()->GetLearnerName(), "ann");
    auto* grammar = dynamic_cast<GrammarHelpWindow*>(Running().Windows().grammarHelp);
    ASSERT_NE(grammar, nullptr);
    CTitleListItem* entry = app->GetTitles().Get('F');
    ASSERT_NE(entry, nullptr);
    ASSERT_STREQ(entry->mTitleCode, "EF01DEMO");
    for (const char* ref : {"0", "1", "0"}) {
        WritePrivateProfileString("Force", "Ref", ref, mainIni.c_str());
        Services()->GetTitleSession().Entry() = *entry;
        Services()->GetTitleSession().Open(entry->mPath);
        platform::PumpMessages();
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(Running().MayChangePreferences(), ref[0] == '1') << ref;
        EXPECT_EQ(grammar->GetHelpSettingsCopy(), ref[0] == '1' ? 1 : 0) << ref;
    }
}

class ServerTitlesPage : public webtest::WebEditionTest {
protected:
    void SetUp() override
    {
        WebEditionTest::SetUp();
        CKestrelView::ResetSharedState();
        PrepareWebProgram(false);
    }
    void TearDown() override
    {
        WebEditionTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    // The demo title's file as the server hands it out.
    static std::string DemoTitleFile()
    {
        std::ifstream demo(std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(demo), std::istreambuf_iterator<char>());
    }
    // The server with `title`, "ann" logged on and the page of the server's titles shown; its screen.
    TitleSelViewV2* StartOnServerTitles(const webtest::ServerTitle& title)
    {
        server.Servlets().AddTitle(title);
        if (!StartLoggedOn())
            return nullptr;
        auto* screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
        if (!screen)
            return nullptr;
        Running().Window().SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
        platform::PumpMessages();
        return screen;
    }
};

TEST_F(ServerTitlesPage, ShowsTheAuthorsIntroductionTheWebClientFetched)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.authorIntro = "Une histoire \xC3\xA9\x63rite pour vous.";
    server.Servlets().AddTitle(title);
    ASSERT_TRUE(StartLoggedOn());
    ASSERT_EQ(Services()->GetCurrentViewId(), 2);
    auto* screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
    ASSERT_NE(screen, nullptr);

    // The page of the server's titles (its tab command, through the frame), then its first row.
    Running().Window().SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    platform::PumpMessages();
    ASSERT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);
    server.ClearRequests();
    screen->SendMessage(WM_TITLESEL_SELECT_ENTRY, 0, 0);
    platform::PumpMessages();

    bool asked = false;
    for (const std::string& request : server.Requests())
        asked = asked || request.find("/servlet/Title?sku=FE01DEMO&username=ann&authorIntro") != std::string::npos;
    EXPECT_TRUE(asked);
    ASSERT_NE(screen->GetDescription(), nullptr);
    UnicodeString text;
    screen->GetDescription()->GetText(text);
    EXPECT_EQ(text, UnicodeString(u"Une histoire \u00E9crite pour vous."));
}

// The page of the server's titles: each row shows its title's name on the row's one line, under
// its language pair's name, also for a title whose catalogue record names no native language and
// one whose name is huge; the author's introduction is fetched once for a selection and once
// more for the title's opening.
TEST_F(ServerTitlesPage, RowsShowNameAndPairAndTheIntroductionIsFetchedOnce)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.authorIntro = "Une histoire.";
    title.files["qv6"] = DemoTitleFile();
    webtest::ServerTitle huge;
    huge.code = "FE02HUGE";
    huge.catalogue = {{"SKU", "FE02HUGE"}, {"NAME", std::string(10 << 20, 'A')}, {"SOURCELANG", "French"}};
    server.Servlets().AddTitle(huge);
    TitleSelViewV2* screen = StartOnServerTitles(title);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);
    auto introductionsAsked = [this] {
        int asked = 0;
        for (const std::string& request : server.Requests())
            asked += request.find("authorIntro") != std::string::npos ? 1 : 0;
        server.ClearRequests();
        return asked;
    };

    TitleSelWnd* list = screen->GetListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 3);
    const UnicodeString& header = list->GetRow(0)->GetRowText();
    EXPECT_EQ(std::u16string(header.GetData(), header.GetLength()), u"French");
    int demo = -1;
    for (int n = 1; n < 3; ++n) {
        TitleDisplayWnd* row = list->GetRow(n);
        const UnicodeString& text = row->GetRowText();
        ASSERT_GT(text.GetLength(), 0u);
        const LineInfo* second = row->Tools().GetLineEntry(1);
        EXPECT_TRUE(second == nullptr || second->start > 9) << "the row's one line holds its name, not only its indent";
        if (std::string(row->GetCode()) == "FE01DEMO")
            demo = n - 1;
    }
    ASSERT_GE(demo, 0);

    server.ClearRequests();
    screen->SendMessage(WM_TITLESEL_SELECT_ENTRY, static_cast<WPARAM>(demo), 0);
    platform::PumpMessages();
    EXPECT_EQ(introductionsAsked(), 1);
    // A click on the other row, then on the title's row.
    for (int row : {2 - demo, 1 + demo}) {
        list->GetRow(row)->SendMessage(WM_LBUTTONUP, 0, 0);
        platform::AdvanceTime(1000);
        platform::PumpMessages();
        EXPECT_EQ(introductionsAsked(), 1) << row;
    }
    screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, static_cast<WPARAM>(demo), 0);
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    EXPECT_LE(introductionsAsked(), 1);
}

// A title whose files the server cannot give (its file request fails, or the server is gone):
// the learner is told, and the page of server titles comes back with its list and open button.
TEST_F(ServerTitlesPage, AFailedDownloadIsToldAndTheTitleSelectionComesBack)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    // No files: the file request answers 404.
    TitleSelViewV2* screen = StartOnServerTitles(title);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);

    for (const bool serverDown : {false, true}) {
        SCOPED_TRACE(serverDown ? "server down" : "file missing");
        if (serverDown)
            server.AnswerAlways(webtest::ScriptedReply::Close());
        platform::MessageBoxScript::ClearRecord();
        screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
        platform::PumpMessages();

        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        bool told = false;
        for (const auto& box : platform::MessageBoxScript::Shown())
            told = told || box.text == ResourceText(IDS_TITLE_DOWNLOAD_FAILED);
        EXPECT_TRUE(told);
        EXPECT_EQ(Services()->GetCurrentViewId(), 2);
        screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->IsOpening());
        EXPECT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);
        ASSERT_NE(screen->GetListWindow(), nullptr);
        EXPECT_TRUE(screen->GetListWindow()->IsWindowVisible());
        ASSERT_NE(screen->GetOpenButton(), nullptr);
        EXPECT_TRUE(screen->GetOpenButton()->IsWindowVisible());
        // The please-wait notice is gone with the download.
        EXPECT_EQ(FindWindow(nullptr, "Please Wait"), HWND());
    }
}

// A title file that comes cut short, or shorter than it is because the server's Content-Length
// says so: no cut file is kept where the title would be, and the learner reads the one message of
// a failed download, with no path in it.
TEST_F(ServerTitlesPage, ACutTitleFileIsNotKeptAndTheLearnerIsToldOnce)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.files["qv6"] = DemoTitleFile();
    ASSERT_GT(title.files["qv6"].size(), 1000u);
    TitleSelViewV2* screen = StartOnServerTitles(title);
    ASSERT_NE(screen, nullptr);

    const struct {
        const char* what;
        webtest::ScriptedReply reply;
    } cases[] = {
        {"cut short", webtest::ScriptedReply::Cut(1000)},
        {"told shorter", webtest::ScriptedReply::Lying(-1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.AnswerNormally();
        server.AnswerObjectAlways("/servlet/Info?file=qv6", c.reply);
        platform::MessageBoxScript::ClearRecord();
        screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
        ASSERT_NE(screen, nullptr);
        screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
        platform::PumpMessages();

        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        std::vector<std::string> told;
        for (const auto& box : platform::MessageBoxScript::Shown())
            told.push_back(box.text);
        EXPECT_EQ(told, std::vector<std::string>{ResourceText(IDS_TITLE_DOWNLOAD_FAILED)});
        EXPECT_EQ(Services()->GetCurrentViewId(), 2);
        for (const auto& entry : std::filesystem::directory_iterator(programFolder))
            EXPECT_NE(entry.path().stem().string(), "FE01DEMO") << entry.path();
    }
}

// A title downloaded from the page of server titles gets its sound from the server: the frame
// opens the sound session on the web client, not on local sound files.
TEST_F(ServerTitlesPage, ADownloadedTitlesSoundComesFromTheServer)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {
        {"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}, {"SOUND", "x-qv-601"}};
    title.files["qv6"] = DemoTitleFile();
    ASSERT_FALSE(title.files["qv6"].empty());
    TitleSelViewV2* screen = StartOnServerTitles(title);
    ASSERT_NE(screen, nullptr);
    screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
    platform::PumpMessages();

    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    const SoundSessionBlock* block = Running().Sound().GetBlock();
    ASSERT_NE(block, nullptr);
    const int networkSound = block->networkSound;  // copies: the block's fields are packed
    const uint32_t webClient = block->webClientWindow;
    EXPECT_EQ(networkSound, 1);
    EXPECT_NE(webClient, 0u);
}

// The bytes of a file.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Asked(const std::vector<std::string>& requests, const std::string& object)
{
    for (const std::string& request : requests)
        if (request.find(object) != std::string::npos)
            return true;
    return false;
}

// The demo title on the server with a movie per segment: the catalogue names the kinds it holds,
// its segment index travels with the title file, and each segment's movie is fetched when needed.
class ServerTitleWithMovies : public ServerTitlesPage {
protected:
    void AddTitleWithMovies(const std::string& kinds)
    {
        webtest::ServerTitle title;
        title.code = "EF01DEMO";
        title.catalogue = {{"SKU", "EF01DEMO"},  {"NAME", "Demo"},      {"SOURCELANG", "French"},
                           {"FILES", "qv6 su8"}, {"SOUND", "x-qv-601"}, {"VIDEO", "quicktime " + kinds}};
        title.files["qv6"] = Bytes(std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6");
        ASSERT_FALSE(title.files["qv6"].empty());
        const std::string work = folder / "serverfiles";
        std::filesystem::create_directories(work);
        ASSERT_TRUE(testsupport::SaveVideoIndex("EF01DEMO", work + "/", 4));
        title.files["su8"] = Bytes(VideoSegmentFile::FileNameFor("EF01DEMO", work + "/", true, 8));
        ASSERT_FALSE(title.files["su8"].empty());
        platform::video::testing::TestMovieDescription movie;
        movie.width = 160;
        movie.height = 120;
        movie.frames = 15;
        movie.sound = false;
        platform::video::testing::WriteTestMovie(work + "/segment.mov", movie);
        for (int segment = 0; segment < 4; ++segment)
            for (const char* letter : {"n", "s", "p"})
                title.movies[letter + std::to_string(segment)] = Bytes(work + "/segment.mov");
        server.Servlets().AddTitle(title);
    }

    void OpenFromServerPage()
    {
        auto* screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
        ASSERT_NE(screen, nullptr);
        Running().Window().SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
        platform::PumpMessages();
        server.ClearRequests();
        screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
        platform::PumpMessages();
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
    }

    LRESULT SendVideo(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessage(Services()->GetVideoControl(), message, wParam, lParam);
    }
};

struct MovieCase {
    const char* name;
    const char* kinds;
    int level;
    const char* first;   // the request of segment 0's movie
    const char* second;  // the request of segment 2's movie
    const char* file;    // segment 2's movie in "TempMedia"
};

class ServerMovies : public ServerTitleWithMovies, public ::testing::WithParamInterface<MovieCase> {};

// The learner's media level and the kinds the title has choose the movie the open fetches into the
// program folder's "TempMedia"; playing a segment fetches that segment's movie.
TEST_P(ServerMovies, OpeningFetchesTheFirstSegmentsMovieAndPlayingFetchesAnother)
{
    const MovieCase& c = GetParam();
    AddTitleWithMovies(c.kinds);
    WritePrivateProfileString("ann", "MediaLevel", std::to_string(c.level).c_str(),
                              (programFolder + "/QVUser.ini").c_str());
    ASSERT_TRUE(StartLoggedOn());
    OpenFromServerPage();

    EXPECT_TRUE(Asked(server.Requests(), std::string("/servlet/Video?sku=EF01DEMO&") + c.first));
    EXPECT_EQ(SendVideo(WM_VIDEO_IS_OPEN), 1);
    // With its movie open the title starts on the theater screen.
    EXPECT_EQ(Services()->GetCurrentViewId(), 5);

    server.ClearRequests();
    Running().Window().SendMessage(WM_VIDEO_PLAY_SEGMENTS, 2, 2);
    platform::PumpMessages();
    EXPECT_TRUE(Asked(server.Requests(), std::string("/servlet/Video?sku=EF01DEMO&") + c.second));
    EXPECT_TRUE(std::filesystem::exists(programFolder + "/TempMedia/" + c.file));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerMovies,
                         ::testing::Values(MovieCase{"Normal", "normal small poster", 4, "segment=0", "segment=2",
                                                     "nEF01DEMO2.MOV"},
                                           MovieCase{"SmallAtLevelThree", "normal small", 3, "segment=0&small",
                                                     "segment=2&small", "sEF01DEMO2.MOV"}),
                         [](const auto& info) { return std::string(info.param.name); });

// At media level 0 (no media) nothing is fetched and the title opens without video.
TEST_F(ServerTitleWithMovies, AtMediaLevelZeroNoMovieIsFetched)
{
    AddTitleWithMovies("normal small poster");
    WritePrivateProfileString("ann", "MediaLevel", "0", (programFolder + "/QVUser.ini").c_str());
    ASSERT_TRUE(StartLoggedOn());
    OpenFromServerPage();
    EXPECT_FALSE(Asked(server.Requests(), "/servlet/Video"));
    EXPECT_EQ(SendVideo(WM_VIDEO_IS_OPEN), 0);
}

bool MenuHasCommand(HMENU menu, UINT command)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == command)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub && MenuHasCommand(sub, command))
            return true;
    }
    return false;
}

// Logged on, the title selection's tab bar has a tab of the server's titles beside the local
// titles and the reference tools; clicking the tabs (their commands through the frame) turns the
// pages, and the tab of the page shown is the selected one.
TEST_F(ServerTitlesPage, TheServersTitlesHaveATabOfTheirOwn)
{
    webtest::ServerTitle title;
    title.code = "EF01DEMO";
    title.catalogue = {{"SKU", "EF01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    server.Servlets().AddTitle(title);
    ASSERT_TRUE(StartLoggedOn());
    ASSERT_EQ(Services()->GetCurrentViewId(), 2);
    TabWindow* tabs = Services()->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    ASSERT_NE(tabs->GetTab(2), nullptr);
    EXPECT_EQ(tabs->GetTab(2)->GetTabName(), "Server Titles");
    EXPECT_EQ(tabs->GetTab(2)->GetCommand(), ID_TAB_SERVER_TITLES);

    struct Step {
        UINT command;
        int mode;
        int tab;
        size_t rows;
    };
    for (const Step& step : {Step{ID_TAB_SERVER_TITLES, TitleSelViewV2::kWebTitles, 2, 1},
                             Step{ID_TAB_REFERENCE_TOOLS, TitleSelViewV2::kReferenceTools, 1, 0},
                             Step{ID_TAB_SERVER_TITLES, TitleSelViewV2::kWebTitles, 2, 1},
                             Step{ID_TAB_TITLES, TitleSelViewV2::kLocalTitles, 0, 0}}) {
        SCOPED_TRACE(step.command);
        Running().Window().SendMessage(WM_COMMAND, step.command, 0);
        platform::PumpMessages();
        auto* screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetMode(), step.mode);
        EXPECT_EQ(tabs->GetSelectedIndex(), step.tab);
        if (step.mode == TitleSelViewV2::kWebTitles) {
            ASSERT_NE(screen->GetCurrentList(), nullptr);
            EXPECT_EQ(Codes(*screen->GetCurrentList()), std::set<std::string>{"EF01DEMO"});
        }
    }
}

// The account's commands (language pairs, password) are in the help menu while the learner is
// logged on, and not in the local edition.
TEST_F(ServerTitlesPage, TheAccountCommandsAreInTheMenusOnlyWhenLoggedOn)
{
    ASSERT_TRUE(StartLoggedOn());
    HMENU help = Running().Menus().GetTopMenu(MenuManager::kHelpMenu);
    ASSERT_TRUE(help);
    EXPECT_TRUE(MenuHasCommand(help, ID_LANGUAGE_PAIRS));
    EXPECT_TRUE(MenuHasCommand(help, ID_CHANGE_PASSWORD));
    // The last item is the password's, with a separator above the pair.
    EXPECT_EQ(GetMenuItemID(help, GetMenuItemCount(help) - 1), static_cast<UINT>(ID_CHANGE_PASSWORD));
}

class LocalEdition : public shelltest::ShellAppTest {};

TEST_F(LocalEdition, HasNoAccountCommandsAndNoServerTitlesTab)
{
    MakeProgramFolder(false);
    app = std::make_unique<CKestrelApp>();
    app->SetCommandLine({"meridian"});
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(Running().PrepareRun());
    platform::PumpMessages();
    HMENU help = Running().Menus().GetTopMenu(MenuManager::kHelpMenu);
    ASSERT_TRUE(help);
    EXPECT_FALSE(MenuHasCommand(help, ID_LANGUAGE_PAIRS));
    EXPECT_FALSE(MenuHasCommand(help, ID_CHANGE_PASSWORD));
    EXPECT_EQ(GetMenuItemID(help, GetMenuItemCount(help) - 1), 57664u);
    EXPECT_EQ(Services()->GetTabBar()->GetTabCount(), 2);
}

// After the language-pair dialog the server's catalogue is read again, and the page of the
// server's titles shown then lists what the server offers now.
TEST_F(ServerTitlesPage, TheLanguagePairDialogBringsTheServersTitlesUpToDate)
{
    webtest::ServerTitle first;
    first.code = "EF01DEMO";
    first.catalogue = {{"SKU", "EF01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    server.Servlets().AddTitle(first);
    ASSERT_TRUE(StartLoggedOn());
    Running().Window().SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    platform::PumpMessages();
    webtest::ServerTitle second = first;
    second.code = "EF02MORE";
    second.catalogue = {{"SKU", "EF02MORE"}, {"NAME", "More"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    server.Servlets().AddTitle(second);
    server.ClearRequests();

    platform::DialogScript::AddAnswer(IDCANCEL);
    Running().Window().SendMessage(WM_COMMAND, ID_LANGUAGE_PAIRS, 0);
    platform::PumpMessages();

    bool asked = false;
    for (const std::string& request : server.Requests())
        asked = asked || request.find("/servlet/Info?available") != std::string::npos;
    EXPECT_TRUE(asked);
    auto* screen = dynamic_cast<TitleSelViewV2*>(Services()->GetCurrentScreen()->GetScreenWindow());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);
    ASSERT_NE(screen->GetCurrentList(), nullptr);
    EXPECT_EQ(Codes(*screen->GetCurrentList()), (std::set<std::string>{"EF01DEMO", "EF02MORE"}));
}

}  // namespace
