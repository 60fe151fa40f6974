// The video control with its local video window, driven only by messages as the main frame and the
// screens drive it: start-up answers, choosing the index file, showing and querying segments,
// playing single segments and ranges with their reports, stopping and closing during play, layout,
// the bounded name copies, frame status, a missing movie, and destroying the control inside a play
// loop. The last test shows the demo title's movie, made by the build, through the real engine.
#include "tests/video/VideoControlFixture.h"

#include "messages/SoundMessages.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/RasterTestSupport.h"
#include "platform/video/MovieSource.h"

#include <cstring>
#include <filesystem>

namespace {

using videotest::Seg;
using videotest::WriteIndex;

class LocalVideo : public videotest::VideoControl {
protected:
    void SetUp() override
    {
        VideoControl::SetUp();
        StartLikeTheFrame(1000);
        moviePath = AddMovie("loc1.mov", 240);
        WriteIndex(folder, "LOC1", "loc1.mov",
                   {{0, 0, 30, 2},
                    {1, 30, 60, 2, 45},
                    {2, 60, 90, 2},
                    {3, 90, 120, 2},
                    {4, 120, 150, 2},
                    {5, 150, 180, 0},
                    {6, 180, 210, 2},
                    {7, 210, 210, 1}});
    }

    void OpenTitle()
    {
        ASSERT_EQ(Open(folder + "LOC1.SMM"), 1);
        ASSERT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
        log.clear();
    }

    LocalVideoWindow& Local() { return *ctrl->LocalWindow(); }

    std::string moviePath;
};

const std::vector<UINT> kPlayReports = {WM_ADVANCE_SEGMENT, WM_VIDEO_SEGMENT_REACHED, WM_VIDEO_STOPPED,
                                        WM_VIDEO_PLAY_ENDED, WM_VIDEO_STOP_DONE};

TEST_F(LocalVideo, RightAfterStartUpNoMovieIsOpenAndTheProgramMayClose)
{
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    EXPECT_EQ(Send(WM_VIDEO_GET_PLAYER_STATE), 1);
    EXPECT_EQ(Send(WM_VIDEO_ACCEPT_QUERY), 1);
    EXPECT_EQ(Send(WM_VIDEO_ACCEPT_QUERY_2), 1);
    // Messages that need a movie answer 0 and do nothing.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 1), 0);
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, 1), 0);
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 1, 2), 0);
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENT, 0, 1), 0);
    EXPECT_EQ(Send(WM_VIDEO_PLAY_FRAMES, 1, 20), 0);
    EXPECT_TRUE(log.empty());
    // The local window is active and owns the player; both windows were made, hidden.
    EXPECT_EQ(ctrl->ActiveWindow(), ctrl->LocalWindow());
    EXPECT_EQ(QT4Player::GetOwnerWindow(), ctrl->LocalWindow()->m_hWnd);
    EXPECT_EQ(ctrl->LocalWindow()->GetWindowTextString(), "mpVideoWindowLocal");
    EXPECT_EQ(ctrl->WebWindow()->GetWindowTextString(), "mpVideoWindowWeb");
    EXPECT_EQ(ctrl->LocalWindow()->GetDlgCtrlID(), static_cast<int>(IDC_VIDEO_CONTROL));
    EXPECT_FALSE(ctrl->GetStyle() & WS_BORDER);
    // The frame's settings reached both windows.
    EXPECT_EQ(ctrl->WebWindow()->ProgramFolder(), folder);
    EXPECT_EQ(ctrl->WebWindow()->SecondProgramPath(), folder);
    EXPECT_EQ(ctrl->WebWindow()->GetEdition(), 1000);
}

TEST_F(LocalVideo, TheUnicodeVersion8IndexIsReadBeforeTheOthers)
{
    AddMovie("other.mov", 60);
    WriteIndex(folder, "LOC1", "other.mov", {{0, 0, 60, 2}}, false, 6);
    ASSERT_TRUE(std::filesystem::exists(folder + "LOC1.Smm"));
    OpenTitle();
    ASSERT_TRUE(Local().Index());
    EXPECT_TRUE(Local().Index()->IsUnicode());
    EXPECT_EQ(Local().Index()->GetVersion(), 8);
    EXPECT_EQ(Local().MoviePath(), folder + "loc1.mov");
    EXPECT_EQ(Local().FrameLimit(), 40000);
    // The picture fits about 240 pixels wide until a layout places it.
    int size[2] = {};
    Send(WM_VIDEO_GET_DISPLAY_SIZE, 0, reinterpret_cast<LPARAM>(size));
    EXPECT_EQ(size[0], 240);
    EXPECT_EQ(size[1], 180);
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, -1), 2);
}

