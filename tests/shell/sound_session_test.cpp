// The sound session on a fake host, without a frame: its commands come through OnCmdMsg and its
// window messages through TakeMessage, as the frame routes them; the block it opens the title's
// sound with carries the title's paths and the learner's playback settings.
#include "QVData/CTitleListItem.h"
#include "QVData/TitleMediaPaths.h"
#include "shell/LearnerPreferences.h"
#include "platform/window/CmdUI.h"
#include "platform/window/WndClass.h"
#include "shell/SoundSession.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "messages/SoundSessionBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A sound window that records what it is sent, keeps a copy of each block and says whether it
// delivers sound.
class RecordingSoundWindow : public CWnd {
public:
    std::vector<Sent> sent;
    std::vector<SoundSessionBlock> blocks;
    bool delivers = true;

    bool Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "sound", WS_POPUP, CRect(0, 0, 10, 10), HWND(), 0) != FALSE;
    }
    bool Got(UINT message, LPARAM lParam) const
    {
        for (const Sent& s : sent)
            if (s.message == message && s.lParam == lParam)
                return true;
        return false;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < WM_USER)
            return CWnd::WindowProc(message, wParam, lParam);
        sent.push_back({message, wParam, lParam});
        if (message == WM_SOUND_OPEN)
            blocks.push_back(*reinterpret_cast<const SoundSessionBlock*>(lParam));
        if (message == WM_SOUND_GET_DELIVERY_STATE)
            return delivers ? 1 : 0;
        return 0;
    }
};

// The frame's side as a record: no title open, no screen, no bars or panels.
class FakeHost : public SoundSessionHost, public SegmentVideo {
public:
    RecordingSoundWindow soundWindow;
    LearnerPreferences prefs;
    testsupport::FakeTitleSession title;
    CTitleListItem& entry = title.session.Entry();
    TitleMediaPaths paths;
    bool webSession = false;
    int focusReturns = 0;

    CWnd* FrameWindow() override { return &soundWindow; }
    TitleSession& GetTitleSession() override { return title.session; }
    LearnerPreferences* GetLearnerPreferences() override { return &prefs; }
    bool IsClosing() const override { return false; }
    const TitleMediaPaths* GetMediaPaths() const override { return &paths; }
    HWND GetMediaLocatorWindow() const override { return HWND(); }
    bool IsWebCatalogueTitle() const override { return false; }
    bool IsWebSessionOpen() const override { return webSession; }
    HWND GetWebClientHandle() const override { return soundWindow.m_hWnd; }
    bool IsSoundAvailable() const override { return true; }
    void NoteNoSoundShown() override {}
    HWND GetSoundWindow() const override { return soundWindow.m_hWnd; }
    HWND GetVideoControl() const override { return HWND(); }
    StoryWindow* GetStoryWindow() const override { return nullptr; }
    FrameBars* GetBars() const override { return nullptr; }
    CWnd* GetTranslationHelp() const override { return nullptr; }
    CWnd* GetGrammarHelp() const override { return nullptr; }
    CWnd* GetCheckWords() const override { return nullptr; }
    TimeStatsRecorder* GetTimeStats() const override { return nullptr; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    int GetCurrentViewId() const override { return VIEW_TEXT; }
    bool IsIntroVideoPlaying() const override { return false; }
    void StopIntroVideo() override {}
    void StopPlayback(bool) override {}
    void RestoreFocus() override { ++focusReturns; }
    void ShowLessonCompleteButton() override {}
    void UpdateVideoButtons() override {}
    bool IsVideoEnabled() const override { return false; }
    SegmentVideo& GetSegmentVideo() override { return *this; }
    bool IsStepping() const override { return false; }
    void StopStepping() override {}
    int ContinuousVideo() const override { return 0; }
    void SetContinuousVideo(int) override {}
    void SetSegmentVideoState(int) override {}
    void OnVideoStoppedCore(bool) override {}
    void ReleaseLostMedia() override {}
    void UpdateSoundItemsForWord(bool, bool) override {}
    void UpdateBookmarkState(int) override {}
};

class CheckRecord : public CCmdUI {
public:
    int check = -1;
    void SetCheck(int value) override { check = value; }
};

class SoundSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.soundWindow.Make()); }
    void TearDown() override { host.soundWindow.DestroyWindow(); }

    BOOL Command(UINT id) { return session.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    int UpdateCheck(UINT id)
    {
        CheckRecord record;
        record.m_nID = id;
        EXPECT_TRUE(session.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &record, nullptr));
        return record.check;
    }

    FakeHost host;
    SoundSession session{host};
};

TEST_F(SoundSessionTest, SlowSoundFollowsItsCommandsAndMessages)
{
    ASSERT_TRUE(Command(ID_LESSON_TOGGLE_SLOW_SOUND));
    EXPECT_TRUE(session.IsSlowSoundOn());
    EXPECT_TRUE(host.soundWindow.Got(WM_SET_SLOW_SOUND, 1));
    EXPECT_EQ(UpdateCheck(ID_LESSON_TOGGLE_SLOW_SOUND), 1);

    LRESULT answer = -1;
    ASSERT_TRUE(session.TakeMessage(WM_FRAME_GET_SLOW_SOUND, 0, 0, answer));
    EXPECT_EQ(answer, 1);

    // The key's command toggles it back; a screen's message sets it as told.
    ASSERT_TRUE(Command(ID_LESSON_TOGGLE_SLOW_SOUND_KEY));
    EXPECT_FALSE(session.IsSlowSoundOn());
    EXPECT_EQ(UpdateCheck(ID_LESSON_TOGGLE_SLOW_SOUND), 0);
    ASSERT_TRUE(session.TakeMessage(WM_SET_SLOW_SOUND, 0, 1, answer));
    EXPECT_TRUE(session.IsSlowSoundOn());
}

