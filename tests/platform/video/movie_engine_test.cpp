// The movie engine on FFmpeg, with movies written by the test whose pictures carry their frame
// numbers: opening, frame-exact pictures after seeks in any order, segment play paced by the
// virtual clock with its sound, preview play with its callback, and a close from inside it.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/video/Movie.h"
#include "platform/video/testing/FrameNumber.h"
#include "platform/video/testing/TestMovieWriter.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include "tests/support/RasterTestSupport.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::video::Movie;
using platform::video::testing::FrameSoundLevel;
using platform::video::testing::ReadFrameNumber;
using platform::video::testing::TestMovieDescription;
using platform::video::testing::WriteTestMovie;

// The sample movies are written once for the suite, while clock, scheduler, queue and sound device
// are set afresh for each test. The device is a plain member, so Played() lists the sounds of the
// running test only.
class MovieEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new testsupport::TempFolder;
        TestMovieDescription description;  // 320 x 240, 60 frames at 30 a second, a key frame every 12
        WriteTestMovie(*folder / "numbers.mov", description);
        // One description is changed step by step, so settings carry over: reordered.mov below is
        // without sound too, because nothing turns it on again.
        description.sound = false;
        description.frames = 24;
        WriteTestMovie(*folder / "silent.mov", description);
        // 25 a second (24 units a picture), pictures stored out of order.
        description.frames = 40;
        description.rate = 25;
        description.keyInterval = 10;
        description.bFrames = 2;
        WriteTestMovie(*folder / "reordered.mov", description);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        // The clock starts at 1000 ms, not 0, so a test that measures play time notes the start
        // and takes the difference.
        platform::Clock::UseVirtual(true, 1000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&device);
    }
    void TearDown() override
    {
        // The device belongs to the fixture and dies with it, so the global pointer to it has to
        // be withdrawn first.
        platform::audio::SetAudioDevice(nullptr);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::Clock::UseVirtual(false);
    }

    // EXPECT_TRUE records a failure but does not stop the test, so callers assert the pointer
    // again before using it.
    static std::shared_ptr<Movie> OpenNumbers()
    {
        auto movie = Movie::Open(*folder / "numbers.mov");
        EXPECT_TRUE(movie);
        return movie;
    }

    // Reads the number out of the picture's own pixels, so a test checks what is really shown and
    // not the position the movie reports.
    static int Shown(const Movie& movie) { return ReadFrameNumber(movie.Picture()); }

    // Turns the recorded bytes into 16-bit samples. Copying with memcpy avoids reading a byte
    // buffer through an int16_t pointer; an odd last byte would be dropped by the division.
    static std::vector<int16_t> Samples(const platform::audio::PlayedSound& played)
    {
        std::vector<int16_t> samples(played.bytes.size() / 2);
        std::memcpy(samples.data(), played.bytes.data(), samples.size() * 2);
        return samples;
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static testsupport::TempFolder* folder;
    platform::audio::VirtualAudioDevice device;
};

testsupport::TempFolder* MovieEngine::folder = nullptr;

TEST_F(MovieEngine, OpensWithSizeDurationAndFrameLengthInMovieTime)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->Width(), 320);
    EXPECT_EQ(movie->Height(), 240);
    EXPECT_EQ(movie->TimeScale(), 600);
    // 600 units a second over 30 frames a second make 20 units a frame, so frame n covers the
    // times 20n to 20n + 19. The times in the tests below are built on this.
    EXPECT_EQ(movie->FrameLength(), 20);
    EXPECT_EQ(movie->Duration(), 60 * 20);
    // Opening alone shows nothing; a picture appears once a time is set.
    EXPECT_TRUE(movie->Picture().pixels.empty());
}

