/*
 * Hosts two video windows, one for local and one for web video, over a single shared player, and
 * is driven almost wholly by window messages. OnCreate builds the player and both windows, and a
 * handler usually unpacks its parameters and passes the request to the active window, the local
 * one until OnSelectSource changes it. A few settings go to both windows instead. Since the
 * control can be destroyed while a play loop is still running beneath a handler, WindowProc counts
 * nested messages and OnDestroy may put the teardown off until they have unwound. Handlers check
 * for a missing active window, as there is none before creation or after teardown.
 */
#include "video/CVideoQvX1Ctrl.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/resource/Cursor.h"
#include "platform/window/WndClass.h"

// Lets the framework create the control from its run-time class, which requires the default
// constructor.
IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

namespace {

// Keeps the low 32 bits, the part of a window handle that carries meaning on Windows, and widens
// them without sign: 0xFFFFFFFF80010203 becomes 0x80010203.
HWND HandleOf(LPARAM value) { return HWND(static_cast<uint32_t>(value)); }

const char* TextOf(LPARAM value) { return reinterpret_cast<const char*>(value); }

// Copies the sender's text. A null pointer becomes an empty string, because std::string must not
// be built from null.
std::string StringOf(LPARAM value)
{
    const char* text = TextOf(value);
    return text ? std::string(text) : std::string();
}

// Double clicks, the arrow cursor and a light grey ground, as the control's own class.
LPCSTR VideoWindowClass()
{
    // Registering again with the same values gives the same class name, so calling this for each
    // window is fine. The null instance makes LoadCursor take the system's arrow.
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW),
                               static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

}  // namespace