TEST_F(LocalVideo, WithoutAnIndexThereIsNoVideo)
{
    EXPECT_EQ(Open(folder + "NONE.SMM"), 0);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(LocalVideo, AMissingMovieIsToldInTheDiagnosticTextWithoutABox)
{
    std::filesystem::remove(moviePath);
    EXPECT_EQ(Open(folder + "LOC1.SMM"), 0);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    const char* text = nullptr;
    Send(WM_VIDEO_GET_DIAGNOSTIC, 0, reinterpret_cast<LPARAM>(&text));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text), "The Video File\n" + folder + "loc1.mov\nDoes Not Exist");
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    Send(WM_VIDEO_CLEAR_DIAGNOSTIC);
    Send(WM_VIDEO_GET_DIAGNOSTIC, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_STREQ(text, "");
}

TEST_F(LocalVideo, APercentInTheFolderIsJustACharacter)
{
    folder = dir.Path() + "/a%d%s%n/";
    AddMovie("a%d%s%n/loc1.mov", 60);
    WriteIndex(folder, "LOC1", "loc1.mov", {{0, 0, 30, 2}, {1, 30, 60, 2}});
    OpenTitle();
    EXPECT_EQ(Local().MoviePath(), folder + "loc1.mov");
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 1), 2);
    EXPECT_EQ(Shown(), 30);
}

TEST_F(LocalVideo, ShowingASegmentShowsItsStillFrameAndAnswersItsKind)
{
    OpenTitle();
    struct Case {
        int segment;
        LRESULT kind;
        int frame;
    };
    // Still frame -1 is the start frame; a segment whose start is its end has no moving picture.
    for (const Case c : {Case{1, 2, 45}, Case{0, 2, 0}, Case{5, 0, 150}, Case{7, 0, 210}, Case{3, 2, 90}}) {
        EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, c.segment), c.kind) << c.segment;
        EXPECT_EQ(Shown(), c.frame) << c.segment;
        EXPECT_EQ(Local().CurrentSegment(), c.segment);
    }
    // A segment the index does not hold shows nothing.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 99), 0);
    EXPECT_EQ(Shown(), 90);
    EXPECT_EQ(Send(WM_VIDEO_GET_STILL_FRAME, 0, 1), 45);
    EXPECT_EQ(Send(WM_VIDEO_GET_STILL_FRAME, 0, 2), 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(LocalVideo, WhyNothingWasShownIsLeftInTheDiagnosticText)
{
    const auto diagnostic = [this] {
        const char* text = nullptr;
        Send(WM_VIDEO_GET_DIAGNOSTIC, 0, reinterpret_cast<LPARAM>(&text));
        return std::string(text ? text : "?");
    };
    EXPECT_EQ(Local().ShowSegmentFrame(0, 1), 0);
    EXPECT_EQ(diagnostic(), "Video NOT Open");
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, -3), 0);
    EXPECT_EQ(diagnostic(), "mCurSeg < 0");
    // A frame asked for while the text holds a reason is not reported as shown.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 5), 0);
    Send(WM_VIDEO_CLEAR_DIAGNOSTIC);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 5), 200);
    const char text[] = "set by a screen";
    Send(WM_VIDEO_SET_DIAGNOSTIC, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(diagnostic(), text);
}

TEST_F(LocalVideo, AClickPlaysTheCurrentSegmentUnlessItHasNoMovingPicture)
{
    OpenTitle();
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 7);
    Local().SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(Reports({WM_VIDEO_PLAY_SEGMENTS}).empty());
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 2);
    Local().SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Reports({WM_VIDEO_PLAY_SEGMENTS}), (std::vector<std::string>{"frame:5027(2)"}));
    // Not with continue on click cleared.
    Send(WM_VIDEO_SET_CONTINUE, 0, 0);
    Local().SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Reports({WM_VIDEO_PLAY_SEGMENTS}).size(), 1u);
}

