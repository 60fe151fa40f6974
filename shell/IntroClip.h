// The start-up intro clip of the editions that have one: the clip named by [@IntroVideo]
// "IntroVideo" played over a backdrop that covers the frame's client area, until it ends, the
// learner clicks or it is stopped (the backdrop then sends ID_INTRO_VIDEO_DONE). The frame's set-up
// waits while it plays.
//
// A helper command target of the frame: the frame routes the clip's end to it through OnCmdMsg.
// It needs nothing of the frame beyond the window its calls pass, so a test runs it alone.
#pragma once

#include "platform/window/CmdTarget.h"

class CWnd;
class IntroBackdropWnd;

class IntroClip : public CCmdTarget {
public:
    IntroClip();
    ~IntroClip() override;

    // Starts the clip over `frame`'s client area when the file exists; a clip that does not play
    // ends the intro at once.
    void Start(CWnd* frame);
    // Stops the clip, which ends the intro.
    void Stop();
    // Destroys the backdrop; the intro counts as ended only through End.
    void DestroyBackdrop();
    // The backdrop gone and the intro over.
    void End();
    bool IsPlaying() const { return mPlaying; }
    // The backdrop while the clip plays; it deletes itself when destroyed.
    IntroBackdropWnd* GetWindow() const { return mWindow; }

    afx_msg void OnIntroVideoDone();

protected:
    DECLARE_MESSAGE_MAP()

private:
    IntroBackdropWnd* mWindow = nullptr;
    bool mPlaying = false;
};
