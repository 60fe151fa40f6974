// The listen-and-speak recording screen: its parts made on activation, the layout around the
// borrowed meter and graphs, drawing, and the commands it hands to the sound window and the frame.
#include "screens/MMSoundView.h"

#include "QVData/QVDoc.h"
#include "messages/ExerciseMessages.h"  // ID_SLOW_SOUND_BUTTON, ID_EXERCISE_EXIT
#include "foundation/AppGlobals.h"
#include "foundation/GameMenuStruct.h"
#include "foundation/ResourceLanguage.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Timers.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/BarMessages.h"
#include "screens/GraphHostWindow.h"
#include "screens/IntroPopupTexts.h"
#include "screens/PronunciationStoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "shell/ColorScheme.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "messages/GraphMessages.h"
#include "ui/FontManager.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/controls/PictBtn.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/story/StoryWindow.h"

#include <algorithm>

namespace {

// Runs one visit to the recording screen: activation makes the buttons, the story bar and the
// graph host, lays them out and starts a short timer for the introduction. Button clicks arrive as
// commands, which are passed on to the sound window or, under other ids, to the frame; the sound
// window's answers decide whether the Play button shows. The layout steps share mGraphArea and
// mDesignD, so the meter comes first, then the story, then the record and play buttons. Leaving
// hands the meter and graphs back before the parts are deleted.
constexpr UINT kSoundHelpDelay = 100;
constexpr int kSoundFrameRadius = 6;
// The high byte 2 marks a palette-relative colour, as PALETTERGB makes it, so on a palette device
// white is matched to the nearest entry of the selected palette.
constexpr COLORREF kBoxWhite = 0x02FFFFFF;
constexpr int kCaptionFontId = 103;  // "styleType_SmallDescriptiveLabel"
// Posted by Cancel to leave the screen after the button's click has returned.
constexpr UINT kLeaveMessage = WM_USER + 0x3F00;
// The view number OnLeave switches to.
constexpr UINT kListenSpeakExercises = 11;
constexpr const char* kPictures = "KestrelBitmaps\\";

// The result is relative, such as KestrelBitmaps\ID_RecordUser_RES.BMP; the button sets get the
// application directory as a separate value.
std::string SoundPicture(const char* name) { return std::string(kPictures) + name; }

}  // namespace

IMPLEMENT_DYNCREATE(MMSoundView, MMBaseView)

BEGIN_MESSAGE_MAP(MMSoundView, MMBaseView)
ON_COMMAND(ID_RECORD_DOWN, OnRecordDown)
ON_COMMAND(ID_RECORD_UP, OnRecordUp)
ON_COMMAND(ID_TAKE_SCORED, OnTakeScored)
ON_COMMAND(ID_PLAY_TAKE_B, OnPlayTake)
ON_COMMAND(ID_EXERCISE_EXIT, OnCancel)
ON_MESSAGE(kLeaveMessage, OnLeave)
ON_COMMAND(ID_LESSON_PLAY_WORD, OnPlayWordCommand)
ON_COMMAND(ID_PLAY_WORD_BUTTON, OnPlayWordCommand)
ON_COMMAND(ID_PLAY_SEGMENT_BUTTON, OnPlaySegmentCommand)
ON_COMMAND(ID_SLOW_SOUND_BUTTON, OnSlowSoundCommand)
ON_COMMAND(ID_LESSON_TOGGLE_SLOW_SOUND, OnSlowSoundCommand)
ON_COMMAND(ID_SHOW_SLOW_PALETTE, OnSlowPaletteCommand)
END_MESSAGE_MAP()

MMSoundView::MMSoundView() = default;

// After a normal deactivation the pointers are already null and this call finds nothing to do; it
// matters when the view goes without one.
MMSoundView::~MMSoundView() { DeleteParts(); }

// Synchronous: the caller waits until the sound window has handled the message. Without a sound
// window the result is 0, which the callers that ask for a state treat as no take.
LRESULT MMSoundView::SendSound(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND sound = SharedWindows().soundWindow;
    return sound ? ::SendMessage(sound, message, wParam, lParam) : 0;
}

