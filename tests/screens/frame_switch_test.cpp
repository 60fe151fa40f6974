// What a screen switch does to the frame's shared windows on the started program with the demo
// title: the listening palettes close, slow sound ends, and the video bar, story bar and controls
// window go onto the new screen, and the story is wrapped to its new width at once. Leaving the
// application hides the palettes too, and closing hides the shared windows before the frame goes.

// The story window's messages before the shell's resource names, which define some of them again.
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

#include "platform/window/MessageLoop.h"
#include "shell/SoundSession.h"
#include "shell/FrameBars.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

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
