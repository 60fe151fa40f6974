// A clean start for tests of the sound windows: the virtual clock, an empty queue, the virtual
// sound device installed, scripted message boxes, and a parent window that records what the
// sound windows tell it.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "sound/CWave.h"
#include "sound/SegmentPlayer.h"
#include "messages/SoundMessages.h"
#include "messages/SoundSessionBlock.h"
#include "tools/soundset/SoundSetWriter.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace soundtest {

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 10000);
        platform::Scheduler::Clear();
        platform::MessageQueue::Clear();
        platform::audio::SetAudioDevice(&device);
        platform::MessageBoxScript::Start();
        parent.name = "parent";
        parent.watched = {MM_WOM_DONE, 9703 /* WM_RECORD_DONE */, 5783 /* WM_SOUND_PROGRESS */};
        ASSERT_TRUE(parent.CreateEx(0, "Test", "parent", 0, RECT{0, 0, 100, 100}, HWND(), 0));
    }
    void TearDown() override
    {
        platform::MessageBoxScript::Stop();
        platform::audio::SetAudioDevice(nullptr);
        platform::MessageQueue::Clear();
        platform::Scheduler::Clear();
    }

    // The messages with this number that the parent received, in order.
    std::vector<testsupport::Sent> Received(UINT message) const
    {
        std::vector<testsupport::Sent> out;
        for (const auto& s : parent.Received())
            if (s.message == message)
                out.push_back(s);
        return out;
    }

    platform::audio::VirtualAudioDevice device;
    testsupport::RecordingWnd parent;
};

// A PCM wave whose 8-bit samples (signed form) or 16-bit samples count up from 0.
inline std::unique_ptr<CWave> CountingWave(DWORD rate, WORD bits, LONG samples)
{
    auto wave = std::make_unique<CWave>();
    wave->SetFormat(MakePcmFormat(rate, bits));
    wave->WaveAlloc(samples * (bits / 8));
    BYTE* d = wave->GetData();
    for (LONG i = 0; i < samples; ++i) {
        if (bits == 8) {
            d[i] = static_cast<BYTE>(i);
        } else {
            d[2 * i] = static_cast<BYTE>(i);
            d[2 * i + 1] = static_cast<BYTE>(i >> 8);
        }
    }
    wave->SetFilled(samples);
    wave->SetSignState(CWave::kSigned);
    return wave;
}

// Points a media part at a written sound set.
inline void UseSoundSet(SoundMediaPart& media, const soundset::SoundSetPaths& paths)
{
    media.soundDataPath = paths.data;
    media.wordIndexPath = paths.wordIndex;
    media.wordSoundPath = paths.wordSound;
    media.segmentDataPath = paths.segmentData;
    media.segmentIndexPath = paths.segmentIndex;
}

// Points a sound record at a written sound set.
inline void UseSoundSet(SoundSessionBlock& record, const soundset::SoundSetPaths& paths)
{
    constexpr size_t kPath = SoundSessionBlock::kPathSize;
    SoundSessionBlock::SetText(record.soundPath1, kPath, paths.data);
    SoundSessionBlock::SetText(record.soundPath2, kPath, paths.wordIndex);
    SoundSessionBlock::SetText(record.wordSoundFile, kPath, paths.wordSound);
    SoundSessionBlock::SetText(record.soundPath3, kPath, paths.segmentData);
    SoundSessionBlock::SetText(record.soundPath4, kPath, paths.segmentIndex);
}

// A segment player on its own window, told to report to `parent`, and a session record of two
// segments whose advances the parent answers with the segment it is asked to go to.
inline void PrepareSegmentRun(SegmentPlayer& player, testsupport::RecordingWnd& parent, SoundSessionBlock& record)
{
    parent.watched = {WM_SOUND_PLAY_DONE, WM_ADVANCE_SEGMENT};
    parent.onMessage = [&parent](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_ADVANCE_SEGMENT)
            parent.answers[WM_ADVANCE_SEGMENT] = lParam;
    };
    ASSERT_TRUE(player.CreateEx(0, "Test", "SoundWindow", 0, RECT{0, 0, 10, 10}, HWND(), 0));
    player.CreatePalettes();
    player.SetFrameWindow(parent.m_hWnd);
    record = SoundSessionBlock{};
    record.lastSegment = 1;
    record.mediaLevel = 1;
    record.advanceSegmentMessage = WM_ADVANCE_SEGMENT;
}

}  // namespace soundtest
