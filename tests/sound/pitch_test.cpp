#include "sound/analysis/PitchTracker.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

namespace {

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

FrameRecord Voiced(int16_t pitch, int lag)
{
    FrameRecord r;
    r.pitch = pitch;
    r.notAnalysed = 0;
    r.pitchCandidates = {{lag, 1.0f}};
    return r;
}

}  // namespace

TEST(PitchTracker, LagRanges)
{
    struct Case {
        DWORD rate;
        int lo, hi, window, required;
    } cases[] = {{22050, 50, 367, 110, 477}, {11025, 25, 183, 55, 238}, {44100, 100, 735, 220, 955}, {8000, 18, 133, 40, 173}};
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
    EXPECT_EQ(Lags(t), (std::vector<int32_t>{110, 331, 220}));
    EXPECT_EQ(t.GetCandidates()[0].score, 1.0f);
    EXPECT_EQ(t.GetCurrentLag(), 110);
}

TEST(PitchTracker, OctaveCorrectionOfA300HzSine)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    const auto x = soundtest::Sine(300, 8000, 22050, 477);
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
    amdf.assign(amdf.size(), 16);
    amdf[60] = 5;
    EXPECT_FALSE(t.ChooseFromAmdf(amdf));
    EXPECT_FLOAT_EQ(t.GetClarity(), 3.2f);
}

TEST(PitchTracker, RisingOnsetIsUnvoiced)
{
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    // A 400 Hz tone (lag 55, near the short end) that starts half way through the frame.
    auto x = soundtest::Sine(400, 12000, 22050, 477);
    for (int i = 0; i < 200; ++i)
        x[static_cast<size_t>(i)] = static_cast<int16_t>(x[static_cast<size_t>(i)] / 20);
    FrameStats s = Loud(x, 220);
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
    EXPECT_EQ(f[6].pitch, 22050 / 201);
    EXPECT_EQ(f[6].pitchCandidates[0].lag, 201);
}

TEST(PitchTracker, AmdfSumsAreExactForLoudFrames)
{
    // Full-scale noise: differences of up to 65535 must be summed exactly.
    PitchTracker t;
    t.Configure(MakePcmFormat(22050, 16), 0);
    auto x = soundtest::Noise(32767, 477, 5);
    x[3] = -32768;
    x[60] = 32767;
    FrameStats s = Loud(x, 220);
    s.zeroCrossings = 10;
    s.energy = 1e9f;
    t.TrackFrame(x.data(), s);
    const auto& a = t.GetAmdf();
    for (int i = 0; i < t.GetLagCount(); ++i) {
        int32_t sum = 0;
        for (int j = 0; j < t.GetWindow(); ++j)
            sum += std::abs(x[static_cast<size_t>(j)] - x[static_cast<size_t>(j + t.GetMinimumLag() + i)]);
        ASSERT_EQ(a[static_cast<size_t>(i)], sum) << i;
    }
}