TEST_F(SoundSessionTest, TakesOnlyItsOwnCommandsAndMessages)
{
    LRESULT answer = 0;
    EXPECT_FALSE(Command(ID_VIEW_TEXT));
    EXPECT_FALSE(session.TakeMessage(WM_SIZE, 0, 0, answer));
    EXPECT_FALSE(session.TakeMessage(WM_COMMAND, ID_LESSON_STOP, 0, answer));
    EXPECT_TRUE(host.soundWindow.sent.empty());
}

TEST_F(SoundSessionTest, AStepWithNoTitleOpenStopsTheSoundAndReturnsTheFocus)
{
    for (UINT id : {ID_LESSON_NEXT_WORD, ID_LESSON_PREVIOUS_WORD, ID_LESSON_NEXT_SEGMENT, ID_LESSON_PREVIOUS_SEGMENT}) {
        SCOPED_TRACE(id);
        host.soundWindow.sent.clear();
        const int focus = host.focusReturns;
        ASSERT_TRUE(Command(id));
        EXPECT_TRUE(host.soundWindow.Got(ID_SOUND_STOP, 0));
        EXPECT_EQ(host.focusReturns, focus + 1);
    }
}

TEST_F(SoundSessionTest, OpensTheTitlesSoundWithItsPathsAndTheLearnersSettings)
{
    host.entry.SetTitleCode("FE01DEMO");
    host.paths.mSoundDataPath = "C:\\QvMedia\\FE01DEMO\\FE01DEMO.SN4";
    host.paths.mWordIndexPath = "C:\\QvMedia\\FE01DEMO\\FE01DEMO.in4";
    host.paths.mSegmentPath = "C:\\QvMedia\\FE01DEMO\\FE01DEMO.sg4";
    host.paths.mSegmentIndexPath = "C:\\QvMedia\\FE01DEMO\\FE01DEMO.si4";
    host.prefs.mWordSpacing = 30;
    host.prefs.mSlowFactor = -40;

    // No block before the screens are built: nothing is sent.
    EXPECT_FALSE(session.Open());
    EXPECT_TRUE(host.soundWindow.blocks.empty());

    session.NewBlock(3);
    ASSERT_TRUE(session.Open());
    ASSERT_EQ(host.soundWindow.blocks.size(), 1u);
    const SoundSessionBlock& block = host.soundWindow.blocks.back();
    EXPECT_STREQ(block.titleCode, "FE01DEMO");
    EXPECT_STREQ(block.soundPath1, host.paths.mSoundDataPath.c_str());
    EXPECT_STREQ(block.soundPath2, host.paths.mWordIndexPath.c_str());
    EXPECT_STREQ(block.soundPath3, host.paths.mSegmentPath.c_str());
    EXPECT_STREQ(block.soundPath4, host.paths.mSegmentIndexPath.c_str());
    EXPECT_EQ(int32_t{block.mediaLevel}, 3);
    EXPECT_EQ(int32_t{block.timeBetweenWords}, 30);
    EXPECT_EQ(int32_t{block.slowSoundSpeed}, -40);
    EXPECT_EQ(uint32_t{block.webClientWindow}, 0u);  // no web session

    // The palettes' changes reach the learner's settings and the block the sound window plays by.
    LRESULT answer = 0;
    ASSERT_TRUE(session.TakeMessage(WM_SLOW_SPEED_CHANGED, 150, 0, answer));
    ASSERT_TRUE(session.TakeMessage(WM_WORD_SPACING_CHANGED, 70, 0, answer));
    EXPECT_EQ(host.prefs.mSlowFactor, 50);
    EXPECT_EQ(int32_t{session.GetBlock()->slowSoundSpeed}, 50);
    EXPECT_EQ(host.prefs.mWordSpacing, 70);
    EXPECT_EQ(int32_t{session.GetBlock()->timeBetweenWords}, 70);

    // A sound window that delivers nothing leaves the title without sound.
    host.soundWindow.delivers = false;
    EXPECT_FALSE(session.Open());

    // A path too long for its field is never cut: nothing is sent and the title has no sound.
    host.soundWindow.delivers = true;
    host.soundWindow.blocks.clear();
    host.paths.mSegmentPath = std::string(SoundSessionBlock::kPathSize, 'x');
    EXPECT_FALSE(session.Open());
    EXPECT_TRUE(host.soundWindow.blocks.empty());

    // In a web session the sound window is told the web client's window.
    host.paths.mSegmentPath = "C:\\QvMedia\\FE01DEMO\\FE01DEMO.sg4";
    host.webSession = true;
    ASSERT_TRUE(session.Open());
    EXPECT_EQ(uint32_t{host.soundWindow.blocks.back().webClientWindow}, host.soundWindow.m_hWnd.id);
}

}  // namespace
