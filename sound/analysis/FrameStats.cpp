#include "sound/analysis/FrameStats.h"

#include <algorithm>
#include <cstddef>

namespace {

template <typename Sample>
int32_t Mean(const Sample* x, int n)
{
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += x[i];
    return static_cast<int32_t>(sum / n);
}

// Sign changes of the samples around their mean; a value equal to the mean counts as
// non-negative. Each change of side between neighbours is one crossing.
template <typename Sample>
int16_t ZeroCrossings(const Sample* x, int n, int32_t mean)
{
    int count = 0;
    for (int i = 1; i < n; ++i)
        count += (x[i] < mean) != (x[i - 1] < mean);
    return static_cast<int16_t>(count);
}

// The energy of 16-bit frames is a single-precision sum taken in sample order, so its rounding
// depends on that order. Several frames are summed side by side, each in its own order, so that
// their additions overlap; the squares are formed a block of samples at a time.
constexpr int kFramesAtOnce = 8;
constexpr int kSamplesAtOnce = 256;

void SquaredDeviations16(const int16_t* x, int n, int32_t mean, float* out)
{
    for (int i = 0; i < n; ++i) {
        // The deviation is taken as a 16-bit value.
        const int32_t d = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(x[i] - mean)));
        out[i] = static_cast<float>(d * d);
    }
}

}  // namespace

void FrameStats::Measure16(const int16_t* x, int n, int32_t index)
{
    Measure16Frames(x, n, 1, index, this);
}

void FrameStats::Measure16Frames(const int16_t* x, int n, int count, int32_t firstIndex, FrameStats* out)
{
    for (int g = 0; g < count; g += kFramesAtOnce) {
        const int frames = count - g < kFramesAtOnce ? count - g : kFramesAtOnce;
        int32_t means[kFramesAtOnce] = {};
        for (int f = 0; f < frames; ++f) {
            FrameStats& s = out[g + f];
            s.frameIndex = firstIndex + g + f;
            if (n <= 0) {
                s.energy = 0.0f;
                s.zeroCrossings = 0;
                continue;
            }
            const int16_t* frame = x + static_cast<ptrdiff_t>(g + f) * n;
            means[f] = Mean(frame, n);
            s.zeroCrossings = ZeroCrossings(frame, n, means[f]);
        }
        if (n <= 0)
            continue;
        float sums[kFramesAtOnce] = {};
        float squares[kFramesAtOnce][kSamplesAtOnce];
        for (int start = 0; start < n; start += kSamplesAtOnce) {
            const int length = n - start < kSamplesAtOnce ? n - start : kSamplesAtOnce;
            for (int f = 0; f < frames; ++f)
                SquaredDeviations16(x + static_cast<ptrdiff_t>(g + f) * n + start, length, means[f], squares[f]);
            for (int f = frames; f < kFramesAtOnce; ++f)
                std::fill(squares[f], squares[f] + length, 0.0f);
            for (int i = 0; i < length; ++i)
                for (int f = 0; f < kFramesAtOnce; ++f)
                    sums[f] += squares[f][i];
        }
        for (int f = 0; f < frames; ++f)
            out[g + f].energy = sums[f] / static_cast<float>(n);
    }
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
