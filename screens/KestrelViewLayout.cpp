// The screen base's drawing and placement: the plain screen, the background gradient of the
// colour scheme, the story display settings, and where the story window and its bar go.
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/window/SystemMetrics.h"
#include "screens/KestrelView.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/LearnerPreferences.h"
#include "shell/FrameServices.h"
#include "shell/LearnerPreferences.h"
#include "shell/resource.h"
#include "ui/CQVWnd.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kStoryBarHeight = 26;
constexpr int kLessonCompleteReserve = 30;
constexpr int kStoryBottomSpace = 18;

// GetWindowRect gives screen coordinates. Turning them into the parent's client coordinates lets
// the result be compared with the rectangles that the screen passes to MoveTo and InvalidateRect.
RECT ChildRectIn(CWnd& child, CWnd& parent)
{
    RECT rect;
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

RECT UnionInflated(const RECT& a, const RECT& b, int by)
{
    return RECT{std::min(a.left, b.left) - by, std::min(a.top, b.top) - by, std::max(a.right, b.right) + by,
                std::max(a.bottom, b.bottom) + by};
}

}  // namespace

// Works only on the numbers it is given and touches no window. The height is first cut to whole
// text lines, then the fixed deductions follow. With top 100, bottom 500 and a line height of 30,
// the remainder of 400 is 10, so the bottom becomes 490; the lesson-complete reserve makes it 460,
// and giving up the bottom space makes it 442. A line height of zero or less skips the rounding,
// which would otherwise divide by zero.
StoryPlacement ComputeStoryPlacement(const RECT& requested, int lineHeight, bool lessonCompleteReserve,
                                     bool keepBottomSpace)
{
    StoryPlacement placement{requested, requested};
    RECT& story = placement.story;
    if (lineHeight > 0)
        story.bottom -= (story.bottom - story.top) % lineHeight;
    if (lessonCompleteReserve)
        story.bottom -= kLessonCompleteReserve;
    if (!keepBottomSpace)
        story.bottom -= kStoryBottomSpace;
    // The bar hangs from the final story bottom, so every deduction above moves the bar up as
    // well.
    const int top = story.bottom + CKestrelView::kStorySpacing / 2;
    placement.bar = RECT{story.left, top, story.right, top + kStoryBarHeight};
    return placement;
}

// ---- Painting ----