// Pictures whose rows are no whole number of the scaler's blocks come out whole and exact.
TEST_F(MovieEngine, ShowsPicturesOfAnyWidth)
{
    // Each width and height here leaves a remainder of 2 when divided by 4, for example 162 = 40 *
    // 4 + 2.
    for (const auto& [width, height] : {std::pair{162, 66}, std::pair{170, 70}, std::pair{226, 98}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        TestMovieDescription description;
        description.width = width;
        description.height = height;
        description.frames = 14;
        description.sound = false;
        const std::string path = *folder / ("odd" + std::to_string(width) + ".mov");
        WriteTestMovie(path, description);
        auto movie = Movie::Open(path);
        ASSERT_TRUE(movie);
        // The last frame comes before a middle one, so the third seek has to go backwards.
        for (int frame : {0, 13, 7}) {
            movie->SetTime(frame * 20);
            EXPECT_EQ(movie->Picture().width, width);
            EXPECT_EQ(movie->Picture().height, height);
            // Exactly width times height pixels: the rows follow one another without padding.
            EXPECT_EQ(movie->Picture().pixels.size(), static_cast<size_t>(width) * height);
            EXPECT_EQ(Shown(*movie), frame);
        }
    }
}

TEST_F(MovieEngine, RefusesWhatIsNoMovie)
{
    const std::string notMovie = folder->Write("text.mov", "VideoFile 7\r\nV\r\n");
    // Four kinds of refusal: an empty path, a file that does not exist, a file that is no movie,
    // and a folder.
    for (const std::string& path : {std::string(), *folder / "missing.mov", notMovie, folder->Path()})
        EXPECT_FALSE(Movie::Open(path)) << path;
}

// A title's movie is opened as a local file and nothing else: a colon in its name names no
// protocol, and a playlist that points at a server makes no connection to it.
TEST_F(MovieEngine, OpensOnlyLocalFiles)
{
    const std::string colon = *folder / "take:2.mov";
    std::filesystem::copy_file(*folder / "numbers.mov", colon, std::filesystem::copy_options::overwrite_existing);
    auto movie = Movie::Open(colon);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->Duration(), 60 * 20);
    movie.reset();

    // Non-blocking, so that the accept at the end returns at once when nobody has connected
    // instead of hanging the test.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    // The port was left at 0 for bind, which lets the system pick a free one; its number is read
    // back here for the address in the playlist.
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string remote = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/numbers.mov";
    const std::string playlist =
        folder->Write("remote.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + remote + "\n#EXT-X-ENDLIST\n");
    EXPECT_FALSE(Movie::Open(playlist));
    EXPECT_FALSE(Movie::Open(remote));
    // The system completes connections to a listening socket without an accept and keeps them
    // waiting, so one call after both opens finds a connection made by either.
    const int connection = ::accept(server, nullptr, nullptr);
    EXPECT_LT(connection, 0) << "a connection was made to the loopback server";
    if (connection >= 0)
        ::close(connection);
    ::close(server);
}

TEST_F(MovieEngine, ShowsTheExactFrameAfterSeeksInAnyOrder)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    // First, last, key frames, frames deep inside a run of predicted ones, back and forth, and
    // times inside a frame.
    const std::vector<int> frames = {0, 59, 30, 12, 11, 23, 24, 5, 47, 46, 48, 1, 35, 36, 0};
    // With a key frame every 12, frame 59 is decoded onwards from 48 and frame 47 from 36, while
    // 12 after 30 and 11 after 12 force a step back.
    for (int frame : frames) {
        movie->SetTime(frame * 20);
        EXPECT_EQ(Shown(*movie), frame) << "at time " << frame * 20;
        // The last unit of the frame's span must give the same picture: frame 59 is shown at 1180
        // and still at 1199.
        movie->SetTime(frame * 20 + 19);
        EXPECT_EQ(Shown(*movie), frame) << "at time " << frame * 20 + 19;
    }
}

TEST_F(MovieEngine, EachNewPictureAsksTheOutputWindowToRepaint)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    testsupport::RecordingWnd output;
    output.watched = {WM_PAINT};
    ASSERT_TRUE(output.CreateEx(0, "Test", "output", WS_VISIBLE, RECT{0, 0, 320, 240}, HWND(), 0));
    movie->SetOutput(output.m_hWnd);
    // Time 100 falls on frame 5. No message loop runs in this test, so the paint must have reached
    // the window by the time SetTime returns.
    movie->SetTime(100);
    EXPECT_EQ(output.Messages(), std::vector<UINT>{WM_PAINT});
    movie->SetTime(119);  // the same picture: nothing to repaint
    EXPECT_EQ(output.Messages().size(), 1u);
    // 120 is the first unit of frame 6, so this is a new picture and a second paint.
    movie->SetTime(120);
    EXPECT_EQ(output.Messages().size(), 2u);
    EXPECT_FALSE(output.NeedsPaint());
    output.DestroyWindow();
}

