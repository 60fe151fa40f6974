// The movie player on the virtual movie engine and the virtual clock: what each request sends to
// the owner, the segment loop's wall-clock limit, Escape, continuous play with its time checks,
// requests and closes from inside a running play, and a frame rate of 0. Frames shown are read
// back from the pictures; the last group shows frames of a real movie made by the test.
#include "video/QT4Player.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/video/testing/FrameNumber.h"
#include "platform/video/testing/TestMovieWriter.h"
#include "platform/video/testing/VirtualMovieEngine.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "messages/VideoMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::video::testing::FrameSoundLevel;
using platform::video::testing::ReadFrameNumber;
using platform::video::testing::TestMovieDescription;
using platform::video::testing::VirtualMovieEngine;

// Drives one QT4Player against a recording owner window. The player reports to the owner by window
// message, and the owner's callback answers the way a real owner must, above all by calling
// CheckTime when asked. A test may hook in further through onOwnerMessage to act while a play call
// is still on the stack. Play calls return when the play is over, so the log and clock can be
// compared straight afterwards.
class Player : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock has to be in place before anything is scheduled or played, because
        // every duration below is measured on it. The scheduler and queue are emptied so that
        // nothing left by an earlier test runs during this one.
        platform::Clock::UseVirtual(true, 1000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&audio);
        platform::video::SetMovieEngine(&engine);
        // These paths are known to the virtual engine alone. At 30 frames a second and 600 time
        // units a second a frame lasts 20 units, so 200 frames make 4000 units and 60 frames make
        // 1200.
        TestMovieDescription movie;
        movie.frames = 200;
        engine.Add("/movies/long.mov", movie);
        movie.frames = 60;
        engine.Add("/movies/short.mov", movie);
        // This list decides what is logged, not what the callback sees: tests post WM_USER + 1,
        // which is absent here, and still react to it. WM_COMMAND is listed because TimeChecks
        // counts those entries.
        owner.watched = {WM_VIDEO_STOPPED,
                         WM_VIDEO_USER_STOPPED,
                         WM_VIDEO_NATIVE_SIZE,
                         WM_VIDEO_PLAY_ENDED,
                         WM_VIDEO_SEGMENT_BOUNDARY,
                         WM_VIDEO_CONTINUOUS_END,
                         WM_VIDEO_SET_DIAGNOSTIC,
                         ID_VIDEO_ESCAPE,
                         WM_COMMAND,
                         WM_KEYUP};
        // The order matters: the player's own time check runs first, then the test's hook. Either
        // may delete the player, so nothing after them in this callback touches it.
        owner.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND && wParam == ID_VIDEO_CHECK_TIME)
                player->CheckTime();
            // lParam carries a pointer to the text. Copying it into a string lets the test compare
            // it after the play has returned.
            if (message == WM_VIDEO_SET_DIAGNOSTIC)
                diagnostic = reinterpret_cast<const char*>(lParam);
            if (onOwnerMessage)
                onOwnerMessage(message, wParam, lParam);
        };
        ASSERT_TRUE(owner.CreateEx(0, "Test", "owner", WS_VISIBLE, RECT{0, 0, 320, 240}, HWND(), 0));
        player = std::make_unique<QT4Player>(owner.m_hWnd);
        player->SetFrameRate(30);
    }
    void TearDown() override
    {
        // The player goes first, while its owner window, the engine and the sound device still
        // exist. The engine and device pointers are then withdrawn, since both objects are members
        // that die with the fixture.
        player.reset();
        owner.DestroyWindow();
        platform::video::SetMovieEngine(nullptr);
        platform::audio::SetAudioDevice(nullptr);
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
        platform::Clock::UseVirtual(false);
    }

    // The owner's log as "message(wParam,lParam)", leaving out the time checks.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> out;
        for (const testsupport::Sent& s : owner.Received()) {
            if (s.message == WM_COMMAND && s.wParam == ID_VIDEO_CHECK_TIME)
                continue;
            // The diagnostic's lParam is an address that differs from run to run, so it is written
            // as 0 to keep the expected lines stable.
            out.push_back(std::to_string(s.message) + "(" + std::to_string(s.wParam) + "," +
                          std::to_string(s.message == WM_VIDEO_SET_DIAGNOSTIC ? 0 : s.lParam) + ")");
        }
        return out;
    }
    // Counts the entries that Log leaves out; each comparison adds 0 or 1.
    int TimeChecks() const
    {
        int n = 0;
        for (const testsupport::Sent& s : owner.Received())
            n += s.message == WM_COMMAND && s.wParam == ID_VIDEO_CHECK_TIME;
        return n;
    }

    // Clears the log after opening, so that the native size report, 5067, does not show up in what
    // a test expects.
    void Open(const std::string& path = "/movies/long.mov")
    {
        ASSERT_TRUE(player->OpenVideo(path));
        clearLog();
    }
    // Received() gives read-only access to the window's own log, hence the cast to empty it in
    // place.
    void clearLog() { const_cast<std::vector<testsupport::Sent>&>(owner.Received()).clear(); }

    // Needs an open movie, as the picture is dereferenced unchecked. After a close, tests look at
    // GetPicture() itself.
    int Shown() const { return ReadFrameNumber(*player->GetPicture()); }

    // Runs `work` when the virtual clock reaches `ms` after now.
    static void At(uint64_t ms, std::function<void()> work)
    {
        // The clock moves on as a play runs: 30 frames add 1000 ms, while showing a single frame
        // adds nothing. Work set before a play call therefore runs in the middle of that call.
        platform::Scheduler::Schedule(platform::Clock::NowMs() + ms, std::move(work));
    }

    platform::audio::VirtualAudioDevice audio;
    VirtualMovieEngine engine;
    testsupport::RecordingWnd owner;
    std::unique_ptr<QT4Player> player;
    // Set by a test to act from inside the player's loop. Tests whose hook deletes the player set
    // it back to null once the play has returned.
    std::function<void(UINT, WPARAM, LPARAM)> onOwnerMessage;
    std::string diagnostic;
};

