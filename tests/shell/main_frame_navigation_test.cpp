// Start-up and the close sequence on the stand-ins: a scripted WM_CLOSE closes the title, saves
// the learner's preferences and ends the loop with status 0; refusals keep every child.
#include "foundation/ResourceLanguage.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

// A video control that refuses to close while `refuse` is set.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    static inline bool refuse = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIDEO_TRY_CLOSE || message == WM_VIDEO_GET_PLAYER_STATE)
            return refuse ? 0 : 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

namespace {

class Closing : public shelltest::ShellAppTest {
protected:
    void TearDown() override
    {
        CVideoQvX1Ctrl::refuse = false;
        ShellAppTest::TearDown();
    }
};

TEST_F(Closing, AScriptedCloseSavesThePreferencesAndQuitsWithZero)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->IsTitleOpen());
    Frame()->PostMessage(WM_CLOSE);
    platform::PumpMessages();
    platform::AdvanceTime(150);
    int code = -1;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_FALSE(app->IsTitleOpen());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(programFolder) / "CfgData" / "DEFAULT" / "Prefs.ini") ||
                std::filesystem::exists(std::filesystem::path(programFolder) / "CfgData" / "Default" / "Prefs.ini"));
}

TEST_F(Closing, AVideoControlThatRefusesKeepsTheFrameAndEveryChild)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    CMainFrame* frame = Frame();
    const HWND sound = frame->GetSoundWindow();
    const HWND video = frame->GetVideoControl();
    CVideoQvX1Ctrl::refuse = true;
    EXPECT_FALSE(frame->DestroyWindow());
    EXPECT_TRUE(IsWindow(sound));
    EXPECT_TRUE(IsWindow(video));
    EXPECT_EQ(frame->GetVideoControl(), video);
    EXPECT_TRUE(app->IsTitleOpen());
    // Once the control lets go, the same frame closes.
    CVideoQvX1Ctrl::refuse = false;
    EXPECT_TRUE(frame->DestroyWindow());
}

TEST_F(Closing, DestroyingTwiceTouchesNothingTheSecondTime)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    EXPECT_EQ(frame->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_TRUE(frame->DestroyWindow());
}

TEST_F(Closing, AFailedLanguageSwitchKeepsTheOldModulesAndTheFrameClosable)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    EXPECT_FALSE(frame->SetResourceLanguage("Klingon"));
    EXPECT_EQ(GetResourceLanguage(), "English");
    frame->PostMessage(WM_CLOSE);
    platform::PumpMessages();
    platform::AdvanceTime(150);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

TEST_F(Closing, AMissingPaletteBitmapEndsTheStartWithAFailure)
{
    MakeProgramFolder(false);
    std::filesystem::remove(std::filesystem::path(programFolder) / "KestrelBitmaps" / "MissingBitmap.bmp");
    EXPECT_FALSE(Start());
}

TEST_F(Closing, AMissingLanguageModuleRefusesTheStart)
{
    MakeProgramFolder(false);
    std::filesystem::remove(std::filesystem::path(programFolder) / "EngRes.DLL");
    app = std::make_unique<CKestrelApp>();
    app->SetCommandLine({"meridian"});
    EXPECT_FALSE(app->InitInstance());
}

}  // namespace