TEST_F(LocalVideo, QueryingASegmentTellsItsKindAndASegmentWithoutPicture)
{
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, 1), 2);
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, 5), 0);
    EXPECT_TRUE(log.empty());
    // Kind 1 but no moving picture: the frame is told to go on by itself.
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, 7), 1);
    EXPECT_EQ(Reports({WM_VIDEO_SEGMENT_DONE}), (std::vector<std::string>{"frame:5123(0)"}));
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, 99), 0);
    // The lowest kind over a range, and the length of a segment.
    EXPECT_EQ(Send(WM_VIDEO_GET_RANGE_KIND, 0, 4), 2);
    EXPECT_EQ(Send(WM_VIDEO_GET_RANGE_KIND, 3, 6), 0);
    EXPECT_EQ(Send(WM_VIDEO_GET_SEGMENT_LENGTH, 0, 4), 30);
    EXPECT_EQ(Send(WM_VIDEO_GET_SEGMENT_LENGTH, 0, 99), 0);
    int aux[3] = {-7, -7, -7};
    EXPECT_EQ(Send(WM_VIDEO_GET_AUX_VALUES, 2, reinterpret_cast<LPARAM>(aux)), 1);
    EXPECT_EQ(aux[0], 0);
    EXPECT_EQ(aux[1], 10);
    EXPECT_EQ(aux[2], -7);
}

// The movie removed while the title is open: the next play reports it to the video control,
// which asks for it back ("Please Replace the CD", again after Retry while it is still gone);
// Cancel tells the screen that the media went (it hands that on to the frame, which leaves for the
// text screen without sound and video).
TEST_F(LocalVideo, AMovieRemovedDuringTheTitleIsAskedForAndCancelTellsTheScreen)
{
    OpenTitle();
    const std::string kept = moviePath + ".kept";
    std::filesystem::rename(moviePath, kept);
    platform::MessageBoxScript::AddAnswer(IDRETRY);
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    Send(WM_VIDEO_PLAY_SEGMENTS, 3, 3);
    EXPECT_TRUE(Reports({WM_VIDEO_MEDIA_MISSING}).empty()) << "reported once the play request has ended";
    platform::PumpMessages();
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Please Replace the CD");
    EXPECT_EQ(Reports({WM_VIDEO_MEDIA_MISSING}), (std::vector<std::string>{"screen:5032(0)"}));
    EXPECT_FALSE(Send(WM_VIDEO_IS_PLAYING));

    // The movie back: the next request plays and nothing is reported.
    log.clear();
    platform::MessageBoxScript::ClearRecord();
    std::filesystem::rename(kept, moviePath);
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 3, 3), 1);
    platform::PumpMessages();
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_TRUE(Reports({WM_VIDEO_MEDIA_MISSING}).empty());
}

// The movie already missing when the title opens: the open says nothing, but the first time a
// screen shows the video it is asked for. Cancel tells the screen; with the movie back it is
// opened and the screen hears that it may go on.
TEST_F(LocalVideo, AMovieMissingAtTheOpenIsAskedForWhenTheVideoIsShown)
{
    const std::string kept = moviePath + ".kept";
    std::filesystem::rename(moviePath, kept);
    ASSERT_EQ(Open(folder + "LOC1.SMM"), 0);
    platform::PumpMessages();
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty()) << "the open itself shows no box";
    Send(WM_VIDEO_SHOW_WINDOW, SW_HIDE);
    platform::PumpMessages();
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty()) << "hiding the video asks for nothing";

    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    Send(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    Send(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    platform::PumpMessages();
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u) << "asked once, however often it is shown";
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Please Replace the CD");
    EXPECT_EQ(Reports({WM_VIDEO_MEDIA_MISSING}), (std::vector<std::string>{"screen:5032(0)"}));

    // The next open with the movie still gone: put back before the control asks, it is opened
    // without a box and the screen may go on.
    log.clear();
    platform::MessageBoxScript::ClearRecord();
    ASSERT_EQ(Open(folder + "LOC1.SMM"), 0);
    Send(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    std::filesystem::rename(kept, moviePath);
    platform::PumpMessages();
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_TRUE(Reports({WM_VIDEO_MEDIA_MISSING}).empty());
    EXPECT_EQ(Reports({WM_VIDEO_STOPPED}), (std::vector<std::string>{"screen:5015(0)"}));
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 3, 3), 1);
}

