#include "sound/analysis/FrameStats.h"

namespace {

template <typename Sample>
int32_t Mean(const Sample* x, int n)
{
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += x[i];
    return static_cast<int32_t>(sum / n);
}

// Sign changes of the samples around their mean; a value equal to the mean counts as non-negative.
template <typename Sample>
int16_t ZeroCrossings(const Sample* x, int n, int32_t mean)
{
    int count = 0;
    bool negative = x[0] - mean < 0;
    for (int i = 1; i < n; ++i) {
        const int32_t d = x[i] - mean;
        if (d < 0 && !negative) {
            ++count;
            negative = true;
        } else if (d >= 0 && negative) {
            ++count;
            negative = false;
        }
    }
    return static_cast<int16_t>(count);
}

}  // namespace

void FrameStats::Measure16(const int16_t* x, int n, int32_t index)
{
    frameIndex = index;
    if (n <= 0) {
        energy = 0.0f;
        zeroCrossings = 0;
        return;
    }
    const int32_t mean = Mean(x, n);
    zeroCrossings = ZeroCrossings(x, n, mean);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int32_t d = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(x[i] - mean)));
        sum += static_cast<float>(d * d);
    }
    energy = sum / static_cast<float>(n);
}

void FrameStats::Measure8(const int8_t* x, int n, int32_t index)
{
    frameIndex = index;
    if (n <= 0) {
        energy = 0.0f;
        zeroCrossings = 0;
        return;
    }
    const int32_t mean = Mean(x, n);
    zeroCrossings = ZeroCrossings(x, n, mean);
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t d = x[i] - mean;
        sum += d * d;
    }
    energy = static_cast<float>(sum * 65536 / n);
}

void NoiseThreshold::SetBase(float energy)
{
    m_base = energy;
    m_high = energy * m_highFactor;
    m_low = energy * m_lowFactor;
}

void NoiseThreshold::Update(int32_t energy)
{
    const float a = static_cast<float>(energy);
    // A loud frame does not raise the noise estimate.
    if (a >= 2 * m_base && energy >= 131072)
        return;
    if (4.0f * a < m_base)
        m_base = (a + m_base) * 0.5f;
    else
        m_base = (6 * m_base + a) * 0.14285715f;
    m_low = m_base * 2.0f;
    m_high = m_base * 8.0f;
}

int32_t NoiseThreshold::Classify(FrameStats& stats) const
{
    int32_t c = 0;
    if (stats.energy > m_high)
        c = 2;
    else if (stats.energy > m_low)
        c = 1;
    stats.frameClass = c;
    return c;
}