// What a handler returns goes back to the sender as the result of its message. Some messages share
// a handler, such as both display size queries and both accept queries. The parameters are plain
// integers here, so each handler must cast them to exactly what the sender put in.
BEGIN_MESSAGE_MAP(CVideoQvX1Ctrl, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_COMMAND(ID_VIDEO_STOP_PLAYBACK, OnStopPlaybackCommand)
ON_MESSAGE(WM_VIDEO_IS_OPEN, OnIsOpen)
ON_MESSAGE(WM_VIDEO_PLAY_SEGMENT, OnPlaySegment)
ON_MESSAGE(WM_VIDEO_PLAY_FRAMES, OnPlayFrames)
ON_MESSAGE(WM_VIDEO_IS_PLAYING, OnIsPlaying)
ON_MESSAGE(WM_VIDEO_PREV_DISTINCT_SEGMENT, OnPrevDistinct)
ON_MESSAGE(WM_VIDEO_NEXT_DISTINCT_SEGMENT, OnNextDistinct)
ON_MESSAGE(WM_VIDEO_STOP, OnStop)
ON_MESSAGE(WM_VIDEO_SHOW_SEGMENT, OnShowSegment)
ON_MESSAGE(WM_VIDEO_QUERY_SEGMENT, OnQuerySegment)
ON_MESSAGE(WM_VIDEO_STOPPED, OnStopped)
ON_MESSAGE(WM_VIDEO_GET_DISPLAY_SIZE, OnGetDisplaySize)
ON_MESSAGE(WM_VIDEO_GET_DISPLAY_SIZE_2, OnGetDisplaySize)
ON_MESSAGE(WM_VIDEO_ACCEPT_QUERY, OnAcceptQuery)
ON_MESSAGE(WM_VIDEO_SET_DISPLAY_SCALE, OnSetDisplayScale)
ON_MESSAGE(WM_VIDEO_SHOW_SEGMENT_2, OnShowSegmentSame)
ON_MESSAGE(WM_VIDEO_SET_NOTIFY_WINDOW, OnSetNotify)
ON_MESSAGE(WM_VIDEO_GET_NATIVE_SIZE, OnGetNativeSize)
ON_MESSAGE(WM_VIDEO_COPY_PICTURE, OnCopyPicture)
ON_MESSAGE(WM_VIDEO_PLAY_SEGMENTS, OnPlaySegments)
ON_MESSAGE(WM_VIDEO_ADVANCE_SEGMENT, OnAdvanceSegment)
ON_MESSAGE(WM_VIDEO_GET_AUX_VALUES, OnGetAuxValues)
ON_MESSAGE(WM_VIDEO_SHOW_FRAME, OnShowFrame)
ON_MESSAGE(WM_VIDEO_MEDIA_MISSING, OnMediaMissing)
ON_MESSAGE(WM_VIDEO_USER_STOPPED, OnUserStopped)
ON_MESSAGE(WM_VIDEO_OPEN_MOVIE, OnOpenMovie)
ON_MESSAGE(WM_VIDEO_CLOSE, OnClose)
ON_MESSAGE(WM_VIDEO_GET_SEGMENT_TEXT, OnGetSegmentText)
ON_MESSAGE(WM_VIDEO_IS_BUSY, OnIsBusy)
ON_MESSAGE(WM_VIDEO_SHOW_WINDOW, OnShowWindowMessage)
ON_MESSAGE(WM_VIDEO_SET_OWNER, OnSetOwner)
ON_MESSAGE(WM_VIDEO_SET_RECT, OnSetRect)
ON_MESSAGE(WM_VIDEO_NATIVE_SIZE, OnNativeSize)
ON_MESSAGE(WM_VIDEO_ACCEPT_QUERY_2, OnAcceptQuery)
ON_MESSAGE(WM_VIDEO_GET_RANGE_KIND, OnGetRangeKind)
ON_MESSAGE(WM_VIDEO_SET_AUX_WINDOW, OnSetAuxWindow)
ON_MESSAGE(WM_VIDEO_SET_MEDIA_FOLDER, OnSetMediaFolder)
ON_MESSAGE(WM_VIDEO_SET_CONTINUE, OnSetContinue)
ON_MESSAGE(WM_VIDEO_TOGGLE_PLAY, OnTogglePlay)
ON_MESSAGE(WM_VIDEO_SET_OPTION_FLAG, OnSetOptionFlag)
ON_MESSAGE(WM_VIDEO_SUSPEND, OnSuspend)
ON_MESSAGE(WM_VIDEO_TRY_CLOSE, OnTryClose)
ON_MESSAGE(WM_VIDEO_SET_FRAME_STATUS, OnSetFrameStatus)
ON_MESSAGE(WM_VIDEO_SET_MEDIA_LEVEL, OnSetMediaLevel)
ON_MESSAGE(WM_VIDEO_SHOW_CURRENT_FRAME, OnShowCurrentFrame)
ON_MESSAGE(WM_VIDEO_IGNORED, OnIgnored)
ON_MESSAGE(WM_VIDEO_FORWARD_5087, OnSetEdition)
ON_MESSAGE(WM_VIDEO_GET_SEGMENT_LIST, OnGetSegmentList)
ON_MESSAGE(WM_VIDEO_SAVE_INDEX, OnSaveIndex)
ON_MESSAGE(WM_VIDEO_GET_CURRENT_FRAME, OnGetCurrentFrame)
ON_MESSAGE(WM_VIDEO_APPEND_SEGMENT, OnAppendSegment)
ON_MESSAGE(WM_VIDEO_TRUNCATE_SEGMENTS, OnTruncateSegments)
ON_MESSAGE(WM_VIDEO_RELOAD_INDEX, OnReloadIndex)
ON_MESSAGE(WM_VIDEO_BACKUP_INDEX, OnBackupIndex)
ON_MESSAGE(WM_VIDEO_LOAD_BACKUP_INDEX, OnLoadBackupIndex)
ON_MESSAGE(WM_VIDEO_GET_DURATION, OnGetDuration)
ON_MESSAGE(WM_VIDEO_GET_MOVIE_NAME, OnGetMovieName)
ON_MESSAGE(WM_VIDEO_GET_STILL_FRAME, OnGetStillFrame)
ON_MESSAGE(WM_VIDEO_PLAY_ENDED, OnPlayEnded)
ON_MESSAGE(WM_VIDEO_CHECK_SEGMENT_MOVIES, OnCheckSegmentMovies)
ON_MESSAGE(WM_VIDEO_GET_DIAGNOSTIC, OnGetDiagnostic)
ON_MESSAGE(WM_VIDEO_GET_PLAYER_STATE, OnGetPlayerState)
ON_MESSAGE(WM_VIDEO_SELECT_SOURCE, OnSelectSource)
ON_MESSAGE(WM_VIDEO_SET_TELL_OWNER, OnSetTellOwner)
ON_MESSAGE(WM_SLOWCTL_SET_TOGGLE, OnShowPoster)
ON_MESSAGE(WM_VIDEO_SET_PATH_2, OnSetPath2)
ON_MESSAGE(WM_VIDEO_PLACE_DEFAULT, OnPlaceDefault)
ON_MESSAGE(WM_VIDEO_MEDIA_CHECK, OnMediaCheck)
ON_MESSAGE(WM_VIDEO_GET_SEGMENT_LENGTH, OnGetSegmentLength)
ON_MESSAGE(WM_VIDEO_CLEAR_DIAGNOSTIC, OnClearDiagnostic)
ON_MESSAGE(WM_VIDEO_SET_DIAGNOSTIC, OnSetDiagnostic)
END_MESSAGE_MAP()

CVideoQvX1Ctrl::CVideoQvX1Ctrl() = default;

// If OnDestroy or WindowProc has already torn things down, this finds null pointers and does
// nothing more.
CVideoQvX1Ctrl::~CVideoQvX1Ctrl() { Teardown(); }

BOOL CVideoQvX1Ctrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // The border has to go before the base class and the system see the style.
    cs.style &= ~WS_BORDER;
    return CWnd::PreCreateWindow(cs);
}

