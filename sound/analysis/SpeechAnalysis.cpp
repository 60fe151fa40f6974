/*
 * Runs the frame analysis of one wave on construction and hands out features derived from it. The
 * constructor measures and classifies the frames, passes them to a cached analyser and smooths the
 * resulting pitch. Segments and peak tracks are built from the records on first request and then
 * kept, so the records must not change afterwards. A wave that is too short or of another sample
 * size leaves the records empty.
 */
#include "sound/analysis/SpeechAnalysis.h"

#include "sound/analysis/AnalyzerCache.h"

#include <algorithm>
#include <stdexcept>

SpeechAnalysis::SpeechAnalysis(CWave* wave, int16_t hint)
{
    if (!wave)
        throw std::invalid_argument("SpeechAnalysis: no wave to analyse");
    // The measuring code reads 8-bit samples as signed. The caller's wave is converted in place,
    // so its earlier state is remembered here and restored at the end.
    const int32_t sign = wave->GetSignState();
    wave->ToSigned();
    mFormat = wave->GetFormat();
    mSampleCount = wave->GetSampleCount();
    // The marks are kept within the samples that the buffer really holds.
    const int32_t held = wave->SamplesHeld();
    mFirstSample = std::max<int32_t>(wave->GetStartMark(), 0);
    // The last sample is inclusive, hence held - 1 here and the + 1 wherever a length is computed.
    mLastSample = std::min<int32_t>(wave->GetEndMark(), held - 1);
    mFrameLength = static_cast<int32_t>(mFormat.nSamplesPerSec / 100);
    const int bits = mFormat.wBitsPerSample;
    if ((bits == 8 || bits == 16) && held > 0 && mFrameLength > 0) {
        mAnalyzer = AnalyzerCache::GetAnalyzer(mFormat, hint);
        if (mAnalyzer)
            AnalyzeFrames(*wave);
    }
    if (sign == CWave::kUnsigned)
        wave->ToUnsigned();
}

SpeechAnalysis::~SpeechAnalysis() = default;

