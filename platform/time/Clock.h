// The program's one clock: milliseconds from a monotonic source, or from a virtual clock that a
// test moves by hand. Timers, tick counts, message times and Sleep all read it.
#pragma once

#include "platform/windef.h"

#include <cstdint>

namespace platform {

class Clock {
public:
    // Milliseconds since the clock started (real) or since the virtual clock was switched on.
    static uint64_t NowMs();

    // Switches the virtual clock on (starting at `startMs`) or off.
    static void UseVirtual(bool on, uint64_t startMs = 0);
    static bool IsVirtual();

    // Moves the virtual clock forward; does nothing on the real clock.
    static void AdvanceVirtual(uint64_t ms);
};

}  // namespace platform

// Milliseconds since start, wrapping at 2^32 as the Windows call does.
DWORD GetTickCount();

// Blocks the calling thread; on the virtual clock it only moves the clock.
void Sleep(DWORD ms);
