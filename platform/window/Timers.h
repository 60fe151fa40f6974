// Window timers per (window, id). Setting an id again restarts its period; killing one also
// removes its queued WM_TIMER messages; a due timer queues at most one WM_TIMER at a time.
#pragma once

#include "platform/windef.h"

// The smallest repeat period; an elapse of 0 fires as soon as the loop runs, then repeats at this.
constexpr UINT USER_TIMER_MINIMUM = 10;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace platform {
// Kills every timer of a window (on destruction).
void KillWindowTimers(HWND hwnd);
bool TimerExists(HWND hwnd, UINT_PTR id);
}  // namespace platform
