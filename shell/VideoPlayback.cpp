/*
 * Turns the video commands and the video control's messages into playback of the sound session's
 * current segment. Playing the current segment, stepping forward and playing all need the video
 * area: when it is hidden they show it, start a frame timer and return, leaving the playing to a
 * later run of the command. Two flags carry the state from message to message: mContinuous for
 * stepping, and mContinuousVideo for a range handed to the control, on which the stop reports
 * branch. Sound() dereferences the host's pointer, so a sound session has to exist before these
 * handlers run.
 */
#include "shell/VideoPlayback.h"

#include "QVData/QVDoc.h"
#include "messages/VideoMessages.h"
#include "platform/window/Wnd.h"
#include "shell/FrameBars.h"
#include "shell/ScreenView.h"
#include "shell/SoundSession.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"

// Several command ids share a handler. StepVideo is given ID_VIDEO_NEXT whichever of the three
// next commands arrived, so that is the id the step timer finds.
BEGIN_MESSAGE_MAP(VideoPlayback, FrameCommandTarget)
ON_COMMAND(ID_VIDEO_CURRENT_SEGMENT, OnVideoPlayCurrent)
ON_COMMAND(ID_VIDEO_PLAY_CURRENT_KEY, OnVideoPlayCurrentKey)
ON_COMMAND(ID_VIDEO_NEXT, OnVideoNext)
ON_COMMAND(ID_VIDEO_NEXT_B, OnVideoNext)
ON_COMMAND(ID_VIDEO_NEXT_C, OnVideoNext)
ON_COMMAND(ID_VIDEO_PREVIOUS, OnVideoPrevious)
ON_COMMAND(ID_VIDEO_PREVIOUS_B, OnVideoPrevious)
ON_COMMAND(ID_VIDEO_ALL_SEGMENTS, OnVideoPlayAll)
ON_COMMAND(ID_VIDEO_ESCAPE, OnVideoEscape)
ON_COMMAND(ID_VIDEO_STOP_ALL, OnVideoStopAll)
ON_COMMAND(ID_VIDEO_SET_CONTINUOUS, OnSetContinuous)
ON_COMMAND(ID_SHOW_VIDEO_AREA, OnShowVideoCommand)
ON_COMMAND(ID_HIDE_VIDEO_AREA, OnHideVideoCommand)
ON_MESSAGE(WM_VIDEO_PLAY_SEGMENTS, OnScreenPlayVideo)
ON_MESSAGE(WM_VIDEO_PLAY_ENDED, OnVideoPlayEnded)
ON_MESSAGE(WM_VIDEO_STOPPED, OnVideoStopped)
ON_MESSAGE(WM_VIDEO_STOP_DONE, OnVideoStopped)
ON_MESSAGE(WM_GET_VIDEO_STATE, OnGetVideoState)
ON_MESSAGE(WM_VIDEO_SEGMENT_DONE, OnVideoSegmentDone)
END_MESSAGE_MAP()

VideoPlayback::VideoPlayback(VideoPlaybackHost& host) : mHost(host) {}

VideoPlayback::~VideoPlayback() = default;

QVDoc* VideoPlayback::OpenDocument() const
{
    return mHost.GetTitleSession().IsOpen() ? mHost.GetTitleSession().Document() : nullptr;
}

// Asks the video control about the current segment. Without a control the answer is 0, which
// StepVideo takes as nothing to play.
int VideoPlayback::QuerySegmentVideo()
{
    if (!VideoControl())
        return 0;
    return static_cast<int>(::SendMessage(VideoControl(), WM_VIDEO_QUERY_SEGMENT, 0, Sound().CurrentSegment()));
}

void VideoPlayback::UpdateVideoButtons()
{
    if (!OpenDocument())
        return;
    mSegmentVideoState = QuerySegmentVideo();
    // The markers are brought to the current word and segment before SegmentMarker() is read for
    // the bar. The bar receives it raised by 100: a marker of 2 is passed as 102.
    Sound().SetPositionMarkers(Sound().CurrentItem(), Sound().CurrentSegment());
    if (Bars())
        Bars()->SetVideoMediaMode(mSegmentVideoState, Sound().SegmentMarker() + 100);
}

