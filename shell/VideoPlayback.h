// The video playback of the open title: whether the video area is shown, playing the current
// segment, stepping from segment to segment and playing on to the end, the video control's
// reports, and the video bar's buttons and media mode that follow them.
//
// A helper command target of the frame: the frame routes the video commands to it through
// OnCmdMsg and the video control's messages through TakeMessage. What it needs of the frame it
// asks through VideoPlaybackHost; the current word and its segment come from the sound session.
#pragma once

#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

class CWnd;
class FrameBars;
class QVDoc;
class ScreenView;
class SoundSession;
class TitleSession;

// The video's share of the sound session's playback, which the video playback carries out.
class SegmentVideo {
public:
    virtual ~SegmentVideo() = default;
    // Stepping through segments; playing on from segment to segment (1).
    virtual bool IsStepping() const = 0;
    virtual void StopStepping() = 0;
    virtual int ContinuousVideo() const = 0;
    virtual void SetContinuousVideo(int on) = 0;
    virtual void SetSegmentVideoState(int state) = 0;
    // The video control's report that a segment stopped: `next` plays on from the next segment.
    virtual void OnVideoStoppedCore(bool next) = 0;
};

// What the video playback asks of the main frame. UI thread only.
class VideoPlaybackHost {
public:
    virtual ~VideoPlaybackHost() = default;

    // The frame's window: the owner of the timers that repeat a command once the video shows.
    virtual CWnd* FrameWindow() = 0;
    virtual SoundSession* GetSound() const = 0;
    virtual HWND GetVideoControl() const = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    virtual bool IsVideoAvailable() const = 0;
    virtual FrameBars* GetBars() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual CWnd* GetCheckWords() const = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
};

class VideoPlayback : public FrameCommandTarget, public SegmentVideo {
public:
    explicit VideoPlayback(VideoPlaybackHost& host);
    ~VideoPlayback() override;

    // The video bar's media mode from the current segment's video state.
    void UpdateVideoButtons();
    // Shows the video area first; false when the title's video is still missing.
    bool ShowVideo();
    // A title opens with its video area shown when its movie is open, and without one otherwise.
    void OpenTitleVideoArea(bool movieOpen) { mVideoShown = movieOpen ? 1 : 0; }
    // The video area is shown (the video screens open their video column by it).
    bool IsVideoEnabled() const { return mVideoShown != 0; }
    bool IsStepping() const override { return mContinuous; }
    void StopStepping() override { mContinuous = false; }
    int ContinuousVideo() const override { return mContinuousVideo; }
    void SetContinuousVideo(int on) override { mContinuousVideo = on; }
    void SetSegmentVideoState(int state) override { mSegmentVideoState = state; }
    // Command 1354's retries of a movie that was not ready.
    int GetRetryCount() const { return mVideoRetryCount; }
    // The step command the step timer runs again once the video shows.
    UINT GetRepeatCommand() const { return mRepeatVideoCommand; }
    void OnVideoStoppedCore(bool next) override;

    afx_msg void OnVideoPlayCurrent();
    afx_msg void OnVideoPlayCurrentKey();
    afx_msg void OnVideoNext();
    afx_msg void OnVideoPrevious();
    afx_msg void OnVideoPlayAll();
    afx_msg void OnVideoEscape();
    afx_msg void OnVideoStopAll();
    afx_msg void OnSetContinuous();
    afx_msg void OnShowVideoCommand();
    afx_msg void OnHideVideoCommand();
    afx_msg LRESULT OnScreenPlayVideo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVideoPlayEnded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVideoStopped(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetVideoState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVideoSegmentDone(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    SoundSession& Sound() const { return *mHost.GetSound(); }
    HWND VideoControl() const { return mHost.GetVideoControl(); }
    FrameBars* Bars() const { return mHost.GetBars(); }
    ScreenView* Screen() const { return mHost.GetCurrentScreen(); }
    QVDoc* OpenDocument() const;
    int QuerySegmentVideo();
    void StepVideo(bool forward, UINT command);

    VideoPlaybackHost& mHost;
    int mVideoShown = 0;       // the video area is shown (the video bar's shown flag)
    bool mContinuous = false;  // stepping through segments
    int mContinuousVideo = 0;  // the video plays on from segment to segment
    int mSegmentVideoState = 0;
    int mVideoRetryCount = 0;
    UINT mRepeatVideoCommand = 0;
};
