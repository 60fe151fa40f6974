// The analysis of one wave: its marked range cut into 10 ms frames, each measured, classified
// and analysed, with the comparison features and listening aids built on request.
#pragma once

#include "sound/CWave.h"
#include "sound/analysis/FrameAnalyzer.h"
#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameStats.h"
#include "sound/analysis/FricativeSegment.h"
#include "sound/analysis/PeakTrackSet.h"
#include "sound/analysis/PitchSegment.h"

#include <cstdint>
#include <memory>
#include <vector>

class SpeechAnalysis {
public:
    // Analyses the wave at once; a null wave throws std::invalid_argument. 8-bit waves are made signed
    // for the analysis and given back in the form they came in.
    explicit SpeechAnalysis(CWave* wave, int16_t hint = 0);
    ~SpeechAnalysis();
    SpeechAnalysis(const SpeechAnalysis&) = delete;
    SpeechAnalysis& operator=(const SpeechAnalysis&) = delete;

    const std::vector<FrameRecord>& GetFrames() const { return mRecords; }
    const std::vector<FrameStats>& GetFrameStats() const { return mStats; }

    // Features, built on the first call; later calls give the same object.
    const std::vector<PitchSegment>& GetPitchSegments();
    const std::vector<FricativeSegment>& GetFricativeSegments();
    const std::vector<VowelSegment>& GetVowelSegments();
    // Null when the analysis has no frames.
    const PeakTrackSet* GetSpectralPeaks();

    // Pitch in Hz of every 10 ms frame of the sample range (0 outside the analysed frames).
    std::vector<int16_t> GetPitchContour(int32_t firstSample, int32_t lastSample) const;

    // Listening aids: the pitch as a hum, the fricatives alone, the peak tracks as a chord.
    std::unique_ptr<CWave> MakeHum() const;
    std::unique_ptr<CWave> MakeFricativeCopy(const CWave& wave) const;
    std::unique_ptr<CWave> MakeTrackSound();

    int32_t GetFirstSample() const { return mFirstSample; }
    int32_t GetLastSample() const { return mLastSample; }
    int32_t GetSampleCount() const { return mSampleCount; }
    const WAVEFORMATEX& GetFormat() const { return mFormat; }
    int32_t GetFrameLength() const { return mFrameLength; }
    const FrameAnalyzer* GetAnalyzer() const { return mAnalyzer; }

private:
    void ComputeFrameStats(const CWave& wave);
    void InitThresholds(const CWave& wave);
    void AnalyzeFrames(const CWave& wave);
    void MeasureAt(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const;

    NoiseThreshold mThreshold;
    std::unique_ptr<std::vector<PitchSegment>> mPitchSegments;
    std::unique_ptr<std::vector<FricativeSegment>> mFricativeSegments;
    std::unique_ptr<std::vector<VowelSegment>> mVowelSegments;
    std::unique_ptr<PeakTrackSet> mSpectralPeaks;
    bool mSpectralPeaksBuilt = false;
    std::vector<FrameStats> mStats;
    std::vector<FrameRecord> mRecords;
    int32_t mFirstSample = 0;
    int32_t mLastSample = -1;
    int32_t mSampleCount = 0;
    WAVEFORMATEX mFormat;
    int32_t mFrameLength = 0;
    FrameAnalyzer* mAnalyzer = nullptr;
};
