// The sound windows on the system's sound device (Qt Multimedia) and a real sound server: a
// private PulseAudio server whose speaker is recorded and whose microphone is fed by the server's
// own tools. What the program hands the device must arrive whole, to its last sample, also when
// the device is closed on the completion message (as a palette does) and when the next sound is
// started from it (as the segment player does), and without a silence inside it, also while other
// processes keep every core busy or the UI thread takes its events seldom; a stopped sound stops;
// and a take records what the microphone hears. The silences between chained sounds are printed
// (the chain-gap figure). Skipped only where the server cannot start (scripts/setup.sh installs it).
#include "platform/audio/AudioDevice.h"
#include "platform/audio/qt/QtAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "sound/SegmentPlayer.h"
#include "messages/SoundMessages.h"
#include "sound/SoundPalette.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleSoundSet.h"

#include "SoundDeviceFixture.h"
#include "SoundTestUtil.h"
#include "tests/support/BusyCores.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using testsupport::PrivateSoundServer;
constexpr int kRate = PrivateSoundServer::kRate;

// One sound as the program handed it to the device, as 16-bit samples.
struct Handed {
    WAVEFORMATEX format;
    std::vector<int16_t> samples;
};

std::vector<int16_t> As16(const WAVEFORMATEX& format, const BYTE* data, DWORD bytes)
{
    std::vector<int16_t> s;
    if (format.wBitsPerSample == 8) {
        for (DWORD i = 0; i < bytes; ++i)
            s.push_back(static_cast<int16_t>((data[i] - 128) * 256));
    } else {
        for (DWORD i = 0; i + 1 < bytes; i += 2)
            s.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8));
    }
    return s;
}

// The Qt device, keeping a copy of every sound it is handed.
class KeepingDevice : public platform::audio::AudioDevice {
public:
    std::unique_ptr<platform::audio::OutputStream> OpenOutput(const WAVEFORMATEX& format) override
    {
        auto stream = mQt.OpenOutput(format);
        return stream ? std::make_unique<Output>(std::move(stream), format, handed) : nullptr;
    }
    std::unique_ptr<platform::audio::InputStream> OpenInput(const WAVEFORMATEX& format) override
    {
        return mQt.OpenInput(format);
    }
    UINT InputDeviceCount() override { return mQt.InputDeviceCount(); }
    bool InputFormats(UINT index, DWORD* formats) override { return mQt.InputFormats(index, formats); }

    std::vector<Handed> handed;

private:
    class Output : public platform::audio::OutputStream {
    public:
        Output(std::unique_ptr<OutputStream> qt, const WAVEFORMATEX& format, std::vector<Handed>& handed)
            : mQt(std::move(qt)), mFormat(format), mHanded(handed)
        {
        }
        bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) override
        {
            mHanded.push_back({mFormat, As16(mFormat, data, bytes)});
            return mQt->Play(data, bytes, std::move(finished));
        }
        void Reset() override { mQt->Reset(); }

    private:
        std::unique_ptr<OutputStream> mQt;
        WAVEFORMATEX mFormat;
        std::vector<Handed>& mHanded;
    };

    platform::audio::QtAudioDevice mQt;
};

// How a sound arrived in what was heard, followed sample for sample from the first sound at or
// after `from`. A busy machine may starve the device or the server for a moment: the server then
// plays silence and goes on with the next sample, so such silences are stepped over, up to
// kLongestStall each; anything else that differs ends the sound there.
struct Arrival {
    size_t begin = 0;       // the first sample of the sound in what was heard
    size_t end = 0;         // one past the last sample of the sound in what was heard
    size_t matched = 0;     // samples of the sound heard, in order
    int gaps = 0;           // silences stepped over inside it
    size_t longestGap = 0;  // the longest of them, in samples
};

constexpr size_t kLongestStall = 2 * kRate;