bool VideoPlayback::ShowVideo()
{
    // A first miss is not final: LocateMedia(0) gets one chance to find the title's media, and the
    // second test decides. On false the shown flag is unchanged and the callers start no timer.
    if (!mHost.IsVideoAvailable()) {
        mHost.GetTitleSession().LocateMedia(0);
        if (!mHost.IsVideoAvailable())
            return false;
    }
    // Set before the screen is told, so that a screen asking IsVideoEnabled() from within
    // OnVideoShown() already gets true.
    mVideoShown = 1;
    if (Screen())
        Screen()->OnVideoShown();
    if (CWnd* checkWords = mHost.GetCheckWords(); checkWords && checkWords->GetSafeHwnd())
        checkWords->Invalidate();
    if (Bars())
        Bars()->SetVideoMediaMode(QuerySegmentVideo(), Sound().SegmentMarker() + 100);
    return true;
}

void VideoPlayback::OnShowVideoCommand() { ShowVideo(); }

void VideoPlayback::OnHideVideoCommand()
{
    // Playback is stopped while the area still counts as shown; only then is the flag cleared and
    // the screen told.
    mHost.StopPlayback();
    mVideoShown = 0;
    if (Screen())
        Screen()->OnVideoHidden();
    if (CWnd* checkWords = mHost.GetCheckWords(); checkWords && checkWords->GetSafeHwnd())
        checkWords->Invalidate();
    if (Bars())
        Bars()->SetVideoMediaMode(QuerySegmentVideo(), Sound().SegmentMarker() + 100);
}

void VideoPlayback::OnVideoPlayCurrent()
{
    if (!mHost.IsVideoAvailable())
        return;
    if (!Sound().PassVideoGate()) {
        mHost.RestoreFocus();
        return;
    }
    // With the area hidden this run only shows it and starts the 200 ms timer. When ShowVideo()
    // fails there is no timer, so the command is not repeated.
    if (!mVideoShown) {
        if (ShowVideo()) {
            mHost.RestoreFocus();
            mHost.FrameWindow()->SetTimer(TIMER_VIDEO_CURRENT, 200);
        }
        return;
    }
    const int segment = Sound().CurrentSegment();
    const LRESULT record = VideoControl() ? ::SendMessage(VideoControl(), WM_VIDEO_GET_SEGMENT_LENGTH, 0, segment) : 0;
    // A length below 1, including the 0 that stands in for a missing control, releases the button,
    // unless stepping is on.
    if (!mContinuous && record < 1 && Bars())
        Bars()->SetCurrentVideoButtonState(0);
    // The command is a toggle: a playing video is stopped, and otherwise the segment is started.
    if (Sound().IsVideoPlaying()) {
        mHost.StopPlayback();
    } else {
        // UpdateWindow repaints the screen before the play request is queued. The request is
        // posted, so this handler does not wait for the control, and it names the same segment as
        // first and last, so just that one is asked for.
        if (Screen()) {
            Screen()->GetScreenWindow()->Invalidate();
            Screen()->GetScreenWindow()->UpdateWindow();
        }
        if (VideoControl())
            ::PostMessage(VideoControl(), WM_VIDEO_PLAY_SEGMENTS, static_cast<WPARAM>(segment),
                          static_cast<LPARAM>(segment));
    }
    mHost.RestoreFocus();
}

void VideoPlayback::OnVideoPlayCurrentKey()
{
    OnVideoPlayCurrent();
    // Set after the shared command, because that command may have set the button to 0 on its way.
    if (Bars())
        Bars()->SetCurrentVideoButtonState(1);
}

