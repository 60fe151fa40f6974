// The waveform audio calls on the virtual device: completion and reset, recording into one
// buffer from a WAVE file, positions, capabilities, refusals, a device that fails, and the choice
// of device by the setting.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/WaveAudio.h"
#include "platform/audio/qt/QtAudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::audio::VirtualAudioDevice;

// Records the device messages it is sent, with their time.
class DeviceWnd : public CWnd {
public:
    // The header and device fields are the message's lParam and wParam. The time is that of
    // delivery to the window, which can be later than the posting.
    struct Got {
        UINT message;
        WAVEHDR* header;
        uint64_t atMs;
        WPARAM device;
    };
    std::vector<Got> got;

    // Recorded messages still go on to CWnd, so watching them does not change how they are
    // handled.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == MM_WOM_DONE || message == MM_WIM_DATA)
            got.push_back({message, reinterpret_cast<WAVEHDR*>(lParam), platform::Clock::NowMs(), wParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Got& g : got)
            n += g.message == message;
        return n;
    }
};

// Puts a virtual device and a virtual clock under the waveform calls, with a message-only window
// to receive completions. A test opens a handle, queues a header, moves the time and then looks at
// the messages, the header's flags and what the device kept.
class Audio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock comes first, so all that follows is timed from 5000 ms. The scheduler
        // and the queue are emptied so that nothing an earlier test left can run or be counted
        // here.
        platform::Clock::UseVirtual(true, 5000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&device);
        ASSERT_TRUE(wnd.CreateMessageOnly());
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is taken out before that
        // member is destroyed. Tasks and messages still waiting are dropped for the same reason:
        // they may refer to headers of the finished test.
        platform::audio::SetAudioDevice(nullptr);
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }

    HWAVEOUT OpenOut(const WAVEFORMATEX& f)
    {
        HWAVEOUT h;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW | WAVE_ALLOWSYNC),
                  MMSYSERR_NOERROR);
        return h;
    }

    // The header points into the caller's vector without copying it, so header and vector must
    // both stay alive and the vector must not be resized until the header is given back. A failed
    // ASSERT leaves this helper only, and the test goes on.
    void Write(HWAVEOUT h, WAVEHDR& header, std::vector<BYTE>& bytes)
    {
        header.lpData = reinterpret_cast<LPSTR>(bytes.data());
        header.dwBufferLength = static_cast<DWORD>(bytes.size());
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    }

    VirtualAudioDevice device;
    DeviceWnd wnd;
};

std::vector<BYTE> Ramp(size_t n)
{
    std::vector<BYTE> b(n);
    // The cast wraps the product at 256: index 36 gives 252 and index 37 gives 3. As 7 is odd, the
    // pattern repeats only after 256 bytes, so lost or shifted bytes show up in a comparison.
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<BYTE>(i * 7);
    return b;
}

