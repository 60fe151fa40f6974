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
    float GetClarity() const { return m_clarity; }
    void ClearCandidates() { m_candidates.clear(); }
    const std::vector<PitchCandidate>& GetCandidates() const { return m_candidates; }
    // Replaces stray candidates, drops isolated voiced frames and fills short gaps.
    void SmoothContour(std::vector<FrameRecord>& frames) const;

    int GetMinimumLag() const { return m_minLag; }
    int GetMaximumLag() const { return m_maxLag; }
    int GetWindow() const { return m_window; }
    int GetLagCount() const { return m_lagCount; }
    int GetRequiredLength() const { return m_requiredLength; }
    int GetCurrentLag() const { return m_currentLag; }
    int16_t GetHint() const { return m_hint; }
    int32_t GetAmdfMaximum() const { return m_amdfMax; }
    int32_t GetAmdfMinimum() const { return m_amdfMin; }
    // The AMDF sums of the last frame that reached them, one per lag (then scratch space).
    const std::vector<int32_t>& GetAmdf() const { return m_amdf; }

    // The frame's candidates and clarity from a given AMDF (one value per lag); also the step of
    // TrackFrame after the sums. Returns false when the frame fails the clarity test.
    bool ChooseFromAmdf(const std::vector<int32_t>& amdf);

private:
    bool Choose();
    void FindCandidates();
    bool IsRisingOnset(const int16_t* x) const;

    std::vector<PitchCandidate> m_candidates;
    float m_clarity = 0.0f;
    std::vector<int32_t> m_amdf;
    int32_t m_rate = 0;
    int16_t m_samplesPerMs = 0;
    int16_t m_window = 0;
    int16_t m_minLag = 0;
    int16_t m_maxLag = 0;
    int32_t m_amdfMax = 0;
    int32_t m_amdfMin = 0;
    int16_t m_lagCount = 0;
    int16_t m_requiredLength = 0;
    int16_t m_currentLag = 0;
    int16_t m_hint = 0;
    WAVEFORMATEX m_format;
    std::vector<int32_t> m_work;
    std::vector<int16_t> m_frame;
};