TEST_F(Player, OpenSendsTheNativeSizeAndShowsTheFirstFrame)
{
    EXPECT_TRUE(player->OpenVideo("/movies/long.mov"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"5067(320,240)"}));
    EXPECT_TRUE(player->IsMovieOpen());
    EXPECT_TRUE(player->IsMovieGood());
    EXPECT_EQ(player->GetNativeWidth(), 320);
    EXPECT_EQ(player->GetNativeHeight(), 240);
    EXPECT_EQ(player->GetMovieDuration(), 4000);
    EXPECT_EQ(player->GetDurationInFrames(), 200);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(player->GetPlayMode(), QT4Player::kNone);
    // Opening is cheap: one movie opened, one picture made.
    EXPECT_EQ(engine.Opens(), 1);
    EXPECT_EQ(engine.PicturesDrawn(), 1);
}

// The first failing path closes the long movie; the second fails with no movie open. Neither the
// close nor the failure sends the owner anything.
TEST_F(Player, AFailedOpenLeavesNoMovieAndClosesThePreviousOne)
{
    Open();
    for (const std::string path : {"", "/movies/missing.mov"}) {
        EXPECT_FALSE(player->OpenVideo(path)) << path;
        EXPECT_FALSE(player->IsMovieOpen());
        EXPECT_FALSE(player->GetPicture());
    }
    EXPECT_TRUE(Log().empty());
    // Without a movie every request fails quietly.
    EXPECT_FALSE(player->PlayVideoSeg(1, 20));
    EXPECT_FALSE(player->PlayContinuousVideo(1, 20));
    EXPECT_EQ(player->ShowCurrentFrame(), 0);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Player, SegmentPlayIsLimitedToItsWallClockTimeThenReportsTheStop)
{
    Open();
    const uint64_t started = platform::Clock::NowMs();
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    // Frames at rate 30 in movie time of scale 600; the segment runs 40 units past its end.
    EXPECT_EQ(player->GetMovie()->SegmentStart(), 2000);
    // Start is 100 * 20 = 2000 and the end is 130 * 20 + 40 = 2640, hence 640. GetEndSegTime
    // leaves the extra 40 out and stays at 2600.
    EXPECT_EQ(player->GetMovie()->SegmentEnd() - player->GetMovie()->SegmentStart(), 640);
    EXPECT_EQ(player->GetEndSegTime(), 2600);
    // 30 frames at 30 a second give 1000 ms. The 40 extra units, two frames' worth, do not
    // lengthen the play.
    EXPECT_EQ(platform::Clock::NowMs() - started, 1000u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
    // The end frame is exclusive for the picture but not for the number: the last picture is 129,
    // while the frame number is set to the requested end, 130.
    EXPECT_EQ(Shown(), 129);
    EXPECT_EQ(player->GetCurrentFrameNumber(), 130);
    EXPECT_EQ(player->GetPlayMode(), QT4Player::kNone);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(QT4Player::IsInPlayback());
    EXPECT_TRUE(player->IsIdle());
    // The sound of the segment went to the sound device, from frame 100 on.
    ASSERT_EQ(audio.Played().size(), 1u);
    // The sample is read as 16 bits, so at least two bytes must be there first.
    ASSERT_GE(audio.Played()[0].bytes.size(), 2u);
    EXPECT_EQ(*reinterpret_cast<const int16_t*>(audio.Played()[0].bytes.data()), FrameSoundLevel(100));
}

// With start equal to end there is no loop: the clock stands still, no sound is played and no stop
// is reported. The picture is frame 100 itself, unlike a longer segment, which ends one picture
// before its end frame.
TEST_F(Player, ASegmentOfOneFrameShowsItAndSendsNothing)
{
    Open();
    const uint64_t started = platform::Clock::NowMs();
    EXPECT_TRUE(player->PlayVideoSeg(100, 100));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(player->GetPlayMode(), QT4Player::kSingleFrame);
    EXPECT_EQ(Shown(), 100);
    EXPECT_EQ(player->GetCurrentFrame(), 100);
    EXPECT_EQ(platform::Clock::NowMs(), started);
    EXPECT_TRUE(audio.Played().empty());
}

TEST_F(Player, ShowsTheFrameAskedFor)
{
    Open("/movies/short.mov");
    // Covers the first frame, the last of 60, and a step backwards from 59 to 7.
    for (long frame : {0L, 31L, 59L, 7L}) {
        player->GoToFrame(frame);
        EXPECT_EQ(Shown(), frame);
        EXPECT_EQ(player->GetCurrentFrame(), frame);
    }
    EXPECT_EQ(player->ShowCurrentFrame(), 1);
    EXPECT_EQ(Shown(), 7);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Player, PicturesGoToTheCurrentOwner)
{
    Open();
    testsupport::RecordingWnd other;
    other.watched = {WM_PAINT};
    ASSERT_TRUE(other.CreateEx(0, "Test", "other", WS_VISIBLE, RECT{0, 0, 320, 240}, HWND(), 0));
    QT4Player::SetOwnerWindow(other.m_hWnd);
    player->RedrawFrame();
    // RedrawFrame leaves the window waiting for a paint. Validating it drops that request, so the
    // single WM_PAINT found below comes from GoToFrame, which paints before it returns.
    EXPECT_TRUE(other.NeedsPaint());
    other.ValidateRect(nullptr);
    player->GoToFrame(3);
    EXPECT_EQ(other.Messages(), std::vector<UINT>{WM_PAINT});
    // The owner is shared by the class, not held per player, so it must point back to the
    // fixture's window before this one is destroyed.
    QT4Player::SetOwnerWindow(owner.m_hWnd);
    other.DestroyWindow();
}

TEST_F(Player, AnEndBeyondTheMovieEndsAtTheMovie)
{
    Open("/movies/short.mov");
    const uint64_t started = platform::Clock::NowMs();
    EXPECT_TRUE(player->PlayVideoSeg(50, 100));
    // The requested end would be 100 * 20 = 2000, but it is cut to the movie's 1200.
    EXPECT_EQ(player->GetEndSegTime(), 1200);
    EXPECT_EQ(Shown(), 59);
    // Done when the movie ends, 10 frames in, well within the limit of 50 frames.
    EXPECT_EQ(platform::Clock::NowMs() - started, 334u);
    // Ten frames last 333.3 ms, seen as 334 on a clock of whole milliseconds. Reaching the movie's
    // end gives the same two stop reports as running out of time.
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
}

TEST_F(Player, EscapeReleasedDuringASegmentEndsItWithoutTheBoundaryReport)
{
    Open();
    // By 300 ms the play is nine frames in, at about frame 109 and so past this boundary, yet no
    // 5109 appears in the log: a segment play does not report boundaries.
    player->SetSegmentBoundary(true, 105);
    At(300, [this] { PostMessage(owner.m_hWnd, WM_KEYUP, VK_ESCAPE, 0); });
    const uint64_t started = platform::Clock::NowMs();
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    EXPECT_EQ(platform::Clock::NowMs() - started, 300u);
    // The key release itself is taken by the player.
    EXPECT_EQ(Log(), (std::vector<std::string>{"5081(0,0)", "5103(1,1)", "5015(20,1)"}));
    EXPECT_TRUE(QT4Player::EscapeReleased());
    EXPECT_FALSE(QT4Player::IsPlayingRequest());
}

// The quit request is posted between two window messages. Both messages must arrive, so the quit
// neither ends the pumping nor gets swallowed: it is still pending with its code 3 after the play.
TEST_F(Player, MessagesDuringPlayGoStraightToTheirWindowsAndThreadMessagesStay)
{
    Open();
    testsupport::RecordingWnd other;
    other.watched = {WM_USER + 7};
    ASSERT_TRUE(other.CreateMessageOnly());
    At(100, [&] {
        PostMessage(other.m_hWnd, WM_USER + 7, 1, 0);
        PostQuitMessage(3);
        PostMessage(other.m_hWnd, WM_USER + 7, 2, 0);
    });
    EXPECT_TRUE(player->PlayVideoSeg(0, 30));
    ASSERT_EQ(other.Received().size(), 2u);
    EXPECT_EQ(other.Received()[1].wParam, 2u);
    int code = 0;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_EQ(code, 3);
    other.DestroyWindow();
}

TEST_F(Player, GoToFrameDuringASegmentLoopIsRefused)
{
    Open();
    // Posting, rather than calling the player from the scheduled work, makes the request arrive
    // through the player's own message handling inside its loop. The tests below use the same
    // route.
    At(200, [this] { PostMessage(owner.m_hWnd, WM_USER + 1, 0, 0); });
    onOwnerMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 1)
            player->GoToFrame(5);
    };
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    EXPECT_EQ(diagnostic, "In QT4Player::GoToFrame \nbInPlayback is true");
    // The refusal sends only the diagnostic, 5125. The running segment is undisturbed and still
    // ends on picture 129.
    EXPECT_EQ(Log(), (std::vector<std::string>{"5125(0,0)", "5103(1,1)", "5015(20,1)"}));
    EXPECT_EQ(Shown(), 129);
}

