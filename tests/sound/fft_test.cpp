/*
 * Checks the fixed-point transform against two references: a direct DFT in double precision,
 * matched within a tolerance, and an integer split-radix version, matched exactly. Both get their
 * input from Windowed, which repeats the windowing and zero padding on the test's side, so Setup
 * has to run first to provide window and sizes. Results are read in two ways: Run fills the
 * caller's array with n/2 - 1 powers from bin 0 up, while GetPower also reaches the last two bins,
 * up to n/2.
 */
#include "sound/analysis/FixedPointFft.h"

#include "SplitRadixReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

// |X[k]|^2 / N^2 of the frame as the transform sees it (windowed and zero-padded), in double.
std::vector<double> ReferencePower(const std::vector<int16_t>& work, int n)
{
    // A real signal has a mirrored spectrum, so bins 0 to n/2 say everything; the direct sum takes
    // n steps for each.
    std::vector<double> p(static_cast<size_t>(n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k) {
        std::complex<double> x = 0;
        for (int i = 0; i < n; ++i)
            x += static_cast<double>(work[static_cast<size_t>(i)]) * std::polar(1.0, -2 * M_PI * k * i / n);
        // Dividing by n before squaring is what brings in the factor 1 / N^2.
        p[static_cast<size_t>(k)] = std::norm(x / static_cast<double>(n));
    }
    return p;
}

std::vector<int16_t> Windowed(const FixedPointFft& fft, const std::vector<int16_t>& s)
{
    // The vector has the transform's size and starts as zeros, so whatever lies past the frame
    // length is the padding. The sample vector must hold at least one frame.
    std::vector<int16_t> w(static_cast<size_t>(fft.GetTransformSize()), 0);
    for (int j = 0; j < fft.GetFrameLength(); ++j)
        w[static_cast<size_t>(j)] = static_cast<int16_t>((s[static_cast<size_t>(j)] * fft.GetWindow()[j]) >> 14);
    return w;
}

}  // namespace

TEST(FixedPointFft, SizesAndBinCounts)
{
    struct Case {
        // The size is the next power of two, but at least 128, and the bins are size / 2 - 1: a
        // frame of 129 needs 256 and gives 127. A frame above 1024 is refused with zeros.
        int length, size, bins;
    } cases[] = {{110, 128, 63},  {128, 128, 63},    {129, 256, 127}, {220, 256, 127},
                 {441, 512, 255}, {1024, 1024, 511}, {1025, 0, 0}};
    for (const Case& c : cases) {
        FixedPointFft fft;
        EXPECT_EQ(fft.Setup(c.length), c.bins) << c.length;
        EXPECT_EQ(fft.GetTransformSize(), c.size) << c.length;
    }
    FixedPointFft none;
    none.Setup(2000);
    std::vector<int16_t> s(2000, 100);
    std::vector<int32_t> out(8, -1);
    // After a refused Setup, Run must report 0 powers and leave the output alone, which the -1
    // shows.
    EXPECT_EQ(none.Run(s.data(), out.data()), 0);
    EXPECT_EQ(out[0], -1);
}

TEST(FixedPointFft, HammingWindowInQ14IsSymmetric)
{
    for (int length : {110, 220, 441}) {
        FixedPointFft fft;
        fft.Setup(length);
        const int16_t* w = fft.GetWindow();
        // The ends of a Hamming window are 0.08: 0.08 * 16384 = 1310.7, rounded to 1311.
        EXPECT_EQ(w[0], 1311);
        EXPECT_EQ(w[length - 1], 1311);
        for (int i = 0; i < length; ++i) {
            EXPECT_EQ(w[i], w[length - 1 - i]) << length << " " << i;
            EXPECT_GE(w[i], 1311);
            EXPECT_LE(w[i], 16384);
        }
        // Only an odd length has a sample right on the peak. With an even length the two middle
        // samples lie on either side of it and stay slightly below 16384.
        if (length % 2) {
            EXPECT_EQ(w[length / 2], 16384);
        } else {
            EXPECT_GE(w[length / 2], 16370);
        }
    }
}

