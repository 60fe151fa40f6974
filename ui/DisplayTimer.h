// One window timer of a display: started (or restarted) with a period, fired at once, and
// stopped so that none of its WM_TIMER messages that are already queued is delivered afterwards.
// The displays debounce their resize work with two of them (ids 2 and 3).
#pragma once

#include "platform/window/Object.h"
#include "platform/windef.h"

#include <cstdint>

class CWnd;

class DisplayTimer : public CObject {
public:
    DisplayTimer(int32_t id, CWnd* owner) : mId(id), mOwner(owner) {}
    DisplayTimer(const DisplayTimer&) = delete;
    DisplayTimer& operator=(const DisplayTimer&) = delete;
    ~DisplayTimer() override = default;

    // Starting a running timer restarts its period. When no timer can be made the work runs at once.
    void Start(UINT milliseconds);
    // Kills the timer and removes its queued WM_TIMER messages (those of other ids stay queued).
    void Stop();
    // Unless the timer is idle and `force` is FALSE: stops it and sends its WM_TIMER at once.
    BOOL Fire(BOOL force);

    bool IsRunning() const { return mHandle != 0; }

private:
    int32_t mId;
    UINT_PTR mHandle = 0;
    CWnd* mOwner;
};
