#include "sound/analysis/FrameAnalyzer.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
const size_t kBufferSamples = 2048;
const size_t kPowerValues = 1024;

#ifdef __SSE2__
// ln(p) = k ln 2 + ln(c) + ln(m / c) for p = m 2^k, 1 <= m < 2, with c the middle of m's 1/128
// of an octave. The table holds 1/c rounded and ln of its reciprocal, so that m x (1/c) takes one
// rounding and ln(m / c) a short series; the sum lies within 1e-14 of ln(p).
struct LogTable {
    double inverse[128];
    double logCentre[128];
    LogTable()
    {
        for (int i = 0; i < 128; ++i) {
            inverse[i] = 1.0 / (1.0 + (i + 0.5) / 128);
            logCentre[i] = -std::log(inverse[i]);
        }
    }
};

const LogTable& Logs()
{
    static const LogTable table;
    return table;
}
#endif

// The float of the library's logarithm, or 0 for a power of 0 (or below).
inline float LibraryLog(int32_t p) { return p > 0 ? static_cast<float>(std::log(static_cast<double>(p))) : 0.0f; }

}  // namespace

void FrameAnalyzer::LogPowers(const int32_t* powers, int n, float* out)
{
    int i = 0;
#ifdef __SSE2__
    // Two powers at a time. The float nearest the approximation is the float nearest the
    // library's ln(p) (within a unit of the double of ln(p)) unless a rounding boundary lies within
    // 1e-12 of it; such powers are left to the library.
    const LogTable& table = Logs();
    const __m128i mantissaBits = _mm_set1_epi64x(0x000FFFFFFFFFFFFF);
    const __m128i unitExponent = _mm_set1_epi64x(0x3FF0000000000000);
    const __m128d ln2 = _mm_set1_pd(0.6931471805599453), margin = _mm_set1_pd(1e-12);
    const __m128d unit = _mm_set1_pd(1.0);
    for (; i + 2 <= n; i += 2) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(powers + i));
        const __m128d d = _mm_cvtepi32_pd(p);
        const __m128i bits = _mm_castpd_si128(d);
        // The high words of the two doubles: exponent and the top mantissa bits.
        const __m128i high = _mm_shuffle_epi32(bits, 0xDD);
        const __m128d k = _mm_cvtepi32_pd(_mm_sub_epi32(_mm_srli_epi32(high, 20), _mm_set1_epi32(1023)));
        const __m128i index = _mm_and_si128(_mm_srli_epi32(high, 13), _mm_set1_epi32(127));
        const uint64_t indices = static_cast<uint64_t>(_mm_cvtsi128_si64(index));
        const size_t i0 = static_cast<uint32_t>(indices), i1 = static_cast<size_t>(indices >> 32);
        const __m128d inverse = _mm_setr_pd(table.inverse[i0], table.inverse[i1]);
        const __m128d logCentre = _mm_setr_pd(table.logCentre[i0], table.logCentre[i1]);
        const __m128d m = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(bits, mantissaBits), unitExponent));
        const __m128d r = _mm_sub_pd(_mm_mul_pd(m, inverse), unit);
        const __m128d r2 = _mm_mul_pd(r, r);
        // r - r^2/2 + r^3/3 - r^4/4 + r^5/5, within 6e-16 of ln(1 + r) for |r| <= 2^-8.
        const __m128d low = _mm_add_pd(_mm_set1_pd(-0.5), _mm_mul_pd(r, _mm_set1_pd(1.0 / 3)));
        const __m128d upper = _mm_add_pd(_mm_set1_pd(-0.25), _mm_mul_pd(r, _mm_set1_pd(0.2)));
        const __m128d series = _mm_add_pd(_mm_add_pd(r, _mm_mul_pd(r2, low)), _mm_mul_pd(_mm_mul_pd(r2, r2), upper));
        const __m128d y = _mm_add_pd(_mm_add_pd(_mm_mul_pd(k, ln2), logCentre), series);
        const __m128 f = _mm_cvtpd_ps(y);
        const __m128 below = _mm_cvtpd_ps(_mm_sub_pd(y, margin)), above = _mm_cvtpd_ps(_mm_add_pd(y, margin));
        const __m128 sure = _mm_and_ps(_mm_cmpeq_ps(below, f), _mm_cmpeq_ps(above, f));
        // Powers of 1 and below give 0 (ln 1 = 0).
        const __m128 small = _mm_castsi128_ps(_mm_cmplt_epi32(p, _mm_set1_epi32(2)));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), _mm_andnot_ps(small, f));
        if ((_mm_movemask_ps(_mm_or_ps(sure, small)) & 3) != 3) {
            out[i] = LibraryLog(powers[i]);
            out[i + 1] = LibraryLog(powers[i + 1]);
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = LibraryLog(powers[i]);
}

