/*
 * Finds the pitch of a frame as the lag at which the signal differs least from its shifted self,
 * then repairs the contour of a whole wave. Configure must run first, because it sets the lag
 * range and sizes the buffers. TrackFrame fills the sums, FindCandidates lists their deepest
 * valleys, and Choose rejects unclear frames and corrects octave errors; these steps share the
 * sums, the candidate list and the current lag. SmoothContour works later on the stored records
 * and expects the first candidate of a record to be its chosen lag.
 */
#include "sound/analysis/PitchTracker.h"

#include "sound/analysis/AmdfSums.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Tolerance of the contour smoothing, per frame of distance from the anchor.
const float kSmoothingTolerance = 10.0f * 0.01f;

// A valley must reach this share of the deepest one to become a candidate.
const double kCandidateScore = 0.88;

#ifdef __SSE2__
// The larger / smaller 32-bit lanes of a and b (SSE2 has no such instruction).
inline __m128i Larger(__m128i a, __m128i b)
{
    // The comparison gives all ones or all zeros per lane, so the and/andnot pair picks a or b
    // lane by lane without a branch.
    const __m128i gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, a), _mm_andnot_si128(gt, b));
}

inline __m128i Smaller(__m128i a, __m128i b)
{
    const __m128i gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
}

// Folds four lanes into one: 0x4E swaps the two halves, 0xB1 swaps neighbours. With Larger, {3, 9,
// 4, 1} becomes {4, 9, 4, 9} and then 9 in all lanes, so reading the lowest lane is enough.
inline int32_t Reduce(__m128i v, __m128i (*pick)(__m128i, __m128i))
{
    v = pick(v, _mm_shuffle_epi32(v, 0x4E));
    v = pick(v, _mm_shuffle_epi32(v, 0xB1));
    return _mm_cvtsi128_si32(v);
}
#endif

// Largest and smallest of n values (n >= 1), in one pass.
void Extremes(const int32_t* b, int n, int32_t& largest, int32_t& smallest)
{
    int i = 0;
    int32_t hi = b[0], lo = b[0];
#ifdef __SSE2__
    // The first eight values seed the lanes, so the loop starts at 8. The scalar loop below takes
    // the remainder, or all values when n is under 8.
    if (n >= 8) {
        __m128i hi0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        __m128i hi1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4));
        __m128i lo0 = hi0, lo1 = hi1;
        for (i = 8; i + 8 <= n; i += 8) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4));
            hi0 = Larger(hi0, v0);
            hi1 = Larger(hi1, v1);
            lo0 = Smaller(lo0, v0);
            lo1 = Smaller(lo1, v1);
        }
        hi = Reduce(Larger(hi0, hi1), Larger);
        lo = Reduce(Smaller(lo0, lo1), Smaller);
    }
#endif
    for (; i < n; ++i) {
        hi = std::max(hi, b[i]);
        lo = std::min(lo, b[i]);
    }
    largest = hi;
    smallest = lo;
}

int32_t SmallestOf(const int32_t* b, int n)
{
    int i = 0;
    int32_t m = b[0];
#ifdef __SSE2__
    if (n >= 8) {
        __m128i m0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        __m128i m1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4));
        for (i = 8; i + 8 <= n; i += 8) {
            m0 = Smaller(m0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
            m1 = Smaller(m1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4)));
        }
        m = Reduce(Smaller(m0, m1), Smaller);
    }
#endif
    for (; i < n; ++i)
        m = std::min(m, b[i]);
    return m;
}

// Index of the first of the n values that equals v (v is among them).
int FirstIndexOf(const int32_t* b, int n, int32_t v)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i value = _mm_set1_epi32(v);
    for (; i + 8 <= n; i += 8) {
        const __m128i e0 = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), value);
        const __m128i e1 = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4)), value);
        // One bit per lane, the lower four values in bits 0 to 3. Matches at offsets 2 and 5 give
        // binary 100100, whose lowest set bit yields 2, the first match.
        const int hits = _mm_movemask_ps(_mm_castsi128_ps(e0)) | (_mm_movemask_ps(_mm_castsi128_ps(e1)) << 4);
        if (hits)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    // The last index is returned without a comparison, which is why v has to be among the values.
    while (i < n - 1 && b[i] != v)
        ++i;
    return i;
}

}  // namespace

