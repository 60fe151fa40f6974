// The settings on a fake host, without a frame or a title: the text-size commands step by the
// standard size within the range (smaller in a low window), the learner's sizes and the story
// window's font follow, and the learner's own size is applied only within the range.
#include "platform/window/WndClass.h"
#include "shell/LearnerPreferences.h"
#include "shell/MenuManager.h"
#include "shell/SettingsCommands.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/RecordingWnd.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The frame's side: a frame window of a chosen height, a story window that records its fonts, no
// title, screen or sound session.
class FakeHost : public SettingsCommandsHost {
public:
    testsupport::RecordingWnd frame;
    testsupport::RecordingWnd story;
    std::unique_ptr<LearnerPreferences> prefs = std::make_unique<LearnerPreferences>();
    MenuManager menus;
    testsupport::FakeTitleSession title;
    int panelFontChanges = 0;

    explicit FakeHost(int height)
    {
        frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 800, height), HWND(), 0);
        story.watched = {WM_DISPLAY_SET_LOGFONT};
        story.CreateEx(0, AfxRegisterWndClass(0), "story", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0);
    }
    ~FakeHost() override
    {
        story.DestroyWindow();
        frame.DestroyWindow();
    }

    CWnd* FrameWindow() override { return &frame; }
    LearnerService* GetLearnerProfile() override { return nullptr; }
    LearnerPreferences* GetLearnerPreferences() override { return prefs.get(); }
    TitleSession& GetTitleSession() override { return title.session; }
    SoundSession* GetSound() const override { return nullptr; }
    HWND GetVideoControl() const override { return HWND(); }
    int GetVideoSegmentAnswer() const override { return 0; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    HWND FindStoryWindow() const override { return story.m_hWnd; }
    MenuManager& GetMenus() override { return menus; }
    void ApplyPanelFonts() override { ++panelFontChanges; }
    void HideListeningPalettes() override {}
    void SwitchView(int) override {}
    void RestoreFocus() override {}
};

TEST(SettingsCommands, TextSizeCommandsStepByTheStandardSizeWithinTheRange)
{
    // Without a title the range is 8 to 30 points and the standard size 12; a window 700 pixels
    // high or more keeps the range, a lower one holds the largest size at 30 as well.
    struct Case {
        int from;
        UINT command;
        int want;
    };
    const Case cases[] = {
        {110, ID_TEXT_LARGER, 120},  {120, ID_TEXT_LARGER, 140},   {290, ID_TEXT_LARGER, 300},
        {300, ID_TEXT_LARGER, 300},  {140, ID_TEXT_SMALLER, 120},  {110, ID_TEXT_SMALLER, 100},
        {80, ID_TEXT_SMALLER, 80},   {200, ID_TEXT_STANDARD, 120}, {200, ID_TEXT_SMALLEST, 80},
        {100, ID_TEXT_LARGEST, 300},
    };
    FakeHost host(600);
    SettingsCommands settings(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.command));
        FontManager::SetBaseSize(c.from);
        ASSERT_TRUE(settings.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(FontManager::GetBaseSize(), c.want);
        EXPECT_EQ(host.prefs->mTitleFontSize, c.want / 10);
    }
    int minSize = 0;
    int maxSize = 0;
    settings.GetFontSizeRange(minSize, maxSize);
    EXPECT_EQ(minSize, 8);
    EXPECT_EQ(maxSize, 30);
}

TEST(SettingsCommands, ASizeChangeReachesTheLearnerTheStoryAndThePanels)
{
    FakeHost host(800);
    SettingsCommands settings(host);
    settings.SetTitleFontSize(400);  // held at the largest size
    EXPECT_EQ(FontManager::GetBaseSize(), 300);
    EXPECT_EQ(host.prefs->mTitleFontSize, 30);
    EXPECT_EQ(host.prefs->mReferenceFontSize, LearnerPreferences::ReferenceFontSize(30, 8, 30));
    EXPECT_EQ(host.story.Messages(), std::vector<UINT>{WM_DISPLAY_SET_LOGFONT});
    EXPECT_EQ(host.panelFontChanges, 1);
    // Before the learner is known only the base size changes.
    host.prefs.reset();
    settings.SetTitleFontSize(100);
    EXPECT_EQ(FontManager::GetBaseSize(), 100);
    EXPECT_EQ(host.story.Messages().size(), 1u);
    EXPECT_EQ(host.panelFontChanges, 1);
}

TEST(SettingsCommands, TheLearnersSizeIsAppliedOnlyWithinTheRange)
{
    FakeHost host(800);
    SettingsCommands settings(host);
    struct Case {
        int learnerSize;
        int want;
    };
    for (const Case& c : {Case{14, 140}, Case{40, 300}, Case{5, 110}}) {
        SCOPED_TRACE(c.learnerSize);
        FontManager::SetBaseSize(110);
        host.prefs->mTitleFontSize = c.learnerSize;
        settings.ApplyLearnerFontSize();
        EXPECT_EQ(FontManager::GetBaseSize(), c.want);
    }
}

}  // namespace
