/*
 * Gives the video and sound messages fixed results and registers both windows as runtime classes,
 * so that they can be created by class name.
 */
#include "tests/support/StandInNeighbours.h"

#include "shell/resource.h"

namespace testsupport {

LRESULT StandInVideoControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_VIDEO_TRY_CLOSE:
    case WM_VIDEO_GET_PLAYER_STATE: return 1;  // may close
    case WM_VIDEO_IS_OPEN: return 0;           // no movie
    default: break;
    }
    // The messages named above are answered first, so this range's 0 cannot replace their 1.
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

namespace {

// One plain function for each class, since CRuntimeClass takes a pointer to its creator.
template <class StandIn>
CObject* Make()
{
    return new StandIn;
}

}  // namespace

void RegisterStandInNeighbours()
{
    // Static, so that the pointers given to the registrations stay valid after the return.
    static CRuntimeClass video{"CVideoQvX1Ctrl", static_cast<int>(sizeof(StandInVideoControl)), 0xFFFF,
                               &Make<StandInVideoControl>, &CWnd::GetThisClass};
    static CRuntimeClass sound{"SoundWindow", static_cast<int>(sizeof(StandInSoundWindow)), 0xFFFF,
                               &Make<StandInSoundWindow>, &CWnd::GetThisClass};
    const platform::RuntimeClassRegistration videoName(&video);
    const platform::RuntimeClassRegistration soundName(&sound);
}

}  // namespace testsupport
