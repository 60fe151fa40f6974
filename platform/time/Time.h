// The framework's calendar time: a moment in seconds since 1970 with its local calendar parts
// and strftime-like formatting. Formatting is locale-free: "%x" is always month/day/year as
// "MM/DD/YY" and the day and month names are English, as the program's texts expect.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <string>

class CTime {
public:
    CTime() = default;
    explicit CTime(int64_t time) : mTime(time) {}
    // A local date and time (month 1-12); fields out of range carry over as mktime() does.
    // An impossible moment gives -1, which formats as an empty text.
    CTime(int year, int month, int day, int hour, int minute, int second);

    // Now, on the program's one clock (fixed by tests through platform::SetFixedLocalTime).
    static CTime GetCurrentTime();

    int64_t GetTime() const { return mTime; }
    // The local calendar parts; false (parts zeroed) for a moment the calendar does not hold.
    bool GetLocalTm(std::tm* out) const;
    int GetYear() const;
    int GetMonth() const;  // 1-12
    int GetDay() const;    // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // Replaces the conversion specifications of `format` with the parts of this local time:
    // %a %A (day name), %b %B (month name), %c ("%x %X"), %d, %H, %I, %j, %m, %M, %p (AM/PM),
    // %S, %w, %x ("MM/DD/YY"), %X ("HH:MM:SS"), %y, %Y and %%. Any other "%" sequence is kept as
    // it stands. An invalid moment gives an empty text.
    std::string Format(const char* format) const;

    auto operator<=>(const CTime&) const = default;

private:
    int64_t mTime = 0;
};
