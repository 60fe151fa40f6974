/*
 * Checks the platform layer's run-time functions: the seeded random generator, the millisecond
 * clock and MulDiv. The generator's state belongs to a thread, so the tests seed before drawing,
 * and a new thread begins as if seeded with 1. The clock test switches platform::Clock to virtual
 * time and has to switch it back, because that setting outlives the test.
 */
#include "platform/crt/Crt.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

namespace {

TEST(Crt, RandFollowsTheProgramsGeneratorFromSeedOne)
{
    // The first numbers of the generator the program's run-time library starts with.
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    platform::srand(1);
    for (const int value : expected) {
        EXPECT_EQ(platform::rand(), value);
    }
    // Seed 0 has its own sequence and is not taken as seed 1.
    platform::srand(0);
    EXPECT_EQ(platform::rand(), 38);
    EXPECT_EQ(platform::rand(), 7719);
}

TEST(Crt, RandStaysInRangeAndRepeatsPerSeed)
{
    // The seed has its top bit set, yet the numbers must stay between 0 and RandMax.
    platform::srand(0xDEADBEEF);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int value = platform::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::RandMax);
        first.push_back(value);
    }
    platform::srand(0xDEADBEEF);
    for (const int value : first) {
        ASSERT_EQ(platform::rand(), value);
    }
}

TEST(Crt, EachThreadStartsFromSeedOne)
{
    // This seed and draw must not reach the new thread, whose first number is still 41.
    platform::srand(12345);
    platform::rand();
    int other = -1;
    std::thread([&] { other = platform::rand(); }).join();
    EXPECT_EQ(other, 41);
}

TEST(Crt, ClockCountsMillisecondsOfTheProgramsClock)
{
    platform::Clock::UseVirtual(true, 5000);
    EXPECT_EQ(platform::clock(), 5000);
    platform::Clock::AdvanceVirtual(250);
    EXPECT_EQ(platform::clock(), 5250);
    EXPECT_EQ(platform::ClocksPerSec, 1000);
    platform::Clock::UseVirtual(false);
}

TEST(Crt, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int number, numerator, denominator, expected;
    };
    // A result of -1 can be a real value or mean failure. 65536*32768 is 2^31, too big for an int,
    // but halved it fits; 65536*65536/2 is 2^31 and does not.
    const Case cases[] = {
        {10, 96, 72, 13},  // 13.33: a 10-point font at 96 dpi
        {9, 96, 72, 12},
        {1, 1, 2, 1},    // 0.5 rounds up
        {-1, 1, 2, -1},  // -0.5 rounds down
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {1, -3, 2, -2},
        {-10, 96, -72, 13},
        {10, 96, -72, -13},
        {4, 1, 3, 1},
        {5, 1, 3, 2},
        {7, 0, 3, 0},
        {1, 1, 0, -1},        // no denominator
        {INT_MAX, 2, 1, -1},  // does not fit
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {65536, 65536, 2, -1},
        {65536, 32768, 2, 1 << 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << "*" << c.numerator << "/" << c.denominator;
    }
}

}  // namespace