void VideoPlayback::StepVideo(bool forward, UINT command)
{
    if (!Sound().PassVideoGate()) {
        mHost.RestoreFocus();
        return;
    }
    // Only a forward step waits for the area here, and it returns before MoveCurrent, or the
    // repeated command would move a second time. A backward step moves first and leaves showing
    // the area to OnVideoPlayCurrent().
    if (forward && !mVideoShown) {
        if (ShowVideo()) {
            mHost.RestoreFocus();
            mRepeatVideoCommand = command;
            mHost.FrameWindow()->SetTimer(TIMER_VIDEO_STEP, 200);
        }
        return;
    }
    QVDoc* document = OpenDocument();
    const bool moved = Sound().MoveCurrent(true, forward);
    if (moved) {
        Sound().SetCurrentWord(Sound().CurrentItem());
        // Set before OnVideoPlayCurrent() runs, which then leaves the current button alone even
        // for a segment whose length is below 1.
        mContinuous = true;
        // A nonzero state also shows that there is a video control, since QuerySegmentVideo()
        // answers 0 without one; the length query below relies on this.
        if (QuerySegmentVideo() != 0) {
            if (forward) {
                const LRESULT record =
                    ::SendMessage(VideoControl(), WM_VIDEO_GET_SEGMENT_LENGTH, 0, Sound().CurrentSegment());
                if (record < 0) {
                    if (Bars())
                        Bars()->PressNextVideoButton();
                }
            } else if (Bars()) {
                Bars()->PressPreviousVideoButton();
            }
            OnVideoPlayCurrent();
            return;
        }
    }
    mContinuous = false;
    // Reached when the move failed or the new segment has no video. With 9 as the last segment, a
    // forward step onto 9 gives the button state 4, and one onto 8 gives 0; going back, the edge
    // is segment 0.
    const bool atEdge =
        !moved || (forward ? Sound().CurrentSegment() >= document->GetLastSegment() : Sound().CurrentSegment() <= 0);
    if (Bars())
        Bars()->SetVideoStepButtonState(atEdge ? 4 : 0);
    mHost.RestoreFocus();
}

void VideoPlayback::OnVideoNext() { StepVideo(true, ID_VIDEO_NEXT); }

void VideoPlayback::OnVideoPrevious() { StepVideo(false, ID_VIDEO_PREVIOUS); }

void VideoPlayback::OnVideoPlayAll()
{
    QVDoc* document = OpenDocument();
    if (!Sound().PassVideoGate() || !document) {
        mHost.RestoreFocus();
        return;
    }
    if (!mVideoShown) {
        if (ShowVideo()) {
            mHost.RestoreFocus();
            mHost.FrameWindow()->SetTimer(TIMER_VIDEO_ALL, 200);
        }
        return;
    }
    // The flags and the button are set ahead of the request because SendMessage returns only once
    // the control has handled it, and a report sent meanwhile already has to find mContinuousVideo
    // set. A refused start takes all three back.
    mContinuous = true;
    if (Bars())
        Bars()->SetAllVideosButtonState(1);
    mContinuousVideo = 1;
    const LRESULT started = VideoControl() ? ::SendMessage(VideoControl(), WM_VIDEO_PLAY_SEGMENTS,
                                                           static_cast<WPARAM>(Sound().CurrentSegment()),
                                                           static_cast<LPARAM>(document->GetLastSegment()))
                                           : 0;
    if (started == 0) {
        // The movie was not ready: try again shortly, at most twice.
        mContinuous = false;
        mContinuousVideo = 0;
        if (Bars())
            Bars()->SetAllVideosButtonState(0);
        // The first and second failures make the count 1 and 2 and start the 100 ms timer; the
        // third makes it 3 and starts none. A successful start sets it back to 0.
        ++mVideoRetryCount;
        if (mVideoRetryCount < 3)
            mHost.FrameWindow()->SetTimer(TIMER_VIDEO_ALL, 100);
        return;
    }
    mVideoRetryCount = 0;
    mHost.RestoreFocus();
}

