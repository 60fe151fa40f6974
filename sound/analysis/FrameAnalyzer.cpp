#include "sound/analysis/FrameAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace {
const size_t kBufferSamples = 2048;
const size_t kPowerValues = 1024;
}  // namespace

FrameAnalyzer::FrameAnalyzer() : m_power(kPowerValues, 0), m_samples(kBufferSamples, 0) {}

bool FrameAnalyzer::Configure(const WAVEFORMATEX& format, int16_t hint)
{
    if (m_bufferLength > 0 && SameWaveFormat(format, m_format)) {
        if (hint != m_tracker.GetHint()) {
            m_tracker.Configure(format, hint);
            const int needed = std::max(m_fft.GetTransformSize(), m_tracker.GetRequiredLength());
            if (needed > static_cast<int>(m_samples.size())) {
                m_bufferLength = 0;
                return false;
            }
            m_bufferLength = needed;
        }
        return true;
    }
    m_bufferLength = 0;
    // Frames of a faster rate would not fit the sample buffer; a slower one has no frame at all.
    if (format.nSamplesPerSec > kMaxSampleRate || format.nSamplesPerSec < 100)
        return false;
    const int frameLength = static_cast<int>(format.nSamplesPerSec * 10 / 1000);
    const int p = 1 << (1 + static_cast<int>(std::floor(std::log(frameLength) * 1.442693335333868)));
    m_binCount = m_fft.Setup(frameLength);
    m_tracker.Configure(format, hint);
    m_level = 0.0f;
    m_previousLevel = 0.0f;
    const int needed = std::max(p, static_cast<int>(m_tracker.GetRequiredLength()));
    if (m_binCount == 0 || needed > static_cast<int>(m_samples.size()))
        return false;
    m_bufferLength = needed;
    m_format = format;
    return true;
}

bool FrameAnalyzer::Matches(const WAVEFORMATEX& format, int16_t hint) const
{
    return m_bufferLength > 0 && SameWaveFormat(format, m_format) && hint == m_tracker.GetHint();
}

void FrameAnalyzer::Reset()
{
    m_level = 0.0f;
    m_previousLevel = 0.0f;
    m_tracker.ClearCandidates();
}

int FrameAnalyzer::GetSpectrumLength() const
{
    return static_cast<int>(std::min(m_binCount * 0.6, 60.0));
}

void FrameAnalyzer::PreEmphasis(int16_t* x, int n)
{
    if (n < 2)
        return;
    // ((x[i] << 16) - 61440 x[i-1]) >> 16 = x[i] + floor(-15 x[i-1] / 16) = x[i] - x[i-1] + (x[i-1] >> 4),
    // kept to 16 bits. Each value uses the sample before it as it was, hence the downward order.
    for (int i = n - 1; i >= 1; --i)
        x[i] = static_cast<int16_t>(static_cast<uint16_t>(x[i] - x[i - 1] + (x[i - 1] >> 4)));
    x[0] = x[1];
}

void FrameAnalyzer::AnalyzeFrame16(const int16_t* samples, FrameRecord& record, const FrameStats& stats)
{
    const bool sound = stats.frameClass != 0 && m_bufferLength > 0;
    if (sound)
        std::copy(samples, samples + m_bufferLength, m_samples.begin());
    Analyze(record, stats, sound);
}

void FrameAnalyzer::AnalyzeFrame8(const int8_t* samples, FrameRecord& record, const FrameStats& stats)
{
    const bool sound = stats.frameClass != 0 && m_bufferLength > 0;
    if (sound)
        for (int i = 0; i < m_bufferLength; ++i)
            m_samples[static_cast<size_t>(i)] = static_cast<int16_t>(samples[i] * 256);
    Analyze(record, stats, sound);
}

void FrameAnalyzer::Analyze(FrameRecord& record, const FrameStats& stats, bool haveSamples)
{
    m_previousLevel = m_level;
    m_level = static_cast<float>(10.0 * std::log10(static_cast<double>(stats.energy) + 1.0));
    if (!haveSamples) {
        m_pitch = 0;
        m_pitchClarity = 0.0f;
    } else {
        // Pitch from the raw samples, the spectrum from the pre-emphasised ones.
        m_pitch = m_tracker.TrackFrame(m_samples.data(), stats);
        m_pitchClarity = m_tracker.GetClarity();
        // The spectrum takes the first frame length of samples, which depend on one more.
        PreEmphasis(m_samples.data(), std::min(m_bufferLength, m_fft.GetFrameLength() + 1));
        m_fft.Run(m_samples.data(), m_power.data());
        const int n = GetSpectrumLength();
        record.spectrum.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int32_t p = m_power[static_cast<size_t>(i)];
            record.spectrum[static_cast<size_t>(i)] = p > 0 ? static_cast<float>(std::log(static_cast<double>(p))) : 0.0f;
        }
    }
    record.level = m_level;
    record.levelDrop = m_previousLevel - m_level;
    record.pitchClarity = m_pitchClarity;
    record.pitch = static_cast<int16_t>(m_pitch);
    record.zeroCrossings = static_cast<uint8_t>(stats.zeroCrossings & 0xFF);
    record.notAnalysed = stats.frameClass == 0 ? 1 : 0;
    record.pitchCandidates = m_tracker.GetCandidates();
}

void FrameAnalyzer::SmoothPitch(std::vector<FrameRecord>& records) const
{
    m_tracker.SmoothContour(records);
}
