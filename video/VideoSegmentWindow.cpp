/*
 * Runs one title's video in a window: loads its segment index, has the player open the movie, and
 * turns segment numbers into frames to show or play. OpenTitleVideo needs the index first, then
 * the movie. Player reports come back as messages; OnPlaybackStopped weighs them against mPlaying,
 * mStopRequested and mAdvancePending and passes them on to the notify and owner windows.
 * mMovieInfo and the pointers from FindSegment lead into mIndex, so they end with it. mCurSeg is a
 * segment number, mCurrentRecord a list position from which searches start.
 */
#include "video/VideoSegmentWindow.h"

#include "messages/SoundMessages.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SplitPath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/gdidef.h"
#include "platform/ui/MessageBox.h"
#include "platform/video/MovieSource.h"
#include "platform/window/Paint.h"
#include "platform/window/Timers.h"

#include <algorithm>
#include <cstring>

namespace {

bool HasMovingPicture(const VideoSegment& record) { return record.kind == 1 || record.kind == 2; }

}  // namespace

// An empty folder gives the bare name, so no path is made to start at the root. An empty name
// gives the folder with its separator, which OpenMovie uses.
std::string JoinVideoPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

// Text that does not fit is cut and still counts as copied: with room for 5, "movie" becomes
// "movi" and the terminator.
bool CopyBounded(const std::string& text, VideoNameBuffer out)
{
    if (!out.text || out.room == 0)
        return false;
    const size_t n = std::min(text.size(), out.room - 1);
    std::memcpy(out.text, text.data(), n);
    out.text[n] = '\0';
    return true;
}