// The inner call runs to its end before the outer loop gets control back. The outer one must then
// notice that it has been replaced and leave without stopping or reporting.
TEST_F(Player, ANewerRequestFromInsideTheLoopTakesTheMovieOver)
{
    Open();
    At(200, [this] { PostMessage(owner.m_hWnd, WM_USER + 1, 0, 0); });
    onOwnerMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 1)
            player->PlayVideoSeg(150, 156);
    };
    const uint64_t started = platform::Clock::NowMs();
    // 200 ms pass before the takeover, then frames 150 to 156 take 6 / 30 s = 200 ms, which makes
    // 400. One pair of stop reports in the log shows that the outer call added none.
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    // The newer segment ran its 200 ms and reported; the older one left without a word.
    EXPECT_EQ(platform::Clock::NowMs() - started, 400u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
    EXPECT_EQ(player->GetCurrentFrameNumber(), 156);
    EXPECT_EQ(Shown(), 155);
}

// After the close the loop must not use the movie again, yet the call still returns true and the
// stop is reported once.
TEST_F(Player, ACloseFromInsideTheLoopEndsItSafely)
{
    Open();
    At(200, [this] { PostMessage(owner.m_hWnd, WM_USER + 1, 0, 0); });
    onOwnerMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 1)
            player->CloseVideo();
    };
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    EXPECT_FALSE(player->IsMovieOpen());
    EXPECT_FALSE(player->GetPicture());
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
}

