/*
 * Plays and shows a title from numbered movie files, one per segment, fetched into a local folder
 * when absent. OpenWebTitle loads the index and opens movie 0; PlaySegments and ShowSegmentFrame
 * then have MakeMovieNameAndCheck find or fetch a file and give its path to the video stream. That
 * path passes between the steps in mSegmentMoviePath, so the check must come before the opening.
 * SetMediaLevel has to choose a level of at least 2, and with it a kind letter, before a title can
 * open. Once the server is unreachable, FetchSegmentMovie drops the downloader and only files
 * already on disk can play.
 */
#include "video/WebVideoWindow.h"

#include "messages/SoundMessages.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SplitPath.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusNotFound = 404;
constexpr int kStatusUnreachable = 12029;
constexpr char kTempMedia[] = "TempMedia\\";

}  // namespace

// Letter 'n', title "ABC" and number 4 give "nABC4.mov". The folder and mIndexName must both be
// set before this is called.
std::string WebVideoWindow::MovieName(char letter, int number) const
{
    return mTempMediaFolder + letter + mIndexName + std::to_string(number) + ".mov";
}

void WebVideoWindow::Box(const std::string& text)
{
    MessageBox(m_hWnd, text.c_str(), platform::ApplicationTitle().c_str(), MB_OK);
}

// Levels 0 to 2 allow only kind 0, and levels 3 and 4 cap it at 2, so kind 5 becomes 2 and kind 1
// stays. Other levels leave the kind alone.
int WebVideoWindow::ClampKindToLevel(int kind) const
{
    if (mMediaLevel >= 0 && mMediaLevel <= 2)
        return 0;
    if (mMediaLevel == 3 || mMediaLevel == 4)
        return std::min(kind, 2);
    return kind;
}

int WebVideoWindow::GetSegmentKind(int segment)
{
    if (!mMovieOpen)
        return 0;
    const VideoSegment* record = FindSegment(segment);
    const int kind = record ? record->kind : 0;
    // The minimum keeps a negative kind as it is: at level 2 the clamp alone would turn -1 into 0.
    return std::min(kind, ClampKindToLevel(kind));
}

int WebVideoWindow::GetIndexMediaType() { return 0; }

int WebVideoWindow::CloseMovie()
{
    if (!mpVideoStream || !mMovieOpen)
        return 1;
    // While a movie plays, the state is not reset here; StopAndDropLater takes over and its answer
    // is passed on.
    if (mPlaying)
        return StopAndDropLater();
    ResetState();
    return 1;
}

// Starts the range from mCurSeg once its file is on disk. Otherwise it sets a 100 ms timer instead
// of waiting here, so the message loop keeps running.
void WebVideoWindow::StartPendingPlay()
{
    if (PrepareSegmentMovie(mCurSeg, 'n')) {
        // Kept in a local because mCurSeg is reset before PlaySegments gets the number.
        const int segment = mCurSeg;
        mCurSeg = -1;
        PlaySegments(segment, mLastSeg);
        return;
    }
    SetTimer(kPendingPlayTimer, 100);
}

// Looks on disk only and never fetches, unlike MakeMovieNameAndCheck. When the file is absent,
// mSegmentMoviePath keeps its earlier value.
bool WebVideoWindow::PrepareSegmentMovie(int segment, char letter)
{
    const std::string name = MovieName(letter, segment);
    if (!FileExists(name))
        return false;
    mSegmentMoviePath = name;
    return true;
}

bool WebVideoWindow::MakeMovieNameAndCheck(int number, char letter)
{
    const std::string name = MovieName(letter, number);
    // A file already on disk is not asked for again, so mFrameStatus then still holds the answer
    // of an earlier fetch.
    if (!FileExists(name) && !FetchSegmentMovie(number, letter))
        return false;
    mSegmentMoviePath = name;
    return true;
}

