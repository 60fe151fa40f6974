// The sound device window on the virtual sound device: ranges, progress, stopping, recording
// into one buffer, the take's size, format choice and device errors.
#include "messages/SoundMessages.h"
#include "sound/SoundPalette.h"

#include "SoundDeviceFixture.h"
#include "tests/support/TempFolder.h"

#include <cstring>

namespace {

using soundtest::CountingWave;

// Holds one palette with role id 7. Its parent keeps each WM_SOUND_PROGRESS value in `progress`,
// while the completion messages are read back through the base fixture's Received().
class Palette : public soundtest::SoundDeviceTest {
protected:
    void SetUp() override
    {
        SoundDeviceTest::SetUp();
        // lParam is the address of a float, so the handler copies the value while the message is
        // being handled instead of keeping the pointer.
        parent.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_SOUND_PROGRESS)
                progress.push_back(*reinterpret_cast<const float*>(lParam));
        };
        palette = std::make_unique<SoundPalette>(&parent, 7);
    }
    void TearDown() override
    {
        // The palette was built with the address of `parent`, which belongs to the base fixture,
        // so it goes before the base is torn down.
        palette.reset();
        SoundDeviceTest::TearDown();
    }

    std::vector<float> progress;
    std::unique_ptr<SoundPalette> palette;
};

TEST_F(Palette, IsAHiddenChildOfItsOwner)
{
    EXPECT_EQ(palette->GetParent(), &parent);
    EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_EQ(palette->GetWindowTextString(), "SoundPalette");
    // Type 2 is 22050 Hz with 8 bits, as the table in TheSixTypes shows, and the recording tests
    // below count on this default.
    EXPECT_EQ(palette->GetRecordingFormatType(), 2);
}

TEST_F(Palette, ARangePlaysItsSamplesAndProgressCountsFromTheWholeWave)
{
    // 22050 samples at 22050 Hz make one second, so fractions of the wave and seconds are the same
    // numbers in this test.
    palette->SetWave(CountingWave(22050, 8, 22050));
    palette->Play(0.5f, 1.0f);
    EXPECT_EQ(GetSoundDeviceState(), 1);
    platform::AdvanceTime(90);
    ASSERT_EQ(progress.size(), 1u);
    // Half a second before the start, plus one progress period.
    EXPECT_NEAR(progress[0], 0.59f, 0.001f);

    // Together with the 90 ms above this is 590 ms, past the end of the 500 ms range.
    platform::AdvanceTime(500);
    ASSERT_EQ(device.Played().size(), 1u);
    const auto& played = device.Played()[0].bytes;
    // Half of 22050 one-byte samples. Each sample counts up with its index and wraps at 8 bits:
    // the first one played is 11025 + 128 = 11153, which is 145 as a byte.
    ASSERT_EQ(played.size(), 11025u);
    // Samples 11025 .. 22049, handed to the device unsigned.
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], static_cast<BYTE>((11025 + i) + 128)) << i;
    ASSERT_EQ(Received(MM_WOM_DONE).size(), 1u);
    EXPECT_EQ(Received(MM_WOM_DONE)[0].wParam, 7u);  // the role id
    EXPECT_EQ(GetSoundDeviceState(), 0);
    // The palette's own wave is left unsigned as well, not just the bytes the device received.
    EXPECT_EQ(palette->GetWave()->GetSignState(), CWave::kUnsigned);
    const size_t ticks = progress.size();
    platform::AdvanceTime(1000);
    EXPECT_EQ(progress.size(), ticks);  // no progress after the end
}

TEST_F(Palette, ARangeThatIsNotOnePlaysTheWholeWave)
{
    struct Case {
        float start;
        float end;
    };
    // A start below 0 and an end before the start both fall back to the whole wave: 2205 samples
    // of 2 bytes are 4410 bytes, or 100 ms of sound.
    for (const Case& c : {Case{-0.1f, 0.5f}, Case{0.6f, 0.2f}}) {
        device.ClearPlayed();
        palette->SetWave(CountingWave(22050, 16, 2205));
        palette->Play(c.start, c.end);
        platform::AdvanceTime(200);
        ASSERT_EQ(device.Played().size(), 1u);
        EXPECT_EQ(device.Played()[0].bytes.size(), 4410u) << c.start << ", " << c.end;
    }
}

