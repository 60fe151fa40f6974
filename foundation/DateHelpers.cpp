/*
 * Reads the local time from one replaceable clock and formats it as dates. The functions for
 * today's date take a detour through text: the time is printed in a fixed-width form and
 * SplitTimeText cuts it apart by column, so TimeText and SplitTimeText must agree on the layout.
 * GetCurrentDateTime, and FormatMonthYear through it, use the numeric fields directly.
 * FormatDateTime reads no clock and prints the parts it is given.
 */
#include "foundation/DateHelpers.h"

#include "platform/time/WallClock.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

std::function<std::time_t()> gNow;

// Now on the program's one clock, which tests can fix (platform::SetFixedLocalTime).
std::tm LocalNow()
{
    const int64_t now = gNow ? static_cast<int64_t>(gNow()) : platform::CurrentTime();
    std::tm local{};
    platform::LocalTime(now, &local);
    return local;
}

// The C library's fixed-width form, with English names whatever the locale.
std::string TimeText(const std::tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The double modulo keeps the index in range for negative fields too: a tm_wday of -1 stays
    // -1, becomes 6 and picks "Sat". %3d supplies the space after the month as well as the day's
    // padding, which puts the day in columns 8 and 9.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[(t.tm_wday % 7 + 7) % 7],
                  months[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

void TodayPieces(std::string& year, std::string& month, std::string& day)
{
    // The clock is read once for all three pieces, so they can't straddle midnight.
    datehelpers::SplitTimeText(TimeText(LocalNow()).c_str(), year, month, day);
}

}  // namespace

void datehelpers::SetNowSource(std::function<std::time_t()> source) { gNow = std::move(source); }

void datehelpers::SplitTimeText(const char* text, std::string& year, std::string& month, std::string& day)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string t = text ? text : "";
    month = "01";
    // The length test keeps substr from throwing on short text; the month then stays "01".
    const std::string name = t.size() >= 7 ? t.substr(4, 3) : std::string();
    for (int i = 0; i < 12; ++i) {
        // Builds two digits from the index: March, i = 2, gives '0' and '3'; October, i = 9, gives
        // '1' and '0'.
        if (name == names[i])
            month = std::string(1, static_cast<char>('0' + (i + 1) / 10)) + static_cast<char>('0' + (i + 1) % 10);
    }
    // The day is space-padded in the text form; the stored forms want two digits.
    day = t.size() >= 10 ? t.substr(8, 2) : std::string("01");
    if (!day.empty() && day[0] == ' ')
        day[0] = '0';
    // Taken from the last space to the end, so the year may have any number of digits.
    const std::size_t lastSpace = t.rfind(' ');
    year = lastSpace == std::string::npos ? std::string() : t.substr(lastSpace + 1);
}

bool GetCurrentDateTime(DateTimeParts& parts)
{
    const std::tm t = LocalNow();
    parts.year = t.tm_year + (t.tm_year <= 69 ? 2000 : 1900);
    parts.month = t.tm_mon + 1;
    parts.day = t.tm_mday;
    parts.hour = t.tm_hour;
    parts.minute = t.tm_min;
    parts.second = t.tm_sec;
    return true;
}

bool FormatDateTime(const DateTimeParts& parts, char* date, std::size_t dateSize, char* time, std::size_t timeSize)
{
    // Either buffer may be null or of size 0 to get just the other text.
    if (date && dateSize)
        std::snprintf(date, dateSize, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    if (time && timeSize)
        std::snprintf(time, timeSize, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    return true;
}

int GetTodayCompact(char* buffer, std::size_t size)
{
    std::string year, month, day;
    TodayPieces(year, month, day);
    // Eight characters and the terminator need 9 bytes; a smaller buffer gets a cut but terminated
    // text.
    if (buffer && size)
        std::snprintf(buffer, size, "%s%s%s", year.c_str(), month.c_str(), day.c_str());
    return 0;
}

void FormatTodayIso(char* buffer, std::size_t size)
{
    std::string year, month, day;
    TodayPieces(year, month, day);
    if (buffer && size)
        std::snprintf(buffer, size, "%s-%s-%s", year.c_str(), month.c_str(), day.c_str());
}

void FormatMonthYear(char* buffer, std::size_t size, const ResourceStringLoader& loadString)
{
    if (!buffer || !size)
        return;
    DateTimeParts parts;
    GetCurrentDateTime(parts);
    std::string name;
    // The ids follow the month order, so March loads 35362 + 2 = 35364. Calling an empty
    // std::function would throw, hence the loadString test; the output is then a space and the
    // year.
    if (parts.month >= 1 && parts.month <= 12 && loadString)
        name = loadString(kFirstMonthNameId + static_cast<UINT>(parts.month - 1));
    std::snprintf(buffer, size, "%s %d", name.c_str(), parts.year);
}
