// The reading screen: activation, the layout with the video column, drawing and the popup.
#include "screens/MMVideoView.h"

#include "platform/gdi/DC.h"
#include "screens/CheckWordsWindow.h"
#include "screens/IntroPopupTexts.h"
#include "screens/StoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/VideoCtl.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>

namespace {

// Milliseconds. The wait lets ActivateScreen finish first, so the popup comes up over a screen
// that is already laid out.
constexpr UINT kVideoHelpDelay = 100;

}  // namespace

IMPLEMENT_DYNCREATE(MMVideoView, MMBaseView)

BEGIN_MESSAGE_MAP(MMVideoView, MMBaseView)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool MMVideoView::FrameVideoEnabled()
{
    FrameServices* frame = Frame();
    return frame && frame->IsVideoEnabled();
}

// The callers use three kinds: 1 while the column is open, 0 after the video was hidden, -1 when
// the frame has its video area switched off. The bar is shared with other screens and may have no
// window yet, so it is checked on each call.
void MMVideoView::SetVideoBarKind(int kind)
{
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
        bar->SetLayoutKind(kind);
}

// ---- Activation ----

void MMVideoView::ActivateScreen()
{
    TitleLayoutValues& v = LayoutValues();
    // A copy of the frame's flag. LayoutScreen and OnDraw go by this copy; LayoutScreen can only
    // clear it, so it must be set here and in OnVideoShown.
    mVideoShown = FrameVideoEnabled() ? 1 : 0;
    SetVideoBarKind(1);
    // The layout values are shared, so this screen writes its own column size before
    // ActivateMediaScreen; a layout run from there on then uses 240 by 180.
    v.videoWidth = kColumnWidth;
    v.videoHeight = kColumnHeight;
    // LayoutScreen starts the story at popupBottom + gap + spacing, so this must be set before the
    // first layout.
    LayoutResults().popupBottom = v.gap + v.stripHeight;
    ActivateMediaScreen();
    // A layout run during the activation sets kind -1 when the frame's video is off; this puts
    // kind 1 back.
    SetVideoBarKind(1);

    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    StoryCtl* const storyBar = SharedStoryBar();
    FrameServices* frame = Frame();
    TabWindow* tabs = frame ? frame->GetTabBar() : nullptr;
    if (WindowExists(tabs))
        tabs->SetParent(this);
    // The bars are shared windows, so each screen must take them over as its children when it
    // becomes active.
    if (WindowExists(storyBar)) {
        storyBar->SetParentWnd(this);
        storyBar->SetZoomed(false);
    }
    if (WindowExists(videoBar)) {
        videoBar->SetParentWnd(this);
        videoBar->Show(SW_SHOWNOACTIVATE);
    }
    // The picture stays hidden until OnDraw shows it, once the column has its place. The next
    // message makes this view the window that the player notifies.
    SendVideo(WM_VIDEO_SHOW_WINDOW, 0);
    SendVideo(WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    SendVideo(WM_VIDEO_SET_CONTINUE, 0, 1);
    // SendMessage returns only after the command has been handled, so the check-word window and
    // the video buttons below are updated after the column was asked to close.
    if (frame && !frame->IsVideoAvailable())
        frame->FrameWindow()->SendMessage(WM_COMMAND, ID_HIDE_VIDEO_AREA, 0);
    // The cast gives null when the shared window is of another class, and the window is then left
    // alone.
    if (auto* checkwords = dynamic_cast<CheckWordsWindow*>(shared.checkWords); WindowExists(checkwords)) {
        checkwords->RefreshCurrentWord();
        checkwords->ShowWindow(SW_SHOW);
        checkwords->UpdateWindow();
    }
    if (frame)
        frame->UpdateVideoButtons();
    SetTimer(kHelpTimer, kVideoHelpDelay);
    if (StoryWindow* story = GetStoryWindow(); WindowExists(story))
        story->SetFocus();
    if (WindowExists(tabs))
        tabs->SetParent(this);
}

void MMVideoView::DeactivateScreen(int nextViewId)
{
    // Undoes this screen's settings in what it shares with others: the picture is hidden, its
    // rectangle and the column width return to the 240 by 180 defaults, and the bar goes back to
    // kind 1.
    TitleLayoutValues& v = LayoutValues();
    SendVideo(WM_VIDEO_SHOW_WINDOW, 0);
    SetVideoRect(RECT{0, 0, kColumnWidth, kColumnHeight}, 0);
    v.videoWidth = kColumnWidth;
    SetVideoBarKind(1);
}

// ---- Layout ----

void MMVideoView::LayoutScreen()
{
    // Works from the top down: video column, video bar, translation window, story bar, check-word
    // window, story. The rectangles are left in LayoutResults, where OnDraw reads them, so a
    // change of size or of mVideoShown needs a new layout before the next drawing.
    const TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    // GetStoryBottomMargin is taken off the story's height at the end, so a margin left from
    // earlier must be cleared first.
    SetStoryBottomMargin(0);
    r.client = GetCurrentClientRect();
    const int x = GetMediaLeft();
    r.mediaLeft = x;
    if (!FrameVideoEnabled()) {
        mVideoShown = 0;
        SetVideoBarKind(-1);
    }
    const FrameSharedWindows& shared = SharedWindows();
    // With the picture the bar starts at 43 + 180 = 223; without it the bar moves up to 43.
    const int barTop = kVideoTop + (mVideoShown ? v.videoHeight : 0);
    VideoCtl* bar = WindowExists(SharedVideoBar()) ? SharedVideoBar() : nullptr;
    if (bar)
        bar->SetZoomed(mVideoShown != 0);

    // The video column and its bar.
    AdoptVideoControl();
    // With the picture hidden, top and bottom are both 43: the rectangle is empty but keeps its
    // width.
    r.video = RECT{x, kVideoTop, x + v.videoWidth, barTop};
    r.videoBottom = barTop;
    SetVideoRect(r.video, 1);
    // Without a bar window the height from the layout values is used, so lowerTop is still set.
    const int barHeight = bar ? bar->GetBarHeight() : v.videoBarHeight;
    r.videoBar = RECT{x, barTop, x + v.videoWidth, barTop + barHeight};
    MoveBar(bar, r.videoBar);
    // The buttons are placed inside the bar, so it must have its new size first.
    if (bar)
        bar->LayoutButtons();
    r.lowerTop = barTop + barHeight;

    // The translation window at the bottom left, the story bar above it.
    const int height = ClientHeight();
    // The lower limit v.margin + 6 is also the window's left edge, so a narrow client area gives
    // zero width, not a negative one. With x 700, margin 5 and spacing 6 the right edge is 700 - 5
    // - 6 - 12 = 677.
    const int translationRight = std::max(v.margin + 6, x - v.margin - v.spacing - 12);
    if (auto* translation = dynamic_cast<TranslationHelpWindow*>(AsQVWnd(shared.translationHelp))) {
        // The bottom never goes above the window's present top, even in a very low client area.
        const int bottom = std::max(height - v.gap - 12, translation->GetTop());
        // The bottom right corner is passed first, then the top left. The story bar ends above
        // GetTop(), which is read again after this call, so the placement has to come first.
        translation->SetPlacement(POINT{translationRight, bottom}, POINT{v.margin + 6, 0});
        PlaceStoryBar(NonNegativeRect(RECT{v.margin, GetStoryBottom(), x - 28, translation->GetTop() - v.margin}));
    }

    // The check-word window under the video bar.
    if (auto* checkwords = dynamic_cast<CheckWordsWindow*>(AsQVWnd(shared.checkWords))) {
        const POINT topLeft{x, GetPanelTop() + 12};
        // Both coordinates are held at or beyond the top left corner. If that corner is at y 320
        // and the client area allows only 300, the bottom becomes 320 and the height zero.
        const POINT bottomRight{std::max(topLeft.x, ClientWidth() - v.margin - 18),
                                std::max(topLeft.y, height - v.gap - 18)};
        checkwords->SetPlacement(bottomRight, topLeft);
    }

    // The story.
    const RECT story{v.margin + v.spacing, r.popupBottom + v.gap + v.spacing, GetStoryRight(),
                     GetStoryBottom() - v.gap - v.spacing - GetStoryBottomMargin()};
    PlaceStoryWindow(NonNegativeRect(story));
    // The screen draws the frames around its panels where they now lie.
    Invalidate(TRUE);
}

void MMVideoView::OnVideoShown()
{
    // The frame's flag is read again instead of taking the call as proof. If it is off, the bar
    // gets kind -1 and the old layout stays; only the repaint follows.
    mVideoShown = FrameVideoEnabled() ? 1 : 0;
    if (mVideoShown) {
        SetVideoBarKind(1);
        if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
            bar->SetZoomed(true);
        LayoutScreen();
    } else {
        SetVideoBarKind(-1);
    }
    RepaintWithTabs();
}

void MMVideoView::OnVideoHidden()
{
    // Kind 0 lasts only while the frame's flag is still on; otherwise the LayoutScreen call below
    // changes it to -1.
    SetVideoBarKind(0);
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
        bar->SetZoomed(false);
    // Must be cleared before the layout, which otherwise would keep 180 pixels free for the
    // picture.
    mVideoShown = 0;
    LayoutScreen();
    RepaintWithTabs();
}

void MMVideoView::RepaintWithTabs()
{
    // The view is painted at once and the tab strip after it, because the strip is a child of the
    // view and has to end up on top of the fresh background.
    Invalidate(TRUE);
    UpdateWindow();
    FrameServices* frame = Frame();
    if (TabWindow* tabs = frame ? frame->GetTabBar() : nullptr; WindowExists(tabs)) {
        tabs->Invalidate(TRUE);
        tabs->UpdateWindow();
    }
}

// ---- Drawing ----

void MMVideoView::OnDraw(CDC* dc)
{
    MMBaseView::OnDraw(dc);
    const TitleLayoutResults& r = LayoutResults();
    RECT column;
    // UnionRect ignores an empty rectangle, so with the picture hidden the panel covers the bar
    // alone.
    UnionRect(&column, &r.video, &r.videoBar);
    if (column.right > column.left && column.bottom > column.top)
        FillPanel(dc, column);
    if (!mVideoShown) {
        SendVideo(WM_VIDEO_SHOW_WINDOW, 0);
    } else {
        SendVideo(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
        // A segment is requested only when the player answers that a movie is open.
        if (SendVideo(WM_VIDEO_IS_OPEN) != 0)
            SendVideo(WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment());
    }
    SendVideo(WM_VIDEO_SUSPEND);
}

// ---- Introduction popup, timer, keys ----

void MMVideoView::ShowHelpPopup(bool automatic)
{
    // Only the automatic popup is held back; a request by the learner always goes on. Either kind
    // sets the flag, and activation does not clear it, so the popup comes by itself at most once
    // for each view object.
    if (mHelpShown && automatic)
        return;
    mHelpShown = 1;
    if (const IntroPopupText* text = FindIntroPopupText(kPopupName))
        RunIntroPopup(kPopupName, text->body, text->link, automatic);
}

void MMVideoView::OnTimer(UINT_PTR id)
{
    // A timer repeats until it is killed, so it is stopped before the popup opens. This applies to
    // every id that arrives here, so no repeating timer can be used on this view without changing
    // this line.
    KillTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}

void MMVideoView::OnChar(UINT character, UINT repeatCount, UINT flags) { RunSegmentList(); }
