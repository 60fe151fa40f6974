// Layer-internal state shared by the window files: focus, capture, the active window and the
// z-order of top-level windows.
#pragma once

#include "platform/window/Message.h"
#include "platform/windef.h"

#include <utility>
#include <vector>

class CWnd;

namespace platform {

struct WindowGlobals {
    HWND focus;
    HWND capture;
    HWND active;
    bool appActive = false;
    std::vector<HWND> topLevels;  // z-order, topmost first
};

WindowGlobals& Globals();

// The layer's mark on messages that come from the mouse or keyboard (MSG::lPrivate).
constexpr DWORD kHardwareInput = 1;

// Called when a marked input message leaves the queue: keeps GetKeyState in step with the
// messages the program has taken.
void NoteInputRetrieved(const MSG& msg);
// Drops a window from the caret and mouse bookkeeping when it goes.
void ForgetWindowInput(HWND hwnd);
void ForgetWindowCaret(HWND hwnd);
// The position of the pointer the layer last saw (screen coordinates).
POINT LastCursorPos();
// The window under a screen point with its hit-test code (HTERROR over a disabled top-level window).
std::pair<HWND, int> HitTestScreen(POINT pt);

}  // namespace platform
