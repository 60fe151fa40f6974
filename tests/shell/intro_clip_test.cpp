// The intro clip without a frame, on the virtual movie engine: it plays only when the named file
// exists and plays, the clip's end tells the window it was started over, and that command (or a
// stop) ends the intro and takes the backdrop away.
#include "foundation/AppGlobals.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/video/MovieSource.h"
#include "platform/video/testing/VirtualMovieEngine.h"
#include "platform/window/MessageLoop.h"
#include "shell/IntroClip.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::video::testing::TestMovieDescription;
using platform::video::testing::VirtualMovieEngine;

class IntroClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        platform::Scheduler::Clear();
        platform::video::SetMovieEngine(&engine);
        frame.watched = {WM_COMMAND};
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 640, 480), HWND(), 0));
    }
    void TearDown() override
    {
        clip.DestroyBackdrop();
        frame.DestroyWindow();
        platform::video::SetMovieEngine(nullptr);
        platform::Scheduler::Clear();
    }
    // The program folder names `name` as the intro clip; `plays` makes the file a clip of a second.
    void Configure(const std::string& name, bool plays)
    {
        folder.Write("MRDT.ini", "[@IntroVideo]\nIntroVideo=" + name + "\nDimX=160\nDimY=120\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        if (name.empty())
            return;
        const std::string path = folder.Write(name, "not a movie");
        if (!plays)
            return;
        TestMovieDescription second;
        second.width = 160;
        second.height = 120;
        second.frames = 30;
        second.rate = 30;
        second.sound = false;
        engine.Add(path, second);
    }

    testsupport::TempFolder folder;
    VirtualMovieEngine engine;
    testsupport::RecordingWnd frame;
    IntroClip clip;
};

TEST_F(IntroClipTest, OnlyAClipThatPlaysStartsTheIntro)
{
    struct Case {
        const char* name;
        std::string file;
        bool plays;
    };
    const Case cases[] = {{"none named", "", false}, {"not a movie", "broken.mov", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(c.file, c.plays);
        clip.Start(&frame);
        EXPECT_FALSE(clip.IsPlaying());
        EXPECT_EQ(clip.GetWindow(), nullptr);
    }
    Configure("intro.mov", true);
    clip.Start(&frame);
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_NE(clip.GetWindow(), nullptr);
}

TEST_F(IntroClipTest, TheClipsEndTellsTheFrameAndItsCommandEndsTheIntro)
{
    Configure("intro.mov", true);
    clip.Start(&frame);
    ASSERT_TRUE(clip.IsPlaying());
    platform::AdvanceTime(1500);
    ASSERT_EQ(frame.Messages(), std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(frame.Received()[0].wParam, WPARAM{ID_INTRO_VIDEO_DONE});
    // The command is the frame's to route; the helper takes it.
    ASSERT_TRUE(clip.OnCmdMsg(ID_INTRO_VIDEO_DONE, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(clip.GetWindow(), nullptr);
}

TEST_F(IntroClipTest, AStopEndsTheClipAndTellsTheFrame)
{
    Configure("intro.mov", true);
    clip.Start(&frame);
    clip.Stop();
    EXPECT_EQ(frame.Messages(), std::vector<UINT>{WM_COMMAND});
    // Destroying the backdrop alone does not end the intro.
    clip.DestroyBackdrop();
    EXPECT_EQ(clip.GetWindow(), nullptr);
    EXPECT_TRUE(clip.IsPlaying());
    clip.End();
    EXPECT_FALSE(clip.IsPlaying());
}

}  // namespace
