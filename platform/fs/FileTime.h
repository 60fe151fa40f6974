// File times as the program's Windows calls hand them out: 100-ns intervals since 1601-01-01 UTC,
// split into two 32-bit halves.
#pragma once

#include "platform/windef.h"

#include <cstdint>

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
    constexpr bool operator==(const FILETIME&) const = default;
};

// -1, 0 or 1 as the first time is earlier, equal or later.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

namespace platform {

// Conversions between FILETIME and Unix time (seconds since 1970-01-01 UTC).
FILETIME UnixTimeToFileTime(int64_t seconds, uint32_t nanoseconds = 0);
int64_t FileTimeToUnixTime(const FILETIME& time);  // whole seconds, rounded down

}  // namespace platform
