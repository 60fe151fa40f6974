// Accelerator keys: TranslateAccelerator turns a key message that matches an entry of a loaded
// table (platform/resource/Accelerators.h) into the entry's command, sent to the window as
// WM_COMMAND with 1 in the high word of wParam. A virtual-key entry matches WM_KEYDOWN (or, with
// FALT, WM_SYSKEYDOWN) of its key with exactly its Shift, Ctrl and Alt; a character entry matches
// WM_CHAR (WM_SYSCHAR with FALT) of its character. A command whose item in the window's menu bar
// is grayed or disabled is taken but not sent, as the system does.
#pragma once

#include "platform/resource/Accelerators.h"
#include "platform/window/Message.h"
#include "platform/windef.h"

// Nonzero when the message was an accelerator (the caller then does not dispatch it).
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
