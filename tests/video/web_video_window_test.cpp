// The web video window through the video control: the media level and its movie kind, opening a
// web title, showing segments from movies fetched one by one, playing a range as a run of segment
// movies, and the downloader's answers (404 and 12029 among them). The downloader stands in for the
// web client: it writes the movie asked for into "TempMedia\" and answers 200, or answers a status
// the test chose.
#include "tests/video/VideoControlFixture.h"
#include "messages/SoundMessages.h"

#include <filesystem>
#include <map>

namespace {

using videotest::Lines;
using videotest::Seg;
using videotest::WriteIndex;

// Answers 1039 as the web client does: stores the movie as "TempMedia\" + letter + code + number +
// ".MOV" and answers 200, unless the test set another answer for that letter and number.
class FakeWebClient : public CWnd {
public:
    // Must be set before the first fetch, as calling an empty std::function throws. The fixture
    // sets it before it creates the window.
    std::function<std::string(char, int)> store;
    // An entry here replaces the whole fetch: its status is returned and no movie is stored.
    std::map<std::pair<char, int>, LRESULT> answers;
    std::vector<std::string> requests;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_WEB_GET_MOVIE)
            return CWnd::WindowProc(message, wParam, lParam);
        const char letter = static_cast<char>(wParam);
        const int number = static_cast<int>(lParam);
        // Noted before the answer is looked up, so refused fetches are listed too. Letter n with
        // number 4 is noted as "n4".
        requests.push_back(std::string(1, letter) + std::to_string(number));
        if (auto it = answers.find({letter, number}); it != answers.end())
            return it->second;
        store(letter, number);
        return 200;
    }
};

class WebVideo : public videotest::VideoControl {
protected:
    void SetUp() override
    {
        VideoControl::SetUp();
        // Captures this and not the strings, so the folder and code are read at each fetch. The
        // last test relies on that when it changes both after SetUp.
        web.store = [this](char letter, int number) {
            return AddMovie(sub + "TempMedia/" + std::string(1, letter) + code + std::to_string(number) + ".MOV", 15);
        };
        ASSERT_TRUE(web.CreateMessageOnly("web client"));
        StartLikeTheFrame(700, web.m_hWnd);
        // Each entry is number, start, end and kind. Segment 3 is the odd one: it has kind 0 and
        // starts at frame 30 together with segment 2. The tests on segments without a moving
        // picture use this pair.
        WriteIndex(folder, code, "n" + code + "0.mov",
                   {{0, 0, 15, 2},
                    {1, 15, 30, 2},
                    {2, 30, 45, 2},
                    {3, 30, 45, 0},
                    {4, 45, 60, 2},
                    {5, 60, 75, 2},
                    {6, 75, 90, 2},
                    {7, 90, 105, 2}});
        ASSERT_EQ(Send(WM_VIDEO_SELECT_SOURCE, 0), 1);
        // Owner and notify window reach the window active at the time.
        Send(WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(frame.m_hWnd.id));
        Send(WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(screen.m_hWnd.id));
    }
    void TearDown() override
    {
        web.DestroyWindow();
        VideoControl::TearDown();
    }

    // The three flags go in the order posters, normal, small, and the array lives just until this
    // call returns. A failed ASSERT leaves this helper but not the calling test.
    void SetLevel(int level, unsigned char posters, unsigned char normal, unsigned char small, LRESULT chosen = 1)
    {
        const unsigned char flags[3] = {posters, normal, small};
        ASSERT_EQ(Send(WM_VIDEO_SET_MEDIA_LEVEL, level, reinterpret_cast<LPARAM>(flags)), chosen);
    }
    void OpenTitle()
    {
        // The path's folder does not matter: the index is read from the program folder.
        EXPECT_EQ(Open("C:\\Elsewhere\\" + code + ".SMM"), 0);
        // Open answers 0 even when no video results, as the tests below show, so success has to be
        // asked for separately.
        ASSERT_EQ(Send(WM_VIDEO_IS_OPEN), 1);
        // Drops what opening itself caused, including the fetch of the first movie, so the tests
        // see just their own messages and requests.
        log.clear();
        web.requests.clear();
    }
    std::string MovieShown() const { return std::filesystem::path(ctrl->Player()->GetPath()).filename().string(); }

    WebVideoWindow& Web() { return *ctrl->WebWindow(); }

    std::string code = "WEB1";
    // The program folder below the test's folder.
    std::string sub;
    FakeWebClient web;
};