LRESULT CVideoQvX1Ctrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A play loop dispatches messages from inside a handler, so calls nest. If WM_DESTROY arrives
    // during a play message, the depth is 2 and OnDestroy only marks the teardown as pending. The
    // destroy call returns at depth 1, and the play message then unwinds to 0, where the teardown
    // runs if the player is idle. Otherwise a later message or the destructor does it.
    ++mDepth;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (--mDepth == 0 && mTeardownPending && mPlayer && mPlayer->IsIdle())
        Teardown();
    return result;
}

// The order matters: mActive points at one of the two windows, and both windows hold a plain
// pointer to the player. So the pointer is cleared first, then the windows go, and the player is
// closed and freed last.
void CVideoQvX1Ctrl::Teardown()
{
    mTeardownPending = false;
    mActive = nullptr;
    mWeb.reset();
    mLocal.reset();
    if (mPlayer) {
        mPlayer->CloseVideo();
        mPlayer.reset();
    }
}

int CVideoQvX1Ctrl::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 here or below makes Windows abandon the control's creation.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The player is made before the windows, because each is given its address as soon as it has
    // been created.
    mPlayer = std::make_unique<QT4Player>(m_hWnd);
    mWeb = std::make_unique<WebVideoWindow>();
    mLocal = std::make_unique<LocalVideoWindow>();
    // Created hidden: the control shows the active one when it is shown.
    const DWORD style = cs->style & ~(WS_BORDER | WS_VISIBLE);
    // The creation data holds a position and a size, a RECT holds edges: x 10, y 20, width 320 and
    // height 240 become {10, 20, 330, 260}.
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    if (!mWeb->CreateEx(0, VideoWindowClass(), "mpVideoWindowWeb", style, rect, m_hWnd, IDC_VIDEO_CONTROL))
        return -1;
    mWeb->SetPlayer(mPlayer.get());
    if (!mLocal->CreateEx(0, VideoWindowClass(), "mpVideoWindowLocal", style, rect, m_hWnd, IDC_VIDEO_CONTROL))
        return -1;
    mLocal->SetPlayer(mPlayer.get());
    // Local video is the source until OnSelectSource picks the other.
    mActive = mLocal.get();
    return 0;
}

