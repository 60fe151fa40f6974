// Mouse and keyboard input as the system delivers it. The screen presence turns its events into
// calls of the Deliver functions; tests call them directly (headless), so both paths give the
// same messages:
// - a mouse event is routed to the capture window (client coordinates, even outside its client
//   area) or else to the window under the pointer; a button press first asks WM_MOUSEACTIVATE
//   (MA_NOACTIVATE keeps the active window, the ...ANDEAT answers drop the click), WM_SETCURSOR
//   comes before every move and press, and a second press soon after the first on the same spot
//   becomes WM_xBUTTONDBLCLK for windows whose class has CS_DBLCLKS;
// - a key goes to the focus window (to the active window as WM_SYSKEY... without one), with the
//   lParam packed as the system packs it, and GetKeyState follows the key messages as the
//   program takes them from the queue.
#pragma once

#include "platform/windef.h"

BOOL GetCursorPos(POINT* point);
// Moves the pointer (clamped to the ClipCursor rectangle); the window under it gets a mouse move.
BOOL SetCursorPos(int x, int y);
// Keeps the pointer inside a screen rectangle (null frees it). Recorded only: the real pointer is
// not held.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);

// Mouse capture: WM_CAPTURECHANGED goes to the window that loses it (lParam the new capture).
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

// Key states: 0x8000 while down, bit 1 toggled (Caps Lock, Num Lock) by each press.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

namespace platform {

// lParam of a key message: repeat count (bits 0-15), scan code (16-23), extended key (24),
// context code / Alt held (29), previous key state (30) and transition, 1 on release (31).
LPARAM MakeKeyLParam(UINT repeatCount, UINT scanCode, bool extended, bool altDown, bool wasDown, bool released);

// A mouse event at a screen point: `message` is WM_MOUSEMOVE or a button down or up
// (WM_LBUTTONDOWN...WM_MBUTTONUP); `keys` the MK_* flags. Posts the messages (see above).
void DeliverMouse(UINT message, POINT screenPoint, WPARAM keys);
// A turn of the mouse wheel at a screen point: `delta` in WHEEL_DELTA units per notch, positive away
// from the user. WM_MOUSEWHEEL (keys and delta in wParam, the screen point in lParam) goes to the
// capture window, else to the window under the pointer.
void DeliverWheel(POINT screenPoint, int delta, WPARAM keys);
// A press and a release of `downMessage`'s button at a client point of `hwnd` (MK_SHIFT and
// MK_CONTROL follow the key state).
void DeliverClick(HWND hwnd, POINT clientPoint, UINT downMessage = 0x0201);
// Two clicks in a row: the second press is a double click for CS_DBLCLKS classes.
void DeliverDoubleClick(HWND hwnd, POINT clientPoint, UINT downMessage = 0x0201);
// A key pressed or released; `target` null means the focus window.
void DeliverKey(UINT virtualKey, bool down, UINT repeatCount = 1, UINT scanCode = 0, bool extended = false,
                HWND target = HWND());
// A character of a key press, with that key's lParam; `target` null means the focus window.
void DeliverChar(UINT character, LPARAM keyLParam, HWND target = HWND());

// Sets a key's state for tests (both the message-time and the immediate state).
void SetKeyState(UINT virtualKey, bool down, bool toggled = false);
// All keys up and untoggled, no capture, pointer at 0,0, no clip, no pending double click.
void ResetInput();

}  // namespace platform
