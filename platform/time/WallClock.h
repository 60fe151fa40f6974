// Calendar time on the program's one clock. By default it is the system's time of day and time
// zone; a test can fix the local date and time instead, and from then on calendar time moves on
// with the program's clock (the virtual clock in tests), in a fixed zone without daylight saving.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Seconds since 1 January 1970, 00:00:00 universal time (what time() answers).
int64_t CurrentTime();

// The local calendar parts of moment `t`, as localtime() fills them (tm_year counts from 1900,
// tm_mon from 0, tm_wday from Sunday). False, with `out` zeroed, for a moment before 1970 or one
// that the calendar cannot hold, as the program's run-time library refuses them.
bool LocalTime(int64_t t, std::tm* out);

// The moment of local calendar parts, as mktime() computes it: fields out of range are carried
// over (month 13 is January of the next year). -1 when the parts give no valid moment.
int64_t MakeLocalTime(const std::tm& parts);

// Fixes calendar time for tests: the local time becomes year-month-day hour:minute:second now,
// `utcOffsetSeconds` east of universal time, and moves on with the program's clock.
void SetFixedLocalTime(int year, int month, int day, int hour, int minute, int second, int utcOffsetSeconds = 0);
// Back to the system's time of day and zone.
void ClearFixedLocalTime();
bool IsFixedLocalTime();

}  // namespace platform
