// The web edition in the started program, its learner "ann" logged on: its own title files limited
// to the learner's language pairs as [@Misc] LimitLocal asks, the installation's rule on who may
// change the help settings reaching the grammar panel when a title opens, and the title
// selection's page of server titles showing a title's author introduction fetched by the web
// client.
#include "tests/web/WebEditionFixture.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/UnicodeString.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/KestrelView.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "platform/ui/MessageBox.h"
#include "screens/TitleSelIds.h"
#include "screens/TitleSelViewV2.h"
#include "screens/TitleSelWnd.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/UnicodeStatic.h"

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
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(Frame()->IsLoggedOn());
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
    ASSERT_EQ(Frame()->GetLearnerName(), "ann");
    auto* grammar = dynamic_cast<GrammarHelpWindow*>(Frame()->GetGrammarHelp());
    ASSERT_NE(grammar, nullptr);
    CTitleListItem* entry = app->GetTitles().Get('F');
    ASSERT_NE(entry, nullptr);
    ASSERT_STREQ(entry->mTitleCode, "EF01DEMO");
    for (const char* ref : {"0", "1", "0"}) {
        WritePrivateProfileString("Force", "Ref", ref, mainIni.c_str());
        Frame()->GetCurrentScreen()->SetCurrentTitle(*entry);
        Frame()->OpenTitle(entry->mPath);
        platform::PumpMessages();
        ASSERT_TRUE(app->IsTitleOpen());
        EXPECT_EQ(Frame()->MayChangePreferences(), ref[0] == '1') << ref;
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
};

TEST_F(ServerTitlesPage, ShowsTheAuthorsIntroductionTheWebClientFetched)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.authorIntro = "Une histoire \xC3\xA9\x63rite pour vous.";
    server.Servlets().AddTitle(title);
    ASSERT_TRUE(StartLoggedOn());
    ASSERT_EQ(Frame()->GetCurrentViewId(), 2);
    auto* screen = dynamic_cast<TitleSelViewV2*>(Frame()->GetCurrentScreen()->GetScreenWindow());
    ASSERT_NE(screen, nullptr);

    // The page of the server's titles (its tab command, through the frame), then its first row.
    Frame()->SendMessage(WM_COMMAND, ID_TITLESEL_WEB_FORM, 0);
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

// A title whose files the server cannot give (its file request fails, or the server is gone):
// the learner is told, and the page of server titles comes back with its list and open button.
TEST_F(ServerTitlesPage, AFailedDownloadIsToldAndTheTitleSelectionComesBack)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    server.Servlets().AddTitle(title);  // no files: the file request answers 404
    ASSERT_TRUE(StartLoggedOn());
    auto* screen = dynamic_cast<TitleSelViewV2*>(Frame()->GetCurrentScreen()->GetScreenWindow());
    ASSERT_NE(screen, nullptr);
    Frame()->SendMessage(WM_COMMAND, ID_TITLESEL_WEB_FORM, 0);
    platform::PumpMessages();
    ASSERT_EQ(screen->GetMode(), TitleSelViewV2::kWebTitles);

    for (const bool serverDown : {false, true}) {
        SCOPED_TRACE(serverDown ? "server down" : "file missing");
        if (serverDown)
            server.AnswerAlways(webtest::ScriptedReply::Close());
        platform::MessageBoxScript::ClearRecord();
        screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
        platform::PumpMessages();

        EXPECT_FALSE(app->IsTitleOpen());
        bool told = false;
        for (const auto& box : platform::MessageBoxScript::Shown())
            told = told || box.text == ResourceText(IDS_TITLE_DOWNLOAD_FAILED);
        EXPECT_TRUE(told);
        EXPECT_EQ(Frame()->GetCurrentViewId(), 2);
        screen = dynamic_cast<TitleSelViewV2*>(Frame()->GetCurrentScreen()->GetScreenWindow());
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

// A title downloaded from the page of server titles gets its sound from the server: the frame
// opens the sound session on the web client, not on local sound files.
TEST_F(ServerTitlesPage, ADownloadedTitlesSoundComesFromTheServer)
{
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {
        {"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}, {"SOUND", "x-qv-601"}};
    std::ifstream demo(std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6", std::ios::binary);
    title.files["qv6"] = std::string(std::istreambuf_iterator<char>(demo), std::istreambuf_iterator<char>());
    ASSERT_FALSE(title.files["qv6"].empty());
    server.Servlets().AddTitle(title);
    ASSERT_TRUE(StartLoggedOn());
    auto* screen = dynamic_cast<TitleSelViewV2*>(Frame()->GetCurrentScreen()->GetScreenWindow());
    ASSERT_NE(screen, nullptr);
    Frame()->SendMessage(WM_COMMAND, ID_TITLESEL_WEB_FORM, 0);
    platform::PumpMessages();
    screen->SendMessage(WM_TITLESEL_OPEN_ENTRY, 0, 0);
    platform::PumpMessages();

    ASSERT_TRUE(app->IsTitleOpen());
    const SoundSessionBlock* block = Frame()->GetSoundSession();
    ASSERT_NE(block, nullptr);
    const int networkSound = block->networkSound;  // copies: the block's fields are packed
    const uint32_t webClient = block->webClientWindow;
    EXPECT_EQ(networkSound, 1);
    EXPECT_NE(webClient, 0u);
}

}  // namespace
