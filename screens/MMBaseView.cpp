// The media screens' base: activation with the video windows, the media layout and the helpers
// the reading, theater, full-screen and recording screens share.
#include "screens/MMBaseView.h"

#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/gdi/DC.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/TitleSession.h"
#include "shell/dialogs/SegmentListDlg.h"
#include "shell/resource.h"
#include "ui/CQVWnd.h"

#include <algorithm>
#include <exception>

namespace {

// Lays out the media column and gives the derived screens their shared helpers. MediaLayout works
// downwards from the video to its bar and the sound window, storing the edges in the shared layout
// results, then hands over to the text layout. GetPanelTop and GetStoryRight answer from those
// results, so they need a layout to have filled them first. The video, bar and sound windows may
// be absent, which the helpers turn into zero, an empty rectangle or no action.
constexpr int kFrameRadius = 6;

}  // namespace

IMPLEMENT_DYNCREATE(MMBaseView, TextView)

// ---- Activation ----

void MMBaseView::ActivateScreen() { ActivateMediaScreen(); }

void MMBaseView::ActivateMediaScreen()
{
    ActivateTitleScreen();
    SetStoryBottomMargin(0);
    TakeVideoWindows();
}

void MMBaseView::OnFrameLayoutChanged()
{
    // The translation window goes first because GetStoryBottom normally measures from its top; a
    // story bottom taken earlier would belong to the old position.
    PlaceTranslationWindow();
    PlaceStoryWindows();
}

void MMBaseView::OnFrameSettingsChanged() { PlaceCheckwordWindow(); }

// ---- Layout ----

void MMBaseView::LayoutScreen() { MediaLayout(); }

