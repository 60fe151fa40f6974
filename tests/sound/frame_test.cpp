/*
 * Tests the per-frame measurements and the analysis built on them. FrameStats yields energy and
 * zero crossings, NoiseThreshold sorts a frame into class 0, 1 or 2 from its energy and follows
 * the background level, and FrameAnalyzer turns samples and classified stats into a record of
 * level, pitch and spectrum. The analyzer has to be configured for a format first, and it carries
 * the previous frame's level over, so the order of its calls matters. The fast routines are
 * compared exactly with plain loops that spell out the arithmetic.
 */
#include "sound/analysis/FrameAnalyzer.h"
#include "sound/analysis/FrameStats.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <random>

TEST(FrameStats, ConstantFrameHasNoEnergyNorCrossings)
{
    std::vector<int16_t> x(220, -345);
    FrameStats s;
    // A class is set beforehand to show that measuring doesn't reset it; assigning it is the job
    // of Classify.
    s.frameClass = 2;
    s.Measure16(x.data(), 220, 7);
    EXPECT_EQ(s.energy, 0.0f);
    EXPECT_EQ(s.zeroCrossings, 0);
    EXPECT_EQ(s.frameIndex, 7);
    EXPECT_EQ(s.frameClass, 2);  // left as it was
}

TEST(FrameStats, EightBitAlternatingFrame)
{
    std::vector<int8_t> x(220);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (i % 2) ? -1 : 1;
    FrameStats s;
    s.Measure8(x.data(), 220, 0);
    // The mean is 0, so the sign flips at each of the 219 steps between 220 samples.
    EXPECT_EQ(s.zeroCrossings, 219);
    // 8-bit samples are measured on the 16-bit scale: a deviation of 1 counts as 256, and 256 *
    // 256 = 65536.
    EXPECT_EQ(s.energy, 65536.0f);
}

TEST(FrameStats, SixteenBitEnergyIsMeanSquaredDeviation)
{
    const std::vector<int16_t> x = {100, -100, 100, -100, 300, 300};
    FrameStats s;
    s.Measure16(x.data(), 6, 0);
    // mean 100: deviations 0, -200, 0, -200, 200, 200
    EXPECT_FLOAT_EQ(s.energy, 4 * 40000.0f / 6);
    // A deviation of 0 counts as positive, so the signs run + - + - + + and change four times.
    EXPECT_EQ(s.zeroCrossings, 4);
}

namespace {

// The frame statistics as first defined: the crossing count by its sign state, the energy as a
// single-precision sum in sample order.
FrameStats Reference16(const int16_t* x, int n, int32_t index)
{
    int64_t total = 0;
    for (int i = 0; i < n; ++i)
        total += x[i];
    // Integer division, so the mean loses its fraction toward zero; both the crossings and the
    // energy use this truncated value.
    const int32_t mean = static_cast<int32_t>(total / n);
    int crossings = 0;
    // The state starts with the sign of the first sample, so the first sample itself never counts
    // as a crossing.
    bool negative = x[0] - mean < 0;
    for (int i = 1; i < n; ++i) {
        const int32_t d = x[i] - mean;
        if (d < 0 && !negative) {
            ++crossings;
            negative = true;
        } else if (d >= 0 && negative) {
            ++crossings;
            negative = false;
        }
    }
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        // The deviation is wrapped to 16 bits before squaring, so the square is at most 2^30 and
        // fits int: 32767 with mean -10000 differs by 42767, which wraps to -22769. The crossing
        // count above uses the full difference.
        const int32_t d = static_cast<int16_t>(static_cast<uint16_t>(x[i] - mean));
        // Single-precision sums depend on the order of the additions, and the test compares for
        // equality, so this must stay a plain loop in sample order.
        sum += static_cast<float>(d * d);
    }
    FrameStats s;
    s.frameIndex = index;
    s.zeroCrossings = static_cast<int16_t>(crossings);
    s.energy = sum / static_cast<float>(n);
    return s;
}

}  // namespace