Arrival Follow(const std::vector<int16_t>& heard, size_t from, const std::vector<int16_t>& played)
{
    Arrival a;
    size_t i = 0;  // a silence the sound begins with cannot be told from the silence before it
    while (i < played.size() && played[i] == 0)
        ++i;
    size_t j = from;
    while (j < heard.size() && heard[j] == 0)
        ++j;
    a.begin = j;
    while (i < played.size() && j < heard.size()) {
        if (std::abs(heard[j] - played[i]) <= 1) {
            ++i;
            ++j;
            continue;
        }
        if (heard[j] != 0)
            break;
        const size_t silence = j;
        while (j < heard.size() && heard[j] == 0 && j - silence < kLongestStall)
            ++j;
        if (j == heard.size() || heard[j] == 0)
            break;
        ++a.gaps;
        a.longestGap = std::max(a.longestGap, j - silence);
    }
    a.matched = i;
    a.end = j;
    return a;
}

// The sounds followed one after the other through what was heard.
std::vector<Arrival> FollowAll(const std::vector<int16_t>& heard, const std::vector<std::vector<int16_t>>& sounds)
{
    std::vector<Arrival> arrivals;
    size_t next = 0;
    for (const std::vector<int16_t>& sound : sounds) {
        arrivals.push_back(Follow(heard, next, sound));
        next = arrivals.back().end;
    }
    return arrivals;
}

bool AllWhole(const std::vector<Arrival>& arrivals, const std::vector<std::vector<int16_t>>& sounds)
{
    for (size_t k = 0; k < arrivals.size(); ++k)
        if (arrivals[k].matched != sounds[k].size())
            return false;
    return true;
}

// Every sample of the sound arrived, its last ones too.
void ExpectWhole(const Arrival& a, const std::vector<int16_t>& played)
{
    EXPECT_EQ(a.matched, played.size()) << "heard " << a.matched * 1000.0 / kRate << " ms of "
                                        << played.size() * 1000.0 / kRate << " ms";
    if (a.gaps > 0)
        std::printf("note: %d underrun gap(s) inside the sound\n", a.gaps);
}

double Ms(double samples) { return samples * 1000.0 / kRate; }

// Whole, and never silent inside for longer than 5 ms: a starved server cannot have made it wait.
void ExpectWholeWithoutGap(const Arrival& a, const std::vector<int16_t>& played)
{
    ExpectWhole(a, played);
    EXPECT_LE(a.longestGap, size_t(kRate / 200)) << "a silence of " << Ms(double(a.longestGap)) << " ms inside";
}

// The chain-gap figure: the silence between each sound and the next, which was started from its
// end, as heard. Printed, not checked: how soon the next sound comes is up to the test's own thread.
void PrintChainGaps(const char* what, const std::vector<Arrival>& heard)
{
    double longest = 0;
    std::printf("chain gaps %s (ms):", what);
    for (size_t k = 1; k < heard.size(); ++k) {
        const double gap = Ms(double(heard[k].begin) - double(heard[k - 1].end));
        longest = std::max(longest, gap);
        std::printf(" %.1f", gap);
    }
    std::printf("; longest %.1f\n", longest);
}

// A tone that ends at full level: any cut shows at its end.
std::unique_ptr<CWave> Tone(double hz, int ms, WORD bits)
{
    std::unique_ptr<CWave> wave = soundtest::Wave16(soundtest::Sine(hz, 28000, kRate, kRate * ms / 1000, 0.5), kRate);
    if (bits == 8) {
        auto eight = std::make_unique<CWave>();
        eight->SetFormat(MakePcmFormat(kRate, 8));
        eight->WaveAlloc(wave->SamplesHeld());
        const std::vector<int16_t> s = soundtest::Samples16(*wave);
        for (size_t i = 0; i < s.size(); ++i)
            eight->GetData()[i] = static_cast<BYTE>(static_cast<int8_t>(s[i] / 256));
        eight->SetFilled(wave->SamplesHeld());
        eight->SetSignState(CWave::kSigned);
        return eight;
    }
    return wave;
}