TEST_F(LocalVideo, OneSegmentPlaysThroughTheTimingLoopAndReportsTheStop)
{
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 3, 3), 1);
    EXPECT_EQ(Reports(kPlayReports), (std::vector<std::string>{"frame:5103(0)", "screen:5015(0)", "frame:5015(0)"}));
    EXPECT_EQ(Shown(), 119);
    EXPECT_FALSE(Send(WM_VIDEO_IS_PLAYING));
    EXPECT_EQ(Send(WM_VIDEO_GET_PLAYER_STATE), 1);
}

TEST_F(LocalVideo, ARangePlaysUpToTheFirstSegmentWithoutPictureAndFollowsItsSegments)
{
    OpenTitle();
    int reachedFour = -1;
    screen.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_ADVANCE_SEGMENT && wParam == 4)
            reachedFour = Shown();
    };
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 3, 6), 1);
    // Segment 5 has no moving picture: the run is segments 3 and 4, told when 4 begins, and ends
    // with the stop report to the screen and the frame; nothing is told past segment 4.
    EXPECT_EQ(Reports(kPlayReports), (std::vector<std::string>{"screen:5712(4)", "frame:5712(4)", "frame:5103(0)",
                                                               "screen:5015(0)", "frame:5015(0)"}));
    EXPECT_EQ(Local().LastSegment(), 4);
    EXPECT_GE(reachedFour, 119);
    EXPECT_LE(reachedFour, 121);
    // The preview runs 40 movie-time units (two frames) past the range's end.
    EXPECT_GE(Shown(), 149);
    EXPECT_LE(Shown(), 152);
    EXPECT_FALSE(Send(WM_VIDEO_IS_BUSY));
}

TEST_F(LocalVideo, AFewSegmentsToTheLastAreToldOnceEachAndNeverPastTheRange)
{
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 0, 2), 1);
    EXPECT_EQ(Reports({WM_ADVANCE_SEGMENT}),
              (std::vector<std::string>{"screen:5712(1)", "frame:5712(1)", "screen:5712(2)", "frame:5712(2)"}));
    EXPECT_LE(Shown(), 92);
}

TEST_F(LocalVideo, ARangeWhoseFirstSegmentHasNoMovingPicturePlaysNothing)
{
    OpenTitle();
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 2);
    const uint64_t before = platform::Clock::NowMs();
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 5, 6), 0);
    EXPECT_EQ(platform::Clock::NowMs(), before);
    EXPECT_EQ(Shown(), 60);
    EXPECT_TRUE(log.empty());
}

TEST_F(LocalVideo, StoppingReportsOnlyWhenSomethingPlays)
{
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_STOP), 1);
    EXPECT_TRUE(log.empty());
    At(300, [this] { EXPECT_EQ(Send(WM_VIDEO_STOP), 1); });
    Send(WM_VIDEO_PLAY_SEGMENTS, 1, 1);
    EXPECT_EQ(Reports(kPlayReports),
              (std::vector<std::string>{"screen:5033(0)", "frame:5103(0)", "screen:5015(0)", "frame:5015(0)"}));
    EXPECT_LT(Shown(), 45);
}

TEST_F(LocalVideo, ClosingDuringPlayAnswers0AndDropsTheIndexRightAfter)
{
    OpenTitle();
    LRESULT answer = -1;
    At(200, [&] { answer = Send(WM_VIDEO_TRY_CLOSE); });
    Send(WM_VIDEO_PLAY_SEGMENTS, 0, 0);
    EXPECT_EQ(answer, 0);
    platform::PumpMessages();
    EXPECT_FALSE(Local().Index());
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    // Closing with nothing open, and closing outright, answer 1.
    EXPECT_EQ(Send(WM_VIDEO_TRY_CLOSE), 1);
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_CLOSE), 1);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
}

