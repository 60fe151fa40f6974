// The lesson on the virtual clock: the current word, sound and video playback, the lesson tools,
// the frame's service messages and the small commands, with the sound window, the video control
// and the control bars as recording fakes that answer as those windows do.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniFile.h"
#include "foundation/WORDLIST.h"
#include "learner/LearnerProfile.h"
#include "messages/ListMessages.h"
#include "platform/ole/Bstr.h"
#include "platform/shell/ShellService.h"
#include "platform/shell/fake/FakeShellService.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/menu/Menu.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/HintWnd.h"
#include "ui/controls/PictBtn.h"
#include "shell/ColorScheme.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"
#include "shell/FrameActivityInfo.h"
#include "shell/FrameBars.h"
#include "shell/FrameServices.h"
#include "shell/KestrelApp.h"
#include "shell/ResourceText.h"
#include "shell/SharedWindows.h"
#include "shell/resource.h"
#include "shell/TipsAndHints.h"
#include "shell/LessonCommands.h"
#include "shell/WebSession.h"
#include "shell/LinksAndHelp.h"
#include "shell/SoundSession.h"
#include "shell/VideoPlayback.h"
#include "messages/SoundSessionBlock.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

namespace {

// One message as it arrived. A pointer passed in lParam is kept as a plain number, so a test may
// compare it but must not follow it later.
struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Copies the matching calls in order of arrival: element 0 is the earliest and back() the latest.
// The copies stay valid after the recorder they came from is cleared.
std::vector<Call> Only(const std::vector<Call>& calls, UINT message)
{
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.message == message)
            found.push_back(call);
    return found;
}

}  // namespace

// The sound window: sound is there, busy while `busy` is set; every message it takes is recorded.
class SoundWindow : public CWnd {
    // No test hands the frame an instance. The class is made at run time through its
    // dynamic-creation entry, so the macro pair and the class name are what connect it to the
    // program.
    DECLARE_DYNCREATE(SoundWindow)

public:
    // Static because the tests never hold the window itself. The record therefore outlives each
    // window and each test, and has to be emptied by Lesson::Reset.
    static inline std::vector<Call> calls;
    static inline bool busy = false;

protected:
    // Messages are recorded before they are answered, so a test sees the frame's questions as well
    // as its orders.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Takes 5700 up to and including 5899; everything else, such as creation and destruction,
        // must reach CWnd or the window would not work as one. The tests look for ID_SOUND_STOP as
        // a message number of its own, not as the id inside a WM_COMMAND.
        if (message < 5700 || message >= 5900)
            return CWnd::WindowProc(message, wParam, lParam);
        calls.push_back({message, wParam, lParam});
        if (message == WM_SOUND_GET_DELIVERY_STATE)
            return 1;
        // Read afresh at each question, so a test can make the window busy after the title is
        // open, without rebuilding anything.
        if (message == WM_SOUND_IS_PLAYING)
            return busy ? 1 : 0;
        // Play and stop orders are answered 0 as well. No sound ever ends by itself here, so what
        // follows a play comes from the frame's own state or from a message the test sends.
        return 0;
    }
};
IMPLEMENT_DYNCREATE(SoundWindow, CWnd)

// The video control: a movie is open; WM_VIDEO_PLAY_SEGMENTS answers from `playAnswers` (1 when
// empty); every message it takes is recorded.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    static inline std::vector<Call> calls;
    // Each play order takes one answer from the front. A test that wants refusals must queue
    // enough zeros, since an exhausted queue falls back to success.
    static inline std::deque<LRESULT> playAnswers;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range here is 5000 to 5199, apart from the sound window's, so neither record can
        // hold the other's messages.
        if (message < 5000 || message >= 5200)
            return CWnd::WindowProc(message, wParam, lParam);
        calls.push_back({message, wParam, lParam});
        // The 1 given for WM_VIDEO_TRY_CLOSE matters at the end of each test too: it lets the
        // control be closed when the frame goes.
        switch (message) {
        case WM_VIDEO_IS_OPEN:
        case WM_VIDEO_TRY_CLOSE:
        case WM_VIDEO_GET_PLAYER_STATE:
        case WM_VIDEO_QUERY_SEGMENT:
        case WM_VIDEO_GET_SEGMENT_LENGTH: return 1;
        // The call is already in the record at this point, so a refused attempt counts like an
        // accepted one. The retry test depends on that.
        case WM_VIDEO_PLAY_SEGMENTS: {
            if (playAnswers.empty())
                return 1;
            const LRESULT answer = playAnswers.front();
            playAnswers.pop_front();
            return answer;
        }
        default: return 0;
        }
    }
};
IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

