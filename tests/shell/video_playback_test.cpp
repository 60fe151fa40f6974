// The video playback on a fake host, without a frame: the video area shows only with the title's
// video (the media prompt is asked for first), hiding it stops playback, stopping everything tells
// the video control, and the stepping state follows its commands.
#include "QVData/QVDoc.h"
#include "messages/VideoMessages.h"
#include "platform/window/WndClass.h"
#include "shell/VideoPlayback.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame's side: no title, no screen, bars or panels; a video control that records what it is
// sent.
class FakeHost : public VideoPlaybackHost {
public:
    std::vector<std::string> steps;
    testsupport::RecordingWnd videoControl;
    bool videoAvailable = false;
    bool videoAfterPrompt = false;
    bool hasVideoControl = true;
    testsupport::FakeTitleSession title;

    FakeHost()
    {
        title.onLocateMedia = [this](int mode) {
            steps.push_back("prompt " + std::to_string(mode));
            videoAvailable = videoAfterPrompt;
            return 0;
        };
        videoControl.watched = {ID_VIDEO_ESCAPE, WM_VIDEO_QUERY_SEGMENT};
        videoControl.CreateEx(0, AfxRegisterWndClass(0), "video", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0);
    }
    ~FakeHost() override { videoControl.DestroyWindow(); }

    CWnd* FrameWindow() override { return &videoControl; }
    SoundSession* GetSound() const override { return nullptr; }
    HWND GetVideoControl() const override { return hasVideoControl ? videoControl.m_hWnd : HWND(); }
    TitleSession& GetTitleSession() override { return title.session; }
    bool IsVideoAvailable() const override { return videoAvailable; }
    FrameBars* GetBars() const override { return nullptr; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    CWnd* GetCheckWords() const override { return nullptr; }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
};

class VideoPlaybackTest : public ::testing::Test {
protected:
    void Command(UINT id)
    {
        host.steps.clear();
        EXPECT_TRUE(video.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    }

    FakeHost host;
    VideoPlayback video{host};
};

TEST_F(VideoPlaybackTest, TheVideoAreaShowsOnlyWithTheTitlesVideo)
{
    struct Case {
        const char* name;
        bool available;
        bool afterPrompt;
        bool shown;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"available", true, false, true, {}},
        {"found at the prompt", false, true, true, {"prompt 0"}},
        {"still missing", false, false, false, {"prompt 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command(ID_HIDE_VIDEO_AREA);
        EXPECT_FALSE(video.IsVideoEnabled());
        EXPECT_EQ(host.steps, std::vector<std::string>{"stop"});
        host.videoAvailable = c.available;
        host.videoAfterPrompt = c.afterPrompt;
        Command(ID_SHOW_VIDEO_AREA);
        EXPECT_EQ(video.IsVideoEnabled(), c.shown);
        EXPECT_EQ(host.steps, c.steps);
    }
}

TEST_F(VideoPlaybackTest, SteppingFollowsItsCommandsAndStopAllTellsTheVideoControl)
{
    EXPECT_FALSE(video.IsStepping());
    Command(ID_VIDEO_SET_CONTINUOUS);
    EXPECT_TRUE(video.IsStepping());
    video.SetContinuousVideo(1);
    Command(ID_VIDEO_STOP_ALL);
    EXPECT_FALSE(video.IsStepping());
    EXPECT_EQ(video.ContinuousVideo(), 0);
    EXPECT_EQ(host.videoControl.Messages(), std::vector<UINT>{ID_VIDEO_ESCAPE});
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "focus"}));
    // Without the title's video the play command does nothing.
    Command(ID_VIDEO_CURRENT_SEGMENT);
    EXPECT_TRUE(host.steps.empty());
}

TEST_F(VideoPlaybackTest, TheVideoControlsReportsWithoutAContinuousPlay)
{
    LRESULT result = -1;
    // Not playing on: the end of a play changes nothing.
    ASSERT_TRUE(video.TakeMessage(WM_VIDEO_PLAY_ENDED, 0, 0, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(host.steps.empty());
    // Without a video control the segment has no video.
    host.hasVideoControl = false;
    ASSERT_TRUE(video.TakeMessage(WM_GET_VIDEO_STATE, 0, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(host.videoControl.Messages().empty());
}

}  // namespace