// Both loops have to detect that their own object is gone before touching a member. Nothing is
// reported, and the class-wide playback flag must be cleared, or the next player would appear to
// be in playback.
TEST_F(Player, APlayerDeletedDuringPlayEndsItsRequestsAtOnce)
{
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "segment");
        Open();
        At(200, [this] { PostMessage(owner.m_hWnd, WM_USER + 1, 0, 0); });
        onOwnerMessage = [this](UINT message, WPARAM, LPARAM) {
            if (message == WM_USER + 1)
                player.reset();
        };
        // The hook empties the unique_ptr during the call, so the call is made through a plain
        // pointer, which is not used afterwards.
        QT4Player* running = player.get();
        EXPECT_TRUE(continuous ? running->PlayContinuousVideo(100, 130) : running->PlayVideoSeg(100, 130));
        EXPECT_FALSE(player);
        EXPECT_TRUE(Log().empty());
        EXPECT_FALSE(QT4Player::IsInPlayback());
        onOwnerMessage = nullptr;
        // The next pass needs a new player, and the frame rate has to be set again because it
        // belonged to the deleted one.
        player = std::make_unique<QT4Player>(owner.m_hWnd);
        player->SetFrameRate(30);
    }
}

// Here the deletion happens inside the end report itself, at the very end of the play. The player
// must send nothing more after that message returns.
TEST_F(Player, APlayerDeletedOnTheContinuousEndReportIsNotTouchedAgain)
{
    Open();
    onOwnerMessage = [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_VIDEO_CONTINUOUS_END)
            player.reset();
    };
    QT4Player* running = player.get();
    EXPECT_TRUE(running->PlayContinuousVideo(10, 12));
    EXPECT_FALSE(player);
    EXPECT_EQ(Log().back(), "5110(0,0)");
    onOwnerMessage = nullptr;
}