// The control bars: what the frame sets on them, by button.
class SharedBarSet : public CObject, public FrameBars {
    // CObject is a base only for the creation by class; the frame works with the bars through
    // FrameBars.
    DECLARE_DYNCREATE(SharedBarSet)

public:
    static inline std::vector<std::pair<int, int>> storyButtons;  // {button, state}
    // Filled by two setters, the one for the single step button and the one for the segment step
    // buttons. A test that expects exactly one entry therefore also shows that the other setter
    // was not called.
    static inline std::vector<int> stepButton;
    static inline std::vector<int> allVideos;

    bool Create(CWnd*, QvColorScheme*) override { return true; }
    // This and the five getters after it give no window, so in these tests the frame runs without
    // any bar or palette window to move or show.
    CWnd* VideoBar() override { return nullptr; }
    CWnd* StoryBar() override { return nullptr; }
    CWnd* BookmarkBar() override { return nullptr; }
    CWnd* PlainBar() override { return nullptr; }
    CWnd* SlowSoundPalette() override { return nullptr; }
    CWnd* WordSpacingPalette() override { return nullptr; }
    void ToggleSlowSoundPalette(int) override {}
    void ToggleWordSpacingPalette() override {}
    void SetStorySoundAvailable(bool) override {}
    void UpdateStoryNavButtons(int, int, int, int, bool) override {}
    void SetStoryCounter(int, int) override {}
    // The enum is stored as an int so that a {button, state} pair compares directly with what a
    // test builds.
    void SetStoryButtonState(StoryButton button, int state) override
    {
        storyButtons.push_back({static_cast<int>(button), state});
    }
    void SetVideoMediaMode(int, int) override {}
    void SetVideoSoundAvailable(bool) override {}
    void SetVideoCounter(int, int) override {}
    void PressPreviousVideoButton() override {}
    void PressNextVideoButton() override {}
    void SetVideoStepButtonState(int state) override { stepButton.push_back(state); }
    void SetVideoSegmentStepButtonsState(int state) override { stepButton.push_back(state); }
    void SetAllVideosButtonState(int state) override { allVideos.push_back(state); }
    void SetCurrentVideoButtonState(int) override {}
    void EnableVideoSegmentButtons(bool, bool) override {}
    void ShowBookmarkState(bool, bool, bool) override {}
    void LayoutBookmarkButtons() override {}
};
IMPLEMENT_DYNCREATE(SharedBarSet, CObject)

namespace {

// Fixture for the lesson tests. The fakes keep their state in static members, so it is reset on
// both sides of each test and again once the title is open.
class Lesson : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        Reset();
    }

    void TearDown() override
    {
        // The base goes first because closing the program can still send messages to the fakes;
        // the reset after it drops those as well.
        ShellAppTest::TearDown();
        Reset();
    }

    // A new static member of a fake in this file has to be reset here too, or one test's leftovers
    // decide the next one's result.
    static void Reset()
    {
        SoundWindow::calls.clear();
        SoundWindow::busy = false;
        CVideoQvX1Ctrl::calls.clear();
        CVideoQvX1Ctrl::playAnswers.clear();
        SharedBarSet::storyButtons.clear();
        SharedBarSet::stepButton.clear();
        SharedBarSet::allVideos.clear();
    }

    // The demo title open, every record of the start forgotten.
    void OpenDemo()
    {
        // The argument is true in the tests that use FE01DEMO.QV6 and false in those that start
        // without a title.
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        // Runs the timers that the start left pending, up to 300 ms, before the records are
        // emptied. Without this a late start-up message could be counted as the effect of a test's
        // command.
        platform::AdvanceTime(300);
        Reset();
    }

    // Needs an open title, since the document pointer is followed unchecked. Call it only after
    // OpenDemo.
    QVDoc& Doc() { return *app->GetTitleSession().Document(); }
    // Works the segment out from the document's current item at each call, so it shows where the
    // frame has moved the document.
    int Segment() { return Doc().GetSegmentOfWord(Doc().GetCurrentItem().mItem); }
    // Puts the document on the first word of `segment`.
    void GoToSegment(int segment) { Doc().SetCurrentItem(Doc().GetWordFromSegmentAndOffset(segment, 0)); }
    // SendMessage runs the handler before it returns, and its answer is the result. Anything the
    // handler posts is still waiting then and needs PumpMessages.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return Running().Window().SendMessage(message, wParam, lParam);
    }
    // Does not pump the queue. Tests that look for posted messages call PumpMessages themselves;
    // those that look only for direct effects do not.
    void Command(UINT id) { Running().Window().SendMessage(WM_COMMAND, id, 0); }
};

