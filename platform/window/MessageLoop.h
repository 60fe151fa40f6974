// Retrieving and dispatching messages: the program's message loop, modal loops, the loop that
// waits for one message, the wait for blocking work that keeps the windows painted, and the pump
// that tests drive on the virtual clock.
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

// What a wait for blocking work shows while the work goes on: told on the interface thread, every
// kBusyTickMs or so, how long the wait has lasted.
class BusyNotice {
public:
    virtual ~BusyNotice() = default;
    virtual void StillBusy(uint64_t elapsedMs) = 0;
};
constexpr uint64_t kBusyTickMs = 100;

// Runs blocking work (an exchange with a server that may be slow) on a helper thread and waits
// for its end with the windows alive: the window system's events are processed without the
// learner's input, which waits until the work is done; windows that need painting are painted; and
// `notice` hears how long the wait has lasted. Nothing else runs meanwhile: no message is
// dispatched, no timer fires and no command is carried out, so nothing re-enters the code that
// waits. The work touches only what its caller handed it, never a window or the program's state.
// What it throws is thrown here. A wait begun while another runs (by a paint) does its work at once.
void RunBusy(const std::function<void()>& work, BusyNotice* notice = nullptr);
// Whether a RunBusy wait is in progress.
bool IsBusyWaiting();

// Hook run by the pump before it waits and by the calls that take messages (the Qt backend
// processes its events here), so input typed meanwhile becomes queued messages.
struct EventLoopBackend {
    virtual ~EventLoopBackend() = default;
    // Processes pending native events; with `wait`, blocks until an event, a post or `timeoutMs`.
    virtual void ProcessEvents(bool wait, uint64_t timeoutMs) = 0;
    // The same, leaving the learner's input (and a window's close) for later: painting, exposure
    // and the backend's own timers go on.
    virtual void ProcessEventsWithoutInput(bool wait, uint64_t timeoutMs) = 0;
};
void SetEventLoopBackend(EventLoopBackend* backend);

}  // namespace platform