BEGIN_MESSAGE_MAP(VideoSegmentWindow, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYUP()
ON_WM_CHAR()
ON_WM_DESTROY()
ON_MESSAGE(MM_MCINOTIFY, OnStoppedMessage)
ON_MESSAGE(WM_VIDEO_STOPPED, OnStoppedMessage)
ON_COMMAND(ID_VIDEO_CHECK_TIME, OnCheckTimeCommand)
ON_COMMAND(ID_VIDEO_STOP_PLAYBACK, OnStopCommand)
ON_MESSAGE(WM_VIDEO_STOP, OnStopMessage)
ON_MESSAGE(WM_VIDEO_USER_STOPPED, OnEscapeMessage)
ON_MESSAGE(ID_VIDEO_ESCAPE, OnEscapeMessage)
ON_MESSAGE(WM_VIDEO_NATIVE_SIZE, OnNativeSizeMessage)
ON_MESSAGE(WM_VIDEO_TOGGLE_PLAY, OnToggleMessage)
ON_MESSAGE(WM_VIDEO_PLAY_ENDED, OnPlayEndedMessage)
ON_MESSAGE(WM_VIDEO_TRACE_TEXT, OnTraceText)
ON_MESSAGE(WM_VIDEO_TRACE_TEXT_2, OnTraceText2)
ON_MESSAGE(WM_VIDEO_PLACE_DEFAULT, OnPlaceDefaultMessage)
ON_MESSAGE(WM_VIDEO_REDRAW, OnRedrawMessage)
ON_MESSAGE(WM_VIDEO_SET_DIAGNOSTIC, OnDiagnosticMessage)
ON_MESSAGE(WM_VIDEO_SEGMENT_BOUNDARY, OnBoundaryMessage)
ON_MESSAGE(WM_VIDEO_CONTINUOUS_END, OnContinuousEndMessage)
END_MESSAGE_MAP()

VideoSegmentWindow::VideoSegmentWindow() = default;

VideoSegmentWindow::~VideoSegmentWindow()
{
    mClosing = true;
    mIndex.reset();
}

// The owner window is kept by the player class, not by one player, so the last window set here is
// the owner, and OnPaint draws only in that one. The handle is passed on at this moment, so the
// window must already exist.
void VideoSegmentWindow::SetPlayer(QT4Player* player)
{
    mpVideoStream = player;
    if (player)
        QT4Player::SetOwnerWindow(m_hWnd);
}

// Opens an index of its own, head only, so the title in use is untouched. A media block that names
// no movie leaves the name empty, and the call fails.
bool VideoSegmentWindow::GetIndexMovieName(const std::string& indexPath, VideoNameBuffer out)
{
    VideoSegmentFile index;
    if (!index.Open(indexPath, VideoSegmentFile::IsUnicodeName(indexPath), true))
        return false;
    if (index.GetMovieName().empty())
        return false;
    return CopyBounded(index.GetMovieName(), out);
}

void VideoSegmentWindow::TellNotifyAndOwner(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::SendMessage(mNotify, message, wParam, lParam);
    if (mOwner != mNotify)
        ::SendMessage(mOwner, message, wParam, lParam);
}

long VideoSegmentWindow::DurationFrames() const
{
    if (!mpVideoStream)
        return 0;
    // Multiplying first keeps part seconds: a duration of 2.5 * kMovieTimeScale at rate 10 gives
    // 25 frames.
    return static_cast<long>(mpVideoStream->GetMovieDuration() * mpVideoStream->GetFrameRate() /
                             platform::video::kMovieTimeScale);
}

// ---- Operations 1 to 30 ----

bool VideoSegmentWindow::FileExists(const std::string& path)
{
    return !path.empty() && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool VideoSegmentWindow::GoToFrameChecked(long frame)
{
    // A frame that cannot be shown is reported as such: no player or no open movie either.
    if (!mpVideoStream || !mMovieOpen || !FileExists(mMoviePath))
        return false;
    mpVideoStream->GoToFrame(frame);
    return true;
}

void VideoSegmentWindow::NoOp4() {}

int VideoSegmentWindow::GetSegmentKind(int segment)
{
    if (!mMovieOpen)
        return 0;
    const VideoSegment* record = FindSegment(segment);
    return record ? record->kind : 0;
}

int VideoSegmentWindow::GetIndexMediaType() { return mIndex ? mIndex->GetTitleMediaType() : 0; }

int VideoSegmentWindow::GetLowestKind(int first, int)
{
    if (!mIndex || !mMovieOpen)
        return 0;
    const auto& list = mIndex->GetSegments();
    const auto from =
        std::find_if(list.begin(), list.end(), [first](const VideoSegment& r) { return r.segment == first; });
    if (from == list.end())
        return 0;
    int lowest = 2;
    for (auto it = from; it != list.end(); ++it)
        lowest = std::min(lowest, it->kind);
    return lowest;
}

long VideoSegmentWindow::GetDurationInFrames() { return DurationFrames(); }

int VideoSegmentWindow::LayoutDefault() { return LayoutInRect(RECT{0, 0, 320, 240}); }

int VideoSegmentWindow::PreviousDistinctCommand() { return PreviousDistinctSegment(); }

int VideoSegmentWindow::PreviousDistinctSegment() { return DistinctNeighbour(-1); }

// Returns the nearest record in the given direction whose start frame differs. With segments 1 to
// 4 starting at 0, 0, 120 and 300, segment 3 goes back to 2 and segment 1 forward to 3. The index
// is signed because stepping back ends at -1.
int VideoSegmentWindow::DistinctNeighbour(int step)
{
    const VideoSegment* current = FindSegment(mCurSeg);
    if (!current)
        return -1;
    const auto& list = mIndex->GetSegments();
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    for (auto i = (current - list.data()) + step; i >= 0 && i < n; i += step) {
        if (list[i].startFrame != current->startFrame)
            return list[i].segment;
    }
    return -1;
}

int VideoSegmentWindow::NextDistinctCommand() { return NextDistinctSegment(); }

int VideoSegmentWindow::NextDistinctSegment() { return DistinctNeighbour(1); }

// Returns 1 even when nothing is found; the emptied text is the sign of a miss. Without an index
// the text is left as it was.
int VideoSegmentWindow::GetSegmentText(int segment, UnicodeString& text)
{
    if (mIndex)
        mIndex->FindSegmentText(segment, text);
    return 1;
}

int VideoSegmentWindow::GetOpenedMediaType() { return mTitleMediaType; }

int VideoSegmentWindow::AcceptOther() { return 1; }

void VideoSegmentWindow::CloseCommand() { CloseMovie(); }

int VideoSegmentWindow::CloseRequest()
{
    CloseCommand();
    return 1;
}

// 1 means closed or nothing to close; 0 means the drop is put off until the timer fires, so after
// a 0 the index may still be there and the movie still marked open.
int VideoSegmentWindow::CloseMovie()
{
    if (!mpVideoStream || !mMovieOpen)
        return 1;
    if (mPlaying)
        return StopAndDropLater();
    mIndex.reset();
    mMovieInfo = nullptr;
    mCurrentRecord = -1;
    ResetState();
    return 1;
}

// The index must outlast the stop. The timer is handled only once messages are dispatched again,
// so a report that the player sends during StopVideo still finds mPlaying set and the index in
// place.
int VideoSegmentWindow::StopAndDropLater()
{
    mpVideoStream->StopVideo();
    SetTimer(kDropIndexTimer, 0);
    return 0;
}

void VideoSegmentWindow::SetContinueOnClick(bool flag) { mContinueOnClick = flag; }

int VideoSegmentWindow::TogglePlay()
{
    // A shown kind of 0 has nothing to play, so the click is ignored; -1, the value after a reset,
    // lets it through.
    if (mShownKind == 0)
        return 1;
    if (mPlaying) {
        // A stop by the user must not make OnPlaybackStopped send WM_ADVANCE_SEGMENT.
        mAdvancePending = false;
        if (mpVideoStream)
            mpVideoStream->UserStopVideo();
        return 1;
    }
    if (mContinueOnClick && mMovieOpen)
        ::SendMessage(mOwner, WM_VIDEO_PLAY_SEGMENTS, static_cast<WPARAM>(mCurSeg), mCurSeg);
    return 1;
}

void VideoSegmentWindow::StartPendingPlay() {}

bool VideoSegmentWindow::CanShowHook() { return true; }

bool VideoSegmentWindow::PrepareSegmentMovie(int, char) { return false; }

void VideoSegmentWindow::SetFrameStatus(int value) { mFrameStatus = value; }

int VideoSegmentWindow::GetMovieName(VideoNameBuffer out) { return CopyBounded(mMoviePath, out) ? 1 : 0; }

// Also makes the segment current, even when it is then not found. A record starting at 120 gives
// 120 when its still frame is -1.
long VideoSegmentWindow::GetStillFrame(int segment)
{
    mCurSeg = segment;
    if (segment < 0 || !mMovieOpen)
        return 0;
    const VideoSegment* record = FindSegment(segment);
    if (!record)
        return 0;
    return record->stillFrame == -1 ? record->startFrame : record->stillFrame;
}

bool VideoSegmentWindow::BeforeOpenHook() { return true; }

bool VideoSegmentWindow::OpenMovie(const std::string& name, const std::string& folder, VideoSegmentFile*)
{
    mVideoFolder = JoinVideoPath(folder, "");
    if (mVideoFolder.empty() || (mVideoFolder.back() != '\\' && mVideoFolder.back() != '/'))
        mVideoFolder += '\\';
    mIndexName = name;
    if (mMovieOpen)
        CloseCommand();
    mCurSeg = -1;
    if (!LoadMovie(mMoviePath)) {
        MessageBox(m_hWnd, "open Video failed", platform::ApplicationTitle().c_str(), MB_OK);
        return false;
    }
    if (mIndexInMemory)
        CompleteIndexInMemory();
    // The player must count in the index's frame units, or the segments' frame numbers would land
    // at other times.
    if (mpVideoStream && mMovieInfo)
        mpVideoStream->SetFrameRate(mMovieInfo->rate);
    // The scale is in ten-thousandths, so this makes the picture about 240 wide: native 320 by 240
    // gives 7500, hence 240 by 180.
    if (mNativeWidth > 0)
        SetDisplayScale(2400000 / mNativeWidth);
    return true;
}

// The extension is dropped, as LoadSegmentFile tries its own list: asking for Unit.SM7 opens
// Unit.SU8 when both exist.
bool VideoSegmentWindow::OpenByPath(const std::string& path)
{
    const platform::PathParts parts = platform::SplitPath(path);
    return OpenTitleVideo(parts.fname, parts.drive + parts.dir);
}

bool VideoSegmentWindow::OpenTitleVideo(const std::string& name, const std::string& folder)
{
    if (!LoadSegmentFile(name, folder))
        return false;
    return OpenMovie(name, mVideoFolder, mIndex.get());
}

bool VideoSegmentWindow::LoadSegmentFile(const std::string& name, const std::string& folder)
{
    mClosing = false;
    mPlaying = false;
    mMovieOpen = false;
    mContinuous = false;
    mVideoFolder = folder;
    if (mVideoFolder.empty() || (mVideoFolder.back() != '\\' && mVideoFolder.back() != '/'))
        mVideoFolder += '\\';
    mIndexName = name;

    struct Variant {
        const char* extension;
        bool unicode;
    };
    // The order decides when a title has several index files: the first one that exists is taken,
    // and if it proves bad the others are not tried. The flag is the encoding that goes with the
    // extension.
    static constexpr Variant kVariants[] = {
        {".SU8", true}, {".SM7", false}, {".SU7", true}, {".SMM", false}, {".SMU", true}};
    std::string found;
    bool unicode = false;
    for (const Variant& variant : kVariants) {
        const std::string path = JoinVideoPath(mVideoFolder, name + variant.extension);
        if (FileExists(path)) {
            found = path;
            unicode = variant.unicode;
            break;
        }
    }

    mIndex = std::make_unique<VideoSegmentFile>();
    mMovieInfo = nullptr;
    mCurrentRecord = -1;
    mIndexInMemory = false;
    if (found.empty()) {
        // Only the authoring edition goes on without an index file, using one made in memory.
        if (mEdition != kAuthoringEdition)
            return false;
        MakeIndexInMemory();
        return true;
    }
    if (!mIndex->Open(found, unicode, false))
        return false;
    if (mUseSavedFolder) {
        mMovieOpen = true;
        mVideoFolder = mSavedFolder;
        mMovieInfo = &mIndex->GetMovieMutable();
        return true;
    }
    mMovieInfo = &mIndex->GetMovieMutable();
    mCurrentRecord = mIndex->GetSegments().empty() ? -1 : 0;
    return true;
}

// ---- Operations 32 to 66 ----

void VideoSegmentWindow::SetAuxWindow(HWND downloader) { mDownloader = downloader; }

void VideoSegmentWindow::SetProgramFolder(const std::string& path) { mProgramFolder = path; }

void VideoSegmentWindow::SetSecondProgramPath(const std::string& path) { mSecondProgramPath = path; }

int VideoSegmentWindow::OpenAndShow(const std::string& path)
{
    mClosing = false;
    RECT rect;
    GetWindowRect(&rect);
    SetWindowPos(&wndTop, 0, 0, rect.right - rect.left, rect.bottom - rect.top, 0);
    ShowWindow(SW_SHOW);
    const bool opened = OpenByPath(path);
    Invalidate();
    return opened ? 1 : 0;
}

void VideoSegmentWindow::GetDiagnosticText(const char** out)
{
    // The pointer leads into mDiagnostic and holds only until that text next changes.
    if (out)
        *out = mDiagnostic.c_str();
}

void VideoSegmentWindow::ClearDiagnosticText() { mDiagnostic.clear(); }

void VideoSegmentWindow::SetDiagnosticText(const char* text) { mDiagnostic = text ? text : ""; }

int VideoSegmentWindow::FetchSegmentMovie(int, char) { return 1; }

bool VideoSegmentWindow::PlayFrames(long start, long end)
{
    if (!mMovieOpen || !mpVideoStream)
        return false;
    start = ClampFrame(start);
    end = ClampFrame(end);
    // Set before the player is called, because OnPlaybackStopped drops ordinary reports while it
    // is false. Equal frames show a picture and do not count as playing: with a limit of 900, a
    // range of 950 to 1000 becomes 900 to 900 and mPlaying is false.
    mPlaying = start != end;
    if (mContinuous)
        return mpVideoStream->PlayContinuousVideo(start, end);
    return mpVideoStream->PlayVideoSeg(start, end);
}

int VideoSegmentWindow::StopCommand()
{
    StopPlayback();
    return 1;
}

bool VideoSegmentWindow::StopPlayback()
{
    const bool wasPlaying = mPlaying;
    mPlaying = false;
    mContinuous = false;
    mAdvancePending = false;
    if (!wasPlaying)
        return false;
    // Lets OnPlaybackStopped accept the player's report although mPlaying is already false. It
    // must be set before StopVideo, in case the report arrives during that call.
    mStopRequested = true;
    ::SendMessage(mNotify, WM_VIDEO_STOP_DONE, 0, 0);
    return mpVideoStream ? mpVideoStream->StopVideo() : false;
}

// Changes the display size along with the window and asks for no repaint; PlaceAt repaints and
// leaves the display size alone.
void VideoSegmentWindow::MoveTo(const RECT& rect)
{
    mWindowRect = rect;
    mDisplayWidth = rect.right - rect.left;
    mDisplayHeight = rect.bottom - rect.top;
    MoveWindow(rect, FALSE);
}

int VideoSegmentWindow::AcceptQuery() { return 1; }

void VideoSegmentWindow::PlaceAt(const RECT& rect)
{
    mWindowRect = rect;
    MoveWindow(rect, TRUE);
}

bool VideoSegmentWindow::IsContinuous() { return mContinuous; }

int VideoSegmentWindow::IsMovieOpen() { return mMovieOpen ? 1 : 0; }

bool VideoSegmentWindow::MovieOpenFlag() { return mMovieOpen; }

bool VideoSegmentWindow::IsPlayingCommand() { return IsPlaying(); }

bool VideoSegmentWindow::IsPlaying() { return mPlaying; }

void VideoSegmentWindow::DropIndexAndReset()
{
    mIndex.reset();
    mMovieInfo = nullptr;
    mCurrentRecord = -1;
    ResetState();
}

int VideoSegmentWindow::IsPlayerIdle() { return mpVideoStream ? (mpVideoStream->IsIdle() ? 1 : 0) : 1; }

void VideoSegmentWindow::ShowVideo(int showCommand) { ShowWindow(showCommand); }

void VideoSegmentWindow::Redraw()
{
    if (mpVideoStream && mMovieOpen)
        mpVideoStream->RedrawFrame();
}

int VideoSegmentWindow::ShowCurrentFrame()
{
    if (!mpVideoStream)
        return 0;
    mpVideoStream->ShowCurrentFrame();
    return 1;
}

// The list remains the index's own, so the pointer is dead once the index is dropped or replaced.
void VideoSegmentWindow::GetSegmentList(std::vector<VideoSegment>** out)
{
    if (out)
        *out = mIndex ? &mIndex->GetSegments() : nullptr;
}

long VideoSegmentWindow::GetCurrentFrame() { return mpVideoStream ? mpVideoStream->GetCurrentFrame() : 0; }

// Starts at mCurrentRecord and walks toward the number: with 10, 20, 30, 40 and the position on
// 20, segment 40 is sought forward and 10 backward. If a number is in the list twice, the one met
// first on that walk is returned. The pointer lasts until the list changes.
const VideoSegment* VideoSegmentWindow::FindSegment(int segment)
{
    if (!mIndex)
        return nullptr;
    const auto& list = mIndex->GetSegments();
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    const int from = std::clamp(mCurrentRecord, 0, n - 1);
    if (list[from].segment <= segment) {
        for (int i = from; i < n; ++i)
            if (list[i].segment == segment)
                return &list[i];
    } else {
        for (int i = from; i >= 0; --i)
            if (list[i].segment == segment)
                return &list[i];
    }
    // Lists out of order: the whole list.
    for (const VideoSegment& record : list)
        if (record.segment == segment)
            return &record;
    return nullptr;
}

// Also replaces the notify window, so SetNotify must come after it.
void VideoSegmentWindow::SetOwner(HWND window)
{
    mOwner = window;
    mNotify = window;
}

void VideoSegmentWindow::SetNotify(bool reportEscape, HWND window)
{
    mReportEscape = reportEscape;
    mNotify = window;
}

LRESULT VideoSegmentWindow::OnTraceText(WPARAM, LPARAM) { return 0; }

LRESULT VideoSegmentWindow::OnTraceText2(WPARAM, LPARAM) { return 0; }

// ---- Operations 69 to 112 ----

void VideoSegmentWindow::OnPaint()
{
    // Made before the early return, since it is what marks the window as painted; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    // The movie keeps its last picture; the paint draws it (asking the player to redraw here would
    // invalidate the window again from inside its own paint).
    if (!mpVideoStream || !mMovieOpen || QT4Player::GetOwnerWindow() != m_hWnd)
        return;
    if (const platform::video::Movie* movie = mpVideoStream->GetMovie())
        movie->Draw(dc.GetSafeHdc());
}

void VideoSegmentWindow::OnTimer(UINT_PTR id)
{
    // Windows timers repeat, so each one is ended on its first tick.
    KillTimer(id);
    if (id == kDropIndexTimer)
        DropIndexAndReset();
    else if (id == kPendingPlayTimer && mPlaying)
        StartPendingPlay();
}

void VideoSegmentWindow::OnLButtonUp(UINT, CPoint) { TogglePlay(); }

void VideoSegmentWindow::OnChar(UINT character, UINT, UINT)
{
    // 27 is Escape. The key-up calls StopPlayback again, which returns at once when nothing is
    // playing.
    if (character == 27)
        StopPlayback();
    Default();
}

// Passes on one ordinary report for each play: the flags are then cleared, so a repeated report of
// type 1 or 2 finds mPlaying false and is dropped. Type 1 goes to the notify and owner windows,
// type 2 to the notify window alone; other types clear the flags and send no WM_VIDEO_STOPPED.
void VideoSegmentWindow::OnPlaybackStopped(int type)
{
    if (mClosing) {
        mPlaying = false;
        return;
    }
    // In single-frame mode the player was showing a picture, so its stop is not the end of a play.
    if (mpVideoStream && mpVideoStream->GetPlayMode() == QT4Player::kSingleFrame)
        return;
    // StopPlayback has already cleared mPlaying, so it is set again to pass the check below. A
    // requested stop reported as type 2 thus becomes type 1 and reaches both windows.
    if (type == 20 || mStopRequested) {
        mPlaying = true;
        type = 1;
    }
    mStopRequested = false;
    if (!mPlaying)
        return;
    if (mAdvancePending)
        TellNotifyAndOwner(WM_ADVANCE_SEGMENT, static_cast<WPARAM>(mCurSeg), 0);
    mAdvancePending = false;
    mPlaying = false;
    mContinuous = false;
    if (!mNotify)
        return;
    if (type == 1)
        TellNotifyAndOwner(WM_VIDEO_STOPPED, 0, 0);
    else if (type == 2)
        ::SendMessage(mNotify, WM_VIDEO_STOPPED, 0, 0);
}

void VideoSegmentWindow::OnMouseMove(UINT, CPoint)
{
    if (mPlaying)
        return;
    Default();
}

void VideoSegmentWindow::NoOp3() {}

bool VideoSegmentWindow::PlaySegment(int segment)
{
    if (segment < 0)
        segment = mCurSeg;
    return PlaySegments(segment, segment);
}

bool VideoSegmentWindow::PlaySegments(int, int) { return false; }

int VideoSegmentWindow::ToggleCurrentSegment()
{
    if (mPlaying) {
        ::SendMessage(mNotify, WM_VIDEO_STOP_DONE, 0, 0);
        // Unlike StopPlayback, this leaves mPlaying set, so OnPlaybackStopped takes the report
        // with the type the player gives.
        if (mpVideoStream)
            mpVideoStream->StopVideo();
        return 0;
    }
    return PlaySegments(mCurSeg, mCurSeg) ? 1 : 0;
}

void VideoSegmentWindow::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE) {
        StopPlayback();
        if (mReportEscape)
            ::SendMessage(mNotify, WM_VIDEO_ESCAPE_RELEASED, 0, 0);
    }
    Default();
}

