// The start-up intro clip: where the clip sits over the backdrop, the backdrop's colour, the end,
// a click and a stop each telling the frame once (1373), a clip that cannot be opened, and the
// frame's start-up waiting for the clip on timer 203 and going on at once without one. Clips come
// from the virtual movie engine on the virtual clock.
#include "shell/IntroClip.h"
#include "shell/IntroVidWindow.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/time/Scheduler.h"
#include "platform/video/MovieSource.h"
#include "platform/video/testing/VirtualMovieEngine.h"
#include "platform/window/MessageLoop.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::video::testing::TestMovieDescription;
using platform::video::testing::VirtualMovieEngine;

// A clip of one second: 30 pictures at 30 a second.
TestMovieDescription OneSecondClip()
{
    TestMovieDescription clip;
    // The same 160 by 120 goes into DimX and DimY in ConfigureClip and into the tests that play a
    // clip through Make, so picture and configured size agree.
    clip.width = 160;
    clip.height = 120;
    clip.frames = 30;
    clip.rate = 30;
    clip.sound = false;
    return clip;
}

// Drives the backdrop window directly, with no IntroClip and no running app: the frame is a
// recording window, so what the backdrop tells it can be counted.
class IntroWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        platform::Scheduler::Clear();
        platform::video::SetMovieEngine(&engine);
        // The engine knows the clip by this path alone; the fixture writes no file there.
        engine.Add("/clips/intro.mov", OneSecondClip());
        frame.watched = {WM_COMMAND};
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 640, 480), HWND(), 0));
    }
    void TearDown() override
    {
        // The windows go while the engine is still set, and the engine is unset before the
        // fixture, which owns it, is destroyed.
        if (intro && intro->GetSafeHwnd())
            intro->DestroyWindow();
        frame.DestroyWindow();
        platform::video::SetMovieEngine(nullptr);
        platform::Scheduler::Clear();
    }
    // Counts over all the frame has recorded, with no reset in between, so a test that plays twice
    // expects running totals (1, then 2).
    int DoneCount() const
    {
        int count = 0;
        for (const testsupport::Sent& sent : frame.Received())
            if (sent.message == WM_COMMAND && sent.wParam == ID_INTRO_VIDEO_DONE)
                ++count;
        return count;
    }
    // Overwrites `intro` without destroying the former window: a test that makes several must
    // destroy each one first. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    IntroBackdropWnd* Make(const RECT& rect, int width, int height)
    {
        intro = new IntroBackdropWnd;
        EXPECT_EQ(intro->Create(&frame, rect, width, height), 1);
        return intro;
    }

    VirtualMovieEngine engine;
    testsupport::RecordingWnd frame;
    IntroBackdropWnd* intro = nullptr;  // deletes itself when destroyed
};

TEST_F(IntroWindows, TheClipIsCentredAndALargerOneGetsNegativeOffsets)
{
    struct Case {
        int width;
        int height;
    };
    // One clip fits, one is larger both ways, one is wide and low. Over a client area of 640 by
    // 480 they would start at (160, 120), (-80, -110) and (120, 190).
    for (const Case& c : {Case{320, 240}, Case{800, 700}, Case{400, 100}}) {
        IntroBackdropWnd* backdrop = Make(CRect(0, 0, 640, 480), c.width, c.height);
        CRect client;
        backdrop->GetClientRect(&client);
        const CRect& clip = backdrop->GetClipRect();
        // The place is worked out from the client area as measured, not from the rectangle passed
        // in, so a border would not upset the check.
        EXPECT_EQ(clip.left, (client.Width() - c.width) / 2) << c.width;
        EXPECT_EQ(clip.top, (client.Height() - c.height) / 2) << c.height;
        EXPECT_EQ(clip.Width(), c.width);
        EXPECT_EQ(clip.Height(), c.height);
        if (c.width > client.Width()) {
            EXPECT_LT(clip.left, 0);
        }
        if (c.height > client.Height()) {
            EXPECT_LT(clip.top, 0);
        }
        backdrop->DestroyWindow();
        // The window has just deleted itself; with the old pointer left here, TearDown would call
        // into a freed object.
        intro = nullptr;
    }
}

TEST_F(IntroWindows, TheEndOfTheClipTellsTheFrameOnce)
{
    IntroBackdropWnd* backdrop = Make(CRect(0, 0, 640, 480), 160, 120);
    ASSERT_EQ(backdrop->Play("/clips/intro.mov"), 1);
    EXPECT_TRUE(backdrop->IsDark());
    ASSERT_NE(backdrop->GetVideoWindow(), nullptr);
    EXPECT_TRUE(backdrop->GetVideoWindow()->IsPlaying());
    // Half of the clip's 1000 ms: it is still running, so the frame must not have been told.
    platform::AdvanceTime(500);
    EXPECT_EQ(DoneCount(), 0);
    // 1500 ms in all, well past the end.
    platform::AdvanceTime(1000);
    EXPECT_EQ(DoneCount(), 1);
    // The video window is still there after the end, so it can be asked; only its playing has
    // stopped.
    EXPECT_FALSE(backdrop->GetVideoWindow()->IsPlaying());
    EXPECT_GT(engine.PicturesDrawn(), 1);
    // A click after the end tells nothing more.
    backdrop->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(DoneCount(), 1);
}

