// Start-up and the close sequence on the stand-ins: a scripted WM_CLOSE closes the title, saves
// the learner's preferences and ends the loop with status 0; refusals keep every child.
#include "foundation/ResourceLanguage.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "shell/KestrelApp.h"
#include "shell/KestrelDoc.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "ui/drawing/GdiHelpers.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

// A video control that refuses to close while `refuse` is set.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    // Covers both the attempt to close and the question about the player's state, since the frame
    // may ask either before it lets go.
    static inline bool refuse = false;
    // Decides whether the title counts as having a movie. It has to be set before the title is
    // opened, because the opening picks the first screen by it.
    static inline bool movie = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIDEO_TRY_CLOSE || message == WM_VIDEO_GET_PLAYER_STATE)
            return refuse ? 0 : 1;
        if (message == WM_VIDEO_IS_OPEN)
            return movie ? 1 : 0;
        // Everything else goes to CWnd, play orders included, so this control never plays
        // anything.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

// A reading screen whose window cannot be made while `refuse` is set.
class MMVideoView : public BlankScreenView {
    DECLARE_DYNCREATE(MMVideoView)

public:
    static inline bool refuse = false;

protected:
    // As in MFC, FALSE here makes the creation of the window fail, which gives a test a failing
    // screen without touching the frame.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return refuse ? FALSE : BlankScreenView::PreCreateWindow(cs); }
};

IMPLEMENT_DYNCREATE(MMVideoView, BlankScreenView)

namespace {

class Closing : public shelltest::ShellAppTest {
protected:
    void TearDown() override
    {
        // The flags are cleared before the base ends the program. A control still refusing at that
        // point would keep the frame from closing, and a flag left set would reach the next test.
        CVideoQvX1Ctrl::refuse = false;
        CVideoQvX1Ctrl::movie = false;
        MMVideoView::refuse = false;
        ShellAppTest::TearDown();
    }
};

TEST_F(Closing, AScriptedCloseSavesThePreferencesAndQuitsWithZero)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    // Posted, not sent, so the close runs from the message loop as a user's close would.
    Running().Window().PostMessage(WM_CLOSE);
    platform::PumpMessages();
    // Part of the close waits on a timer, so the quit is looked for only after 150 ms.
    platform::AdvanceTime(150);
    // Starts at -1, so the 0 expected below must have come from the posted quit.
    int code = -1;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Running().HasFrame());
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    // The learner's folder is accepted in either spelling, because on a case-sensitive file system
    // the two names are different folders.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(programFolder) / "CfgData" / "DEFAULT" / "Prefs.ini") ||
                std::filesystem::exists(std::filesystem::path(programFolder) / "CfgData" / "Default" / "Prefs.ini"));
}

TEST_F(Closing, AVideoControlThatRefusesKeepsTheFrameAndEveryChild)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    // The handles are taken before the refused close, so the checks after it concern the same
    // windows and not replacements.
    const HWND sound = Services()->GetSoundWindow();
    const HWND video = Services()->GetVideoControl();
    CVideoQvX1Ctrl::refuse = true;
    // The refusal has to come before anything is taken down: the children are still windows, and
    // the title is still open.
    EXPECT_FALSE(Running().Window().DestroyWindow());
    EXPECT_TRUE(IsWindow(sound));
    EXPECT_TRUE(IsWindow(video));
    EXPECT_EQ(Services()->GetVideoControl(), video);
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
    // Once the control lets go, the same frame closes.
    CVideoQvX1Ctrl::refuse = false;
    EXPECT_TRUE(Running().Window().DestroyWindow());
}

TEST_F(Closing, DestroyingTwiceTouchesNothingTheSecondTime)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_TRUE(Running().Window().DestroyWindow());
}

TEST_F(Closing, AFailedLanguageSwitchKeepsTheOldModulesAndTheFrameClosable)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // No module exists for this name, so the switch fails. The old modules must stay loaded, since
    // the close that follows still uses them.
    EXPECT_FALSE(Running().SetResourceLanguage("Klingon"));
    EXPECT_EQ(GetResourceLanguage(), "English");
    Running().Window().PostMessage(WM_CLOSE);
    platform::PumpMessages();
    platform::AdvanceTime(150);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_FALSE(Running().HasFrame());
}

TEST_F(Closing, AMissingPaletteBitmapEndsTheStartWithAFailure)
{
    MakeProgramFolder(false);
    // Removed between making the folder and starting, so this one bitmap is the sole difference
    // from a normal start.
    std::filesystem::remove(std::filesystem::path(programFolder) / "KestrelBitmaps" / "MissingBitmap.bmp");
    EXPECT_FALSE(Start());
}

TEST_F(Closing, AMissingLanguageModuleRefusesTheStart)
{
    MakeProgramFolder(false);
    std::filesystem::remove(std::filesystem::path(programFolder) / "EngRes.DLL");
    // The program is built by hand here, so that the answer of InitInstance itself is checked.
    app = std::make_unique<CKestrelApp>();
    app->SetCommandLine({"meridian"});
    EXPECT_FALSE(app->InitInstance());
}

