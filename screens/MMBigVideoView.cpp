// The theater screen: activation with the text toggle button, the two-pass layout, drawing, the
// toggle and the introduction popup.
#include "screens/MMBigVideoView.h"

#include "QVData/QVDoc.h"
#include "platform/gdi/DC.h"
#include "platform/window/WindowPos.h"
#include "screens/CheckWordsWindow.h"
#include "screens/ControlsWindow.h"
#include "screens/HelpWndToggle.h"
#include "screens/IntroPopupTexts.h"
#include "screens/StoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/VideoCtl.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Runs the theater screen: activation borrows the frame's windows, makes the text toggle and
// starts a timer for the introduction popup. LayoutScreen calls LayoutPass once or twice to divide
// the height, then PlaceVideoAndText moves the windows to their final places. The two steps share
// mVideoArea and mTextRect, and drawing later uses mTextRect and the layout results for its
// panels. The toggle, the relayout command and a change in the translation window's folding all
// lead back through LayoutScreen.
constexpr UINT kBigVideoHelpDelay = 100;
constexpr int kVideoBand = 278;  // the height the video is centred in
constexpr int kVideoFrameRadius = 6;
// The high byte 2 is the palette-relative form of a COLORREF; the colour itself is plain white.
constexpr COLORREF kBoxWhite = 0x02FFFFFF;
constexpr UINT kToggleId = 5923;

}  // namespace

IMPLEMENT_DYNCREATE(MMBigVideoView, MMBaseView)

BEGIN_MESSAGE_MAP(MMBigVideoView, MMBaseView)
ON_COMMAND(ID_THEATER_TEXT_TOGGLE, OnTextToggle)
ON_COMMAND(ID_VIDEO_SCREEN_RELAYOUT, OnRelayout)
END_MESSAGE_MAP()

MMBigVideoView::MMBigVideoView() = default;

// Defined here because the header only forward-declares CPictBtn, and the unique_ptr needs the
// complete type to delete it.
MMBigVideoView::~MMBigVideoView() = default;

// Null when the frame has no translation window or it is of another type, so callers test the
// result before use.
TranslationHelpWindow* MMBigVideoView::Translation()
{
    return dynamic_cast<TranslationHelpWindow*>(AsQVWnd(SharedWindows().translationHelp));
}

bool MMBigVideoView::TranslationFolded()
{
    TranslationHelpWindow* translation = Translation();
    return translation && translation->AreTheaterPartsFolded();
}

// ---- Activation ----

