// The cheap first look at a 10 ms frame: its energy and zero crossings, and its class (silence,
// weak or loud) by an adaptive noise threshold.
#pragma once

#include <cstdint>

struct FrameStats {
    float energy = 0.0f;  // mean squared deviation from the frame's mean, in 16-bit units
    int32_t frameIndex = 0;
    int16_t zeroCrossings = 0;
    int32_t frameClass = 0;  // 0 silence, 1 weak, 2 loud

    void Clear() { *this = FrameStats{}; }
    // Fill energy, zero crossings and index from n samples; the class is left as it was.
    void Measure16(const int16_t* samples, int n, int32_t index);
    // Measure16 of `count` consecutive frames of n samples (frame k from samples + k x n, with
    // index firstIndex + k) into out[0 .. count - 1], several frames at a time.
    static void Measure16Frames(const int16_t* samples, int n, int count, int32_t firstIndex, FrameStats* out);
    // 8-bit samples in signed form; the energy is scaled to 16-bit units.
    void Measure8(const int8_t* samples, int n, int32_t index);
};

class NoiseThreshold {
public:
    void SetBase(float energy);
    // Adapts the noise estimate to the energy of recent frames.
    void Update(int32_t energy);
    // 2 above the high threshold, 1 above the low one, else 0; also written into the stats.
    int32_t Classify(FrameStats& stats) const;

    float GetLow() const { return mLow; }
    float GetHigh() const { return mHigh; }
    float GetBase() const { return mBase; }

private:
    float mLow = 0.0f;
    float mHigh = 0.0f;
    float mLowFactor = 2.0f;
    float mHighFactor = 8.0f;
    float mBase = 0.0f;
};