int VideoSegmentWindow::ShowSegment(int segment) { return ShowSegmentFrame(0, segment); }

int VideoSegmentWindow::ShowSegmentFrame(char, int segment) { return ShowStillFrame(segment, false); }

// Returns the kind that can be played, with 0 both for a failure and for a segment that has
// nothing to play. With a player present, mCurSeg changes even when a later check fails.
int VideoSegmentWindow::ShowStillFrame(int segment, bool diagnose)
{
    const auto why = [this, diagnose](const char* text) {
        if (diagnose)
            mDiagnostic = text;
    };
    if (!mpVideoStream) {
        why("mpVideoStream Does Not Exist");
        return 0;
    }
    mCurSeg = segment;
    if (segment < 0) {
        why("mCurSeg < 0");
        return 0;
    }
    if (!mMovieOpen) {
        why("Video NOT Open");
        return 0;
    }
    const VideoSegment* record = FindSegment(segment);
    if (!record)
        return 0;
    // A range of one frame has nothing to play: start and end both 300 give 0 even for kind 2, and
    // TogglePlay then ignores clicks.
    mShownKind = record->startFrame == record->endFrame ? 0 : record->kind;
    const long frame = record->stillFrame == -1 ? record->startFrame : record->stillFrame;
    // Going to the still frame would disturb the running movie, so only the kind is reported.
    if (mPlaying || mContinuous) {
        why("ShowFirstFrame IsPlaying so we just return \n");
        return mShownKind;
    }
    mCurrentRecord = static_cast<int>(record - mIndex->GetSegments().data());
    mpVideoStream->GoToFrame(frame);
    return mShownKind;
}