TEST_F(WebVideo, TheMediaLevelChoosesTheKindOfMovie)
{
    struct Case {
        int level;
        unsigned char posters, normal, small;
        LRESULT result;
        int chosen;
        char letter;
    };
    // The level is an upper limit and the flags say what exists; the best kind allowed by both is
    // chosen. Level 4 without normal movies falls back to small ones (3, 's'). Level 3 without
    // small ones falls back to posters (2, 'p') although normal ones exist. Level 1 allows nothing
    // and answers 0.
    for (const Case& c : {Case{4, 1, 0, 1, 1, 3, 's'}, Case{4, 1, 1, 1, 1, 4, 'n'}, Case{4, 0, 0, 0, 0, 0, 0},
                          Case{3, 1, 1, 0, 1, 2, 'p'}, Case{2, 1, 1, 1, 1, 2, 'p'}, Case{1, 1, 1, 1, 0, 0, 0},
                          Case{3, 0, 1, 1, 1, 3, 's'}}) {
        SetLevel(c.level, c.posters, c.normal, c.small, c.result);
        EXPECT_EQ(Web().MediaLevel(), c.chosen) << c.level;
        EXPECT_EQ(Web().KindLetter(), c.letter) << c.level;
    }
    // The local window has no media level.
    Send(WM_VIDEO_SELECT_SOURCE, 1);
    SetLevel(4, 1, 1, 1, 0);
}

TEST_F(WebVideo, OpeningFetchesTheFirstMovieAndShowsIt)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    EXPECT_EQ(Web().TempMediaFolder(), folder + "TempMedia\\");
    // Letter n, code WEB1 and segment 0, not a segment 10.
    EXPECT_EQ(MovieShown(), "nWEB10.MOV");
    EXPECT_EQ(Web().FrameLimit(), 40000);
    EXPECT_EQ(Send(WM_VIDEO_QUERY_SEGMENT, 0, -1), 0);
    // A movie already there is never fetched again.
    EXPECT_EQ(Send(WM_VIDEO_CLOSE), 1);
    EXPECT_EQ(Open(folder + code + ".SMM"), 0);
    EXPECT_TRUE(web.requests.empty());
}

TEST_F(WebVideo, BelowLevel2ThereIsNoVideo)
{
    SetLevel(1, 1, 1, 1, 0);
    EXPECT_EQ(Open(folder + code + ".SMM"), 0);
    EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    EXPECT_TRUE(web.requests.empty());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(WebVideo, WithoutAnIndexOrAPlainTitleCodeTheLearnerIsTold)
{
    SetLevel(4, 1, 1, 1);
    // The first title has no index in the program folder. The second leaves "." as its code once
    // .SMM is taken off. Both must end in a message and no fetch.
    for (const std::string path : {"C:\\x\\NONE.SMM", "C:\\x\\..SMM"}) {
        EXPECT_EQ(Open(path), 0);
        EXPECT_EQ(Send(WM_VIDEO_IS_OPEN), 0);
    }
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "No SMM");
    EXPECT_TRUE(web.requests.empty());
}

TEST_F(WebVideo, AtLevel2EverySegmentIsAStillPicture)
{
    SetLevel(2, 1, 1, 1);
    OpenTitle();
    for (int segment : {1, 2, 4, 7}) {
        // The answer is 0 although these segments have kind 2, because at this level just a poster
        // is shown; at level 4 such a segment answers 2.
        EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, segment), 0) << segment;
        EXPECT_EQ(MovieShown(), "pWEB1" + std::to_string(segment) + ".MOV");
    }
    EXPECT_EQ(web.requests, (std::vector<std::string>{"p1", "p2", "p4", "p7"}));
}

TEST_F(WebVideo, ASegmentWithoutMovingPictureShowsTheFirstSegmentStartingWithIt)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 5), 2);
    EXPECT_EQ(MovieShown(), "nWEB15.MOV");
    // Segment 3 has no moving picture, and segment 2 is the first with the same start frame, 30.
    // So the movie of segment 2 is shown while the answer is still the kind of segment 3.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 3), 0);
    EXPECT_EQ(MovieShown(), "nWEB12.MOV");
    EXPECT_EQ(Shown(), 0);
    // The poster of a segment.
    EXPECT_EQ(Send(WM_SLOWCTL_SET_TOGGLE, 0, 5), 2);
    EXPECT_EQ(MovieShown(), "pWEB15.MOV");
}

TEST_F(WebVideo, ARangePlaysEachSegmentsMovieInTurn)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    std::vector<std::string> played;
    // Notes which movie is loaded at the moment each message arrives, which the message log alone
    // cannot show.
    screen.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_ADVANCE_SEGMENT || message == WM_VIDEO_PLAY_ENDED)
            played.push_back(MovieShown());
    };
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 4, 6), 1);
    EXPECT_EQ(web.requests, (std::vector<std::string>{"n4", "n5", "n6"}));
    // The notify window hears of each advance before the owner does. At the end the owner is told
    // first, then the notify window, then the owner again.
    EXPECT_EQ(Lines(log, {WM_ADVANCE_SEGMENT, WM_VIDEO_PLAY_ENDED}),
              (std::vector<std::string>{"screen:5712(5)", "frame:5712(5)", "screen:5712(6)", "frame:5712(6)",
                                        "frame:5103(0)", "screen:5103(0)", "frame:5103(0)"}));
    // The advance to segment 5 arrives while movie 4 is still loaded, so a handler that looks at
    // the player then sees the segment just finished, not the one announced.
    EXPECT_EQ(played, (std::vector<std::string>{"nWEB14.MOV", "nWEB15.MOV", "nWEB16.MOV"}));
    EXPECT_GE(Shown(), 13);
}