// ---- The shared windows ----

TEST_F(Lesson, TheSharedWindowsExistAndReachTheScreens)
{
    OpenDemo();
    const FrameSharedWindows shared = Running().Windows();
    EXPECT_EQ(shared.frame, &Running().Frame());
    ASSERT_NE(shared.storyWindow, nullptr);
    // The shared pointer and the frame's child with that id must be one and the same window, not
    // two objects for one purpose.
    EXPECT_EQ(shared.storyWindow, Running().Window().GetDlgItem(IDC_STORY_WINDOW));
    EXPECT_FALSE(shared.storyWindow->IsWindowVisible());
    EXPECT_NE(shared.textStrip, nullptr);
    EXPECT_NE(shared.translationHelp, nullptr);
    EXPECT_NE(shared.grammarHelp, nullptr);
    EXPECT_NE(shared.checkWords, nullptr);
    EXPECT_NE(shared.bars, nullptr);
    EXPECT_EQ(shared.lists, &Running().Lists());
    // The same handle has to come back by both routes, or a screen and the frame would talk to
    // different sound windows.
    EXPECT_EQ(shared.soundWindow, Services()->GetSoundWindow());
}

TEST_F(Lesson, TheActivityInfoNamesTheTitleAndTheEdition)
{
    // The title code expected below has no file extension: FE01DEMO.QV6 is reported as FE01DEMO.
    OpenDemo();
    FrameActivityInfo info;
    Services()->FillActivityInfo(info);
    EXPECT_EQ(info.titleCode, "FE01DEMO");
    EXPECT_EQ(info.edition, GetEditionCode());
    EXPECT_FALSE(info.webEdition);
    EXPECT_TRUE(info.hintsOn);
    EXPECT_NE(info.grammarHelp, HWND());
}

// ---- The current word and sound playback ----

TEST_F(Lesson, AClickWhileSegmentsPlayStopsAndResumesFromTheWordsSegment)
{
    OpenDemo();
    // Moves only the document. The frame learns of a new word when WM_STORY_CURRENT_WORD_CHANGED
    // is sent, which is why the tests do the two steps separately.
    GoToSegment(0);
    Command(ID_PLAY_CURRENT_SEGMENT);
    platform::PumpMessages();
    // Precondition of the whole test: a click resumes the sound only if segments were playing when
    // it came.
    ASSERT_TRUE(Running().Sound().IsPlayingSegments());
    SoundWindow::calls.clear();
    // The learner clicks a word of the second segment.
    GoToSegment(1);
    const int clicked = Doc().GetCurrentItem().mItem;
    // The stop happens inside this call, while the new play waits for a timer.
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(clicked));
    EXPECT_FALSE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
    EXPECT_TRUE(Only(SoundWindow::calls, WM_SOUND_PLAY_SEGMENTS_POSTED).empty());
    // Brackets the delay of 250 ms: nothing may have been posted at 249, and the one millisecond
    // that follows must bring the play. The pump matters in both places, since a posted play is
    // recorded only on delivery.
    platform::AdvanceTime(249);
    platform::PumpMessages();
    EXPECT_TRUE(Only(SoundWindow::calls, WM_SOUND_PLAY_SEGMENTS_POSTED).empty());
    platform::AdvanceTime(1);
    platform::PumpMessages();
    const auto plays = Only(SoundWindow::calls, WM_SOUND_PLAY_SEGMENTS_POSTED);
    ASSERT_EQ(plays.size(), 1u);
    // wParam is the first segment to play and lParam the last. The play resumes at segment 1, the
    // clicked one, and runs on to the end of the title.
    EXPECT_EQ(plays[0].wParam, 1u);
    EXPECT_EQ(plays[0].lParam, Doc().GetLastSegment());
}

TEST_F(Lesson, TheStoryEchoOfAnAdvanceDoesNotStopThePlay)
{
    OpenDemo();
    GoToSegment(0);
    Command(ID_PLAY_CURRENT_SEGMENT);
    platform::PumpMessages();
    SoundWindow::calls.clear();
    // Moves the document on by itself and leaves the frame expecting one report from the story
    // window.
    EXPECT_EQ(Send(WM_ADVANCE_SEGMENT), 1);
    // The story window reports the word the frame made current.
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(Doc().GetCurrentItem().mItem));
    EXPECT_TRUE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
    EXPECT_TRUE(Running().Sound().IsPlayingSegments());
    // The next report is the learner's again.
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(Doc().GetCurrentItem().mItem));
    EXPECT_FALSE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
}

