// The frame's close sequence, its timers and stopping playback.
#include "QVData/QVDoc.h"
#include "platform/window/MessageLoop.h"
#include "shell/KestrelApp.h"
#include "shell/KestrelDoc.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

void CMainFrame::OnClose()
{
    ReparentSharedWindows();
    if (mCurrentScreen)
        mCurrentScreen->PrepareToClose();
    Invalidate();
    bool mayClose = true;
    if (mVideoAvailable && mhVideoControl)
        mayClose = ::SendMessage(mhVideoControl, WM_VIDEO_GET_PLAYER_STATE, 0, 0) != 0;
    mClosing = true;
    if (mayClose) {
        SetTimer(TIMER_CLOSE_FRAME, 100);
        return;
    }
    SetTimer(TIMER_QUIT, 1000);
    mClosing = false;
}

int CMainFrame::CanClose()
{
    if (mCloseAnswer != -2)
        return 1;
    ReparentSharedWindows();
    StopPlayback();
    int answer = 1;
    CKestrelApp* app = App();
    if (mhVideoControl && mVideoAvailable && app && app->IsTitleOpen()) {
        const bool mayClose = ::SendMessage(mhVideoControl, WM_VIDEO_GET_PLAYER_STATE, 0, 0) != 0;
        if (mVideoControl)
            mVideoControl->ShowWindow(SW_HIDE);
        if (!mayClose)
            answer = (mCurrentViewId == VIEW_GAME || mCurrentViewId == VIEW_CONVERSATION) ? -1 : 0;
    }
    mCloseAnswer = answer;
    return answer;
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    switch (id) {
    case TIMER_GO_TO_CURRENT_WORD: OnTimerGoToCurrentWord(); break;
    case TIMER_INTRO_WAIT: OnTimerIntroWait(); break;
    case TIMER_QUIT: PostQuitMessage(0); break;
    case TIMER_CLOSE_FRAME: OnTimerCloseFrame(); break;
    default: break;
    }
}

void CMainFrame::OnTimerGoToCurrentWord()
{
    // The story window shows the document's current word once it exists.
}

void CMainFrame::OnTimerIntroWait()
{
    if (mIntroPlaying) {
        SetTimer(TIMER_INTRO_WAIT, 500);
        return;
    }
    SetUpViews(nullptr);
}

void CMainFrame::OnTimerCloseFrame()
{
    // A close that arrives inside a title open (a box it shows runs a message loop) waits for
    // the open to finish: the frame must outlive the open that is using it.
    if (mOpenInProgress) {
        SetTimer(TIMER_CLOSE_FRAME, 100);
        return;
    }
    // The framework's close: the document may refuse, else the frame is destroyed.
    auto* document = dynamic_cast<CKestrelDoc*>(GetActiveDocument());
    if (document && !document->CanCloseFrame(this)) {
        mClosing = false;
        return;
    }
    if (!DestroyWindow())
        mClosing = false;
}

void CMainFrame::StopPlayback(bool)
{
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_STOP, 0, 0);
    CKestrelApp* app = App();
    if (mhSoundWindow && app && app->IsTitleOpen())
        ::SendMessage(mhSoundWindow, ID_SOUND_STOP_COMMAND, 0, 0);
}

void CMainFrame::StopIntroVideo() {}

void CMainFrame::ReparentSharedWindows()
{
    if (mSoundWindow && mSoundWindow->GetSafeHwnd())
        mSoundWindow->SetParent(this);
    if (mVideoControl && mVideoControl->GetSafeHwnd())
        mVideoControl->SetParent(this);
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_LAYOUT, 0, 0);
    if (mhVideoControl) {
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_OWNER, 0, static_cast<LPARAM>(m_hWnd.id));
        ::SendMessage(mhVideoControl, WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    }
    if (mhSoundWindow)
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_RECORD, 0, 0);
}