TEST_F(Audio, PlaybackLastsItsDurationAndIsGivenBackOnce)
{
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    HWAVEOUT h = OpenOut(f);
    auto bytes = Ramp(22050);  // 1 s
    WAVEHDR header;
    Write(h, header, bytes);
    EXPECT_TRUE(header.dwFlags & WHDR_INQUEUE);

    // 22050 bytes at 22050 bytes a second end at exactly 1000 ms, so one millisecond short of that
    // nothing may have been given back.
    platform::AdvanceTime(999);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 0);
    platform::AdvanceTime(1);
    ASSERT_EQ(wnd.Count(MM_WOM_DONE), 1);
    EXPECT_EQ(wnd.got[0].header, &header);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    EXPECT_FALSE(header.dwFlags & WHDR_INQUEUE);

    // A reset after the end gives nothing back again.
    EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    platform::AdvanceTime(2000);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);

    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].bytes, bytes);  // the caller's buffer, byte for byte
    EXPECT_FALSE(device.Played()[0].reset);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST_F(Audio, ResetGivesTheHeaderBackExactlyOnceAndAWaitEndsAtOnce)
{
    const WAVEFORMATEX f = MakePcmFormat(22050, 16);
    HWAVEOUT h = OpenOut(f);
    auto bytes = Ramp(44100 * 2);  // 2 s
    WAVEHDR header;
    Write(h, header, bytes);
    platform::AdvanceTime(500);

    // While the header is queued, neither it nor the handle can be let go. Both calls succeed at
    // the end of the test, after the reset has returned the header.
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
    // Equal times before and after show that the reset itself brings the completion. If the
    // message still depended on the planned end of the sound, the wait would need the remaining
    // 1500 ms.
    const uint64_t before = platform::Clock::NowMs();
    EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    EXPECT_TRUE(platform::WaitForMessage(wnd.m_hWnd, MM_WOM_DONE));
    EXPECT_EQ(platform::Clock::NowMs(), before);  // no time passed waiting
    // Runs past the end the sound would have had at 2 s, where a completion left in the schedule
    // would arrive as a second message.
    platform::AdvanceTime(5000);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);

    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_TRUE(device.Played()[0].reset);
    EXPECT_EQ(device.Played()[0].bytes.size(), 22050u);  // the half second heard
    EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);        // nothing playing: nothing more
    platform::PumpMessages();
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST_F(Audio, OpenRefusals)
{
    HWAVEOUT h;
    const WAVEFORMATEX ok = MakePcmFormat(22050, 8);
    // Each refused format differs from the accepted one in a single field, so the refusal can be
    // put down to that field.
    WAVEFORMATEX stereo = ok;
    stereo.nChannels = 2;
    WAVEFORMATEX adpcm = ok;
    adpcm.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    const WAVEFORMATEX fourBits = MakePcmFormat(22050, 4);
    for (const WAVEFORMATEX* f : std::initializer_list<const WAVEFORMATEX*>{&stereo, &adpcm, &fourBits}) {
        EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), WAVERR_BADFORMAT);
        EXPECT_FALSE(h);
    }
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &ok, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    HWAVEOUT second;
    // The first handle is still open here, and the output can be held by one handle at a time.
    EXPECT_EQ(waveOutOpen(&second, WAVE_MAPPER, &ok, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW),
              MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_INVALHANDLE);  // stale handles are refused

    // Done after the close, so the refusal comes from the missing device and not from a handle
    // still holding it.
    device.SetOutputAvailable(false);
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &ok, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NODRIVER);
    EXPECT_FALSE(h);
}

