// What a dialog's keyboard navigation asks a control before it takes a key for itself: the
// control's WM_GETDLGCODE answer (DLGC_* flags) for the key message.
#pragma once

#include "platform/window/Message.h"
#include "platform/windef.h"

// The control's answer to WM_GETDLGCODE (wParam the key, lParam the message); 0 for no control.
UINT GetDlgCode(HWND control, const MSG* msg);

namespace platform {
// Whether a key-down or character message belongs to the control rather than to the dialog's
// navigation: Tab with DLGC_WANTTAB, the arrows with DLGC_WANTARROWS, Enter and Escape only with
// DLGC_WANTALLKEYS (which takes every key); characters with DLGC_WANTCHARS; other keys always.
bool ControlWantsKey(HWND control, const MSG& msg);
}  // namespace platform