// Sent, not posted, so the frame has finished the command when this returns. The zero high word
// and zero lParam make it look like a menu command.
void MMSoundView::CommandToFrame(UINT command)
{
    if (CWnd* frame = FrameWnd())
        frame->SendMessage(WM_COMMAND, command, 0);
}

// Returns null when there is no font manager; the callers then keep the font already selected in
// their device context.
CFont* MMSoundView::CaptionFont()
{
    CFont* font = nullptr;
    if (FontManager* fonts = GetFontManager())
        fonts->GetStyleFont(kCaptionFontId, font);
    return font;
}

// ---- Activation ----

void MMSoundView::ActivateScreen()
{
    SetRecordingLayout(true);
    MakeStoryBar();
    const FrameSharedWindows& shared = SharedWindows();
    StoryCtl* const storyBar = SharedStoryBar();
    // Has to be set before MakeCancelButton and the graph host's Create, which both take this
    // font.
    mButtonFont = shared.buttonFont;
    FrameServices* frame = Frame();
    if (TabWindow* tabs = frame ? frame->GetTabBar() : nullptr; WindowExists(tabs))
        tabs->ShowWindow(SW_HIDE);
    // The graph host is made from the exchange record, so the record is filled first.
    FillExchangeRecord();
    mGraphHost = MakeGraphHost(GetExchangeRecord());
    MakeHelpButton();
    MakeRecordButton();
    MakePlayButton();
    MakeCancelButton();
    // The rectangle is provisional, since LayoutStory gives the host its real place. A host that
    // can't be created is dropped, and the later steps test the pointer and go on without graphs.
    if (mGraphHost && !mGraphHost->Create(this, RECT{450, 75, 750, 600}, mButtonFont))
        mGraphHost.reset();
    if (mGraphHost)
        mGraphHost->ShowWithGraph(SW_HIDE);

    LayoutScreen();
    if (WindowExists(storyBar))
        storyBar->Show(SW_HIDE);
    if (WindowExists(shared.checkWords))
        shared.checkWords->ShowWindow(SW_HIDE);
    // The video window and the sound window are hidden; so is the video bar, which the frame
    // brings along from a media screen.
    HideVideoArea();
    if (auto* translation = dynamic_cast<TranslationHelpWindow*>(AsQVWnd(shared.translationHelp)))
        translation->SetScreenMode(2, 58);
    Invalidate(TRUE);
    UpdateWindow();
    // Started after UpdateWindow has painted the screen, so the introduction comes up over a
    // finished picture and not during activation.
    SetTimer(kHelpTimer, kSoundHelpDelay);
    HandMenus();
}

// Makes this screen's own story bar, hidden until LayoutStory places it. If creation fails the
// pointer stays null and the screen works without a counter or bar buttons.
void MMSoundView::MakeStoryBar()
{
    mStoryBar = std::make_unique<PronunciationStoryCtl>();
    if (!mStoryBar->CreateCtl(this, RECT{0, 0, 500, 27})) {
        mStoryBar.reset();
        return;
    }
    StoryCtl* shared = SharedStoryBar();
    // Whether sound is available is taken over from the shared story bar; without that bar it
    // counts as unavailable.
    mStoryBar->SetSoundAvailable(shared && shared->IsSoundAvailable() ? 1 : 0);
    mStoryBar->Show(SW_HIDE);
    mStoryBar->SetExerciseKind(0);
    // Comes last because SetSegmentRange ignores the values until the bar's window exists.
    ShowCurrentPosition();
}

// The counter tells the current segment and word from the start; the frame updates it afterwards.
void MMSoundView::ShowCurrentPosition()
{
    QVDoc* doc = SessionDocument();
    // A negative item means that no word is current, so there is no position to look up.
    if (!doc || !doc->IsTitleOpen() || doc->GetCurrentItem().mItem < 0)
        return;
    try {
        const ItemRecord current = doc->GetCurrentItem();
        // Despite the parameter names first and last, the pair here is the word's offset in its
        // segment and the segment itself.
        SetSegmentRange(doc->GetTheWordOffsetInSegment(current), current.GetSegment());
    } catch (const std::exception&) {
        // A title without a valid current word: the counter keeps its caption.
    }
}

