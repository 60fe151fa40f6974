// The lesson windows without a frame or the screens library: with no panel class registered,
// hidden blank windows stand in for the three panels over the window given (the check-words one
// transparent), no bars are made, the fold flags start all open and stay the run's, and a frame
// that has no window makes the panels fail.
#include "platform/Geometry.h"
#include "shell/LessonWindows.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class LessonWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 800, 600), HWND(), 0));
    }
    void TearDown() override
    {
        windows.Destroy();
        frame.DestroyWindow();
    }

    testsupport::RecordingWnd frame;
    LessonWindows windows;
};

TEST_F(LessonWindowsTest, BlankPanelsStandInForUnregisteredOnesOverTheFrame)
{
    windows.CreatePanels(&frame);
    windows.CreateBars(&frame);
    EXPECT_EQ(windows.GetBars(), nullptr);
    struct Case {
        const char* name;
        CWnd* panel;
        bool transparent;
    };
    const Case cases[] = {{"translation", windows.GetTranslationHelp(), false},
                          {"grammar", windows.GetGrammarHelp(), false},
                          {"check words", windows.GetCheckWords(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.panel, nullptr);
        ASSERT_NE(c.panel->GetSafeHwnd(), HWND());
        EXPECT_EQ(c.panel->GetParent(), &frame);
        EXPECT_EQ(c.panel->GetDlgCtrlID(), IDC_LESSON_PANEL);
        EXPECT_FALSE(c.panel->IsWindowVisible());
        EXPECT_EQ((c.panel->GetExStyle() & WS_EX_TRANSPARENT) != 0, c.transparent);
    }
    // The labels of blank panels are nothing to reset.
    windows.ResetLabels();

    const HWND checkWords = windows.GetCheckWords()->GetSafeHwnd();
    windows.Destroy();
    EXPECT_EQ(windows.GetTranslationHelp(), nullptr);
    EXPECT_EQ(windows.GetGrammarHelp(), nullptr);
    EXPECT_EQ(windows.GetCheckWords(), nullptr);
    EXPECT_FALSE(::IsWindow(checkWords));
}

TEST_F(LessonWindowsTest, TheFoldFlagsStartOpenAndStayTheRuns)
{
    uint8_t* flags = windows.GetFoldFlags();
    for (int part = 0; part < 25; ++part)
        EXPECT_EQ(flags[part], 1) << part;
    flags[3] = 0;
    windows.CreatePanels(&frame);
    windows.Destroy();
    EXPECT_EQ(windows.GetFoldFlags(), flags);
    EXPECT_EQ(windows.GetFoldFlags()[3], 0);
}

TEST_F(LessonWindowsTest, PanelsWithoutAFrameWindowAreAnError)
{
    testsupport::RecordingWnd noWindow;
    EXPECT_THROW(windows.CreatePanels(&noWindow), std::runtime_error);
}

}  // namespace
