// The frame's video control: created by its class name, or the stand-in without one.
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "platform/window/MessageLoop.h"
#include "QVData/QVDoc.h"
#include "shell/FrameBars.h"
#include "shell/KestrelApp.h"
#include "shell/ScreenView.h"
#include "shell/MainFrame.h"
#include "shell/StandIns.h"
#include "shell/resource.h"

bool CMainFrame::CreateVideoControl()
{
    CWnd* video = CreateNeighbour(
        "CVideoQvX1Ctrl", [] { return new StandInVideoControl; }, IDC_VIDEO_CONTROL);
    if (!video) {
        MessageBox(m_hWnd, "Did Not Create the Video", "", MB_OK);
        // Without a video control the start has failed: the program ends with a failure status.
        if (CKestrelApp* app = App())
            app->MarkStartFailed();
        PostQuitMessage(1);
        return false;
    }
    mVideoControl = video;
    mhVideoControl = video->m_hWnd;
    ::SendMessage(mhVideoControl, WM_VIDEO_FORWARD_5087, static_cast<WPARAM>(GetEditionCode()), 0);
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_AUX_WINDOW, 0, static_cast<LPARAM>(mWeb->GetClientHandle().id));
    const std::string folder = GetAppDirectory();
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_MEDIA_FOLDER, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessage(mhVideoControl, WM_VIDEO_SET_PATH_2, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    return true;
}

CWnd* CMainFrame::CreateNeighbour(const char* className, const std::function<CWnd*()>& makeStandIn, UINT id)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    CWnd* wnd = dynamic_cast<CWnd*>(made);
    if (!wnd) {
        delete made;
        wnd = makeStandIn();
    }
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    if (!wnd->Create(windowClass, nullptr, WS_CHILD | WS_VISIBLE | 0x0B, CRect(0, 0, 0, 0), this, id))
        return nullptr;  // left as it is: a window that deletes itself may already be gone; the start ends
    return wnd;
}

// ---- Video playback ----

int CMainFrame::QuerySegmentVideo()
{
    if (!mhVideoControl)
        return 0;
    return static_cast<int>(::SendMessage(mhVideoControl, WM_VIDEO_QUERY_SEGMENT, 0, mSound->CurrentSegment()));
}

void CMainFrame::UpdateVideoButtons()
{
    if (!OpenDocument())
        return;
    mSegmentVideoState = QuerySegmentVideo();
    mSound->SetPositionMarkers(mSound->CurrentItem(), mSound->CurrentSegment());
    if (mBars)
        mBars->SetVideoMediaMode(mSegmentVideoState, mSound->SegmentMarker() + 100);
}

bool CMainFrame::ShowVideo()
{
    if (!mVideoAvailable) {
        LocateTitleMedia(0);
        if (!mVideoAvailable)
            return false;
    }
    mVideoShown = 1;
    if (mCurrentScreen)
        mCurrentScreen->OnVideoShown();
    if (mCheckWords && mCheckWords->GetSafeHwnd())
        mCheckWords->Invalidate();
    if (mBars)
        mBars->SetVideoMediaMode(QuerySegmentVideo(), mSound->SegmentMarker() + 100);
    return true;
}

void CMainFrame::OnShowVideoCommand() { ShowVideo(); }

void CMainFrame::OnHideVideoCommand()
{
    StopPlayback();
    mVideoShown = 0;
    if (mCurrentScreen)
        mCurrentScreen->OnVideoHidden();
    if (mCheckWords && mCheckWords->GetSafeHwnd())
        mCheckWords->Invalidate();
    if (mBars)
        mBars->SetVideoMediaMode(QuerySegmentVideo(), mSound->SegmentMarker() + 100);
}

void CMainFrame::OnVideoPlayCurrent()
{
    if (!mVideoAvailable)
        return;
    if (!mSound->PassVideoGate()) {
        RestoreFocus();
        return;
    }
    if (!mVideoShown) {
        if (ShowVideo()) {
            RestoreFocus();
            SetTimer(TIMER_VIDEO_CURRENT, 200);
        }
        return;
    }
    const int segment = mSound->CurrentSegment();
    const LRESULT record = mhVideoControl ? ::SendMessage(mhVideoControl, WM_VIDEO_GET_SEGMENT_LENGTH, 0, segment) : 0;
    if (!mContinuous && record < 1 && mBars)
        mBars->SetCurrentVideoButtonState(0);
    if (mSound->IsVideoPlaying()) {
        StopPlayback();
    } else {
        if (mCurrentScreen) {
            mCurrentScreen->GetScreenWindow()->Invalidate();
            mCurrentScreen->GetScreenWindow()->UpdateWindow();
        }
        if (mhVideoControl)
            ::PostMessage(mhVideoControl, WM_VIDEO_PLAY_SEGMENTS, static_cast<WPARAM>(segment),
                          static_cast<LPARAM>(segment));
    }
    RestoreFocus();
}

void CMainFrame::OnVideoPlayCurrentKey()
{
    OnVideoPlayCurrent();
    if (mBars)
        mBars->SetCurrentVideoButtonState(1);
}

