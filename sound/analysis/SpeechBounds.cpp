#include "sound/analysis/SpeechBounds.h"

#include <algorithm>

namespace {
constexpr size_t kHistory = 50;
}

void SpeechBoundsDetector::Measure(const CWave& wave, int32_t sample, int32_t index, FrameStats& stats) const
{
    if (m_eightBit)
        stats.Measure8(reinterpret_cast<const int8_t*>(wave.GetData()) + sample, m_frameLength, index);
    else
        stats.Measure16(reinterpret_cast<const int16_t*>(wave.GetData()) + sample, m_frameLength, index);
}

void SpeechBoundsDetector::Begin(const CWave& wave)
{
    const WAVEFORMATEX& f = wave.GetFormat();
    m_eightBit = f.wBitsPerSample == 8;
    m_frameLength = static_cast<int32_t>(f.nAvgBytesPerSec * 10 / (m_eightBit ? 1000 : 2000));
    m_threshold.SetBase(262144.0f);
    m_history.clear();
    m_state = kLooking;
    m_start = m_end = -1;

    // Only samples the buffer holds are looked at.
    const int32_t held = wave.SamplesHeld();
    if (m_frameLength <= 0 || held < m_frameLength)
        return;
    FrameStats a;
    Measure(wave, 0, 0, a);
    float x = a.energy;
    if (held >= 2 * m_frameLength) {
        FrameStats b;
        Measure(wave, m_frameLength, 1, b);
        x = std::min(x, b.energy);
    }
    m_threshold.SetBase(std::clamp(x, 16384.0f, 262144.0f));
}

int SpeechBoundsDetector::Process(const CWave& wave)
{
    m_frameCount = m_frameLength > 0 ? wave.SamplesHeld() / m_frameLength : 0;
    if (m_frameCount < 5)
        return m_state;
    if (m_state == kLooking) {
        const int32_t p = ScanFrames(wave, 0, m_frameCount);
        if (p != -1) {
            m_start = p;
            m_state = kStartFound;
        }
    }
    if (m_state == kStartFound || m_state == kBothFound) {
        const int32_t q = ScanFrames(wave, m_frameCount - 1, m_start / m_frameLength);
        if (q != -1) {
            m_end = q + m_frameLength - 1;
            m_state = kBothFound;
        }
    }
    return m_state;
}

void SpeechBoundsDetector::GetBounds(int32_t& start, int32_t& end)
{
    start = m_state >= kStartFound ? m_start : -1;
    end = m_state == kBothFound ? m_end : -1;
    m_state = kIdle;
}

bool SpeechBoundsDetector::Detect(CWave& wave)
{
    // 8-bit samples are measured in signed form; the wave is given back in the form it came in.
    const int32_t sign = wave.GetSignState();
    wave.ToSigned();
    Begin(wave);
    const int state = Process(wave);
    if (sign == CWave::kUnsigned)
        wave.ToUnsigned();
    if (state != kBothFound)
        return false;
    int32_t start = -1;
    int32_t end = -1;
    GetBounds(start, end);
    wave.SetStartMark(start);
    wave.SetEndMark(std::min(end, wave.GetSampleCount() - 1));
    return true;
}

int32_t SpeechBoundsDetector::ScanFrames(const CWave& wave, int32_t from, int32_t to)
{
    m_history.clear();
    const int step = to < from ? -1 : 1;
    const int32_t frames = m_frameLength > 0 ? wave.SamplesHeld() / m_frameLength : 0;
    int run = 0;
    int32_t first = -1;
    int64_t sum = 0;
    int examined = 0;
    for (int32_t d = from; d != to; d += step) {
        if (d < 0 || d >= frames)
            break;
        const int32_t pos = d * m_frameLength;
        FrameStats stats;
        Measure(wave, pos, pos, stats);
        m_threshold.Classify(stats);
        if (stats.frameClass == 2) {
            ++run;
            if (run == 1)
                first = pos;
            if (run == 6)
                return RefineStart(first);
        } else {
            run = 0;
        }
        if (!m_noAdaptation) {
            sum += static_cast<int64_t>(stats.energy);
            if (++examined % 2 == 0) {
                m_threshold.Update(static_cast<int32_t>(std::min<int64_t>(sum / 2, INT32_MAX)));
                sum = 0;
            }
        }
        if (m_history.size() == kHistory)
            m_history.pop_front();
        m_history.push_back(stats);
    }
    return -1;
}

int32_t SpeechBoundsDetector::RefineStart(int32_t first) const
{
    int32_t result = first;
    bool passed = false;
    int row = 0;
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
        if (!passed) {
            passed = it->frameIndex == first;
            continue;
        }
        if (it->zeroCrossings >= 50 && it->frameClass != 0) {
            if (++row >= 3)
                result = it->frameIndex;
        } else {
            row = 0;
        }
    }
    return result;
}

void TrimToSpeech(CWave& wave)
{
    SpeechBoundsDetector detector(true);
    detector.Detect(wave);
}
