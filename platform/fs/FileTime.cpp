/*
 * Converts between Unix time and 64-bit counts of 100-ns intervals stored as two 32-bit halves,
 * joining the halves again to compare or convert back.
 */
#include "platform/fs/FileTime.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;

uint64_t Ticks(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

}  // namespace

LONG CompareFileTime(const FILETIME* first, const FILETIME* second)
{
    // The joined values let the high half decide first; both pointers must be valid.
    const uint64_t a = Ticks(*first);
    const uint64_t b = Ticks(*second);
    if (a == b) {
        return 0;
    }
    return a < b ? -1 : 1;
}

namespace platform {

FILETIME UnixTimeToFileTime(int64_t seconds, uint32_t nanoseconds)
{
    const int64_t ticks = seconds * 10000000LL + nanoseconds / 100 + kEpochDifference;
    // Times before 1601 become 0, as the count is unsigned.
    const uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

int64_t FileTimeToUnixTime(const FILETIME& time)
{
    const int64_t ticks = static_cast<int64_t>(Ticks(time)) - kEpochDifference;
    // Round toward minus infinity for times before 1970.
    int64_t seconds = ticks / 10000000LL;
    // Division truncates toward zero: -1 tick gives 0 with remainder -1, corrected to second -1.
    if (ticks % 10000000LL < 0) {
        --seconds;
    }
    return seconds;
}

}  // namespace platform
