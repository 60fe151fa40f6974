// The title screens' shared layout: activation, the base layout and the framed backgrounds.
#include "screens/TitleBaseView.h"

#include "platform/Geometry.h"
#include "platform/gdi/DC.h"
#include "screens/StoryCtl.h"
#include "shell/ColorScheme.h"
#include "ui/CQVWnd.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>

namespace {

// The high byte 2 is GDI's PALETTERGB mark: on a palette device the white is matched against the
// palette that PaintOnGradient selects.
constexpr COLORREF kBoxWhite = 0x02FFFFFF;
constexpr int kFrameRadius = 6;
constexpr int kTabDrop = 32;
constexpr int kTabShift = 6;
constexpr int kTabRise = 26;

// Handed out by reference, so a value written by one screen is seen by the next layout of every
// other title screen.
TitleLayoutValues& Values()
{
    static TitleLayoutValues values;
    return values;
}

TitleLayoutResults& Results()
{
    static TitleLayoutResults results;
    return results;
}

bool Exists(CWnd* wnd) { return wnd && wnd->GetSafeHwnd(); }

}  // namespace

// Each axis is treated on its own: left 10 with right 4 gives right 10, while a valid top and
// bottom stay as they are.
RECT NonNegativeRect(RECT rect)
{
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    return rect;
}

IMPLEMENT_DYNCREATE(TitleBaseView, CKestrelView)

BEGIN_MESSAGE_MAP(TitleBaseView, CKestrelView)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TitleLayoutValues& TitleBaseView::LayoutValues() { return Values(); }

TitleLayoutResults& TitleBaseView::LayoutResults() { return Results(); }

void TitleBaseView::ResetLayout()
{
    Values() = TitleLayoutValues{};
    Results() = TitleLayoutResults{};
}

// Measures the rectangle stored by the last BaseLayout, not the live window, so it is 0 before the
// first layout and stale after a resize until the next one.
int TitleBaseView::ClientWidth()
{
    const RECT& client = Results().client;
    return client.right - client.left;
}

int TitleBaseView::ClientHeight()
{
    const RECT& client = Results().client;
    return client.bottom - client.top;
}

CQVWnd* TitleBaseView::AsQVWnd(CWnd* wnd) { return Exists(wnd) ? dynamic_cast<CQVWnd*>(wnd) : nullptr; }