TEST(FixedPointFft, PadsShortFramesWithZeros)
{
    // Samples past the frame length must not reach the transform: a frame of 110 samples with
    // garbage behind it gives the powers of the frame padded with zeros.
    FixedPointFft fft;
    fft.Setup(110);
    std::vector<int16_t> s(2048, 30000);
    for (int i = 0; i < 110; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(1000 * std::sin(i * 0.3));
    std::vector<int32_t> out(63);
    fft.Run(s.data(), out.data());
    const auto ref = ReferencePower(Windowed(fft, s), 128);
    // Square roots turn powers into magnitudes, so one fixed tolerance suits strong and weak bins
    // alike.
    for (int k = 0; k < 63; ++k)
        EXPECT_NEAR(std::sqrt(out[static_cast<size_t>(k)]), std::sqrt(ref[static_cast<size_t>(k)]), 16.0) << k;
}

TEST(FixedPointFft, CosineOfKPeriodsLandsInBinK)
{
    // Checked against a double-precision DFT of the same windowed frame.
    for (int n : {128, 256, 512, 1024}) {
        // The last choice, n/2 - 3, is 61 for n = 128, near the upper end but still within the 63
        // bins that Run reports.
        for (int k : {1, 3, n / 8, n / 4, n / 2 - 3}) {
            FixedPointFft fft;
            fft.Setup(n);
            const double a = 20000;
            std::vector<int16_t> s(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(a * std::cos(2 * M_PI * k * i / n)));
            std::vector<int32_t> out(static_cast<size_t>(n / 2));
            fft.Run(s.data(), out.data());
            const auto ref = ReferencePower(Windowed(fft, s), n);
            const double got = fft.GetPower()[k];
            // One percent covers strong bins; the added 20 keeps the bound from shrinking to
            // nothing where the reference power is small.
            EXPECT_NEAR(got, ref[static_cast<size_t>(k)], 0.01 * ref[static_cast<size_t>(k)] + 20) << n << " " << k;
        }
    }
}

TEST(FixedPointFft, FlatWindowCosineGivesQuarterSquaredAmplitude)
{
    // The window is divided out of the samples, so that the transform sees a plain cosine.
    const int n = 256;
    FixedPointFft fft;
    fft.Setup(n);
    for (int k : {5, 32, 64, 100}) {
        const double a = 16000;
        std::vector<int16_t> s(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Divide the window out so that the windowed frame is a plain cosine of amplitude a.
            const double c = a * std::cos(2 * M_PI * k * i / n) * 16384.0 / fft.GetWindow()[i];
            s[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(std::lround(c), -32768L, 32767L));
        }
        // Keep only samples where dividing the window out stays in range.
        bool inRange = true;
        for (int i = 0; i < n; ++i)
            if (std::fabs(a * std::cos(2 * M_PI * k * i / n) * 16384.0 / fft.GetWindow()[i]) > 32767)
                inRange = false;
        if (!inRange)
            continue;
        std::vector<int32_t> out(127);
        fft.Run(s.data(), out.data());
        EXPECT_NEAR(out[k], (a / 2) * (a / 2), 0.01 * (a / 2) * (a / 2)) << k;
    }
}

// Shifts round toward minus infinity, so small negative residues never decay to 0: the error
// stays near 10 units of scaled magnitude, largest in the lowest bins.
TEST(FixedPointFft, MatchesDoublePrecisionDftOnRandomFullScaleFrames)
{
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> d(-32768, 32767);
    for (int length : {110, 220, 441, 1000}) {
        FixedPointFft fft;
        fft.Setup(length);
        const int n = fft.GetTransformSize();
        for (int round = 0; round < 3; ++round) {
            // The vector holds exactly one frame, shorter than the transform, so Run has no
            // samples to read beyond the frame length.
            std::vector<int16_t> s(static_cast<size_t>(length));
            for (auto& v : s)
                v = static_cast<int16_t>(d(gen));
            std::vector<int32_t> out(static_cast<size_t>(n / 2));
            fft.Run(s.data(), out.data());
            const auto ref = ReferencePower(Windowed(fft, s), n);
            // Goes through GetPower because the top bins, n/2 - 1 and n/2, are not in the array
            // that Run fills.
            for (int k = 0; k <= n / 2; ++k) {
                const double mag = std::sqrt(static_cast<double>(fft.GetPower()[k]));
                EXPECT_NEAR(mag, std::sqrt(ref[static_cast<size_t>(k)]), 16.0) << length << " bin " << k;
            }
        }
    }
}

TEST(FixedPointFft, EveryPowerIsTheSplitRadixScheduleExactly)
{
    // Frame lengths of every size, full-scale and quiet frames, the extremes of the 16-bit range.
    std::mt19937 gen(17);
    // Pairs such as 128 and 129 or 512 and 513 lie on either side of a change of transform size,
    // and 1 and 2 are almost all padding.
    for (int length : {1, 2, 100, 110, 128, 129, 220, 256, 300, 441, 512, 513, 1000, 1024}) {
        FixedPointFft fft;
        fft.Setup(length);
        const int n = fft.GetTransformSize();
        for (int amplitude : {32767, 3000, 40}) {
            std::uniform_int_distribution<int> d(-amplitude - 1, amplitude);
            for (int round = 0; round < 4; ++round) {
                std::vector<int16_t> s(static_cast<size_t>(length));
                // The last round keeps only the sign of the random value and uses the two
                // extremes, so at full scale each sample is -32768 or 32767, the hardest load for
                // the integer arithmetic.
                for (auto& v : s)
                    v = static_cast<int16_t>(round == 3 ? (d(gen) < 0 ? -amplitude - 1 : amplitude) : d(gen));
                std::vector<int32_t> out(static_cast<size_t>(fft.GetBinCount()));
                ASSERT_EQ(fft.Run(s.data(), out.data()), n / 2 - 1);
                const auto want = soundtest::SplitRadixPower(Windowed(fft, s));
                for (int k = 0; k <= n / 2; ++k)
                    ASSERT_EQ(fft.GetPower()[k], want[static_cast<size_t>(k)]) << length << " bin " << k;
                // The caller's array must agree with the internal powers bin for bin, with no
                // offset: entry 0 is bin 0.
                for (int k = 0; k < n / 2 - 1; ++k)
                    ASSERT_EQ(out[static_cast<size_t>(k)], want[static_cast<size_t>(k)]);
            }
        }
    }
}

TEST(FixedPointFft, ConstantGivesPowerAtDcAndZeroFrameGivesNothing)
{
    FixedPointFft fft;
    fft.Setup(256);
    std::vector<int16_t> s(256, 0);
    // The array starts at -1, so the zeros expected below can only have been written by Run.
    std::vector<int32_t> out(127, -1);
    fft.Run(s.data(), out.data());
    for (int k = 0; k < 127; ++k)
        EXPECT_EQ(out[static_cast<size_t>(k)], 0);
    s.assign(256, 8000);
    fft.Run(s.data(), out.data());
    const auto ref = ReferencePower(Windowed(fft, s), 256);
    // The window averages about 0.54, so the constant 8000 gives a magnitude near 4300 in bin 0.
    EXPECT_NEAR(out[0], ref[0], 0.01 * ref[0]);
    // The window spreads a constant over the lowest bins only; by bin 5 less than a hundredth of
    // the power may be left.
    EXPECT_GT(out[0], 100 * out[5]);
}
