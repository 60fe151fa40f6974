/*
 * Plays one movie's pictures and sound against the program's clock. Both kinds of play note a
 * start time and a start position and work out the movie time afresh from that pair on each pass,
 * so a slow decode skips pictures instead of delaying the rest. Task makes one pass of the segment
 * play that Start set up, while PlayPreview loops by itself. New pictures go through ShowAt, which
 * fetches them from the source and has the output window repaint; the sound runs alongside and
 * does not steer the pace.
 */
#include "platform/video/Movie.h"

#include "platform/audio/AudioDevice.h"
#include "platform/gdi/DC.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include <algorithm>

namespace platform::video {

std::shared_ptr<Movie> Movie::Open(const std::string& path)
{
    if (path.empty())
        return nullptr;
    std::unique_ptr<MovieSource> source = GetMovieEngine().Open(path);
    if (!source)
        return nullptr;
    // Shared ownership is required: PlayPreview calls shared_from_this, which throws for a movie
    // held any other way.
    return std::make_shared<Movie>(std::move(source));
}

Movie::Movie(std::unique_ptr<MovieSource> source) : mSource(std::move(source))
{
    // A negative duration counts as 0, because the clamps to 0..mDuration need an upper bound that
    // is not below the lower.
    mDuration = std::max<int64_t>(mSource->Duration(), 0);
}

Movie::~Movie() { StopSound(); }

int64_t Movie::TimeAfter(int64_t from, uint64_t elapsedMs)
{
    // Rounds down to whole units: 33 ms gives 19800 / 1000 = 19, 34 ms gives 20.
    return from + static_cast<int64_t>(elapsedMs) * kMovieTimeScale / 1000;
}

// May return before `time` is reached, so callers read the clock again afterwards.
void Movie::WaitUntil(uint64_t startMs, int64_t from, int64_t time)
{
    // The first millisecond at which TimeAfter reaches `time`.
    const int64_t units = std::max<int64_t>(time - from, 0);
    // Rounded up to match TimeAfter: 20 units need (20000 + 599) / 600 = 34 ms.
    const uint64_t dueMs = startMs + static_cast<uint64_t>((units * 1000 + kMovieTimeScale - 1) / kMovieTimeScale);
    const uint64_t now = Clock::NowMs();
    // Timers and device completions that fall due first get their turn.
    const uint64_t nextEvent = Scheduler::NextDue();
    const uint64_t until = nextEvent > now ? std::min(dueMs, nextEvent) : dueMs;
    if (until <= now)
        return;
    if (Clock::IsVirtual()) {
        Clock::AdvanceVirtual(until - now);
        return;
    }
    // A message posted meanwhile (a device completion) ends the wait early; the wait is kept short
    // so that a caller's loop checks its own limits often, also between long still pictures.
    constexpr uint64_t kLongestRealWaitMs = 20;
    MessageQueue::WaitForPost(std::min(until - now, kLongestRealWaitMs));
}

void Movie::ShowAt(int64_t time)
{
    // The duration is an exclusive end, so the last time that has a picture is one unit before it.
    time = std::clamp<int64_t>(time, 0, std::max<int64_t>(mDuration - 1, 0));
    // Within the picture already shown there is nothing to decode or repaint.
    if (mHasPicture && time >= mPictureStart && time < mPictureStart + FrameLength())
        return;
    int64_t start = 0;
    if (!mSource->PictureAt(time, mPicture, start))
        return;
    mHasPicture = true;
    mPictureStart = std::clamp<int64_t>(start, 0, mDuration);
    // The output draws the new picture now, as a movie drawn straight into its window would be.
    if (mOutput) {
        InvalidateRect(mOutput, &mDisplayBox, FALSE);
        UpdateWindow(mOutput);
    }
}

void Movie::SetTime(int64_t time)
{
    mTime = std::clamp<int64_t>(time, 0, mDuration);
    ShowAt(mTime);
}

void Movie::SetActiveSegment(int64_t start, int64_t duration)
{
    mSegmentStart = std::clamp<int64_t>(start, 0, mDuration);
    // The end counts from the unclamped start: start -100 with duration 300 gives 0 to 200. A
    // negative duration gives an empty segment.
    mSegmentEnd = std::clamp<int64_t>(start + std::max<int64_t>(duration, 0), mSegmentStart, mDuration);
}

void Movie::SetPreviewTime(int64_t start, int64_t duration)
{
    mPreviewStart = std::clamp<int64_t>(start, 0, mDuration);
    mPreviewEnd = std::clamp<int64_t>(start + std::max<int64_t>(duration, 0), mPreviewStart, mDuration);
}

void Movie::Start()
{
    if (mClosed)
        return;
    StopSound();
    mTime = std::clamp(mTime, mSegmentStart, mSegmentEnd);
    mPlayFrom = mTime;
    mPlayStartMs = Clock::NowMs();
    mPlaying = true;
    // An empty stretch is done at once, though mPlaying stays set until the next Task.
    mDone = mTime >= mSegmentEnd;
    ShowAt(mTime);
    StartSound(mTime, mSegmentEnd);
}

void Movie::Stop()
{
    mPlaying = false;
    StopSound();
}

void Movie::Task()
{
    if (!mPlaying || mClosed)
        return;
    const int64_t reached = TimeAfter(mPlayFrom, Clock::NowMs() - mPlayStartMs);
    if (reached >= mSegmentEnd) {
        mTime = mSegmentEnd;
        // The segment's end is exclusive too; one unit back lies in its last picture.
        ShowAt(mSegmentEnd - 1);
        mPlaying = false;
        mDone = true;
        return;
    }
    mTime = reached;
    ShowAt(reached);
    // At least one unit on, so time moves even where a picture could not be decoded.
    const int64_t next = std::max(mPictureStart + FrameLength(), reached + 1);
    WaitUntil(mPlayStartMs, mPlayFrom, std::min(next, mSegmentEnd));
}

void Movie::PlayPreview(const std::function<bool()>& callback)
{
    if (mClosed)
        return;
    // The callback runs the program's code, which may close and drop this movie.
    const std::shared_ptr<Movie> keep = shared_from_this();
    mTime = mPreviewStart;
    ShowAt(mPreviewStart);
    if (!callback && mPreviewEnd - mPreviewStart < FrameLength())
        return;
    StartSound(mPreviewStart, mPreviewEnd);
    const uint64_t startMs = Clock::NowMs();
    for (;;) {
        // Runs on every pass, also after a wait that ended early, and once more when the end is
        // reached.
        if (callback && callback())
            break;
        // Checked right after the callback, which may have called Close.
        if (mClosed)
            break;
        if (mTime >= mPreviewEnd)
            break;
        const int64_t next = std::max(mPictureStart + FrameLength(), mTime + 1);
        WaitUntil(startMs, mPreviewStart, std::min(next, mPreviewEnd));
        mTime = std::min(TimeAfter(mPreviewStart, Clock::NowMs() - startMs), mPreviewEnd);
        if (mTime < mPreviewEnd)
            ShowAt(mTime);
    }
    StopSound();
}

bool Movie::Draw(HDC dc) const
{
    CDC* target = CDC::FromHandle(dc);
    if (!target || !mHasPicture)
        return false;
    BITMAPINFO info;
    info.bmiHeader.biWidth = mPicture.width;
    info.bmiHeader.biHeight = -mPicture.height;  // rows top first
    info.bmiHeader.biBitCount = 32;
    const RECT& box = mDisplayBox;
    return target->StretchDIBits(box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, mPicture.width,
                                 mPicture.height, mPicture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) > 0;
}

void Movie::Close()
{
    Stop();
    mClosed = true;
}

void Movie::StartSound(int64_t start, int64_t end)
{
    // The old output goes before SoundOf refills mSound, the buffer it was playing from.
    StopSound();
    if (end <= start || !mSource->SoundOf(start, end, mSound) || mSound.samples.empty() || mSound.rate <= 0)
        return;
    mSoundOut = audio::GetAudioDevice().OpenOutput(MakePcmFormat(static_cast<DWORD>(mSound.rate), 16));
    if (!mSoundOut)
        return;
    const auto* bytes = reinterpret_cast<const BYTE*>(mSound.samples.data());
    // The completion callback is empty because the clock decides when play ends. If Play fails,
    // the pictures go on silently.
    if (!mSoundOut->Play(bytes, static_cast<DWORD>(mSound.samples.size() * sizeof(int16_t)), [] {}))
        mSoundOut.reset();
}

void Movie::StopSound()
{
    if (!mSoundOut)
        return;
    mSoundOut->Reset();
    mSoundOut.reset();
}

}  // namespace platform::video