TEST_F(MovieEngine, DrawsThePictureIntoTheDisplayBox)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    // Larger than the box on every side, so that drawing outside it would show.
    testsupport::MemoryCanvas canvas(340, 270);
    EXPECT_FALSE(movie->Draw(canvas->m_hDC));  // nothing shown yet
    movie->SetTime(37 * 20);
    // This box is 320 by 240, the movie's own size, so the pixels come through unscaled and can be
    // read back as a frame.
    movie->SetDisplayBox(RECT{10, 20, 330, 260});
    ASSERT_TRUE(movie->Draw(canvas->m_hDC));
    platform::video::MovieFrame drawn;
    drawn.width = 320;
    drawn.height = 240;
    // Pixels are gathered row by row, the order of a MovieFrame; the offsets 10 and 20 are the
    // box's top left corner.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            drawn.pixels.push_back(canvas->GetPixel(x + 10, y + 20));
    EXPECT_EQ(ReadFrameNumber(drawn), 37);
    EXPECT_EQ(canvas->GetPixel(5, 5), testsupport::kWhite);  // outside the box

    // Half the size: each cell's middle lands at half its place.
    canvas.Clear(testsupport::kWhite);
    movie->SetDisplayBox(RECT{0, 0, 160, 120});
    ASSERT_TRUE(movie->Draw(canvas->m_hDC));
    for (int bit = 0; bit < platform::video::testing::kFrameNumberBits; ++bit) {
        // 37 is 100101 in binary, so the cells of bits 0, 2 and 5 are white and the others black.
        // At half size a cell is 16 pixels wide, which puts the middle of bit 5 at x = 88.
        const COLORREF expected = (37 >> bit) & 1 ? testsupport::kWhite : testsupport::kBlack;
        EXPECT_EQ(canvas->GetPixel(16 * bit + 8, 64), expected) << "bit " << bit;
    }
    // Right of the 160-pixel box the canvas keeps the white it was cleared to.
    EXPECT_EQ(canvas->GetPixel(200, 64), testsupport::kWhite);
}

TEST_F(MovieEngine, PicturesStoredOutOfOrderAreShownExactly)
{
    auto movie = Movie::Open(*folder / "reordered.mov");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->FrameLength(), 24);
    EXPECT_EQ(movie->Duration(), 40 * 24);
    // Runs such as 17, 18, 16 and 30, 29, 31 step to and fro over neighbours and over the key
    // frames at every tenth picture; a picture handed out in stored order would carry the wrong
    // number.
    for (int frame : {0, 39, 17, 18, 16, 1, 2, 30, 29, 31, 10, 9}) {
        movie->SetTime(frame * 24);
        EXPECT_EQ(Shown(*movie), frame) << "at time " << frame * 24;
        movie->SetTime(frame * 24 + 23);
        EXPECT_EQ(Shown(*movie), frame) << "at time " << frame * 24 + 23;
    }
}

TEST_F(MovieEngine, TimesOutsideTheMovieShowItsFirstOrLastFrame)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    movie->SetTime(50000);
    EXPECT_EQ(Shown(*movie), 59);
    // The time is held at the duration, 1200, although the last frame begins at 1180; in the same
    // way -40 becomes 0.
    EXPECT_EQ(movie->Time(), 1200);
    movie->SetTime(-40);
    EXPECT_EQ(Shown(*movie), 0);
    EXPECT_EQ(movie->Time(), 0);
}

TEST_F(MovieEngine, SegmentPlayShowsEveryFrameOnTheClockAndPlaysItsSound)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    // The second argument is a length, not an end: play runs from 200 up to 400, and frame 20,
    // which starts at 400, is not shown.
    movie->SetActiveSegment(200, 200);  // frames 10 to 19
    movie->SetTime(200);
    const uint64_t started = platform::Clock::NowMs();
    movie->Start();
    std::vector<int> seen = {Shown(*movie)};
    // Nothing in this loop advances the virtual clock, so the movie itself has to move it on while
    // it waits for the next frame.
    while (!movie->IsDone()) {
        movie->Task();
        // Several steps on one picture count once, while a frame that was skipped would leave a
        // gap in the list.
        if (seen.back() != Shown(*movie))
            seen.push_back(Shown(*movie));
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // 200 units of 1/600 s, rounded up to whole milliseconds.
    EXPECT_EQ(platform::Clock::NowMs() - started, 334u);
    EXPECT_EQ(movie->Time(), 400);
    EXPECT_FALSE(movie->IsPlaying());

    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].format.nSamplesPerSec, 22050u);
    const std::vector<int16_t> sound = Samples(device.Played()[0]);
    // 200 / 600 of a second at 22050 samples a second is 7350 samples.
    ASSERT_EQ(sound.size(), 7350u);
    // The sound level differs by frame, so the first and last samples show that the sound starts
    // and ends with the segment.
    EXPECT_EQ(sound.front(), FrameSoundLevel(10));
    EXPECT_EQ(sound.back(), FrameSoundLevel(19));
}

