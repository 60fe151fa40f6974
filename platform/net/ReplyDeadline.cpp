/*
 * Turns reply limits into one fixed end time and bounds each poll by it. Start must come first;
 * Announce may then move the end later, and WaitForSocket asks for the time left before every
 * poll. Times are on the steady clock, so setting the system clock does not change them.
 */
#include "platform/net/ReplyDeadline.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace platform::net {

void ReplyDeadline::Start(const ReplyLimits& limits)
{
    mLimits = limits;
    mStarted = true;
    mStart = Clock::now();
    mEnd = mStart + std::chrono::milliseconds(std::max(0L, std::min(limits.baseMs, Ceiling())));
}

long ReplyDeadline::Ceiling() const { return mLimits.ceilingMs > 0 ? mLimits.ceilingMs : mLimits.baseMs; }

void ReplyDeadline::Announce(uint64_t bytes)
{
    if (!mStarted || mLimits.minBytesPerSecond <= 0)
        return;
    const uint64_t rate = static_cast<uint64_t>(mLimits.minBytesPerSecond);
    const uint64_t ceiling = static_cast<uint64_t>(std::max(0L, Ceiling()));
    // Whole seconds and the rest apart, so that no length the caller can announce overflows.
    const uint64_t forBytes = bytes / rate * 1000 + bytes % rate * 1000 / rate;
    // The byte time is capped before the base is added, so the sum cannot wrap.
    const uint64_t total =
        std::min(ceiling, static_cast<uint64_t>(std::max(0L, mLimits.baseMs)) + std::min(forBytes, ceiling));
    mEnd = std::max(mEnd, mStart + std::chrono::milliseconds(total));
}

long ReplyDeadline::LeftMs() const
{
    // Without Start there is no time left, and a wait ends at once with TimeUp.
    if (!mStarted)
        return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(mEnd - Clock::now()).count();
    return left > 0 ? static_cast<long>(left) : 0;
}

SocketWait WaitForSocket(int socket, short events, const ReplyDeadline& deadline, long idleMs)
{
    pollfd fd{socket, events, 0};
    for (;;) {
        const long left = deadline.LeftMs();
        if (left <= 0)
            return SocketWait::TimeUp;
        // The shorter limit becomes poll's timeout and decides what running out means.
        const bool deadlineFirst = left < idleMs;
        const int ready = ::poll(&fd, 1, static_cast<int>(deadlineFirst ? left : idleMs));
        if (ready > 0)
            return SocketWait::Ready;
        if (ready == 0) {
            if (!deadlineFirst)
                return SocketWait::Idle;
            continue;  // the deadline is looked at again above
        }
        // A signal only restarts the loop, with a fresh idle time but the same deadline.
        if (errno != EINTR)
            return SocketWait::Ready;  // the next call on the socket reports the failure
    }
}

}  // namespace platform::net
