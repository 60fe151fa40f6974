// What a screen switch does to the frame's shared windows on the started program with the demo
// title: the listening palettes close, slow sound ends, and the video bar, story bar and controls
// window go onto the new screen, and the story is wrapped to its new width at once. Leaving the
// application hides the palettes too, and closing hides the shared windows before the frame goes.
// A long title's story, laid out in steps after a switch, shows its last line at the thumb's end.

// The story window's messages before the shell's resource names, which define some of them again.
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

#include "platform/window/MessageLoop.h"
#include "platform/window/ScrollBar.h"
#include "shell/SoundSession.h"
#include "shell/FrameBars.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class FrameSwitch : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_NE(Running().Windows().bars, nullptr);
    }
};

TEST_F(FrameSwitch, PalettesCloseSlowSoundEndsAndTheBarsMoveWithTheScreen)
{
    FrameServices* frame = Services();
    FrameBars* bars = Running().Windows().bars;
    frame->SwitchView(VIEW_TEXT);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_TOGGLE_SLOW_SOUND, 0);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_SLOW_PALETTE_BUTTON, 0);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_WORD_SPACE_PALETTE, 0);
    ASSERT_TRUE(Running().Sound().IsSlowSoundOn());
    ASSERT_TRUE(bars->SlowSoundPalette()->IsWindowVisible());
    ASSERT_TRUE(bars->WordSpacingPalette()->IsWindowVisible());

    frame->SwitchView(VIEW_READING);
    EXPECT_FALSE(Running().Sound().IsSlowSoundOn());
    EXPECT_FALSE(bars->SlowSoundPalette()->IsWindowVisible());
    EXPECT_FALSE(bars->WordSpacingPalette()->IsWindowVisible());
    CWnd* screen = Running().GetScreen(VIEW_READING)->GetScreenWindow();
    for (CWnd* bar : {bars->VideoBar(), bars->StoryBar(), bars->PlainBar()}) {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetParent(), screen);
    }
}

TEST_F(FrameSwitch, TheStoryIsWrappedToItsNewWidthWhenTheSwitchEnds)
{
    FrameServices* frame = Services();
    StoryWindow* story = Running().Windows().storyWindow;
    ASSERT_NE(story, nullptr);
    std::vector<int32_t> widths;
    for (int view : {VIEW_READING, VIEW_TEXT, VIEW_READING}) {
        frame->SwitchView(view);
        // Laid out for the width it has now, not half a second later.
        const int32_t width = story->Tools().GetAvailableWidth();
        story->SendMessage(WM_STORY_RELAYOUT, 0, 0);
        EXPECT_EQ(width, story->Tools().GetAvailableWidth()) << view;
        widths.push_back(width);
    }
    EXPECT_NE(widths[0], widths[1]);  // the two screens give the story different widths
    EXPECT_EQ(widths[0], widths[2]);
}

// A switch between title screens lays out a long title's story for the new width in steps; the
// thumb dragged to the end of the bar right after the switch shows the story's last line.
TEST_F(FrameSwitch, TheThumbDraggedToTheEndRightAfterASwitchShowsTheLastLine)
{
    std::string description = "version 3\nname \"Long\"\nlanguage \"French\"\ntarget \"English\"\n";
    for (int w = 0; w < 20000; ++w) {
        if (w % 12 == 0)
            description += "segment \"s\"\n";
        description += "word \"" + std::string(static_cast<size_t>(8 + w % 23), 'm') + "\"\nspace\n";
        if (w % 240 == 239)
            description += "para\n";
    }
    ASSERT_TRUE(titlewriter::WriteTitleFile(titlewriter::ParseDescription(description),
                                            (std::filesystem::path(programFolder) / "FE01LONG.QV6").string()));
    Services()->GetTitleSession().Open((std::filesystem::path(programFolder) / "FE01LONG.QV6").string());
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    StoryWindow* story = Running().Windows().storyWindow;
    ASSERT_NE(story, nullptr);
    Services()->SwitchView(VIEW_TEXT);
    platform::AdvanceTime(60000);
    ASSERT_TRUE(story->IsLayoutComplete());

    Services()->SwitchView(VIEW_READING);
    ASSERT_FALSE(story->IsLayoutComplete()) << "the switch laid the whole story out at once";
    const int end = story->GetScrollLimit(SB_VERT);
    platform::SetScrollTrackPos(story->m_hWnd, SB_VERT, end);
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, end), 0);
    platform::SetScrollTrackPos(story->m_hWnd, SB_VERT, story->GetScrollLimit(SB_VERT));
    story->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, story->GetScrollLimit(SB_VERT)), 0);
    platform::EndScrollTrack(story->m_hWnd, SB_VERT);
    EXPECT_EQ(story->GetLastVisibleLine(), story->GetLineCount() - 1);
}

TEST_F(FrameSwitch, LeavingTheApplicationHidesThePalettes)
{
    FrameServices* frame = Services();
    FrameBars* bars = Running().Windows().bars;
    frame->SwitchView(VIEW_TEXT);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_SLOW_PALETTE_BUTTON, 0);
    Running().Window().SendMessage(WM_COMMAND, ID_LESSON_WORD_SPACE_PALETTE, 0);
    ASSERT_TRUE(bars->SlowSoundPalette()->IsWindowVisible());
    Running().Window().SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(bars->SlowSoundPalette()->IsWindowVisible());
    EXPECT_FALSE(bars->WordSpacingPalette()->IsWindowVisible());
}

TEST_F(FrameSwitch, ClosingHidesTheSharedWindowsFirst)
{
    FrameServices* frame = Services();
    FrameBars* bars = Running().Windows().bars;
    frame->SwitchView(VIEW_READING);
    const auto shown = [](CWnd* window) { return window && (window->GetStyle() & WS_VISIBLE) != 0; };
    std::vector<CWnd*> windows;
    for (CWnd* window : {bars->VideoBar(), bars->StoryBar(), Running().Windows().textStrip,
                         Running().Windows().checkWords, Running().Windows().translationHelp})
        if (shown(window))
            windows.push_back(window);
    ASSERT_GE(windows.size(), 3u);
    Running().Window().SendMessage(WM_CLOSE);
    EXPECT_TRUE(Running().IsClosing());
    for (CWnd* window : windows)
        EXPECT_FALSE(shown(window));
    platform::PumpMessages();
    platform::AdvanceTime(150);
    EXPECT_TRUE(platform::QuitPosted());
}

}  // namespace