void CMainFrame::StepVideo(bool forward, UINT command)
{
    if (!mSound->PassVideoGate()) {
        RestoreFocus();
        return;
    }
    if (forward && !mVideoShown) {
        if (ShowVideo()) {
            RestoreFocus();
            mRepeatVideoCommand = command;
            SetTimer(TIMER_VIDEO_STEP, 200);
        }
        return;
    }
    QVDoc* document = OpenDocument();
    const bool moved = mSound->MoveCurrent(true, forward);
    if (moved) {
        if (forward)
            mSegmentVideoPending = false;
        mSound->SetCurrentWord(mSound->CurrentItem());
        mContinuous = true;
        if (QuerySegmentVideo() != 0) {
            if (forward) {
                const LRESULT record =
                    ::SendMessage(mhVideoControl, WM_VIDEO_GET_SEGMENT_LENGTH, 0, mSound->CurrentSegment());
                if (record < 0) {
                    if (mBars)
                        mBars->PressNextVideoButton();
                    mSegmentVideoPending = true;
                }
            } else if (mBars) {
                mBars->PressPreviousVideoButton();
            }
            OnVideoPlayCurrent();
            return;
        }
    }
    mContinuous = false;
    const bool atEdge =
        !moved || (forward ? mSound->CurrentSegment() >= document->GetLastSegment() : mSound->CurrentSegment() <= 0);
    if (mBars)
        mBars->SetVideoStepButtonState(atEdge ? 4 : 0);
    RestoreFocus();
}

void CMainFrame::OnVideoNext() { StepVideo(true, ID_VIDEO_NEXT); }

void CMainFrame::OnVideoPrevious() { StepVideo(false, ID_VIDEO_PREVIOUS); }

void CMainFrame::OnVideoPlayAll()
{
    QVDoc* document = OpenDocument();
    if (!mSound->PassVideoGate() || !document) {
        RestoreFocus();
        return;
    }
    if (!mVideoShown) {
        if (ShowVideo()) {
            RestoreFocus();
            SetTimer(TIMER_VIDEO_ALL, 200);
        }
        return;
    }
    mContinuous = true;
    if (mBars)
        mBars->SetAllVideosButtonState(1);
    mContinuousVideo = 1;
    const LRESULT started = mhVideoControl ? ::SendMessage(mhVideoControl, WM_VIDEO_PLAY_SEGMENTS,
                                                           static_cast<WPARAM>(mSound->CurrentSegment()),
                                                           static_cast<LPARAM>(document->GetLastSegment()))
                                           : 0;
    if (started == 0) {
        // The movie was not ready: try again shortly, at most twice.
        mContinuous = false;
        mContinuousVideo = 0;
        if (mBars)
            mBars->SetAllVideosButtonState(0);
        ++mVideoRetryCount;
        if (mVideoRetryCount < 3)
            SetTimer(TIMER_VIDEO_ALL, 100);
        return;
    }
    mVideoRetryCount = 0;
    RestoreFocus();
}

LRESULT CMainFrame::OnScreenPlayVideo(WPARAM wParam, LPARAM lParam)
{
    if (!mSound->PassVideoGate())
        return 0;
    if (!mVideoShown)
        ShowVideo();
    mContinuous = true;
    const int first = static_cast<int>(wParam);
    const int last = static_cast<int>(lParam);
    if (first <= last && mBars) {
        if (first < last)
            mBars->SetAllVideosButtonState(1);
        else
            mBars->SetCurrentVideoButtonState(1);
    }
    mContinuousVideo = 1;
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, WM_VIDEO_PLAY_SEGMENTS, wParam, lParam);
    return 1;
}

void CMainFrame::OnVideoEscape()
{
    if (mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, ID_VIDEO_ESCAPE, 0);
    StopPlayback();
}

void CMainFrame::OnVideoStopAll()
{
    mContinuousVideo = 0;
    if (mhVideoControl)
        ::SendMessage(mhVideoControl, ID_VIDEO_ESCAPE, 0, 0);
    StopPlayback();
    mContinuous = false;
    RestoreFocus();
}

void CMainFrame::OnSetContinuous() { mContinuous = true; }

LRESULT CMainFrame::OnVideoPlayEnded(WPARAM, LPARAM)
{
    if (!mContinuousVideo)
        return 1;
    StopPlayback();
    mContinuousVideo = 0;
    if (OpenDocument() && mBars)
        mBars->SetVideoMediaMode(QuerySegmentVideo(), mSound->SegmentMarker() + 100);
    return 1;
}

void CMainFrame::OnVideoStoppedCore(bool next)
{
    mSegmentVideoPending = true;
    if (mSound->IsActivityScreen())
        return;
    if (!mContinuousVideo) {
        if (next)
            OnVideoNext();
        else
            mContinuous = false;
    } else if (mSound->MoveCurrent(true, true)) {
        mSound->SetCurrentWord(mSound->CurrentItem());
        RestoreFocus();
        return;
    }
    if (OpenDocument() && mBars)
        mBars->SetVideoMediaMode(QuerySegmentVideo(), mSound->SegmentMarker() + 100);
    RestoreFocus();
}

LRESULT CMainFrame::OnVideoStopped(WPARAM wParam, LPARAM)
{
    OnVideoStoppedCore(wParam != 0);
    return 1;
}

LRESULT CMainFrame::OnGetVideoState(WPARAM, LPARAM) { return QuerySegmentVideo(); }

LRESULT CMainFrame::OnVideoSegmentDone(WPARAM, LPARAM)
{
    QVDoc* document = OpenDocument();
    const bool last = document && mSound->CurrentSegment() >= document->GetLastSegment();
    if (mBars) {
        mBars->SetCurrentVideoButtonState(0);
        mBars->SetVideoStepButtonState(last ? 4 : 0);
    }
    return 1;
}
