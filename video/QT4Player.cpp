#include "video/QT4Player.h"

#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"
#include "messages/VideoMessages.h"

#include <algorithm>
#include <vector>

using platform::video::Movie;

namespace {

// The values all players share: the play loops and the preview callback reach them without an
// object.
struct SharedState {
    HWND owner;
    bool playing = false;     // a play request runs; clearing it ends a preview
    bool postCheck = false;   // continuous play: the preview callback sends the check command
    bool escape = false;      // Escape was released during play
    bool inPlayback = false;  // a segment play runs its own timing loop
    uint32_t requests = 0;    // one more for every play request
};
SharedState gShared;

// Times the segment loop on the program's monotonic clock.
class Stopwatch {
public:
    void Start()
    {
        mStart = platform::Clock::NowMs();
        mRunning = true;
    }
    void Stop()
    {
        if (!mRunning)
            return;
        mTotal += platform::Clock::NowMs() - mStart;
        ++mRuns;
        mRunning = false;
    }
    uint64_t TotalMs() const { return mTotal; }

private:
    uint64_t mStart = 0;
    uint64_t mTotal = 0;
    int mRuns = 0;
    bool mRunning = false;
};

enum class DrainEnd { kEmpty, kNoOwner, kEscape };

// Takes every queued message and sends it straight to its window; messages for windows that are
// gone are dropped, thread messages (WM_QUIT among them) are queued again after the others. An
// Escape key release is reported to the owner (5081) and stops the request; with
// `escapeLeaves` the message is taken and the drain ends there, else it is delivered too.
DrainEnd DrainMessages(bool escapeLeaves)
{
    std::vector<MSG> threadMessages;
    DrainEnd end = DrainEnd::kEmpty;
    MSG msg;
    while (gShared.owner && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (!msg.hwnd) {
            threadMessages.push_back(msg);
            continue;
        }
        if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE) {
            SendMessage(gShared.owner, ID_VIDEO_ESCAPE, 0, 0);
            gShared.playing = false;
            gShared.escape = true;
            if (escapeLeaves) {
                end = DrainEnd::kEscape;
                break;
            }
        }
        if (IsWindow(msg.hwnd))
            SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    for (const MSG& m : threadMessages)
        platform::MessageQueue::Post(m);
    return gShared.owner ? end : DrainEnd::kNoOwner;
}

}  // namespace

QT4Player::QT4Player(HWND owner) { gShared.owner = owner; }

QT4Player::~QT4Player() { gShared.owner = HWND(); }

void QT4Player::SetOwnerWindow(HWND owner) { gShared.owner = owner; }
HWND QT4Player::GetOwnerWindow() { return gShared.owner; }
void QT4Player::ClearPlaying() { gShared.playing = false; }
bool QT4Player::IsPlayingRequest() { return gShared.playing; }
bool QT4Player::IsInPlayback() { return gShared.inPlayback; }
bool QT4Player::EscapeReleased() { return gShared.escape; }

int64_t QT4Player::ToMovieTime(long frame) const
{
    return static_cast<int64_t>(frame) * platform::video::kMovieTimeScale / mFrameRate;
}

bool QT4Player::OpenVideo(const std::string& path)
{
    gShared.escape = false;
    if (mMovieOpen)
        CloseVideo();
    mPath = path;
    if (path.empty())
        return mIsMovieGood;
    mMovie = Movie::Open(path);
    if (!mMovie)
        return mIsMovieGood;
    mMovie->SetOutput(gShared.owner);
    MakeController();
    mIsMovieGood = true;
    mMovieOpen = true;
    return mIsMovieGood;
}

void QT4Player::MakeController()
{
    mNativeWidth = mMovie->Width();
    mNativeHeight = mMovie->Height();
    SendMessage(gShared.owner, WM_VIDEO_NATIVE_SIZE, static_cast<WPARAM>(mNativeWidth),
                static_cast<LPARAM>(mNativeHeight));
    mMovie->SetDisplayBox(mDisplayBox);
    // The duration in frames as the end of the movie would give it, without decoding its last
    // picture: opening stays cheap (the web window opens one movie per segment).
    mMovieDuration = mMovie->Duration();
    mDurationFrames = static_cast<long>(mMovieDuration * mFrameRate / mMovie->TimeScale());
    mMovie->SetTime(0);
}

