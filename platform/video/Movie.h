// One open movie as the movie player drives it: picture size, duration and time in movie time
// (kMovieTimeScale units a second), frame-accurate "show the picture at this time", a segment
// play that the caller's own loop drives with Task until IsDone, and a blocking preview play that
// calls back about once a picture. Playing is paced by the program's clock (Clock::NowMs, the
// virtual clock in tests) and plays the movie's sound through the audio layer's device. The last
// picture shown is kept for repaints; each new one invalidates the display box of the output
// window and updates it at once, and its paint draws it there with Draw.
//
// Movies are held by shared_ptr: a call that runs the program's code (the preview callback) keeps
// its movie alive, so Close from inside that code is safe; the running call returns at its next
// step and the movie is freed when the outermost call unwinds.
#pragma once

#include "platform/video/MovieSource.h"
#include "platform/windef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::audio {
class OutputStream;
}

namespace platform::video {

class Movie : public std::enable_shared_from_this<Movie> {
public:
    // Null for an empty path or a file the engine cannot open.
    static std::shared_ptr<Movie> Open(const std::string& path);

    explicit Movie(std::unique_ptr<MovieSource> source);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    int Width() const { return mSource->Width(); }
    int Height() const { return mSource->Height(); }
    int64_t TimeScale() const { return kMovieTimeScale; }
    int64_t Duration() const { return mDuration; }
    int64_t FrameLength() const { return mSource->FrameLength(); }

    // The window whose display box is repainted for each new picture (null: none).
    void SetOutput(HWND window) { mOutput = window; }
    HWND Output() const { return mOutput; }
    void SetDisplayBox(const RECT& box) { mDisplayBox = box; }

    int64_t Time() const { return mTime; }
    // Moves to `time` (kept within 0 and the duration) and shows its picture before returning.
    void SetTime(int64_t time);
    // The stretch a segment play keeps to: from `start` for `duration`, within the movie.
    void SetActiveSegment(int64_t start, int64_t duration);
    int64_t SegmentStart() const { return mSegmentStart; }
    int64_t SegmentEnd() const { return mSegmentEnd; }
    // The stretch a preview plays.
    void SetPreviewTime(int64_t start, int64_t duration);

    // Segment play from the current time to the end of the active segment, picture and sound.
    void Start();
    // Stops playing and its sound; the picture and time stay where they are.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // Shows the picture due now and then waits, on the program's clock, until the next picture
    // is due (never past the next scheduled event). Sets done at the end of the active segment.
    void Task();
    // The segment play reached the end of the active segment.
    bool IsDone() const { return mDone; }

    // Plays the preview stretch and returns when it ends, when `callback` (called once a picture,
    // after the picture is shown) returns true, or when the movie is closed. Without a callback,
    // a stretch shorter than a picture only shows its first picture.
    void PlayPreview(const std::function<bool()>& callback);

    // The picture shown last (empty before the first).
    const MovieFrame& Picture() const { return mPicture; }
    // Draws the picture shown last into `dc`, stretched to the display box; false before the
    // first picture or for a context that does not exist.
    bool Draw(HDC dc) const;

    // Stops and marks the movie closed: running calls return at their next step.
    void Close();
    bool IsClosed() const { return mClosed; }

private:
    // Shows the picture at `time` unless it is the one shown; repaints the output.
    void ShowAt(int64_t time);
    // Movie time reached after `elapsedMs` of play from `from`.
    static int64_t TimeAfter(int64_t from, uint64_t elapsedMs);
    // Waits until play from `from` started at `startMs` reaches movie time `time`.
    static void WaitUntil(uint64_t startMs, int64_t from, int64_t time);
    void StartSound(int64_t start, int64_t end);
    void StopSound();

    std::unique_ptr<MovieSource> mSource;
    int64_t mDuration = 0;
    HWND mOutput;
    RECT mDisplayBox{0, 0, 320, 240};
    int64_t mTime = 0;
    int64_t mSegmentStart = 0;
    int64_t mSegmentEnd = 0;
    int64_t mPreviewStart = 0;
    int64_t mPreviewEnd = 0;
    bool mPlaying = false;
    bool mDone = false;
    bool mClosed = false;
    uint64_t mPlayStartMs = 0;
    int64_t mPlayFrom = 0;
    MovieFrame mPicture;
    int64_t mPictureStart = -1;
    bool mHasPicture = false;
    MovieSound mSound;
    std::unique_ptr<audio::OutputStream> mSoundOut;
};

}  // namespace platform::video
