// Slow sound: a longer copy of a PCM wave at the same pitch, made by inserting extra pitch
// periods guided by the per-frame pitch of the speech analysis.
#pragma once

#include "sound/CWave.h"

#include <cstdint>
#include <memory>
#include <vector>

class SlowSoundStretcher {
public:
    void Reset();
    // The stretched wave for a slow factor in -200 .. -1 (-100 doubles the length); empty for
    // any other factor. `pitch` holds one value per 10 ms frame from the start of the wave.
    std::unique_ptr<CWave> Stretch(const CWave& wave, const std::vector<uint16_t>& pitch, int factor);

    // Seeds the generator that picks the periods of unvoiced frames, so that output repeats.
    void SetSeed(uint32_t seed) { mSeed = seed; }

private:
    // The run-time library's generator: 0 .. 32767.
    int Random();

    int32_t mBytesPerSample = 0;
    int32_t mPeriod = 0;
    uint8_t mVoiced = 0;
    int32_t mInsertCount = 0;
    float mRatio = 0.0f;
    uint32_t mSeed = 1;
};