void QT4Player::SetFrameRate(long rate)
{
    mFrameRate = rate;
    if (mMovie)
        mDurationFrames = static_cast<long>(mMovieDuration * mFrameRate / mMovie->TimeScale());
}

bool QT4Player::CloseVideo()
{
    mPlayMode = kNone;
    if (mMovieOpen && mMovie) {
        // A loop still playing it keeps its own hold and leaves at its next step.
        mMovie->Close();
        mMovie.reset();
    }
    mMovieOpen = false;
    mIsMovieGood = false;
    return true;
}

void QT4Player::UserStopVideo()
{
    gShared.playing = false;
    mBoundaryTime = 0;
    mBoundaryArmed = false;
    mPlayMode = kNone;
    SendMessage(gShared.owner, WM_VIDEO_PLAY_ENDED, 0, 0);
    SendMessage(gShared.owner, WM_VIDEO_USER_STOPPED, 0, 0);
}

bool QT4Player::StopVideo()
{
    gShared.playing = false;
    mBoundaryTime = 0;
    mBoundaryArmed = false;
    mPlayMode = kNone;
    if (!mPlaying)
        return true;
    if (mMovie)
        mMovie->Stop();
    mPlaying = false;
    SendMessage(gShared.owner, WM_VIDEO_PLAY_ENDED, 1, 1);
    SendMessage(gShared.owner, WM_VIDEO_STOPPED, 20, 1);
    return true;
}

void QT4Player::GoToFrame(long frame)
{
    if (gShared.inPlayback) {
        static const char kRefused[] = "In QT4Player::GoToFrame \nbInPlayback is true";
        SendMessage(gShared.owner, WM_VIDEO_SET_DIAGNOSTIC, 0, reinterpret_cast<LPARAM>(kRefused));
        return;
    }
    mPlayMode = kSingleFrame;
    PlayVideo(frame, frame);
}

bool QT4Player::PlayVideoSeg(long start, long end)
{
    mPlayMode = start != end ? kSegment : kSingleFrame;
    return PlayVideo(start, end);
}

bool QT4Player::PlayContinuousVideo(long start, long end)
{
    mPlayMode = kContinuous;
    return PlayVideo(start, end);
}

int QT4Player::ShowCurrentFrame()
{
    if (!mMovieOpen)
        return 0;
    mPlayMode = kSingleFrame;
    PlayVideo(mCurrentFrame, mCurrentFrame);
    return 1;
}

void QT4Player::RedrawFrame()
{
    if (mMovie) {
        mMovie->SetOutput(gShared.owner);
        InvalidateRect(gShared.owner, &mDisplayBox, FALSE);
    }
    ShowCurrentFrame();
}

int64_t QT4Player::SetSegmentBoundary(bool armed, long frame)
{
    if (!armed) {
        mBoundaryArmed = false;
        return 0;
    }
    mBoundaryFrame = frame;
    mPlayMode = kContinuous;
    mBoundaryArmed = true;
    if (mFrameRate <= 0)
        return 0;
    mBoundaryTime = ToMovieTime(frame);
    return mBoundaryTime;
}

void QT4Player::SetDisplayBox(const RECT& box)
{
    mDisplayBox = box;
    if (mMovie)
        mMovie->SetDisplayBox(box);
}

long QT4Player::GetCurrentFrame() const
{
    if (!mMovie)
        return 0;
    return static_cast<long>(mMovie->Time() * mFrameRate / mMovie->TimeScale());
}

const platform::video::MovieFrame* QT4Player::GetPicture() const { return mMovie ? &mMovie->Picture() : nullptr; }

int64_t QT4Player::CheckTime()
{
    const int64_t time = mMovie ? mMovie->Time() : 0;
    if (time > mEndSegTime) {
        if (mWeb == 0)
            StopVideo();
        gShared.playing = false;
    }
    if (time >= mBoundaryTime && !gShared.escape)
        SendMessage(gShared.owner, WM_VIDEO_SEGMENT_BOUNDARY, 0, 0);
    return time;
}

LRESULT QT4Player::HandleEvent(UINT, WPARAM, LPARAM) { return 0; }