TEST_F(Palette, PlayWhilePlayingStopsAndTheParentHearsBeforeTheCallReturns)
{
    palette->SetWave(CountingWave(22050, 8, 22050));
    palette->Play();
    platform::AdvanceTime(300);
    bool doneBeforeReturn = false;
    palette->Play();
    // Read before the clock moves or messages are pumped, so the completion has to have arrived
    // inside the second Play call.
    doneBeforeReturn = Received(MM_WOM_DONE).size() == 1;
    EXPECT_TRUE(doneBeforeReturn);
    EXPECT_EQ(GetSoundDeviceState(), 0);
    EXPECT_TRUE(device.Played()[0].reset);
    EXPECT_EQ(device.Played().size(), 1u);  // the second request only stopped
    // Runs past the sound's natural end of one second, to show that the stopped sound isn't
    // reported a second time.
    platform::AdvanceTime(3000);
    EXPECT_EQ(Received(MM_WOM_DONE).size(), 1u);
}

TEST_F(Palette, StopSoundOutputDeliversTheCompletionAtOnceAndIsFalseWhenIdle)
{
    EXPECT_FALSE(StopSoundOutput());
    palette->SetWave(CountingWave(11025, 16, 11025));
    palette->Play();
    const uint64_t at = platform::Clock::NowMs();
    EXPECT_TRUE(StopSoundOutput());
    // The virtual clock hasn't moved, so the stop doesn't wait for the one-second sound to run
    // out.
    EXPECT_EQ(platform::Clock::NowMs(), at);
    EXPECT_EQ(Received(MM_WOM_DONE).size(), 1u);
    EXPECT_FALSE(StopSoundOutput());
}

TEST_F(Palette, AnEmptyPaletteAndAPlayDuringARecordingDoNothing)
{
    // Two kinds of empty are tried: no wave set at all, then a wave object without samples.
    palette->Play();
    palette->SetWave(std::make_unique<CWave>());
    palette->Play();
    EXPECT_TRUE(device.Played().empty());

    // A second palette with another role shares the one device state. While that state is 2,
    // recording, its Play neither starts a sound nor ends the recording.
    SoundPalette player(&parent, 1);
    player.SetWave(CountingWave(22050, 8, 100));
    palette->SendMessage(WM_RECORD_START);
    EXPECT_EQ(GetSoundDeviceState(), 2);
    player.Play();
    EXPECT_TRUE(device.Played().empty());
    EXPECT_EQ(GetSoundDeviceState(), 2);
    palette->SendMessage(WM_RECORD_STOP);
    platform::PumpMessages();
    EXPECT_TRUE(Received(MM_WOM_DONE).empty());
}

TEST_F(Palette, ADeviceThatCannotOpenShowsTheErrorAndReportsNothing)
{
    device.SetOutputAvailable(false);
    palette->SetWave(CountingWave(22050, 8, 2205));
    palette->Play();
    // The failure shows one message box and leaves the device state at 0. No completion follows,
    // so a parent can't count on MM_WOM_DONE after every Play.
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].type, MB_OK);
    platform::AdvanceTime(1000);
    EXPECT_TRUE(Received(MM_WOM_DONE).empty());
    EXPECT_EQ(GetSoundDeviceState(), 0);

    device.SetInputDevices({});
    palette->SendMessage(WM_RECORD_START);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(GetSoundDeviceState(), 0);
    // Longer than the 15 s buffer, so a recording that had started after all would have filled it
    // and reported by now.
    platform::AdvanceTime(20000);
    EXPECT_TRUE(Received(WM_RECORD_DONE).empty());
}

// Writes a WAVE file of 3 s at 22050 Hz, 8 bits, every sample 0x90.
std::string SpeechFile(const testsupport::TempFolder& dir)
{
    const uint32_t n = 3 * 22050;
    std::string b = "RIFF";
    // Appends the low byte first, as WAVE files need: 22050 is 0x5622 and is written as 0x22,
    // 0x56.
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the n samples.
    le(36 + n, 4);
    b += "WAVEfmt ";
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(22050, 4);
    le(22050, 4);
    le(1, 2);
    le(8, 2);
    b += "data";
    le(n, 4);
    b.append(n, static_cast<char>(0x90));
    return dir.Write("take.wav", b);
}

