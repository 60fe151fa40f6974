// What the analysis keeps of every 10 ms frame: level, pitch, zero crossings, log spectrum and
// the pitch tracker's candidate lags.
#pragma once

#include <cstdint>
#include <vector>

struct PitchCandidate {
    int32_t lag = 0;     // samples
    float score = 0.0f;  // 0 .. 1
};

struct FrameRecord {
    float level = 0.0f;                           // dB: 10 x log10(energy + 1)
    float levelDrop = 0.0f;                       // previous frame's level minus this one
    float pitchClarity = 0.0f;                    // AMDF peak-to-valley ratio
    int16_t pitch = 0;                            // Hz, 0 when unvoiced
    uint8_t zeroCrossings = 0;                    // low byte of the count
    uint8_t notAnalysed = 1;                      // 1 when the frame was silence
    std::vector<float> spectrum;                  // ln(power) of the low bins
    std::vector<PitchCandidate> pitchCandidates;  // best first

    // Numbers back to new; the vectors are kept.
    void Clear()
    {
        level = levelDrop = pitchClarity = 0.0f;
        pitch = 0;
        zeroCrossings = 0;
        notAnalysed = 1;
    }
};