TEST_F(LocalVideo, TheLayoutKeepsThePicturesProportions)
{
    OpenTitle();
    struct Case {
        RECT place;
        RECT window;
        int width;
        int height;
    };
    for (const Case& c : {Case{RECT{10, 20, 650, 260}, RECT{0, 0, 320, 240}, 320, 240},
                          Case{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480}, 640, 480},
                          Case{RECT{5, 5, 165, 405}, RECT{0, 0, 160, 120}, 160, 120}}) {
        Send(WM_VIDEO_SET_RECT, 0, reinterpret_cast<LPARAM>(&c.place));
        RECT control;
        ctrl->GetWindowRect(&control);
        EXPECT_EQ(control.left, c.place.left);
        EXPECT_EQ(control.bottom, c.place.bottom);
        RECT window;
        Local().GetWindowRect(&window);
        ctrl->ScreenToClient(&window);
        EXPECT_EQ(window.left, c.window.left);
        EXPECT_EQ(window.top, c.window.top);
        EXPECT_EQ(window.right, c.window.right);
        EXPECT_EQ(window.bottom, c.window.bottom);
        int size[2] = {};
        Send(WM_VIDEO_GET_DISPLAY_SIZE_2, 0, reinterpret_cast<LPARAM>(size));
        EXPECT_EQ(size[0], c.width);
        EXPECT_EQ(size[1], c.height);
        // The movie is drawn into the window's box, undistorted.
        EXPECT_EQ(ctrl->Player()->GetDisplayBox().right, c.width);
        EXPECT_EQ(ctrl->Player()->GetDisplayBox().bottom, c.height);
    }
    // The display scale in ten-thousandths of the movie's own size.
    Send(WM_VIDEO_SET_DISPLAY_SCALE, 0, 5000);
    int size[2] = {};
    Send(WM_VIDEO_GET_DISPLAY_SIZE, 0, reinterpret_cast<LPARAM>(size));
    EXPECT_EQ(size[0], 160);
    Send(WM_VIDEO_GET_NATIVE_SIZE, 0, reinterpret_cast<LPARAM>(size));
    EXPECT_EQ(size[0], 320);
    EXPECT_EQ(size[1], 240);
    // The default place.
    EXPECT_EQ(Send(WM_VIDEO_PLACE_DEFAULT, 30, 40), 1);
    RECT control;
    ctrl->GetWindowRect(&control);
    EXPECT_EQ(control.left, 30);
    EXPECT_EQ(control.right, 350);
    EXPECT_EQ(control.bottom, 280);
}

// Reads the frame number that a test movie's picture carries from a context's pixels.
int FrameNumberIn(CDC& dc, int width, int height)
{
    int number = 0;
    for (int bit = 0; bit < platform::video::testing::kFrameNumberBits; ++bit) {
        const RECT cell = platform::video::testing::FrameNumberCell(bit, width, height);
        const COLORREF colour = dc.GetPixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        if (GetRValue(colour) > 192)
            number |= 1 << bit;
        else if (GetRValue(colour) > 64)
            return -1;
    }
    return number;
}

TEST_F(LocalVideo, TheWindowPaintsTheFrameShownAndCopiesItOut)
{
    OpenTitle();
    const RECT place{0, 0, 640, 480};
    Send(WM_VIDEO_SET_RECT, 0, reinterpret_cast<LPARAM>(&place));
    for (int segment : {1, 4}) {
        Send(WM_VIDEO_SHOW_SEGMENT, 0, segment);
        testsupport::MemoryCanvas canvas(320, 240);
        VideoCopyRequest request;
        request.target = canvas.Dc().GetSafeHdc();
        request.targetWidth = 320;
        request.targetHeight = 240;
        request.sourceWidth = 640;
        request.sourceHeight = 480;
        Send(WM_VIDEO_COPY_PICTURE, 0, reinterpret_cast<LPARAM>(&request));
        EXPECT_EQ(FrameNumberIn(canvas.Dc(), 320, 240), segment == 1 ? 45 : 120)
            << testsupport::SavePicture(canvas.Dc(), "video_copy_" + std::to_string(segment));
    }
}