void MMBigVideoView::ActivateScreen()
{
    TitleLayoutValues& v = LayoutValues();
    // LayoutScreen falls back on these shared values when the control reports no native size, so a
    // title without a movie gets a 320 x 240 area and not the size another screen left.
    v.videoWidth = kMinVideoWidth;
    v.videoHeight = kMinVideoHeight;
    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    StoryCtl* const storyBar = SharedStoryBar();
    ControlsWindow* const plainBar = SharedPlainBar();
    // Run both before and after ActivateMediaScreen, so whatever that call does to the borrowed
    // windows, the visibility set here is the one that stands.
    const auto takeStoryWindows = [&] {
        TakeStoryWindows();
        if (WindowExists(shared.textStrip))
            shared.textStrip->ShowWindow(SW_HIDE);
        if (WindowExists(shared.storyWindow))
            shared.storyWindow->ShowWindow(SW_SHOW);
        if (WindowExists(shared.checkWords))
            shared.checkWords->ShowWindow(SW_HIDE);
        if (WindowExists(shared.translationHelp))
            shared.translationHelp->ShowWindow(SW_SHOW);
        if (WindowExists(storyBar))
            storyBar->Show(SW_HIDE);
    };
    takeStoryWindows();
    // Made before the media activation so that a layout run from then on finds the button. It is
    // created without WS_VISIBLE, and PlaceVideoAndText shows it once it has a place.
    MakeTextToggle();
    ActivateMediaScreen();

    AdoptVideoControl();
    if (WindowExists(videoBar)) {
        videoBar->SetParentWnd(this);
        // The theater's zoom button leads on to the full screen, whatever the reading screen's
        // column left in the shared bar.
        videoBar->SetZoomed(false);
        videoBar->Show(SW_SHOWNOACTIVATE);
        const int segment = CurrentSegment();
        QVDoc* doc = SessionDocument();
        // CurrentSegment gives -1 when no title is open or no word is current; the counter is then
        // left alone.
        if (segment >= 0 && doc) {
            try {
                videoBar->SetCounterText(doc->GetWordOffsetOfItem(doc->GetCurrentItem().mItem), segment);
            } catch (const std::exception&) {
                // A word outside the title's segments leaves the counter as it was.
            }
        }
    }
    SendVideo(WM_VIDEO_SET_NOTIFY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    takeStoryWindows();
    if (WindowExists(plainBar))
        plainBar->Show(SW_HIDE);
    SendVideo(WM_VIDEO_SET_CONTINUE, 0, 1);
    FrameServices* frame = Frame();
    if (TabWindow* tabs = frame ? frame->GetTabBar() : nullptr; WindowExists(tabs))
        tabs->SetParent(this);
    PaintNow();
    // Records the folding that the finished layout was made for. OnFrameLayoutChanged compares
    // against it to decide whether a full layout is needed.
    mTranslationState = TranslationFolded() ? 1 : 0;
    SetTimer(kHelpTimer, kBigVideoHelpDelay);
    if (frame)
        frame->UpdateVideoButtons();
}

void MMBigVideoView::MakeTextToggle()
{
    mTextToggle = std::make_unique<CPictBtn>();
    // On failure the pointer goes back to null, which the layout, drawing and toggle code take as
    // having no button, so the screen still works.
    if (!mTextToggle->Create("TextToggle", WS_CHILD, RECT{0, 0, 0, 0}, this, this, kToggleId)) {
        mTextToggle.reset();
        return;
    }
    const QvColorScheme* scheme = GetColorScheme();
    mTextToggle->LoadBitmaps("KestrelBitmaps\\ID_BTN_HLP_RES.BMP", "KestrelBitmaps\\ID_BTN_HLP_SEL.BMP", "",
                             "KestrelBitmaps\\ID_BTN_HLP_DIS.BMP", "KestrelBitmaps\\ID_BTN_HLP_CHK.BMP", "", 15,
                             scheme ? scheme->GetSchemeValue(3) : 15);
    mTextToggle->SetTipIds(IDS_THEATER_TEXT_TIP, 0, false);
    // The click sends the command that the message map routes to OnTextToggle; it is a different
    // number from the button's own id, kToggleId.
    mTextToggle->SetClickMessages(0, ID_THEATER_TEXT_TOGGLE, 0);
    mTextToggle->SetCaptionId(IDS_THEATER_TEXT_CAPTION, AskPanelCaptionFont());
    mTextToggle->SetTipWindow(AfxGetMainWnd());
    // State 8 is the checked look, used while the text is hidden. mTextShown outlives the button,
    // so a button made on a later activation starts out matching the text.
    mTextToggle->SetState(mTextShown ? 0 : 8);
}

void MMBigVideoView::BeforeLeaveScreen(int nextViewId)
{
    const FrameSharedWindows& shared = SharedWindows();
    VideoCtl* const videoBar = SharedVideoBar();
    StoryCtl* const storyBar = SharedStoryBar();
    ControlsWindow* const plainBar = SharedPlainBar();
    if (WindowExists(plainBar))
        plainBar->Show(SW_HIDE);
    if (WindowExists(videoBar))
        videoBar->Show(SW_HIDE);
    if (WindowExists(storyBar))
        storyBar->Show(SW_SHOW);
    SendVideo(WM_VIDEO_SET_CONTINUE, 0, 1);
    SendVideo(WM_VIDEO_SHOW_WINDOW, 0);
    // The theater may have enlarged the video, so the control is put back to 240 x 180 before it
    // is hidden.
    SetVideoRect(RECT{0, 0, 240, 180}, 0);
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call only
    // hides the control and sends it behind its siblings.
    if (const HWND video = shared.videoControl)
        ::SetWindowPos(video, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The width is shared by the media screens and MediaLayout starts from it, so a theater width
    // left here would widen the next screen's column.
    LayoutValues().videoWidth = 240;
    if (WindowExists(videoBar))
        videoBar->SetLayoutKind(1);
}

void MMBigVideoView::DeactivateScreen(int nextViewId)
{
    // The window is destroyed while its object still exists; the reset then makes later checks
    // skip the button.
    if (mTextToggle && mTextToggle->GetSafeHwnd())
        mTextToggle->DestroyWindow();
    mTextToggle.reset();
}

// ---- Layout ----

void MMBigVideoView::LayoutScreen()
{
    TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    SetStoryBottomMargin(0);
    r.client = GetCurrentClientRect();
    r.mediaLeft = GetMediaLeft();
    VideoCtl* const videoBar = SharedVideoBar();
    AdoptVideoControl();
    if (WindowExists(videoBar))
        videoBar->SetParentWnd(this);
    int width = v.videoWidth;
    int height = v.videoHeight;
    // Asks for the native size, not the displayed one, so that a size shown earlier does not feed
    // back into this layout.
    if (AskVideoSize(WM_VIDEO_GET_NATIVE_SIZE, width, height)) {
        v.videoWidth = width;
        v.videoHeight = height;
    }
    if (WindowExists(videoBar))
        videoBar->SetLayoutKind(2);
    // Two lines of translation are tried first. If that leaves less than one story line, the pass
    // is repeated with one line and its result is accepted however small the text area is.
    if (!LayoutPass(2, false))
        LayoutPass(1, true);
    PlaceVideoAndText();
}

bool MMBigVideoView::LayoutPass(int lines, bool lastPass)
{
    TitleLayoutValues& v = LayoutValues();
    ControlsWindow* const plainBar = SharedPlainBar();
    const int w = ClientWidth();
    const int h = ClientHeight();

    // The translation window at the bottom, as wide as the client.
    int translationTop = h - v.gap - 12;
    if (TranslationHelpWindow* translation = Translation()) {
        translation->SetScreenMode(1, translation->GetColumnPercent());
        // The line count is set before the preferred height is asked, so that the second pass can
        // get a lower window and leave more room for the text.
        translation->SetLineCount(lines);
        const int bottom = h - v.gap - 12;
        // The top is capped at the bottom edge, so a negative preferred height cannot push it
        // below.
        const int top = std::min(bottom, bottom - translation->GetPreferredHeight());
        translation->MoveTo(NonNegativeRect(RECT{v.margin + 6, top, w - v.margin - 12, bottom}));
        // Read back from the window after the move, so the text is measured against where it
        // really stands.
        translationTop = translation->GetTop();
    }

    // The video centred in the 278-pixel band below the tabs, at least 320 x 240.
    v.videoWidth = std::max(v.videoWidth, kMinVideoWidth);
    v.videoHeight = std::max(v.videoHeight, kMinVideoHeight);
    // A 240-pixel video gives (278 - 240) / 2 = 19. A 320-pixel one gives -21, which starts it
    // higher so that it stays centred on the band.
    const int bandOffset = (kVideoBand - v.videoHeight) / 2;
    const int left = (w - v.videoWidth) / 2;
    const int top = v.gap + v.spacing + bandOffset + 26 - 12;
    mVideoArea = RECT{left, top, left + v.videoWidth, top + v.videoHeight};
    TitleLayoutResults& r = LayoutResults();
    r.video = mVideoArea;
    r.videoBar = RECT{left, mVideoArea.bottom, left + v.videoWidth, mVideoArea.bottom + kVideoBarHeight};
    if (WindowExists(plainBar)) {
        plainBar->SetParentWnd(this);
        // The plain bar is laid over the whole video area, not under it like the video bar.
        MoveBar(plainBar, mVideoArea);
        plainBar->Show(SW_SHOW);
    }

    // The text between the video and the translation window, at most 120 pixels high.
    RECT text{v.margin + 12, v.gap + mVideoArea.bottom + bandOffset + 6, w - v.margin - 18,
              translationTop - StoryBarHeight() - v.margin - 12};
    // This shift cancels the 12 taken off the bottom above, so the text ends at the translation
    // top less the story bar's height and the margin, while its top moves 12 pixels further from
    // the video.
    OffsetRect(&text, 0, 12);
    // The bottom edge stays and the top gives way: a text area from 300 to 500 becomes 380 to 500.
    if (text.bottom - text.top > kTextMaxHeight)
        text.top = text.bottom - kTextMaxHeight;
    mTextRect = text;
    StoryWindow* story = GetStoryWindow();
    const int lineHeight = WindowExists(story) ? story->GetLineHeight() : 0;
    // With 18 pixels left and a line height of 20 the first pass fails. Without a story window the
    // line height is 0, so only an inverted rectangle fails.
    return lastPass || text.bottom - text.top >= lineHeight;
}

void MMBigVideoView::PlaceVideoAndText()
{
    const TitleLayoutValues& v = LayoutValues();
    TitleLayoutResults& r = LayoutResults();
    StoryWindow* story = GetStoryWindow();
    const int lineHeight = WindowExists(story) ? story->GetLineHeight() : 0;
    RECT text = mTextRect;
    // A line count of 1 is the mark LayoutPass leaves for the second pass; the text is then not
    // trimmed to whole lines, as it may be shorter than one.
    const bool secondPass = Translation() && Translation()->GetLineCount() == 1;
    // Cuts the area to whole lines so none is shown in part: 110 pixels with 24-pixel lines lose
    // 110 % 24 = 14 and become 96.
    if (!secondPass && lineHeight > 0 && text.bottom > text.top)
        text.bottom -= (text.bottom - text.top) % lineHeight;
    // Hidden text gets zero height at its bottom edge, so the toggle placed below keeps its
    // position while the video gains the freed room.
    if (!mTextShown)
        text.top = text.bottom;
    text = NonNegativeRect(text);
    mTextRect = text;
    if (WindowExists(story))
        story->MoveTo(text);

    if (mTextToggle && mTextToggle->GetSafeHwnd()) {
        const int top = text.bottom + v.spacing / 2;
        mTextToggle->MoveWindow(
            RECT{text.left, top, text.left + mTextToggle->GetBitmapWidth(), top + mTextToggle->GetBitmapHeight()},
            TRUE);
        mTextToggle->ShowWindow(SW_SHOW);
    }

    // The video moved down into half the free room above the text.
    const int free = text.top - (mVideoArea.bottom + kVideoBarHeight);
    OffsetRect(&mVideoArea, 0, free / 2 - 12);
    SetVideoRect(mVideoArea, 1);
    int width = mVideoArea.right - mVideoArea.left;
    int height = mVideoArea.bottom - mVideoArea.top;
    // Asked only after the rectangle is set, because the control may show the movie in another
    // size. Without an answer the area's own size stays in use.
    AskVideoSize(WM_VIDEO_GET_DISPLAY_SIZE, width, height);
    r.video = RECT{mVideoArea.left, mVideoArea.top, mVideoArea.left + width, mVideoArea.top + height};
    r.videoBottom = r.video.bottom;
    r.videoBar = RECT{r.video.left, r.video.bottom, r.video.right, r.video.bottom + kVideoBarHeight};
    r.lowerTop = r.videoBar.bottom;
    if (VideoCtl* bar = SharedVideoBar(); WindowExists(bar)) {
        // Size, place and then buttons, so the bar arranges its buttons for the width it now has.
        bar->SetBarSize(width, kVideoBarHeight);
        MoveBar(bar, r.videoBar);
        bar->LayoutButtons();
    }
    if (SendVideo(WM_VIDEO_IS_OPEN) != 0)
        SendVideo(WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment());
    if (FrameServices* frame = Frame()) {
        int32_t word = 0;
        frame->FrameWindow()->SendMessage(WM_GET_PANEL_FONT_B, 0, reinterpret_cast<LPARAM>(&word));
    }
}

void MMBigVideoView::OnFrameLayoutChanged()
{
    const uint8_t state = TranslationFolded() ? 1 : 0;
    // With the folding unchanged, the translation window only rearranges itself; the video and
    // text stay where they are.
    if (state == mTranslationState) {
        if (TranslationHelpWindow* translation = Translation())
            translation->Relayout();
        return;
    }
    mTranslationState = state;
    LayoutScreen();
    Invalidate(TRUE);
}

// ---- Commands ----

void MMBigVideoView::OnTextToggle()
{
    StoryWindow* story = GetStoryWindow();
    if (mTextShown) {
        if (WindowExists(story))
            story->ShowWindow(SW_HIDE);
        if (mTextToggle)
            mTextToggle->SetState(8);
    } else {
        if (WindowExists(story))
            story->ShowWindow(SW_SHOW);
        if (mTextToggle)
            mTextToggle->SetState(0);
    }
    // Flipped before the layout, because PlaceVideoAndText reads it to choose between the full
    // text area and zero height.
    mTextShown = mTextShown ? 0 : 1;
    LayoutScreen();
    Invalidate(TRUE);
}

void MMBigVideoView::OnRelayout()
{
    LayoutScreen();
    PaintNow();
}

void MMBigVideoView::PaintNow()
{
    // Invalidate only marks the window for painting; UpdateWindow makes the paint happen before
    // this returns.
    Invalidate(TRUE);
    UpdateWindow();
}

// In this and the next five methods, odd numbers set a segment state and even numbers a word
// state, in the order play, continuous, step. Without a translation window the value is dropped.
void MMBigVideoView::SetControlState1(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetSegmentPlayState(value);
}

void MMBigVideoView::SetControlState2(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetWordPlayState(value);
}

void MMBigVideoView::SetControlState3(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetSegmentContinuousState(value);
}

void MMBigVideoView::SetControlState4(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetWordContinuousState(value);
}

void MMBigVideoView::SetControlState5(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetSegmentStepState(value);
}

void MMBigVideoView::SetControlState6(int value)
{
    if (TranslationHelpWindow* translation = Translation())
        translation->SetWordStepState(value);
}

// ---- Drawing ----

void MMBigVideoView::OnDraw(CDC* dc)
{
    const bool painted = PaintOnGradient(dc, [this](CDC* on) { DrawPanels(on); });
    if (!painted)
        return;
    VideoCtl* const videoBar = SharedVideoBar();
    // The button, tabs and bar lie on the area just painted, so they are marked to draw themselves
    // again on top.
    if (mTextToggle && mTextToggle->GetSafeHwnd())
        mTextToggle->Invalidate(TRUE);
    FrameServices* frame = Frame();
    if (TabWindow* tabs = frame ? frame->GetTabBar() : nullptr; WindowExists(tabs))
        tabs->Invalidate(TRUE);
    if (WindowExists(videoBar))
        videoBar->Invalidate(TRUE);
    // Leaving the screen hides the control, and this is where it becomes visible again, after the
    // panel behind it has been drawn.
    SendVideo(WM_VIDEO_SHOW_WINDOW, SW_SHOW);
    if (SendVideo(WM_VIDEO_IS_OPEN) != 0)
        SendVideo(WM_VIDEO_SHOW_SEGMENT, 1, CurrentSegment());
}

void MMBigVideoView::DrawPanels(CDC* dc)
{
    const TitleLayoutResults& r = LayoutResults();
    RECT column;
    // The video and its bar share one panel. UnionRect ignores an empty rectangle, so either alone
    // still gets one, and the test below skips the case where both are empty.
    UnionRect(&column, &r.video, &r.videoBar);
    if (column.right > column.left && column.bottom > column.top)
        FillPanel(dc, column);
    QvColorScheme* scheme = GetColorScheme();
    if (!scheme)
        return;
    std::vector<RECT> boxes;
    // Hidden text has zero height and gets no box.
    if (mTextRect.bottom > mTextRect.top)
        boxes.push_back(mTextRect);
    if (CWnd* translation = SharedWindows().translationHelp; WindowExists(translation))
        boxes.push_back(ChildRect(*translation));
    // Each box's shadow takes the gradient's colour where it lies.
    for (const RECT& box : boxes) {
        COLORREF top = 0;
        COLORREF bottom = 0;
        GetGradientColorsAt(box, top, bottom);
        scheme->DrawShadowedBox(dc, box, kBoxWhite, bottom, kVideoFrameRadius);
    }
}

// ---- Introduction popup and timer ----

void MMBigVideoView::ShowHelpPopup(bool automatic)
{
    // The flag holds back only the automatic popup; one asked for by the user opens each time. It
    // is set before the text is looked up, so opening the popup by hand before the timer fires
    // also cancels the automatic one.
    if (mHelpShown && automatic)
        return;
    mHelpShown = 1;
    if (const IntroPopupText* text = FindIntroPopupText(kPopupName))
        RunIntroPopup(kPopupName, text->body, text->link, automatic);
}

void MMBigVideoView::OnTimer(UINT_PTR id)
{
    // Timers repeat until killed; stopping it first makes it fire once, even if messages are
    // handled while the popup is open.
    KillTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}