int WebVideoWindow::FetchSegmentMovie(int number, char letter)
{
    if (!mDownloader)
        return 0;
    // SendMessage returns only when the downloader has handled the request, so the status is known
    // here. The cast keeps a char with its high bit set from being sign-extended.
    mFrameStatus = static_cast<int>(
        ::SendMessage(mDownloader, WM_WEB_GET_MOVIE, static_cast<WPARAM>(static_cast<unsigned char>(letter)), number));
    if (mFrameStatus == kStatusOk)
        return kStatusOk;
    if (mFrameStatus == kStatusUnreachable) {
        mContinuous = false;
        // Dropped before the owner is told, so whatever the owner calls while handling the message
        // finds no downloader and does not ask the server again.
        mDownloader = HWND();
        ::SendMessage(mOwner, WM_SERVER_UNREACHABLE, 0, 0);
        CloseCommand();
        return 0;
    }
    if (mFrameStatus == kStatusNotFound) {
        // A missing single frame brings no box, as ShowFrameWithStatus hands the status to its
        // caller. The box counts segments from 1, so segment 0 is shown as 1.
        if (letter != 'f')
            Box("There is No Movie for Segment " + std::to_string(number + 1) + " ");
    } else {
        Box("Error " + std::to_string(mFrameStatus) + " \nSegType " + std::string(1, letter) + " \nRequest for " +
            std::to_string(number + 1));
    }
    mContinuous = false;
    return 0;
}

// Opens the file in mSegmentMoviePath, not one named by `name`, so MakeMovieNameAndCheck must have
// succeeded first. An empty folder becomes a single backslash.
bool WebVideoWindow::OpenMovie(const std::string& name, const std::string& folder, VideoSegmentFile*)
{
    mVideoFolder = JoinVideoPath(folder, "");
    if (mVideoFolder.empty())
        mVideoFolder.push_back('\\');
    mIndexName = name;
    if (mMovieOpen)
        CloseCommand();
    mCurSeg = -1;
    if (mpVideoStream && mMovieInfo)
        mpVideoStream->SetFrameRate(mMovieInfo->rate);
    if (!LoadMovie(mSegmentMoviePath)) {
        Box("open Video failed");
        return false;
    }
    // Uses the width known before this movie's own is read, which OpenWebTitle took from the
    // index: 320 gives 7500. The test prevents a division by zero.
    if (mNativeWidth > 0)
        SetDisplayScale(2400000 / mNativeWidth);
    if (mpVideoStream) {
        mNativeWidth = mpVideoStream->GetNativeWidth();
        mNativeHeight = mpVideoStream->GetNativeHeight();
    }
    return true;
}

bool WebVideoWindow::OpenByPath(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path);
    return OpenTitleVideo(parts.fname, parts.drive + parts.dir);
}

bool WebVideoWindow::OpenTitleVideo(const std::string& name, const std::string& folder)
{
    return OpenWebTitle(name, folder, false);
}

bool WebVideoWindow::OpenWebTitle(const std::string& code, const std::string& indexFolder, bool boxes)
{
    // SetMediaLevel gives 0, 2, 3 or 4; below 2 there is no kind letter to name a movie with.
    if (mMediaLevel < 2)
        return false;
    // The title code names files in the program folder: it must stay a plain name.
    if (!platform::IsSafeComponent(code) || !LoadSegmentFile(code, indexFolder)) {
        if (boxes)
            Box("No SMM");
        return false;
    }
    mHighestSegment = mIndex->GetHighestSegment();
    mNativeWidth = mMovieInfo ? mMovieInfo->width : 0;
    mNativeHeight = mMovieInfo ? mMovieInfo->height : 0;
    // The folder and the title name are set before the check below, because MovieName builds the
    // path from both.
    mTempMediaFolder = JoinVideoPath(mProgramFolder, kTempMedia);
    mIndexName = code;
    mCurrentLetter = mKindLetter;
    if (!MakeMovieNameAndCheck(0, mKindLetter)) {
        if (boxes)
            Box("Could Not MakeMovieNameAndCheck");
        return false;
    }
    mCurSeg = 0;
    if (!OpenMovie(code, mTempMediaFolder, mIndex.get())) {
        if (boxes)
            Box("Open Failed for " + code + " in " + mVideoFolder);
        return false;
    }
    if (mIndex) {
        mHighestSegment = mIndex->GetHighestSegment();
        mTitleMediaType = mIndex->GetTitleMediaType();
    }
    mFrameLimit = kFrameLimit;
    Invalidate();
    return true;
}

// Uses only the base name of `path`; the index is looked for in the program folder. It returns 0
// on every way out, so a failed opening is told by the boxes alone.
int WebVideoWindow::OpenAndShow(const std::string& path)
{
    mClosing = false;
    const std::string code = platform::SplitPath(path).fname;
    RECT rect;
    GetWindowRect(&rect);
    SetWindowPos(&wndTop, 0, 0, rect.right - rect.left, rect.bottom - rect.top, 0);
    ShowWindow(SW_SHOW);
    if (mMovieOpen)
        CloseCommand();
    if (mMediaLevel < 2)
        return 0;
    OpenWebTitle(code, mProgramFolder, true);
    return 0;
}