// The sample offset counts from the start of the buffer, not from the start mark. The caller has
// to make sure that a whole frame follows it.
void SpeechAnalysis::MeasureAt(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const
{
    if (mFormat.wBitsPerSample == 8)
        stats.Measure8(reinterpret_cast<const int8_t*>(wave.GetData()) + sample, mFrameLength, index);
    else
        stats.Measure16(reinterpret_cast<const int16_t*>(wave.GetData()) + sample, mFrameLength, index);
}

void SpeechAnalysis::InitThresholds(const CWave& wave)
{
    // The quieter of the first two frames of the buffer, whatever the marks, within bounds.
    const int32_t held = wave.SamplesHeld();
    float x = 16384.0f;
    if (held >= mFrameLength) {
        FrameStats a;
        MeasureAt(wave, 0, 0, a);
        x = a.energy;
        if (held >= 2 * mFrameLength) {
            FrameStats b;
            MeasureAt(wave, mFrameLength, 1, b);
            x = std::min(x, b.energy);
        }
    }
    // Very quiet or loud openings cannot push the base out of range: energies of 10000 and 90000
    // give 16384, while 300000 and 500000 give 262144.
    x = std::clamp(x, 16384.0f, 262144.0f);
    mThreshold.SetBase(x);
}

void SpeechAnalysis::ComputeFrameStats(const CWave& wave)
{
    if (!mStats.empty() || mFrameLength <= 0)
        return;
    const int32_t marked = mLastSample - mFirstSample + 1;
    if (marked < mFrameLength)
        return;
    mStats.assign(static_cast<size_t>(marked / mFrameLength), FrameStats{});
    // The base has to be set before the first frame is classified below.
    InitThresholds(wave);
    // The frames that start at or before the last sample less a frame length.
    size_t measured = 0;
    while (measured < mStats.size() &&
           mFirstSample + static_cast<int32_t>(measured) * mFrameLength <= mLastSample - mFrameLength)
        ++measured;
    if (mFormat.wBitsPerSample == 16) {
        // Passes 16-bit frames in one call, while 8-bit frames are measured singly. Entries past
        // the measured count keep their default values and are not classified.
        FrameStats::Measure16Frames(reinterpret_cast<const int16_t*>(wave.GetData()) + mFirstSample, mFrameLength,
                                    static_cast<int>(measured), 0, mStats.data());
    } else {
        for (size_t i = 0; i < measured; ++i)
            MeasureAt(wave, mFirstSample + static_cast<int32_t>(i) * mFrameLength, static_cast<int32_t>(i), mStats[i]);
    }
    for (size_t i = 0; i < measured; ++i)
        mThreshold.Classify(mStats[i]);
}

void SpeechAnalysis::AnalyzeFrames(const CWave& wave)
{
    if (!mRecords.empty() || !mAnalyzer)
        return;
    const int32_t buffer = mAnalyzer->GetBufferLength();
    if (mLastSample - mFirstSample + 1 < buffer)
        return;
    ComputeFrameStats(wave);
    if (mStats.empty())
        return;
    mRecords.assign(mStats.size(), FrameRecord{});
    // The analyser comes from a cache and may have served another wave, so it is reset before the
    // first frame.
    mAnalyzer->Reset();
    for (size_t k = 0; k < mRecords.size(); ++k) {
        const int32_t p = mFirstSample + static_cast<int32_t>(k) * mFrameLength;
        // The analyser reads a whole buffer from p. Records near the end, where too few samples
        // remain, keep their default values.
        if (p > mLastSample - buffer)
            break;
        if (mFormat.wBitsPerSample == 8)
            mAnalyzer->AnalyzeFrame8(reinterpret_cast<const int8_t*>(wave.GetData()) + p, mRecords[k], mStats[k]);
        else
            mAnalyzer->AnalyzeFrame16(reinterpret_cast<const int16_t*>(wave.GetData()) + p, mRecords[k], mStats[k]);
    }
    // Smoothing looks at later frames and at the mean of the whole wave, so it has to wait until
    // the loop is done.
    mAnalyzer->SmoothPitch(mRecords);
}

const std::vector<PitchSegment>& SpeechAnalysis::GetPitchSegments()
{
    if (!mPitchSegments)
        mPitchSegments = BuildPitchSegments(mRecords);
    return *mPitchSegments;
}

const std::vector<FricativeSegment>& SpeechAnalysis::GetFricativeSegments()
{
    if (!mFricativeSegments)
        mFricativeSegments = BuildFricativeSegments(mRecords);
    return *mFricativeSegments;
}

const std::vector<VowelSegment>& SpeechAnalysis::GetVowelSegments()
{
    // Asking for vowels also builds the peak tracks if they are not there yet.
    if (!mVowelSegments)
        mVowelSegments = BuildVowelSegments(mRecords, GetSpectralPeaks());
    return *mVowelSegments;
}

const PeakTrackSet* SpeechAnalysis::GetSpectralPeaks()
{
    // A separate flag is needed because the result may be null; testing the pointer would repeat
    // the build on each call.
    if (!mSpectralPeaksBuilt) {
        mSpectralPeaks = BuildPeakTrackSet(mRecords);
        mSpectralPeaksBuilt = true;
    }
    return mSpectralPeaks.get();
}

// Frames are numbered from the start of the wave and both sample bounds are inclusive. With 160
// samples per frame and a first sample of 800, samples 0 to 1599 give five zeros followed by the
// pitches of records 0 to 4.
std::vector<int16_t> SpeechAnalysis::GetPitchContour(int32_t firstSample, int32_t lastSample) const
{
    std::vector<int16_t> out;
    if (mFrameLength <= 0)
        return out;
    const int32_t e = firstSample / mFrameLength;
    const int32_t g = lastSample / mFrameLength;
    const int32_t s = mFirstSample / mFrameLength;
    for (int32_t i = e; i <= g; ++i) {
        // The test against s comes first, since a negative difference would turn into a huge
        // index.
        const bool inside = s <= i && static_cast<size_t>(i - s) < mRecords.size();
        out.push_back(inside ? mRecords[static_cast<size_t>(i - s)].pitch : int16_t{0});
    }
    return out;
}
