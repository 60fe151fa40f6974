/*
 * Answers the messages meant for the video and sound windows with fixed results and passes the
 * others on to CWnd.
 */
#include "shell/StandIns.h"

#include "shell/resource.h"

LRESULT StandInVideoControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_VIDEO_TRY_CLOSE:
    case WM_VIDEO_GET_PLAYER_STATE: return 1;  // may close
    case WM_VIDEO_IS_OPEN: return 0;           // no movie
    default: break;
    }
    // Comes after the switch, so this range's 0 cannot replace the 1 of the two named answers.
    if (message >= 5000 && message < 5200)
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT StandInSoundWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SOUND_GET_DELIVERY_STATE)
        return 0;  // no sound
    if (message >= 5700 && message < 5900)
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}