void MMSoundView::MakeHelpButton()
{
    mHelpButton = std::make_unique<CPictBtn>();
    // Created with an empty rectangle: LayoutScreen sizes the button from its bitmap once that is
    // loaded.
    if (!mHelpButton->Create("LySHelpBtn", WS_CHILD, RECT{0, 0, 0, 0}, this, this, 0)) {
        mHelpButton.reset();
        return;
    }
    int upper = 15;
    int lower = 15;
    // Fetches the palette indices of the background gradient at this height, so that the two-tone
    // bitmaps are loaded to match what lies behind the button.
    GetGradientPaletteIndicesAt(RECT{0, 10, 1, 34}, upper, lower);
    mHelpButton->LoadBitmapsTwoTone("KestrelBitmaps\\ID_LISTSPK_HELP_RES.BMP",
                                    "KestrelBitmaps\\ID_LISTSPK_HELP_SEL.BMP", "", "", "", "", 15, upper, lower);
    mHelpButton->SetTipIds(static_cast<int>(kHelpTip), 0, false);
    mHelpButton->SetTipWindow(FrameWnd());
    mHelpButton->SetClickMessages(0, ID_HELP_INDEX, 0);
}

void MMSoundView::MakeRecordButton()
{
    ActivityButtonSet set;
    set.palette = GetSchemePalette();
    const std::string normal = SoundPicture("ID_RecordUser_RES.BMP");
    set.buttons.push_back(ActivityButtonPictures{GetAppDirectory(), normal, normal,
                                                 SoundPicture("ID_RecordUser_CHK.BMP"),
                                                 SoundPicture("ID_RecordUser_SEL.BMP"), "", ""});
    mRecordButton = std::make_unique<ActivityBtnWnd>(this, set);
    // Separate commands for press and release: recording runs from OnRecordDown to OnRecordUp, for
    // as long as the button is held.
    mRecordButton->SetSingleButtonClickMessages(ID_RECORD_DOWN, ID_RECORD_UP);
    // The tip id is passed by address, which is why it is a member and not a local that would end
    // with this method.
    mRecordButton->SetTipIds(&mRecordTip);
}

void MMSoundView::MakePlayButton()
{
    ActivityButtonSet set;
    set.palette = GetSchemePalette();
    const std::string normal = SoundPicture("ID_UserSpeak_RES.BMP");
    set.buttons.push_back(
        ActivityButtonPictures{GetAppDirectory(), normal, normal, SoundPicture("ID_UserSpeak_CHK.BMP"),
                               SoundPicture("ID_UserSpeak_SEL.BMP"), "", SoundPicture("ID_UserSpeak_DIS.BMP")});
    mPlayButton = std::make_unique<ActivityBtnWnd>(this, set);
    mPlayButton->SetSingleButtonClickMessages(ID_PLAY_TAKE_B, 0);
    mPlayButton->SetTipIds(&mPlayTip);
    // No take exists yet on a new visit; OnTakeScored shows the button later.
    SetPlayHidden(true);
}

void MMSoundView::MakeCancelButton()
{
    mCancel = std::make_unique<GameButton>();
    // The size given here is the one PlaceCancel keeps; it only moves the button.
    if (!mCancel->Create("CancelBtn", WS_CHILD, RECT{0, 0, kCancelWidth, kCancelHeight}, this, this, 0)) {
        mCancel.reset();
        return;
    }
    mCancel->SetTipIds(static_cast<int>(kCancelTip), 0, false);
    mCancel->SetTipWindow(FrameWnd());
    // The click returns to this view as ID_EXERCISE_EXIT and ends in OnCancel.
    mCancel->SetClickMessages(0, ID_EXERCISE_EXIT, 0);
    mCancel->SetCaptionId(kCancelCaption, mButtonFont);
    mCancel->SetTextPos(-1, -1);
    mCancel->SetButtonMode(3);
    mCancel->SetGradientSteps(5);
    mCancel->SetOutlineColor(255);
}