void CKestrelView::OnPaint()
{
    // CPaintDC must be created even if nothing gets drawn: its BeginPaint and EndPaint validate
    // the update region, and without them Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CKestrelView::OnDraw(CDC* dc) { DrawPlainScreen(dc); }

void CKestrelView::DrawPlainScreen(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    // An empty client area, as in a minimised window, has nothing to draw.
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    // The gradient goes first because the logo or the text is drawn over it. The text below is the
    // fallback for when DrawLogoBackground returns false.
    DrawGradientBox(dc, client, kPlainGradientTop, kPlainGradientBottom, true);
    if (DrawLogoBackground(client))
        return;
    LOGFONT face;
    face.lfHeight = 48;
    face.lfWeight = FW_BOLD;
    face.lfPitchAndFamily = FF_ROMAN;
    SetLogFontFace(face, "New Times Roman");
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* previous = dc->SelectObject(&font);
    // Transparent mode keeps the gradient visible between the letters.
    dc->SetBkMode(TRANSPARENT);
    RECT text = client;
    dc->DrawText(std::string("Meridian Tongues"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back into the device context before the local font is destroyed, since a
    // GDI object must not be deleted while it is selected.
    dc->SelectObject(previous);
}

// ---- Resizing ----

void CKestrelView::OnSize(UINT type, int cx, int cy)
{
    Default();
    RECT client;
    GetClientRect(&client);
    // The stored rectangle must be current before the relayout and the logo placement, because
    // GradientRect works from it and not from the window itself. The relayout is skipped as long
    // as there is no shared text strip.
    SetCurrentClientRect(client);
    if (SharedWindows().textStrip)
        RelayoutCurrentView();
    PlaceLogo();
}

// Lays out the screen that the frame reports as current, which need not be this object. Playback
// is stopped first, so the windows are not moved while it runs.
void CKestrelView::RelayoutCurrentView()
{
    FrameServices* frame = Frame();
    if (!frame)
        return;
    frame->StopPlayback();
    if (ScreenView* current = frame->GetCurrentScreen())
        current->LayoutScreen();
}

// ---- Background gradient ----

void CKestrelView::LoadBackgroundColor()
{
    // Both gradient colours are thrown away here; the call is made for its side effect of setting
    // mBackgroundColor.
    COLORREF top = 0;
    COLORREF bottom = 0;
    GetGradientColors(top, bottom);
}

// Fills the two gradient ends and also refreshes mBackgroundColor. Without a frame or a colour
// scheme it returns with all three unchanged, so callers set their variables to 0 (black)
// beforehand.
void CKestrelView::GetGradientColors(COLORREF& top, COLORREF& bottom)
{
    if (!Frame())
        return;
    QvColorScheme* scheme = GetColorScheme();
    if (!scheme)
        return;
    const ColorSchemeRecord& colours = scheme->GetWorkingColors();
    top = MakePaletteRGB(colours.colours[4]);
    bottom = MakePaletteRGB(colours.colours[7]);
    mBackgroundColor = MakePaletteRGB(colours.colours[8]);
}

RECT CKestrelView::GradientRect() const
{
    RECT rect = GetCurrentClientRect();
    // The offset leaves the tab bar's strip to the tab bar; on a screen that hides the tab bar the
    // gradient starts at the top, so that no strip stays unpainted there.
    CWnd* tabs = SharedWindows().tabBar;
    // The style bit is read directly because IsWindowVisible would also report false when only a
    // parent is hidden. A tab bar that does not exist counts as not hidden, so the offset still
    // applies then.
    const bool tabsHidden = tabs && tabs->GetSafeHwnd() && (tabs->GetStyle() & WS_VISIBLE) == 0;
    if (!tabsHidden)
        rect.top += mGradientTopOffset;
    return rect;
}

void CKestrelView::PaintBackground(CDC* dc)
{
    COLORREF top = 0;
    COLORREF bottom = 0;
    GetGradientColors(top, bottom);
    DrawGradientBox(dc, GradientRect(), top, bottom, true);
}

// Finds the part of the screen's gradient that lies behind a child, so that the child can continue
// it without a visible seam. Both points share the same x, so only the height matters: a child
// from y 100 to 300 gets the screen's colours at 100 and at 300.
void CKestrelView::GetGradientColorsAt(const RECT& rect, COLORREF& top, COLORREF& bottom)
{
    COLORREF start = 0;
    COLORREF end = 0;
    GetGradientColors(start, end);
    const RECT gradient = GradientRect();
    top = InterpolateColorInRect(gradient, POINT{rect.left, rect.top}, start, end, true);
    bottom = InterpolateColorInRect(gradient, POINT{rect.left, rect.bottom}, start, end, true);
}

// Leaves both indices unchanged when there is no scheme palette, so the caller has to initialise
// them.
void CKestrelView::GetGradientPaletteIndicesAt(const RECT& rect, int& top, int& bottom)
{
    COLORREF topColour = 0;
    COLORREF bottomColour = 0;
    GetGradientColorsAt(rect, topColour, bottomColour);
    CPalette* palette = GetSchemePalette();
    if (!palette)
        return;
    // The mask removes the COLORREF's high byte, which holds a palette flag and not part of the
    // colour.
    top = static_cast<int>(palette->GetNearestPaletteIndex(topColour & 0xFFFFFF));
    bottom = static_cast<int>(palette->GetNearestPaletteIndex(bottomColour & 0xFFFFFF));
}

void CKestrelView::ColorChildBackground(CWnd* child)
{
    // A null child yields a null painter, so this one test covers null as well as children that do
    // not paint a gradient background. The rectangle is taken from the child's present position,
    // so the call belongs after the child has been moved.
    auto* painter = dynamic_cast<GradientBackgroundChild*>(child);
    if (!painter || !child->GetSafeHwnd())
        return;
    COLORREF top = 0;
    COLORREF bottom = 0;
    GetGradientColorsAt(ChildRectIn(*child, *this), top, bottom);
    painter->SetBackgroundColors(top, bottom);
}

// ---- Story display ----

void CKestrelView::FillStoryDisplaySettings(StoryDisplaySettings& settings, bool print)
{
    CClientDC dc(this);
    CPalette* previous = SelectRealizePalette(&dc, GetSchemePalette(), GetPaletteRealizeFlag());
    FrameServices* frame = Frame();
    const LearnerPreferences* prefs = frame ? frame->GetLearnerPreferences() : nullptr;
    // Starting from fresh settings means that a missing frame or missing preferences leave the
    // defaults in place; the colours below are set in either case.
    settings = StoryDisplaySettings{};
    if (prefs) {
        // Highlights follow the learner's position on screen and are switched off on paper, while
        // stress marks, size and typeface are the same for both.
        settings.phraseHighlight = print ? 0 : prefs->mHighlightPhrase;
        settings.segmentHighlight = print ? 0 : prefs->mHighlightSegment;
        settings.showMarks = prefs->mShowStress;
        settings.pointSize = prefs->mTitleFontSize;
        // strncpy writes no terminator when the name fills the space, so the copy stops one byte
        // short and leaves the last byte as the reset above made it.
        std::strncpy(settings.faceName, prefs->mTitleFontFacename, StoryDisplaySettings::kFaceNameSize - 1);
    }
    StoryColorSet& colours = settings.colours;
    colours.palette = GetSchemePalette();
    // The high byte 2 marks a palette-relative COLORREF, and the other bytes run blue, green, red:
    // 0x020000FF is red and 0x02FF0000 is blue. Paper gets a fixed white instead of the user's
    // window colour.
    colours.background = print ? 0x02FFFFFF : GetSysColor(COLOR_WINDOW);
    colours.text = 0x02000000;
    // In print the current word takes the same colours as plain text, so no word stands out.
    colours.currentWordBackground = print ? colours.background : 0x02EEEEEE;
    colours.currentWordText = print ? 0x02000000 : 0x020000FF;
    colours.segmentText = 0x02FF0000;
    colours.phraseText = 0x020000FF;
    settings.printing = print ? 1 : 0;
    SelectPaletteCounted(&dc, previous, GetPaletteRestoreFlag());
}

void CKestrelView::ApplyStoryDisplaySettings()
{
    StoryDisplaySettings settings;
    FillStoryDisplaySettings(settings, false);
    // The settings live on this stack frame, so the message must be sent and not posted:
    // SendMessage returns only after the story window has handled it.
    if (StoryWindow* story = GetStoryWindow(); story && story->GetSafeHwnd())
        story->SendMessage(WM_STORY_APPLY_SETTINGS, 0, reinterpret_cast<LPARAM>(&settings));
}

// ---- Placement helpers ----

void CKestrelView::MoveCtl(CQVWnd* control, int left, int top, int right, int bottom)
{
    if (control)
        control->MoveTo(RECT{left, top, right, bottom});
}

void CKestrelView::HideVideoArea()
{
    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    CWnd* const soundWnd = SharedSoundWnd();
    if (soundWnd && soundWnd->GetSafeHwnd())
        soundWnd->ShowWindow(SW_HIDE);
    // The video control is held as a plain window handle and is hidden through its own message,
    // unlike the CWnd objects around it.
    if (shared.videoControl)
        ::SendMessage(shared.videoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
    if (videoBar && videoBar->GetSafeHwnd())
        videoBar->Show(SW_HIDE);
}

void CKestrelView::HideStoryWindows()
{
    const FrameSharedWindows& shared = SharedWindows();
    // The casts give all entries the type CWnd*, which the braced list needs to deduce its element
    // type.
    for (CWnd* wnd : {shared.textStrip, static_cast<CWnd*>(shared.storyWindow), static_cast<CWnd*>(SharedStoryBar()),
                      shared.translationHelp, shared.checkWords})
        if (wnd && wnd->GetSafeHwnd())
            wnd->ShowWindow(SW_HIDE);
}

// Moves the shared story windows under this screen by changing their parent. It neither places nor
// shows them, so a layout has to follow.
void CKestrelView::TakeStoryWindows()
{
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    for (CWnd* wnd : {shared.textStrip, static_cast<CWnd*>(shared.storyWindow)})
        if (wnd && wnd->GetSafeHwnd())
            wnd->SetParent(this);
    if (storyBar && storyBar->GetSafeHwnd())
        storyBar->SetParentWnd(this);
    for (CWnd* wnd : {shared.translationHelp, shared.checkWords})
        if (wnd && wnd->GetSafeHwnd())
            wnd->SetParent(this);
}

void CKestrelView::TakeVideoWindows()
{
    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    CWnd* const soundWnd = SharedSoundWnd();
    if (soundWnd && soundWnd->GetSafeHwnd())
        soundWnd->SetParent(this);
    // The control is reparented and its notifications are directed to this screen before it is
    // hidden and stopped, so the screen takes it over in a known state.
    if (shared.videoControl) {
        ::SetParent(shared.videoControl, m_hWnd);
        ::SendMessage(shared.videoControl, WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
        ::SendMessage(shared.videoControl, WM_VIDEO_SHOW_WINDOW, 0, 0);
        ::SendMessage(shared.videoControl, WM_VIDEO_STOP, 0, 0);
    }
    if (videoBar && videoBar->GetSafeHwnd())
        videoBar->SetParentWnd(this);
}

void CKestrelView::PlaceStoryWindow(const RECT& rect)
{
    StoryWindow* story = GetStoryWindow();
    if (!story || !story->GetSafeHwnd())
        return;
    // The old position must be read before MoveTo, because the repaint below has to cover the
    // place the window leaves.
    const RECT old = ChildRectIn(*story, *this);
    FrameServices* frame = Frame();
    const bool reserve = frame && frame->HasLessonCompleteReserve();
    // The recording layout and the zoom view keep the full height; elsewhere the bottom space is
    // deducted.
    const bool keep = IsRecordingLayout() || (frame && frame->GetCurrentViewId() == VIEW_ZOOM);
    const StoryPlacement placement = ComputeStoryPlacement(rect, story->GetLineHeight(), reserve, keep);
    story->MoveTo(placement.story);
    mStoryRect = placement.story;
    PlaceStoryBar(placement.bar);
    RECT dirty;
    // If the top left corner stays put, only the strip between the old and new bottom edges needs
    // repainting: with bottoms of 300 and 350 it runs from 300 to 350 plus the spacing. Any other
    // move repaints both rectangles with a margin.
    if (placement.story.left == old.left && placement.story.top == old.top)
        dirty =
            RECT{rect.left - kStorySpacing, std::min(old.bottom, rect.bottom),
                 std::max(old.right, rect.right) + kStorySpacing, std::max(old.bottom, rect.bottom) + kStorySpacing};
    else
        dirty = UnionInflated(old, rect, kStorySpacing);
    InvalidateRect(&dirty, TRUE);
}

void CKestrelView::PlaceStoryBar(const RECT& rect)
{
    StoryCtl* bar = SharedStoryBar();
    if (!bar || !bar->GetSafeHwnd())
        return;
    // The member keeps the rectangle as requested; the shift for edition codes below 500 applies
    // only to the window's actual place.
    mStoryBarRect = rect;
    RECT place = rect;
    if (GetEditionCode() < 500)
        OffsetRect(&place, 0, kStorySpacing + 3);
    bar->MoveTo(place);
    // The buttons are laid out after the move so that they fit the bar's new size. UpdateWindow
    // then paints at once instead of waiting for the queue.
    bar->LayoutButtons();
    bar->Invalidate(TRUE);
    bar->UpdateWindow();
}
