#include "platform/window/MessageLoop.h"

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/ExceptionBarrier.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/Wnd.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

EventLoopBackend* gBackend = nullptr;
MSG gLastMessage;
// Whether the innermost processing of native events was asked for by a caller that takes the
// messages itself (PeekMessage, GetMessage, MessageQueue::WaitForPost).
bool gCallerTakesInput = false;

// Sets who takes the input for one processing of native events and restores it after, so a modal
// loop started inside (by a sent message) dispatches its own input.
class InputTakerScope {
public:
    explicit InputTakerScope(bool callerTakesInput) : mSaved(std::exchange(gCallerTakesInput, callerTakesInput)) {}
    ~InputTakerScope() { gCallerTakesInput = mSaved; }
    InputTakerScope(const InputTakerScope&) = delete;
    InputTakerScope& operator=(const InputTakerScope&) = delete;

private:
    bool mSaved;
};

// Processes native events through the backend; `callerTakesInput` tells the presence to leave the
// messages they queue to the caller.
void ProcessNativeEvents(bool wait, uint64_t timeoutMs, bool callerTakesInput)
{
    if (!gBackend)
        return;
    const InputTakerScope scope(callerTakesInput);
    gBackend->ProcessEvents(wait, timeoutMs);
}

void RunDueWork() { Scheduler::RunDue(Clock::NowMs()); }

bool IsQuit(const MSG& m) { return !m.hwnd && m.message == WM_QUIT; }

// Sends WM_PAINT to one window that needs it and that no screen presence paints; true if one was sent.
bool SendOnePendingPaint()
{
    HWND target = WindowTable::FindNeedingPaint();
    if (!target)
        return false;
    ::SendMessage(target, WM_PAINT, 0, 0);
    // A handler that does not validate must not make the loop paint for ever.
    if (CWnd* w = CWnd::FromHandle(target); w && w->NeedsPaint())
        WindowAccess::PaintDone(w);
    return true;
}

// Processes the window system's events without the learner's input (waiting up to `timeoutMs`
// for one with `wait`), then paints every window that needs it and that no screen presence paints.
void KeepWindowsPainted(bool wait, uint64_t timeoutMs)
{
    if (gBackend) {
        const InputTakerScope scope(true);
        gBackend->ProcessEventsWithoutInput(wait, timeoutMs);
    }
    while (SendOnePendingPaint()) {}
}

// Whether a RunBusy wait is in progress; read and written on the interface thread only.
bool gBusyWaiting = false;

// Waits for something to do: a post, a due timer or a native event.
void WaitForWork(bool callerTakesInput)
{
    const uint64_t next = Scheduler::NextDue();
    if (Clock::IsVirtual()) {
        ProcessNativeEvents(false, 0, callerTakesInput);
        if (!MessageQueue::Empty())
            return;
        if (next == UINT64_MAX) {
            std::fprintf(stderr, "message loop idle on the virtual clock with nothing scheduled\n");
            std::abort();
        }
        const uint64_t now = Clock::NowMs();
        if (next > now)
            Clock::AdvanceVirtual(next - now);
        return;
    }
    const uint64_t now = Clock::NowMs();
    const uint64_t timeout = next == UINT64_MAX ? 1000 : (next > now ? next - now : 0);
    if (gBackend)
        ProcessNativeEvents(true, timeout, callerTakesInput);
    else
        MessageQueue::WaitForPost(timeout);
}

}  // namespace

void SetEventLoopBackend(EventLoopBackend* backend)
{
    gBackend = backend;
    // A wait for a post also lets native events in, so input typed meanwhile is queued.
    MessageQueue::SetNativeWait(backend ? [](uint64_t timeoutMs) { ProcessNativeEvents(true, timeoutMs, true); }
                                        : std::function<void(uint64_t)>());
}

void PumpAfterNativeInput()
{
    if (!gCallerTakesInput)
        PumpMessages();
}

int PumpMessages()
{
    int dispatched = 0;
    for (;;) {
        RunDueWork();
        ProcessNativeEvents(false, 0, false);
        auto m = MessageQueue::Take(HWND(), 0, 0, false);
        if (m && IsQuit(*m))
            break;
        if (m) {
            m = MessageQueue::Take(HWND(), 0, 0, true);
            DispatchMessage(&*m);
            ++dispatched;
            continue;
        }
        if (!SendOnePendingPaint())
            break;
    }
    return dispatched;
}

void AdvanceTime(uint64_t ms)
{
    const uint64_t target = Clock::NowMs() + ms;
    PumpMessages();
    for (;;) {
        const uint64_t next = Scheduler::NextDue();
        if (next > target)
            break;
        const uint64_t now = Clock::NowMs();
        if (next > now)
            Clock::AdvanceVirtual(next - now);
        PumpMessages();
    }
    const uint64_t now = Clock::NowMs();
    if (target > now)
        Clock::AdvanceVirtual(target - now);
    PumpMessages();
}