void MMBaseView::MediaLayout()
{
    TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    SetStoryBottomMargin(0);
    r.client = GetCurrentClientRect();
    const int x = GetMediaLeft();
    r.mediaLeft = x;
    const FrameSharedWindows& shared = SharedWindows();

    // The video in its displayed size at the top of the media column.
    SetVideoRect(RECT{x, kVideoTop, x + v.videoWidth, kVideoTop + v.videoHeight}, 1);
    AdoptVideoControl();
    int width = v.videoWidth;
    int height = v.videoHeight;
    // Without a movie the control gives no size: the column keeps the width it has.
    if (AskVideoSize(WM_VIDEO_GET_DISPLAY_SIZE_2, width, height)) {
        v.videoWidth = width;
        v.videoHeight = height;
    }
    // Only the top of this rectangle is used: videoBottom follows where the control really stands,
    // while r.video is set again below from the fixed top.
    r.video =
        shared.videoControl ? VideoControlRect() : RECT{x, kVideoTop, x + v.videoWidth, kVideoTop + v.videoHeight};
    r.videoBottom = r.video.top + v.videoHeight;

    // The video bar under it.
    const int barTop = r.videoBottom + (GetEditionCode() >= 500 ? 3 : v.spacing + v.gap);
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar)) {
        v.videoBarHeight = bar->GetBarHeight();
        bar->SetBarSize(v.videoWidth, v.videoBarHeight);
        MoveCtl(bar, x, barTop, x + v.videoWidth, barTop + v.videoBarHeight);
        bar->SetLayoutKind(1);
        bar->LayoutButtons();
    }
    // Without a bar, videoBarHeight keeps its last value, so the room for it stays reserved.
    const int belowBar = barTop + v.videoBarHeight;
    r.videoBar = RECT{x, barTop, x + v.videoWidth, belowBar};
    r.video = RECT{x, kVideoTop, x + v.videoWidth, kVideoTop + v.videoHeight};
    r.popupBottom = 0;
    r.lowerTop = r.videoBottom + v.spacing + v.gap + v.videoBarHeight;

    // The sound window between the video bar and the lower area.
    if (CWnd* sound = SharedSoundWnd(); WindowExists(sound)) {
        sound->SetParent(this);
        // From edition 500 on this comes to gap - 3, since the bar then sits 3 pixels under the
        // video. In the other editions it comes to -spacing, which the clamp turns into a height
        // of 0.
        const int soundHeight = std::max(0, (r.lowerTop - v.spacing) - belowBar);
        sound->SetWindowPos(nullptr, x, belowBar, v.videoWidth, soundHeight,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // Last, because the story's right edge and the panel top are derived from mediaLeft and
    // lowerTop, set above.
    TextLayout();
}

int MMBaseView::GetPanelTop() { return LayoutResults().lowerTop + 2 * LayoutValues().gap; }

int MMBaseView::GetStoryBottom()
{
    const FrameSharedWindows& shared = SharedWindows();
    CWnd* const soundWnd = SharedSoundWnd();
    if (IsRecordingLayout()) {
        const int soundBottom = WindowExists(soundWnd) ? ChildRect(*soundWnd).bottom : 0;
        return soundBottom - StoryBarHeight();
    }
    CQVWnd* translation = AsQVWnd(shared.translationHelp);
    // Without a translation window the story may reach down to the client's bottom edge, less the
    // gap and the bar.
    const int translationTop = translation ? translation->GetTop() : ClientHeight();
    return translationTop - LayoutValues().gap - StoryBarHeight();
}

int MMBaseView::GetStoryRight()
{
    const TitleLayoutValues& v = LayoutValues();
    return LayoutResults().mediaLeft - 2 * v.margin - v.spacing;
}

// ---- Shared helpers ----

int MMBaseView::StoryBarHeight()
{
    StoryCtl* bar = SharedStoryBar();
    return WindowExists(bar) ? bar->GetBarHeight() : 0;
}

LRESULT MMBaseView::SendVideo(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND video = SharedWindows().videoControl;
    return video ? ::SendMessage(video, message, wParam, lParam) : 0;
}

void MMBaseView::SetVideoRect(const RECT& rect, WPARAM flag)
{
    // The message carries the address of this local copy, which is sound only because SendMessage
    // returns after the control has handled it.
    RECT place = NonNegativeRect(rect);
    SendVideo(WM_VIDEO_SET_RECT, flag, reinterpret_cast<LPARAM>(&place));
}

RECT MMBaseView::VideoControlRect()
{
    const HWND video = SharedWindows().videoControl;
    if (!video)
        return RECT{0, 0, 0, 0};
    RECT rect;
    ::GetWindowRect(video, &rect);
    ScreenToClient(&rect);
    return rect;
}

bool MMBaseView::AskVideoSize(UINT message, int& width, int& height)
{
    // Starts at zero so that a missing control or an unanswered message fails the test below. The
    // caller's width and height then stay as they were, and callers rely on that for their
    // fallback size.
    int size[2] = {0, 0};
    SendVideo(message, 0, reinterpret_cast<LPARAM>(size));
    if (size[0] <= 0 || size[1] <= 0)
        return false;
    width = size[0];
    height = size[1];
    return true;
}

int MMBaseView::CurrentSegment()
{
    QVDoc* doc = SessionDocument();
    if (!doc || !doc->IsTitleOpen() || doc->GetCurrentItem().mItem < 0)
        return -1;
    // The document can throw for a word it finds no segment for; that gives the same -1 as having
    // no open title.
    try {
        return doc->GetSegmentOfWord(doc->GetCurrentItem().mItem);
    } catch (const std::exception&) {
        return -1;
    }
}

void MMBaseView::AdoptVideoControl()
{
    if (const HWND video = SharedWindows().videoControl)
        ::SetParent(video, m_hWnd);
}

// Only moves the bar. A caller that has changed its size or layout kind must call LayoutButtons
// itself afterwards.
void MMBaseView::MoveBar(CQVWnd* bar, const RECT& rect)
{
    if (!WindowExists(bar))
        return;
    const RECT place = NonNegativeRect(rect);
    MoveCtl(bar, place.left, place.top, place.right, place.bottom);
}

void MMBaseView::FillPanel(CDC* dc, const RECT& rect)
{
    if (QvColorScheme* scheme = GetColorScheme())
        scheme->DrawPanelFrame(dc, rect, 0, kFrameRadius);
}

void MMBaseView::RunSegmentList()
{
    FrameServices* frame = Frame();
    if (!frame)
        return;
    // Playback stops and the view is settled before the dialog opens, because DoModal does not
    // return until the list is closed.
    frame->StopPlayback();
    frame->SwitchView(frame->GetCurrentViewId());
    SegmentListDlg segments(nullptr, frame->GetTitleSession().Document(), frame->FrameWindow());
    segments.DoModal();
}