TEST_F(MovieEngine, SegmentPlayOnTheRealClockReachesItsEnd)
{
    // Time now passes by itself and a slow machine may skip frames, so only the first picture, the
    // last one and the rising order are checked.
    platform::Clock::UseVirtual(false);
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    movie->SetActiveSegment(200, 60);  // frames 10 to 12
    movie->SetTime(200);
    movie->Start();
    std::vector<int> seen = {Shown(*movie)};
    while (!movie->IsDone()) {
        movie->Task();
        seen.push_back(Shown(*movie));
    }
    EXPECT_EQ(seen.front(), 10);
    EXPECT_EQ(seen.back(), 12);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(MovieEngine, StopEndsPlayAndItsSound)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    movie->SetActiveSegment(0, 1200);
    movie->SetTime(0);
    movie->Start();
    for (int i = 0; i < 3; ++i)
        movie->Task();
    movie->Stop();
    EXPECT_FALSE(movie->IsPlaying());
    // Being stopped is not the same as being done: IsDone stays false when play is cut short of
    // its segment's end.
    EXPECT_FALSE(movie->IsDone());
    // An ASSERT, because indexing the first sound of an empty list below would be out of range.
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_TRUE(device.Played()[0].reset);
}

TEST_F(MovieEngine, PreviewCallsBackOncePerFrameUntilTheEnd)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    movie->SetPreviewTime(400, 100);  // frames 20 to 24
    std::vector<int> seen;
    // The callback's result decides whether the preview ends; false lets it run on.
    movie->PlayPreview([&] {
        seen.push_back(Shown(*movie));
        return false;
    });
    // Once per frame, and once more when the stretch has run out.
    EXPECT_EQ(seen, (std::vector<int>{20, 21, 22, 23, 24, 24}));
    // The preview comes to rest at 400 + 100, past the last unit of frame 24, yet the picture
    // stays. That is why 24 is seen twice.
    EXPECT_EQ(movie->Time(), 500);
}

TEST_F(MovieEngine, PreviewEndsWhenTheCallbackSaysSo)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    movie->SetPreviewTime(0, 1200);
    int calls = 0;
    // The calls come at frames 0, 1 and 2; the third returns true, which leaves frame 2 on show.
    movie->PlayPreview([&] { return ++calls == 3; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Shown(*movie), 2);
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_TRUE(device.Played()[0].reset);
}

TEST_F(MovieEngine, PreviewWithoutCallbackShowsOneFrame)
{
    auto movie = OpenNumbers();
    ASSERT_TRUE(movie);
    // 700 / 20 = 35, and a length of 1 stays within that frame.
    movie->SetPreviewTime(700, 1);
    const uint64_t before = platform::Clock::NowMs();
    movie->PlayPreview(nullptr);
    EXPECT_EQ(Shown(*movie), 35);
    // Without a callback there is no waiting: the virtual clock has not moved, and no sound was
    // started.
    EXPECT_EQ(platform::Clock::NowMs(), before);
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(MovieEngine, CloseFromInsideThePreviewFreesTheMovieAfterItReturns)
{
    std::shared_ptr<Movie> movie = OpenNumbers();
    ASSERT_TRUE(movie);
    // A weak pointer sees whether the movie still exists without keeping it alive.
    std::weak_ptr<Movie> watch = movie;
    movie->SetPreviewTime(0, 1200);
    // The raw pointer owns nothing, so once the callback drops the shared pointer, only a
    // reference held by the running preview can keep the object alive.
    Movie* raw = movie.get();
    int calls = 0;
    raw->PlayPreview([&] {
        if (++calls == 2) {
            movie->Close();
            movie.reset();  // the owner lets go while the preview runs
            EXPECT_FALSE(watch.expired());
        }
        // Still asks for more after the close, so the count staying at 2 shows that Close itself
        // ended the preview.
        return false;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watch.expired());
}

TEST_F(MovieEngine, MovieWithoutSoundPlaysSilently)
{
    auto movie = Movie::Open(*folder / "silent.mov");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->Duration(), 24 * 20);
    movie->SetActiveSegment(0, 480);
    // 460 / 20 = 23, the last of the 24 frames.
    movie->SetTime(460);
    EXPECT_EQ(Shown(*movie), 23);
    movie->SetTime(0);
    movie->Start();
    // With no sound to follow, play must still reach its end on the clock.
    while (!movie->IsDone())
        movie->Task();
    EXPECT_EQ(Shown(*movie), 23);
    EXPECT_TRUE(device.Played().empty());
}

}  // namespace
