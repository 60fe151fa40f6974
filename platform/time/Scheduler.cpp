/*
 * Keeps pending work in a map sorted by due time, with a second map from id to due time so that an
 * id alone is enough to cancel. One mutex guards both maps, and each change updates the two
 * together. RunDue takes events off the front one at a time.
 */
#include "platform/time/Scheduler.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Key {
    uint64_t due;
    Scheduler::EventId id;
    // Ids only grow, so equal due times keep their scheduling order and no two keys collide.
    bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
};

struct State {
    std::mutex mutex;
    std::map<Key, std::function<void()>> events;
    std::map<Scheduler::EventId, uint64_t> dueOf;
    Scheduler::EventId nextId = 1;
};

State& TheState()
{
    static State state;
    return state;
}

}  // namespace

Scheduler::EventId Scheduler::Schedule(uint64_t dueMs, std::function<void()> work)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    const EventId id = s.nextId++;
    s.events.emplace(Key{dueMs, id}, std::move(work));
    s.dueOf.emplace(id, dueMs);
    return id;
}

void Scheduler::Cancel(EventId id)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    auto it = s.dueOf.find(id);
    // An id that has run or was cancelled is no longer here, so cancelling it does nothing.
    if (it == s.dueOf.end())
        return;
    s.events.erase(Key{it->second, id});
    s.dueOf.erase(it);
}

uint64_t Scheduler::NextDue()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.events.empty() ? UINT64_MAX : s.events.begin()->first.due;
}

int Scheduler::RunDue(uint64_t nowMs)
{
    int ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            State& s = TheState();
            std::lock_guard lock(s.mutex);
            // The front is looked up afresh each round, so an event that running work adds with a
            // due time up to nowMs still runs in this call.
            if (s.events.empty() || s.events.begin()->first.due > nowMs)
                break;
            auto first = s.events.begin();
            work = std::move(first->second);
            s.dueOf.erase(first->first.id);
            s.events.erase(first);
        }
        // Run outside the lock: the work may schedule or cancel.
        work();
        ++ran;
    }
    return ran;
}

void Scheduler::Clear()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.events.clear();
    s.dueOf.clear();
}

}  // namespace platform
