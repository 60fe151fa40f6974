// How long a server's reply may take, and the wait for a socket within it, for the program's
// clients of outside servers (the web client's HTTP, the dictionary's DICT). A reply's time is a
// whole: it runs from the request's first byte and is not given again as the bytes come. It is a
// base time, grown for a long reply whose length the server announced by that length at a minimum
// rate (a reply slower than that is not worth waiting for), and never more than a ceiling. Each
// wait for the next bytes is bounded by an idle time besides.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::net {

struct ReplyLimits {
    long baseMs = 30000;         // the whole reply when no length is announced (and its head)
    long minBytesPerSecond = 0;  // the rate an announced length is given time at; 0: none
    long ceilingMs = 0;          // the longest any reply takes; 0: the base
};

class ReplyDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // The reply's time starts now, with the base time.
    void Start(const ReplyLimits& limits);
    bool Started() const { return mStarted; }
    // The server announced `bytes` more to come: the reply's time becomes the base and those
    // bytes at the minimum rate, within the ceiling. Counted from the start, never shortened.
    void Announce(uint64_t bytes);
    // Milliseconds left (rounded up), 0 once the time has passed.
    long LeftMs() const;
    bool Passed() const { return LeftMs() <= 0; }

private:
    long Ceiling() const;

    ReplyLimits mLimits;
    bool mStarted = false;
    Clock::time_point mStart;
    Clock::time_point mEnd;
};

enum class SocketWait {
    Ready,   // the socket is ready (or has failed: the next call on it says how)
    Idle,    // nothing came within the idle time
    TimeUp,  // the reply's time passed
};

// Waits until `socket` is ready for `events` (poll's POLLIN, POLLOUT), for at most the idle time
// and never past the deadline.
SocketWait WaitForSocket(int socket, short events, const ReplyDeadline& deadline, long idleMs);

}  // namespace platform::net