bool WebVideoWindow::PlayFrames(long start, long end)
{
    BringWindowToTop();
    SetFocus();
    return VideoSegmentWindow::PlayFrames(start, end);
}

// Opens and plays one movie per segment until FindRangeEnd gives no further one. A missing or
// unopenable movie is reported to the owner by number and ends the run with false. An empty range
// (first > last) skips the loop, still reports the end of play and returns true.
bool WebVideoWindow::PlaySegments(int first, int last)
{
    int result = 1;
    mContinuous = false;
    mCurrentLetter = mKindLetter;
    // A range whose first segment has no moving picture plays nothing.
    if (first <= last && !FindRangeEnd(first, last))
        return false;
    for (int s = first; s <= last;) {
        if (mpVideoStream)
            mpVideoStream->CloseVideo();
        mCurSeg = s;
        if (!MakeMovieNameAndCheck(s, mCurrentLetter) || !mpVideoStream) {
            ::SendMessage(mOwner, WM_VIDEO_SEGMENT_MOVIE_MISSING, 0, s);
            return false;
        }
        mMovieOpen = mpVideoStream->OpenVideo(platform::ResolvePath(mSegmentMoviePath));
        mFrameLimit = kFrameLimit;
        if (mIndex) {
            mHighestSegment = mIndex->GetHighestSegment();
            mTitleMediaType = mIndex->GetTitleMediaType();
        }
        if (!mMovieOpen) {
            ::SendMessage(mOwner, WM_VIDEO_SEGMENT_MOVIE_MISSING, 0, s);
            return false;
        }
        mContinuous = last > s;
        mWebFirst = s;
        mWebLast = last;
        BringWindowToTop();
        ShowWindow(SW_SHOW);
        mFirstSeg = s;
        mLastSeg = last;
        // The pointer difference is the record's position in the index list.
        if (const VideoSegment* record = FindSegment(s))
            mCurrentRecord = static_cast<int>(record - mIndex->GetSegments().data());
        const VideoSegment* end = FindRangeEnd(s, last);
        if (!end)
            break;
        // The range is cut to its last playable segment. Asked for 2 to 6 with FindRangeEnd
        // answering 4, mLastSeg becomes 4, and at segment 4 mContinuous turns false and the loop
        // ends.
        mLastSeg = end->segment;
        mContinuous = mLastSeg > s;
        mAdvancePending = false;
        // The file holds just this segment, so it plays from 0 to its own length and not between
        // the index's start and end frames.
        const long duration = mpVideoStream->GetDurationInFrames();
        mpVideoStream->SetSegmentBoundary(mContinuous, duration);
        result = PlayFrames(0, duration) ? 1 : 0;
        // Never a report for a segment past the range.
        if (!mContinuous || s + 1 > last)
            break;
        TellNotifyAndOwner(WM_ADVANCE_SEGMENT, static_cast<WPARAM>(s + 1), 0);
        ++s;
    }
    TellNotifyAndOwner(WM_VIDEO_PLAY_ENDED, 0, 0);
    return result != 0;
}

int WebVideoWindow::ShowSegment(int segment) { return ShowSegmentFrame(mKindLetter, segment); }

int WebVideoWindow::ShowSegmentFrame(char letter, int segment)
{
    // Without a downloader nothing can be shown: kind 0, as for a segment without picture.
    if (!mDownloader)
        return 0;
    // Running continuous play is not disturbed: the answer is 2 and the picture stays.
    if (mContinuous)
        return 2;
    if (!mpVideoStream)
        return 0;
    mShownKind = GetSegmentKind(segment);
    // The movie already open is only rewound. A poster, letter 'p', is a separate file and has to
    // be opened.
    if (segment == mCurSeg && mMovieOpen && letter != 'p') {
        mpVideoStream->GoToFrame(0);
        return ClampKindToLevel(mShownKind);
    }
    // A busy stream is left alone; the caller gets the kind although the picture has not changed.
    if (!mpVideoStream->IsIdle())
        return ClampKindToLevel(mShownKind);
    // A segment of kind 0 borrows the movie of the first segment starting at the same frame: if 5
    // and 6 start together and 6 has kind 0, movie 5 is shown.
    const int number = mShownKind != 0 ? segment : (mIndex ? mIndex->FirstSegmentWithSameStart(segment) : -1);
    // No movie to show: the screen is told so rather than shown another segment's picture.
    if (number < 0 || !MakeMovieNameAndCheck(number, letter))
        return 0;
    mMovieOpen = mpVideoStream->OpenVideo(platform::ResolvePath(mSegmentMoviePath));
    LayoutInRect(mWindowRect);
    mpVideoStream->GoToFrame(0);
    // The segment asked for is kept, not the borrowed number, so asking for it again takes the
    // rewind path above.
    mCurSeg = segment;
    return ClampKindToLevel(mShownKind);
}