TEST_F(Lesson, NextSegmentAtTheLastStopsTheSoundAndSetsNoButton)
{
    OpenDemo();
    GoToSegment(Doc().GetLastSegment());
    // Kept to show afterwards that the command left the current word where it was.
    const int item = Doc().GetCurrentItem().mItem;
    SharedBarSet::storyButtons.clear();
    SharedBarSet::stepButton.clear();
    Command(ID_LESSON_NEXT_SEGMENT);
    EXPECT_FALSE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
    EXPECT_TRUE(Only(SoundWindow::calls, WM_SOUND_PLAY_SEGMENTS_POSTED).empty());
    EXPECT_EQ(Doc().GetCurrentItem().mItem, item);
    // Other story buttons may change when the sound stops, so only an entry for NextSegment counts
    // as a failure.
    for (const auto& [button, state] : SharedBarSet::storyButtons)
        EXPECT_NE(button, static_cast<int>(FrameBars::StoryButton::NextSegment));
    EXPECT_TRUE(SharedBarSet::stepButton.empty());
}

TEST_F(Lesson, NextSegmentPlaysTheNewSegmentAndPressesItsButton)
{
    OpenDemo();
    GoToSegment(0);
    Command(ID_LESSON_NEXT_SEGMENT);
    platform::PumpMessages();
    EXPECT_EQ(Segment(), 1);
    const auto plays = Only(SoundWindow::calls, WM_SOUND_PLAY_SEGMENTS_POSTED);
    ASSERT_FALSE(plays.empty());
    // First and last are both 1, so only the new segment is played. A click during playback, in
    // contrast, plays through to the last segment.
    EXPECT_EQ(plays.back().wParam, 1u);
    EXPECT_EQ(plays.back().lParam, 1);
    const std::pair<int, int> pressed{static_cast<int>(FrameBars::StoryButton::NextSegment), 1};
    // Searches the whole record, because other buttons may be set before or after this one.
    EXPECT_NE(std::find(SharedBarSet::storyButtons.begin(), SharedBarSet::storyButtons.end(), pressed),
              SharedBarSet::storyButtons.end());
}

TEST_F(Lesson, ABusySoundWindowMakesAPlayCommandOnlyStop)
{
    OpenDemo();
    // Set after OpenDemo, whose reset would clear it. From here the play command acts as a stop:
    // the frame asks whether sound is playing and sends no play order.
    SoundWindow::busy = true;
    Command(ID_LESSON_PLAY_WORDS_TO_END);
    EXPECT_FALSE(Running().Sound().IsPlayingWords());
    EXPECT_TRUE(Only(SoundWindow::calls, WM_SOUND_PLAY_WORDS).empty());
    EXPECT_FALSE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
}

TEST_F(Lesson, TheSlowSoundSliderSetsThePreferenceAndTheBlock)
{
    OpenDemo();
    // The slider sends a percentage of normal speed and the preference keeps the distance from
    // 100, so 80 becomes 80 - 100 = -20.
    EXPECT_EQ(Send(WM_SLOW_SPEED_CHANGED, 80), 1);
    EXPECT_EQ(app->GetPreferences().mSlowFactor, -20);
    const auto* bytes = reinterpret_cast<const unsigned char*>(Running().Sound().GetBlock());
    int32_t stored = 0;
    // The number lies 38 bytes into the block, which is not a multiple of four, so it is copied
    // out byte by byte instead of being read through an int pointer.
    std::memcpy(&stored, bytes + 38, sizeof stored);
    EXPECT_EQ(stored, -20);
    // Word spacing is stored as sent, with no shift: 30 stays 30 in the preference and in the
    // block.
    EXPECT_EQ(Send(WM_WORD_SPACING_CHANGED, 30), 1);
    EXPECT_EQ(app->GetPreferences().mWordSpacing, 30);
    // The local copy gives EXPECT_EQ, which binds its arguments by reference, an ordinary int to
    // refer to.
    const int32_t spacing = Running().Sound().GetBlock()->timeBetweenWords;
    EXPECT_EQ(spacing, 30);
}

TEST_F(Lesson, SlowSoundTogglesAndTellsTheSoundWindow)
{
    OpenDemo();
    // Slow sound starts off, so the first toggle gives 1. The key's command works on the same
    // state and brings it back to 0.
    Command(ID_LESSON_TOGGLE_SLOW_SOUND);
    EXPECT_EQ(Send(WM_FRAME_GET_SLOW_SOUND), 1);
    const auto told = Only(SoundWindow::calls, WM_SET_SLOW_SOUND);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].lParam, 1);
    Command(ID_LESSON_TOGGLE_SLOW_SOUND_KEY);
    EXPECT_EQ(Send(WM_FRAME_GET_SLOW_SOUND), 0);
}

