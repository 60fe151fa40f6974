// Stand-ins for the frame's neighbours that are reached by messages only, for tests that start the
// frame without the sound and video libraries: a video control with no movie that lets the program
// close, and a sound window with no sound. They answer every message as if nothing were loaded.
#pragma once

#include "platform/window/Wnd.h"

namespace testsupport {

class StandInVideoControl : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class StandInSoundWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Registers the stand-ins under the class names the frame creates its neighbours by
// ("CVideoQvX1Ctrl", "SoundWindow"). A class already registered under a name keeps it, so the
// real windows (or a test's own fakes) win where they are linked.
void RegisterStandInNeighbours();

}  // namespace testsupport
