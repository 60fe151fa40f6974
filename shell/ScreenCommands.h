// The screen commands: the text, reading, zoom, theatre, full-screen, listen-and-speak, exercise,
// conversation and activity screens and the title selection's pages, each switched to only when
// the open title has what the screen needs (its video, its sound, a conversation file, activities);
// the zoom and full-screen modes they leave behind; and an activity's exercise request.
//
// A helper command target of the frame: the frame routes these commands to it through OnCmdMsg.
// What it needs of the frame it asks through ScreenCommandsHost, so a test runs it on a small
// fake host.
#pragma once

#include "platform/windef.h"
#include "platform/window/CmdTarget.h"

class CTitleListItem;
class CWnd;
class MenuManager;
class ScreenView;
class TitleSession;
struct ScreenRow;

// What the screen commands ask of the main frame. UI thread only.
class ScreenCommandsHost {
public:
    virtual ~ScreenCommandsHost() = default;

    // The frame's window: the owner of the go-to-current-word timer and of the boxes.
    virtual CWnd* FrameWindow() = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual ScreenView* GetScreen(int viewId) const = 0;
    virtual int GetCurrentViewId() const = 0;
    // The title screen shown last: where the zoom toggle goes back to.
    virtual int GetLastTitleViewId() const = 0;
    virtual void SwitchView(int viewId) = 0;
    // The title selection again, on the page SetTitleSelMode chose.
    virtual void ReturnToTitleSelection() = 0;
    virtual int GetTitleSelMode() const = 0;
    virtual void SetTitleSelMode(int page) = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    virtual bool IsSoundAvailable() const = 0;
    // Whether the video control has the title's movie open now; the frame remembers the answer.
    virtual bool IsVideoAvailableNow() = 0;
    // The media prompt of a title open, and whether the learner declined it until the next open.
    virtual int PromptForMedia() = 0;
    virtual bool IsMediaPromptDeclined() const = 0;
    // The box that tells the learner which of the title's media are missing.
    virtual void ShowMediaNotice() = 0;
    virtual bool IsWebSessionOpen() const = 0;
    // The learner's media level on the server; 0 or less: no sound.
    virtual int GetMediaLevel() const = 0;
    // The open title's conversation file exists.
    virtual bool HasConversationFile() = 0;
    // The next activity screen asks again whether it may resize the frame.
    virtual void ForgetResizeAnswer() = 0;
    virtual MenuManager& GetMenus() = 0;
    virtual void ShowFrameMessage(UINT stringId) = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
};

class ScreenCommands : public CCmdTarget {
public:
    explicit ScreenCommands(ScreenCommandsHost& host);
    ~ScreenCommands() override;

    // A title of the web catalogue whose entry names a movie of any size.
    static bool HasWebVideo(const CTitleListItem& entry);

    // The reading screen opens zoomed; the theatre screen opens full screen.
    bool IsZoomMode() const { return mZoomMode; }
    bool IsFullScreenMode() const { return mFullScreenMode; }
    // After a switch to `viewId`: zoom is on exactly on the zoom screen (its menu item checked), and
    // the theatre screen turns full screen off, the full screen on.
    void TakeZoomScreen(int viewId);
    void TakeTheaterScreen(int viewId);
    // Both modes off, as a title closes.
    void ResetModes();
    // The title's media as the open left them: no sound (and, with `video`, no video) screens.
    void BlockMedia(bool video);
    // Stops the current screen's timer of the screen commands.
    void KillScreenTimer();
    // An activity's exercise request: the command picks the exercise kind; the four values go to
    // the listen-and-speak screen.
    void StartListenSpeakExercise(int command, int a, int b, int c, int d);

    // A screen's switch command (its row of the screen table) is run here; the others go to the
    // map.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    afx_msg void OnViewReadingUnzoomed();
    afx_msg void OnViewZoomOn();
    afx_msg void OnViewTheaterWindowed();
    afx_msg void OnViewFullScreenOn();
    afx_msg void OnViewGameNumber(UINT id);
    afx_msg void OnViewReferencePage();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void KillWordTimer();
    // The screen commands' shared steps.
    void GiveUpScreenCommand();
    void RunSwitchCommand(int command);
    // A screen's switch command: the check its row names, then the switch.
    void SwitchToScreen(const ScreenRow& row);
    void SwitchAtOnce(int viewId);
    void SwitchTellingOfVideo(int viewId);
    bool CheckVideoForScreen();
    void SwitchThroughVideoCheck(int target);
    void SwitchThroughSoundCheck(int viewId);
    void OpenExercises(int viewId);
    void SwitchThroughConversationCheck(int viewId);
    void SwitchThroughActivitiesCheck(int viewId);
    void ToggleZoom(int zoomViewId);
    void ReturnToTitles();

    ScreenCommandsHost& mHost;
    bool mZoomMode = false;
    bool mFullScreenMode = false;
    int mZoomOn = 0;
    bool mVideoBlocked = false;
    bool mSoundBlocked = false;
};
