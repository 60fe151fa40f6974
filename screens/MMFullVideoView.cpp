// The full-screen video screen: its layout around the video, drawing and commands.
#include "screens/MMFullVideoView.h"

#include "platform/gdi/DC.h"
#include "screens/StoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/VideoCtl.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>

namespace {

}  // namespace

// Lays the video out as large as the client allows, with its bar directly below, and paints one
// panel behind both. LayoutScreen takes over the windows that the screens share, then writes its
// rectangles to the shared layout results. OnDraw reads the video rectangle from there, so a
// layout has to come before a useful paint. Activation and the relayout command both run
// LayoutScreen, while the control states pass straight on to the video bar.
IMPLEMENT_DYNCREATE(MMFullVideoView, MMBaseView)

BEGIN_MESSAGE_MAP(MMFullVideoView, MMBaseView)
ON_WM_CHAR()
ON_COMMAND(ID_VIDEO_SCREEN_RELAYOUT, OnRelayout)
END_MESSAGE_MAP()

void MMFullVideoView::ActivateScreen()
{
    LayoutScreen();
    if (FrameServices* frame = Frame())
        frame->UpdateVideoButtons();
}

// LayoutScreen writes the full-screen width, for example 640, into the shared layout values; left
// there, it would be taken for the column width by the next layout that reads it.
void MMFullVideoView::DeactivateScreen(int nextViewId) { LayoutValues().videoWidth = 240; }

void MMFullVideoView::LayoutScreen()
{
    TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    r.client = GetCurrentClientRect();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();

    // The story windows and the bars are this screen's, the story windows hidden.
    for (CWnd* wnd : {shared.translationHelp, shared.textStrip, static_cast<CWnd*>(shared.storyWindow)})
        if (WindowExists(wnd)) {
            wnd->SetParent(this);
            wnd->ShowWindow(SW_HIDE);
        }
    for (ControlsWindow* bar : {static_cast<ControlsWindow*>(SharedVideoBar()), static_cast<ControlsWindow*>(storyBar)})
        if (WindowExists(bar))
            bar->SetParentWnd(this);
    if (WindowExists(storyBar))
        storyBar->Show(SW_HIDE);
    FrameServices* frame = Frame();
    if (TabWindow* tabs = frame ? frame->GetTabBar() : nullptr; WindowExists(tabs))
        tabs->SetParent(this);
    TakeStoryWindows();
    HideStoryWindows();
    AdoptVideoControl();
    SendVideo(WM_VIDEO_SHOW_WINDOW, 0);

    // The video as large as the area allows, centred above a 30-pixel strip.
    const int w = ClientWidth();
    const int h = ClientHeight();
    const int lowerTop = h - v.gap - v.spacing;
    const int pb = r.popupBottom;
    // With a client of 1000 by 700, gap 8, spacing 4 and popupBottom 0, lowerTop is 688 and the
    // area runs from (6, 46) to (994, 640).
    RECT area{6, v.gap + v.spacing + pb + 34, w - 6, lowerTop - v.gap - v.spacing - pb - 36};
    // The control gets the whole area before it is asked for its display size; the centred
    // rectangle made from the answer is set afterwards.
    SetVideoRect(area, 0);
    // In a client smaller than the margins the differences turn negative and count as 0.
    int width = std::max(0, area.right - area.left);
    int height = std::max(0, area.bottom - area.top);
    if (AskVideoSize(WM_VIDEO_GET_DISPLAY_SIZE, width, height)) {
        v.videoWidth = width;
        v.videoHeight = height;
    }
    // The bar's height comes off before the halving, so video and bar are centred as one block. A
    // 640 by 480 video in 1000 by 700 gets left 180 and top (700 - 30 - 480) / 2 = 95; it ends at
    // 575 and the bar at 605, which leaves 95 below as well.
    const int left = (w - width) / 2;
    const int top = (h - kVideoBarHeight - height) / 2;
    r.video = RECT{left, top, left + width, top + height};
    SetVideoRect(r.video, 0);
    SendVideo(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    r.videoBottom = r.video.bottom;
    r.videoBar = RECT{left, r.video.bottom, left + width, r.video.bottom + kVideoBarHeight};
    r.lowerTop = lowerTop;
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar)) {
        bar->SetBarSize(width, kVideoBarHeight);
        bar->SetLayoutKind(3);
        MoveBar(bar, r.videoBar);
        bar->LayoutButtons();
        // Shown here too: the theater hides the bar when it is left, and full screen is most
        // often reached from there.
        bar->Show(SW_SHOWNOACTIVATE);
    }
}

void MMFullVideoView::OnFrameLayoutChanged()
{
    if (auto* translation = dynamic_cast<TranslationHelpWindow*>(AsQVWnd(SharedWindows().translationHelp)))
        translation->Relayout();
}

// Without a bar window the state is dropped, not kept for a bar made later; the same holds for the
// other two control states.
void MMFullVideoView::SetControlState1(int value)
{
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
        bar->SetCurSegBtnState(value);
}

void MMFullVideoView::SetControlState3(int value)
{
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
        bar->SetAllSegBtnsState(value);
}

void MMFullVideoView::SetControlState5(int value)
{
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar))
        bar->SetSegStepBtnsState(value);
}

void MMFullVideoView::OnDraw(CDC* dc)
{
    const bool painted = PaintOnGradient(dc, [this](CDC* on) {
        RECT panel = LayoutResults().video;
        panel.bottom += kVideoBarHeight;
        if (panel.right > panel.left && panel.bottom > panel.top)
            FillPanel(on, panel);
    });
    if (!painted)
        return;
    // Sent after the background is painted; when PaintOnGradient returns false, neither message
    // goes out.
    SendVideo(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    SendVideo(WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment());
}

void MMFullVideoView::OnRelayout()
{
    LayoutScreen();
    Invalidate(TRUE);
    UpdateWindow();
}

void MMFullVideoView::OnChar(UINT character, UINT repeatCount, UINT flags) { RunSegmentList(); }
