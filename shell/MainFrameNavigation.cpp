// The frame's close sequence, its timers and stopping playback.
#include "QVData/QVDoc.h"
#include "ui/story/StoryWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "shell/KestrelApp.h"
#include "shell/KestrelDoc.h"
#include "shell/FrameBars.h"
#include "shell/IntroVidWindow.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"

#include <exception>

void CMainFrame::OnClose()
{
    mSound->ResetLessonControls(false);
    ReparentSharedWindows();
    HideBarsAndPopups();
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
    if (mhVideoControl && mVideoAvailable && mSession->IsOpen()) {
        const bool mayClose = ::SendMessage(mhVideoControl, WM_VIDEO_GET_PLAYER_STATE, 0, 0) != 0;
        if (mVideoControl)
            mVideoControl->ShowWindow(SW_HIDE);
        if (!mayClose)
            answer = IsActivityScreenCurrent() ? -1 : 0;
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
    case TIMER_QUIT: OnTimerQuit(); break;
    case TIMER_CLOSE_FRAME: OnTimerCloseFrame(); break;
    case TIMER_DRAG_DONE: OnTimerDragDone(); break;
    case TIMER_SHOW_VIDEO_SEGMENT: OnTimerShowVideoSegment(); break;
    case TIMER_VIDEO_ALL: OnTimerRepeatCommand(ID_VIDEO_ALL_SEGMENTS); break;
    case TIMER_VIDEO_CURRENT: OnTimerRepeatCommand(ID_VIDEO_CURRENT_SEGMENT); break;
    case TIMER_VIDEO_STEP: OnTimerRepeatCommand(mVideo->GetRepeatCommand()); break;
    case TIMER_PLAY_PENDING_SEGMENT: OnTimerRepeatCommand(ID_PLAY_CURRENT_SEGMENT); break;
    case TIMER_LESSON_BUTTON_READY: mLessonComplete->OnReadyTimer(); break;
    default: break;
    }
}

void CMainFrame::OnTimerQuit()
{
    // The video control refused to close: the title session is still closed first, so usage
    // times, lists and preferences are kept.
    CloseTitleSession();
    PostQuitMessage(0);
}

void CMainFrame::OnTimerShowVideoSegment()
{
    if (!mhVideoControl || !mSession->IsOpen())
        return;
    int segment = -1;
    try {
        QVDoc* document = mSession->Document();
        segment = document->GetSegmentOfWord(document->GetCurrentItem().mItem);
    } catch (const std::exception&) {
        return;
    }
    mVideoSegmentAnswer = static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_SHOW_SEGMENT, 1, segment));
    if (mVideoSegmentAnswer == -1) {
        OnConnectionLost();
        return;
    }
    // The answer counts the segment's video states: the segment video items follow it.
    UpdateVideoItemsForWord(mVideoSegmentAnswer);
}

void CMainFrame::OnConnectionLost()
{
    ::MessageBox(m_hWnd,
                 "The Connection to the Meridian Server\nhas been lost\nYou may try to reconnect by choosing "
                 "File/Reconnect",
                 "", MB_OK);
    ReleaseLostMedia();
}

void CMainFrame::OnTimerRepeatCommand(UINT command)
{
    if (command != 0)
        SendMessage(WM_COMMAND, command, 0);
}

void CMainFrame::OnTimerGoToCurrentWord()
{
    // The end of a title open: the story window goes to the title document's current word.
    if (mSession->IsOpen() && mSound->CurrentItem() >= 0)
        mSound->SetCurrentWord(mSound->CurrentItem());
}

void CMainFrame::OnTimerIntroWait()
{
    if (mIntro->IsPlaying()) {
        SetTimer(TIMER_INTRO_WAIT, 500);
        return;
    }
    SetUpViews(false);
}

void CMainFrame::OnTimerCloseFrame()
{
    // A close that arrives inside a title open (a box it shows runs a message loop) waits for
    // the open to finish: the frame must outlive the open that is using it.
    if (mOpening->IsOpenInProgress()) {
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

void CMainFrame::StopPlayback(bool restoreFocus)
{
    KillTimer(TIMER_SHOW_VIDEO_SEGMENT);
    // The stop itself: the screen's activity, the video, the sound and the lesson controls.
    mSound->ResetLessonControls(restoreFocus);
    if (mCurrentScreen)
        return;
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_STOP, 0, 0);
    if (mhSoundWindow && mSession->IsOpen())
        ::SendMessage(mhSoundWindow, ID_SOUND_STOP, 0, 0);
}

void CMainFrame::HideBarsAndPopups()
{
    if (!GetBars() || !GetBars()->VideoBar() || !GetBars()->VideoBar()->GetSafeHwnd())
        return;
    const auto hide = [](CWnd* window) {
        if (window && window->GetSafeHwnd())
            window->ShowWindow(SW_HIDE);
    };
    for (CWnd* window :
         {GetBars()->VideoBar(), GetBars()->StoryBar(), GetBars()->PlainBar(), GetTranslationHelp(), GetCheckWords(),
          mTextStrip.get(), static_cast<CWnd*>(mStoryWindow.get()), mSoundWindow, mVideoControl})
        hide(window);
}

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
        ::SendMessage(mhSoundWindow, WM_SOUNDWINDOW_SET_NOTIFY, 0, 0);
}