void PitchTracker::Configure(const WAVEFORMATEX& format, int16_t hint)
{
    mRate = static_cast<int32_t>(format.nSamplesPerSec);
    mHint = hint;
    mSamplesPerMs = static_cast<int16_t>(std::floor(static_cast<float>(mRate) * 0.001f));
    // At 16000 Hz without a hint the lags start at 36, end before 266 and use a window of 80
    // samples, so 230 sums and 346 samples are needed.
    if (hint == 0) {
        mMinLag = static_cast<int16_t>(mRate / 440);
        mMaxLag = static_cast<int16_t>(mRate / 60);
        mWindow = static_cast<int16_t>(5 * mSamplesPerMs);
    } else {
        // The range reaches a factor of 2.1 to both sides of the hint, a little over an octave. At
        // 16000 Hz a hint of 110 gives lags from 69 up to 305 and a window of 145, one period of
        // the hint.
        const float r = static_cast<float>(mRate);
        mMaxLag = static_cast<int16_t>(std::floor(r / (hint / 2.1)));
        mMinLag = static_cast<int16_t>(std::floor(r / (hint * 2.1)));
        mWindow = static_cast<int16_t>(std::floor(r / hint));
    }
    mLagCount = static_cast<int16_t>(mMaxLag - mMinLag);
    mRequiredLength = static_cast<int16_t>(mMaxLag + mWindow);
    mFormat = format;
    // One sum per lag and room for the sums routine to write past the last one.
    const size_t lags = static_cast<size_t>(std::max(0, static_cast<int>(mLagCount)));
    mAmdf.assign(lags + kAmdfSlack, 0);
    // The frame is copied into a buffer with room for the routine to read past its end.
    mFrame.assign(static_cast<size_t>(std::max(0, static_cast<int>(mRequiredLength))) + kAmdfSlack, 0);
    mCandidates.clear();
}

// Needs at least one lag, which both callers check. The search overwrites valleys in a working
// copy, so the sums themselves stay intact for GetAmdf.
void PitchTracker::FindCandidates()
{
    const int count = mLagCount;
    mWork.assign(mAmdf.begin(), mAmdf.begin() + count);
    std::vector<int32_t>& b = mWork;
    mCandidates.clear();
    mCurrentLag = 0;

    // The deepest valley is the first of the smallest sums.
    int32_t maximum, minimum;
    Extremes(b.data(), count, maximum, minimum);
    const int minIndex = FirstIndexOf(b.data(), count, minimum);
    // Raised only after the index search, which needs the real value. It keeps the division in
    // Choose defined; if all sums are zero, the ratio becomes 0 and the frame fails.
    if (minimum == 0)
        minimum = 1;
    mAmdfMax = maximum;
    mAmdfMin = minimum;
    mCurrentLag = static_cast<int16_t>(mMinLag + minIndex);
    mCandidates.push_back({mCurrentLag, 1.0f});

    // At least a quarter of the shortest lag is blanked around a valley, so ripples at its bottom
    // do not count as valleys of their own.
    const int m = mMinLag / 4;
    int k = minIndex;
    for (int round = 0; round < 4; ++round) {
        // Fill the valley just found and the slopes on both sides up to the neighbouring peaks.
        const int from = std::max(k - m, 0);
        const int to = std::min(k + m, count);
        for (int i = from; i < to; ++i)
            b[static_cast<size_t>(i)] = maximum;
        for (int j = from - 1; j >= 0; --j) {
            // A peak must exceed the two values beyond it, which steps over one-sample bumps. At
            // index 1 a single neighbour is left to compare; index 0 is never a peak.
            const bool peak = (j >= 2 && b[static_cast<size_t>(j - 2)] < b[static_cast<size_t>(j)] &&
                               b[static_cast<size_t>(j - 1)] < b[static_cast<size_t>(j)]) ||
                              (j == 1 && b[0] < b[1]);
            if (peak)
                break;
            b[static_cast<size_t>(j)] = maximum;
        }
        for (int j = to; j < count; ++j) {
            const bool peak = (j < count - 2 && b[static_cast<size_t>(j + 2)] < b[static_cast<size_t>(j)] &&
                               b[static_cast<size_t>(j + 1)] < b[static_cast<size_t>(j)]) ||
                              (j == count - 2 && b[static_cast<size_t>(j + 1)] < b[static_cast<size_t>(j)]);
            if (peak)
                break;
            b[static_cast<size_t>(j)] = maximum;
        }
        const int32_t c = SmallestOf(b.data(), count);
        const int valley = FirstIndexOf(b.data(), count, c);
        // The smallest value equals the maximum once no valley is left. The second test guards the
        // division for a flat curve.
        if (c == maximum || maximum - minimum <= 0)
            break;
        // With a maximum of 1000 and a minimum of 100, a valley of 150 scores 0.94 and is kept,
        // while 250 scores 0.83 and ends the search. Later valleys cannot be deeper, so stopping
        // at the first failure loses nothing.
        const float score = static_cast<float>(static_cast<double>(maximum - c) / (maximum - minimum));
        if (score < kCandidateScore)
            break;
        mCandidates.push_back({mMinLag + valley, score});
        k = valley;
    }
}

