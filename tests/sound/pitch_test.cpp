/*
 * Checks pitch detection with synthetic input at three levels: whole sample frames through
 * TrackFrame, hand-made AMDF arrays through ChooseFromAmdf, and ready-made frame records through
 * SmoothContour. Each tracker is configured with a sample rate first, because the lag range and
 * window follow from it. The candidates, clarity and AMDF are read back from the tracker after a
 * call, so they describe the latest state it kept. ReferenceChoice repeats the selection
 * independently and is compared with the tracker on random arrays.
 */
#include "sound/analysis/PitchTracker.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Measures only the first n samples; callers pass 220 of 477, since the rest of the buffer is
// there for the lagged comparisons.
FrameStats Loud(const std::vector<int16_t>& x, int n)
{
    FrameStats s;
    s.Measure16(x.data(), n, 0);
    s.frameClass = 2;
    return s;
}

std::vector<int32_t> Lags(const PitchTracker& t)
{
    std::vector<int32_t> lags;
    for (const auto& c : t.GetCandidates())
        lags.push_back(c.lag);
    return lags;
}

// Pitch and lag are set independently, so a test must choose a matching pair itself, such as 100
// Hz and lag 220 at 22050 Hz.
FrameRecord Voiced(int16_t pitch, int lag)
{
    FrameRecord r;
    r.pitch = pitch;
    r.notAnalysed = 0;
    r.pitchCandidates = {{lag, 1.0f}};
    return r;
}

}  // namespace

// The upper lag is exclusive, so the lag count is hi - lo. A frame needs hi + window samples: at
// 22050 Hz, 367 + 110 = 477.
TEST(PitchTracker, LagRanges)
{
    struct Case {
        DWORD rate;
        int lo, hi, window, required;
    } cases[] = {
        {22050, 50, 367, 110, 477}, {11025, 25, 183, 55, 238}, {44100, 100, 735, 220, 955}, {8000, 18, 133, 40, 173}};
    for (const Case& c : cases) {
        PitchTracker t;
        t.Configure(MakePcmFormat(c.rate, 16), 0);
        EXPECT_EQ(t.GetMinimumLag(), c.lo) << c.rate;
        EXPECT_EQ(t.GetMaximumLag(), c.hi) << c.rate;
        EXPECT_EQ(t.GetWindow(), c.window) << c.rate;
        EXPECT_EQ(t.GetRequiredLength(), c.required) << c.rate;
        EXPECT_EQ(t.GetLagCount(), c.hi - c.lo);
    }
}

TEST(PitchTracker, SineOf200HzGivesThreeCandidates)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    const auto x = soundtest::Sine(200, 8000, 22050, 477);
    EXPECT_EQ(t.TrackFrame(x.data(), Loud(x, 220)), 200);
    // The period is 110.25 samples, so valleys lie near 110.25, 220.5 and 330.75. Lag 331 misses
    // its multiple by 0.25 and lag 220 by 0.5, which is why the longer lag ranks earlier.
    EXPECT_EQ(Lags(t), (std::vector<int32_t>{110, 331, 220}));
    EXPECT_EQ(t.GetCandidates()[0].score, 1.0f);
    EXPECT_EQ(t.GetCurrentLag(), 110);
}

TEST(PitchTracker, OctaveCorrectionOfA300HzSine)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    const auto x = soundtest::Sine(300, 8000, 22050, 477);
    // The period is 73.5 samples, so the deepest valley is at the whole lag 147, two periods.
    // Correction moves 74 to the front, and 22050 / 74 truncates to 297.
    EXPECT_EQ(t.TrackFrame(x.data(), Loud(x, 220)), 297);
    const auto lags = Lags(t);
    ASSERT_GE(lags.size(), 3u);
    EXPECT_EQ(lags[0], 74);
    EXPECT_EQ(lags[1], 147);
    // The corrected candidate also keeps its own place further down.
    EXPECT_EQ(std::count(lags.begin(), lags.end(), 74), 2);
}

