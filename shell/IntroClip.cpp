/*
 * Tracks the intro with a window pointer and a playing flag, which Start sets together once the
 * clip runs. Stop merely asks: the clip's end comes back as a command whose handler calls End,
 * which destroys the backdrop and then clears the flag.
 */
#include "shell/IntroClip.h"

#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/Geometry.h"
#include "shell/IntroVidWindow.h"
#include "shell/resource.h"

#include <string>

BEGIN_MESSAGE_MAP(IntroClip, CCmdTarget)
ON_COMMAND(ID_INTRO_VIDEO_DONE, OnIntroVideoDone)
END_MESSAGE_MAP()

IntroClip::IntroClip() = default;

IntroClip::~IntroClip() = default;

void IntroClip::Start(CWnd* frame)
{
    char name[16] = {};
    ReadMainIniString("@IntroVideo", "IntroVideo", name, sizeof name);
    const std::string clip = GetAppDirectory() + name;
    if (name[0] == 0 || !FileExists(clip))
        return;
    int width = 320;
    int height = 240;
    ReadMainIniInt("@IntroVideo", "DimX", width);
    ReadMainIniInt("@IntroVideo", "DimY", height);
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    auto* intro = new IntroBackdropWnd;
    // Create can fail after the backdrop already has its window. DestroyWindow then deletes the
    // object too; one without a window is deleted directly.
    if (!intro->Create(frame, client, width, height) || !intro->Play(clip)) {
        // A clip that does not play ends the intro at once: the set-up never waits for it.
        if (intro->GetSafeHwnd())
            intro->DestroyWindow();
        else
            delete intro;
        return;
    }
    mWindow = intro;
    mPlaying = true;
}

void IntroClip::Stop()
{
    if (mWindow)
        mWindow->Stop();
}

void IntroClip::DestroyBackdrop()
{
    if (!mWindow)
        return;
    IntroBackdropWnd* intro = mWindow;
    // Cleared first, because the object deletes itself with its window.
    mWindow = nullptr;
    intro->DestroyWindow();
}

void IntroClip::End()
{
    DestroyBackdrop();
    mPlaying = false;
}

void IntroClip::OnIntroVideoDone() { End(); }