FrameAnalyzer::FrameAnalyzer() : mPower(kPowerValues, 0), mSamples(kBufferSamples, 0) {}

bool FrameAnalyzer::Configure(const WAVEFORMATEX& format, int16_t hint)
{
    if (mBufferLength > 0 && SameWaveFormat(format, mFormat)) {
        if (hint != mTracker.GetHint()) {
            mTracker.Configure(format, hint);
            const int needed = std::max(mFft.GetTransformSize(), mTracker.GetRequiredLength());
            if (needed > static_cast<int>(mSamples.size())) {
                mBufferLength = 0;
                return false;
            }
            mBufferLength = needed;
        }
        return true;
    }
    mBufferLength = 0;
    // Frames of a faster rate would not fit the sample buffer; a slower one has no frame at all.
    if (format.nSamplesPerSec > kMaxSampleRate || format.nSamplesPerSec < 100)
        return false;
    const int frameLength = static_cast<int>(format.nSamplesPerSec * 10 / 1000);
    const int p = 1 << (1 + static_cast<int>(std::floor(std::log(frameLength) * 1.442693335333868)));
    mBinCount = mFft.Setup(frameLength);
    mTracker.Configure(format, hint);
    mLevel = 0.0f;
    mPreviousLevel = 0.0f;
    const int needed = std::max(p, static_cast<int>(mTracker.GetRequiredLength()));
    if (mBinCount == 0 || needed > static_cast<int>(mSamples.size()))
        return false;
    mBufferLength = needed;
    mFormat = format;
    return true;
}

bool FrameAnalyzer::Matches(const WAVEFORMATEX& format, int16_t hint) const
{
    return mBufferLength > 0 && SameWaveFormat(format, mFormat) && hint == mTracker.GetHint();
}

void FrameAnalyzer::Reset()
{
    mLevel = 0.0f;
    mPreviousLevel = 0.0f;
    mTracker.ClearCandidates();
}

int FrameAnalyzer::GetSpectrumLength() const { return static_cast<int>(std::min(mBinCount * 0.6, 60.0)); }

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
    const bool sound = stats.frameClass != 0 && mBufferLength > 0;
    if (sound)
        std::copy(samples, samples + mBufferLength, mSamples.begin());
    Analyze(record, stats, sound);
}

void FrameAnalyzer::AnalyzeFrame8(const int8_t* samples, FrameRecord& record, const FrameStats& stats)
{
    const bool sound = stats.frameClass != 0 && mBufferLength > 0;
    if (sound)
        for (int i = 0; i < mBufferLength; ++i)
            mSamples[static_cast<size_t>(i)] = static_cast<int16_t>(samples[i] * 256);
    Analyze(record, stats, sound);
}

void FrameAnalyzer::Analyze(FrameRecord& record, const FrameStats& stats, bool haveSamples)
{
    mPreviousLevel = mLevel;
    mLevel = static_cast<float>(10.0 * std::log10(static_cast<double>(stats.energy) + 1.0));
    if (!haveSamples) {
        mPitch = 0;
        mPitchClarity = 0.0f;
    } else {
        // Pitch from the raw samples, the spectrum from the pre-emphasised ones.
        mPitch = mTracker.TrackFrame(mSamples.data(), stats);
        mPitchClarity = mTracker.GetClarity();
        // The spectrum takes the first frame length of samples, which depend on one more.
        PreEmphasis(mSamples.data(), std::min(mBufferLength, mFft.GetFrameLength() + 1));
        mFft.Run(mSamples.data(), mPower.data());
        const int n = GetSpectrumLength();
        record.spectrum.resize(static_cast<size_t>(n));
        LogPowers(mPower.data(), n, record.spectrum.data());
    }
    record.level = mLevel;
    record.levelDrop = mPreviousLevel - mLevel;
    record.pitchClarity = mPitchClarity;
    record.pitch = static_cast<int16_t>(mPitch);
    record.zeroCrossings = static_cast<uint8_t>(stats.zeroCrossings & 0xFF);
    record.notAnalysed = stats.frameClass == 0 ? 1 : 0;
    record.pitchCandidates = mTracker.GetCandidates();
}

void FrameAnalyzer::SmoothPitch(std::vector<FrameRecord>& records) const { mTracker.SmoothContour(records); }