TEST(PitchTracker, VoicingGateKeepsTheClarity)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    const auto x = soundtest::Sine(200, 8000, 22050, 477);
    t.TrackFrame(x.data(), Loud(x, 220));
    const float clarity = t.GetClarity();
    ASSERT_GT(clarity, 3.2f);
    FrameStats quiet = Loud(x, 220);
    // Energy alone closes the gate here. The candidates are cleared, but the clarity stays that of
    // the last frame that passed.
    quiet.energy = 399999.9f;
    EXPECT_EQ(t.TrackFrame(x.data(), quiet), 0);
    EXPECT_TRUE(t.GetCandidates().empty());
    EXPECT_EQ(t.GetClarity(), clarity);
    FrameStats noisy = Loud(x, 220);
    noisy.zeroCrossings = 50;
    EXPECT_EQ(t.TrackFrame(x.data(), noisy), 0);
    EXPECT_EQ(t.GetClarity(), clarity);
}

TEST(PitchTracker, ClarityThresholdIsTheSinglePrecision32)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    // A flat AMDF with one valley: maximum / minimum decides.
    std::vector<int32_t> amdf(static_cast<size_t>(t.GetLagCount()), 33);
    amdf[60] = 10;
    EXPECT_TRUE(t.ChooseFromAmdf(amdf));
    EXPECT_FLOAT_EQ(t.GetClarity(), 3.3f);
    // 16 / 5 is 3.2 in double precision, just below 3.2f widened to double (about 3.20000005), so
    // this frame must be unvoiced. Comparing in single precision would accept it.
    amdf.assign(amdf.size(), 16);
    amdf[60] = 5;
    EXPECT_FALSE(t.ChooseFromAmdf(amdf));
    EXPECT_FLOAT_EQ(t.GetClarity(), 3.2f);
}

namespace {

// Candidate search, clarity test and octave correction step by step as first defined.
struct Choice {
    bool voiced = false;
    float clarity = 0.0f;
    std::vector<int32_t> lags;
    std::vector<float> scores;
};

// Takes the array by value because the search overwrites visited valleys with the maximum; the
// caller still needs the original for the tracker.
Choice ReferenceChoice(std::vector<int32_t> b, int minLag)
{
    const int count = static_cast<int>(b.size());
    Choice r;
    int32_t maximum = b[0], minimum = b[0];
    int minIndex = 0;
    for (int i = 1; i < count; ++i) {
        // The strict comparison makes the first of several equal minima win, which matters for the
        // arrays full of ties.
        if (b[static_cast<size_t>(i)] < minimum) {
            minimum = b[static_cast<size_t>(i)];
            minIndex = i;
        } else if (b[static_cast<size_t>(i)] > maximum) {
            maximum = b[static_cast<size_t>(i)];
        }
    }
    // Keeps the clarity division below defined when a valley reaches zero.
    if (minimum == 0)
        minimum = 1;
    std::vector<PitchCandidate> c = {{minLag + minIndex, 1.0f}};
    const int m = minLag / 4;
    int k = minIndex;
    auto B = [&](int i) -> int32_t& { return b[static_cast<size_t>(i)]; };
    for (int round = 0; round < 4; ++round) {
        // Blanks the valley just used so it cannot be found again. With minLag 50, m is 12 and the
        // range runs from k - 12 to k + 11, clipped to the array.
        const int from = std::max(k - m, 0), to = std::min(k + m, count);
        for (int i = from; i < to; ++i)
            B(i) = maximum;
        // Goes on blanking up the valley's side until both next values are lower, which means the
        // slope now falls into another valley. The loop to the right mirrors this.
        for (int j = from - 1; j >= 0; --j) {
            if ((j >= 2 && B(j - 2) < B(j) && B(j - 1) < B(j)) || (j == 1 && B(0) < B(1)))
                break;
            B(j) = maximum;
        }
        for (int j = to; j < count; ++j) {
            if ((j < count - 2 && B(j + 2) < B(j) && B(j + 1) < B(j)) || (j == count - 2 && B(j + 1) < B(j)))
                break;
            B(j) = maximum;
        }
        int valley = 0;
        for (int i = 1; i < count; ++i)
            if (B(i) < B(valley))
                valley = i;
        // The second test prevents a division by zero: with only 0 and 1 in the array, the minimum
        // was raised to 1 and equals the maximum.
        if (B(valley) == maximum || maximum - minimum <= 0)
            break;
        // Depth relative to the deepest valley. With maximum 100 and minimum 10, a valley of 20
        // scores 80 / 90 = 0.889 and stays; 21 scores 0.878 and ends the search.
        const float score = static_cast<float>(static_cast<double>(maximum - B(valley)) / (maximum - minimum));
        if (score < 0.88)
            break;
        c.push_back({minLag + valley, score});
        k = valley;
    }
    const double ratio = static_cast<double>(maximum) / minimum;
    r.clarity = static_cast<float>(ratio);
    r.voiced = ratio >= static_cast<double>(3.2f);
    int current = c.front().lag;
    // Below twice the minimum lag, half the lag would fall outside the search range, so no octave
    // correction is tried.
    if (r.voiced && current >= 2 * minLag) {
        PitchCandidate best = c.front();
        for (size_t i = 1; i < c.size() && c[i].score >= 0.88; ++i)
            if (c[i].lag < best.lag)
                best = c[i];
        if (best.lag != current) {
            // Accepts the shortest candidate only if the current lag is nearly a multiple of it.
            // For 147 and 74 the rest is 73, one short of 74, and 1 < 74 / 12 = 6.
            const int rest = current % best.lag;
            if (rest < best.lag / 12 || best.lag - rest < best.lag / 12)
                c.insert(c.begin(), best);
        }
    }
    // Candidates are returned for unvoiced results too, and the comparison with the tracker relies
    // on that.
    for (const PitchCandidate& p : c) {
        r.lags.push_back(p.lag);
        r.scores.push_back(p.score);
    }
    return r;
}

}  // namespace

