/*
 * Keeps one process-wide FIFO of messages behind a mutex, filled by Post and emptied by Take,
 * RemoveIf or Clear. A thread that waits in WaitForPost sleeps either in the installed native wait
 * or on the condition variable. Post and WakeUp therefore both signal the variable and call the
 * wake hook, which covers either kind of sleep.
 */
#include "platform/window/MessageQueue.h"

#include "platform/window/WindowState.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct QueueState {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
    std::function<void()> wake;
    std::function<void(uint64_t)> nativeWait;  // UI thread only
};

QueueState& Q()
{
    static QueueState q;
    return q;
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last)
{
    if (hwnd && m.hwnd != hwnd)
        return false;
    // Both bounds 0 mean no filter, whereas 15 and 15 accept message 15 alone.
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

void MessageQueue::Post(const MSG& msg)
{
    // The hook is copied under the lock but called after it is released, so it may use the queue
    // itself; the mutex is not recursive.
    std::function<void()> wake;
    {
        std::lock_guard lock(Q().mutex);
        Q().messages.push_back(msg);
        wake = Q().wake;
    }
    Q().posted.notify_all();
    if (wake)
        wake();
}

std::optional<MSG> MessageQueue::Take(HWND hwnd, UINT first, UINT last, bool remove)
{
    std::optional<MSG> found;
    {
        std::lock_guard lock(Q().mutex);
        auto& messages = Q().messages;
        // Scans from the oldest message, so skipped ones keep their order.
        for (auto it = messages.begin(); it != messages.end(); ++it) {
            if (!Matches(*it, hwnd, first, last))
                continue;
            found = *it;
            if (remove)
                messages.erase(it);
            break;
        }
    }
    // The key state follows the input messages the program takes.
    if (found && remove)
        NoteInputRetrieved(*found);
    return found;
}

int MessageQueue::RemoveIf(const std::function<bool(const MSG&)>& match)
{
    // `match` runs with the lock held and must not call back into MessageQueue.
    std::lock_guard lock(Q().mutex);
    auto& messages = Q().messages;
    const auto before = messages.size();
    std::erase_if(messages, match);
    return static_cast<int>(before - messages.size());
}

bool MessageQueue::Contains(const std::function<bool(const MSG&)>& match)
{
    std::lock_guard lock(Q().mutex);
    for (const MSG& m : Q().messages)
        if (match(m))
            return true;
    return false;
}

bool MessageQueue::Empty()
{
    std::lock_guard lock(Q().mutex);
    return Q().messages.empty();
}

void MessageQueue::Clear()
{
    std::lock_guard lock(Q().mutex);
    Q().messages.clear();
}

void MessageQueue::WaitForPost(uint64_t timeoutMs)
{
    // No lock is held during the native wait, because the events it processes may post messages.
    if (Q().nativeWait) {
        if (Empty())
            Q().nativeWait(timeoutMs);
        return;
    }
    std::unique_lock lock(Q().mutex);
    if (!Q().messages.empty())
        return;
    // Can return with the queue still empty, after a timeout, a WakeUp or a spurious wake, so
    // callers look at the queue again.
    Q().posted.wait_for(lock, std::chrono::milliseconds(timeoutMs));
}

void MessageQueue::SetWakeUp(std::function<void()> wake)
{
    std::lock_guard lock(Q().mutex);
    Q().wake = std::move(wake);
}

void MessageQueue::WakeUp()
{
    std::function<void()> wake;
    {
        std::lock_guard lock(Q().mutex);
        wake = Q().wake;
    }
    Q().posted.notify_all();
    if (wake)
        wake();
}

void MessageQueue::SetNativeWait(std::function<void(uint64_t)> wait) { Q().nativeWait = std::move(wait); }

}  // namespace platform