TEST_F(Lesson, ANewWordTellsTheSoundWindowWhetherTheSegmentChanged)
{
    OpenDemo();
    GoToSegment(0);
    // Reports a word of segment 0 first, so that the frame has a known segment to compare the next
    // words with. The record is emptied after it, leaving just the two reports under test.
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(Doc().GetCurrentItem().mItem));
    SoundWindow::calls.clear();
    int32_t next = Doc().GetCurrentItem().mItem;
    // FindNextWord moves the number it is given on to the next word and returns false when there
    // is none.
    ASSERT_TRUE(Doc().FindNextWord(next));
    // Guards the case itself: if the next word lay in another segment, the expected 0 below would
    // test nothing.
    ASSERT_EQ(Doc().GetSegmentOfWord(next), 0);
    Doc().SetCurrentItem(next);
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(next));
    GoToSegment(1);
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(Doc().GetCurrentItem().mItem));
    const auto told = Only(SoundWindow::calls, WM_SOUNDWINDOW_STOP_ALL);
    ASSERT_EQ(told.size(), 2u);
    // wParam tells whether the segment changed: 0 for the step inside segment 0, 1 for the step
    // from segment 0 to segment 1.
    EXPECT_EQ(told[0].wParam, 0u);
    EXPECT_EQ(told[1].wParam, 1u);
}

// An exercise goes to its word and plays it at once: the story window's report of that word, which
// comes after, stops nothing; a word the learner clicks afterwards does.
TEST_F(Lesson, TheReportOfAWordTheFrameWentToStopsNothing)
{
    OpenDemo();
    GoToSegment(0);
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(Doc().GetCurrentItem().mItem));
    int32_t next = Doc().GetCurrentItem().mItem;
    ASSERT_TRUE(Doc().FindNextWord(next));
    // Starts from the word just found, so the clicked word is two words on and differs from the
    // one the frame goes to.
    int32_t clicked = next;
    ASSERT_TRUE(Doc().FindNextWord(clicked));
    SoundWindow::calls.clear();
    // The frame makes the move, which marks the next story report as an echo. The report sent
    // right after it is that echo.
    Send(WM_GOTO_ITEM, static_cast<WPARAM>(next));
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(next));
    EXPECT_TRUE(Only(SoundWindow::calls, WM_SOUNDWINDOW_STOP_ALL).empty());
    Doc().SetCurrentItem(clicked);
    Send(WM_STORY_CURRENT_WORD_CHANGED, static_cast<WPARAM>(clicked));
    EXPECT_EQ(Only(SoundWindow::calls, WM_SOUNDWINDOW_STOP_ALL).size(), 1u);
}

// ---- Video playback ----

TEST_F(Lesson, PlayAllRetriesAMovieThatIsNotReadyTwiceThenStops)
{
    OpenDemo();
    Command(ID_SHOW_VIDEO_AREA);
    // One zero more than the frame should use. If it tried a fourth time it would be refused again
    // and counted, rather than quietly succeed on the default answer.
    CVideoQvX1Ctrl::playAnswers = {0, 0, 0, 0};
    Command(ID_VIDEO_ALL_SEGMENTS);
    // The first attempt is made within the command itself; the retries come from a timer, 100 ms
    // apart.
    EXPECT_EQ(Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS).size(), 1u);
    EXPECT_FALSE(Running().Video().IsStepping());
    platform::AdvanceTime(100);
    EXPECT_EQ(Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS).size(), 2u);
    platform::AdvanceTime(100);
    EXPECT_EQ(Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS).size(), 3u);
    // Ten more retry periods without a play show that the frame has given up, not merely slowed
    // down.
    platform::AdvanceTime(1000);
    EXPECT_EQ(Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS).size(), 3u);
    // Counts refusals, not retries: the first attempt and the two retries make 3.
    EXPECT_EQ(Running().Video().GetRetryCount(), 3);
    // A later success starts the count again.
    CVideoQvX1Ctrl::playAnswers = {1};
    Command(ID_VIDEO_ALL_SEGMENTS);
    EXPECT_EQ(Running().Video().GetRetryCount(), 0);
    EXPECT_TRUE(Running().Video().IsStepping());
}

