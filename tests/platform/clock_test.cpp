/*
 * Checks that the tick count follows a virtual clock through advances and sleeps; both tests
 * switch that shared clock off again at their end.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced)
{
    platform::Clock::UseVirtual(true, 1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    platform::Clock::AdvanceVirtual(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    Sleep(1000);  // moves the virtual clock, does not block
    EXPECT_EQ(platform::Clock::NowMs(), 2250u);
    platform::Clock::UseVirtual(false);
}

TEST(Clock, TickCountWrapsAt32Bits)
{
    // 2^32 + 5 leaves 5 in the low 32 bits.
    platform::Clock::UseVirtual(true, (uint64_t{1} << 32) + 5);
    EXPECT_EQ(GetTickCount(), 5u);
    platform::Clock::UseVirtual(false);
}
