#include "sound/analysis/SpeechAnalysis.h"

#include "sound/analysis/AnalyzerCache.h"

#include <algorithm>
#include <stdexcept>

SpeechAnalysis::SpeechAnalysis(CWave* wave, int16_t hint)
{
    if (!wave)
        throw std::invalid_argument("SpeechAnalysis: no wave to analyse");
    const int32_t sign = wave->GetSignState();
    wave->ToSigned();
    m_format = wave->GetFormat();
    m_sampleCount = wave->GetSampleCount();
    // The marks are kept within the samples that the buffer really holds.
    const int32_t held = wave->SamplesHeld();
    m_firstSample = std::max<int32_t>(wave->GetStartMark(), 0);
    m_lastSample = std::min<int32_t>(wave->GetEndMark(), held - 1);
    m_frameLength = static_cast<int32_t>(m_format.nSamplesPerSec / 100);
    const int bits = m_format.wBitsPerSample;
    if ((bits == 8 || bits == 16) && held > 0 && m_frameLength > 0) {
        m_analyzer = AnalyzerCache::GetAnalyzer(m_format, hint);
        if (m_analyzer)
            AnalyzeFrames(*wave);
    }
    if (sign == CWave::kUnsigned)
        wave->ToUnsigned();
}

SpeechAnalysis::~SpeechAnalysis() = default;

void SpeechAnalysis::MeasureAt(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const
{
    if (m_format.wBitsPerSample == 8)
        stats.Measure8(reinterpret_cast<const int8_t*>(wave.GetData()) + sample, m_frameLength, index);
    else
        stats.Measure16(reinterpret_cast<const int16_t*>(wave.GetData()) + sample, m_frameLength, index);
}

void SpeechAnalysis::InitThresholds(const CWave& wave)
{
    // The quieter of the first two frames of the buffer, whatever the marks, within bounds.
    const int32_t held = wave.SamplesHeld();
    float x = 16384.0f;
    if (held >= m_frameLength) {
        FrameStats a;
        MeasureAt(wave, 0, 0, a);
        x = a.energy;
        if (held >= 2 * m_frameLength) {
            FrameStats b;
            MeasureAt(wave, m_frameLength, 1, b);
            x = std::min(x, b.energy);
        }
    }
    x = std::clamp(x, 16384.0f, 262144.0f);
    m_threshold.SetBase(x);
}

void SpeechAnalysis::ComputeFrameStats(const CWave& wave)
{
    if (!m_stats.empty() || m_frameLength <= 0)
        return;
    const int32_t marked = m_lastSample - m_firstSample + 1;
    if (marked < m_frameLength)
        return;
    m_stats.assign(static_cast<size_t>(marked / m_frameLength), FrameStats{});
    InitThresholds(wave);
    // The frames that start at or before the last sample less a frame length.
    size_t measured = 0;
    while (measured < m_stats.size() &&
           m_firstSample + static_cast<int32_t>(measured) * m_frameLength <= m_lastSample - m_frameLength)
        ++measured;
    if (m_format.wBitsPerSample == 16) {
        FrameStats::Measure16Frames(reinterpret_cast<const int16_t*>(wave.GetData()) + m_firstSample, m_frameLength,
                                    static_cast<int>(measured), 0, m_stats.data());
    } else {
        for (size_t i = 0; i < measured; ++i)
            MeasureAt(wave, m_firstSample + static_cast<int32_t>(i) * m_frameLength, static_cast<int32_t>(i),
                      m_stats[i]);
    }
    for (size_t i = 0; i < measured; ++i)
        m_threshold.Classify(m_stats[i]);
}

void SpeechAnalysis::AnalyzeFrames(const CWave& wave)
{
    if (!m_records.empty() || !m_analyzer)
        return;
    const int32_t buffer = m_analyzer->GetBufferLength();
    if (m_lastSample - m_firstSample + 1 < buffer)
        return;
    ComputeFrameStats(wave);
    if (m_stats.empty())
        return;
    m_records.assign(m_stats.size(), FrameRecord{});
    m_analyzer->Reset();
    for (size_t k = 0; k < m_records.size(); ++k) {
        const int32_t p = m_firstSample + static_cast<int32_t>(k) * m_frameLength;
        if (p > m_lastSample - buffer)
            break;
        if (m_format.wBitsPerSample == 8)
            m_analyzer->AnalyzeFrame8(reinterpret_cast<const int8_t*>(wave.GetData()) + p, m_records[k], m_stats[k]);
        else
            m_analyzer->AnalyzeFrame16(reinterpret_cast<const int16_t*>(wave.GetData()) + p, m_records[k], m_stats[k]);
    }
    m_analyzer->SmoothPitch(m_records);
}

const std::vector<PitchSegment>& SpeechAnalysis::GetPitchSegments()
{
    if (!m_pitchSegments)
        m_pitchSegments = BuildPitchSegments(m_records);
    return *m_pitchSegments;
}

const std::vector<FricativeSegment>& SpeechAnalysis::GetFricativeSegments()
{
    if (!m_fricativeSegments)
        m_fricativeSegments = BuildFricativeSegments(m_records);
    return *m_fricativeSegments;
}

const std::vector<VowelSegment>& SpeechAnalysis::GetVowelSegments()
{
    if (!m_vowelSegments)
        m_vowelSegments = BuildVowelSegments(m_records, GetSpectralPeaks());
    return *m_vowelSegments;
}

const PeakTrackSet* SpeechAnalysis::GetSpectralPeaks()
{
    if (!m_spectralPeaksBuilt) {
        m_spectralPeaks = BuildPeakTrackSet(m_records);
        m_spectralPeaksBuilt = true;
    }
    return m_spectralPeaks.get();
}

std::vector<int16_t> SpeechAnalysis::GetPitchContour(int32_t firstSample, int32_t lastSample) const
{
    std::vector<int16_t> out;
    if (m_frameLength <= 0)
        return out;
    const int32_t e = firstSample / m_frameLength;
    const int32_t g = lastSample / m_frameLength;
    const int32_t s = m_firstSample / m_frameLength;
    for (int32_t i = e; i <= g; ++i) {
        const bool inside = s <= i && static_cast<size_t>(i - s) < m_records.size();
        out.push_back(inside ? m_records[static_cast<size_t>(i - s)].pitch : int16_t{0});
    }
    return out;
}