TEST(PitchTracker, CandidatesFromRandomAmdfsFollowTheStepwiseDefinition)
{
    // Periodic valleys with noise (many candidates), and small values full of ties.
    std::mt19937 gen(14);
    for (DWORD rate : {8000u, 11025u, 22050u, 44100u}) {
        PitchTracker t;
        t.Configure(MakePcmFormat(rate, 16), 0);
        const int lags = t.GetLagCount();
        for (int round = 0; round < 200; ++round) {
            // Odd rounds hold values from 5 to 8, so their ratio is at most 1.6 and they are
            // unvoiced; even rounds have valleys at multiples of the period.
            std::uniform_int_distribution<int> noise(0, round % 2 ? 3 : 4000), period(10, 200);
            const double p = period(gen);
            std::vector<int32_t> amdf(static_cast<size_t>(lags));
            for (int i = 0; i < lags; ++i) {
                const double shape = round % 2 ? 5 : 100000 * std::fabs(std::sin(M_PI * (i + t.GetMinimumLag()) / p));
                amdf[static_cast<size_t>(i)] = static_cast<int32_t>(shape) + noise(gen);
            }
            const Choice want = ReferenceChoice(amdf, t.GetMinimumLag());
            ASSERT_EQ(t.ChooseFromAmdf(amdf), want.voiced) << rate << " " << round;
            EXPECT_EQ(t.GetClarity(), want.clarity);
            EXPECT_EQ(Lags(t), want.lags) << rate << " " << round;
            std::vector<float> scores;
            for (const auto& c : t.GetCandidates())
                scores.push_back(c.score);
            EXPECT_EQ(scores, want.scores);
        }
    }
}

TEST(PitchTracker, RisingOnsetIsUnvoiced)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    // A 400 Hz tone (lag 55, near the short end) that starts half way through the frame.
    auto x = soundtest::Sine(400, 12000, 22050, 477);
    // At lags up to 90 the 110-sample window meets only quiet samples, while longer lags reach the
    // loud part. The sums are therefore small at the short end merely because of the onset.
    for (int i = 0; i < 200; ++i)
        x[static_cast<size_t>(i)] = static_cast<int16_t>(x[static_cast<size_t>(i)] / 20);
    FrameStats s = Loud(x, 220);
    // Set high so that low energy cannot be what rejects the frame.
    s.energy = 1e6f;
    EXPECT_EQ(t.TrackFrame(x.data(), s), 0);
    const auto steady = soundtest::Sine(400, 12000, 22050, 477);
    EXPECT_EQ(t.TrackFrame(steady.data(), Loud(steady, 220)), 22050 / 55);
}