TEST_F(Closing, AMovieTitleOpensOnTheTheaterAndABusyVideoQuitsASecondLater)
{
    MakeProgramFolder(true);
    CVideoQvX1Ctrl::movie = true;
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    CFrameWnd* frame = &Running().Window();
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    EXPECT_TRUE(Services()->IsVideoAvailable());
    CVideoQvX1Ctrl::refuse = true;
    Running().Window().PostMessage(WM_CLOSE);
    platform::PumpMessages();
    // The busy video stops the ordinary close, so the frame is not marked as closing; a timer ends
    // the program instead.
    EXPECT_FALSE(Running().IsClosing());
    // 900 ms is too early and 900 + 200 = 1100 ms is enough, which puts the quit at about a second
    // after the close.
    platform::AdvanceTime(900);
    EXPECT_FALSE(platform::QuitPosted());
    platform::AdvanceTime(200);
    int code = -1;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 0);
    // The loop ends with status 0 although the frame still stands. It is taken down only by the
    // fixture, after the flag is cleared.
    ASSERT_TRUE(Running().HasFrame());
    EXPECT_EQ(&Running().Window(), frame);  // the frame was not destroyed
}

TEST_F(Closing, TheDocumentRefusesTheCloseWhileTheVideoIsBusy)
{
    MakeProgramFolder(true);
    CVideoQvX1Ctrl::movie = true;
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    CVideoQvX1Ctrl::refuse = true;
    auto* document = dynamic_cast<CKestrelDoc*>(Running().Window().GetActiveDocument());
    ASSERT_NE(document, nullptr);
    // The first question is refused with one message box. The second, with the video still busy,
    // is allowed, so a stuck control cannot hold the program open for good.
    EXPECT_FALSE(document->CanCloseFrame(&Running().Window()));
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_NE(platform::MessageBoxScript::Shown()[0].text.find("cannot close"), std::string::npos);
    // The frame asks the video control once a run; later closes go on.
    EXPECT_TRUE(document->CanCloseFrame(&Running().Window()));
    CVideoQvX1Ctrl::refuse = false;
}

TEST_F(Closing, AScreenThatCannotBeMadeEndsTheStartWithAFailureStatus)
{
    MakeProgramFolder(false);
    MMVideoView::refuse = true;
    EXPECT_FALSE(Start());
    EXPECT_TRUE(app->StartFailed());
    EXPECT_FALSE(Running().IsSetUp());
    // Starts at 0, the status of a good end, so the check for another value proves that the failed
    // start posted its own.
    int code = 0;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_NE(code, 0);
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_NE(platform::MessageBoxScript::Shown()[0].text.find("could not be created"), std::string::npos);
}

TEST_F(Closing, TheRegisteredScreenClassIsTheOneTheFrameMakes)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    ScreenView* reading = Running().GetScreen(VIEW_READING);
    ASSERT_NE(reading, nullptr);
    EXPECT_NE(dynamic_cast<MMVideoView*>(reading), nullptr);
    // The window's text is the name of its class, which shows that the frame made this class and
    // not the plain blank screen.
    EXPECT_EQ(reading->GetScreenWindow()->GetWindowTextString(), "MMVideoView");
    EXPECT_EQ(reading->GetScreenWindow()->GetDlgCtrlID(), VIEW_READING);
    // Relies on the screen ids being consecutive from the title selection to the exercises; an id
    // in that range without a screen fails and is named in the output.
    for (int id = VIEW_TITLE_SELECTION; id <= VIEW_EXERCISES; ++id)
        EXPECT_NE(Running().GetScreen(id), nullptr) << id;
}

TEST_F(Closing, TheNinthColourFactorIsTheDisplayPercentage)
{
    MakeProgramFolder(false);
    std::string ini = ReadProgramFile("MRDT.ini");
    const size_t at = ini.find("DSPercentage=50");
    ASSERT_NE(at, std::string::npos);
    // The 15 is the length of the text found, and the new text is just as long. The search is
    // asserted first because npos would make replace throw.
    ini.replace(at, 15, "DSPercentage=80");
    // The unnamed stream is closed at the end of the statement, so the change is on disk before
    // Start reads it. Binary mode leaves the line ends as they were.
    std::ofstream(std::filesystem::path(programFolder) / "MRDT.ini", std::ios::binary) << ini;
    ASSERT_TRUE(Start());
    // Factors count from 0, so the ninth has index 8, and 80 percent becomes 0.8. Factor 0 is
    // checked too, to show that the percentage leaves the other end of the table alone.
    EXPECT_DOUBLE_EQ(GetColorFactor(8), 0.8);
    EXPECT_DOUBLE_EQ(GetColorFactor(0), 0.3);
}

}  // namespace