TEST(FrameStats, FramesMeasuredTogetherMatchTheSequentialDefinition)
{
    // Frame lengths of the system's rates and ones past the blocks the sums are formed in; frame
    // counts that leave partial groups; loud frames whose squares round in single precision.
    std::mt19937 gen(4);
    for (int n : {1, 2, 55, 110, 220, 255, 256, 257, 441, 600}) {
        for (int count : {1, 7, 8, 9, 21}) {
            for (int amplitude : {40, 9000, 32767}) {
                std::uniform_int_distribution<int> d(-amplitude - 1, amplitude);
                std::vector<int16_t> x(static_cast<size_t>(n * count));
                // The added third moves the mean away from zero; at the largest amplitude some
                // sums leave the 16-bit range and wrap in the cast.
                for (auto& v : x)
                    v = static_cast<int16_t>(d(gen) + amplitude / 3);
                // One element more than asked for serves as a guard behind the last frame.
                std::vector<FrameStats> got(static_cast<size_t>(count + 1));
                got.back().frameClass = 2;
                FrameStats::Measure16Frames(x.data(), n, count, 5, got.data());
                for (int k = 0; k < count; ++k) {
                    const FrameStats want = Reference16(x.data() + k * n, n, 5 + k);
                    const FrameStats& s = got[static_cast<size_t>(k)];
                    ASSERT_EQ(s.energy, want.energy) << n << " " << count << " " << k;
                    ASSERT_EQ(s.zeroCrossings, want.zeroCrossings) << n << " " << count << " " << k;
                    ASSERT_EQ(s.frameIndex, want.frameIndex);
                    FrameStats one;
                    // Measuring a single frame must give the same bits as measuring it within a
                    // group.
                    one.Measure16(x.data() + k * n, n, 5 + k);
                    ASSERT_EQ(one.energy, want.energy);
                    ASSERT_EQ(one.zeroCrossings, want.zeroCrossings);
                }
                // Nothing past the frames asked for is touched.
                EXPECT_EQ(got.back().frameClass, 2);
                EXPECT_EQ(got.back().energy, 0.0f);
            }
        }
    }
}

TEST(NoiseThreshold, BaseAndClassification)
{
    NoiseThreshold t;
    t.SetBase(16384);
    // The limits are fixed multiples of the base: twice for the low one, eight times for the high
    // one.
    EXPECT_EQ(t.GetLow(), 32768.0f);
    EXPECT_EQ(t.GetHigh(), 131072.0f);
    struct Case {
        float energy;
        int32_t cls;
    } cases[] = {{131072, 1}, {131073, 2}, {32768, 0}, {32769, 1}, {0, 0}};
    for (const Case& c : cases) {
        FrameStats s;
        s.energy = c.energy;
        EXPECT_EQ(t.Classify(s), c.cls) << c.energy;
        // Classify returns the class and also stores it in the stats, where the analyzer later
        // finds it.
        EXPECT_EQ(s.frameClass, c.cls);
    }
}

TEST(NoiseThreshold, UpdateFallsFastAndRisesSlowly)
{
    NoiseThreshold t;
    t.SetBase(50000);
    t.Update(200000);  // loud: no change
    EXPECT_EQ(t.GetBase(), 50000.0f);
    t.SetBase(200000);
    t.Update(10000);
    // A quieter frame pulls the base halfway down at once: (200000 + 10000) / 2 = 105000, and the
    // limits move with it.
    EXPECT_EQ(t.GetBase(), 105000.0f);
    EXPECT_EQ(t.GetHigh(), 840000.0f);
    t.SetBase(20000);
    t.Update(30000);
    // A louder frame moves the base by only a seventh of the difference: 20000 + 10000 / 7 =
    // 21428.57.
    EXPECT_NEAR(t.GetBase(), 21428.57, 0.01);
    EXPECT_NEAR(t.GetLow(), 2 * 21428.57, 0.02);
}

