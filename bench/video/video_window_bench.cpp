// Stepping through 200 segments of a 10-minute test movie (10 pictures a second, 160 x 64 pixels,
// a key picture every 50) by asking the video control to show each segment (5011, the still frame
// of a segment being its start), beside the movie engine showing the same frames by itself. Both
// sides keep one movie open for the whole run; the ratio of their times is printed after the run.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/video/Movie.h"
#include "platform/video/testing/FrameNumber.h"
#include "platform/video/testing/TestMovieWriter.h"
#include "platform/window/WndClass.h"
#include "video/CVideoQvX1Ctrl.h"
#include "messages/VideoMessages.h"
#include "video/VideoSegmentFile.h"

#include "bench/support/BenchRatio.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRate = 10;
constexpr int kSegments = 200;
// Three seconds a segment. As 30 is no multiple of the key interval of 50, the starts fall 0, 30,
// 10, 40 and 20 frames after a key picture in turn, so the steps cover short and long decodes.
constexpr int kSegmentFrames = 30;
constexpr int kFrames = kSegments * kSegmentFrames;  // ten minutes
constexpr char kCode[] = "BENCH10";

const std::string& Folder()
{
    static const std::string folder = [] {
        const std::filesystem::path where = std::filesystem::temp_directory_path() / "mt_video_window_bench";
        std::filesystem::create_directories(where);
        const std::string movie = (where / "bench10.mov").string();
        // The movie is kept between runs and written just when it is absent, so a change to the
        // description below takes effect once the old file is deleted. The index is saved anew in
        // each run.
        if (!std::filesystem::exists(movie)) {
            platform::video::testing::TestMovieDescription description;
            description.frames = kFrames;
            description.rate = kRate;
            description.width = 160;
            description.height = 64;
            description.keyInterval = 50;
            description.sound = false;
            platform::video::testing::WriteTestMovie(movie, description);
        }
        VideoSegmentFile index;
        VideoMovieInfo info;
        info.name = "bench10.mov";
        info.width = 160;
        info.height = 64;
        info.rate = kRate;
        index.SetMovie(info);
        index.SetMovieName(info.name);
        for (int s = 0; s < kSegments; ++s) {
            VideoSegment record;
            record.segment = s;
            record.startFrame = s * kSegmentFrames;
            // A segment ends on the number at which the next one starts: 0 to 30, then 30 to 60,
            // with the last ending at 6000, which is kFrames.
            record.endFrame = record.startFrame + kSegmentFrames;
            record.kind = 2;
            // No still frame of its own is given, so the picture expected for a segment is its
            // start frame, which the check after the run relies on.
            record.stillFrame = -1;
            index.AppendSegment(record);
        }
        if (!index.Save(kCode, where.string() + "/", true, 8))
            throw std::runtime_error("cannot write the bench index");
        // The closing slash matters, since the callers append file names to this string directly.
        return where.string() + "/";
    }();
    return folder;
}

// The video control on a frame window, with the bench title's movie open.
class OpenControl {
public:
    OpenControl()
    {
        // The virtual device is in place before the control exists. It is a member of this object,
        // so the destructor must unset it before the member goes.
        platform::audio::SetAudioDevice(&mAudio);
        const LPCSTR cls = AfxRegisterWndClass(0);
        if (!mFrame.CreateEx(0, cls, "frame", WS_VISIBLE, RECT{0, 0, 640, 480}, HWND(), 0))
            throw std::runtime_error("no frame window");
        mControl = new CVideoQvX1Ctrl;
        if (!mControl->CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, mFrame.m_hWnd,
                                IDC_VIDEO_CONTROL))
            throw std::runtime_error("no video control");
        mControl->SendMessage(WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(mFrame.m_hWnd.id));
        // The index is found by the code it was saved under: the folder, then BENCH10.SMM.
        const std::string index = Folder() + kCode + ".SMM";
        // SendMessage returns after the message is handled, so the local string outlives the use
        // of its pointer here. A reply of 1 means that the movie opened.
        if (mControl->SendMessage(WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(index.c_str())) != 1)
            throw std::runtime_error("the bench title's video did not open");
    }
    ~OpenControl()
    {
        // The reverse of the setup: the control's window, its object, the parent frame, and last
        // the audio device, which therefore stays set while the control shuts down.
        mControl->DestroyWindow();
        delete mControl;
        mFrame.DestroyWindow();
        platform::audio::SetAudioDevice(nullptr);
    }
    CVideoQvX1Ctrl& Control() { return *mControl; }

private:
    platform::audio::VirtualAudioDevice mAudio;
    CWnd mFrame;
    CVideoQvX1Ctrl* mControl = nullptr;
};

void BM_ControlShowSegments(benchmark::State& state)
{
    OpenControl open;
    CVideoQvX1Ctrl& control = open.Control();
    int wrong = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSegments; ++s) {
            // The control answers 2 for a segment shown as a still; other replies are counted, and
            // a single one fails the benchmark after the loop.
            if (control.SendMessage(WM_VIDEO_SHOW_SEGMENT, 0, s) != 2)
                ++wrong;
            benchmark::DoNotOptimize(control.Player()->GetPicture());
        }
    }
    // The last picture must be the last segment's start frame (the pictures carry ten bits of it).
    const int last = (kSegments - 1) * kSegmentFrames;
    // The last start frame is 199 * 30 = 5970, of which the low ten bits are 850. A counted
    // failure ends the test first, so the picture is then not read at all.
    if (wrong || platform::video::testing::ReadFrameNumber(*control.Player()->GetPicture()) != (last & 1023))
        state.SkipWithError("the control showed a wrong frame");
}

void BM_EngineShowFrames(benchmark::State& state)
{
    // Opened outside the timed loop, as the control's movie is, so that neither side's time
    // includes opening.
    auto movie = platform::video::Movie::Open(Folder() + "bench10.mov");
    if (!movie)
        throw std::runtime_error("cannot open the bench movie");
    for (auto _ : state) {
        for (int s = 0; s < kSegments; ++s) {
            // Multiplying first keeps the time exact to the scale: segment 7 starts at frame 210,
            // which is 21 seconds.
            movie->SetTime(static_cast<int64_t>(s) * kSegmentFrames * platform::video::kMovieTimeScale / kRate);
            benchmark::DoNotOptimize(movie->Picture().pixels.data());
        }
    }
    const int last = (kSegments - 1) * kSegmentFrames;
    if (platform::video::testing::ReadFrameNumber(movie->Picture()) != (last & 1023))
        state.SkipWithError("the engine showed a wrong frame");
}

// Keep the two units equal, because the ratio is taken from the times in these units.
BENCHMARK(BM_ControlShowSegments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineShowFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The control's time is divided by the engine's, so the excess over 1 is what the control adds
    // to showing the same frames.
    return benchratio::RunAndCompare(argc, argv, {{"BM_ControlShowSegments", "BM_EngineShowFrames"}});
}