// Sound items on, the recording submenu off; the video items off, the video menu on.
void MMSoundView::HandMenus()
{
    FrameServices* frame = Frame();
    if (!frame)
        return;
    GameMenuStruct record;
    record.mEnablePlay = 1;
    record.mEnableRecord = 1;
    record.mEnableRecordMenu = 0;
    record.mEnableVideoItems = 0;
    record.mEnableVideoMenu = 1;
    record.mCommand = ID_PLAY_SEGMENT_BUTTON;
    record.mAccelerators = 4;
    record.mSegmentGate = 0;
    record.mHelpPanelGate = 1;
    record.mKeepListsMenu = 0;
    record.mGrayViewItems = 1;
    // Updates are enabled just around the change: the record is applied between this call and the
    // closing one, which turns them off again.
    frame->EnableMenuUpdates(true);
    frame->ApplyGameMenuStruct(record);
    // The caption is drawn active although the focus went to a child.
    frame->FrameWindow()->SendMessage(WM_NCACTIVATE, TRUE, 0);
    frame->EnableMenuUpdates(false);
}

void MMSoundView::DeactivateScreen(int nextViewId)
{
    if (mHelpButton && mHelpButton->GetSafeHwnd())
        mHelpButton->DestroyWindow();
    mHelpButton.reset();
    // The meter and the graphs go back to the sound window the exchange record names.
    const HWND sound(static_cast<uint32_t>(GetExchangeRecord().mSoundWindow));
    if (sound)
        ::SendMessage(sound, WM_SOUNDWINDOW_ADOPT_CHILDREN, 1, 0);
    // Follows the hand-back above, because Windows destroys child windows together with their
    // parent, and the borrowed windows must not go down with the parts.
    DeleteParts();
}

// Called from both deactivation and the destructor. Each pointer is reset, so a second call finds
// only nulls.
void MMSoundView::DeleteParts()
{
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->DestroyWindow();
    mStoryBar.reset();
    mGraphHost.reset();
    if (mCancel && mCancel->GetSafeHwnd())
        mCancel->DestroyWindow();
    mCancel.reset();
    mRecordButton.reset();
    mPlayButton.reset();
    mHelpButton.reset();
}

// ---- Layout ----

void MMSoundView::LayoutScreen()
{
    // The order of the steps counts: PlaceMeter sets mGraphArea and LayoutStory sets mDesignD, and
    // PlaceRecordAndPlay computes from both.
    TitleLayoutResults& r = LayoutResults();
    SetStoryBottomMargin(0);
    r.client = GetCurrentClientRect();
    const int w = ClientWidth();
    if (mHelpButton && mHelpButton->GetSafeHwnd()) {
        const int width = mHelpButton->GetBitmapWidth();
        mHelpButton->MoveWindow(RECT{w - width - 4, 4, w - 4, 4 + mHelpButton->GetBitmapHeight()}, TRUE);
        mHelpButton->ShowWindow(SW_SHOW);
    }
    if (CWnd* sound = SharedSoundWnd(); WindowExists(sound)) {
        // Hidden but still alive as a child of this view, so it goes on handling the messages from
        // SendSound.
        sound->SetParent(this);
        sound->ShowWindow(SW_HIDE);
    }
    // LayoutStory works out the same 30 percent for itself; a change here has to be made there
    // too, or the story no longer lines up with the meter.
    const int meterWidth = w * 30 / 100;
    PlaceMeter(meterWidth);
    PlaceCancel();
    // Two translation lines are tried first. If the story then holds less than one line, the
    // second pass gives a line back to it and accepts whatever height results.
    if (!LayoutStory(2, false))
        LayoutStory(1, true);
    PlaceRecordAndPlay();
}