// The output and the input open through the same checks, in the same order: each refusal leaves
// the handle cleared and the device free for the next open.
TEST_F(Audio, BothDevicesRefuseAnOpenAlike)
{
    // What is arranged before the open under test: nothing, a null place for the handle, an
    // earlier open that still holds the device, or a device taken away.
    enum Setup { kAsIs, kNoHandle, kOpenAlready, kDeviceGone };
    struct Case {
        const char* what;
        Setup setup;
        UINT outputId;
        UINT inputId;
        bool stereo;
        MMRESULT result;
    };
    // Rows with two faults fix the order of the checks. Device 7 with two channels gives the
    // device error, so the number is looked at before the format; two channels on a device already
    // open gives the format error, so the format is looked at before the device's use.
    const Case cases[] = {
        {"the mapper", kAsIs, WAVE_MAPPER, WAVE_MAPPER, false, MMSYSERR_NOERROR},
        {"device 0", kAsIs, 0, 0, false, MMSYSERR_NOERROR},
        {"nowhere for the handle", kNoHandle, WAVE_MAPPER, WAVE_MAPPER, false, MMSYSERR_INVALPARAM},
        {"a device that is not there", kAsIs, 1, 1, false, MMSYSERR_BADDEVICEID},
        {"the device number before the format", kAsIs, 7, 7, true, MMSYSERR_BADDEVICEID},
        {"two channels", kAsIs, WAVE_MAPPER, WAVE_MAPPER, true, WAVERR_BADFORMAT},
        {"the format before a device already open", kOpenAlready, 0, 0, true, WAVERR_BADFORMAT},
        {"a device already open", kOpenAlready, 0, 0, false, MMSYSERR_ALLOCATED},
        {"a device that has gone", kDeviceGone, WAVE_MAPPER, WAVE_MAPPER, false, MMSYSERR_NODRIVER},
    };
    const WAVEFORMATEX mono = MakePcmFormat(22050, 16);
    WAVEFORMATEX stereo = mono;
    stereo.nChannels = 2;
    const DWORD_PTR callback = WindowCallback(wnd.m_hWnd);

    // Each case against one direction of the device: its open, close and going away.
    auto run = [&]<typename Handle>(Handle, const Case& c, auto open, auto close, auto goAway, UINT deviceId,
                                    const char* direction) {
        SCOPED_TRACE(std::string(direction) + ": " + c.what);
        // Stays empty unless the case opens the device beforehand; the clean-up further down
        // relies on that.
        Handle first;
        if (c.setup == kOpenAlready) {
            ASSERT_EQ(open(&first, WAVE_MAPPER, &mono), MMSYSERR_NOERROR);
        }
        // Follows the first open, and passes false for the other setups, which leaves the device
        // present.
        goAway(c.setup == kDeviceGone);
        Handle handle(0x7FFFFFF0u);  // a stale value the open must clear
        EXPECT_EQ(open(c.setup == kNoHandle ? nullptr : &handle, deviceId, c.stereo ? &stereo : &mono), c.result);
        // The device is brought back before the closes and the last open, which needs it.
        goAway(false);
        // With a null pointer passed, the local handle still holds its stale value, so it must be
        // neither checked nor closed.
        if (c.setup != kNoHandle) {
            EXPECT_EQ(bool(handle), c.result == MMSYSERR_NOERROR);
            if (handle) {
                EXPECT_EQ(close(handle), MMSYSERR_NOERROR);
            }
        }
        if (first) {
            EXPECT_EQ(close(first), MMSYSERR_NOERROR);
        }
        // Nothing is left open: the next open succeeds.
        Handle again;
        ASSERT_EQ(open(&again, WAVE_MAPPER, &mono), MMSYSERR_NOERROR);
        EXPECT_EQ(close(again), MMSYSERR_NOERROR);
    };
    for (const Case& c : cases) {
        // The first argument only tells the template which handle type to use; its value is
        // ignored. The lambdas give both directions the same shape, so one body tests them both.
        run(
            HWAVEOUT(), c,
            [&](HWAVEOUT* h, UINT id, const WAVEFORMATEX* f) {
                return waveOutOpen(h, id, f, callback, 0, CALLBACK_WINDOW);
            },
            [](HWAVEOUT h) { return waveOutClose(h); }, [&](bool gone) { device.SetOutputAvailable(!gone); },
            c.outputId, "output");
        // The input goes away through an empty device list, and comes back as a list of one
        // device.
        run(
            HWAVEIN(), c,
            [&](HWAVEIN* h, UINT id, const WAVEFORMATEX* f) {
                return waveInOpen(h, id, f, callback, 0, CALLBACK_WINDOW);
            },
            [](HWAVEIN h) { return waveInClose(h); },
            [&](bool gone) { device.SetInputDevices(gone ? std::vector<DWORD>{} : std::vector<DWORD>{0xFFF}); },
            c.inputId, "input");
    }
}

TEST_F(Audio, AnyRatePlaysForItsOwnDuration)
{
    // 16000 samples of two bytes make 32000 bytes a second, so 16000 bytes last 500 ms.
    // MonoFormatBit has no bit for this rate, yet the format opens and plays.
    const WAVEFORMATEX f = MakePcmFormat(16000, 16);
    HWAVEOUT h = OpenOut(f);
    auto bytes = Ramp(16000);  // 8000 samples: 0.5 s
    WAVEHDR header;
    Write(h, header, bytes);
    platform::AdvanceTime(499);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 0);
    platform::AdvanceTime(1);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
}

