// The screen base against a fake frame: what a screen forwards to its frame's window, the frame's
// playback stop on Escape, the frame's windows in the exchange record, and a screen that asks
// nothing of a frame it does not have.
#include "screens/KestrelView.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/FakeFrame.h"

#include "learner/ListManager.h"
#include "messages/GraphMessages.h"
#include "messages/SoundMessages.h"
#include "messages/VideoMessages.h"
#include "platform/window/WndClass.h"
#include "shell/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::FakeFrame;
using windowtest::RecordingWnd;

// Builds a real view as a child of a recording window, with a fake frame that hands out three
// windows. Tests send messages to the view, then read log for what reached the frame's window and
// frame.calls for what the frame itself was asked to do.
class ScreenOnFakeFrame : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CKestrelView::ResetSharedState();
        main = Top("frame", RECT{0, 0, 640, 480});
        // Messages expected in log are listed here. The two answers below differ, so a test can
        // tell whose reply came back through the screen; WM_PLAY_SEGMENTS gets none.
        main->watched = {WM_GOTO_ITEM, WM_PLAY_SEGMENTS, WM_VIDEO_MEDIA_MISSING, WM_CLOSE_HINT, WM_COMMAND};
        main->answers[WM_GOTO_ITEM] = 41;
        main->answers[WM_VIDEO_MEDIA_MISSING] = 42;
        sound = Top("sound", RECT{0, 0, 10, 10}, 0);
        sound->answers[WM_SOUND_GET_DELIVERY_STATE] = 3;
        video = Top("video", RECT{0, 0, 10, 10}, 0);
        video->answers[WM_VIDEO_IS_OPEN] = 1;
        frame.window = main;
        frame.soundWindow = sound->m_hWnd;
        frame.videoControl = video->m_hWnd;
        // The frame's three window fields are filled in before it is shared, and it is shared
        // before the view is created.
        CKestrelView::SetSharedWindows(&frame);
        view = new CKestrelView;  // deleted with its window
        ASSERT_TRUE(
            view->Create(AfxRegisterWndClass(0), "Screen", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, main, 60));
        view->ReleaseStartupItems();
        // Cleared last, so messages logged during set-up do not upset the exact counts the tests
        // expect.
        log.clear();
    }
    void TearDown() override
    {
        // The handle is empty if Create failed, and then there is no window to destroy.
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        // The shared state points at this fixture's frame member, so it must be dropped before the
        // fixture goes away.
        CKestrelView::ResetSharedState();
        WindowTest::TearDown();
    }

    FakeFrame frame;
    RecordingWnd* main = nullptr;
    RecordingWnd* sound = nullptr;
    RecordingWnd* video = nullptr;
    CKestrelView* view = nullptr;
};

struct ForwardCase {
    UINT message;
    // What the sender gets back: the frame window's answer, or the screen's own.
    LRESULT screenAnswer;
};

class ForwardedToTheFrame : public ScreenOnFakeFrame, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardedToTheFrame, WithItsValuesAndTheAnswerTheScreenGives)
{
    const ForwardCase c = GetParam();
    // 7 and 9 differ, so swapped or dropped parameters would show.
    EXPECT_EQ(view->SendMessage(c.message, 7, 9), c.screenAnswer);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, "frame");
    EXPECT_EQ(log[0].message, c.message);
    EXPECT_EQ(log[0].wParam, 7u);
    EXPECT_EQ(log[0].lParam, 9);
}

INSTANTIATE_TEST_SUITE_P(Messages, ForwardedToTheFrame,
                         ::testing::Values(ForwardCase{WM_GOTO_ITEM, 41}, ForwardCase{WM_VIDEO_MEDIA_MISSING, 42},
                                           // The screen answers a segment request itself.
                                           ForwardCase{WM_PLAY_SEGMENTS, 1}));

TEST_F(ScreenOnFakeFrame, EscapeStopsTheFramesPlaybackOnKeyDownAndUp)
{
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    view->SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    // Another key adds no third call: the two entries below come from Escape down and Escape up.
    view->SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"StopPlayback 0", "StopPlayback 0"}));
}

TEST_F(ScreenOnFakeFrame, ADragClosesTheHintByTheScreensHandleThenByCommand)
{
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    // Asserted, since the lines below index both entries; their order matters too.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, WM_CLOSE_HINT);
    EXPECT_EQ(log[0].lParam, static_cast<LPARAM>(view->m_hWnd.id));
    EXPECT_EQ(log[1].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(log[1].wParam, static_cast<WPARAM>(ID_CLOSE_HINT));
}

TEST_F(ScreenOnFakeFrame, TheExchangeRecordTakesTheFramesWindows)
{
    EXPECT_EQ(CKestrelView::SharedWindows().frame, &frame);
    view->FillExchangeRecord();
    // EXPECT_EQ takes its arguments by reference, which a packed, possibly misaligned field does
    // not suit, hence the local copies.
    const ActivityExchangeRecord& record = view->GetExchangeRecord();
    // The record is byte-packed: its fields are read by value.
    const uint32_t main_ = record.mMainWindow;
    const uint32_t sound_ = record.mSoundWindow;
    const uint32_t video_ = record.mVideoControl;
    const int32_t movie = record.mMovieOpen;
    const int32_t delivery = record.mSoundDeliveryState;
    EXPECT_EQ(main_, main->m_hWnd.id);
    EXPECT_EQ(sound_, sound->m_hWnd.id);
    EXPECT_EQ(video_, video->m_hWnd.id);
    // The 1 and the 3 are the answers SetUp gave the video and sound windows.
    EXPECT_EQ(movie, 1);
    EXPECT_EQ(delivery, 3);
}

TEST_F(ScreenOnFakeFrame, WithoutAFrameNothingIsForwardedOrStopped)
{
    // Only the shared frame is taken away: main is still the view's parent and still recording, so
    // an empty log means nothing was sent to it. WM_GOTO_ITEM now yields 0 instead of 41.
    CKestrelView::SetSharedWindows(static_cast<FrameServices*>(nullptr));
    EXPECT_EQ(view->SendMessage(WM_GOTO_ITEM, 7, 9), 0);
    view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(frame.calls.empty());
    view->FillExchangeRecord();
    const uint32_t main_ = view->GetExchangeRecord().mMainWindow;
    EXPECT_EQ(main_, 0u);
}

}  // namespace