// Unlike the commands, this request shows the area and sends the range in the same call, without a
// timer. It answers 0 only when the gate refuses; 1 does not tell whether the control started.
LRESULT VideoPlayback::OnScreenPlayVideo(WPARAM wParam, LPARAM lParam)
{
    if (!Sound().PassVideoGate())
        return 0;
    if (!mVideoShown)
        ShowVideo();
    mContinuous = true;
    const int first = static_cast<int>(wParam);
    const int last = static_cast<int>(lParam);
    // Segments 4 to 7 press the all-videos button, 4 to 4 the current one; a first segment beyond
    // the last presses neither.
    if (first <= last && Bars()) {
        if (first < last)
            Bars()->SetAllVideosButtonState(1);
        else
            Bars()->SetCurrentVideoButtonState(1);
    }
    mContinuousVideo = 1;
    if (VideoControl())
        ::SendMessage(VideoControl(), WM_VIDEO_PLAY_SEGMENTS, wParam, lParam);
    return 1;
}

void VideoPlayback::OnVideoEscape()
{
    // Sent, not posted, so the screen has dealt with the command before playback stops.
    if (Screen())
        Screen()->GetScreenWindow()->SendMessage(WM_COMMAND, ID_VIDEO_ESCAPE, 0);
    mHost.StopPlayback();
}

void VideoPlayback::OnVideoStopAll()
{
    // Cleared before anything is stopped, so that a stop report arriving during the calls below is
    // not handled as progress within a run.
    mContinuousVideo = 0;
    if (VideoControl())
        ::SendMessage(VideoControl(), ID_VIDEO_ESCAPE, 0, 0);
    mHost.StopPlayback();
    mContinuous = false;
    mHost.RestoreFocus();
}

void VideoPlayback::OnSetContinuous() { mContinuous = true; }

LRESULT VideoPlayback::OnVideoPlayEnded(WPARAM, LPARAM)
{
    // Only a run has something to wind up here; the end of a single segment is just acknowledged.
    if (!mContinuousVideo)
        return 1;
    mHost.StopPlayback();
    mContinuousVideo = 0;
    if (OpenDocument() && Bars())
        Bars()->SetVideoMediaMode(QuerySegmentVideo(), Sound().SegmentMarker() + 100);
    return 1;
}

// Activity screens are left alone. Outside a run, `next` steps on through OnVideoNext(), and
// without it stepping ends. Within a run no new play request is made: the current word just moves
// along to the next segment, and when it cannot move, the bar is refreshed instead.
void VideoPlayback::OnVideoStoppedCore(bool next)
{
    if (Sound().IsActivityScreen())
        return;
    if (!mContinuousVideo) {
        if (next)
            OnVideoNext();
        else
            mContinuous = false;
    } else if (Sound().MoveCurrent(true, true)) {
        Sound().SetCurrentWord(Sound().CurrentItem());
        mHost.RestoreFocus();
        return;
    }
    if (OpenDocument() && Bars())
        Bars()->SetVideoMediaMode(QuerySegmentVideo(), Sound().SegmentMarker() + 100);
    mHost.RestoreFocus();
}

LRESULT VideoPlayback::OnVideoStopped(WPARAM wParam, LPARAM)
{
    OnVideoStoppedCore(wParam != 0);
    return 1;
}

LRESULT VideoPlayback::OnGetVideoState(WPARAM, LPARAM) { return QuerySegmentVideo(); }

LRESULT VideoPlayback::OnVideoSegmentDone(WPARAM, LPARAM)
{
    QVDoc* document = OpenDocument();
    // Without a document this is false, so the step buttons get 0. With 9 as the last segment,
    // finishing 9 gives 4 and finishing 8 gives 0.
    const bool last = document && Sound().CurrentSegment() >= document->GetLastSegment();
    if (Bars()) {
        Bars()->SetCurrentVideoButtonState(0);
        Bars()->SetVideoStepButtonState(last ? 4 : 0);
    }
    return 1;
}