// Adds the input side to the Audio fixture: opening, queueing one buffer and starting, and reading
// the position in bytes.
class Recording : public Audio {
protected:
    HWAVEIN OpenIn(const WAVEFORMATEX& f)
    {
        HWAVEIN h;
        EXPECT_EQ(waveInOpen(&h, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        return h;
    }
    // The order matters: an unprepared header is refused by waveInAddBuffer. The device fills the
    // caller's vector in place, so vector and header must outlive the recording, until the header
    // is given back.
    void Start(HWAVEIN h, WAVEHDR& header, std::vector<BYTE>& buffer)
    {
        header.lpData = reinterpret_cast<LPSTR>(buffer.data());
        header.dwBufferLength = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(waveInPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(h, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
    }
    DWORD Position(HWAVEIN h)
    {
        MMTIME t;
        // Set before the call, because it asks for the answer in bytes, which is then read from
        // the cb member.
        t.wType = TIME_BYTES;
        EXPECT_EQ(waveInGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
        return t.u.cb;
    }
};

// A 16-bit WAVE file of 0.5 s at 22050 Hz whose samples count up.
std::string WriteSpeechFile(const testsupport::TempFolder& dir)
{
    const uint32_t samples = 11025;
    std::string b = "RIFF";
    // Writes the low byte first, as a WAVE file needs, whatever the byte order of the machine
    // running the test.
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto le16 = [&](uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size counts what follows it: 4 bytes for the form name, 24 for the format chunk, 8
    // for the data chunk's header, then the samples. Here that is 36 + 22050 = 22086.
    le32(36 + samples * 2);
    b += "WAVEfmt ";
    // The format chunk has 16 bytes: PCM, one channel, the rate, 44100 bytes a second, 2 bytes a
    // sample and 16 bits.
    le32(16);
    le16(1);
    le16(1);
    le32(22050);
    le32(44100);
    le16(2);
    le16(16);
    b += "data";
    le32(samples * 2);
    // Counting from 1 keeps zero out of the file, so the first zero in a recording marks where
    // silence begins. The last value, 11025, still fits a signed 16-bit sample.
    for (uint32_t i = 0; i < samples; ++i)
        le16(static_cast<uint16_t>(i + 1));
    return dir.Write("speech.wav", b);
}

TEST_F(Recording, FromAWaveFileIntoOneBufferStoppedByAReset)
{
    testsupport::TempFolder dir;
    std::string error;
    ASSERT_TRUE(device.SetInputFile(WriteSpeechFile(dir), &error)) << error;
    const WAVEFORMATEX f = MakePcmFormat(22050, 16);
    HWAVEIN h = OpenIn(f);
    // Room for 15 s, or 661500 bytes, so the buffer cannot fill within the second recorded and the
    // reset has to end it.
    std::vector<BYTE> buffer(f.nAvgBytesPerSec * 15, 0);
    WAVEHDR header;
    Start(h, header, buffer);

    platform::AdvanceTime(300);
    EXPECT_EQ(Position(h), 300u * 44100 / 1000);
    platform::AdvanceTime(700);  // 1 s: past the file's end, silence follows
    // The position follows the time and not the file: the file gave out after 22050 bytes, yet one
    // second counts as 44100.
    const DWORD stopAt = Position(h);
    EXPECT_EQ(stopAt, 44100u);
    EXPECT_EQ(waveInReset(h), MMSYSERR_NOERROR);
    platform::PumpMessages();
    ASSERT_EQ(wnd.Count(MM_WIM_DATA), 1);
    EXPECT_EQ(header.dwBytesRecorded, stopAt);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    // The file's samples, then silence, then the buffer as it was.
    const int16_t* s = reinterpret_cast<const int16_t*>(buffer.data());
    // Index 11024 is the last sample of the file and 11025 the first one of silence.
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[11024], 11025);
    EXPECT_EQ(s[11025], 0);
    // Goes beyond the 15 s at which the buffer would have been full, had the recording gone on.
    platform::AdvanceTime(20000);
    EXPECT_EQ(wnd.Count(MM_WIM_DATA), 1);  // never a second time
    EXPECT_EQ(waveInStop(h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

TEST_F(Recording, AFullBufferIsGivenBackByItself)
{
    const WAVEFORMATEX f = MakePcmFormat(11025, 8);
    HWAVEIN h = OpenIn(f);
    std::vector<BYTE> buffer(11025 * 2, 0);  // 2 s
    WAVEHDR header;
    Start(h, header, buffer);
    // A buffer queued for recording blocks the close, just as a header being played does on the
    // output.
    EXPECT_EQ(waveInClose(h), WAVERR_STILLPLAYING);
    platform::AdvanceTime(2000);
    ASSERT_EQ(wnd.Count(MM_WIM_DATA), 1);
    EXPECT_EQ(header.dwBytesRecorded, buffer.size());
    // The vector started as zeros, so 0x80 in its last byte also shows that the device wrote right
    // to the end.
    EXPECT_EQ(buffer.back(), 0x80);  // 8-bit silence arrives unsigned
    // The full buffer has already gone back, so this reset has nothing to return and the count
    // below stays at 1.
    EXPECT_EQ(waveInReset(h), MMSYSERR_NOERROR);
    platform::PumpMessages();
    EXPECT_EQ(wnd.Count(MM_WIM_DATA), 1);
    waveInUnprepareHeader(h, &header, sizeof header);
    EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

TEST_F(Recording, AResetBeforeAnyByteGivesBackAnEmptyHeader)
{
    HWAVEIN h = OpenIn(MakePcmFormat(22050, 8));
    std::vector<BYTE> buffer(22050, 0);
    WAVEHDR header;
    Start(h, header, buffer);
    // The clock has not moved since the start, so no byte is due yet. The reset still returns the
    // header, whereas a stop at this point would leave it queued.
    EXPECT_EQ(Position(h), 0u);
    EXPECT_EQ(waveInReset(h), MMSYSERR_NOERROR);
    platform::PumpMessages();
    ASSERT_EQ(wnd.Count(MM_WIM_DATA), 1);
    EXPECT_EQ(header.dwBytesRecorded, 0u);
    waveInUnprepareHeader(h, &header, sizeof header);
    waveInClose(h);
}

TEST_F(Recording, TheInputIsConvertedToTheFormatAskedFor)
{
    // Two 16-bit samples at 11025 Hz become four unsigned 8-bit samples at 22050 Hz.
    const WAVEFORMATEX in = MakePcmFormat(11025, 16);
    device.SetInputSamples(in, {0x00, 0x40, 0x00, 0xC0});  // 16384, -16384
    // 16384 is 0x4000, whose high byte 64 moves up by 128 to 0xC0; -16384 gives -64 + 128 = 0x40.
    // Each value appears twice because the rate doubles.
    const std::vector<BYTE> expected{0xC0, 0xC0, 0x40, 0x40};
    EXPECT_EQ(device.InputIn(MakePcmFormat(22050, 8)), expected);
}

TEST_F(Recording, CapabilityMasksAndDeviceCount)
{
    WAVEINCAPS caps;
    ASSERT_EQ(waveInGetNumDevs(), 1u);
    ASSERT_EQ(waveInGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.dwFormats, 0x555u);  // bits 1, 4, 16, 64, 256, 1024

    device.SetInputDevices({WAVE_FORMAT_1M08, WAVE_FORMAT_4M08});
    ASSERT_EQ(waveInGetNumDevs(), 2u);
    ASSERT_EQ(waveInGetDevCaps(1, &caps, sizeof caps), MMSYSERR_NOERROR);
    // Index 1 reads the second mask in the list. Its value of 256 is the bit MonoFormatBit gives
    // for 44100 Hz with 8 bits.
    EXPECT_EQ(caps.dwFormats, 256u);
    EXPECT_EQ(waveInGetDevCaps(2, &caps, sizeof caps), MMSYSERR_BADDEVICEID);

    // With an empty list even the mapper has nothing to choose, so the open fails and leaves the
    // handle empty.
    device.SetInputDevices({});
    EXPECT_EQ(waveInGetNumDevs(), 0u);
    HWAVEIN h;
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    EXPECT_NE(waveInOpen(&h, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    EXPECT_FALSE(h);
}

TEST_F(Audio, CompletionsNameTheirDevice)
{
    HWAVEOUT out = OpenOut(MakePcmFormat(11025, 8));
    // 110 bytes at 11025 bytes a second last just under 10 ms, so the 100 ms below finish both the
    // playback and the recording.
    auto bytes = Ramp(110);
    WAVEHDR played;
    Write(out, played, bytes);
    HWAVEIN in;
    const WAVEFORMATEX f = MakePcmFormat(11025, 8);
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<BYTE> buffer(110);
    WAVEHDR recorded;
    recorded.lpData = reinterpret_cast<LPSTR>(buffer.data());
    recorded.dwBufferLength = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(waveInPrepareHeader(in, &recorded, sizeof recorded), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &recorded, sizeof recorded), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    platform::AdvanceTime(100);
    ASSERT_EQ(wnd.got.size(), 2u);
    // The order of the two messages is left open; each one is matched with its handle by its kind.
    for (const auto& g : wnd.got)
        EXPECT_EQ(g.device, g.message == MM_WOM_DONE ? out.id : in.id);
    // If the ids could be equal, the loop above would prove nothing about which device a message
    // names.
    EXPECT_NE(out.id, in.id);
    waveOutUnprepareHeader(out, &played, sizeof played);
    waveOutClose(out);
    waveInUnprepareHeader(in, &recorded, sizeof recorded);
    waveInClose(in);
}

TEST_F(Audio, HeadersAndHandlesThatAreRefused)
{
    HWAVEOUT h = OpenOut(MakePcmFormat(22050, 8));
    auto bytes = Ramp(2205);
    WAVEHDR header;
    header.lpData = reinterpret_cast<LPSTR>(bytes.data());
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    EXPECT_EQ(waveOutWrite(h, &header, sizeof header), WAVERR_UNPREPARED);
    // One byte short of the structure is enough for a refusal, and the header stays unprepared.
    EXPECT_EQ(waveOutPrepareHeader(h, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutPrepareHeader(h, nullptr, sizeof header), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    // The copy takes over the flags of the first header, the prepared one included, so it is
    // refused because the output is busy and not for want of preparing.
    WAVEHDR second = header;
    EXPECT_EQ(waveOutWrite(h, &second, sizeof second), WAVERR_STILLPLAYING);  // one header at a time
    platform::AdvanceTime(100);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_FALSE(header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    // The header was unprepared just above, yet writing it reports the handle: a closed handle is
    // noticed before the state of the header.
    for (MMRESULT r : {waveOutPrepareHeader(h, &header, sizeof header), waveOutWrite(h, &header, sizeof header),
                       waveOutReset(h), waveOutUnprepareHeader(h, &header, sizeof header)})
        EXPECT_EQ(r, MMSYSERR_INVALHANDLE);
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &f, 0, 0, 0), MMSYSERR_INVALPARAM);
    HWAVEOUT other;
    EXPECT_EQ(waveOutOpen(&other, 3, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_BADDEVICEID);

    HWAVEIN in;
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    HWAVEIN secondIn;
    EXPECT_EQ(waveInOpen(&secondIn, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW),
              MMSYSERR_ALLOCATED);
    // The input is open at this moment, but device 1 does not exist, and the number is checked
    // before the device's use.
    EXPECT_EQ(waveInOpen(&secondIn, 1, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_BADDEVICEID);
    std::vector<BYTE> buffer(2205);
    WAVEHDR one, two;
    // Both headers may share one buffer because the second is never accepted into the queue.
    for (WAVEHDR* h2 : {&one, &two}) {
        h2->lpData = reinterpret_cast<LPSTR>(buffer.data());
        h2->dwBufferLength = static_cast<DWORD>(buffer.size());
    }
    EXPECT_EQ(waveInAddBuffer(in, &one, sizeof one), WAVERR_UNPREPARED);
    ASSERT_EQ(waveInPrepareHeader(in, &one, sizeof one), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(in, &two, sizeof two), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &one, sizeof one), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(in, &two, sizeof two), WAVERR_STILLPLAYING);  // one buffer at a time
    EXPECT_EQ(waveInUnprepareHeader(in, &one, sizeof one), WAVERR_STILLPLAYING);
    // The recording was never started, yet the reset still returns the queued buffer, which allows
    // the unprepare and the close after it.
    EXPECT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    platform::PumpMessages();
    EXPECT_EQ(waveInUnprepareHeader(in, &one, sizeof one), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInStart(in), MMSYSERR_INVALHANDLE);
}

// A device whose output fails as soon as it is asked to play.
class FailingDevice : public platform::audio::AudioDevice {
public:
    class Output : public platform::audio::OutputStream {
    public:
        // Reports failure and drops the completion callback, so the waveform layer cannot wait for
        // a call from the device and has to give the header back itself.
        bool Play(const BYTE*, DWORD, std::function<void()>) override { return false; }
        void Reset() override {}
    };
    std::unique_ptr<platform::audio::OutputStream> OpenOutput(const WAVEFORMATEX&) override
    {
        return std::make_unique<Output>();
    }
    std::unique_ptr<platform::audio::InputStream> OpenInput(const WAVEFORMATEX&) override { return nullptr; }
    UINT InputDeviceCount() override { return 0; }
    bool InputFormats(UINT, DWORD*) override { return false; }
};

TEST_F(Audio, ADeviceThatFailsStillGivesTheHeaderBackOnce)
{
    FailingDevice failing;
    // Installed before the open, so the handle gets its stream from this device.
    platform::audio::SetAudioDevice(&failing);
    HWAVEOUT h = OpenOut(MakePcmFormat(22050, 16));
    auto bytes = Ramp(4410);
    WAVEHDR header;
    // The helper expects waveOutWrite to succeed even here: the failed Play is not returned as an
    // error but shows as a completion that comes early.
    Write(h, header, bytes);
    // The header comes back at once, so a stop waiting for it ends.
    EXPECT_TRUE(platform::WaitForMessage(wnd.m_hWnd, MM_WOM_DONE));
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    EXPECT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    // Well past the 100 ms that 4410 bytes would have lasted, to catch a second completion.
    platform::AdvanceTime(1000);
    EXPECT_EQ(wnd.Count(MM_WOM_DONE), 1);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    // The failing device is local to this test, so the fixture's own is put back before it goes
    // out of scope.
    platform::audio::SetAudioDevice(&device);
}

TEST_F(Audio, WithoutACallbackWindowNothingIsPosted)
{
    HWAVEOUT h;
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    auto bytes = Ramp(2205);
    WAVEHDR header;
    Write(h, header, bytes);
    // Twice the 100 ms that 2205 bytes take, so the playback is over when the header is looked at.
    platform::AdvanceTime(200);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);  // the caller can see the end in the header
    EXPECT_TRUE(wnd.got.empty());
    EXPECT_TRUE(platform::MessageQueue::Empty());
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
}

TEST_F(Recording, NothingIsFilledBeforeTheStartAndAStopKeepsAnEmptyHeader)
{
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    HWAVEIN h = OpenIn(f);
    std::vector<BYTE> buffer(22050, 0);
    WAVEHDR header;
    header.lpData = reinterpret_cast<LPSTR>(buffer.data());
    header.dwBufferLength = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(waveInPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(h, &header, sizeof header), MMSYSERR_NOERROR);
    // Twice as long as the buffer would take to fill, so a queued buffer that recorded without a
    // start would show here.
    platform::AdvanceTime(2000);
    EXPECT_EQ(Position(h), 0u);
    EXPECT_TRUE(wnd.got.empty());

    // Stopped before any byte: the header keeps its place.
    ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
    // No time has passed since the start, so the buffer is empty. A stop then leaves it in the
    // queue, ready for the next start, and posts nothing.
    ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
    platform::AdvanceTime(2000);
    EXPECT_TRUE(wnd.got.empty());
    EXPECT_TRUE(header.dwFlags & WHDR_INQUEUE);

    // Started again and stopped with bytes in it: it is given back with them.
    ASSERT_EQ(waveInStart(h), MMSYSERR_NOERROR);
    platform::AdvanceTime(250);
    ASSERT_EQ(waveInStop(h), MMSYSERR_NOERROR);
    platform::PumpMessages();
    ASSERT_EQ(wnd.Count(MM_WIM_DATA), 1);
    // A quarter of a second is 5512.5 bytes; the half byte is dropped on both sides, which leaves
    // 5512.
    EXPECT_EQ(header.dwBytesRecorded, 22050u / 4);
    EXPECT_EQ(buffer[0], 0x80);  // silence: no input file
    EXPECT_EQ(waveInReset(h), MMSYSERR_NOERROR);
    platform::PumpMessages();
    EXPECT_EQ(wnd.Count(MM_WIM_DATA), 1);
    waveInUnprepareHeader(h, &header, sizeof header);
    EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

TEST(AudioSetting, ChoosesTheDevice)
{
    using platform::audio::MakeSettingDevice;
    testsupport::TempFolder dir;
    const std::string input = WriteSpeechFile(dir);
    auto withInput = MakeSettingDevice("virtual", input.c_str());
    auto* v = dynamic_cast<VirtualAudioDevice*>(withInput.get());
    ASSERT_NE(v, nullptr);
    // Asked for in the file's own format, so the bytes come through as they are, two for each
    // sample. The first is the low byte of the value 1.
    const std::vector<BYTE> samples = v->InputIn(MakePcmFormat(22050, 16));
    ASSERT_EQ(samples.size(), 22050u);  // the file's 11025 samples
    EXPECT_EQ(samples[0], 1);

    // A missing name and a file that cannot be read both still give a working virtual device, only
    // without input.
    for (const char* file : {static_cast<const char*>(nullptr), "/nonexistent/take.wav"}) {
        auto silent = MakeSettingDevice("virtual", file);
        auto* s = dynamic_cast<VirtualAudioDevice*>(silent.get());
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->InputIn(MakePcmFormat(22050, 16)).empty());  // recording takes in silence
    }
    // Only the exact lower-case word picks the virtual device. No setting, an empty one, other
    // capitals or extra characters lead to the Qt device.
    for (const char* setting : {static_cast<const char*>(nullptr), "", "qt", "Virtual", "virtual2"}) {
        auto device = MakeSettingDevice(setting, input.c_str());
        EXPECT_NE(dynamic_cast<platform::audio::QtAudioDevice*>(device.get()), nullptr)
            << (setting ? setting : "(none)");
    }
}

TEST(AudioFormatBits, MonoFormats)
{
    // Each of the six known mono formats has a bit of its own, and together they make the 0x555 of
    // the capability test. A rate or sample size outside them gives 0.
    struct Case {
        DWORD rate;
        WORD bits;
        DWORD bit;
    };
    for (const Case& c : {Case{11025, 8, 1}, Case{11025, 16, 4}, Case{22050, 8, 16}, Case{22050, 16, 64},
                          Case{44100, 8, 256}, Case{44100, 16, 1024}, Case{16000, 16, 0}, Case{22050, 4, 0}})
        EXPECT_EQ(platform::audio::MonoFormatBit(c.rate, c.bits), c.bit) << c.rate << "/" << c.bits;
}

}  // namespace