TEST_F(LocalVideo, ALayoutWithoutMovieHidesTheWindow)
{
    Local().ShowWindow(SW_SHOW);
    const RECT place{0, 0, 320, 240};
    EXPECT_EQ(Send(WM_VIDEO_SET_RECT, 0, reinterpret_cast<LPARAM>(&place)), 0);
    EXPECT_FALSE(Local().IsWindowVisible());
}

TEST_F(LocalVideo, NeighbourSegmentsSkipThoseThatStartAtTheSameFrame)
{
    WriteIndex(folder, "LOC1", "loc1.mov", {{0, 0, 30, 2}, {1, 30, 60, 2}, {2, 30, 60, 1}, {3, 60, 90, 2}});
    OpenTitle();
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 1);
    EXPECT_EQ(Send(WM_VIDEO_NEXT_DISTINCT_SEGMENT), 3);
    EXPECT_EQ(Send(WM_VIDEO_PREV_DISTINCT_SEGMENT), 0);
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 2);
    EXPECT_EQ(Send(WM_VIDEO_PREV_DISTINCT_SEGMENT), 0);
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 0);
    EXPECT_EQ(Send(WM_VIDEO_PREV_DISTINCT_SEGMENT), -1);
    Send(WM_VIDEO_SHOW_SEGMENT, 0, 3);
    EXPECT_EQ(Send(WM_VIDEO_NEXT_DISTINCT_SEGMENT), -1);
}

TEST_F(LocalVideo, NamesAreCopiedOutNoLongerThanTheCallersRoom)
{
    OpenTitle();
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    VideoNameBuffer room{buffer, 8};
    EXPECT_EQ(Send(WM_VIDEO_GET_MOVIE_NAME, 0, reinterpret_cast<LPARAM>(&room)), 1);
    EXPECT_EQ(std::string(buffer), folder.substr(0, 7));
    EXPECT_EQ(buffer[8], '#');
    const std::string index = folder + "LOC1.Su8";
    std::memset(buffer, '#', sizeof buffer);
    room.room = 5;
    EXPECT_EQ(Send(WM_VIDEO_MEDIA_CHECK, reinterpret_cast<WPARAM>(index.c_str()), reinterpret_cast<LPARAM>(&room)), 1);
    EXPECT_STREQ(buffer, "loc1");
    EXPECT_EQ(buffer[5], '#');
    const std::string missing = folder + "NONE.Su8";
    EXPECT_EQ(Send(WM_VIDEO_MEDIA_CHECK, reinterpret_cast<WPARAM>(missing.c_str()), reinterpret_cast<LPARAM>(&room)),
              0);
    room.room = 0;
    EXPECT_EQ(Send(WM_VIDEO_GET_MOVIE_NAME, 0, reinterpret_cast<LPARAM>(&room)), 0);
}

TEST_F(LocalVideo, AFrameThatCannotBeShownDoesNotAnswer200)
{
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 10), 0);
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 77), 200);
    EXPECT_EQ(Shown(), 77);
    EXPECT_EQ(Send(WM_VIDEO_GET_CURRENT_FRAME), 77);
    std::filesystem::remove(moviePath);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 12), 0);
    EXPECT_EQ(Shown(), 77);
}

TEST_F(LocalVideo, AMovieThatGoesMissingAsksForTheCDUntilCancelled)
{
    OpenTitle();
    std::filesystem::remove(moviePath);
    platform::MessageBoxScript::Start({IDRETRY, IDCANCEL});
    EXPECT_EQ(Send(WM_VIDEO_MEDIA_MISSING), 1);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Please Replace the CD");
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].caption, "Sound File Error");
    EXPECT_EQ(Reports({WM_VIDEO_MEDIA_MISSING}), (std::vector<std::string>{"screen:5032(0)"}));
}

TEST_F(LocalVideo, ReportsGoToTheOwnerAlsoWhenTheScreenIsTheNotifyWindow)
{
    OpenTitle();
    Send(WM_VIDEO_PLAY_ENDED);
    EXPECT_EQ(Reports({WM_VIDEO_PLAY_ENDED}), (std::vector<std::string>{"frame:5103(0)"}));
    log.clear();
    Send(WM_VIDEO_USER_STOPPED);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].window, "frame");
    EXPECT_EQ(log[0].message, WM_COMMAND);
    EXPECT_EQ(log[0].wParam, ID_VIDEO_ESCAPE);
}