// The given values must belong to the configured lag range, since index 0 is read as the minimum
// lag. Too short an input or an empty range returns false and leaves the earlier state as it was.
bool PitchTracker::ChooseFromAmdf(const std::vector<int32_t>& amdf)
{
    if (mLagCount <= 0 || amdf.size() < static_cast<size_t>(mLagCount))
        return false;
    std::copy(amdf.begin(), amdf.begin() + mLagCount, mAmdf.begin());
    return Choose();
}

bool PitchTracker::Choose()
{
    FindCandidates();
    const double ratio = static_cast<double>(mAmdfMax) / mAmdfMin;
    mClarity = static_cast<float>(ratio);
    // A periodic frame has a deep valley: sums of 1000 and 100 give a ratio of 10 and pass, 1000
    // and 400 give 2.5 and fail. The clarity is stored in both cases.
    if (ratio < static_cast<double>(3.2f))
        return false;

    // Octave correction: a shorter candidate of which the chosen lag is (nearly) a multiple wins.
    if (mCurrentLag >= 2 * mMinLag) {
        PitchCandidate best = mCandidates.front();
        for (size_t i = 1; i < mCandidates.size() && mCandidates[i].score >= kCandidateScore; ++i)
            if (mCandidates[i].lag < best.lag)
                best = mCandidates[i];
        if (best.lag != mCurrentLag && best.lag > 0) {
            const int r = mCurrentLag % best.lag;
            // The remainder may miss a multiple from either side by less than a twelfth of the
            // shorter lag. For 200 against 101 the remainder is 99, two short of 101 and under the
            // limit of 8, so 101 wins; against 130 it is 70 and 200 stays.
            if (r < best.lag / 12 || best.lag - r < best.lag / 12) {
                // The winner goes to the front, where SmoothContour looks for the chosen lag. It
                // also keeps its old place, so the list can reach six entries.
                mCandidates.insert(mCandidates.begin(), best);
                mCurrentLag = static_cast<int16_t>(best.lag);
            }
        }
    }
    return true;
}

// Compares the summed magnitudes of the two halves of the frame; the second must exceed the first
// by more than half. Samples are widened first because -32768 has no positive 16-bit counterpart.
bool PitchTracker::IsRisingOnset(const int16_t* x) const
{
    const int half = mRequiredLength / 2;
    int64_t s1 = 0;
    int64_t s2 = 0;
    for (int i = 0; i < half; ++i)
        s1 += std::abs(static_cast<int32_t>(x[i]));
    for (int i = half; i < mRequiredLength; ++i)
        s2 += std::abs(static_cast<int32_t>(x[i]));
    return 1.5 * static_cast<double>(s1) < static_cast<double>(s2);
}

int PitchTracker::TrackFrame(const int16_t* x, const FrameStats& stats)
{
    // Weak or noisy frames skip the costly sums, so the clarity and the sums then still belong to
    // an earlier frame.
    bool voiced = stats.energy >= 400000.0f && stats.zeroCrossings < 50 && mLagCount > 0 && mMinLag > 0;
    if (voiced) {
        std::copy(x, x + mRequiredLength, mFrame.begin());
        AmdfSums(mFrame.data(), mMinLag, mLagCount, mWindow, mAmdf.data());
        voiced = Choose();
    }
    // The onset test applies to the shortest third of the lags, 36 to 111 in the default range at
    // 16000 Hz. A sudden rise in loudness there is not taken as voice.
    if (voiced && mCurrentLag - mMinLag < mLagCount / 3 && IsRisingOnset(x))
        voiced = false;
    if (!voiced || mCurrentLag < 1) {
        mCurrentLag = 0;
        mCandidates.clear();
        return 0;
    }
    return mRate / mCurrentLag;
}

