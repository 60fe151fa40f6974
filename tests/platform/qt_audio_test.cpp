// The Qt sound device: where the machine has no sound device (as on CI) every open is refused
// cleanly; where it has one, a playback started and reset gives its header back once.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/WaveAudio.h"
#include "platform/audio/qt/QtAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens wave output and input through a QtAudioDevice installed as the process's audio device,
// once with no Qt application and once with one. Finished playback comes back as MM_WOM_DONE
// messages to a message-only window, where DoneCounter counts them before passing them on. The
// playback test therefore resets the output, pumps the queue and only then checks the count.
class DoneCounter : public CWnd {
public:
    int done = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        done += message == MM_WOM_DONE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class QtAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(false);
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&device);
        ASSERT_TRUE(wnd.CreateMessageOnly());
    }
    // Runs before the fixture's members are destroyed, so the installed pointer does not outlive
    // the device.
    void TearDown() override { platform::audio::SetAudioDevice(nullptr); }

    platform::audio::QtAudioDevice device;
    DoneCounter wnd;
};

TEST_F(QtAudio, WithoutAnApplicationEveryOpenIsRefused)
{
    // The refusal depends on there being no application; the other test's is a local that is gone
    // when that test ends.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    HWAVEOUT out;
    const WAVEFORMATEX f = MakePcmFormat(22050, 8);
    EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NODRIVER);
    EXPECT_FALSE(out);
    EXPECT_EQ(waveInGetNumDevs(), 0u);
    HWAVEIN in;
    EXPECT_NE(waveInOpen(&in, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    EXPECT_FALSE(in);
}

TEST_F(QtAudio, OpensWhereADeviceExistsAndRefusesCleanlyWhereNone)
{
    int argc = 1;
    char name[] = "qt_audio_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    HWAVEOUT out;
    const WAVEFORMATEX f = MakePcmFormat(22050, 16);
    const MMRESULT opened = waveOutOpen(&out, WAVE_MAPPER, &f, WindowCallback(wnd.m_hWnd), 0, CALLBACK_WINDOW);
    if (opened != MMSYSERR_NOERROR) {
        EXPECT_EQ(opened, MMSYSERR_NODRIVER);
        EXPECT_FALSE(out);
    } else {
        // 4410 samples of two bytes each, 8820 bytes; zero is silence in signed 16-bit PCM.
        std::vector<BYTE> silence(4410 * 2, 0);
        WAVEHDR header;
        header.lpData = reinterpret_cast<LPSTR>(silence.data());
        header.dwBufferLength = static_cast<DWORD>(silence.size());
        ASSERT_EQ(waveOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, &header, sizeof header), MMSYSERR_NOERROR);
        // Reset hands back a buffer still queued, so the test need not wait for it to play out.
        EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
        platform::PumpMessages();
        EXPECT_EQ(wnd.done, 1);
        // Needs the buffer returned first, and comes before the output is closed.
        EXPECT_EQ(waveOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    }

    // The capabilities answer for every input device there is, and none past them.
    const UINT count = waveInGetNumDevs();
    WAVEINCAPS caps;
    for (UINT i = 0; i < count; ++i)
        EXPECT_EQ(waveInGetDevCaps(i, &caps, sizeof caps), MMSYSERR_NOERROR);
    // Valid numbers run from 0 to count - 1; with no input device the loop is skipped and 0 itself
    // is refused.
    EXPECT_EQ(waveInGetDevCaps(count, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

}  // namespace