TEST_F(Lesson, NextVideoAtTheLastSegmentOnlyHidesTheStepButton)
{
    OpenDemo();
    Command(ID_SHOW_VIDEO_AREA);
    GoToSegment(Doc().GetLastSegment());
    const int item = Doc().GetCurrentItem().mItem;
    // Emptied after the move to the last segment, so that what is recorded comes from the command
    // alone.
    CVideoQvX1Ctrl::calls.clear();
    SharedBarSet::stepButton.clear();
    Command(ID_VIDEO_NEXT);
    platform::PumpMessages();
    // One entry with state 4, from either of the two setters that share this record. A second
    // button update would make the vector longer and fail the test.
    EXPECT_EQ(SharedBarSet::stepButton, std::vector<int>{4});
    EXPECT_TRUE(Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS).empty());
    EXPECT_EQ(Doc().GetCurrentItem().mItem, item);
}

TEST_F(Lesson, AStoppedSegmentWhileSteppingPlaysTheNextSegmentsVideo)
{
    OpenDemo();
    Command(ID_SHOW_VIDEO_AREA);
    GoToSegment(0);
    // Puts the frame into stepping, without which a stopped segment would not lead on to the next.
    // The record is cleared afterwards, so plays made by this command do not count.
    Command(ID_VIDEO_SET_CONTINUOUS);
    CVideoQvX1Ctrl::calls.clear();
    // The control's report moves the document from segment 0 to 1. The play that follows names 1
    // as both first and last segment, so the next step again waits for a stop report.
    EXPECT_EQ(Send(WM_VIDEO_STOPPED, 1), 1);
    platform::PumpMessages();
    EXPECT_EQ(Segment(), 1);
    const auto plays = Only(CVideoQvX1Ctrl::calls, WM_VIDEO_PLAY_SEGMENTS);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].wParam, 1u);
    EXPECT_EQ(plays[0].lParam, 1);
}

// ---- Lesson tools and the hint popup ----

struct TipCase {
    // Owner and frame share one coordinate system, and so does the expected rectangle; text is the
    // bare text size, before the tip's own border.
    CRect owner;
    CRect frame;
    CSize text;
    CRect expected;
};

// Uses the plain parameter fixture, not Lesson: the placement is pure arithmetic on a static
// function and needs no program or window.
class TipPlacement : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipPlacement, KeepsTheTipInsideTheFrame)
{
    const TipCase& row = GetParam();
    // The tip is the text plus 8 across and 2 down, so 120 by 16 becomes 128 by 18. In the first
    // row the owner's middle is 730, and 730 + 128 = 858 passes the limit 800 - 10 = 790, so the
    // left edge becomes 790 - 128 = 662. Below the owner it would end at 592 + 18 = 610, past 600,
    // so it ends 4 above the owner's top instead: 560 - 4 = 556.
    const CRect place = TipsAndHints::PlaceTip(row.owner, row.frame, row.text);
    EXPECT_EQ(place, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tips, TipPlacement,
    ::testing::Values(
        // Near the right and bottom edges: moved left to end 10 inside, shown above its owner.
        TipCase{CRect(700, 560, 760, 590), CRect(0, 0, 800, 600), CSize(120, 16), CRect(662, 538, 790, 556)},
        // In the open: below the owner, starting at its middle.
        TipCase{CRect(100, 100, 160, 130), CRect(0, 0, 800, 600), CSize(120, 16), CRect(130, 132, 258, 150)}));

TEST_F(Lesson, ATipShowsTopmostWithoutActivationForItsOwner)
{
    OpenDemo();
    CWnd owner;
    // A real child of the frame is needed, since the tip is placed by its owner's window.
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &Running().Window(), 77));
    // The order matters: the entered message names the owner by its handle, and the show message
    // after it carries only the text.
    Send(WM_TIP_BUTTON_ENTERED, 0, static_cast<LPARAM>(owner.m_hWnd.id));
    const char* text = "Play";
    Send(WM_SHOW_TIP, 0, reinterpret_cast<LPARAM>(text));
    ASSERT_NE(Running().Tips().GetHintWindow(), nullptr);
    EXPECT_TRUE(Running().Tips().IsHintShown());
    EXPECT_TRUE(Running().Tips().GetHintWindow()->IsWindowVisible());
    Command(ID_HIDE_TIP);
    EXPECT_FALSE(Running().Tips().IsHintShown());
    // Destroyed while the frame still exists; the CWnd object is on the stack and ends with the
    // test, before the frame is taken down.
    owner.DestroyWindow();
}

TEST_F(Lesson, RepeatingASearchBeforeAnySearchDoesNothing)
{
    OpenDemo();
    const int item = Doc().GetCurrentItem().mItem;
    Command(ID_FIND_AGAIN);
    Command(ID_FIND_PREVIOUS);
    // No box appears, so a repeat without an earlier search is passed over silently and not
    // reported as text not found. The sound and the current word are left alone too.
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_TRUE(Only(SoundWindow::calls, ID_SOUND_STOP).empty());
    EXPECT_EQ(Doc().GetCurrentItem().mItem, item);
}

