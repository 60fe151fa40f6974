// A private PulseAudio server for tests of the real sound device, so that they neither need nor
// touch the machine's own sound: its own runtime folder and socket, a null sink "speaker" as the
// default output, and a null sink "microphone_feed" whose monitor, remapped as the source
// "microphone", is the default input. Start points this process's sound clients at it (they read
// PULSE_SERVER when they first connect, so start it before the first sound device is opened).
// The speaker is recorded by `parec`, and the microphone fed with a sample that the server itself
// plays (`pactl`), so that a busy machine cannot break the feed up: tools of the server's own
// package, independent of the sound device layer under test.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PrivateSoundServer {
public:
    // Every sink and the microphone run at this rate, one channel, 16 bits, so that sound played
    // at this rate arrives sample for sample.
    static constexpr int kRate = 22050;

    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server and waits until it answers; false, with the reason, where it cannot start
    // (no server program, or one that exits or does not answer within a few seconds).
    bool Start(std::string* why);
    // The address its clients connect to ("unix:<socket>").
    const std::string& Address() const { return mAddress; }

    // Starts recording the speaker into memory and waits until its sound flows; false when the
    // recorder cannot start. Recorded() then gives what has arrived so far.
    bool StartSpeakerRecording(std::string* why);
    // The speaker's samples recorded since StartSpeakerRecording, up to now.
    std::vector<int16_t> Recorded() const;

    // Has the server play the samples into the microphone; false, with the reason, when it
    // cannot. Returns as the playing starts.
    bool FeedMicrophone(const std::vector<int16_t>& samples, std::string* why);

private:
    std::string Folder(const std::string& name) const { return mFolder + "/" + name; }
    std::vector<std::string> Environment() const;
    pid_t Spawn(const std::vector<std::string>& argv, const std::string& output);
    // Runs a tool to its end; its exit status, -1 when it did not run or exit normally.
    int Run(const std::vector<std::string>& argv);

    std::string mFolder;
    std::string mAddress;
    pid_t mServer = -1;
    pid_t mRecorder = -1;
    int mFeeds = 0;
};

}  // namespace testsupport