TEST(FrameAnalyzer, ConfigurationPerRate)
{
    struct Case {
        DWORD rate;
        int length, size, bins, spectrum, buffer;
    } cases[] = {{11025, 110, 128, 63, 37, 238}, {22050, 220, 256, 127, 60, 477}, {44100, 441, 512, 255, 60, 955}};
    for (const Case& c : cases) {
        FrameAnalyzer a;
        ASSERT_TRUE(a.Configure(MakePcmFormat(c.rate, 16), 0));
        EXPECT_EQ(a.GetFrameLength(), c.length);
        EXPECT_EQ(a.GetTransformSize(), c.size);
        EXPECT_EQ(a.GetBinCount(), c.bins);
        EXPECT_EQ(a.GetSpectrumLength(), c.spectrum);
        EXPECT_EQ(a.GetBufferLength(), c.buffer);
        EXPECT_TRUE(a.Matches(MakePcmFormat(c.rate, 16), 0));
        // The second argument of Configure is part of the identity, as are rate and sample width;
        // a difference in one of them means that the analyzer must be configured again.
        EXPECT_FALSE(a.Matches(MakePcmFormat(c.rate, 16), 150));
        EXPECT_FALSE(a.Matches(MakePcmFormat(c.rate, 8), 0));
    }
}

TEST(FrameAnalyzer, RefusesRatesWhoseFramesDoNotFit)
{
    // 48000 is the highest rate accepted, so 48001 is just over. At 50 Hz a hundredth of a second
    // is half a sample, which leaves a frame of length 0.
    for (DWORD rate : {96000u, 48001u, 50u, 0u}) {
        FrameAnalyzer a;
        EXPECT_FALSE(a.Configure(MakePcmFormat(rate, 16), 0)) << rate;
        EXPECT_FALSE(a.IsConfigured());
        // A refused format must not be remembered, or a later caller would take the analyzer as
        // ready for it.
        EXPECT_FALSE(a.Matches(MakePcmFormat(rate, 16), 0));
    }
    FrameAnalyzer a;
    EXPECT_TRUE(a.Configure(MakePcmFormat(48000, 16), 0));
    EXPECT_LE(a.GetBufferLength(), 2048);
}

TEST(FrameAnalyzer, PreEmphasisOfAConstant)
{
    // Each output is the sample less 61440 / 65536 = 0.9375 of the one before, so a constant keeps
    // a sixteenth: 16 gives 1, and 17 gives 1.06, cut to 1.
    struct Case {
        int16_t c, expected;
    } cases[] = {{16, 1}, {17, 1}, {-16, -1}, {0, 0}};
    for (const Case& c : cases) {
        std::vector<int16_t> x(8, c.c);
        FrameAnalyzer::PreEmphasis(x.data(), 8);
        for (int16_t v : x)
            EXPECT_EQ(v, c.expected) << c.c;
    }
}

TEST(FrameAnalyzer, PreEmphasisOfRandomSamplesFollowsTheShiftedProduct)
{
    std::mt19937 gen(9);
    std::uniform_int_distribution<int> d(-32768, 32767);
    std::vector<int16_t> x(477);
    for (auto& v : x)
        v = static_cast<int16_t>(d(gen));
    // Neighbouring extremes overflow 16 bits: 32767 + 0.9375 * 32768 = 63487, which wraps to
    // -2049. The routine must wrap in the same way and not saturate.
    x[10] = -32768;
    x[11] = 32767;
    x[20] = 32767;
    x[21] = -32768;
    std::vector<int16_t> want = x;
    for (size_t i = want.size() - 1; i >= 1; --i)
        want[i] =
            static_cast<int16_t>((static_cast<int64_t>(x[i]) * 65536 - 61440 * static_cast<int64_t>(x[i - 1])) >> 16);
    // The first sample has no predecessor and takes over the second one's result.
    want[0] = want[1];
    // Works in place, so the expected values had to be formed from the input before this call.
    FrameAnalyzer::PreEmphasis(x.data(), static_cast<int>(x.size()));
    EXPECT_EQ(x, want);
}