// One tone of a chain: its bits per sample and its length.
struct Link {
    WORD bits;
    int ms;
};

// The server, its speaker's recorder and the Qt application, once for the whole test program:
// Qt's sound clients stay connected to the first server they meet.
class SoundServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!server.Start(&skipped) || !server.StartSpeakerRecording(&skipped))
            return;
        static int argc = 1;
        static char name[] = "sound_real_device_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // lives as long as the test program
    }

    static PrivateSoundServer server;
    static std::string skipped;  // why there is no server
};

PrivateSoundServer SoundServerEnvironment::server;
std::string SoundServerEnvironment::skipped;
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

class RealDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SoundServerEnvironment::skipped.empty())
            GTEST_SKIP() << "no private sound server: " << SoundServerEnvironment::skipped;
        platform::Clock::UseVirtual(false);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&device);
        parent.watched = {MM_WOM_DONE, WM_RECORD_DONE};
        ASSERT_TRUE(parent.CreateEx(0, "Test", "parent", 0, RECT{0, 0, 100, 100}, HWND(), 0));
    }
    void TearDown() override
    {
        platform::audio::SetAudioDevice(nullptr);
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }

    // Runs Qt's events and the program's messages until `done`; false after `seconds`.
    static bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents();
            platform::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void RunFor(double seconds)
    {
        RunUntil([] { return false; }, seconds);
    }

    size_t Count(UINT message) const
    {
        size_t n = 0;
        for (const auto& s : parent.Received())
            n += s.message == message;
        return n;
    }

    // Follows every sound handed to the device through what the speaker has played since `from`,
    // as soon as they have all arrived whole, or once a further stall's length has been recorded.
    std::vector<Arrival> HeardSince(size_t from) const
    {
        std::vector<std::vector<int16_t>> sounds;
        for (const Handed& h : device.handed)
            sounds.push_back(h.samples);
        const size_t enough = server->Recorded().size() + kLongestStall + kRate / 10;
        std::vector<Arrival> arrivals;
        auto nextLook = std::chrono::steady_clock::now();
        EXPECT_TRUE(RunUntil(
            [&] {
                // Read the recording again every 50 ms only: it grows by the second.
                if (std::chrono::steady_clock::now() < nextLook)
                    return false;
                nextLook = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
                std::vector<int16_t> heard = server->Recorded();
                const size_t recorded = heard.size();
                heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())));
                arrivals = FollowAll(heard, sounds);
                return AllWhole(arrivals, sounds) || recorded >= enough;
            },
            10.0));
        return arrivals;
    }

    // Plays tones one after the other, each started from the completion of the one before, as the
    // segment player does; follows them through what was heard.
    std::vector<Arrival> PlayChain(const std::vector<Link>& chain)
    {
        std::vector<std::unique_ptr<SoundPalette>> palettes;
        for (size_t k = 0; k < chain.size(); ++k) {
            palettes.push_back(std::make_unique<SoundPalette>(&parent, static_cast<int>(k + 1)));
            palettes.back()->SetWave(Tone(300.0 + 60 * double(k), chain[k].ms, chain[k].bits));
        }
        parent.onMessage = [&](UINT message, WPARAM role, LPARAM) {
            if (message == MM_WOM_DONE && role < palettes.size())
                palettes[role]->Play();
        };
        const size_t from = server->Recorded().size();
        palettes[0]->Play();
        const bool ended = RunUntil([&] { return Count(MM_WOM_DONE) == chain.size(); }, 30.0);
        parent.onMessage = nullptr;
        EXPECT_TRUE(ended);
        EXPECT_EQ(device.handed.size(), chain.size());
        if (!ended || device.handed.size() != chain.size())
            return {};
        return HeardSince(from);
    }

    static inline PrivateSoundServer* const server = &SoundServerEnvironment::server;
    KeepingDevice device;
    testsupport::RecordingWnd parent;
};