bool QuitPosted(int* exitCode)
{
    auto m = MessageQueue::Take(HWND(), WM_QUIT, WM_QUIT, false);
    if (!m || m->hwnd)
        return false;
    if (exitCode)
        *exitCode = static_cast<int>(m->wParam);
    return true;
}

int RunMessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

bool RunModalLoop(const std::function<bool()>& done)
{
    while (!done()) {
        if (QuitPosted())
            return false;
        if (PumpMessages() > 0)
            continue;
        if (done() || QuitPosted())
            break;
        WaitForWork(false);
    }
    return !QuitPosted();
}

bool WaitForMessage(HWND hwnd, UINT message, uint64_t timeoutMs)
{
    const uint64_t deadline = timeoutMs ? Clock::NowMs() + timeoutMs : UINT64_MAX;
    for (;;) {
        RunDueWork();
        ProcessNativeEvents(false, 0, false);
        if (auto m = MessageQueue::Take(hwnd, message, message, true)) {
            DispatchMessage(&*m);
            return true;
        }
        if (Clock::IsVirtual()) {
            const uint64_t next = Scheduler::NextDue();
            if (next == UINT64_MAX)
                return false;
            const uint64_t now = Clock::NowMs();
            if (next > now)
                Clock::AdvanceVirtual(next - now);
            continue;
        }
        if (Clock::NowMs() >= deadline)
            return false;
        WaitForWork(false);
    }
}

bool IsBusyWaiting() { return gBusyWaiting; }

void RunBusy(const std::function<void()>& work, BusyNotice* notice)
{
    if (gBusyWaiting) {
        work();
        return;
    }
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr failure;
    } outcome;
    auto isDone = [&outcome] {
        std::lock_guard lock(outcome.mutex);
        return outcome.done;
    };
    std::thread helper([&outcome, &work] {
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(outcome.mutex);
            outcome.done = true;
            outcome.failure = failure;
        }
        outcome.ended.notify_all();
        MessageQueue::WakeUp();
    });
    // However the wait ends, the helper is waited for before what it uses goes.
    struct Finish {
        std::thread& helper;
        ~Finish()
        {
            gBusyWaiting = false;
            helper.join();
        }
    } finish{helper};
    gBusyWaiting = true;

    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    auto elapsedMs = [start] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
    };
    uint64_t nextTick = kBusyTickMs;
    while (!isDone()) {
        KeepWindowsPainted(false, 0);
        const uint64_t elapsed = elapsedMs();
        if (elapsed >= nextTick) {
            nextTick = elapsed - elapsed % kBusyTickMs + kBusyTickMs;
            if (notice)
                notice->StillBusy(elapsed);
            continue;  // what the notice changed is painted before the next wait
        }
        if (gBackend) {
            const InputTakerScope scope(true);
            gBackend->ProcessEventsWithoutInput(true, nextTick - elapsed);
        } else {
            std::unique_lock lock(outcome.mutex);
            outcome.ended.wait_for(lock, std::chrono::milliseconds(nextTick - elapsed),
                                   [&outcome] { return outcome.done; });
        }
    }
    std::exception_ptr failure;
    {
        std::lock_guard lock(outcome.mutex);
        failure = outcome.failure;
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace platform

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags)
{
    platform::RunDueWork();
    // Input typed since the last look (a key ending a play loop) is queued first.
    platform::ProcessNativeEvents(false, 0, true);
    auto m = platform::MessageQueue::Take(hwnd, first, last, (removeFlags & PM_REMOVE) != 0);
    if (!m)
        return FALSE;
    *msg = *m;
    platform::gLastMessage = *m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    for (;;) {
        if (PeekMessage(msg, hwnd, first, last, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (platform::SendOnePendingPaint())
            continue;
        platform::WaitForWork(true);
    }
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg->hwnd)
        return 0;
    platform::gLastMessage = *msg;
    MSG copy = *msg;
    if (copy.message >= WM_KEYFIRST && copy.message <= WM_KEYLAST) {
        // The window and its parents may take keys before dispatch.
        // A key whose look-up fails is taken as consumed.
        for (CWnd* w = CWnd::FromHandle(copy.hwnd); w; w = w->GetParent())
            if (platform::Guarded(copy.hwnd, copy.message, TRUE, [&] { return w->PreTranslateMessage(&copy); }))
                return 0;
    }
    return ::SendMessage(copy.hwnd, copy.message, copy.wParam, copy.lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

void PostQuitMessage(int exitCode)
{
    MSG m;
    m.message = WM_QUIT;
    m.wParam = static_cast<WPARAM>(exitCode);
    m.time = GetTickCount();
    platform::MessageQueue::Post(m);
}

DWORD GetMessageTime() { return platform::gLastMessage.time; }

POINT GetMessagePos() { return platform::gLastMessage.pt; }
