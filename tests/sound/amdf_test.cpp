/*
 * Checks the AMDF routines against a plain loop: for each lag from `first` on, the sum of the
 * absolute differences between n samples and the n samples that lie that lag further on. Random
 * frames of several shapes and loudness ranges go through every routine the processor offers, and
 * the results must match to the last unit. Callers have to give both the sample buffer and the
 * output buffer kAmdfSlack extra elements.
 */
#include "sound/analysis/AmdfSums.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

const AmdfRoutine kRoutines[] = {AmdfRoutine::Plain, AmdfRoutine::Sse2, AmdfRoutine::Avx2, AmdfRoutine::Avx512};

// The samples are promoted to int before the subtraction, so even 32767 - (-32768) = 65535 is
// exact. The highest index read is first + lags + n - 2.
std::vector<int32_t> Expected(const std::vector<int16_t>& x, int first, int lags, int n)
{
    std::vector<int32_t> out(static_cast<size_t>(lags));
    for (int i = 0; i < lags; ++i) {
        int64_t sum = 0;
        for (int j = 0; j < n; ++j)
            sum += std::abs(x[static_cast<size_t>(j)] - x[static_cast<size_t>(j + first + i)]);
        out[static_cast<size_t>(i)] = static_cast<int32_t>(sum);
    }
    return out;
}

// Samples between lo and hi, followed by the slack the routines may read (filled with values
// far outside that range, which must not matter).
std::vector<int16_t> Frame(std::mt19937& gen, int count, int lo, int hi)
{
    std::uniform_int_distribution<int> d(lo, hi);
    std::vector<int16_t> x(static_cast<size_t>(count + kAmdfSlack));
    for (int i = 0; i < count + kAmdfSlack; ++i)
        x[static_cast<size_t>(i)] = static_cast<int16_t>(i < count ? d(gen) : (i % 2 ? 32767 : -32768));
    return x;
}

void ExpectAllRoutines(const std::vector<int16_t>& x, int first, int lags, int n, const char* what)
{
    const auto expected = Expected(x, first, lags, n);
    for (AmdfRoutine r : kRoutines) {
        if (!AmdfRoutineAvailable(r))
            continue;
        // No sum of absolute values can be -1, so a lag that a routine leaves unwritten shows up.
        // The slack at the end may be overwritten and is cut off before the comparison.
        std::vector<int32_t> out(static_cast<size_t>(lags + kAmdfSlack), -1);
        AmdfSums(r, x.data(), first, lags, n, out.data());
        out.resize(static_cast<size_t>(lags));
        ASSERT_EQ(out, expected) << what << ": routine " << static_cast<int>(r) << ", first " << first << ", lags "
                                 << lags << ", window " << n;
    }
}

}  // namespace

TEST(AmdfSums, EveryRoutineGivesTheExactSumsOnRandomFrames)
{
    // Window and lag ranges of the system's rates, and odd sizes around the vector widths.
    struct Shape {
        int first, lags, n;
    } shapes[] = {{50, 317, 110}, {25, 158, 55}, {100, 635, 220}, {18, 115, 40}, {1, 1, 1},   {3, 2, 7},
                  {5, 3, 8},      {7, 5, 9},     {9, 6, 15},      {11, 7, 16},   {13, 9, 17}, {2, 33, 31}};
    // Quiet and loud frames: the loud ones have samples 32768 or more apart.
    struct Range {
        // The largest possible difference is hi - lo: 32767 for -16384 to 16383, which still fits
        // a signed 16-bit value, and 32768 for the range one wider, which does not.
        int lo, hi;
        const char* what;
    } ranges[] = {{-300, 300, "quiet"},
                  {-16384, 16383, "largest narrow span"},
                  {-16384, 16384, "just too wide"},
                  {-32768, 32767, "full scale"},
                  {0, 32767, "positive"}};
    std::mt19937 gen(12);
    for (const Shape& s : shapes)
        for (const Range& r : ranges)
            for (int round = 0; round < 3; ++round)
                ExpectAllRoutines(Frame(gen, s.first + s.lags + s.n, r.lo, r.hi), s.first, s.lags, s.n, r.what);
}

TEST(AmdfSums, ExtremeDifferencesAreSummedExactly)
{
    // Alternating full-scale samples: every difference at lag 1 is 65535, at lag 2 it is 0.
    const int n = 110, first = 1, lags = 2;
    std::vector<int16_t> x(static_cast<size_t>(first + lags + n + kAmdfSlack));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<int16_t>(i % 2 ? 32767 : -32768);
    for (AmdfRoutine r : kRoutines) {
        if (!AmdfRoutineAvailable(r))
            continue;
        std::vector<int32_t> out(static_cast<size_t>(lags + kAmdfSlack));
        AmdfSums(r, x.data(), first, lags, n, out.data());
        EXPECT_EQ(out[0], 65535 * n) << static_cast<int>(r);
        EXPECT_EQ(out[1], 0) << static_cast<int>(r);
    }
}

TEST(AmdfSums, PlainAndBaselineRoutinesAreAlwaysThere)
{
    EXPECT_TRUE(AmdfRoutineAvailable(AmdfRoutine::Plain));
#if defined(__x86_64__)
    // SSE2 belongs to the x86-64 baseline, so every such processor has it.
    EXPECT_TRUE(AmdfRoutineAvailable(AmdfRoutine::Sse2));
#endif
    // Whatever routine is picked as best must also be one this machine can run.
    EXPECT_TRUE(AmdfRoutineAvailable(BestAmdfRoutine()));
}
