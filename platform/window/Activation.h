// Activation and focus on handles. One top-level window is active at a time; a change sends
// WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE, then WA_ACTIVE or WA_CLICKACTIVE with the other
// window's handle in lParam), and WM_ACTIVATEAPP to every top-level window when the program as a
// whole becomes active or inactive. The active window comes to the top of the z-order.
#pragma once

#include "platform/windef.h"

// Activates the top-level window of `hwnd`; answers the window that was active.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// The program's active window while the program is active (other programs are not seen).
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
// Gives `hwnd` the keyboard focus (null takes it away), activating its top-level window; answers
// the window that had it. WM_KILLFOCUS and WM_SETFOCUS carry the other window's handle.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

namespace platform {
// Deactivates the program: the active window becomes inactive and WM_ACTIVATEAPP(FALSE) goes out.
void DeactivateApplication();
}  // namespace platform
