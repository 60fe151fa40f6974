/*
 * Opens a title's movie through its segment index, shows frames of it and plays a range of
 * segments as one run. OpenTitleVideo fills the index, path and size state that the other methods
 * read. PlaySegments sets the range and the first boundary before it starts playing;
 * OnSegmentBoundary then goes through AdvanceSegment, which reports the segment reached and moves
 * the boundary on.
 */
#include "video/LocalVideoWindow.h"
#include "messages/SoundMessages.h"
#include "messages/VideoMessages.h"

#include <algorithm>

// Walks from the record of `first` to the first record numbered `last` or higher, so a `last`
// absent from the list still ends the walk. Kinds 2, 1, 2 give 1; the result never exceeds 2, and
// an unknown `first` gives 0.
int LocalVideoWindow::GetLowestKind(int first, int last)
{
    if (!mIndex || !mMovieOpen)
        return 0;
    const auto& list = mIndex->GetSegments();
    auto it = std::find_if(list.begin(), list.end(), [first](const VideoSegment& r) { return r.segment == first; });
    if (it == list.end())
        return 0;
    int lowest = 2;
    for (; it != list.end(); ++it) {
        lowest = std::min(lowest, it->kind);
        if (it->segment >= last)
            break;
    }
    return lowest;
}

bool LocalVideoWindow::OpenTitleVideo(const std::string& name, const std::string& folder)
{
    mClosing = false;
    mMissingUntold = false;
    if (mMovieOpen)
        CloseCommand();
    // Has to come first, as the movie's name and path are taken from the index.
    if (!LoadSegmentFile(name, folder))
        return false;
    mMovieInfo->name = mIndex->GetMovieName();
    mMoviePath = JoinVideoPath(mVideoFolder, mMovieInfo->name);
    mHighestSegment = mIndex->GetHighestSegment();
    mNativeWidth = mMovieInfo->width;
    mNativeHeight = mMovieInfo->height;
    if (!FileExists(mMoviePath)) {
        mDiagnostic = "The Video File\n" + mMoviePath + "\nDoes Not Exist";
        mMissingUntold = true;
        return false;
    }
    BeforeOpenHook();
    const bool opened = OpenMovie(name, mVideoFolder, mIndex.get());
    mFrameLimit = kFrameLimit;
    if (mIndex) {
        mHighestSegment = mIndex->GetHighestSegment();
        mTitleMediaType = mIndex->GetTitleMediaType();
    }
    return opened;
}

int LocalVideoWindow::OpenAndShow(const std::string& path) { return VideoSegmentWindow::OpenAndShow(path); }

void LocalVideoWindow::PlaceAt(const RECT& rect) { VideoSegmentWindow::PlaceAt(rect); }

bool LocalVideoWindow::PlaySegments(int first, int last)
{
    BringWindowToTop();
    ShowWindow(SW_SHOW);
    if (!mMovieOpen)
        return false;
    if (!FileExists(mMoviePath)) {
        // The movie went while the title was open: the control asks for it back once this request
        // has ended (a Cancel there tells the screen, and the frame, that the media is gone).
        if (CWnd* control = GetParent())
            control->PostMessage(WM_VIDEO_MEDIA_MISSING, 0, 0);
        return false;
    }
    mFirstSeg = first;
    mLastSeg = last;
    mCurSeg = first;
    const VideoSegment* record = FindSegment(first);
    if (!record)
        return false;
    const auto& list = mIndex->GetSegments();
    // The subtraction gives a list position only while `record` points into the list's own
    // storage.
    mCurrentRecord = static_cast<int>(record - list.data());
    const VideoSegment* end = FindRangeEnd(first, last);
    if (!end)
        return false;
    // The range may end earlier than asked: if 3 to 6 is cut to 3, mContinuous stays false and no
    // boundary is armed.
    mLastSeg = end->segment;
    mPlayStartFrame = record->startFrame;
    mPlayEndFrame = end->endFrame;
    mContinuous = mLastSeg > first;

    mAdvancePending = false;
    const size_t next = static_cast<size_t>(mCurrentRecord) + 1;
    const bool hasNext = next < list.size();
    mBoundaryFrame = hasNext ? list[next].startFrame : 0;
    // Armed before PlayFrames, because playing keeps the thread inside the player until the run
    // ends.
    if (mpVideoStream)
        mpVideoStream->SetSegmentBoundary(mContinuous && hasNext, mBoundaryFrame);
    return PlayFrames(mPlayStartFrame, mPlayEndFrame);
}

int LocalVideoWindow::ShowSegmentFrame(char, int segment) { return ShowStillFrame(segment, true); }

void LocalVideoWindow::GetNativeSize(int* out) { NativeSizeFromPlayer(out); }

int LocalVideoWindow::ShowFrameWithStatus(long frame)
{
    if (!GoToFrameChecked(frame))
        return 0;
    // A shown frame alone is not enough: any text in mDiagnostic turns the result into 0.
    return mDiagnostic.empty() ? 200 : 0;
}

// Flag 0 only reports; otherwise the range moves on by one segment. For 3 to 5, the first boundary
// reports 4 and arms the start of 5, the second reports 5 and arms the start of 6, and the third
// makes mCurSeg 6, reports nothing and disarms. Without a segment 6, the second call already
// disarms.
long LocalVideoWindow::AdvanceSegment(int flag)
{
    // Disarming leaves the player's boundary time as it was and CheckTime compares times only, so
    // further boundary reports can arrive; they end here.
    if (!mContinuous)
        return 1;
    if (flag == 0)
        return ReportSegmentReached();
    if (!mPlaying)
        return 1;
    ++mCurSeg;
    if (mCurSeg > mLastSeg)
        mContinuous = false;
    const VideoSegment* next = FindSegment(mCurSeg + 1);
    if (mContinuous && next) {
        mBoundaryFrame = next->startFrame;
    } else {
        mContinuous = false;
        mBoundaryFrame += 64000;
    }
    // Never a report for a segment past the range.
    if (mCurSeg <= mLastSeg) {
        ::SendMessage(mNotify, WM_ADVANCE_SEGMENT, static_cast<WPARAM>(mCurSeg), 0);
        // One window in both roles gets the report once.
        if (mAlsoTellOwner && mOwner != mNotify)
            ::SendMessage(mOwner, WM_ADVANCE_SEGMENT, static_cast<WPARAM>(mCurSeg), 0);
    }
    if (mpVideoStream)
        mpVideoStream->SetSegmentBoundary(mContinuous, mBoundaryFrame);
    return mBoundaryFrame;
}

int LocalVideoWindow::OnSegmentBoundary()
{
    AdvanceSegment(1);
    return 1;
}

int LocalVideoWindow::OnContinuousEnd() { return 1; }

void LocalVideoWindow::ShowVideo(int showCommand)
{
    VideoSegmentWindow::ShowVideo(showCommand);
    // Hiding keeps the flag, so the next show still tells the control.
    if (showCommand == SW_HIDE || !mMissingUntold || mMovieOpen)
        return;
    // Posted: the control asks for the movie once the screen that shows it has done so.
    mMissingUntold = false;
    if (CWnd* control = GetParent())
        control->PostMessage(WM_VIDEO_MEDIA_MISSING, 0, 0);
}

// Reloads the index too; a movie still missing sets mMissingUntold again.
void LocalVideoWindow::OnMovieFileBack()
{
    // A movie missing since the title opened is opened now that the learner put it back.
    if (!mMovieOpen && !mIndexName.empty())
        OpenTitleVideo(mIndexName, mVideoFolder);
}
