// The video control: the program's one video service window. The main frame creates it once as
// its child (id 4001) and moves it onto whichever screen shows video; screens and the frame reach
// it only through its messages (VideoMessages.h), which it hands on to the active video window:
// the local window, or the web window once message 5107 chose it. It owns the movie player and
// both windows and draws nothing itself.
//
// Destroying the control while a play loop runs (a handler inside the loop destroys it) ends the
// loop at once and deletes the windows and the player only once the loop has unwound; the object
// itself may be deleted once its window is destroyed and no message of it is being handled.
#pragma once

#include "platform/window/Wnd.h"
#include "video/LocalVideoWindow.h"
#include "video/QT4Player.h"
#include "video/WebVideoWindow.h"

#include <memory>

class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    CVideoQvX1Ctrl();
    ~CVideoQvX1Ctrl() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // When the active window has an open movie it takes the focus and is redrawn.
    virtual void FocusVideo();
    // Shows or hides the control and its active window; returns 1.
    int ShowVideoWindow(int showCommand);

    QT4Player* Player() const { return mPlayer.get(); }
    LocalVideoWindow* LocalWindow() const { return mLocal.get(); }
    WebVideoWindow* WebWindow() const { return mWeb.get(); }
    VideoSegmentWindow* ActiveWindow() const { return mActive; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    void OnStopPlaybackCommand();

    // One handler per message, each handing the message to the active window.
    LRESULT OnIsOpen(WPARAM, LPARAM);
    LRESULT OnPlaySegment(WPARAM, LPARAM segment);
    LRESULT OnPlayFrames(WPARAM start, LPARAM end);
    LRESULT OnIsPlaying(WPARAM, LPARAM);
    LRESULT OnPrevDistinct(WPARAM, LPARAM);
    LRESULT OnNextDistinct(WPARAM, LPARAM);
    LRESULT OnStop(WPARAM, LPARAM);
    LRESULT OnShowSegment(WPARAM, LPARAM segment);
    LRESULT OnQuerySegment(WPARAM, LPARAM segment);
    LRESULT OnStopped(WPARAM type, LPARAM);
    LRESULT OnGetDisplaySize(WPARAM, LPARAM size);
    LRESULT OnAcceptQuery(WPARAM, LPARAM);
    LRESULT OnSetDisplayScale(WPARAM, LPARAM scale);
    LRESULT OnShowSegmentSame(WPARAM, LPARAM segment);
    LRESULT OnSetNotify(WPARAM flag, LPARAM window);
    LRESULT OnGetNativeSize(WPARAM, LPARAM size);
    LRESULT OnCopyPicture(WPARAM, LPARAM request);
    LRESULT OnPlaySegments(WPARAM first, LPARAM last);
    LRESULT OnAdvanceSegment(WPARAM, LPARAM flag);
    LRESULT OnGetAuxValues(WPARAM count, LPARAM values);
    LRESULT OnShowFrame(WPARAM, LPARAM frame);
    LRESULT OnMediaMissing(WPARAM, LPARAM);
    LRESULT OnUserStopped(WPARAM, LPARAM);
    LRESULT OnOpenMovie(WPARAM, LPARAM path);
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnGetSegmentText(WPARAM segment, LPARAM text);
    LRESULT OnIsBusy(WPARAM, LPARAM);
    LRESULT OnShowWindowMessage(WPARAM showCommand, LPARAM);
    LRESULT OnSetOwner(WPARAM, LPARAM window);
    LRESULT OnSetRect(WPARAM, LPARAM rect);
    LRESULT OnNativeSize(WPARAM width, LPARAM height);
    LRESULT OnGetRangeKind(WPARAM first, LPARAM last);
    LRESULT OnSetAuxWindow(WPARAM, LPARAM window);
    LRESULT OnSetMediaFolder(WPARAM, LPARAM folder);
    LRESULT OnSetContinue(WPARAM, LPARAM flag);
    LRESULT OnTogglePlay(WPARAM, LPARAM);
    LRESULT OnSetOptionFlag(WPARAM, LPARAM flag);
    LRESULT OnSuspend(WPARAM, LPARAM);
    LRESULT OnTryClose(WPARAM, LPARAM);
    LRESULT OnSetFrameStatus(WPARAM value, LPARAM);
    LRESULT OnSetMediaLevel(WPARAM level, LPARAM flags);
    LRESULT OnShowCurrentFrame(WPARAM, LPARAM);
    LRESULT OnIgnored(WPARAM, LPARAM);
    LRESULT OnSetEdition(WPARAM, LPARAM edition);
    LRESULT OnGetSegmentList(WPARAM, LPARAM out);
    LRESULT OnSaveIndex(WPARAM flag, LPARAM folder);
    LRESULT OnGetCurrentFrame(WPARAM, LPARAM);
    LRESULT OnAppendSegment(WPARAM, LPARAM record);
    LRESULT OnTruncateSegments(WPARAM, LPARAM record);
    LRESULT OnReloadIndex(WPARAM, LPARAM out);
    LRESULT OnBackupIndex(WPARAM, LPARAM);
    LRESULT OnLoadBackupIndex(WPARAM, LPARAM out);
    LRESULT OnGetDuration(WPARAM, LPARAM);
    LRESULT OnGetMovieName(WPARAM, LPARAM buffer);
    LRESULT OnGetStillFrame(WPARAM, LPARAM segment);
    LRESULT OnPlayEnded(WPARAM, LPARAM);
    LRESULT OnCheckSegmentMovies(WPARAM first, LPARAM last);
    LRESULT OnGetDiagnostic(WPARAM, LPARAM out);
    LRESULT OnGetPlayerState(WPARAM, LPARAM);
    LRESULT OnSelectSource(WPARAM local, LPARAM);
    LRESULT OnSetTellOwner(WPARAM, LPARAM flag);
    LRESULT OnShowPoster(WPARAM, LPARAM segment);
    LRESULT OnSetPath2(WPARAM, LPARAM path);
    LRESULT OnPlaceDefault(WPARAM x, LPARAM y);
    LRESULT OnMediaCheck(WPARAM indexPath, LPARAM buffer);
    LRESULT OnGetSegmentLength(WPARAM, LPARAM segment);
    LRESULT OnClearDiagnostic(WPARAM, LPARAM);
    LRESULT OnSetDiagnostic(WPARAM, LPARAM text);

    DECLARE_MESSAGE_MAP()

private:
    // Deletes the windows and the player (after the control's window is gone).
    void Teardown();
    template <typename Fn>
    void ForBothWindows(Fn&& fn);

    std::unique_ptr<QT4Player> mPlayer;
    std::unique_ptr<LocalVideoWindow> mLocal;
    std::unique_ptr<WebVideoWindow> mWeb;
    VideoSegmentWindow* mActive = nullptr;
    // Messages of the control being handled now, nested.
    int mDepth = 0;
    bool mTeardownPending = false;
};
