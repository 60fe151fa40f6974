// A scripted take on the listen-and-speak recording screen (view 7) for the screenshot tool: once
// the screen's introduction has had its turn, the current segment is played, and the record button is held for a given time and released, so
// that the sound window scores the take and the screen shows the needle and the graphs. Runs on
// the program's clock: the tool calls Advance again until it reports the take done or failed.
//
// The sound device is the program's own (the system's, through the sound server), and the take is
// what its microphone hears. With the setting MERIDIAN_AUDIO=virtual a virtual device is installed
// instead while the object lives, and what it played becomes the microphone; the tool makes the
// object before the program opens its sound. A message box met during the take (the program's
// "no sound device" box) fails it with the box's text. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class FrameServices;

namespace platform::audio {
class VirtualAudioDevice;
}

class RecordingTake {
public:
    // Where the take stands after a step.
    enum class Step { Waiting, Done, Failed };

    // `setting`: the value of MERIDIAN_AUDIO, or null.
    RecordingTake(int holdMs, const char* setting);
    ~RecordingTake();

    // Advances the take as far as the program's clock allows; call again while Waiting.
    Step Advance(FrameServices& frame);
    // Why the take failed.
    const std::string& Failure() const { return mFailure; }
    // The meter's rectangle in the frame window's picture, and the score it shows; false without a
    // meter on the screen.
    bool MeterPlace(FrameServices& frame, long (&rect)[4], int& score) const;

private:
    enum class Phase { Play, Listen, Hold, Score, Finished };

    Step Fail(const std::string& why);
    // Whether the segment has been played to its end; fails the take on a message box.
    bool Played(Step& failed);

    std::unique_ptr<platform::audio::VirtualAudioDevice> mAudio;
    int mHoldMs;
    Phase mPhase = Phase::Play;
    bool mStarted = false;  // the first step came
    uint64_t mPhaseStart = 0;
    bool mSawPlaying = false;  // the real device: the segment's playback was seen running
    std::string mFailure;
};