TEST_F(LocalVideo, DestroyingTheControlInsideAPlayLoopWaitsForTheLoopToUnwind)
{
    OpenTitle();
    bool destroyed = false;
    screen.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_ADVANCE_SEGMENT && !destroyed) {
            destroyed = true;
            ctrl->DestroyWindow();
        }
    };
    // The send returns through the control's own handler, which then lets the player go.
    ctrl->SendMessage(WM_VIDEO_PLAY_SEGMENTS, 0, 4);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ctrl->Player());
    EXPECT_FALSE(ctrl->LocalWindow());
    EXPECT_FALSE(IsWindow(ctrl->m_hWnd));
}

TEST_F(LocalVideo, TheWebWindowIsChosenBySourceAndTheLocalMovieStays)
{
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_SELECT_SOURCE, 0), 1);
    EXPECT_EQ(ctrl->ActiveWindow(), ctrl->WebWindow());
    EXPECT_EQ(ctrl->Player()->GetWebFlag(), 1);
    EXPECT_EQ(QT4Player::GetOwnerWindow(), ctrl->WebWindow()->m_hWnd);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    EXPECT_EQ(Send(WM_VIDEO_SELECT_SOURCE, 1), 1);
    EXPECT_EQ(ctrl->ActiveWindow(), ctrl->LocalWindow());
    EXPECT_EQ(ctrl->Player()->GetWebFlag(), 0);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
}

TEST_F(LocalVideo, SegmentTextsComeFromTheIndexFile)
{
    OpenTitle();
    UnicodeString text;
    EXPECT_EQ(Send(WM_VIDEO_GET_SEGMENT_TEXT, 99, reinterpret_cast<LPARAM>(&text)), 1);
    EXPECT_EQ(text.GetLength(), 0);
    std::vector<VideoSegment>* list = nullptr;
    Send(WM_VIDEO_GET_SEGMENT_LIST, 0, reinterpret_cast<LPARAM>(&list));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 8u);
    EXPECT_EQ(Send(WM_VIDEO_GET_DURATION), 240);
}

// The demo title's movie as the build makes it, through the real movie engine.
TEST(DemoMovie, ShowingASegmentShowsItsStillFrame)
{
    const std::string program = MT_PROGRAM_DIR "/";
    ASSERT_TRUE(std::filesystem::exists(program + "FE01DEMO.Su8"));
    platform::Clock::UseVirtual(true, 1000);
    platform::audio::VirtualAudioDevice audio;
    platform::audio::SetAudioDevice(&audio);
    testsupport::RecordingWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Test", "frame", WS_VISIBLE, RECT{0, 0, 800, 600}, HWND(), 0));
    auto* ctrl = new CVideoQvX1Ctrl;
    ASSERT_TRUE(
        ctrl->CreateEx(0, "Test", nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, frame.m_hWnd, IDC_VIDEO_CONTROL));
    ctrl->SendMessage(WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(frame.m_hWnd.id));
    const std::string index = program + "FE01DEMO.SMM";
    ASSERT_EQ(ctrl->SendMessage(WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(index.c_str())), 1);
    std::vector<VideoSegment>* list = nullptr;
    ctrl->SendMessage(WM_VIDEO_GET_SEGMENT_LIST, 0, reinterpret_cast<LPARAM>(&list));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    for (const VideoSegment& record : *list) {
        EXPECT_EQ(ctrl->SendMessage(WM_VIDEO_SHOW_SEGMENT, 0, record.segment), 2);
        const int expected = record.stillFrame == -1 ? record.startFrame : record.stillFrame;
        EXPECT_EQ(platform::video::testing::ReadFrameNumber(*ctrl->Player()->GetPicture()), expected);
    }
    EXPECT_EQ((*list)[1].stillFrame, 40);
    ctrl->DestroyWindow();
    delete ctrl;
    frame.DestroyWindow();
    platform::audio::SetAudioDevice(nullptr);
    platform::Clock::UseVirtual(false);
}

}  // namespace
