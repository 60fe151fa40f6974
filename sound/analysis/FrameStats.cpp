#include "sound/analysis/FrameStats.h"

#include <algorithm>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The same two for 16-bit samples, eight at a time: the sums in 32-bit lanes by multiply-add
// (exact: a lane gathers at most 2 n / 8 samples), the changes of side counted in 16-bit lanes.
int32_t Mean16(const int16_t* x, int n)
{
    int i = 0;
    int64_t sum = 0;
#ifdef __SSE2__
    if (n <= 65535) {
        __m128i lanes = _mm_setzero_si128();
        const __m128i ones = _mm_set1_epi16(1);
        for (; i + 8 <= n; i += 8)
            lanes =
                _mm_add_epi32(lanes, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), ones));
        alignas(16) int32_t part[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(part), lanes);
        sum = static_cast<int64_t>(part[0]) + part[1] + part[2] + part[3];
    }
#endif
    for (; i < n; ++i)
        sum += x[i];
    return static_cast<int32_t>(sum / n);
}

int16_t ZeroCrossings16(const int16_t* x, int n, int32_t mean)
{
    int i = 1;
    int count = 0;
#ifdef __SSE2__
    // The mean of 16-bit samples is itself a 16-bit value.
    const __m128i m = _mm_set1_epi16(static_cast<int16_t>(mean));
    __m128i changes = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i here = _mm_cmplt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), m);
        const __m128i before = _mm_cmplt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i - 1)), m);
        changes = _mm_sub_epi16(changes, _mm_xor_si128(here, before));
    }
    alignas(16) int32_t part[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(part), _mm_madd_epi16(changes, _mm_set1_epi16(1)));
    count = part[0] + part[1] + part[2] + part[3];
#endif
    for (; i < n; ++i)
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

void FrameStats::Measure16(const int16_t* x, int n, int32_t index) { Measure16Frames(x, n, 1, index, this); }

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
            means[f] = Mean16(frame, n);
            s.zeroCrossings = ZeroCrossings16(frame, n, means[f]);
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
    mBase = energy;
    mHigh = energy * mHighFactor;
    mLow = energy * mLowFactor;
}

void NoiseThreshold::Update(int32_t energy)
{
    const float a = static_cast<float>(energy);
    // A loud frame does not raise the noise estimate.
    if (a >= 2 * mBase && energy >= 131072)
        return;
    if (4.0f * a < mBase)
        mBase = (a + mBase) * 0.5f;
    else
        mBase = (6 * mBase + a) * 0.14285715f;
    mLow = mBase * 2.0f;
    mHigh = mBase * 8.0f;
}

int32_t NoiseThreshold::Classify(FrameStats& stats) const
{
    int32_t c = 0;
    if (stats.energy > mHigh)
        c = 2;
    else if (stats.energy > mLow)
        c = 1;
    stats.frameClass = c;
    return c;
}
