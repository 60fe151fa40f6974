// Today's date and time in the formats the program stores and shows (local time).
#pragma once

#include "platform/windef.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

struct DateTimeParts {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The year is the library's year count + 1900, or + 2000 when that count is 69 or less. True.
bool GetCurrentDateTime(DateTimeParts& parts);
// "%04d-%02d-%02d" and "%02d:%02d:%02d", each bounded by its buffer's size. True.
bool FormatDateTime(const DateTimeParts& parts, char* date, std::size_t dateSize, char* time, std::size_t timeSize);
// Today as "YYYYMMDD" (the game-score date); returns 0.
int GetTodayCompact(char* buffer, std::size_t size);
// Today as "YYYY-MM-DD".
void FormatTodayIso(char* buffer, std::size_t size);

// Loads a string of the interface language's resource module by number.
using ResourceStringLoader = std::function<std::string(UINT id)>;
// First string id of the month names (January); December is 35373.
constexpr UINT kFirstMonthNameId = 35362;
// "<month name> <year>" of this month, the name from the resource strings (empty when the month is
// out of range).
void FormatMonthYear(char* buffer, std::size_t size, const ResourceStringLoader& loadString);

namespace datehelpers {
// The pieces of a fixed-width text form of the time ("Wed Mar  5 10:00:00 2002"): year, two-digit
// month (a month name not found gives "01") and two-digit day. Used by the functions above.
void SplitTimeText(const char* text, std::string& year, std::string& month, std::string& day);
// Replaces the clock that the date functions read (tests); an empty function restores time().
void SetNowSource(std::function<std::time_t()> source);
}  // namespace datehelpers