void MMSoundView::PlaceMeter(int meterWidth)
{
    const TitleLayoutValues& v = LayoutValues();
    // The sound window writes the meter's handle through the pointer in lParam, so this must be a
    // send and not a post.
    SendSound(WM_SOUNDWINDOW_GET_METER, 0, reinterpret_cast<LPARAM>(&mMeter));
    // The meter is half as high as it is wide. With a client width of 1000 and spacing 4,
    // meterWidth is 300 and the place runs from (16, 14) to (316, 164).
    const RECT place{v.spacing + 12, v.spacing + 10, v.spacing + meterWidth + 12,
                     v.spacing + 10 + ClientWidth() * 30 / 200};
    // Stored before the test for a meter, so the record and play buttons find their column even
    // without one.
    mGraphArea = place;
    if (!mMeter)
        return;
    ::SetParent(mMeter, m_hWnd);
    ::MoveWindow(mMeter, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    COLORREF top = 0;
    COLORREF bottom = 0;
    // The meter is given the gradient colours found at its place, so its background continues that
    // of the view.
    GetGradientColorsAt(place, top, bottom);
    ::SendMessage(mMeter, WM_METER_SET_COLORS, static_cast<WPARAM>(top), static_cast<LPARAM>(bottom));
    ::ShowWindow(mMeter, SW_SHOW);
}

void MMSoundView::PlaceCancel()
{
    if (!mCancel || !mCancel->GetSafeHwnd())
        return;
    const int w = ClientWidth();
    const int h = ClientHeight();
    // Anchored to the bottom right corner: in a client of 1000 by 700 the button covers 900 to 980
    // across and 672 to 696 down.
    mCancel->MoveWindow(NonNegativeRect(RECT{w - 20 - kCancelWidth, h - 4 - kCancelHeight, w - 20, h - 4}), TRUE);
    ColorChildBackground(mCancel.get());
    mCancel->ShowWindow(SW_SHOW);
}

bool MMSoundView::LayoutStory(int lines, bool lastPass)
{
    const TitleLayoutValues& v = LayoutValues();
    const FrameSharedWindows& shared = SharedWindows();
    const int w = ClientWidth();
    const int h = ClientHeight();
    const int meterWidth = w * 30 / 100;
    auto* translation = dynamic_cast<TranslationHelpWindow*>(AsQVWnd(shared.translationHelp));
    int translationHeight = 0;
    if (translation) {
        // The line count has to be set before the height is asked for, as the preferred height
        // depends on it. The second pass thereby also replaces the count left by a failed first
        // one.
        translation->SetLineCount(lines);
        translationHeight = translation->GetPreferredHeight();
    }
    // d is the base of the lower band and c that of the translation box above it. With h 700,
    // margin 6, spacing 4 and a translation height of 40, d is 490 - 24 - 6 - 8 = 452 and c is 452
    // - 8 - 12 - 40 = 392. The story then ends at 372, the translation runs from 408 to 448 and
    // the graphs start at 468.
    const int d = h * 70 / 100 - kCancelHeight - v.margin - 2 * v.spacing;
    const int c = d - 2 * v.spacing - 2 * v.margin - translationHeight;
    const int columnWidth = 2 * v.margin + 2 * v.spacing + meterWidth;
    const int rightLimit = w - meterWidth - 4 * v.spacing - 4 * v.margin - 20;
    const int top = 2 * v.spacing + v.gap;
    // The meter width cancels out here. With w 1000, margin 6 and spacing 4, rightLimit is 640 and
    // columnWidth 320, so right is 640 - 4 + 320 = 956.
    int right = rightLimit - v.spacing + columnWidth;
    // The help button at the top right lies beside the story, never over its first lines.
    if (mHelpButton && mHelpButton->GetSafeHwnd() && top < 4 + mHelpButton->GetBitmapHeight())
        right = std::min(right, w - mHelpButton->GetBitmapWidth() - 4 - v.spacing);
    const RECT story = NonNegativeRect(RECT{2 * v.spacing + columnWidth, top, right, c - 2 * v.margin - 2 * v.spacing});
    StoryWindow* storyWindow = GetStoryWindow();
    const int lineHeight = WindowExists(storyWindow) ? storyWindow->GetLineHeight() : 0;
    // Leaves before a window is moved or a member is set, so a rejected pass leaves no half-made
    // layout. Without a story window the line height is 0.
    if (!lastPass && story.bottom - story.top < lineHeight)
        return false;
    mDesignD = d;
    mStoryRect = story;
    for (CWnd* wnd : {static_cast<CWnd*>(storyWindow), shared.translationHelp})
        if (WindowExists(wnd))
            wnd->SetParent(this);

    PlaceStoryWindow(story);
    if (mStoryBar && mStoryBar->GetSafeHwnd()) {
        // The bar goes under the story window's actual bottom edge, which is read back after
        // PlaceStoryWindow and may differ from the rectangle asked for.
        const int top = WindowExists(storyWindow) ? ChildRect(*storyWindow).bottom : story.bottom;
        mStoryBar->MoveTo(RECT{story.left, top, story.right, top + mStoryBar->GetBarHeight()});
        mStoryBar->LayoutButtons();
        mStoryBar->Show(SW_SHOW);
    }
    if (WindowExists(storyWindow))
        storyWindow->ShowWindow(SW_SHOW);
    if (translation) {
        translation->MoveTo(NonNegativeRect(RECT{story.left, c + 16, story.right, c + translationHeight + 16}));
        translation->ShowWindow(SW_SHOW);
    }
    if (mGraphHost) {
        const int cancelTop = h - 4 - kCancelHeight;
        if (CWnd* host = mGraphHost->GetHostWindow(); WindowExists(host))
            host->SetParent(this);
        // The graphs fill the band between d and the Cancel button; with h 700 and d 452 that is
        // 468 to 654.
        mGraphHost->SetRect(NonNegativeRect(RECT{18, d + 16, w - 18, cancelTop - 18}));
        mGraphHost->ShowWithGraph(SW_SHOW);
    }
    return true;
}

void MMSoundView::PlaceRecordAndPlay()
{
    const TitleLayoutValues& v = LayoutValues();
    RECT& area = mGraphArea;
    // Moves the area in place from the meter to the space below it. PlaceMeter must therefore have
    // set it anew in the same layout, or it would slide further down with each call.
    area.top = area.bottom + 2 * v.spacing;
    // In a low client the band's end can lie above its top; the area is then empty, not inverted.
    area.bottom = std::max(area.top, mDesignD - 2 * v.spacing - 2 * v.margin);
    const int a = area.left;
    const int b = area.top;
    const int c = area.right - area.left;
    int captionHeight = 0;
    {
        CClientDC dc(this);
        CFont* font = CaptionFont();
        CFont* previous = font ? dc.SelectObject(font) : nullptr;
        // Measured with the font OnDraw uses for the captions, so that the caption rectangles fit
        // the text.
        captionHeight = dc.GetTextExtent(std::string("H")).cy;
        if (previous)
            dc.SelectObject(previous);
    }
    // Centres the picture on the given x and puts a caption of half the column's width below it.
    // Without a picture the size is 0. Both rectangles are set before the window test, because
    // OnDraw needs the captions even if a button is missing.
    const auto place = [&](ActivityBtnWnd* button, int centre, RECT& rect, RECT& caption) {
        const Image* picture = button ? button->GetPicture(0, ActivityBtnWnd::kNormal) : nullptr;
        const int width = picture ? picture->GetWidth() : 0;
        const int height = picture ? picture->GetHeight() : 0;
        rect = RECT{centre - width / 2, b, centre - width / 2 + width, b + height};
        caption = RECT{centre - c / 4, b + height + 2, centre - c / 4 + c / 2, b + height + 2 + captionHeight};
        if (!button || !button->GetSafeHwnd())
            return;
        button->MoveWindow(rect, TRUE);
        ColorChildBackground(button);
    };
    // The centres lie at about a quarter and three quarters of the column. With a 16 and c 300
    // they are 81 and 241, so the captions run from 6 to 156 and from 166 to 316, side by side
    // without overlap.
    place(mPlayButton.get(), a + c / 4 - 10, mPlayRect, mPlayCaptionRect);
    place(mRecordButton.get(), a + 3 * c / 4, mRecordRect, mRecordCaptionRect);
    if (mRecordButton && mRecordButton->GetSafeHwnd())
        mRecordButton->ShowWindow(SW_SHOW);
    // Hidden or shown as before: a new layout repaints the button at its new place but does not
    // change its state.
    SetPlayHidden(mPlayHidden);
}

void MMSoundView::SetPlayHidden(bool hidden)
{
    // Recorded even when there is no button window, so IsPlayButtonShown reports the wanted state.
    mPlayHidden = hidden;
    if (!mPlayButton || !mPlayButton->GetSafeHwnd())
        return;
    // A button coming back starts in state 0, whatever it showed when it was hidden.
    if (!hidden)
        mPlayButton->SetButtonState(0);
    mPlayButton->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    mPlayButton->Invalidate(TRUE);
    mPlayButton->UpdateWindow();
}

// ---- Drawing ----

void MMSoundView::OnDraw(CDC* dc)
{
    SetRecordingLayout(true);
    // The base class draws first; the translation box, the graph panel and the captions go on top.
    MMBaseView::OnDraw(dc);
    RECT client;
    GetClientRect(&client);
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    const FrameSharedWindows& shared = SharedWindows();
    QvColorScheme* scheme = GetColorScheme();
    // Paired with SelectPaletteCounted below; the drawing between the two calls relies on the
    // scheme's palette being selected.
    CPalette* previous = SelectRealizePalette(dc, GetSchemePalette(), GetPaletteRealizeFlag());
    if (scheme && WindowExists(shared.translationHelp))
        scheme->DrawShadowedBox(dc, ChildRect(*shared.translationHelp), kBoxWhite, GetBackgroundColor(),
                                kSoundFrameRadius);
    if (mGraphHost)
        if (CWnd* host = mGraphHost->GetHostWindow(); WindowExists(host))
            FillPanel(dc, ChildRect(*host));
    CFont* font = CaptionFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    RECT record = mRecordCaptionRect;
    RECT play = mPlayCaptionRect;
    dc->DrawText(std::string(kRecordCaption), &record, DT_CENTER | DT_SINGLELINE);
    dc->DrawText(std::string(kPlayCaption), &play, DT_CENTER | DT_SINGLELINE);
    if (oldFont)
        dc->SelectObject(oldFont);
    SelectPaletteCounted(dc, previous, GetPaletteRestoreFlag());
    // Repeated at every paint, so the host follows a change of the shared sound window.
    if (mGraphHost)
        mGraphHost->SetSoundWindow(shared.soundWindow);
    if (mCancel && mCancel->GetSafeHwnd())
        mCancel->Invalidate(TRUE);
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->Invalidate(TRUE);
}

// ---- Commands ----

void MMSoundView::OnRecordDown()
{
    if (mRecordButton)
        mRecordButton->SetButtonState(1);
    // Sent after the button has changed its state, since the send returns only when the sound
    // window is done with the command.
    SendSound(WM_COMMAND, ID_RECORD_DOWN, 0);
}

void MMSoundView::OnRecordUp()
{
    if (mRecordButton) {
        mRecordButton->SetButtonState(0);
        mRecordButton->Invalidate(TRUE);
        // Paints the released button at once; otherwise it would look pressed until the send below
        // has returned.
        mRecordButton->UpdateWindow();
    }
    SendSound(WM_COMMAND, ID_RECORD_UP, 0);
}

void MMSoundView::OnTakeScored()
{
    // A nonzero answer means there is a take to play. With 0, which is also the result without a
    // sound window, Play is hidden first and then the warning comes up.
    if (SendSound(WM_SOUNDWINDOW_GET_STATE_B) != 0) {
        SetPlayHidden(false);
        return;
    }
    SetPlayHidden(true);
    const std::string text = "Warning - No recording was made\n\n" + ResourceText(kNoRecordingText);
    MessageBox(m_hWnd, text.c_str(), "Meridian Tongues", MB_OK);
}

void MMSoundView::OnPlayTake() { SendSound(WM_COMMAND, ID_PLAY_TAKE_B, 0); }

void MMSoundView::OnCancel()
{
    // The Cancel button is still handling its click: the screen is left once it has returned,
    // since leaving deletes the button.
    PostMessage(kLeaveMessage, 0, 0);
}

LRESULT MMSoundView::OnLeave(WPARAM, LPARAM)
{
    // Sound is stopped before the switch, while this screen and the windows it borrowed are still
    // in place.
    SendSound(WM_SOUNDWINDOW_STOP_ALL, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    if (FrameServices* frame = Frame())
        frame->SwitchView(kListenSpeakExercises);
    return 0;
}

// This handler and the three below turn the screen's command ids into the frame's own; the word
// and slow-sound handlers each serve two ids.
void MMSoundView::OnPlayWordCommand() { CommandToFrame(ID_LESSON_PLAY_WORD_MENU); }

void MMSoundView::OnPlaySegmentCommand() { CommandToFrame(ID_LESSON_PLAY_SEGMENT_BUTTON); }

void MMSoundView::OnSlowSoundCommand() { CommandToFrame(ID_LESSON_TOGGLE_SLOW_SOUND_KEY); }

void MMSoundView::OnSlowPaletteCommand() { CommandToFrame(ID_LESSON_SLOW_PALETTE_KEY); }

// ---- Screen operations ----

void MMSoundView::StopActivity()
{
    // Play stays available only if the sound window answers nonzero; without a sound window it is
    // hidden.
    SetPlayHidden(SendSound(WM_SOUNDWINDOW_GET_STATE_A) == 0);
    // Only the pictures are reset here: no ID_RECORD_UP goes to the sound window.
    if (mRecordButton) {
        mRecordButton->SetButtonState(0);
        mRecordButton->Invalidate(TRUE);
        mRecordButton->UpdateWindow();
    }
    if (mStoryBar && mStoryBar->GetSafeHwnd()) {
        mStoryBar->SetCurSegBtnState(0);
        mStoryBar->SetCurWordBtnState(0);
    }
}

void MMSoundView::SetSlowSoundState(bool on)
{
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->SetSlowSoundState(on);
    // Runs even without a story bar, so the base class hears of every change.
    MMBaseView::SetSlowSoundState(on);
}

void MMSoundView::SetControlState1(int value)
{
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->SetCurSegBtnState(value);
}

void MMSoundView::SetControlState2(int value)
{
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->SetCurWordBtnState(value);
}

void MMSoundView::SetSegmentRange(int first, int last)
{
    if (mStoryBar && mStoryBar->GetSafeHwnd())
        mStoryBar->SetCounterText(first, last);
}

// Play stays hidden until OnTakeScored or StopActivity finds a take again.
void MMSoundView::RefreshAfterRange() { SetPlayHidden(true); }

void MMSoundView::ShowHelpPopup(bool automatic)
{
    // The automatic popup comes once in the life of the view object, as deactivation does not
    // clear the flag. A request by the user gets through each time.
    if (mHelpShown && automatic)
        return;
    // Set before the popup runs and even if no text is found, so a missing text also counts as the
    // introduction's turn.
    mHelpShown = 1;
    if (const IntroPopupText* text = FindIntroPopupText(kPopupName))
        RunIntroPopup(kPopupName, text->body, text->link, automatic);
}

void MMSoundView::OnTimer(UINT_PTR id)
{
    // Windows timers repeat, so this one is stopped before the popup opens; otherwise it would go
    // on firing every 100 milliseconds.
    KillTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}
