/*
 * Builds and paints the label strip of a help panel: a toggle button that folds the panel, and
 * beside it one extra button or a row of sound buttons. Derived constructors create the buttons,
 * MoveTo stores the width and lays them out, and painting shows or hides the extra ones. The fold
 * state in mToggleState is shared by the toggle's picture, the height and the painted strip.
 * Layout must place the toggle first, because the places of the other buttons are computed from
 * its height and width.
 */
#include "screens/HelpWndToggle.h"

#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "platform/font/CFont.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/ColorScheme.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <string>

namespace {

constexpr DWORD kLabelStyleBit = 0x100;
constexpr UINT kLabelId = 1001;
constexpr int kSoundSpacing = 3;
constexpr int kSecondSpacing = 4;

// An empty name stays empty, so a button without a certain picture does not get the bare folder as
// its path. "ID_BTN_GRAM" with "_SEL.BMP" gives "KestrelBitmaps\ID_BTN_GRAM_SEL.BMP".
std::string Picture(const std::string& name) { return name.empty() ? name : "KestrelBitmaps\\" + name; }
std::string Picture(const char* group, const char* state) { return Picture(std::string(group) + state); }

// Takes the size from the button's bitmap, so the pictures must be loaded before the button is
// placed.
void PlaceAt(CPictBtn& button, int x, int y)
{
    button.SetButtonRect(RECT{x, y, x + button.GetBitmapWidth(), y + button.GetBitmapHeight()});
}

}  // namespace

CFont* AskPanelCaptionFont()
{
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return nullptr;
    int32_t word = 0;
    // The main window answers by writing a font handle through the pointer in lParam. The word
    // starts at 0, so a message that nobody answers leads to null, as does a missing main window.
    main->SendMessage(WM_GET_PANEL_STATE_A, 0, reinterpret_cast<LPARAM>(&word));
    if (word == 0)
        return nullptr;
    return CFont::FromHandle(HFONT(static_cast<uint32_t>(word)));
}

// ---- HelpWndToggle ----

BEGIN_MESSAGE_MAP(HelpWndToggle, ControlsWindow)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

HelpWndToggle::HelpWndToggle(CWnd* panel) : mPanel(panel)
{
    mOwner = panel;
    mBackgroundKind = kNoBackground;
    mPictureIndex = GetSchemeBackgroundIndex();
    CreateEx(0, AfxRegisterWndClass(0), "HelpWndToggle", WS_CHILD | WS_VISIBLE | kLabelStyleBit, RECT{0, 0, 0, 0},
             panel ? panel->m_hWnd : HWND(), kLabelId);
    // The toggle has no window yet at this point; MakeToggle applies this state once the button
    // exists.
    mToggleState = kFoldedNew;
    mShowSecond = true;
    mLayoutMode = kLayoutAfterToggle;
}

