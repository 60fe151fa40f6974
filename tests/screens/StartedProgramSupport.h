// Helpers for the screen tests that run the started program: a window's place in a screen, and
// the frame's client (with the current screen over it) set to a size.
#pragma once

#include "platform/window/MessageLoop.h"
#include "shell/FrameServices.h"
#include "shell/ScreenView.h"

namespace screentest {

inline RECT WindowRectIn(HWND child, CWnd& parent)
{
    RECT rect;
    ::GetWindowRect(child, &rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// Makes the frame's client, and with it the current screen, `width` x `height`.
inline void SetClient(FrameServices& frame, int width, int height)
{
    RECT outer;
    RECT client;
    CWnd& window = *frame.FrameWindow();
    window.GetWindowRect(&outer);
    window.GetClientRect(&client);
    window.MoveWindow(RECT{0, 0, outer.right - outer.left - (client.right - client.left) + width,
                           outer.bottom - outer.top - (client.bottom - client.top) + height},
                      TRUE);
    if (ScreenView* current = frame.GetCurrentScreen())
        current->GetScreenWindow()->MoveWindow(RECT{0, 0, width, height}, TRUE);
    platform::PumpMessages();
}

}  // namespace screentest
