// The program's one message queue. Posting is safe from any thread (audio and video backends post
// their notifications); everything else runs on the UI thread.
#pragma once

#include "platform/window/Message.h"

#include <functional>
#include <optional>

namespace platform {

class MessageQueue {
public:
    // Appends a message; wakes a waiting pump.
    static void Post(const MSG& msg);

    // Removes and returns the first message for `hwnd` (null: any) in [first, last]
    // (both 0: any message). With `remove` false the message stays queued.
    static std::optional<MSG> Take(HWND hwnd, UINT first, UINT last, bool remove);

    // Removes every queued message for which `match` is true; returns how many went.
    static int RemoveIf(const std::function<bool(const MSG&)>& match);

    static bool Contains(const std::function<bool(const MSG&)>& match);
    static bool Empty();
    static void Clear();

    // Blocks until a message is posted or `timeoutMs` passes. While native events exist (the
    // message loop installs their wait), it processes them meanwhile and may return as soon as one
    // came, so input typed during the wait arrives as queued messages.
    static void WaitForPost(uint64_t timeoutMs);
    // The wait for native events that WaitForPost uses (null: none).
    static void SetNativeWait(std::function<void(uint64_t timeoutMs)> wait);

    // Called after each post from any thread, so an event loop can wake up.
    static void SetWakeUp(std::function<void()> wake);
    // Wakes a waiting pump or event loop without posting anything (a helper thread's work is
    // done). Safe from any thread.
    static void WakeUp();
};

}  // namespace platform
