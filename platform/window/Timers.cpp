/*
 * Turns timers into WM_TIMER messages in the message queue. SetTimer records the timer under its
 * window and id, and Arm schedules a single event for its due time. When that event runs, Fire
 * posts a tick and arms the next one, until KillTimer cancels it.
 */
#include "platform/window/Timers.h"

#include "platform/Immortal.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include <algorithm>
#include <map>
#include <utility>

namespace platform {
namespace {

// `due` is a point in time on Clock, in milliseconds; `period` is kept as requested and raised to
// the minimum only in Fire.
struct Timer {
    UINT period = 0;
    uint64_t due = 0;
    Scheduler::EventId event = 0;
};

using TimerKey = std::pair<uint32_t, UINT_PTR>;

// A window destroyed by a static object's destructor at exit still kills its timers here.
std::map<TimerKey, Timer>& Timers()
{
    static platform::Immortal<std::map<TimerKey, Timer>> timers;
    return *timers;
}

bool IsTimerTick(const MSG& m, HWND hwnd, UINT_PTR id)
{
    return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
}

void Arm(HWND hwnd, UINT_PTR id, uint64_t due);

void Fire(HWND hwnd, UINT_PTR id)
{
    auto it = Timers().find({hwnd.id, id});
    if (it == Timers().end())
        return;
    Timer& t = it->second;
    // One pending tick at a time, as the system coalesces them.
    if (!MessageQueue::Contains([&](const MSG& m) { return IsTimerTick(m, hwnd, id); })) {
        MSG m;
        m.hwnd = hwnd;
        m.message = WM_TIMER;
        m.wParam = id;
        m.time = static_cast<DWORD>(t.due);
        MessageQueue::Post(m);
    }
    const uint64_t period = std::max<UINT>(t.period, USER_TIMER_MINIMUM);
    // Counted from the due time, not from now, so small delays do not add up: due at 1000 with
    // period 100 and run at 1030, the next is 1100. Run at 1250 on the real clock, it is 1350; a
    // virtual clock still gets 1100.
    uint64_t next = t.due + period;
    const uint64_t now = Clock::NowMs();
    if (next <= now && !Clock::IsVirtual())
        next = now + period;  // fell behind on the real clock: no catching up
    Arm(hwnd, id, next);
}

void Arm(HWND hwnd, UINT_PTR id, uint64_t due)
{
    Timer& t = Timers()[{hwnd.id, id}];
    t.due = due;
    t.event = Scheduler::Schedule(due, [hwnd, id] { Fire(hwnd, id); });
}

}  // namespace

void KillWindowTimers(HWND hwnd)
{
    // Collected first, because KillTimer erases from the map being walked.
    std::vector<UINT_PTR> ids;
    for (const auto& [key, timer] : Timers())
        if (key.first == hwnd.id)
            ids.push_back(key.second);
    for (UINT_PTR id : ids)
        ::KillTimer(hwnd, id);
}

bool TimerExists(HWND hwnd, UINT_PTR id) { return Timers().count({hwnd.id, id}) != 0; }

}  // namespace platform

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    if (!IsWindow(hwnd))
        return 0;
    auto& timers = platform::Timers();
    auto it = timers.find({hwnd.id, id});
    if (it != timers.end()) {
        // Cancelled before the entry goes, since the event id is kept only there; a leftover event
        // would fire the new timer with the same key.
        platform::Scheduler::Cancel(it->second.event);
        timers.erase(it);
    }
    platform::Timers()[{hwnd.id, id}].period = elapseMs;
    platform::Arm(hwnd, id, platform::Clock::NowMs() + elapseMs);
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = platform::Timers();
    auto it = timers.find({hwnd.id, id});
    const bool existed = it != timers.end();
    if (existed) {
        platform::Scheduler::Cancel(it->second.event);
        timers.erase(it);
    }
    // Queued ticks of this timer go too, posted ones included; the others keep their order.
    platform::MessageQueue::RemoveIf([&](const MSG& m) { return platform::IsTimerTick(m, hwnd, id); });
    // Tells whether the timer itself was set, even if only queued ticks were removed.
    return existed ? TRUE : FALSE;
}