// The members would be destroyed only after this body, when the parent window is already gone, so
// the buttons are taken down here by hand.
HelpWndToggle::~HelpWndToggle()
{
    // The buttons are children of this window: they go before it.
    mSecond.reset();
    if (mToggle.GetSafeHwnd())
        mToggle.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

// Leaves the toggle without a window when Create fails, which is why PlaceToggle and SetCaptionId
// test its handle. The caption is set after Create for the same reason: SetCaptionId passes it on
// only to an existing window.
void HelpWndToggle::MakeToggle(const char* group, int tip, UINT command, UINT caption, int mode)
{
    if (!mToggle.Create("HelpToggle", WS_VISIBLE, RECT{0, 0, 0, 0}, this, mPanel, 0))
        return;
    mToggle.LoadBitmaps(Picture(group, "_RES.BMP").c_str(), Picture(group, "_SEL.BMP").c_str(), "",
                        Picture(group, "_DIS.BMP").c_str(), Picture(group, "_CHK.BMP").c_str(), "", 15, mPictureIndex);
    mToggle.SetButtonMode(mode);
    mToggle.SetTipIds(tip, 0, false);
    mToggle.SetClickMessages(0, command, 0);
    mToggle.SetCaptionAlignment('L');
    const ResourceLayoutInfo& layout = GetResourceLayoutInfo();
    mToggle.SetTextPos(layout.Int(ResourceLayoutInfo::kHelpLabelTextX),
                       layout.Int(ResourceLayoutInfo::kHelpLabelTextY));
    SetCaptionId(caption);
    mToggle.SetState(mToggleState);
}

void HelpWndToggle::MakeSecondButton(const char* normal, const char* pressed, const char* disabled, int tip,
                                     UINT command)
{
    mSecond = std::make_unique<CPictBtn>();
    if (!mSecond->Create("HelpSecondBtn", WS_VISIBLE, RECT{0, 0, 0, 0}, this, mPanel, 0)) {
        // A null mSecond stands for "no second button" in layout, painting and the press methods,
        // so a button that could not be created must not stay here.
        mSecond.reset();
        return;
    }
    mSecond->LoadBitmaps(Picture(normal).c_str(), Picture(pressed).c_str(), "", Picture(disabled).c_str(), "", "", 15,
                         mPictureIndex);
    mSecond->SetButtonMode(0);
    mSecond->SetTipIds(tip, tip, false);
    mSecond->SetClickMessages(0, command, 0);
}

// Adds back the pixel that PlaceToggle takes off for an open label. With a toggle picture 27 high,
// an open label has mHeight 26 and reports 27; a folded one has 27 and reports 27.
int32_t HelpWndToggle::GetHeight() { return mHeight + (IsOpen() ? 1 : 0); }

void HelpWndToggle::MoveTo(const RECT& rect)
{
    // Stored before LayoutButtons, which measures from the right edge with it.
    mWidth = rect.right - rect.left;
    CQVWnd::MoveTo(rect);
    LayoutButtons();
}

LRESULT HelpWndToggle::NotifyOwner(WPARAM wParam, LPARAM)
{
    if (!mPanel)
        return 0;
    // Passes only wParam on; the panel gets 0 as lParam whatever came in.
    return mPanel->SendMessage(WM_SHOW_TIP, wParam, 0);
}

void HelpWndToggle::PlaceToggle()
{
    // Sets the height that FirstButtonPlace centres on, so this has to run before any other button
    // is placed.
    mHeight = mToggle.GetBitmapHeight() - (IsOpen() ? 1 : 0);
    if (mToggle.GetSafeHwnd())
        PlaceAt(mToggle, 0, 0);
}

// Computes the right edge first and steps back by the button's width. With a label 300 wide, a
// toggle 100 wide and a button 20 wide, x is 280 in the right-edge layout and 104 otherwise. A
// button 20 high in a height of 26 gets y = 3.
POINT HelpWndToggle::FirstButtonPlace(const CPictBtn& button) const
{
    const int width = button.GetBitmapWidth();
    const int right = mLayoutMode == kLayoutAtRightEdge ? mWidth : mToggle.GetBitmapWidth() + kSecondSpacing + width;
    return POINT{right - width, (mHeight - button.GetBitmapHeight()) / 2};
}

void HelpWndToggle::LayoutButtons()
{
    PlaceToggle();
    if (!mSecond)
        return;
    const POINT at = FirstButtonPlace(*mSecond);
    PlaceAt(*mSecond, at.x, at.y);
}

// Changes only the button's state; mToggleState keeps the fold, so the label still knows whether
// it is open.
void HelpWndToggle::SetPressed()
{
    mToggle.SetState(1);
    Invalidate(TRUE);
}

void HelpWndToggle::Toggle()
{
    // Either folded state turns into open, while open turns into kFoldedToggled, not the
    // kFoldedNew that SetOpen(false) uses. The buttons are not placed again here.
    mToggleState = mToggleState == kOpen ? kFoldedToggled : kOpen;
    mToggle.SetState(mToggleState == kOpen ? 0 : 8);
    Invalidate(TRUE);
}

void HelpWndToggle::SetCaptionId(UINT id)
{
    // Asked for on each call, so setting the same caption again picks up a changed font.
    CFont* font = AskPanelCaptionFont();
    mCaptionId = id;
    if (mToggle.GetSafeHwnd())
        mToggle.SetCaptionId(id, font);
}

void HelpWndToggle::SetOpen(bool open)
{
    mToggleState = open ? kOpen : kFoldedNew;
    mToggle.SetState(mToggleState);
}

// Bypasses mToggleState, so the fold state and the height stay as they were.
void HelpWndToggle::SetButtonState(int state) { mToggle.SetState(state); }

void HelpWndToggle::SetTipId(int id) { mToggle.SetTipIds(id, 0, false); }

// Only stores the wish; the button is shown or hidden at the next paint.
void HelpWndToggle::ShowSecondButton(bool show) { mShowSecond = show; }

// Clears the strip to white and, for a folded label with no button beside the toggle, draws a bar
// in the free space. Brush and pen come from the panel if it is a FoldRuleSource; other panels get
// no bar.
void HelpWndToggle::PaintStrip(CDC& dc, bool buttonBesideToggle)
{
    RECT client;
    GetClientRect(&client);
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(&client);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (IsOpen() || buttonBesideToggle)
        return;
    auto* source = dynamic_cast<FoldRuleSource*>(mPanel);
    if (!source)
        return;
    // With a toggle picture 100 by 26 and a client width of 300, middle is 13 and the bar's
    // rectangle runs from (105, 11) to (296, 16).
    const int toggleWidth = mToggle.GetBitmapWidth();
    const int middle = mToggle.GetBitmapHeight() / 2;
    CBrush* previousBrush = source->GetRuleBrush() ? dc.SelectObject(source->GetRuleBrush()) : nullptr;
    CPen* previousPen = source->GetRulePen() ? dc.SelectObject(source->GetRulePen()) : nullptr;
    dc.Rectangle(toggleWidth + 5, middle - 2, client.right - 4, middle + 3);
    // The panel's brush and pen are taken out of the device context again, so it does not hold on
    // to objects that belong to the panel.
    if (previousBrush)
        dc.SelectObject(previousBrush);
    if (previousPen)
        dc.SelectObject(previousPen);
}

void HelpWndToggle::OnPaint()
{
    CPaintDC dc(this);
    const bool secondShown = mSecond && mShowSecond;
    PaintStrip(dc, secondShown);
    // Visibility follows mShowSecond here, which is where a call to ShowSecondButton takes effect.
    if (mSecond)
        mSecond->ShowWindow(mShowSecond ? SW_SHOW : SW_HIDE);
}

void HelpWndToggle::OnMouseMove(UINT flags, CPoint point) { CQVWnd::OnMouseMove(flags, point); }

// ---- SegmentLabel, PhraseMeaningLabel ----

SegmentLabel::SegmentLabel(CWnd* panel) : HelpWndToggle(panel) { CreateButtons(); }

void SegmentLabel::CreateButtons()
{
    MakeToggle("ID_BTN_GRAM", lessonids::kTipSegmentMeaning, lessonids::kPlainSegmentToggle, lessonids::kCaptionGrammar,
               0);
    MakeSecondButton("ID_BTN_STY_CURSEG_RES.BMP", "ID_BTN_STY_CURSEG_SEL.BMP", "ID_BTN_STY_CURSEG_DIS.BMP",
                     lessonids::kTipCurrentSegment, ID_PLAY_SEGMENT_BUTTON);
}

PhraseMeaningLabel::PhraseMeaningLabel(CWnd* panel) : HelpWndToggle(panel) { CreateButtons(); }

void PhraseMeaningLabel::CreateButtons()
{
    // No second button is made, so mSecond stays null and a folded label has room for the bar.
    MakeToggle("ID_BTN_HLP", lessonids::kTipPhraseToggle, lessonids::kPhraseToggle, lessonids::kCaptionPhrase, 2);
}

// ---- GrammerLabel ----

BEGIN_MESSAGE_MAP(GrammerLabel, HelpWndToggle)
ON_COMMAND(lessonids::kGrammarPress, OnPressCommand)
END_MESSAGE_MAP()

GrammerLabel::GrammerLabel(CWnd* panel, bool makeButtons) : HelpWndToggle(panel)
{
    // The sound labels pass false and create their own set from their own constructors; otherwise
    // they would also get the word-tool button and the right-edge layout.
    if (makeButtons)
        CreateButtons();
}

void GrammerLabel::CreateButtons()
{
    mLayoutMode = kLayoutAtRightEdge;
    MakeToggle("ID_BTN_GRAM", lessonids::kTipGrammarToggle, lessonids::kGrammarToggle, lessonids::kCaptionGrammar, 0);
    MakeSecondButton("ID_WORDTOOL_RES.BMP", "ID_WORDTOOL_SEL.BMP", "", lessonids::kTipWordTool,
                     lessonids::kWordToolButton);
}

void GrammerLabel::PressSecondButton()
{
    // The sound labels derive from this class but have no second button, so pressing and releasing
    // must do nothing there.
    if (!mSecond)
        return;
    mSecond->SetState(1);
    mSecond->Repaint();
}

void GrammerLabel::ReleaseSecondButton()
{
    if (!mSecond)
        return;
    mSecond->SetState(0);
    mSecond->Repaint();
}

void GrammerLabel::OnPressCommand() { SetPressed(); }

// ---- ToggleWithSoundLabel ----

BEGIN_MESSAGE_MAP(ToggleWithSoundLabel, GrammerLabel)
ON_WM_PAINT()
END_MESSAGE_MAP()

ToggleWithSoundLabel::ToggleWithSoundLabel(CWnd* panel) : GrammerLabel(panel, false) {}

// Runs before the base destructor destroys the label window, so the sound buttons go while their
// parent still exists.
ToggleWithSoundLabel::~ToggleWithSoundLabel()
{
    mCurrent.reset();
    mNext.reset();
    mContinuous.reset();
    mNextRtl.reset();
    mContinuousRtl.reset();
}

void ToggleWithSoundLabel::MakeSoundRow(const SoundButtonSetup (&row)[5])
{
    // The slot order must match the order of the setup rows: current, next, continuous, then the
    // right-to-left versions of next and continuous.
    std::unique_ptr<CPictBtn>* slots[5] = {&mCurrent, &mNext, &mContinuous, &mNextRtl, &mContinuousRtl};
    CWnd* main = AfxGetMainWnd();
    for (int i = 0; i < 5; ++i) {
        const SoundButtonSetup& setup = row[i];
        auto button = std::make_unique<CPictBtn>();
        // A button that cannot be created leaves its slot null, and the later loops pass over it.
        // The style has no WS_VISIBLE; layout and painting decide which buttons appear.
        if (!button->Create(setup.name, 0, RECT{0, 0, 0, 0}, this, main, 0))
            continue;
        const std::string checked = setup.checkedPicture ? Picture(setup.group, "_CHK.BMP") : std::string();
        button->LoadBitmaps(Picture(setup.group, "_RES.BMP").c_str(), Picture(setup.group, "_SEL.BMP").c_str(), "",
                            Picture(setup.group, "_DIS.BMP").c_str(), checked.c_str(), "", 15, mPictureIndex);
        button->SetButtonMode(3);
        button->SetTipIds(setup.tip, setup.tip, false);
        button->SetClickMessages(0, setup.command, 0);
        button->SetState(0);
        *slots[i] = std::move(button);
    }
}

// The next and continuous buttons exist once for each direction, and exactly one pair is shown.
// The current button serves both directions, so it is not touched here.
void ToggleWithSoundLabel::ShowRowOfDirection(bool rightToLeft)
{
    for (CPictBtn* button : {mNext.get(), mContinuous.get()})
        if (button)
            button->ShowWindow(rightToLeft ? SW_HIDE : SW_SHOW);
    for (CPictBtn* button : {mNextRtl.get(), mContinuousRtl.get()})
        if (button)
            button->ShowWindow(rightToLeft ? SW_SHOW : SW_HIDE);
}

void ToggleWithSoundLabel::LayoutButtons()
{
    PlaceToggle();
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    CPictBtn* row[3] = {mCurrent.get(), mNext.get(), mContinuous.get()};
    // Right to left, the order on screen is mirrored: continuous, next, current from left to
    // right.
    if (rightToLeft) {
        row[0] = mContinuousRtl.get();
        row[1] = mNextRtl.get();
        row[2] = mCurrent.get();
    }
    // The first button sits where the second button of a plain label would; the others follow it.
    // A row that would pass the label's right edge starts further left, but not over the toggle.
    int rowWidth = -kSoundSpacing;
    // Starting at minus one gap cancels the gap counted after the last button: three buttons 20
    // wide give -3 + 3 * 23 = 66.
    for (CPictBtn* button : row)
        if (button)
            rowWidth += button->GetBitmapWidth() + kSoundSpacing;
    int x = 0;
    int top = 0;
    bool first = true;
    for (CPictBtn* button : row) {
        if (!button)
            continue;
        if (first) {
            const POINT at = FirstButtonPlace(*button);
            // In the right-edge layout, with a label 300 wide, a toggle 100 wide and three buttons
            // 20 wide, min(280, 234) gives 234, and the buttons stand at 234, 257 and 280. In the
            // layout after the toggle, the first place and the lower bound are both 104, so the
            // row starts there.
            x = std::max(std::min<int>(at.x, mWidth - rowWidth), mToggle.GetBitmapWidth() + kSecondSpacing);
            top = at.y;
            first = false;
        }
        PlaceAt(*button, x, top);
        x += button->GetBitmapWidth() + kSoundSpacing;
    }
    ShowRowOfDirection(rightToLeft);
}

void ToggleWithSoundLabel::SetSoundButtonStates(int state, bool enableOthers)
{
    if (mCurrent)
        mCurrent->SetState(state);
    // Sets the buttons of both directions, hidden ones included, so a change of direction does not
    // bring up an outdated state.
    for (CPictBtn* button : {mNext.get(), mContinuous.get(), mNextRtl.get(), mContinuousRtl.get()})
        if (button)
            button->SetState(enableOthers ? 0 : 4);
}

// Differs from the base version in looking at mCurrent, since these labels have no mSecond. The
// direction is asked for again at each paint, so the visible pair follows the current title.
void ToggleWithSoundLabel::OnPaint()
{
    CPaintDC dc(this);
    const bool currentShown = mCurrent && mShowSecond;
    PaintStrip(dc, currentShown);
    if (mCurrent)
        mCurrent->ShowWindow(mShowSecond ? SW_SHOW : SW_HIDE);
    ShowRowOfDirection(AskTitleDirection().rightToLeft);
}

// ---- SegSoundLabel, WordSoundLabel ----

SegSoundLabel::SegSoundLabel(CWnd* panel) : ToggleWithSoundLabel(panel) { CreateButtons(); }

void SegSoundLabel::CreateButtons()
{
    MakeToggle("ID_BTN_HLP", lessonids::kTipSegmentMeaning, lessonids::kSegSoundToggle, lessonids::kCaptionGrammar, 0);
    // The last two entries are the right-to-left counterparts of the second and third: other
    // pictures, but the same tips and commands. "PrevSegSnd" therefore still goes to the next
    // segment.
    static constexpr SoundButtonSetup kRow[5] = {
        {"SegSnd", "ID_BTN_STY_CURSEG", false, lessonids::kTipCurrentSegment, ID_PLAY_SEGMENT_BUTTON},
        {"NextSegSnd", "ID_BTN_STY_NXTSEG", false, lessonids::kTipNextSegment, ID_LESSON_NEXT_SEGMENT},
        {"ContSegSnd", "ID_BTN_STY_ALLSEG", false, lessonids::kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
        {"PrevSegSnd", "ID_BTN_STY_PREVSEG", false, lessonids::kTipNextSegment, ID_LESSON_NEXT_SEGMENT},
        {"ArabicContSnd", "ID_BTN_STY_ALLSEG_ARAB", false, lessonids::kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
    };
    MakeSoundRow(kRow);
}

WordSoundLabel::WordSoundLabel(CWnd* panel) : ToggleWithSoundLabel(panel) { CreateButtons(); }

void WordSoundLabel::CreateButtons()
{
    MakeToggle("ID_BTN_HLP", lessonids::kTipWordMeaning, lessonids::kWordSoundToggle, lessonids::kCaptionGrammar, 0);
    // MakeToggle sets only the first tip and passes 0 for the second, so this call has to come
    // after it.
    mToggle.SetTipIds(lessonids::kTipWordMeaning, lessonids::kTipWordExplanation, false);
    // Only the current-word button has a checked picture. As in the segment row, the right-to-left
    // entries repeat the commands of the second and third.
    static constexpr SoundButtonSetup kRow[5] = {
        {"WordSnd", "ID_BTN_STY_CURWORD", true, lessonids::kTipCurrentWord, ID_PLAY_WORD_BUTTON},
        {"NextWordSnd", "ID_BTN_STY_NXTWORD", false, lessonids::kTipNextWord, ID_LESSON_NEXT_WORD},
        {"ContWordSnd", "ID_BTN_STY_ALLWORD", false, lessonids::kTipAllWords, ID_LESSON_PLAY_WORDS_TO_END},
        {"PrevWordSnd", "ID_BTN_STY_PREVSEG", false, lessonids::kTipNextWord, ID_LESSON_NEXT_WORD},
        {"ArabicContWordSnd", "ID_BTN_STY_ALLSEG_ARAB", false, lessonids::kTipAllWords, ID_LESSON_PLAY_WORDS_TO_END},
    };
    MakeSoundRow(kRow);
}
