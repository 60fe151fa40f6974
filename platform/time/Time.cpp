/*
 * Converts between a count of seconds and local calendar parts, and builds formatted text from
 * those parts. The wall clock functions do the conversion in both directions, so a fixed test time
 * applies here too. Nothing is cached: each getter works the parts out again from the stored
 * seconds, while Format does so once for the whole text.
 */
#include "platform/time/Time.h"

#include "platform/time/WallClock.h"

#include <cstdio>

namespace {

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void AppendNumber(std::string& out, int value, int width)
{
    // The width is a minimum filled with zeros: 7 at width 2 gives "07", while 2024 at width 4
    // stays whole.
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    out += text;
}

// Appends the text of one conversion letter; false when the letter is not one of ours.
bool AppendField(std::string& out, char letter, const std::tm& t)
{
    switch (letter) {
    // The short name is the first three letters, so "Wednesday" gives "Wed".
    case 'a': out.append(kDayNames[t.tm_wday % 7], 3); return true;
    case 'A': out += kDayNames[t.tm_wday % 7]; return true;
    case 'b': out.append(kMonthNames[t.tm_mon % 12], 3); return true;
    case 'B': out += kMonthNames[t.tm_mon % 12]; return true;
    case 'c':
        AppendField(out, 'x', t);
        out += ' ';
        AppendField(out, 'X', t);
        return true;
    case 'd': AppendNumber(out, t.tm_mday, 2); return true;
    case 'H': AppendNumber(out, t.tm_hour, 2); return true;
    // Hours 0 and 12 both show as 12, and 13 shows as 01.
    case 'I': AppendNumber(out, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2); return true;
    // tm_yday counts from 0, so 1 January gives "001".
    case 'j': AppendNumber(out, t.tm_yday + 1, 3); return true;
    case 'm': AppendNumber(out, t.tm_mon + 1, 2); return true;
    case 'M': AppendNumber(out, t.tm_min, 2); return true;
    case 'p': out += t.tm_hour < 12 ? "AM" : "PM"; return true;
    case 'S': AppendNumber(out, t.tm_sec, 2); return true;
    case 'w': AppendNumber(out, t.tm_wday, 1); return true;
    case 'x':
        AppendNumber(out, t.tm_mon + 1, 2);
        out += '/';
        AppendNumber(out, t.tm_mday, 2);
        out += '/';
        // tm_year counts from 1900: 2005 is stored as 105 and gives "05".
        AppendNumber(out, t.tm_year % 100, 2);
        return true;
    case 'X':
        AppendNumber(out, t.tm_hour, 2);
        out += ':';
        AppendNumber(out, t.tm_min, 2);
        out += ':';
        AppendNumber(out, t.tm_sec, 2);
        return true;
    case 'y': AppendNumber(out, t.tm_year % 100, 2); return true;
    case 'Y': AppendNumber(out, t.tm_year + 1900, 4); return true;
    case '%': out += '%'; return true;
    default: return false;
    }
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    mTime = platform::MakeLocalTime(parts);
}

CTime CTime::GetCurrentTime() { return CTime(platform::CurrentTime()); }

bool CTime::GetLocalTm(std::tm* out) const { return platform::LocalTime(mTime, out); }

namespace {
// For a moment the calendar refuses, the parts stay zero, so the getters then answer year 1900,
// month 1 and day 0 rather than report a failure.
std::tm PartsOf(int64_t t)
{
    std::tm parts{};
    platform::LocalTime(t, &parts);
    return parts;
}
}  // namespace

int CTime::GetYear() const { return PartsOf(mTime).tm_year + 1900; }
int CTime::GetMonth() const { return PartsOf(mTime).tm_mon + 1; }
int CTime::GetDay() const { return PartsOf(mTime).tm_mday; }
int CTime::GetHour() const { return PartsOf(mTime).tm_hour; }
int CTime::GetMinute() const { return PartsOf(mTime).tm_min; }
int CTime::GetSecond() const { return PartsOf(mTime).tm_sec; }
int CTime::GetDayOfWeek() const { return PartsOf(mTime).tm_wday + 1; }

std::string CTime::Format(const char* format) const
{
    std::tm t{};
    if (!format || !GetLocalTm(&t))
        return std::string();
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // A lone '%' at the end is kept. Stopping here matters, because stepping on would put p on
        // the terminator and the loop would then run past it.
        if (!p[1]) {
            out += '%';
            break;
        }
        ++p;
        // AppendField adds nothing for an unknown letter, so both characters are put back: "%Q"
        // stays "%Q".
        if (!AppendField(out, *p, t)) {
            out += '%';
            out += *p;
        }
    }
    return out;
}