int VideoSegmentWindow::ShowPoster(int segment) { return ShowSegmentFrame('p', segment); }

void VideoSegmentWindow::GetDisplaySize(int* out)
{
    if (!out)
        return;
    out[0] = mDisplayWidth;
    out[1] = mDisplayHeight;
}

void VideoSegmentWindow::NativeSizeFromPlayer(int* out)
{
    if (mpVideoStream) {
        mNativeWidth = mpVideoStream->GetNativeWidth();
        mNativeHeight = mpVideoStream->GetNativeHeight();
    }
    VideoSegmentWindow::GetNativeSize(out);
}

int VideoSegmentWindow::ReportSegmentReached()
{
    ShowSegment(mCurSeg);
    if (mCurSeg <= mLastSeg)
        TellNotifyAndOwner(WM_VIDEO_SEGMENT_REACHED, static_cast<WPARAM>(mCurSeg), 0);
    // The next stop report that is accepted will send WM_ADVANCE_SEGMENT, unless TogglePlay or
    // StopPlayback clears the flag first.
    mAdvancePending = true;
    return 1;
}

void VideoSegmentWindow::GetNativeSize(int* out)
{
    if (!out)
        return;
    out[0] = mNativeWidth;
    out[1] = mNativeHeight;
}

int VideoSegmentWindow::LayoutInRect(const RECT& rect)
{
    if (!mMovieOpen) {
        ShowWindow(SW_HIDE);
        return 0;
    }
    if (!mpVideoStream)
        return 1;
    if (rect.left < 0) {
        ShowWindow(SW_HIDE);
        return 1;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The picture's proportions come from the index; an index that gives no size (one made in
    // memory before the movie told its own) falls back on the movie's.
    int pictureWidth = mMovieInfo ? mMovieInfo->width : 0;
    int pictureHeight = mMovieInfo ? mMovieInfo->height : 0;
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        pictureWidth = mNativeWidth;
        pictureHeight = mNativeHeight;
    }
    RECT fitted = rect;
    if (pictureWidth > 0 && pictureHeight > 0) {
        // The smaller ratio fits both sides: a 320 by 240 picture in a 400 by 240 box gets
        // min(1.25, 1.0) = 1, so it stays 320 by 240 at the box's top left.
        const double scale =
            std::min(static_cast<double>(width) / pictureWidth, static_cast<double>(height) / pictureHeight);
        fitted.right = rect.left + static_cast<int>(pictureWidth * scale);
        fitted.bottom = rect.top + static_cast<int>(pictureHeight * scale);
    }
    // The movie is drawn into the fitted box, so its picture keeps its proportions in the window.
    mpVideoStream->SetDisplayBox(RECT{0, 0, fitted.right - fitted.left, fitted.bottom - fitted.top});
    MoveTo(fitted);
    // The + 1 makes up for truncating twice: native width 352 fitted to 320 gives 9090, which
    // would come back as 319, while 9091 gives 320.
    if (mNativeWidth > 0)
        SetDisplayScale(static_cast<long>(fitted.right - fitted.left) * 10000 / mNativeWidth + 1);
    return 1;
}