TEST(FrameAnalyzer, LogPowersAreTheFloatsOfTheLibraryLogarithm)
{
    // Every 32-bit power was checked once; here the edges, both vector lanes, odd lengths and a
    // random sample. A power of 0 or below gives 0.
    std::vector<int32_t> powers = {0, 1, 2, 3, 4, 5, 7, 8, 9, -1, 255, 256, 257, 65535, 65536, 65537, 2147483647};
    for (int b = 1; b < 31; ++b)
        for (int d : {-1, 0, 1})
            powers.push_back((1 << b) + d);
    std::mt19937 gen(2);
    std::uniform_int_distribution<int32_t> any(1, 2147483647), small(1, 100000);
    for (int i = 0; i < 200001; ++i)
        powers.push_back(i % 2 ? any(gen) : small(gen));
    // Starting one element later moves each power to the other vector lane and makes an even count
    // odd, so the leftover element is covered too.
    for (size_t start : {size_t{0}, size_t{1}}) {
        std::vector<float> out(powers.size() - start);
        FrameAnalyzer::LogPowers(powers.data() + start, static_cast<int>(out.size()), out.data());
        for (size_t i = 0; i < out.size(); ++i) {
            const int32_t p = powers[start + i];
            // The logarithm is taken in double and rounded once to float; the comparison is exact,
            // so a logarithm computed in float could fail it.
            ASSERT_EQ(out[i], p > 0 ? static_cast<float>(std::log(static_cast<double>(p))) : 0.0f) << p;
        }
    }
}

TEST(FrameAnalyzer, FrameRecordOfSilenceAndOfATone)
{
    FrameAnalyzer a;
    ASSERT_TRUE(a.Configure(MakePcmFormat(22050, 16), 0));
    a.Reset();
    // 477 samples is the analyzer's buffer length at this rate, more than twice the frame of 220
    // that the stats are measured on.
    const auto tone = soundtest::Sine(200, 8000, 22050, 477);
    FrameStats loud;
    loud.Measure16(tone.data(), 220, 0);
    // The class is set by hand in place of a threshold; with class 0 the frame would be skipped,
    // as the second half shows.
    loud.frameClass = 2;
    FrameRecord r;
    a.AnalyzeFrame16(tone.data(), r, loud);
    EXPECT_EQ(r.pitch, 200);
    EXPECT_EQ(r.notAnalysed, 0);
    ASSERT_EQ(r.spectrum.size(), 60u);
    // The first frame after a reset drops by its own level.
    EXPECT_FLOAT_EQ(r.levelDrop, -r.level);
    // The added 1 keeps the logarithm finite, so an energy of 0 gives level 0.
    EXPECT_NEAR(r.level, 10 * std::log10(loud.energy + 1.0), 1e-3);
    // 200 Hz lies in bin 2 (86 Hz per bin): the strongest of the spectrum's low bins.
    const auto top = std::max_element(r.spectrum.begin(), r.spectrum.end()) - r.spectrum.begin();
    EXPECT_EQ(top, 2);
    EXPECT_FALSE(r.pitchCandidates.empty());

    FrameStats quiet;
    quiet.frameClass = 0;
    quiet.energy = 10;
    FrameRecord s;
    // The samples are still the tone: the class alone decides that pitch and spectrum are left
    // out.
    a.AnalyzeFrame16(tone.data(), s, quiet);
    EXPECT_EQ(s.notAnalysed, 1);
    EXPECT_EQ(s.pitch, 0);
    EXPECT_EQ(s.pitchClarity, 0.0f);
    EXPECT_TRUE(s.spectrum.empty());
    // The drop is the previous level minus the current one. A skipped frame still gets a level,
    // here 10 * log10(11), about 10.4, from the energy in its stats.
    EXPECT_FLOAT_EQ(s.levelDrop, r.level - s.level);
}