class RealDeviceTones : public RealDevice, public ::testing::WithParamInterface<Link> {};

TEST_P(RealDeviceTones, AToneClosedOnItsCompletionIsHeardToItsLastSample)
{
    SoundPalette palette(&parent, 1);
    palette.SetWave(Tone(440, GetParam().ms, GetParam().bits));
    const size_t from = server->Recorded().size();
    palette.Play();
    ASSERT_EQ(GetSoundDeviceState(), 1);
    // The palette closes the device as soon as the completion message arrives.
    ASSERT_TRUE(RunUntil([&] { return Count(MM_WOM_DONE) == 1; }, 5.0));
    EXPECT_EQ(GetSoundDeviceState(), 0);

    ASSERT_EQ(device.handed.size(), 1u);
    ExpectWhole(HeardSince(from)[0], device.handed[0].samples);
}

// Both sample sizes; and a tone shorter than the server's buffer (about 200 ms), which the server
// waits to fill before it plays.
INSTANTIATE_TEST_SUITE_P(Tones, RealDeviceTones, ::testing::Values(Link{16, 600}, Link{8, 600}, Link{16, 100}));

class RealDeviceChains : public RealDevice, public ::testing::WithParamInterface<std::vector<Link>> {};

TEST_P(RealDeviceChains, EachSoundStartedFromTheCompletionOfTheOneBeforeIsHeardWholeAfterIt)
{
    const std::vector<Arrival> heard = PlayChain(GetParam());
    for (size_t k = 0; k < heard.size(); ++k)
        ExpectWholeWithoutGap(heard[k], device.handed[k].samples);
    PrintChainGaps("on an idle machine", heard);
}

// Of one format, on one stream; of two, where a stream waits for the other to finish; shorter
// than the server's buffer.
INSTANTIATE_TEST_SUITE_P(Chains, RealDeviceChains,
                         ::testing::Values(std::vector<Link>{{16, 500}, {16, 400}},
                                           std::vector<Link>{{16, 500}, {8, 400}, {16, 300}, {8, 300}},
                                           std::vector<Link>{{16, 100}, {16, 120}}));

// A playback stopped in its middle stops there, though the device had handed the server much more
// of it; the next sound plays whole.
TEST_F(RealDevice, ASoundStoppedInItsMiddleStopsThereAndTheNextPlaysWhole)
{
    SoundPalette palette(&parent, 1);
    palette.SetWave(Tone(440, 3000, 16));
    const size_t from = server->Recorded().size();
    palette.Play();
    // Stopped as soon as it is heard.
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<int16_t> heard = server->Recorded();
            return std::any_of(heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())), heard.end(),
                               [](int16_t s) { return s != 0; });
        },
        5.0));
    EXPECT_TRUE(StopSoundOutput());
    EXPECT_EQ(Count(MM_WOM_DONE), 1u);
    palette.SetWave(Tone(660, 400, 16));
    palette.Play();
    ASSERT_TRUE(RunUntil([&] { return Count(MM_WOM_DONE) == 2; }, 5.0));

    ASSERT_EQ(device.handed.size(), 2u);
    const std::vector<Arrival> heard = HeardSince(from);
    EXPECT_LT(Ms(double(heard[0].matched)), 1500) << "the stopped sound played on";
    ExpectWholeWithoutGap(heard[1], device.handed[1].samples);
}

// Other processes keep every core busy, twice over, while a run of sounds plays, each started from
// the end of the one before (as the segment player does).
TEST_F(RealDevice, OnABusyMachineChainedSoundsHaveNoGapInside)
{
    std::vector<Link> chain;
    for (int k = 0; k < 8; ++k)
        chain.push_back({16, 350 + 40 * k});
    std::vector<Arrival> heard;
    {
        const testsupport::BusyCores busy(2);
        ASSERT_GT(busy.Count(), 0u);
        heard = PlayChain(chain);
    }
    for (size_t k = 0; k < heard.size(); ++k)
        ExpectWholeWithoutGap(heard[k], device.handed[k].samples);
    PrintChainGaps("on a busy machine", heard);
}