// With no owner left there is nobody to report to, so the log stays empty. The frame number also
// stays at the start, 100, instead of moving to the requested end.
TEST_F(Player, AnOwnerClearedDuringPlayEndsItAtOnce)
{
    Open();
    At(200, [this] { PostMessage(owner.m_hWnd, WM_USER + 1, 0, 0); });
    onOwnerMessage = [](UINT message, WPARAM, LPARAM) {
        if (message == WM_USER + 1)
            QT4Player::SetOwnerWindow(HWND());
    };
    EXPECT_TRUE(player->PlayVideoSeg(100, 130));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(player->GetCurrentFrameNumber(), 100);
}

TEST_F(Player, ContinuousPlayChecksTheTimeEachFrameReportsBoundariesAndEnds)
{
    Open();
    std::vector<long> boundaries;
    onOwnerMessage = [&](UINT message, WPARAM, LPARAM) {
        // A boundary is reported once more after the stop. The IsPlaying test keeps that late
        // report out of the list and from setting a new boundary.
        if (message != WM_VIDEO_SEGMENT_BOUNDARY || !player->IsPlaying())
            return;
        // As the video window does: the next boundary, then one out of reach after the last segment.
        boundaries.push_back(player->GetCurrentFrame());
        if (boundaries.size() == 1)
            player->SetSegmentBoundary(true, 30);
        else
            player->SetSegmentBoundary(true, 30 + 64000);
    };
    // The return value is the boundary in movie time: 20 * 20 = 400.
    EXPECT_EQ(player->SetSegmentBoundary(true, 20), 400);
    EXPECT_TRUE(player->PlayContinuousVideo(10, 40));
    EXPECT_EQ(boundaries, (std::vector<long>{20, 30}));
    // Past frame 40 the time check stopped the play; the boundary time is 0 after a stop.
    EXPECT_EQ(Log(), (std::vector<std::string>{"5109(0,0)", "5109(0,0)", "5103(1,1)", "5015(20,1)", "5109(0,0)",
                                               "5110(0,0)", "5110(0,0)"}));
    // One check a frame from frame 10 to past frame 40.
    EXPECT_EQ(TimeChecks(), 32);
    EXPECT_EQ(player->GetCurrentFrameNumber(), 40);
    EXPECT_FALSE(QT4Player::IsPlayingRequest());
}