// The scale counts in ten-thousandths, so 5000 turns a native 640 by 480 into 320 by 240. The
// product is formed in 64 bits because scale times width can pass 32 bits.
void VideoSegmentWindow::SetDisplayScale(long scale)
{
    mDisplayWidth = static_cast<int>(static_cast<int64_t>(scale) * mNativeWidth / 10000);
    mDisplayHeight = static_cast<int>(static_cast<int64_t>(scale) * mNativeHeight / 10000);
}

void VideoSegmentWindow::CopyPicture(const VideoCopyRequest& request)
{
    // The copy reads the window's own pixels, so the window must be on top, visible and painted
    // first.
    BringWindowToTop();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    CDC* target = CDC::FromHandle(request.target);
    CDC* source = GetDC();
    if (target && source)
        target->StretchBlt(0, 0, request.targetWidth, request.targetHeight, source, 0, 0, request.sourceWidth,
                           request.sourceHeight, SRCCOPY);
    if (source)
        ReleaseDC(source);
}

void VideoSegmentWindow::GetDisplayRect(RECT* rect)
{
    if (rect)
        *rect = RECT{0, 0, mDisplayWidth, mDisplayHeight};
}

int VideoSegmentWindow::GetAuxValues(int count, int* values)
{
    if (!mIndex || mIndex->GetVersion() < 7)
        return -1;
    const auto& list = mIndex->GetSegments();
    const int n = std::min(count, static_cast<int>(list.size()));
    // A null array writes nothing and still gives 1. The count is capped at the list's length, so
    // spare entries stay as they were.
    for (int i = 0; values && i < n; ++i)
        values[i] = list[i].auxValue;
    return 1;
}