void CVideoQvX1Ctrl::OnDestroy()
{
    // Closing comes first, while the active window and the player still exist.
    if (mActive)
        mActive->CloseCommand();
    // The depth is 1 when this message is the only one being handled. Anything higher means
    // another handler of this control is still on the stack and may use the windows or the player
    // after this returns.
    if (mDepth > 1 || (mPlayer && !mPlayer->IsIdle())) {
        // A play loop runs below this handler: it ends at once and the windows and the player it
        // still uses go once it has unwound.
        QT4Player::SetOwnerWindow(HWND());
        QT4Player::ClearPlaying();
        mTeardownPending = true;
    } else {
        Teardown();
    }
    CWnd::OnDestroy();
}

// Timer messages end here and do not reach the base class.
void CVideoQvX1Ctrl::OnTimer(UINT_PTR) {}

// Without an open movie the focus stays where it is.
void CVideoQvX1Ctrl::FocusVideo()
{
    if (!mActive || !mActive->MovieOpenFlag())
        return;
    mActive->SetFocus();
    mActive->Redraw();
}

// The control is shown before the window inside it, and the focus goes to the active window last,
// once both have been brought to the top. The constant 1 is what WM_VIDEO_SHOW_WINDOW answers.
int CVideoQvX1Ctrl::ShowVideoWindow(int showCommand)
{
    ShowWindow(showCommand);
    BringWindowToTop();
    if (mActive) {
        mActive->ShowVideo(showCommand);
        mActive->BringWindowToTop();
        mActive->SetFocus();
    }
    return 1;
}

void CVideoQvX1Ctrl::OnStopPlaybackCommand()
{
    if (mActive)
        mActive->StopPlayback();
}

// ---- Handed on to the active window ----

LRESULT CVideoQvX1Ctrl::OnIsOpen(WPARAM, LPARAM) { return mActive ? mActive->IsMovieOpen() : 0; }

// The window is shown before play starts, because the play call may run its own message loop and
// return only when that ends.
LRESULT CVideoQvX1Ctrl::OnPlaySegment(WPARAM, LPARAM segment)
{
    ShowVideoWindow(SW_SHOW);
    return mActive ? mActive->PlaySegment(static_cast<int>(segment)) : 0;
}