bool QT4Player::PreviewStep(uint32_t request)
{
    if (!gShared.owner)
        return true;
    if (gShared.postCheck)
        SendMessage(gShared.owner, WM_COMMAND, ID_VIDEO_CHECK_TIME, 0);
    if (DrainMessages(false) == DrainEnd::kNoOwner)
        return true;
    if (gShared.requests != request)
        return true;
    return !gShared.playing;
}

QT4Player::LoopEnd QT4Player::RunSegmentLoop(Movie& movie, uint32_t request, uint32_t limitMs)
{
    // A handler may delete this player; then nothing of it may be touched again.
    const std::weak_ptr<int> life = mLife;
    gShared.inPlayback = true;
    movie.Start();
    Stopwatch watch;
    watch.Start();
    movie.Task();
    while (mPlaying) {
        if (movie.IsDone() || movie.IsClosed())
            break;
        watch.Stop();
        const uint64_t elapsed = watch.TotalMs();
        watch.Start();
        const DrainEnd drained = DrainMessages(true);
        if (life.expired()) {
            gShared.inPlayback = false;
            return LoopEnd::kPlayerGone;
        }
        if (drained != DrainEnd::kEmpty)
            break;
        if (gShared.requests != request)
            break;
        if (elapsed >= limitMs || !gShared.playing || !mPlaying)
            break;
        movie.Task();
    }
    watch.Stop();
    mIdle = 1;
    gShared.inPlayback = false;
    return gShared.requests == request ? LoopEnd::kFinished : LoopEnd::kTakenOver;
}

bool QT4Player::PlayVideo(long start, long end)
{
    const uint32_t request = ++gShared.requests;
    gShared.escape = false;
    if (mPlayMode != kSingleFrame && start == end)
        mPlayMode = kSingleFrame;
    mCurrentFrame = start;
    if (!mMovieOpen || !mMovie)
        return false;
    // Every frame number below is divided by the rate.
    if (mFrameRate <= 0)
        return false;
    // The movie stays alive while this request runs, whatever its handlers close; the player may
    // not, and is not touched again once it is gone.
    const std::shared_ptr<Movie> movie = mMovie;
    const std::weak_ptr<int> life = mLife;
    movie->SetOutput(gShared.owner);

    gShared.playing = true;
    const int64_t aStart = ToMovieTime(start);
    const bool timed = end - start > 0 && mPlayMode == kSegment;
    const uint32_t limitMs = timed ? static_cast<uint32_t>(1000.0 / mFrameRate * (end - start)) : 0;
    mEndSegTime = std::min(ToMovieTime(end), mMovieDuration);
    mEndTime = mEndSegTime;
    const int64_t aDuration = end - start >= 2 ? mEndSegTime - aStart + 40 : 1;

    movie->SetActiveSegment(aStart, aDuration);
    movie->SetTime(aStart);
    if (!timed)
        movie->SetPreviewTime(aStart, aDuration);
    mPlaying = true;
    gShared.playing = true;
    mIdle = 0;

    if (mPlayMode == kSegment) {
        gShared.postCheck = false;
        if (timed) {
            // A newer request owns the movie, or the player is gone.
            if (RunSegmentLoop(*movie, request, limitMs) != LoopEnd::kFinished)
                return true;
        } else {
            movie->PlayPreview([request] { return PreviewStep(request); });
            if (life.expired())
                return true;
        }
        mIdle = 1;
        if (!gShared.owner)
            return true;
        mCurrentFrame = end;
        StopVideo();
    } else if (mPlayMode == kContinuous) {
        gShared.postCheck = true;
        movie->PlayPreview([request] { return PreviewStep(request); });
        if (life.expired()) {
            gShared.postCheck = false;
            return true;
        }
        if (movie->Time() < 10) {
            UserStopVideo();
            return false;
        }
        SendMessage(gShared.owner, WM_VIDEO_CONTINUOUS_END, 0, 0);
        gShared.postCheck = false;
        if (life.expired())
            return true;
        mIdle = 1;
        mCurrentFrame = end;
        SendMessage(gShared.owner, WM_VIDEO_CONTINUOUS_END, 0, 0);
    } else {
        gShared.postCheck = false;
        movie->PlayPreview(nullptr);
        mIdle = 1;
    }
    gShared.postCheck = false;
    return true;
}
