// The full analysis of one 10 ms frame: level in dB, pitch, pre-emphasis and log power spectrum,
// written into a FrameRecord. One analyser serves every wave of one format and pitch hint.
#pragma once

#include "sound/WaveFormat.h"
#include "sound/analysis/FixedPointFft.h"
#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameStats.h"
#include "sound/analysis/PitchTracker.h"

#include <cstdint>
#include <vector>

class FrameAnalyzer {
public:
    // Highest sample rate whose frame and pitch lags fit the analyser's buffers.
    static constexpr DWORD kMaxSampleRate = 48000;

    FrameAnalyzer();

    // Configures for a format and pitch hint; false (and unusable) when the format's frames
    // would not fit: a rate above 48 kHz or below 100 Hz, or a hint needing too long a frame.
    bool Configure(const WAVEFORMATEX& format, int16_t hint);
    bool Matches(const WAVEFORMATEX& format, int16_t hint) const;
    bool IsConfigured() const { return mBufferLength > 0; }
    // Starts a wave: levels 0, no pitch candidates.
    void Reset();

    // Analyse the frame starting at `samples`; at least the buffer length of samples must follow.
    void AnalyzeFrame16(const int16_t* samples, FrameRecord& record, const FrameStats& stats);
    void AnalyzeFrame8(const int8_t* samples, FrameRecord& record, const FrameStats& stats);
    void SmoothPitch(std::vector<FrameRecord>& records) const;

    int GetBufferLength() const { return mBufferLength; }
    int GetBinCount() const { return mBinCount; }
    int GetFrameLength() const { return mFft.GetFrameLength(); }
    int GetTransformSize() const { return mFft.GetTransformSize(); }
    int GetSpectrumLength() const;
    const WAVEFORMATEX& GetFormat() const { return mFormat; }

    // Pre-emphasis in place, from the last sample down: x[i] += floor(-15 x[i-1] / 16).
    static void PreEmphasis(int16_t* x, int n);
    // The spectrum's values: float(ln(p)) of each power p as the float of the C library's double
    // logarithm, 0 for a power of 0.
    static void LogPowers(const int32_t* powers, int n, float* out);

private:
    void Analyze(FrameRecord& record, const FrameStats& stats, bool haveSamples);

    float mLevel = 0.0f;
    float mPreviousLevel = 0.0f;
    float mPitchClarity = 0.0f;
    int32_t mPitch = 0;
    std::vector<int32_t> mPower;
    int32_t mBinCount = 0;
    std::vector<int16_t> mSamples;
    WAVEFORMATEX mFormat;
    int32_t mBufferLength = 0;
    PitchTracker mTracker;
    FixedPointFft mFft;
};
