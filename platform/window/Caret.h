// The caret: one for the program, owned by one window. It is made hidden; ShowCaret and HideCaret
// nest (it shows after as many ShowCaret calls as HideCaret calls plus one). A width or height of
// 0 takes the system's border width or height. The screen presence draws it over the owner's client area.
#pragma once

#include "platform/windef.h"

// `bitmap` null makes a solid caret, HBITMAP(1) a grey one.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// `hwnd` null means the caret's own window; another window than the owner fails.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// In the owner's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();

namespace platform {
struct CaretInfo {
    HWND owner;  // null when there is no caret
    RECT rect;   // in the owner's client coordinates
    bool visible = false;
    bool gray = false;
    int hideCount = 0;
};
CaretInfo CurrentCaret();
}  // namespace platform
