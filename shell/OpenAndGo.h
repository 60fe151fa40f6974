// Open-and-go requests: open a title (when the request names one) and go straight to the
// conversation, exercise or activity screen, or say why not and go back to the screen before.
// While such an open runs, the title's first screen is held back (hidden, no go-to-word timer) for
// the screen the request goes to.
//
// A helper command target of the frame: the frame offers it these messages through TakeMessage.
// What it needs of the frame it asks through OpenAndGoHost, so a test runs it on a small fake host.
#pragma once

#include "shell/FrameCommandTarget.h"

#include <string>

class CWnd;
class ScreenView;
class TitleSession;

// What the open-and-go requests ask of the main frame. UI thread only.
class OpenAndGoHost {
public:
    virtual ~OpenAndGoHost() = default;

    // The frame's window: the owner of the go-to-current-word timer and of the boxes.
    virtual CWnd* FrameWindow() = 0;
    // The open title: the request's title opens through it.
    virtual TitleSession& GetTitleSession() = 0;
    virtual void SwitchView(int viewId) = 0;
    virtual ScreenView* GetScreen(int viewId) const = 0;
    // The screen before the current one; -1: none.
    virtual int GetPreviousViewId() const = 0;
    virtual void ShowFrameMessage(UINT stringId) = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
    // Stops the current screen's timer of the screen commands.
    virtual void KillScreenTimer() = 0;
    // Locates the title's sound; true when the title has sound.
    virtual bool LocateSound() = 0;
    virtual bool IsSoundAvailable() const = 0;
    virtual bool HasConversationFile() = 0;
    // The next activity screen asks again whether it may resize the frame.
    virtual void ForgetResizeAnswer() = 0;
};

class OpenAndGo : public FrameCommandTarget {
public:
    explicit OpenAndGo(OpenAndGoHost& host);
    ~OpenAndGo() override;

    // The screen an open-and-go open is going to; -1 outside such an open.
    int GetPendingView() const { return mPendingView; }

    // Each takes the title's path (0: the open title) and answers -1 when no title is open
    // afterwards, 0 when the conversation screen is refused, 1 otherwise.
    afx_msg LRESULT OnOpenAndGoConversation(WPARAM wParam, LPARAM path);
    afx_msg LRESULT OnOpenAndGoExercises(WPARAM wParam, LPARAM path);
    afx_msg LRESULT OnOpenAndGoGame(WPARAM wParam, LPARAM path);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Opens the title at `path` (when there is one) holding the first screen back for `viewId`;
    // false when no title is open afterwards, the title selection then shown.
    bool Open(LPARAM path, int viewId);
    // After the box that refuses a request: back to the screen before.
    void GoBack();
    void KillWordTimer();

    OpenAndGoHost& mHost;
    int mPendingView = -1;
};