TEST_F(IntroWindows, AClickOnTheBackdropOrAStopEndsItTheSameWay)
{
    IntroBackdropWnd* backdrop = Make(CRect(0, 0, 640, 480), 160, 120);
    ASSERT_EQ(backdrop->Play("/clips/intro.mov"), 1);
    // Only 100 ms into the second, so the message counted next comes from the click and not from
    // the clip's own end.
    platform::AdvanceTime(100);
    backdrop->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(DoneCount(), 1);
    // The clip is already over, so the stop adds nothing to the count.
    backdrop->Stop();
    EXPECT_EQ(DoneCount(), 1);

    // Playing again on the same backdrop makes a new message due: once for each clip played, not
    // once for each window.
    ASSERT_EQ(backdrop->Play("/clips/intro.mov"), 1);
    backdrop->Stop();
    EXPECT_EQ(DoneCount(), 2);
}

TEST_F(IntroWindows, AClipThatCannotBeOpenedPlaysNothing)
{
    IntroBackdropWnd* backdrop = Make(CRect(0, 0, 640, 480), 160, 120);
    // The engine was never given this path. The caller learns of the failure from the 0 alone, as
    // the frame gets no message.
    EXPECT_EQ(backdrop->Play("/clips/missing.mov"), 0);
    EXPECT_EQ(backdrop->GetVideoWindow(), nullptr);
    EXPECT_FALSE(backdrop->IsDark());
    EXPECT_EQ(DoneCount(), 0);
}

// ---- The frame's start-up ----

class IntroStartUp : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        // Set once the base fixture is up and removed only after it has gone down, so the engine
        // is there for as long as the app may use it.
        platform::video::SetMovieEngine(&engine);
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        platform::video::SetMovieEngine(nullptr);
    }
    // Writes the settings and the file but does not start the app, so call it before Start.
    void ConfigureClip(const std::string& name, bool known)
    {
        MakeProgramFolder(true);
        WritePrivateProfileString("@IntroVideo", "IntroVideo", name.c_str(), (programFolder + "/MRDT.ini").c_str());
        WritePrivateProfileString("@IntroVideo", "DimX", "160", (programFolder + "/MRDT.ini").c_str());
        WritePrivateProfileString("@IntroVideo", "DimY", "120", (programFolder + "/MRDT.ini").c_str());
        // The file exists for either value of `known`; what makes it playable is being added to
        // the engine, not its contents.
        std::ofstream(programFolder + "/" + name) << "not a movie";
        if (known)
            engine.Add(programFolder + "/" + name, OneSecondClip());
    }
    VirtualMovieEngine engine;
};

TEST_F(IntroStartUp, TheSetUpWaitsForTheClipAndTheTitleIsNotOpened)
{
    ConfigureClip("intro.mov", true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_TRUE(Services()->IsIntroVideoPlaying());
    ASSERT_NE(Running().Intro().GetWindow(), nullptr);
    EXPECT_FALSE(Running().IsSetUp());
    // Timer 203 comes back every 500 ms while the clip plays; setting it again never adds a tick.
    Running().SetUpViews();
    Running().SetUpViews();
    // Past one 500 ms tick, but the clip runs until 1000 ms, so that tick must put the set-up off
    // again.
    platform::AdvanceTime(600);
    EXPECT_FALSE(Running().IsSetUp());
    // Now at 2100 ms: the clip has ended, and a later tick has found it over and done the set-up.
    platform::AdvanceTime(1500);
    EXPECT_FALSE(Services()->IsIntroVideoPlaying());
    EXPECT_EQ(Running().Intro().GetWindow(), nullptr);
    EXPECT_TRUE(Running().IsSetUp());
    // The title named at the start stays closed after an intro; compare
    // AFileThatDoesNotPlayStartsNoIntro, where the same argument opens it.
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
}

TEST_F(IntroStartUp, AClickEndsTheIntroEarly)
{
    ConfigureClip("intro.mov", true);
    ASSERT_TRUE(Start());
    ASSERT_NE(Running().Intro().GetWindow(), nullptr);
    // The backdrop is destroyed while this message is handled, so its window must be fetched anew
    // afterwards, not kept in a variable.
    Running().Intro().GetWindow()->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(Services()->IsIntroVideoPlaying());
    EXPECT_EQ(Running().Intro().GetWindow(), nullptr);
    // One tick later the set-up is done. Left alone, the clip would still be playing at 600 ms, so
    // it is the click that let the set-up go on.
    platform::AdvanceTime(600);
    EXPECT_TRUE(Running().IsSetUp());
}

TEST_F(IntroStartUp, AFileThatDoesNotPlayStartsNoIntro)
{
    ConfigureClip("broken.mov", false);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    EXPECT_FALSE(Services()->IsIntroVideoPlaying());
    EXPECT_EQ(Running().Intro().GetWindow(), nullptr);
    // No time has been advanced: without a clip the set-up is finished by the time Start returns.
    EXPECT_TRUE(Running().IsSetUp());
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
}

}  // namespace
