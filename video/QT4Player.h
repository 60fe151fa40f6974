// The movie player of the video windows: one movie file open at a time on the movie engine
// (platform/video/Movie.h), single frames shown frame-accurately, a frame range played once
// (segment play) or through several segments (continuous play), and everything reported to the
// owner window by sent messages (VideoMessages.h). Frame numbers count in the frame rate of the
// title's index; movie time counts 600 units a second. Playing keeps the UI thread inside the
// player, which pumps the queued messages itself, sending each straight to its window: timers,
// paints and commands run during play, and a handler may stop, start, close or open again, or
// delete the player (its running requests then return at once).
// Requests are told apart by a class-wide counter, so an older loop leaves as soon as a newer
// request has started.
//
// Segment play is timed on the program's monotonic clock. A frame rate that is not positive
// refuses every play request before any division. The owner window, the playing, escape and
// post-check flags, the in-playback flag and the request counter are shared by all players.
#pragma once

#include "platform/video/Movie.h"
#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string>

class QT4Player {
public:
    enum PlayMode { kNone = -1, kSingleFrame = 0, kSegment = 1, kContinuous = 2 };
    // The boundary time while no boundary is set.
    static constexpr int64_t kNoBoundary = 64000000;

    explicit QT4Player(HWND owner);
    QT4Player(const QT4Player&) = delete;
    QT4Player& operator=(const QT4Player&) = delete;
    virtual ~QT4Player();

    // Opens a movie (closing any open one first); sends its native size (5067) to the owner.
    // False for an empty path or a file that is no movie.
    bool OpenVideo(const std::string& path);
    bool CloseVideo();
    // The learner stopped: 5103 (0, 0) and 5034 (0, 0) to the owner.
    void UserStopVideo();
    // Stops; when something played, 5103 (1, 1) and 5015 (20, 1) to the owner.
    bool StopVideo();
    // Shows one frame; refused with 5125 while a segment play runs its loop.
    void GoToFrame(long frame);
    bool PlayVideoSeg(long start, long end);
    bool PlayContinuousVideo(long start, long end);
    // 0 without a movie; else shows the current frame again and returns 1.
    int ShowCurrentFrame();
    // Repaints the movie's box of the owner and shows the current frame.
    void RedrawFrame();
    // Arms (or, with `armed` false, disarms) the report of reaching `frame` in continuous play;
    // returns the frame's movie time (0 when disarmed or without a frame rate).
    int64_t SetSegmentBoundary(bool armed, long frame);
    void SetDisplayBox(const RECT& box);
    // The movie time in frames.
    long GetCurrentFrame() const;
    // Run by the owner on command 5200: ends a continuous play past its end and reports the
    // segment boundary (5109). Returns the movie time.
    int64_t CheckTime();
    bool PlayVideo(long start, long end);

    // The movie's controller takes no events here: there is no visible controller.
    virtual LRESULT HandleEvent(UINT message, WPARAM wParam, LPARAM lParam);

    static void SetOwnerWindow(HWND owner);
    static HWND GetOwnerWindow();
    static void ClearPlaying();
    static bool IsPlayingRequest();
    static bool IsInPlayback();
    static bool EscapeReleased();

    // The duration in frames follows the rate.
    void SetFrameRate(long rate);
    long GetFrameRate() const { return mFrameRate; }
    void SetWebFlag(int web) { mWeb = web; }
    int GetWebFlag() const { return mWeb; }
    int GetPlayMode() const { return mPlayMode; }
    long GetCurrentFrameNumber() const { return mCurrentFrame; }
    long GetDurationInFrames() const { return mDurationFrames; }
    int64_t GetMovieDuration() const { return mMovieDuration; }
    int64_t GetEndSegTime() const { return mEndSegTime; }
    int64_t GetBoundaryTime() const { return mBoundaryTime; }
    int GetNativeWidth() const { return mNativeWidth; }
    int GetNativeHeight() const { return mNativeHeight; }
    RECT GetDisplayBox() const { return mDisplayBox; }
    bool IsMovieOpen() const { return mMovieOpen; }
    bool IsMovieGood() const { return mIsMovieGood; }
    bool IsPlaying() const { return mPlaying; }
    bool IsIdle() const { return mIdle == 1; }
    const std::string& GetPath() const { return mPath; }
    // The open movie (null when none).
    const platform::video::Movie* GetMovie() const { return mMovie.get(); }
    // The picture shown last, for the owner's paint; null without a movie.
    const platform::video::MovieFrame* GetPicture() const;

private:
    // Frames of the index's rate into movie time.
    int64_t ToMovieTime(long frame) const;
    void MakeController();
    enum class LoopEnd { kFinished, kTakenOver, kPlayerGone };
    // The segment play's own timing loop.
    LoopEnd RunSegmentLoop(platform::video::Movie& movie, uint32_t request, uint32_t limitMs);
    // Called once a picture during a preview; true ends the preview.
    static bool PreviewStep(uint32_t request);

    std::shared_ptr<platform::video::Movie> mMovie;
    // Watched by running play requests: expired once the player is deleted.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
    std::string mPath;
    int64_t mEndSegTime = 0;
    int64_t mEndTime = 0;
    long mBoundaryFrame = 0;
    int64_t mBoundaryTime = kNoBoundary;
    bool mBoundaryArmed = false;
    int64_t mMovieDuration = 0;
    int mPlayMode = kNone;
    long mDurationFrames = 0;
    long mCurrentFrame = 0;
    long mFrameRate = 0;
    int mIdle = 1;
    int mNativeWidth = 0;
    int mNativeHeight = 0;
    int mWeb = 0;
    RECT mDisplayBox{0, 0, 320, 240};
    bool mMovieOpen = false;
    bool mIsMovieGood = false;
    bool mPlaying = false;
};