TEST(PitchTracker, SmoothingDropsIsolatedFramesAndBridgesShortGaps)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    // Voiced 100 Hz run, one-frame gap, run at 120 Hz, then a three-frame gap and a lone frame.
    std::vector<FrameRecord> f;
    for (int i = 0; i < 4; ++i)
        f.push_back(Voiced(100, 220));
    f.push_back(FrameRecord());
    for (int i = 0; i < 4; ++i)
        f.push_back(Voiced(120, 184));
    for (int i = 0; i < 3; ++i)
        f.push_back(FrameRecord());
    for (int i = 0; i < 3; ++i)
        f.push_back(Voiced(120, 184));
    for (int i = 0; i < 3; ++i)
        f.push_back(FrameRecord());
    f.push_back(Voiced(120, 184));
    f.push_back(FrameRecord());
    f.push_back(FrameRecord());
    f.push_back(FrameRecord());
    t.SmoothContour(f);
    // The single gap at frame 4 gets the midpoint of 100 and 120 but no candidates. The
    // three-frame gap at 9 to 11 stays open, and the three-frame run from 12 survives.
    EXPECT_EQ(f[4].pitch, 110);
    EXPECT_TRUE(f[4].pitchCandidates.empty());
    for (int i = 9; i < 12; ++i)
        EXPECT_EQ(f[static_cast<size_t>(i)].pitch, 0) << i;
    EXPECT_EQ(f[12].pitch, 120);
    EXPECT_EQ(f[18].pitch, 0);  // isolated frame
}

TEST(PitchTracker, SmoothingWithoutVoicedFramesChangesNothing)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    std::vector<FrameRecord> f(5);
    t.SmoothContour(f);
    for (const auto& r : f)
        EXPECT_EQ(r.pitch, 0);
}

TEST(PitchTracker, SmoothingReplacesAnOctaveJumpByABetterCandidate)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    std::vector<FrameRecord> f;
    for (int i = 0; i < 12; ++i)
        f.push_back(Voiced(110, 200));
    // Frame 6 took the double lag first; its second candidate is the right one.
    f[6].pitch = 55;
    f[6].pitchCandidates = {{350, 1.0f}, {201, 0.95f}};
    t.SmoothContour(f);
    // The pitch is recomputed from the chosen lag, giving 109 rather than the neighbours' 110, and
    // that candidate moves to the front despite its lower score.
    EXPECT_EQ(f[6].pitch, 22050 / 201);
    EXPECT_EQ(f[6].pitchCandidates[0].lag, 201);
}

TEST(PitchTracker, AmdfSumsAreExactForLoudFrames)
{
    // Full-scale noise: differences of up to 65535 must be summed exactly.
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    auto x = soundtest::Noise(32767, 477, 5);
    // These two samples lie 57 apart, so lag 57 includes a difference of 65535, too large for 16
    // bits.
    x[3] = -32768;
    x[60] = 32767;
    FrameStats s = Loud(x, 220);
    // Noise crosses zero too often to pass the voicing gate, so both gate values are overridden to
    // get the AMDF computed.
    s.zeroCrossings = 10;
    s.energy = 1e9f;
    t.TrackFrame(x.data(), s);
    const auto& a = t.GetAmdf();
    for (int i = 0; i < t.GetLagCount(); ++i) {
        // Even 110 differences of 65535 add up to 7208850, well within 32 bits. The match also
        // requires the stored sums to remain unblanked after the candidate search.
        int32_t sum = 0;
        for (int j = 0; j < t.GetWindow(); ++j)
            sum += std::abs(x[static_cast<size_t>(j)] - x[static_cast<size_t>(j + t.GetMinimumLag() + i)]);
        ASSERT_EQ(a[static_cast<size_t>(i)], sum) << i;
    }
}