void WebVideoWindow::GetNativeSize(int* out) { NativeSizeFromPlayer(out); }

int WebVideoWindow::ShowFrameWithStatus(long frame)
{
    // A frame shown answers 200 whatever an earlier fetch answered; one that cannot be shown never does.
    const bool canFetch = static_cast<bool>(mDownloader);
    if (!MakeMovieNameAndCheck(static_cast<int>(frame), 'f'))
        return canFetch && mFrameStatus != kStatusOk ? mFrameStatus : 0;
    if (!mpVideoStream || !mpVideoStream->OpenVideo(platform::ResolvePath(mSegmentMoviePath)))
        return 0;
    mpVideoStream->GoToFrame(0);
    return kStatusOk;
}

// With flag 0 it only reports the segment reached; otherwise it steps to the next one, sets the
// boundary and starts it. From segment 3 with mLastSeg 4, mCurSeg becomes 4 and play goes on only
// if the index also has segment 5.
long WebVideoWindow::AdvanceSegment(int flag)
{
    if (mpVideoStream)
        mpVideoStream->StopVideo();
    if (mCurSeg < mLastSeg)
        mContinuous = true;
    if (!mContinuous)
        return 1;
    if (flag == 0)
        return ReportSegmentReached();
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
    // Sent only when owner and notify window differ, so one window in both roles gets no message
    // here.
    if (mOwner != mNotify && mCurSeg <= mLastSeg)
        ::SendMessage(mOwner, WM_ADVANCE_SEGMENT, static_cast<WPARAM>(mCurSeg), 0);
    if (mIndex && mCurrentRecord >= 0 && mCurrentRecord < static_cast<int>(mIndex->GetSegments().size())) {
        const VideoSegment& current = mIndex->GetSegments()[mCurrentRecord];
        // With a valid current record its length replaces the boundary chosen above: frames 1200
        // to 1500 give 300.
        mBoundaryFrame = current.endFrame - current.startFrame;
    }
    if (mpVideoStream)
        mpVideoStream->SetSegmentBoundary(mContinuous, mBoundaryFrame);
    // Must come after the step of mCurSeg, which it reads to know what to start.
    StartPendingPlay();
    return 1;
}

int WebVideoWindow::OnSegmentBoundary() { return 1; }

int WebVideoWindow::OnContinuousEnd()
{
    // The qualified name runs QT4Player's own version, even if a class in between overrides it.
    QT4Player::ClearPlaying();
    return 1;
}

// Takes the best kind that both the level and the flags allow. Level 4 with only small movies
// gives level 3 and 's'; level 3 with only normal movies gives level 0 and the answer 0. Null
// flags count as all off.
int WebVideoWindow::SetMediaLevel(int level, const unsigned char* flags)
{
    for (int i = 0; i < 3; ++i)
        mKindFlags[i] = flags ? flags[i] : 0;
    // Forgotten so that ShowSegmentFrame does not take an open movie of the former kind for the
    // one asked for.
    mCurSeg = -1;
    const bool posters = mKindFlags[0] != 0;
    const bool normal = mKindFlags[1] != 0;
    const bool small = mKindFlags[2] != 0;
    if (level > 3 && normal) {
        mMediaLevel = 4;
        mKindLetter = 'n';
    } else if (level > 2 && small) {
        mMediaLevel = 3;
        mKindLetter = 's';
    } else if (level >= 2 && posters) {
        mMediaLevel = 2;
        mKindLetter = 'p';
    } else {
        mMediaLevel = 0;
        mKindLetter = 0;
        return 0;
    }
    return 1;
}

// Makes sure each movie of the range is on disk, asking a second time for one that failed, and
// stops at the first that stays missing. Success is the kind letter, which is nonzero once a level
// is set.
int WebVideoWindow::CheckSegmentMovies(int first, int last)
{
    for (int s = first; s <= last; ++s) {
        if (!MakeMovieNameAndCheck(s, mKindLetter) && !FetchSegmentMovie(s, mKindLetter))
            return 0;
    }
    return mKindLetter;
}
