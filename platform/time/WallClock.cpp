#include "platform/time/WallClock.h"

#include "platform/time/Clock.h"

#include <mutex>

namespace platform {
namespace {

struct FixedTime {
    bool on = false;
    int64_t baseSeconds = 0;   // the calendar moment fixed by the test
    uint64_t baseClockMs = 0;  // the program's clock when it was fixed
    int offsetSeconds = 0;     // the fixed zone, east of universal time
};

std::mutex gMutex;
FixedTime gFixed;

FixedTime Fixed()
{
    std::lock_guard lock(gMutex);
    return gFixed;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1-12).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Seconds of universal-time calendar parts, with fields out of range carried over.
int64_t SecondsOfParts(const std::tm& p)
{
    int64_t year = int64_t{p.tm_year} + 1900;
    int64_t month = p.tm_mon;
    year += month >= 0 ? month / 12 : -((11 - month) / 12);
    month -= (month >= 0 ? month / 12 : -((11 - month) / 12)) * 12;
    const int64_t days = DaysFromCivil(year, static_cast<int>(month) + 1, 1) + p.tm_mday - 1;
    return days * 86400 + int64_t{p.tm_hour} * 3600 + int64_t{p.tm_min} * 60 + p.tm_sec;
}

// Universal-time calendar parts of `t`; the zone fields stay zero.
void PartsOfSeconds(int64_t t, std::tm* out)
{
    int64_t days = t / 86400;
    int64_t rest = t % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (the inverse of DaysFromCivil).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    *out = std::tm{};
    out->tm_year = static_cast<int>(y - 1900);
    out->tm_mon = m - 1;
    out->tm_mday = d;
    out->tm_hour = static_cast<int>(rest / 3600);
    out->tm_min = static_cast<int>(rest % 3600 / 60);
    out->tm_sec = static_cast<int>(rest % 60);
    out->tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    out->tm_yday = static_cast<int>(days - DaysFromCivil(y, 1, 1));
}

// The latest moment the program's calendar functions accept (the end of year 3000).
constexpr int64_t kLastMoment = 32535215999;

}  // namespace

int64_t CurrentTime()
{
    const FixedTime f = Fixed();
    if (!f.on)
        return static_cast<int64_t>(std::time(nullptr));
    const uint64_t now = Clock::NowMs();
    // A clock restarted below the base (a test switching the virtual clock again) stays at the base.
    const uint64_t elapsedMs = now > f.baseClockMs ? now - f.baseClockMs : 0;
    return f.baseSeconds + static_cast<int64_t>(elapsedMs / 1000);
}

bool LocalTime(int64_t t, std::tm* out)
{
    if (!out)
        return false;
    *out = std::tm{};
    if (t < 0 || t > kLastMoment)
        return false;
    const FixedTime f = Fixed();
    if (f.on) {
        PartsOfSeconds(t + f.offsetSeconds, out);
        return out->tm_year >= 70;
    }
    const std::time_t value = static_cast<std::time_t>(t);
    if (!localtime_r(&value, out)) {
        *out = std::tm{};
        return false;
    }
    return true;
}

int64_t MakeLocalTime(const std::tm& parts)
{
    const FixedTime f = Fixed();
    int64_t t = 0;
    if (f.on) {
        t = SecondsOfParts(parts) - f.offsetSeconds;
    } else {
        std::tm copy = parts;
        copy.tm_isdst = -1;
        t = static_cast<int64_t>(std::mktime(&copy));
    }
    return t < 0 || t > kLastMoment ? -1 : t;
}

void SetFixedLocalTime(int year, int month, int day, int hour, int minute, int second, int utcOffsetSeconds)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const uint64_t now = Clock::NowMs();
    std::lock_guard lock(gMutex);
    gFixed.on = true;
    gFixed.offsetSeconds = utcOffsetSeconds;
    gFixed.baseSeconds = SecondsOfParts(parts) - utcOffsetSeconds;
    gFixed.baseClockMs = now;
}

void ClearFixedLocalTime()
{
    std::lock_guard lock(gMutex);
    gFixed = FixedTime{};
}

bool IsFixedLocalTime() { return Fixed().on; }

}  // namespace platform
