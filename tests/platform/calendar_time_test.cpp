/*
 * Checks calendar time while the clock is under the test's control. SetFixedLocalTime pins a local
 * moment, with an optional zone offset in seconds, and CurrentTime moves on from it as the virtual
 * clock advances; CTime turns such counts of seconds into parts and text. Both settings outlive a
 * single test, so the fixture clears them afterwards. The last test sets no fixed moment and
 * compares with the system's own zone.
 */
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "platform/time/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class CalendarTime : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::UseVirtual(true, 5000); }
    void TearDown() override
    {
        platform::ClearFixedLocalTime();
        platform::Clock::UseVirtual(false);
    }
};

TEST_F(CalendarTime, FixedLocalTimeFormatsTheUsageLogLine)
{
    platform::SetFixedLocalTime(2002, 3, 5, 10, 4, 9);
    EXPECT_EQ(CTime::GetCurrentTime().Format("Program Started %x %H %M %S \n"), "Program Started 03/05/02 10 04 09 \n");
}

TEST_F(CalendarTime, FixedTimeMovesWithTheProgramsClock)
{
    platform::SetFixedLocalTime(2006, 12, 31, 23, 59, 30);
    const int64_t start = platform::CurrentTime();
    // 30999 ms count as 30 s, just enough to take 23:59:30 over midnight into a new day, month and
    // year.
    platform::Clock::AdvanceVirtual(30999);  // whole seconds only
    EXPECT_EQ(platform::CurrentTime(), start + 30);
    EXPECT_EQ(CTime::GetCurrentTime().Format("%Y%m%d %H:%M:%S"), "20070101 00:00:00");
}

TEST_F(CalendarTime, EpochSecondsAndZoneOffset)
{
    platform::SetFixedLocalTime(1970, 1, 1, 0, 0, 0);
    EXPECT_EQ(platform::CurrentTime(), 0);
    EXPECT_EQ(CTime(0).Format("%x %X"), "01/01/70 00:00:00");
    // Two hours east of universal time: local midnight is 22:00 of the day before in universal time,
    // which lies before 1970 and is refused.
    platform::SetFixedLocalTime(2000, 1, 1, 0, 0, 0, 2 * 3600);
    // 946684800 is the start of 2000 in universal time; midnight two hours further east comes 7200
    // s sooner.
    EXPECT_EQ(platform::CurrentTime(), 946684800 - 7200);
    EXPECT_EQ(CTime(0).Format("%H:%M"), "02:00");
    EXPECT_EQ(CTime(2000, 1, 1, 0, 0, 0).GetTime(), 946684800 - 7200);
}

TEST_F(CalendarTime, PartsOfAKnownDate)
{
    platform::SetFixedLocalTime(2006, 11, 5, 13, 7, 0);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(now.GetYear(), 2006);
    EXPECT_EQ(now.GetMonth(), 11);
    EXPECT_EQ(now.GetDay(), 5);
    EXPECT_EQ(now.GetHour(), 13);
    EXPECT_EQ(now.GetMinute(), 7);
    EXPECT_EQ(now.GetSecond(), 0);
    // Days count from 1 here but from 0 in %w, so the same Sunday gives 1 and 0. For %j, the 304
    // days up to the end of October plus 5 make 309.
    EXPECT_EQ(now.GetDayOfWeek(), 1);  // a Sunday
    EXPECT_EQ(now.Format("%a %A %b %B %d %j %w %y %I %p"), "Sun Sunday Nov November 05 309 0 06 01 PM");
    EXPECT_EQ(now.Format("%c"), "11/05/06 13:07:00");
}

TEST_F(CalendarTime, EnglishMonthNamesWhateverTheLocale)
{
    platform::SetFixedLocalTime(2001, 1, 1, 0, 0, 0);
    const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) {
        const CTime t(2001, m, 15, 12, 0, 0);
        EXPECT_EQ(t.Format("%B"), names[m - 1]);
        EXPECT_EQ(t.Format("%b"), std::string(names[m - 1], 3));
    }
}

TEST_F(CalendarTime, MidnightAndNoonOnTheTwelveHourClock)
{
    platform::SetFixedLocalTime(2001, 1, 1, 0, 0, 0);
    // The twelve-hour clock has no hour 0, so both midnight and noon print as 12 and only the
    // suffix differs.
    EXPECT_EQ(CTime(2001, 1, 1, 0, 30, 0).Format("%I %p"), "12 AM");
    EXPECT_EQ(CTime(2001, 1, 1, 12, 30, 0).Format("%I %p"), "12 PM");
}

TEST_F(CalendarTime, OutOfRangeFieldsCarryOver)
{
    platform::SetFixedLocalTime(2001, 1, 1, 0, 0, 0);
    // Month 13 becomes January of the next year and month 0 December of the one before. 2001 has
    // no 29 February, so that day turns into 1 March; in 2004 the day exists, and its hour 24
    // opens 1 March.
    EXPECT_EQ(CTime(2001, 13, 1, 0, 0, 0).Format("%Y-%m-%d"), "2002-01-01");
    EXPECT_EQ(CTime(2001, 2, 29, 0, 0, 0).Format("%Y-%m-%d"), "2001-03-01");
    EXPECT_EQ(CTime(2004, 2, 29, 24, 0, 0).Format("%Y-%m-%d %H"), "2004-03-01 00");
    EXPECT_EQ(CTime(2001, 0, 1, 0, 0, 0).Format("%Y-%m-%d"), "2000-12-01");
}

TEST_F(CalendarTime, InvalidMomentsGiveEmptyTextAndUnknownSpecificationsStay)
{
    platform::SetFixedLocalTime(2001, 1, 1, 0, 0, 0);
    EXPECT_EQ(CTime(-1).Format("%Y"), "");
    // A moment before 1970 becomes -1, the same value that formats as empty text above.
    EXPECT_EQ(CTime(1960, 1, 1, 0, 0, 0).GetTime(), -1);
    std::tm parts{};
    EXPECT_FALSE(platform::LocalTime(-5, &parts));
    EXPECT_EQ(parts.tm_year, 0);
    // An unknown letter stays with its percent sign, a doubled sign becomes one, and a lone sign
    // at the end is kept.
    EXPECT_EQ(CTime(0).Format("%q 100%% %"), "%q 100% %");
}

TEST_F(CalendarTime, WithoutAFixedTimeTheSystemZoneIsUsed)
{
    ASSERT_FALSE(platform::IsFixedLocalTime());
    const int64_t t = 1162732020;  // 2006-11-05 13:07:00 universal time
    std::tm expected{};
    const std::time_t value = static_cast<std::time_t>(t);
    // The C library supplies the expected parts, so the test holds in whatever zone the machine is
    // set to.
    localtime_r(&value, &expected);
    std::tm parts{};
    ASSERT_TRUE(platform::LocalTime(t, &parts));
    EXPECT_EQ(parts.tm_hour, expected.tm_hour);
    EXPECT_EQ(parts.tm_mday, expected.tm_mday);
    // Turning the parts back into seconds must lead to the moment they came from.
    EXPECT_EQ(platform::MakeLocalTime(parts), t);
}

}  // namespace