TEST_F(Palette, ARecordingStoppedAfterTwoSecondsIsTrimmedAtTheStop)
{
    testsupport::TempFolder dir;
    ASSERT_TRUE(device.SetInputFile(SpeechFile(dir)));
    palette->SendMessage(WM_RECORD_START);
    ASSERT_EQ(GetSoundDeviceState(), 2);
    EXPECT_EQ(palette->GetWave()->GetSize(), 22050 * 15);  // one 15 s buffer
    // Two seconds at one byte per sample give the 44100 bytes expected below, while the input file
    // holds three, so the stop decides the length.
    platform::AdvanceTime(2000);
    palette->SendMessage(WM_RECORD_STOP);
    platform::PumpMessages();

    ASSERT_EQ(Received(WM_RECORD_DONE).size(), 1u);
    EXPECT_EQ(Received(WM_RECORD_DONE)[0].wParam, 7u);
    // lParam 0 tells a take ended by a stop; a buffer that ran full reports 1.
    EXPECT_EQ(Received(WM_RECORD_DONE)[0].lParam, 0);
    const CWave* take = palette->GetWave();
    EXPECT_EQ(take->GetSize(), 44100);
    EXPECT_EQ(take->GetSampleCount(), 44100);
    EXPECT_EQ(take->GetStartMark(), 0);
    // The end mark is the index of the last sample, not one past it, so it is one less than the
    // sample count.
    EXPECT_EQ(take->GetEndMark(), 44099);
    EXPECT_EQ(take->GetSignState(), CWave::kUnsigned);
    EXPECT_EQ(take->GetData()[44099], 0x90);
    EXPECT_EQ(take->GetFormat(), MakePcmFormat(22050, 8));
    EXPECT_EQ(GetSoundDeviceState(), 0);
}

// A driver that tells the input position but reports no recorded bytes when it gives the buffer
// back: it writes `spoken` bytes of sound and answers the position queries from `positions`.
class UncountingDevice : public platform::audio::AudioDevice {
public:
    class Input : public platform::audio::InputStream {
    public:
        explicit Input(UncountingDevice& owner) : mOwner(owner) {}
        // The completion callback is dropped, so this stream never reports a full buffer and the
        // recording ends only by the stop message. Bytes after `spoken` are left as the caller
        // passed them.
        bool Start(BYTE* data, DWORD bytes, std::function<void()>) override
        {
            std::memset(data, 0x90, std::min<DWORD>(bytes, mOwner.spoken));
            return true;
        }
        void Stop() override {}
        DWORD Position() override
        {
            // Each query takes the next entry of `positions`, and queries beyond the list get 0.
            // The order in which the palette asks therefore matters to the test.
            const size_t n = mOwner.asked++;
            return n < mOwner.positions.size() ? mOwner.positions[n] : 0;
        }

    private:
        UncountingDevice& mOwner;
    };
    std::unique_ptr<platform::audio::OutputStream> OpenOutput(const WAVEFORMATEX&) override { return nullptr; }
    std::unique_ptr<platform::audio::InputStream> OpenInput(const WAVEFORMATEX&) override
    {
        // The stream keeps a reference to this device and reads `spoken` and `positions` through
        // it, so the device has to outlive the stream.
        return std::make_unique<Input>(*this);
    }
    UINT InputDeviceCount() override { return 1; }
    bool InputFormats(UINT, DWORD* formats) override
    {
        *formats = 0x555;
        return true;
    }

    DWORD spoken = 0;
    std::vector<DWORD> positions;
    size_t asked = 0;
};

