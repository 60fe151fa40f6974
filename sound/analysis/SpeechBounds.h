// Finding where the speech in a recording begins and ends: the first and last runs of six loud
// 10 ms frames, moved over neighbouring fricative noise. The wave's marks are set to that range.
#pragma once

#include "sound/CWave.h"
#include "sound/analysis/FrameStats.h"

#include <cstdint>
#include <deque>

class SpeechBoundsDetector {
public:
    // Search states.
    static constexpr int kIdle = 0;
    static constexpr int kLooking = 1;
    static constexpr int kStartFound = 3;
    static constexpr int kBothFound = 5;

    explicit SpeechBoundsDetector(bool adapt = true) : mNoAdaptation(!adapt) {}

    // True when both the start and the end were found; the marks are then set.
    bool Detect(CWave& wave);
    void Begin(const CWave& wave);
    int Process(const CWave& wave);
    void GetBounds(int32_t& start, int32_t& end);
    // Sample position of the first run of six loud frames from frame a towards frame b
    // (exclusive; backwards when b < a), refined over fricative noise; -1 when none.
    int32_t ScanFrames(const CWave& wave, int32_t from, int32_t to);

    int32_t GetFrameLength() const { return mFrameLength; }
    int GetState() const { return mState; }

private:
    int32_t RefineStart(int32_t first) const;
    void Measure(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const;

    int32_t mFrameLength = 0;
    int32_t mFrameCount = 0;
    int32_t mStart = -1;
    int32_t mEnd = -1;
    bool mEightBit = false;
    int mState = kIdle;
    bool mNoAdaptation = false;
    std::deque<FrameStats> mHistory;
    NoiseThreshold mThreshold;
};

// Sets the wave's marks to its speech, when speech is found.
void TrimToSpeech(CWave& wave);