int VideoSegmentWindow::ShowSegmentSame(int segment)
{
    ShowSegment(segment);
    return 1;
}

int VideoSegmentWindow::ShowFrameWithStatus(long frame) { return GoToFrameChecked(frame) ? 200 : 0; }

// Blocks in the message box until the file is back or the user gives up. Cancel sends
// WM_VIDEO_MEDIA_MISSING and returns 1. A file that is back sends WM_VIDEO_STOPPED and returns 0:
// the play was already given up at the start and is not resumed here.
int VideoSegmentWindow::OnMovieMissing()
{
    mPlaying = false;
    mContinuous = false;
    while (!FileExists(mMoviePath)) {
        const int answer =
            MessageBox(m_hWnd, "Please Replace the CD", "Sound File Error", MB_RETRYCANCEL | MB_ICONERROR);
        if (answer == IDCANCEL) {
            ::SendMessage(mNotify, WM_VIDEO_MEDIA_MISSING, 0, 0);
            return 1;
        }
    }
    OnMovieFileBack();
    ::SendMessage(mNotify, WM_VIDEO_STOPPED, 0, 0);
    return 0;
}

void VideoSegmentWindow::OnMovieFileBack() {}

void VideoSegmentWindow::GetWindowRectangle(RECT* rect)
{
    if (!rect)
        return;
    GetWindowRect(rect);
}