TEST_F(Lesson, LessonCompleteMarksTheTitleDoneAndReturnsToTheSelection)
{
    OpenDemo();
    Command(ID_LESSON_COMPLETE);
    char done[8] = {};
    // The section is the title code with @ in front. The state is written to the main ini, so it
    // can be read after the title is closed.
    ReadMainIniString("@FE01DEMO", "Done", done, sizeof done);
    EXPECT_STREQ(done, "2");
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
}

TEST_F(Lesson, TheContextMenuOfALeftToRightTitleHasNoMeaningsItem)
{
    OpenDemo();
    CMenu menu;
    Running().LessonActions().BuildContextMenu(menu);
    // GetMenuState answers -1 for an id the menu does not hold. The check of ID_COPY_WORD after it
    // shows that the menu was built at all, since an empty menu would pass this one.
    EXPECT_EQ(menu.GetMenuState(ID_SHOW_MEANINGS, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(menu.GetMenuState(ID_COPY_WORD, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// Every item of the right-button menu but its separators shows a text from the language module.
TEST_F(Lesson, EveryItemOfTheContextMenuHasItsText)
{
    OpenDemo();
    CMenu menu;
    Running().LessonActions().BuildContextMenu(menu);
    // Without this an empty menu would skip the loop and pass.
    ASSERT_GT(menu.GetMenuItemCount(), 0);
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        // A separator has no text by nature, so it must be left out before the text is asked for.
        if (menu.GetMenuState(static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        std::string text;
        menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        EXPECT_FALSE(text.empty()) << "item " << menu.GetMenuItemID(position) << " at " << position;
    }
}

TEST(TipText, IsThePartAfterTheLastLineBreak)
{
    EXPECT_EQ(TipTextOf("prompt\ntip"), "tip");
    EXPECT_EQ(TipTextOf("no break"), "");
    // A break at position 0 gives an empty tip, the same as no break at all; some prompt has to
    // stand before it.
    EXPECT_EQ(TipTextOf("\nonly at the start"), "");
}

// ---- Service messages ----

TEST_F(Lesson, TheTitleDirectionWithoutATitleIsMinusOneAndLeftToRight)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // Both start at 7, a number neither answer uses, so the checks prove that the handler wrote to
    // them even with no title open.
    uint8_t rightToLeft = 7;
    int language = 7;
    // The two answers travel through pointers of different width: a byte in wParam and an int in
    // lParam. Swapping them would overwrite memory beside the byte.
    EXPECT_EQ(Send(WM_GET_TITLE_DIRECTION, reinterpret_cast<WPARAM>(&rightToLeft), reinterpret_cast<LPARAM>(&language)),
              -1);
    EXPECT_EQ(rightToLeft, 0);
    EXPECT_EQ(language, -1);
}

TEST_F(Lesson, TheButtonsForgetThePaletteOfASchemeThatIsFreed)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    CPalette* palette = nullptr;
    // The palette comes back through the pointer in lParam and still belongs to the colour scheme.
    Send(WM_GET_PALETTE, 0, reinterpret_cast<LPARAM>(&palette));
    ASSERT_NE(palette, nullptr);
    SetButtonPalette(palette);
    // Freeing the scheme must also clear the buttons' pointer, or the next button drawn would use
    // a palette that no longer exists.
    FreeColorScheme();
    EXPECT_EQ(GetButtonPalette(), nullptr);
}

TEST_F(Lesson, TheProgramFolderNeverPassesTheAskersBuffer)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    char buffer[12];
    // Fills the buffer with a known letter, so that any byte written past the stated size shows
    // up.
    std::memset(buffer, 'x', sizeof buffer);
    // States 8 bytes although the buffer has 12. The text is cut to 7 characters, the terminating
    // zero takes byte 7, and byte 8 must still hold the x.
    EXPECT_EQ(Send(WM_GET_PROGRAM_FOLDER, 8, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_EQ(std::strlen(buffer), 7u);
    EXPECT_EQ(std::string(buffer), GetAppDirectory().substr(0, 7));
    EXPECT_EQ(buffer[8], 'x');
}

TEST_F(Lesson, AnActivityWalksTheCheckwordsFromTheFirst)
{
    OpenDemo();
    WORDLIST* items = app->GetLearnerProfile()->GetItems(LearnerProfile::kCheckwordItems);
    ASSERT_NE(items, nullptr);
    int32_t first = Doc().GetFirstValidItem();
    int32_t second = first;
    ASSERT_TRUE(Doc().FindNextWord(second));
    // Inserted in reverse, so the order of the walk can come only from the sorting by the list.
    items->InsertSorted(new int32_t(second));
    items->InsertSorted(new int32_t(first));
    ActivityCheckwordQuery query;
    // An item of -1 asks for the start of the list. The index of 5 is a false one that the handler
    // must replace with 0.
    query.item = -1;
    query.index = 5;
    EXPECT_EQ(Send(WM_ACTIVITY_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&query)), 1);
    EXPECT_EQ(query.item, first);
    EXPECT_EQ(query.index, 0);
    EXPECT_FALSE(query.text.IsEmpty());
    // The query is passed back unchanged: the item from the last answer is the place from which
    // the search goes on.
    EXPECT_EQ(Send(WM_ACTIVITY_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&query)), 1);
    EXPECT_EQ(query.item, second);
    EXPECT_EQ(query.index, 1);
    // Two words were entered, so the third question finds nothing and answers 0, which is how an
    // activity knows that it is through.
    EXPECT_EQ(Send(WM_ACTIVITY_NEXT_CHECKWORD, 0, reinterpret_cast<LPARAM>(&query)), 0);
}

TEST_F(Lesson, ALinkTextIsFreedWhateverTheLink)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // Refused kinds and unknown programs free the text too (the leak checker would tell).
    EXPECT_EQ(Send(WM_LINK_CLICKED, 2, reinterpret_cast<LPARAM>(SysAllocString(u"title"))), 0);
    EXPECT_EQ(Send(WM_LINK_CLICKED, 99, reinterpret_cast<LPARAM>(SysAllocString(u"title"))), 0);
    // Kind 16 counts as handled whatever the name, so an unknown program still answers 1, while
    // kinds 2 and 99 are refused with 0.
    EXPECT_EQ(Send(WM_LINK_CLICKED, 16, reinterpret_cast<LPARAM>(SysAllocString(u"nothing"))), 1);
    EXPECT_EQ(Send(WM_LINK_CLICKED, 16, reinterpret_cast<LPARAM>(SysAllocString(u"AlphabetReference"))), 1);
    // A missing text is accepted too, so the handler must check for null before it reads or frees
    // it.
    EXPECT_EQ(Send(WM_LINK_CLICKED, 16, 0), 1);
}

// ---- Returning to the title selection and small commands ----

TEST_F(Lesson, AfterTheReferencePageTheSelectionShowsItAgain)
{
    OpenDemo();
    // Leaves the lesson for the reference page; the page number must survive the return below,
    // which could otherwise fall back to another page.
    Command(ID_SHOW_REFERENCE_PAGE);
    EXPECT_EQ(Running().TitleSelPage(), FrameServices::kReferencePage);
    Running().ReturnToTitleSelection();
    EXPECT_EQ(Running().TitleSelPage(), FrameServices::kReferencePage);
}

TEST_F(Lesson, TheWebTitlesPageStaysTheWebTitlesPage)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    Services()->SetTitleSelMode(FrameServices::kWebTitlesPage);
    Running().ReturnToTitleSelection();
    EXPECT_EQ(Running().TitleSelPage(), FrameServices::kWebTitlesPage);
}

TEST_F(Lesson, TheReferenceProgramWaitsASecondEvenWhenNothingIsSent)
{
    OpenDemo();
    const uint64_t before = platform::Clock::NowMs();
    // The test never advances the clock, so the second that passes is spent inside the call. It is
    // measured on the program's clock, not the real one.
    Running().Links().ShowInReferenceProgram("x");
    EXPECT_GE(platform::Clock::NowMs() - before, 1000u);
}

TEST_F(Lesson, WithoutAnAlphabetProgramTheFlagIsZeroAndThePathEmpty)
{
    OpenDemo();
    EXPECT_FALSE(Running().Links().CheckAlphabetProgram());
    // Read after the check above, which stores its result for tool 0 and leaves the path empty
    // when nothing was found.
    EXPECT_EQ(Running().Links().GetToolFound(0), 0);
    EXPECT_TRUE(Running().Links().GetAlphabetPath().empty());
}

TEST_F(Lesson, AnAddressTheShellCannotOpenIsTold)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    FakeShellService shell;
    shell.answer = false;
    platform::SetShellService(&shell);
    EXPECT_FALSE(Running().Web().OpenWebAddress("example.org"));
    // Taken back before the ASSERT below, which may leave the test early; the service is on the
    // stack and must not stay registered once it is gone.
    platform::SetShellService(nullptr);
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].target, "http://example.org");
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
}

}  // namespace
