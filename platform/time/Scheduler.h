// Work that falls due at a time of the program's clock: window timers, and the virtual
// devices that finish after a duration. On the real clock the message pump asks for the next due
// time and runs what is due; on the virtual clock a test moves time and exactly the events that
// fall due run, in order of their due times (ties in order of scheduling).
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Scheduler {
public:
    using EventId = uint64_t;

    // Runs `work` once when the clock reaches `dueMs`. Returns an id for Cancel.
    static EventId Schedule(uint64_t dueMs, std::function<void()> work);
    static void Cancel(EventId id);

    // The earliest due time, or UINT64_MAX when nothing is scheduled.
    static uint64_t NextDue();

    // Runs every event due at or before `nowMs`, earliest first; returns how many ran.
    static int RunDue(uint64_t nowMs);

    // Drops everything (tests start clean).
    static void Clear();
};

}  // namespace platform