void PitchTracker::SmoothContour(std::vector<FrameRecord>& f) const
{
    const int n = static_cast<int>(f.size());
    auto voiced = [&](int i) { return f[static_cast<size_t>(i)].pitch != 0; };
    auto firstLag = [&](int i) {
        const auto& c = f[static_cast<size_t>(i)].pitchCandidates;
        return c.empty() ? 0 : c.front().lag;
    };

    // 1. The lag range around the wave's mean lag.
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (voiced(i) && !f[static_cast<size_t>(i)].pitchCandidates.empty()) {
            sum += firstLag(i);
            ++count;
        }
    }
    if (count == 0)
        return;
    const int mean = static_cast<int>(sum / count);
    // A mean lag of 101 allows 48 to 212, further narrowed by the configured range.
    const int hi = std::min(static_cast<int>(mean * 2.1), static_cast<int>(mMaxLag));
    const int lo = std::max(static_cast<int>(mean / 2.1), static_cast<int>(mMinLag));

    // 2. Candidate choice against a running reference lag.
    int ref = 0;
    int g = 0;
    for (int i = 0; i < n; ++i) {
        FrameRecord& r = f[static_cast<size_t>(i)];
        if (r.pitch == 0 || r.pitchCandidates.empty())
            continue;
        // Starts a new reference when there is no anchor or the last accepted frame is more than
        // five back. The wave's mean counts as one value beside the usable lags of the next six
        // frames: 100 with 110 and 120 gives 110.
        if (g == 0 || i - g > 5) {
            int64_t s = mean;
            int k = 1;
            g = 0;
            int found = 0;
            for (int l = i + 1; l < std::min(i + 7, n) && found < 6; ++l) {
                if (!voiced(l) || f[static_cast<size_t>(l)].pitchCandidates.empty())
                    continue;
                const int lag = firstLag(l);
                if (lag < lo || lag > hi)
                    continue;
                s += lag;
                ++k;
                if (found == 0)
                    g = 2 * i - l;
                ++found;
            }
            ref = static_cast<int>(s / k);
        }
        auto passes = [&](int u) {
            // The allowed deviation grows with the distance from the anchor: at a reference of 104
            // it is 10 after one frame and 31 after three.
            return lo <= u && u <= hi &&
                   std::abs(u - ref) <= static_cast<int>(static_cast<float>(i - g) * kSmoothingTolerance * ref);
        };
        auto accept = [&](int u) {
            if (u != r.pitchCandidates.front().lag) {
                r.pitch = static_cast<int16_t>(u < 1 ? 0 : mRate / u);
                r.pitchCandidates.front().lag = u;
            }
            // The new lag weighs twice as much as the old reference, so 100 followed by 112 gives
            // 108. The reference follows a glide without jumping.
            ref = (ref + 2 * u) / 3;
            g = i;
        };
        int u = r.pitchCandidates.front().lag;
        if (passes(u)) {
            accept(u);
            continue;
        }
        int w = u;
        double bestRatio = -1.0;
        for (const PitchCandidate& c : r.pitchCandidates) {
            const int big = std::max(ref, c.lag);
            // Closeness is the smaller lag over the larger: at a reference of 100, a lag of 200
            // scores 0.5 and 98 scores 0.98.
            const double ratio = big > 0 ? static_cast<double>(std::min(ref, c.lag)) / big : 0.0;
            if (ratio > bestRatio) {
                bestRatio = ratio;
                w = c.lag;
            }
        }
        // No other candidate lies closer, so the frame becomes unvoiced. Reference and anchor
        // stay, which widens the tolerance for the next frame.
        if (w == u) {
            r.pitch = 0;
            continue;
        }
        if (passes(w)) {
            accept(w);
            continue;
        }
        r.pitch = 0;
        r.pitchCandidates.clear();
    }

    // 3. Isolated voiced frames go; gaps of one or two frames are bridged.
    enum class State { Looking, Start, Inside };
    State state = State::Looking;
    auto pitch = [&](int i) -> int16_t& { return f[static_cast<size_t>(i)].pitch; };
    int c = 0;
    while (c < n) {
        switch (state) {
        case State::Looking:
            if (pitch(c) == 0)
                ++c;
            else
                state = State::Start;
            break;
        case State::Start: {
            bool more = false;
            // Looking three frames ahead matches the longest gap bridged below: two empty frames
            // and the voiced one after them.
            for (int j = c + 1; j <= std::min(c + 3, n - 1); ++j)
                more = more || pitch(j) != 0;
            if (!more) {
                pitch(c) = 0;
                state = State::Looking;
            } else {
                state = State::Inside;
            }
            ++c;
            break;
        }
        case State::Inside: {
            while (c < n && pitch(c) != 0)
                ++c;
            if (c >= n)
                break;
            const int limit = std::min(c + 2, n - 1);
            int d = -1;
            for (int j = c + 1; j <= limit; ++j) {
                if (pitch(j) != 0) {
                    d = j;
                    break;
                }
            }
            if (d < 0) {
                // The frames up to limit are known to be empty, so the search resumes at the last
                // of them.
                c = limit;
                state = State::Looking;
                break;
            }
            // Straight interpolation between the voiced neighbours: 100, 0, 0, 130 gives a step of
            // 10 and fills in 110 and 120. Start has already moved past one frame, so c - 1 is a
            // valid index.
            const int delta = (static_cast<uint16_t>(pitch(d)) - static_cast<uint16_t>(pitch(c - 1))) / (d - c + 1);
            for (int j = 0; j < d - c; ++j)
                pitch(c + j) = static_cast<int16_t>(pitch(c + j - 1) + delta);
            c = d;
            break;
        }
        }
    }
}
