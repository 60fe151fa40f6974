/*
 * Plays a movie clip in one popup, over a second popup that serves as its backdrop. Play needs a
 * successful Create; it opens the movie and arms a timer, and each tick lets the movie work and
 * arms the next. The movie's end, a click and Stop all meet in OnStopMessage, which sends the done
 * command straight to the frame, not by way of the backdrop. The frame may destroy both windows
 * while it handles that command.
 */
#include "shell/IntroVidWindow.h"

#include "platform/Geometry.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/video/Movie.h"
#include "platform/window/Paint.h"
#include "platform/window/WindowPos.h"
#include "platform/window/WndClass.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"

#include <algorithm>

namespace {

// Tool window, topmost, window edge: a palette window over everything.
constexpr DWORD kIntroExStyle = 0x188;
constexpr DWORD kIntroStyle = WS_POPUP | WS_VISIBLE | 0x8;

const char* IntroWindowClass()
{
    return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursor(HINSTANCE(), IDC_ARROW));
}

}  // namespace

// ---- IntroVidWindow ----

BEGIN_MESSAGE_MAP(IntroVidWindow, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
ON_MESSAGE(WM_INTRO_STOP, OnStopMessage)
END_MESSAGE_MAP()

IntroVidWindow::IntroVidWindow() = default;

IntroVidWindow::~IntroVidWindow() = default;

bool IntroVidWindow::Create(CWnd* frame, const RECT& rect)
{
    mFrame = frame;
    if (!CreateEx(kIntroExStyle, IntroWindowClass(), nullptr, kIntroStyle, rect, HWND(), 0))
        return false;
    // Set only once the window exists: after a failed CreateEx the caller still owns the object
    // and deletes it.
    m_bAutoDelete = true;
    CenterWindow();
    UpdateWindow();
    return true;
}

int IntroVidWindow::Play(const std::string& clipPath)
{
    // Closes a clip left from an earlier call, without telling the frame that it is done.
    CloseMovie();
    mMovie = platform::video::Movie::Open(clipPath);
    if (!mMovie)
        return 0;
    CRect client;
    GetClientRect(&client);
    mMovie->SetOutput(m_hWnd);
    mMovie->SetDisplayBox(client);
    mMovie->SetActiveSegment(0, mMovie->Duration());
    mMovie->SetTime(0);
    mMovie->Start();
    mPlaying = true;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ScheduleNextPicture();
    return 1;
}

void IntroVidWindow::Stop()
{
    // Sent, not posted, so the clip is closed and the frame told before Stop returns.
    if (m_hWnd)
        SendMessage(WM_INTRO_STOP, 0, 0);
}

LRESULT IntroVidWindow::OnStopMessage(WPARAM, LPARAM)
{
    // Taken before CloseMovie clears the flag. A second stop finds it false, so the frame is told
    // once for each clip played.
    const bool wasPlaying = mPlaying;
    CloseMovie();
    if (wasPlaying)
        TellFrameDone();
    return 0;
}

void IntroVidWindow::CloseMovie()
{
    // The timer and the flag go even when no movie is open; a tick still to be handled then ends
    // at the test in OnTimer.
    KillTimer(TIMER_INTRO_FRAME);
    mPlaying = false;
    if (!mMovie)
        return;
    mMovie->Close();
    mMovie.reset();
}

void IntroVidWindow::ScheduleNextPicture() { SetTimer(TIMER_INTRO_FRAME, 1); }

void IntroVidWindow::TellFrameDone()
{
    // The frame may destroy this window here; it is deleted once this handler has returned.
    if (mFrame && mFrame->GetSafeHwnd())
        mFrame->SendMessage(WM_COMMAND, ID_INTRO_VIDEO_DONE, 0);
}

void IntroVidWindow::OnTimer(UINT_PTR id)
{
    if (id != TIMER_INTRO_FRAME) {
        CWnd::OnTimer(id);
        return;
    }
    // Each tick is a one-shot: the timer rests while the movie works and is armed again only if
    // the clip goes on.
    KillTimer(TIMER_INTRO_FRAME);
    if (!mMovie || !mPlaying)
        return;
    // Shows the picture due now, then waits until the next one is due.
    const std::shared_ptr<platform::video::Movie> movie = mMovie;
    // The local reference keeps the movie alive should CloseMovie drop mMovie during this call.
    movie->Task();
    if (movie->IsDone() || movie->IsClosed()) {
        OnStopMessage(0, 0);
        return;
    }
    ScheduleNextPicture();
}

void IntroVidWindow::OnPaint()
{
    // Made even without a movie, since the paint DC is what marks the window as painted; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (mMovie)
        mMovie->Draw(dc.GetSafeHdc());
}

void IntroVidWindow::OnLButtonDown(UINT, CPoint) { OnStopMessage(0, 0); }

void IntroVidWindow::OnDestroy()
{
    // Closes the clip without the done command, so a frame that destroys the windows while
    // handling that command does not get it again.
    CloseMovie();
    CWnd::OnDestroy();
}

void IntroVidWindow::PostNcDestroy() { CWnd::PostNcDestroy(); }

// ---- IntroBackdropWnd ----

BEGIN_MESSAGE_MAP(IntroBackdropWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

IntroBackdropWnd::IntroBackdropWnd() : mVideo(new IntroVidWindow) {}

IntroBackdropWnd::~IntroBackdropWnd()
{
    // A video window that was never made is still this object's.
    if (mVideo && !mVideo->GetSafeHwnd())
        delete mVideo;
}

int IntroBackdropWnd::Create(CWnd* frame, const RECT& rect, int clipWidth, int clipHeight)
{
    mFrame = frame;
    mClipWidth = clipWidth;
    mClipHeight = clipHeight;
    // On failure mVideo is left without a window, and the destructor deletes it.
    if (!CreateEx(kIntroExStyle, IntroWindowClass(), nullptr, kIntroStyle, rect, HWND(), 0))
        return 0;
    m_bAutoDelete = true;
    CRect client;
    GetClientRect(&client);
    // A 320 x 240 clip in a 1024 x 768 client area gets left 352 and top 264.
    const int left = (client.Width() - clipWidth) / 2;
    const int top = (client.Height() - clipHeight) / 2;
    mClipRect = CRect(left, top, left + clipWidth, top + clipHeight);
    if (!mVideo->Create(frame, mClipRect)) {
        delete mVideo;
        mVideo = nullptr;
        return 0;
    }
    return 1;
}

int IntroBackdropWnd::Play(const std::string& clipPath)
{
    if (!mVideo || !mVideo->Play(clipPath)) {
        // The video window goes; the backdrop stays for its owner to destroy.
        if (mVideo && mVideo->GetSafeHwnd()) {
            IntroVidWindow* video = mVideo;
            // Cleared before the window goes, as the video object deletes itself and OnDestroy
            // must not reach it again.
            mVideo = nullptr;
            video->DestroyWindow();
        }
        return 0;
    }
    // Set only now, so a clip that fails to open never darkens the backdrop.
    mDark = true;
    Invalidate();
    UpdateWindow();
    return 1;
}

void IntroBackdropWnd::Stop()
{
    // The frame may destroy this window while the video window tells it the intro is done.
    IntroVidWindow* video = mVideo;
    if (video)
        video->Stop();
}

void IntroBackdropWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!mDark)
        return;
    CRect client;
    GetClientRect(&client);
    CBrush dark(kBackdropColor);
    dc.FillRect(&client, &dark);
}

void IntroBackdropWnd::OnLButtonDown(UINT, CPoint)
{
    // A click outside the clip ends the intro as a click on it does.
    if (mVideo && mVideo->GetSafeHwnd())
        mVideo->SendMessage(WM_LBUTTONDOWN, 0, 0);
}

void IntroBackdropWnd::OnDestroy()
{
    // The video window is created without a parent, so it is taken down here explicitly. An object
    // that never got a window is deleted instead, and the cleared pointer keeps the destructor
    // from touching it again.
    if (mVideo) {
        IntroVidWindow* video = mVideo;
        mVideo = nullptr;
        if (video->GetSafeHwnd())
            video->DestroyWindow();
        else
            delete video;
    }
    CWnd::OnDestroy();
}

void IntroBackdropWnd::PostNcDestroy() { CWnd::PostNcDestroy(); }