// Only raises the control; unlike OnPlaySegment it neither shows it nor moves the focus.
LRESULT CVideoQvX1Ctrl::OnPlayFrames(WPARAM start, LPARAM end)
{
    BringWindowToTop();
    return mActive ? mActive->PlayFrames(static_cast<long>(start), static_cast<long>(end)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnIsPlaying(WPARAM, LPARAM) { return mActive ? mActive->IsPlayingCommand() : 0; }

// Without an active window the answer is -1, not 0, here and in OnNextDistinct.
LRESULT CVideoQvX1Ctrl::OnPrevDistinct(WPARAM, LPARAM) { return mActive ? mActive->PreviousDistinctCommand() : -1; }

LRESULT CVideoQvX1Ctrl::OnNextDistinct(WPARAM, LPARAM) { return mActive ? mActive->NextDistinctCommand() : -1; }

LRESULT CVideoQvX1Ctrl::OnStop(WPARAM, LPARAM)
{
    if (mActive) {
        mActive->IsContinuous();
        mActive->StopCommand();
    }
    return 1;
}

// Needs an open movie as well as an active window; otherwise it answers 0 without drawing.
LRESULT CVideoQvX1Ctrl::OnShowSegment(WPARAM, LPARAM segment)
{
    if (!mActive || !mActive->MovieOpenFlag())
        return 0;
    return mActive->ShowSegment(static_cast<int>(segment));
}

LRESULT CVideoQvX1Ctrl::OnQuerySegment(WPARAM, LPARAM segment)
{
    if (!mActive || !mActive->MovieOpenFlag())
        return 0;
    // A negative number names no segment; it asks for the media type of the whole index instead.
    if (static_cast<int>(segment) < 0)
        return mActive->GetIndexMediaType();
    // A record from frame 500 to 500 with kind 2 has nothing to play, so the owner is told at once
    // that the segment is done. SendMessage waits, so the owner has dealt with that before the
    // sender of this query gets the kind.
    const VideoSegment* record = mActive->FindSegment(static_cast<int>(segment));
    if (!record)
        return 0;
    // A segment without moving picture: the main frame goes on by itself.
    if (record->startFrame == record->endFrame && record->kind != 0)
        ::SendMessage(mActive->OwnerWindow(), WM_VIDEO_SEGMENT_DONE, 0, 0);
    return record->kind;
}

LRESULT CVideoQvX1Ctrl::OnStopped(WPARAM type, LPARAM)
{
    if (mActive)
        mActive->OnPlaybackStopped(static_cast<int>(type));
    return 0;
}

// The numbers go through the sender's pointer, not the result, which is 0 either way. With no
// active window they stay as they were, so the sender should set them beforehand.
LRESULT CVideoQvX1Ctrl::OnGetDisplaySize(WPARAM, LPARAM size)
{
    if (mActive)
        mActive->GetDisplaySize(reinterpret_cast<int*>(size));
    return 0;
}

// Answers yes whether or not a window is active.
LRESULT CVideoQvX1Ctrl::OnAcceptQuery(WPARAM, LPARAM) { return 1; }

LRESULT CVideoQvX1Ctrl::OnSetDisplayScale(WPARAM, LPARAM scale)
{
    if (mActive)
        mActive->SetDisplayScale(static_cast<long>(scale));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnShowSegmentSame(WPARAM, LPARAM segment)
{
    return mActive ? mActive->ShowSegmentSame(static_cast<int>(segment)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnSetNotify(WPARAM flag, LPARAM window)
{
    if (mActive)
        mActive->SetNotify(flag != 0, HandleOf(window));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnGetNativeSize(WPARAM, LPARAM size)
{
    if (mActive)
        mActive->GetNativeSize(reinterpret_cast<int*>(size));
    return 0;
}

// The request is read through the sender's pointer, so a null one is ignored.
LRESULT CVideoQvX1Ctrl::OnCopyPicture(WPARAM, LPARAM request)
{
    if (mActive && request)
        mActive->CopyPicture(*reinterpret_cast<const VideoCopyRequest*>(request));
    return 0;
}

// Shows the control first for the same reason as OnPlaySegment.
LRESULT CVideoQvX1Ctrl::OnPlaySegments(WPARAM first, LPARAM last)
{
    ShowVideoWindow(SW_SHOW);
    return mActive ? mActive->PlaySegments(static_cast<int>(first), static_cast<int>(last)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnAdvanceSegment(WPARAM, LPARAM flag)
{
    return mActive ? mActive->AdvanceSegment(static_cast<int>(flag)) : 0;
}

// Here -1 stands for no active window, and the values are then left untouched.
LRESULT CVideoQvX1Ctrl::OnGetAuxValues(WPARAM count, LPARAM values)
{
    return mActive ? mActive->GetAuxValues(static_cast<int>(count), reinterpret_cast<int*>(values)) : -1;
}

LRESULT CVideoQvX1Ctrl::OnShowFrame(WPARAM, LPARAM frame)
{
    return mActive ? mActive->ShowFrameWithStatus(static_cast<long>(frame)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnMediaMissing(WPARAM, LPARAM) { return mActive ? mActive->OnMovieMissing() : 0; }

LRESULT CVideoQvX1Ctrl::OnUserStopped(WPARAM, LPARAM)
{
    if (mActive)
        mActive->ReportEscape();
    return 0;
}

// A null path reaches the window as an empty string.
LRESULT CVideoQvX1Ctrl::OnOpenMovie(WPARAM, LPARAM path) { return mActive ? mActive->OpenAndShow(StringOf(path)) : 0; }

// With no active window the answer is 1 rather than 0, as in OnTryClose.
LRESULT CVideoQvX1Ctrl::OnClose(WPARAM, LPARAM) { return mActive ? mActive->CloseRequest() : 1; }

// The text is the sender's own UnicodeString, handed on by reference. A null pointer gives 1, the
// same answer as no active window.
LRESULT CVideoQvX1Ctrl::OnGetSegmentText(WPARAM segment, LPARAM text)
{
    if (!mActive || !text)
        return 1;
    return mActive->GetSegmentText(static_cast<int>(segment), *reinterpret_cast<UnicodeString*>(text));
}

// Busy here means what the active window reports through IsContinuous, not whether something is
// playing at this moment; OnIsPlaying asks that.
LRESULT CVideoQvX1Ctrl::OnIsBusy(WPARAM, LPARAM) { return mActive ? mActive->IsContinuous() : 0; }

LRESULT CVideoQvX1Ctrl::OnShowWindowMessage(WPARAM showCommand, LPARAM)
{
    return ShowVideoWindow(static_cast<int>(showCommand));
}

LRESULT CVideoQvX1Ctrl::OnSetOwner(WPARAM, LPARAM window)
{
    if (mActive)
        mActive->SetOwner(HandleOf(window));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnSetRect(WPARAM, LPARAM rect)
{
    if (!rect)
        return 0;
    // The control takes the sender's rectangle, while the video window inside it is laid out from
    // the control's own corner: {100, 50, 420, 290} becomes {0, 0, 320, 240}. The control is moved
    // even when no window is active.
    const RECT place = *reinterpret_cast<const RECT*>(rect);
    MoveWindow(place, TRUE);
    const RECT atOrigin{0, 0, place.right - place.left, place.bottom - place.top};
    return mActive ? mActive->LayoutInRect(atOrigin) : 0;
}

// Width and height travel in the parameters themselves, whereas OnGetNativeSize gets a pointer to
// fill.
LRESULT CVideoQvX1Ctrl::OnNativeSize(WPARAM width, LPARAM height)
{
    if (mActive)
        mActive->SetNativeSize(static_cast<int>(width), static_cast<int>(height));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnGetRangeKind(WPARAM first, LPARAM last)
{
    return mActive ? mActive->GetLowestKind(static_cast<int>(first), static_cast<int>(last)) : 0;
}

// The settings of 5087, 5071, 5072 and 5114 reach both windows, so the web window knows the
// program folder and its downloader whichever window was active when they came.
template <typename Fn>
void CVideoQvX1Ctrl::ForBothWindows(Fn&& fn)
{
    if (mLocal)
        fn(*mLocal);
    if (mWeb)
        fn(*mWeb);
}

// The parameter is captured by value and the handle is worked out once for each window.
LRESULT CVideoQvX1Ctrl::OnSetAuxWindow(WPARAM, LPARAM window)
{
    ForBothWindows([window](VideoSegmentWindow& w) { w.SetAuxWindow(HandleOf(window)); });
    return 0;
}

// StringOf runs for each window, so neither depends on the sender's buffer through the string it
// is given.
LRESULT CVideoQvX1Ctrl::OnSetMediaFolder(WPARAM, LPARAM folder)
{
    ForBothWindows([folder](VideoSegmentWindow& w) { w.SetProgramFolder(StringOf(folder)); });
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnSetContinue(WPARAM, LPARAM flag)
{
    if (mActive)
        mActive->SetContinueOnClick(flag != 0);
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnTogglePlay(WPARAM, LPARAM) { return mActive ? mActive->TogglePlay() : 0; }

// Returns the flag it was given, even with no window to take it.
LRESULT CVideoQvX1Ctrl::OnSetOptionFlag(WPARAM, LPARAM flag)
{
    if (mActive)
        mActive->SetOptionFlag(static_cast<int>(flag));
    return static_cast<LRESULT>(flag);
}

// Does no more than redraw the active window.
LRESULT CVideoQvX1Ctrl::OnSuspend(WPARAM, LPARAM)
{
    if (mActive)
        mActive->Redraw();
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnTryClose(WPARAM, LPARAM) { return mActive ? mActive->CloseMovie() : 1; }

LRESULT CVideoQvX1Ctrl::OnSetFrameStatus(WPARAM value, LPARAM)
{
    if (mActive)
        mActive->SetFrameStatus(static_cast<int>(value));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnSetMediaLevel(WPARAM level, LPARAM flags)
{
    return mActive ? mActive->SetMediaLevel(static_cast<int>(level), reinterpret_cast<const unsigned char*>(flags)) : 0;
}

// A hidden or disabled video window draws nothing and answers 1, the same as no window at all.
LRESULT CVideoQvX1Ctrl::OnShowCurrentFrame(WPARAM, LPARAM)
{
    if (!mActive || !mActive->IsWindowVisible() || !mActive->IsWindowEnabled())
        return 1;
    return mActive->ShowCurrentFrame();
}

LRESULT CVideoQvX1Ctrl::OnIgnored(WPARAM, LPARAM) { return mActive ? mActive->AcceptOther() : 1; }

// Goes to both windows and echoes the value back to the sender.
LRESULT CVideoQvX1Ctrl::OnSetEdition(WPARAM, LPARAM edition)
{
    ForBothWindows([edition](VideoSegmentWindow& w) { w.SetEdition(static_cast<int>(edition)); });
    return edition;
}

// The sender passes the address of a list pointer, and OnReloadIndex and OnLoadBackupIndex work in
// the same way. With no active window that pointer is not written, so the sender should start with
// null.
LRESULT CVideoQvX1Ctrl::OnGetSegmentList(WPARAM, LPARAM out)
{
    if (mActive)
        mActive->GetSegmentList(reinterpret_cast<std::vector<VideoSegment>**>(out));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnSaveIndex(WPARAM flag, LPARAM folder)
{
    return mActive ? mActive->SaveIndex(flag != 0, StringOf(folder)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnGetCurrentFrame(WPARAM, LPARAM) { return mActive ? mActive->GetCurrentFrame() : 0; }

// The record is dereferenced here, so null is refused. OnTruncateSegments passes its pointer on as
// it is, null included.
LRESULT CVideoQvX1Ctrl::OnAppendSegment(WPARAM, LPARAM record)
{
    if (mActive && record)
        mActive->AppendSegment(*reinterpret_cast<const VideoSegment*>(record));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnTruncateSegments(WPARAM, LPARAM record)
{
    if (mActive)
        mActive->TruncateSegments(reinterpret_cast<const VideoSegment*>(record));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnReloadIndex(WPARAM, LPARAM out)
{
    if (mActive)
        mActive->ReloadIndex(reinterpret_cast<std::vector<VideoSegment>**>(out));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnBackupIndex(WPARAM, LPARAM)
{
    if (mActive)
        mActive->BackupIndex();
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnLoadBackupIndex(WPARAM, LPARAM out)
{
    if (mActive)
        mActive->LoadBackupIndex(reinterpret_cast<std::vector<VideoSegment>**>(out));
    return 0;
}

LRESULT CVideoQvX1Ctrl::OnGetDuration(WPARAM, LPARAM) { return mActive ? mActive->GetDurationInFrames() : 0; }

// The buffer description is read through the pointer, so a null one answers 0 before the active
// window is asked.
LRESULT CVideoQvX1Ctrl::OnGetMovieName(WPARAM, LPARAM buffer)
{
    if (!mActive || !buffer)
        return 0;
    return mActive->GetMovieName(*reinterpret_cast<const VideoNameBuffer*>(buffer));
}

LRESULT CVideoQvX1Ctrl::OnGetStillFrame(WPARAM, LPARAM segment)
{
    return mActive ? mActive->GetStillFrame(static_cast<int>(segment)) : 0;
}

// Passes the end of play on to the active window's owner under the same message and waits until it
// has been handled.
LRESULT CVideoQvX1Ctrl::OnPlayEnded(WPARAM, LPARAM)
{
    if (mActive)
        ::SendMessage(mActive->OwnerWindow(), WM_VIDEO_PLAY_ENDED, 0, 0);
    return 1;
}

LRESULT CVideoQvX1Ctrl::OnCheckSegmentMovies(WPARAM first, LPARAM last)
{
    return mActive ? mActive->CheckSegmentMovies(static_cast<int>(first), static_cast<int>(last)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnGetDiagnostic(WPARAM, LPARAM out)
{
    if (mActive)
        mActive->GetDiagnosticText(reinterpret_cast<const char**>(out));
    return 0;
}

// With no active window the answer is 1, as for an idle player.
LRESULT CVideoQvX1Ctrl::OnGetPlayerState(WPARAM, LPARAM) { return mActive ? mActive->IsPlayerIdle() : 1; }

LRESULT CVideoQvX1Ctrl::OnSelectSource(WPARAM local, LPARAM)
{
    // Refused before creation and after teardown, though the answer is 1 in either case.
    if (!mPlayer || !mLocal || !mWeb)
        return 1;
    // Both windows share the one player, so its web flag must change along with the active window.
    // Nothing is shown or hidden here; that is left to ShowVideoWindow. Settings handed to the
    // active window alone, such as the owner or the display scale, are not passed on, so a sender
    // that needs them in the new window has to send them again.
    mActive = local ? static_cast<VideoSegmentWindow*>(mLocal.get()) : static_cast<VideoSegmentWindow*>(mWeb.get());
    mPlayer->SetWebFlag(local ? 0 : 1);
    mActive->SetPlayer(mPlayer.get());
    return 1;
}

LRESULT CVideoQvX1Ctrl::OnSetTellOwner(WPARAM, LPARAM flag)
{
    if (mActive)
        mActive->SetAlsoTellOwner(flag != 0);
    return 1;
}

LRESULT CVideoQvX1Ctrl::OnShowPoster(WPARAM, LPARAM segment)
{
    return mActive ? mActive->ShowPoster(static_cast<int>(segment)) : 0;
}

LRESULT CVideoQvX1Ctrl::OnSetPath2(WPARAM, LPARAM path)
{
    ForBothWindows([path](VideoSegmentWindow& w) { w.SetSecondProgramPath(StringOf(path)); });
    return 0;
}

// The size is fixed at 320 by 240, and only the position comes from the message. The control is
// moved even without an active window.
LRESULT CVideoQvX1Ctrl::OnPlaceDefault(WPARAM x, LPARAM y)
{
    if (mActive)
        mActive->LayoutDefault();
    MoveWindow(static_cast<int>(x), static_cast<int>(y), 320, 240, TRUE);
    return 1;
}

// Both parameters are pointers: the path of an index and the description of a name buffer. If
// either is null the answer is 0, the same as a name that was not found.
LRESULT CVideoQvX1Ctrl::OnMediaCheck(WPARAM indexPath, LPARAM buffer)
{
    const char* path = reinterpret_cast<const char*>(indexPath);
    if (!mActive || !path || !buffer)
        return 0;
    return mActive->GetIndexMovieName(path, *reinterpret_cast<const VideoNameBuffer*>(buffer)) ? 1 : 0;
}

// The length is in frames: 1200 to 1350 gives 150. An answer of 0 can mean an unknown segment or
// one whose start and end frames are equal.
LRESULT CVideoQvX1Ctrl::OnGetSegmentLength(WPARAM, LPARAM segment)
{
    const VideoSegment* record = mActive ? mActive->FindSegment(static_cast<int>(segment)) : nullptr;
    return record ? record->endFrame - record->startFrame : 0;
}

LRESULT CVideoQvX1Ctrl::OnClearDiagnostic(WPARAM, LPARAM)
{
    if (mActive)
        mActive->ClearDiagnosticText();
    return 0;
}

// Unlike the handlers that use StringOf, this hands on the sender's pointer itself, so null is not
// turned into an empty string.
LRESULT CVideoQvX1Ctrl::OnSetDiagnostic(WPARAM, LPARAM text)
{
    if (mActive)
        mActive->SetDiagnosticText(TextOf(text));
    return 0;
}
