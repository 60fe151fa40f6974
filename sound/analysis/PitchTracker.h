// Pitch of the voice per 10 ms frame by the average magnitude difference function (AMDF) over
// the lags of 60 .. 440 Hz, with up to five candidate lags, octave correction, voicing and onset
// tests, and the smoothing of a whole wave's contour.
#pragma once

#include "sound/WaveFormat.h"
#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameStats.h"

#include <cstdint>
#include <vector>

class PitchTracker {
public:
    PitchTracker() = default;

    // Sets the lag range and window for the format and a pitch hint (0: the default range).
    void Configure(const WAVEFORMATEX& format, int16_t hint);
    // Pitch in Hz of a frame of at least the required length of samples; 0 when unvoiced.
    int TrackFrame(const int16_t* x, const FrameStats& stats);
    float GetClarity() const { return mClarity; }
    void ClearCandidates() { mCandidates.clear(); }
    const std::vector<PitchCandidate>& GetCandidates() const { return mCandidates; }
    // Replaces stray candidates, drops isolated voiced frames and fills short gaps.
    void SmoothContour(std::vector<FrameRecord>& frames) const;

    int GetMinimumLag() const { return mMinLag; }
    int GetMaximumLag() const { return mMaxLag; }
    int GetWindow() const { return mWindow; }
    int GetLagCount() const { return mLagCount; }
    int GetRequiredLength() const { return mRequiredLength; }
    int GetCurrentLag() const { return mCurrentLag; }
    int16_t GetHint() const { return mHint; }
    // The AMDF sums of the last frame that reached them, one per lag (then scratch space).
    const std::vector<int32_t>& GetAmdf() const { return mAmdf; }

    // The frame's candidates and clarity from a given AMDF (one value per lag); also the step of
    // TrackFrame after the sums. Returns false when the frame fails the clarity test.
    bool ChooseFromAmdf(const std::vector<int32_t>& amdf);

private:
    bool Choose();
    void FindCandidates();
    bool IsRisingOnset(const int16_t* x) const;

    std::vector<PitchCandidate> mCandidates;
    float mClarity = 0.0f;
    std::vector<int32_t> mAmdf;
    int32_t mRate = 0;
    int16_t mSamplesPerMs = 0;
    int16_t mWindow = 0;
    int16_t mMinLag = 0;
    int16_t mMaxLag = 0;
    int32_t mAmdfMax = 0;
    int32_t mAmdfMin = 0;
    int16_t mLagCount = 0;
    int16_t mRequiredLength = 0;
    int16_t mCurrentLag = 0;
    int16_t mHint = 0;
    WAVEFORMATEX mFormat;
    std::vector<int32_t> mWork;
    std::vector<int16_t> mFrame;
};