// The UI thread takes its events only every 400 ms, as a long paint or an analysis on a loaded
// machine may keep it: the sound device does not wait for it.
TEST_F(RealDevice, ASoundPlaysWithoutAGapWhileTheUiThreadIsBusy)
{
    SoundPalette palette(&parent, 1);
    palette.SetWave(Tone(440, 1500, 16));
    const size_t from = server->Recorded().size();
    palette.Play();
    ASSERT_TRUE(RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return Count(MM_WOM_DONE) == 1;
        },
        10.0));

    ASSERT_EQ(device.handed.size(), 1u);
    ExpectWholeWithoutGap(HeardSince(from)[0], device.handed[0].samples);
}

// Speech through the whole road: the title writer's sound set, sound delivery, decoding and a
// segment run of the segment player, each segment started from the completion of the one before.
TEST_F(RealDevice, ASegmentRunOfSpeechIsHeardWhole)
{
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    titlewriter::Title title =
        titlewriter::ParseDescription("soundset 501\nsegment\ntext \"good morning\"\nsegment\ntext \"thank you\"\n");
    titlewriter::EspeakSpeaker speaker("en");
    testsupport::TempFolder dir;
    const auto paths = titlewriter::WriteTitleSoundSet(title, dir / "EN01TEST.QV6", speaker);

    SegmentPlayer player;
    SoundSessionBlock record;
    ASSERT_NO_FATAL_FAILURE(soundtest::PrepareSegmentRun(player, parent, record));
    soundtest::UseSoundSet(record, paths);
    player.SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&record));
    ASSERT_EQ(record.soundAvailable, 1);

    const size_t from = server->Recorded().size();
    ASSERT_EQ(player.SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 1), 1);
    ASSERT_TRUE(RunUntil([&] { return Count(WM_SOUND_PLAY_DONE) == 1; }, 10.0));
    ASSERT_EQ(device.handed.size(), 2u);
    const std::vector<Arrival> heard = HeardSince(from);
    player.DestroyWindow();
    for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_EQ(device.handed[k].format.nSamplesPerSec, DWORD(kRate));
        ExpectWhole(heard[k], device.handed[k].samples);
    }
}

TEST_F(RealDevice, ATakeRecordsWhatTheMicrophoneHears)
{
    SoundPalette learner(&parent, 2);
    ASSERT_TRUE(learner.SelectRecordingFormat(3));  // 22050 Hz, 16 bits
    // A rising sweep, unlike any stretch of itself.
    std::vector<int16_t> said(static_cast<size_t>(kRate / 2));
    for (size_t i = 0; i < said.size(); ++i) {
        const double t = double(i) / kRate;
        said[i] = static_cast<int16_t>(20000 * std::sin(2 * M_PI * (300 * t + 1200 * t * t)));
    }

    learner.SendMessage(WM_RECORD_START, 0, 0);
    ASSERT_EQ(GetSoundDeviceState(), 2);
    std::string why;
    ASSERT_TRUE(server->FeedMicrophone(said, &why)) << why;
    // The take holds the sweep and some silence after it; the margin covers a loaded machine, where
    // the server's microphone runs late by a good part of a second.
    RunFor(double(said.size()) / kRate + 1.5);
    learner.SendMessage(WM_RECORD_STOP, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(WM_RECORD_DONE) == 1; }, 5.0));

    const CWave* take = learner.GetWave();
    ASSERT_NE(take, nullptr);
    ASSERT_EQ(take->GetFormat().wBitsPerSample, 16);
    const std::vector<int16_t> recorded = soundtest::Samples16(*take);
    ExpectWhole(Follow(recorded, 0, said), said);
}

}  // namespace