// Puts the display size back to the full native size too, so LayoutInRect must run again to fit
// the picture to a box.
void VideoSegmentWindow::SetNativeSize(int width, int height)
{
    mNativeWidth = width;
    mNativeHeight = height;
    mDisplayWidth = width;
    mDisplayHeight = height;
}

int VideoSegmentWindow::AcceptQuery2() { return 1; }

void VideoSegmentWindow::SetOptionFlag(int flag) { mOptionFlag = flag; }

void VideoSegmentWindow::ReportEscape() { ::SendMessage(mOwner, WM_COMMAND, ID_VIDEO_ESCAPE, 0); }

void VideoSegmentWindow::ResetState()
{
    mPlaying = false;
    mContinuous = false;
    mMovieOpen = false;
    mCurSeg = 0;
    mShownKind = -1;
    mDiagnostic.clear();
    mNameSuffix.clear();
}

bool VideoSegmentWindow::LoadMovie(const std::string& path)
{
    mCurSeg = 0;
    if (!mpVideoStream)
        return false;
    // Takes the player's answer as it is, so a failed load also marks a movie that was open before
    // as closed.
    mMovieOpen = mpVideoStream->OpenVideo(platform::ResolvePath(path));
    if (mMovieOpen) {
        BringWindowToTop();
        ShowWindow(SW_SHOW);
        Invalidate();
    }
    return mMovieOpen;
}