TEST_F(Palette, WhenTheDriverReportsNoBytesTheTakeEndsAtItsLastSoundBeforeTheStop)
{
    // The take is the smaller of the sound's length and the stop position: 1000 bytes stopped at
    // 1500 keep 1000, and stopped at 600 keep 600.
    struct Case {
        DWORD spoken;
        DWORD stopAt;
        LONG take;
    };
    // Zero bytes between the sound and the stop position are cut; sound past it is not kept.
    for (const Case& c : {Case{1000, 1500, 1000}, Case{1000, 600, 600}, Case{0, 1500, 0}, Case{1000, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.spoken << " stopped at " << c.stopAt);
        UncountingDevice driver;
        driver.spoken = c.spoken;
        driver.positions = {c.stopAt, 0};  // the position query, then the buffer given back empty
        platform::audio::SetAudioDevice(&driver);
        // Messages from earlier cases stay in the log, so each case checks for one more than
        // before.
        const size_t before = Received(WM_RECORD_DONE).size();
        palette->SendMessage(WM_RECORD_START);
        ASSERT_EQ(GetSoundDeviceState(), 2);
        palette->SendMessage(WM_RECORD_STOP);
        platform::PumpMessages();
        ASSERT_EQ(Received(WM_RECORD_DONE).size(), before + 1);
        EXPECT_EQ(Received(WM_RECORD_DONE).back().lParam, 0);
        EXPECT_EQ(palette->GetWave()->GetSize(), c.take);
        EXPECT_EQ(palette->GetWave()->GetSampleCount(), c.take);
        EXPECT_EQ(GetSoundDeviceState(), 0);
    }
}

TEST_F(Palette, ARecordingThatFillsTheBufferKeepsItWhole)
{
    palette->SendMessage(WM_RECORD_START);
    // Exactly the length of the buffer, 22050 * 15 bytes at 22050 bytes a second, so the recording
    // ends without a stop message.
    platform::AdvanceTime(15000);
    platform::PumpMessages();
    ASSERT_EQ(Received(WM_RECORD_DONE).size(), 1u);
    EXPECT_EQ(Received(WM_RECORD_DONE)[0].lParam, 1);
    EXPECT_EQ(palette->GetWave()->GetSampleCount(), 22050 * 15);
    EXPECT_EQ(GetSoundDeviceState(), 0);
}

TEST_F(Palette, ATakeStoppedBeforeAnyByteIsEmpty)
{
    // No time passes between start and stop, so the device has nothing to give. The palette still
    // holds a wave object, but HasWave() is false for one without samples.
    palette->SendMessage(WM_RECORD_START);
    palette->SendMessage(WM_RECORD_STOP);
    platform::PumpMessages();
    ASSERT_EQ(Received(WM_RECORD_DONE).size(), 1u);
    EXPECT_EQ(Received(WM_RECORD_DONE)[0].lParam, 0);
    EXPECT_EQ(palette->GetWave()->GetSampleCount(), 0);
    EXPECT_FALSE(palette->HasWave());
}

TEST_F(Palette, AFormatIsChosenOnlyWhenADeviceRecordsIt)
{
    device.SetInputDevices({WAVE_FORMAT_1M08, WAVE_FORMAT_2M16});
    // Type 4 is 44100 Hz with 8 bits, which neither device lists. A refusal keeps the earlier
    // choice, and so do 6 and -1, which lie outside the types 0 to 5.
    EXPECT_FALSE(palette->SelectRecordingFormat(4));
    EXPECT_EQ(palette->GetRecordingFormatType(), 2);
    EXPECT_FALSE(palette->SelectRecordingFormat(6));
    EXPECT_FALSE(palette->SelectRecordingFormat(-1));
    EXPECT_TRUE(palette->SelectRecordingFormat(3));  // found on the second device
    EXPECT_EQ(palette->GetRecordingFormatType(), 3);

    device.SetInputDevices({WAVE_FORMAT_4M08});
    ASSERT_TRUE(palette->SelectRecordingFormat(4));
    palette->SendMessage(WM_RECORD_START);
    EXPECT_EQ(palette->GetWave()->GetFormat(), MakePcmFormat(44100, 8));
    // The buffer always spans 15 s, so its size follows the chosen format: 44100 one-byte samples
    // a second make 661500 bytes.
    EXPECT_EQ(palette->GetWave()->GetSize(), 44100 * 15);
    palette->SendMessage(WM_RECORD_STOP);
    platform::PumpMessages();
}

TEST(RecordingFormats, TheSixTypes)
{
    struct Case {
        int type;
        DWORD rate;
        WORD bits;
        DWORD average;
        WORD align;
    };
    // With one channel the block is bits / 8 bytes and the average is rate * block: type 3 gives
    // 22050 * 2 = 44100.
    for (const Case& c : {Case{0, 11025, 8, 11025, 1}, Case{1, 11025, 16, 22050, 2}, Case{2, 22050, 8, 22050, 1},
                          Case{3, 22050, 16, 44100, 2}, Case{4, 44100, 8, 44100, 1}, Case{5, 44100, 16, 88200, 2}}) {
        // Left unset on purpose of the check: each field compared below, cbSize included, has to
        // be written by SetRecordingFormat.
        WAVEFORMATEX f;
        SetRecordingFormat(c.type, f);
        EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(f.nChannels, 1);
        EXPECT_EQ(f.nSamplesPerSec, c.rate);
        EXPECT_EQ(f.wBitsPerSample, c.bits);
        EXPECT_EQ(f.nAvgBytesPerSec, c.average);
        EXPECT_EQ(f.nBlockAlign, c.align);
        EXPECT_EQ(f.cbSize, 0);
    }
}

}  // namespace