TEST_F(WebVideo, ARangeWhoseFirstSegmentHasNoMovingPicturePlaysNothing)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    // Segment 4 could play, but the first segment decides for the whole range, and it does so
    // before anything is fetched.
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 3, 4), 0);
    EXPECT_TRUE(web.requests.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(WebVideo, AMissingSegmentMovieEndsTheRangeAndIsTold)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    web.answers[{'n', 5}] = 404;
    EXPECT_EQ(Send(WM_VIDEO_PLAY_SEGMENTS, 4, 6), 0);
    // The range stops at the first missing movie, so segment 6 is not asked for.
    EXPECT_EQ(web.requests, (std::vector<std::string>{"n4", "n5"}));
    EXPECT_EQ(Lines(log, {WM_VIDEO_SEGMENT_MOVIE_MISSING}), (std::vector<std::string>{"frame:5080(0)"}));
    // The message carries the segment number as it is, 5, while the text for the learner counts
    // from 1 and says 6.
    EXPECT_EQ(log.back().lParam, 5);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "There is No Movie for Segment 6 ");
}

TEST_F(WebVideo, ASingleFrameNotFoundShowsNoBoxAndDoesNotAnswer200)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    web.answers[{'f', 33}] = 404;
    // The downloader's status is passed on as the answer, so a caller has to compare with 200 and
    // not just test for non-zero.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 33), 404);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 34), 200);
    EXPECT_EQ(MovieShown(), "fWEB134.MOV");
    // Another answer is told with the letter and the number.
    web.answers[{'f', 35}] = 500;
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 35), 500);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // The number in the text is again one higher than the one asked for: frame 35 reads as 36.
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Error 500 \nSegType f \nRequest for 36");
}

TEST_F(WebVideo, AnUnreachableServerIsToldOnceAndNothingIsFetchedAgain)
{
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    web.answers[{'n', 5}] = 12029;
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 5), 0);
    EXPECT_EQ(Lines(log, {WM_SERVER_UNREACHABLE}), (std::vector<std::string>{"frame:1124(0)"}));
    // The window lets go of the downloader after this answer. That is why the calls below fail at
    // once, with no request and no second message.
    EXPECT_FALSE(Web().DownloaderWindow());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    web.requests.clear();
    // Without a downloader nothing is shown: kind 0, and a frame that is not there is no 200.
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 6), 0);
    EXPECT_EQ(Send(WM_VIDEO_SHOW_FRAME, 0, 3), 0);
    EXPECT_EQ(Send(WM_VIDEO_CHECK_SEGMENT_MOVIES, 6, 7), 0);
    EXPECT_TRUE(web.requests.empty());
}

TEST_F(WebVideo, CheckingARangeFetchesWhatIsMissing)
{
    SetLevel(3, 1, 1, 1);
    OpenTitle();
    // The answer is the kind letter itself, 's' at level 3, once the whole range is there. Segment
    // 3 is fetched as well, although it has kind 0.
    EXPECT_EQ(Send(WM_VIDEO_CHECK_SEGMENT_MOVIES, 1, 3), 's');
    EXPECT_EQ(web.requests, (std::vector<std::string>{"s1", "s2", "s3"}));
    web.answers[{'s', 5}] = 404;
    web.answers[{'s', 4}] = 404;
    EXPECT_EQ(Send(WM_VIDEO_CHECK_SEGMENT_MOVIES, 4, 5), 0);
}

TEST_F(WebVideo, APercentInTheTitleCodeOrTheProgramFolderIsJustACharacter)
{
    // Folder and code must change before the second start, which brings the new program folder in,
    // and the index has to be written again there. If a path were used as a format string, %s and
    // %d would be replaced and the names below would not match.
    sub = "p%d%s/";
    folder = dir.Path() + "/" + sub;
    code = "W%s%d";
    StartLikeTheFrame(700, web.m_hWnd);
    WriteIndex(folder, code, "x.mov", {{0, 0, 15, 2}, {1, 15, 30, 2}});
    SetLevel(4, 1, 1, 1);
    OpenTitle();
    EXPECT_EQ(MovieShown(), "nW%s%d0.MOV");
    EXPECT_EQ(Send(WM_VIDEO_SHOW_SEGMENT, 0, 1), 2);
    // The window builds the path with ".mov", while the fake client stores ".MOV"; the movie shown
    // above still came up, so the lookup must not depend on letter case.
    EXPECT_EQ(Web().SegmentMoviePath(), folder + "TempMedia\\nW%s%d1.mov");
}

}  // namespace
