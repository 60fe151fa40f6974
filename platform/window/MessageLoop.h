// Retrieving and dispatching messages: the program's message loop, modal loops, the loop that
// waits for one message, and the pump that tests drive on the virtual clock.
#pragma once

#include "platform/window/Message.h"
#include "platform/windef.h"

#include <cstdint>
#include <functional>

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
// Blocks until a message is there; FALSE when it is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();
POINT GetMessagePos();

namespace platform {

// Runs the program's message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Dispatches messages (and runs due timers and paints) until `done` is true. A WM_QUIT ends the
// loop too and stays queued for the outer loop. Returns false when ended by WM_QUIT.
bool RunModalLoop(const std::function<bool()>& done);

// Blocks until `message` for `hwnd` arrives, dispatches it and returns true; other messages stay
// queued. On the virtual clock it moves time to the next scheduled event while it waits, and
// returns false when nothing is scheduled that could bring the message. On the real clock it
// gives up and returns false after `timeoutMs` (never, when 0).
bool WaitForMessage(HWND hwnd, UINT message, uint64_t timeoutMs = 0);

// Dispatches everything queued now (runs due timers, sends pending paints), without waiting.
// Stops at WM_QUIT, leaving it queued. Returns how many messages were dispatched.
int PumpMessages();

// Dispatches what a native input event queued, as PumpMessages does; the screen presence calls it
// after handing each event to the layer. While the program takes native events itself (inside
// PeekMessage, GetMessage or MessageQueue::WaitForPost) it does nothing: the messages stay queued
// for the program's own loop, which is then waiting for exactly them (an Escape key in a play loop).
void PumpAfterNativeInput();

// Virtual clock: moves time forward by `ms`, stopping at each due timer or scheduled event to
// run it and dispatch what it queued, in order.
void AdvanceTime(uint64_t ms);

// Whether a WM_QUIT is queued, and its exit code.
bool QuitPosted(int* exitCode = nullptr);

// Hook run by the pump before it waits and by the calls that take messages (the Qt backend
// processes its events here), so input typed meanwhile becomes queued messages.
struct EventLoopBackend {
    virtual ~EventLoopBackend() = default;
    // Processes pending native events; with `wait`, blocks until an event, a post or `timeoutMs`.
    virtual void ProcessEvents(bool wait, uint64_t timeoutMs) = 0;
};
void SetEventLoopBackend(EventLoopBackend* backend);

}  // namespace platform
