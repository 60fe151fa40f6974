// Stand-ins for the frame's neighbours that are reached by messages only, used while their real
// windows are not registered: a video control with no movie that lets the program close, and a
// sound window with no sound. They answer every message as if nothing were loaded.
#pragma once

#include "platform/window/Wnd.h"

class StandInVideoControl : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class StandInSoundWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