const VideoSegment* VideoSegmentWindow::FindRangeEnd(int first, int last)
{
    const VideoSegment* start = FindSegment(first);
    // A range whose first segment has no moving picture has no end: nothing of it plays.
    if (!start || !HasMovingPicture(*start))
        return nullptr;
    const auto& list = mIndex->GetSegments();
    const VideoSegment* end = start;
    // Takes records until one reaches last or a kind 0 record cuts in. With segments 1 to 4 of
    // kinds 2, 2, 0, 2, the range 1 to 4 ends at 2. If last is missing from an ordered list, the
    // next higher segment ends the range.
    for (auto i = static_cast<size_t>(start - list.data()); i < list.size() && HasMovingPicture(list[i]); ++i) {
        end = &list[i];
        if (list[i].segment >= last)
            break;
    }
    return end;
}

// Holds the upper limit only; a negative frame passes unchanged.
long VideoSegmentWindow::ClampFrame(long frame) { return std::min(frame, mFrameLimit); }

int VideoSegmentWindow::StopCommand2()
{
    StopPlayback();
    return 1;
}

// mContinuous makes PlayFrames choose PlayContinuousVideo, and mPlaying lets the later stop report
// through.
void VideoSegmentWindow::MarkContinuousPlaying()
{
    mPlaying = true;
    mContinuous = true;
}

int VideoSegmentWindow::ReturnOne() { return 1; }

int VideoSegmentWindow::GoToFrameRange(long start, long)
{
    if (mClosing)
        return 1;
    if (!mMovieOpen)
        return 0;
    return GoToFrameChecked(ClampFrame(start)) ? 1 : 0;
}

void VideoSegmentWindow::NoOp0() {}

long VideoSegmentWindow::AdvanceSegment(int) { return mBoundaryFrame; }

void VideoSegmentWindow::SetAlsoTellOwner(bool flag) { mAlsoTellOwner = flag; }

int VideoSegmentWindow::SetMediaLevel(int, const unsigned char*) { return 0; }

int VideoSegmentWindow::CheckSegmentMovies(int, int) { return 0; }

// ---- Message handlers ----

LRESULT VideoSegmentWindow::OnStoppedMessage(WPARAM type, LPARAM)
{
    OnPlaybackStopped(static_cast<int>(type));
    return 0;
}

void VideoSegmentWindow::OnCheckTimeCommand()
{
    if (mpVideoStream)
        mpVideoStream->CheckTime();
}

void VideoSegmentWindow::OnStopCommand() { StopPlayback(); }

LRESULT VideoSegmentWindow::OnStopMessage(WPARAM, LPARAM) { return StopCommand(); }

LRESULT VideoSegmentWindow::OnEscapeMessage(WPARAM, LPARAM)
{
    ReportEscape();
    return 0;
}

LRESULT VideoSegmentWindow::OnNativeSizeMessage(WPARAM width, LPARAM height)
{
    SetNativeSize(static_cast<int>(width), static_cast<int>(height));
    return 0;
}

LRESULT VideoSegmentWindow::OnToggleMessage(WPARAM, LPARAM) { return TogglePlay(); }

LRESULT VideoSegmentWindow::OnPlayEndedMessage(WPARAM, LPARAM)
{
    ::SendMessage(mOwner, WM_VIDEO_PLAY_ENDED, 0, 0);
    return 1;
}

LRESULT VideoSegmentWindow::OnPlaceDefaultMessage(WPARAM, LPARAM) { return LayoutDefault(); }

LRESULT VideoSegmentWindow::OnRedrawMessage(WPARAM, LPARAM)
{
    Redraw();
    return 0;
}

LRESULT VideoSegmentWindow::OnDiagnosticMessage(WPARAM, LPARAM text)
{
    // The text is copied during the call, so the sender's buffer need not outlast it.
    SetDiagnosticText(reinterpret_cast<const char*>(text));
    return 0;
}

LRESULT VideoSegmentWindow::OnBoundaryMessage(WPARAM, LPARAM) { return OnSegmentBoundary(); }

LRESULT VideoSegmentWindow::OnContinuousEndMessage(WPARAM, LPARAM) { return OnContinuousEnd(); }

void VideoSegmentWindow::OnDestroy()
{
    // Set before closing, so that a stop report from here on is not passed to other windows. If
    // the movie was playing, CloseCommand only starts a timer, which a window being destroyed will
    // not get to handle, so the index is dropped here as well.
    mClosing = true;
    CloseCommand();
    mIndex.reset();
    mMovieInfo = nullptr;
    mCurrentRecord = -1;
    CWnd::OnDestroy();
}