// With the web flag set, passing the end sends the end reports, 5110, but not the stop pair 5103
// and 5015, and the player still counts as playing after the call returns.
TEST_F(Player, TheWebWindowsTimeCheckOnlyEndsThePreview)
{
    Open();
    player->SetWebFlag(1);
    EXPECT_TRUE(player->PlayContinuousVideo(10, 20));
    EXPECT_EQ(Log(), (std::vector<std::string>{"5110(0,0)", "5110(0,0)"}));
    EXPECT_TRUE(player->IsPlaying());
}

// The stop comes from within a time check, before the play has got going, so the call returns
// false. The reports carry zeros and 5034 in place of 5015, which marks a stop by the user.
TEST_F(Player, AContinuousPlayStoppedAtTheStartCountsAsStoppedByTheLearner)
{
    Open();
    onOwnerMessage = [this](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND && wParam == ID_VIDEO_CHECK_TIME)
            player->UserStopVideo();
    };
    EXPECT_FALSE(player->PlayContinuousVideo(0, 30));
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(0,0)", "5034(0,0)", "5103(0,0)", "5034(0,0)"}));
}

// Unlike in a segment play, the key release is passed on to the owner after the Escape report: 27
// is VK_ESCAPE. Only these first two entries are fixed here; what follows is left open.
TEST_F(Player, EscapeDuringContinuousPlayIsReportedAndDelivered)
{
    Open();
    At(150, [this] { PostMessage(owner.m_hWnd, WM_KEYUP, VK_ESCAPE, 0); });
    EXPECT_TRUE(player->PlayContinuousVideo(30, 90));
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "5081(0,0)");
    EXPECT_EQ(log[1], std::to_string(WM_KEYUP) + "(27,0)");
    EXPECT_TRUE(QT4Player::EscapeReleased());
}

// Turning frames into time divides by the rate, so each request must give up first. GoToFrame
// leaves the movie at frame 0 and the boundary comes back as 0.
TEST_F(Player, AFrameRateOfZeroRefusesEveryPlayBeforeAnyDivision)
{
    Open();
    player->SetFrameRate(0);
    EXPECT_FALSE(player->PlayVideoSeg(10, 40));
    EXPECT_FALSE(player->PlayContinuousVideo(10, 40));
    player->GoToFrame(12);
    EXPECT_EQ(player->SetSegmentBoundary(true, 12), 0);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Shown(), 0);
}

// Stopping a movie that was just opened succeeds silently, but showing a frame with GoToFrame is
// enough to make the next stop report. UserStopVideo reports even though the player has already
// been stopped.
TEST_F(Player, StopReportsOnlyWhenSomethingPlayed)
{
    Open();
    EXPECT_TRUE(player->StopVideo());
    EXPECT_TRUE(Log().empty());
    player->GoToFrame(12);
    EXPECT_TRUE(player->StopVideo());
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
    player->UserStopVideo();
    EXPECT_EQ(player->GetBoundaryTime(), 0);
    EXPECT_EQ(Log().back(), "5034(0,0)");
}

// The player on the FFmpeg engine, with a movie written by the test.
TEST_F(Player, ShowsTheFirstAMiddleAndTheLastFrameOfARealMovie)
{
    // Taking the virtual engine away before the open is what sends this movie to the real decoder;
    // the player itself can stay, as it has no movie yet.
    platform::video::SetMovieEngine(nullptr);
    testsupport::TempFolder folder;
    TestMovieDescription description;
    description.frames = 45;
    platform::video::testing::WriteTestMovie(folder / "movie.mov", description);
    // Opened directly instead of through Open, so the native size report stays in the log until it
    // is cleared before the segment play.
    ASSERT_TRUE(player->OpenVideo(folder / "movie.mov"));
    EXPECT_EQ(player->GetDurationInFrames(), 45);
    for (long frame : {0L, 22L, 44L}) {
        player->GoToFrame(frame);
        EXPECT_EQ(Shown(), frame);
    }
    // A segment plays on to its last frame's neighbour and stops with its reports.
    clearLog();
    EXPECT_TRUE(player->PlayVideoSeg(10, 16));
    EXPECT_EQ(Shown(), 15);
    EXPECT_EQ(Log(), (std::vector<std::string>{"5103(1,1)", "5015(20,1)"}));
}

}  // namespace