RECT TitleBaseView::ChildRect(CWnd& child)
{
    RECT rect;
    child.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

// A CQVWnd is moved through its own MoveTo so that overrides run, such as the story bar's, which
// fixes its height and lays out its buttons. Other windows get a plain MoveWindow.
void TitleBaseView::MoveShared(CWnd* wnd, RECT rect)
{
    if (!Exists(wnd))
        return;
    rect = NonNegativeRect(rect);
    if (CQVWnd* qv = AsQVWnd(wnd))
        qv->MoveTo(rect);
    else
        wnd->MoveWindow(rect, TRUE);
}

// With the defaults a client 800 wide gives 538. Below a width of 262 the result is negative, so
// callers must clamp what they derive from it.
int TitleBaseView::GetMediaLeft()
{
    const TitleLayoutValues& v = Values();
    return ClientWidth() - v.margin - v.videoWidth - 12;
}

// ---- Activation ----

void TitleBaseView::ActivateScreen() { ActivateTitleScreen(); }

// The windows are taken before they are hidden, placed while hidden and shown only afterwards.
// BeforeLayout is the derived screen's last chance to change layout values before LayoutScreen
// reads them.
void TitleBaseView::ActivateTitleScreen()
{
    Invalidate(TRUE);
    TakeStoryWindows();
    HideStoryWindows();
    HideVideoArea();
    BeforeLayout();
    LayoutScreen();
    ShowTitleWindows();
    if (StoryWindow* story = GetStoryWindow(); Exists(story))
        story->SetFocus();
}

void TitleBaseView::ShowTitleWindows()
{
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    if (Exists(shared.textStrip))
        shared.textStrip->ShowWindow(SW_HIDE);
    if (Exists(shared.storyWindow))
        shared.storyWindow->ShowWindow(SW_SHOWNOACTIVATE);
    if (Exists(storyBar))
        storyBar->Show(SW_SHOWNOACTIVATE);
    // When zoomed, the two lesson panels keep whatever visibility the layout gave them.
    if (IsZoomed())
        return;
    if (Exists(shared.translationHelp))
        shared.translationHelp->ShowWindow(SW_SHOW);
    if (!KeepsExtraPanel() && Exists(shared.checkWords))
        shared.checkWords->ShowWindow(SW_SHOW);
}

void TitleBaseView::PlaceTitleWindows(int ignored)
{
    TakeStoryWindows();
    TakeVideoWindows();
}

// The screen passes the keyboard focus on to the story; without a story window it keeps the focus
// itself.
void TitleBaseView::OnSetFocus(CWnd* oldFocus)
{
    if (StoryWindow* story = GetStoryWindow(); Exists(story))
        story->SetFocus();
}

// ---- Layout ----

void TitleBaseView::LayoutScreen() { BaseLayout(); }

void TitleBaseView::BaseLayout()
{
    const TitleLayoutValues& v = Values();
    TitleLayoutResults& r = Results();
    // The client must be stored before GetMediaLeft is called, because that works from the stored
    // width.
    r.client = GetCurrentClientRect();
    r.mediaLeft = GetMediaLeft();
    const FrameSharedWindows& shared = SharedWindows();

    // A client 800 wide with the defaults gives 10, 5, 453, 31. The results below take the clamped
    // edges, so popupBottom is never above the strip's top.
    const RECT popup =
        NonNegativeRect(RECT{v.margin, v.gap, r.mediaLeft - v.popupReserve - v.margin, v.gap + v.stripHeight});
    r.popupRight = popup.right;
    r.popupBottom = popup.bottom;
    MoveShared(shared.textStrip, popup);

    // lowerTop is not computed here; it is whatever value stands in the shared results. TextView
    // places this window again afterwards.
    MoveShared(shared.translationHelp,
               RECT{v.margin + 6, r.lowerTop + v.gap + 6, ClientWidth() - v.margin - 12, ClientHeight() - v.gap - 12});

    const int show = (IsRecordingLayout() || r.zoomLayout) ? SW_HIDE : SW_SHOW;
    for (CWnd* panel : {shared.checkWords, shared.translationHelp})
        if (Exists(panel))
            panel->ShowWindow(show);
}

// ---- Drawing ----

void TitleBaseView::OnDraw(CDC* dc)
{
    PaintOnGradient(dc, [this](CDC* on) { DrawFramedBackgrounds(on); });
}

// The palette is selected before the background is painted and put back after `draw`, so the
// callback must leave the palette selection as it found it. An empty client returns before the
// device context is touched.
bool TitleBaseView::PaintOnGradient(CDC* dc, const std::function<void(CDC*)>& draw)
{
    RECT client;
    GetClientRect(&client);
    if (client.right <= client.left || client.bottom <= client.top)
        return false;
    CPalette* previous = SelectRealizePalette(dc, GetSchemePalette(), GetPaletteRealizeFlag());
    PaintBackground(dc);
    draw(dc);
    SelectPaletteCounted(dc, previous, GetPaletteRestoreFlag());
    return true;
}

void TitleBaseView::DrawFramedBackgrounds(CDC* dc)
{
    QvColorScheme* scheme = GetColorScheme();
    if (!scheme)
        return;
    const COLORREF background = GetBackgroundColor();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    // The same condition under which BaseLayout hides the two panels, so no frame is painted
    // around a hidden one.
    if (!IsRecordingLayout() && !Results().zoomLayout) {
        if (Exists(shared.checkWords)) {
            RECT tab = ChildRect(*shared.checkWords);
            tab.top += kTabDrop;
            // Copied before the tab itself is shifted, so the white edge lies 6 pixels to the left
            // but keeps the unshifted bottom.
            RECT edge = tab;
            OffsetRect(&edge, -kTabShift, 0);
            FillRoundedBottomEdge(dc, edge, kBoxWhite, kFrameRadius);
            OffsetRect(&tab, 0, kTabShift);
            // The three offsets add up to 32 + 6 - 26 = 12: a check-word window from 100 to 300
            // gets its background edges from 112 to 306, while the white edge starts at 132.
            tab.top -= kTabRise;
            FillRoundedRightEdge(dc, tab, background, kFrameRadius);
            FillRoundedBottomEdge(dc, tab, background, kFrameRadius);
        }
        if (Exists(shared.translationHelp))
            scheme->DrawShadowedBox(dc, ChildRect(*shared.translationHelp), kBoxWhite, background, kFrameRadius);
    }
    // Story and bar share one box. UnionRect ignores an empty rectangle, so if either window is
    // missing the box fits the other, and if both are missing nothing is drawn.
    RECT story{0, 0, 0, 0};
    if (Exists(shared.storyWindow))
        story = ChildRect(*shared.storyWindow);
    if (Exists(storyBar)) {
        const RECT bar = ChildRect(*storyBar);
        UnionRect(&story, &story, &bar);
    }
    if (story.right > story.left && story.bottom > story.top)
        scheme->DrawShadowedBox(dc, story, kBoxWhite, background, kFrameRadius);
}
