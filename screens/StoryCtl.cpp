/*
 * Runs a control bar with step and play buttons for segments and words, a position counter, a
 * slow-sound toggle and a pair of zoom buttons. CreateCtl makes the controls, puts them in the
 * state without sound and lays them out; each MoveTo lays them out again for the new width. The
 * reading direction of the title decides which of the mirrored buttons are used, in what order
 * they stand and which commands the arrows carry. UpdateNavButtons then sets button states and
 * counter text from the position it is given, comparing the word flag with one remembered for all
 * bars.
 */
#include "screens/StoryCtl.h"

#include "foundation/AppGlobals.h"
#include "foundation/LanguageModule.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Paint.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/resource.h"  // ID_PLAY_CURRENT_SEGMENT
#include "shell/ColorScheme.h"

#include <algorithm>
#include <cstdio>

namespace {
using lessonids::kTipAllSegments;
using lessonids::kTipAllWords;
using lessonids::kTipCurrentWord;
using lessonids::kTipGoToSegment;
using lessonids::kTipNextSegment;
using lessonids::kTipNextWord;
using lessonids::kTipPlaySegment;
using lessonids::kTipSlowSound;
constexpr int kPrevSegTip = 35234;
constexpr int kPrevWordTip = 35251;
constexpr int kMagnifyTip = 35795;
constexpr int kShrinkTip = 35796;
constexpr int kCounterHeight = 20;
// Marks that no update has happened yet, so that the next UpdateNavButtons finds a changed flag
// and sets the word buttons.
constexpr int kUnsetWordFlag = 1000;

// The word-playable flag of the last update, one for all story bars.
int& SharedWordFlag()
{
    static int flag = kUnsetWordFlag;
    return flag;
}

}  // namespace

BEGIN_MESSAGE_MAP(StoryCtl, ControlsWindow)
ON_WM_PAINT()
END_MESSAGE_MAP()

StoryCtl::StoryCtl()
{
    mCounterFormat = "%d - %d";
    ResourceLayoutInfo layout;
    FillBarLayoutInfo(layout);
    mCounterWidth = layout.Int(ResourceLayoutInfo::kCounterWidth);
}

StoryCtl::~StoryCtl() = default;

void StoryCtl::ResetSharedWordFlag() { SharedWordFlag() = kUnsetWordFlag; }

// The grey index and the counter parts are prepared first because the buttons and the counter use
// them. MoveTo comes last, since its layout returns early until the counter and the zoom buttons
// exist.
BOOL StoryCtl::CreateCtl(CWnd* owner, const RECT& rect)
{
    const bool wide = GetEditionCode() >= 500;
    // The margin is added above and below the counter height of 20, so the bar is 26 high for
    // edition codes from 500 up and 20 otherwise.
    mMargin = wide ? 3 : 0;
    if (!Create(owner, wide ? 0 : 1, false))
        return FALSE;
    mButtonBackgroundIndex = GetSchemeGreyIndex();
    mCounterParts.Prepare(SchemeInUse());
    MakeButtons(owner);
    MakeCounter(owner);
    // SetSoundAvailable returns at once if nothing changes. Starting from true makes the call with
    // 0 do its full work and put the new buttons in their state without sound.
    mSoundAvailable = true;
    SetSoundAvailable(0);
    mWidth = rect.right - rect.left;
    mHeight = 2 * mMargin + kCounterHeight;
    MoveTo(rect);
    return TRUE;
}

// The step buttons come from a table, and those in it report to the owner. Because of the &= form
// a failed button does not stop the loop: the remaining ones are still made, and the result is
// false.
bool StoryCtl::MakeButtons(CWnd* owner)
{
    struct Row {
        BarButton* button;
        BarPictures pictures;
        int tip;
        UINT command;
    };
    const BarPictures allRtl = StatePictures("STY_ALLSEG_ARAB");
    const Row rows[] = {
        {&mPrevSeg, StatePictures("STY_PREVSEG"), kPrevSegTip, ID_LESSON_PREVIOUS_SEGMENT},
        {&mCurSeg, StatePictures("STY_CURSEG"), kTipPlaySegment, ID_PLAY_SEGMENT_BUTTON},
        {&mNextSeg, StatePictures("STY_NXTSEG"), kTipNextSegment, ID_LESSON_NEXT_SEGMENT},
        {&mAllSeg, StatePictures("STY_ALLSEG"), kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
        {&mAllSegRtl, allRtl, kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
        {&mPrevWord, StatePictures("STY_PREVWORD"), kPrevWordTip, ID_LESSON_PREVIOUS_WORD},
        {&mCurWord, StatePictures("STY_CURWORD", true), kTipCurrentWord, ID_LESSON_PLAY_WORD},
        {&mNextWord, StatePictures("STY_NXTWORD"), kTipNextWord, ID_LESSON_NEXT_WORD},
        {&mAllWord, StatePictures("STY_ALLWORD"), kTipAllWords, ID_LESSON_PLAY_WORDS_TO_END},
        {&mAllWordRtl, allRtl, kTipAllWords, ID_LESSON_PLAY_WORDS_TO_END},
    };
    bool made = true;
    BarButtonSetup slow{
        "", WS_VISIBLE, 0, StatePictures("SLO_TOGGLE", true), kTipSlowSound, ID_LESSON_TOGGLE_SLOW_SOUND, 2, false};
    made &= MakeBarButton(mSlow, slow, this, owner, mButtonBackgroundIndex);
    mSlow.SetRightClickCommands(0, ID_SHOW_SLOW_PALETTE);
    for (const Row& row : rows) {
        BarButtonSetup setup{"", WS_VISIBLE, 0, row.pictures, row.tip, row.command, 3, true};
        // Among the buttons in the table, only this one gets an id of its own.
        if (row.button == &mCurSeg)
            setup.id = kCurrentSegmentId;
        made &= MakeBarButton(*row.button, setup, this, owner, mButtonBackgroundIndex);
        row.button->SetShownFlag(true);
    }
    mAllWord.SetRightClickCommands(0, ID_LESSON_WORD_SPACE_PALETTE);

    // Magnify and shrink are tied to the main window instead of the owner. They are made without
    // WS_VISIBLE, and SetZoomed later shows at most one of them.
    CWnd* main = AfxGetMainWnd();
    mMagnify = std::make_unique<BarButton>();
    mShrink = std::make_unique<BarButton>();
    BarButtonSetup magnify{
        "", 0,    0, BarPictures{"ID_MAGNIFY_RES.BMP", "ID_MAGNIFY_SEL.BMP", "", "", ""}, kMagnifyTip, ID_VIEW_ZOOM_ON,
        0,  false};
    BarButtonSetup shrink{"",         0,
                          0,          BarPictures{"ID_SHRINK_RES.BMP", "ID_SHRINK_SEL.BMP", "", "", ""},
                          kShrinkTip, ID_VIEW_READING_UNZOOMED,
                          0,          false};
    made &= MakeBarButton(*mMagnify, magnify, this, main, mButtonBackgroundIndex);
    made &= MakeBarButton(*mShrink, shrink, this, main, mButtonBackgroundIndex);
    return made;
}

void StoryCtl::MakeCounter(CWnd* owner)
{
    mCounter = mCounterParts.Create(this, owner, kTipGoToSegment, kTipGoToSegment, false);
    mCounter->SetButtonRect(RECT{0, 0, mCounterWidth, kCounterHeight});
}

std::array<BarButton*, 10> StoryCtl::StepButtons()
{
    return {&mPrevSeg,  &mCurSeg,  &mNextSeg,  &mAllSeg,  &mAllSegRtl,
            &mPrevWord, &mCurWord, &mNextWord, &mAllWord, &mAllWordRtl};
}

// The bottom of the given rectangle is ignored: the height always follows from the margin and the
// counter. The buttons are laid out afterwards because LayoutButtons reads the new client size.
void StoryCtl::MoveTo(const RECT& rect)
{
    CQVWnd::MoveTo(RECT{rect.left, rect.top, rect.right, rect.top + 2 * mMargin + kCounterHeight});
    LayoutButtons();
}

// Only the value 1 counts as available. State 4 marks a button that cannot be used at present, 0
// one in its normal state.
void StoryCtl::SetSoundAvailable(int value)
{
    const bool available = value == 1;
    if (available == mSoundAvailable)
        return;
    mSoundAvailable = available;
    for (BarButton* button : StepButtons())
        button->SetButtonMode(available ? 3 : 0);
    ShowButton(mSlow, available);
    mCurSeg.SetState(available ? 0 : 4);
    mCurWord.SetState(available ? 0 : 4);

    const bool rightToLeft = AskTitleDirection().rightToLeft;
    BarButton* shown[] = {&mNextSeg, &mNextWord, &mAllSeg, &mAllWord};
    BarButton* hidden[] = {&mPrevSeg, &mPrevWord, &mAllSegRtl, &mAllWordRtl};
    // Both arrays hold four buttons in matching order, so one swap serves the other direction. The
    // first two entries of shown are then the arrows that lead forward in the title's direction.
    if (rightToLeft)
        std::swap(shown, hidden);
    for (BarButton* button : hidden)
        ShowButton(*button, false);
    for (BarButton* button : shown)
        ShowButton(*button, true);
    shown[0]->SetState(0);
    shown[1]->SetState(0);
}

// The arrow buttons keep their places and pictures but change their meaning. In a right-to-left
// title mPrevSeg carries the command and tip for the next segment, because forward is to the left.
// LayoutButtons calls this each time, so a change of direction takes effect with the next layout.
void StoryCtl::ApplyDirectionCommands(bool rightToLeft)
{
    mCounterFormat = "%d - %d";
    if (!rightToLeft) {
        SetTipAndCommand(mPrevSeg, kPrevSegTip, ID_LESSON_PREVIOUS_SEGMENT);
        SetTipAndCommand(mNextSeg, kTipNextSegment, ID_LESSON_NEXT_SEGMENT);
        SetTipAndCommand(mPrevWord, kPrevWordTip, ID_LESSON_PREVIOUS_WORD);
        SetTipAndCommand(mNextWord, kTipNextWord, ID_LESSON_NEXT_WORD);
        return;
    }
    SetTipAndCommand(mPrevSeg, kTipNextSegment, ID_LESSON_NEXT_SEGMENT);
    SetTipAndCommand(mNextSeg, kPrevSegTip, ID_LESSON_PREVIOUS_SEGMENT);
    SetTipAndCommand(mPrevWord, kTipNextWord, ID_LESSON_NEXT_WORD);
    SetTipAndCommand(mNextWord, kPrevWordTip, ID_LESSON_PREVIOUS_WORD);
}

// Places the buttons from left to right, each centred in the bar's height, and returns the right
// edge of the last one without a gap after it. From x = 10 with gap 4, three buttons 20 wide start
// at 10, 34 and 58, and the result is 78. An empty list returns x.
int StoryCtl::PlaceGroup(std::initializer_list<BarButton*> buttons, int x, int gap, int barHeight)
{
    int right = x;
    for (BarButton* button : buttons) {
        PlaceButton(*button, x, (barHeight - ButtonHeight(*button)) / 2);
        right = x + ButtonWidth(*button);
        x = right + gap;
    }
    return right;
}

void StoryCtl::LayoutButtons()
{
    // A move can arrive before the controls are made; there is nothing to place then.
    if (!mCounter || !mMagnify)
        return;
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    ShowButton(mPrevSeg, false);
    ShowButton(mPrevWord, false);
    int gap = 4;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A bar too narrow for every button with one-pixel gaps leaves out the bookmark bar, then the
    // magnify and shrink buttons, instead of laying buttons over each other.
    const int rowWidth = ButtonWidth(mSlow) + ButtonWidth(mCurSeg) + ButtonWidth(mNextSeg) + ButtonWidth(mAllSeg) +
                         mCounterWidth + ButtonWidth(mCurWord) + ButtonWidth(mNextWord) + ButtonWidth(mAllWord);
    constexpr int kTightest = 13;  // (spare - 8) / 5 gives gaps of one pixel
    bool companion = mCompanion != nullptr;
    bool zoom = true;
    // Captures by reference, so each call reckons with the current values of companion and zoom.
    // That is why the second test below already counts the room gained by dropping the bookmark
    // bar.
    const auto spareOf = [&] {
        return width - rowWidth - (zoom ? ButtonWidth(*mMagnify) : 0) - (companion ? mCompanion->GetBarWidth() : 0);
    };
    if (companion && spareOf() < kTightest)
        companion = false;
    if (spareOf() < kTightest)
        zoom = false;
    const int spare = spareOf();
    const int companionWidth = companion ? mCompanion->GetBarWidth() : 0;
    const int zoomWidth = zoom ? ButtonWidth(*mMagnify) : 0;
    // g is the space between groups and gap the space within one. A spare width of 82 gives g = 10
    // with gap 4. At 36 the first formula gives 0, so gap falls to 1 and g becomes (36 - 8) / 5 =
    // 5. The lower limit of 1 covers a negative spare width.
    int g = (spare - 32) / 5;
    if (g < 1) {
        gap = 1;
        g = std::max((spare - 8) / 5, 1);
    }

    const int zoomRight = client.right - gap;
    // Both zoom buttons get the same right edge, because no more than one of them is visible at a
    // time.
    for (BarButton* zoomButton : {mMagnify.get(), mShrink.get()}) {
        zoomButton->ChangeParent(this);
        PlaceButton(*zoomButton, zoomRight - ButtonWidth(*zoomButton), (height - ButtonHeight(*zoomButton)) / 2);
    }
    if (mCompanion) {
        // The bar is made the parent before the move, since x is counted in this bar's client
        // area.
        mCompanion->SetParentWnd(this);
        const int x = client.right - gap - zoomWidth - g - companionWidth;
        mCompanion->MoveTo(POINT{x, (height - mCompanion->GetBarHeight()) / 2});
        mCompanion->Show(companion ? SW_SHOW : SW_HIDE);
    }
    // Must be set before SetZoomed, which reads it to decide whether either zoom button may
    // appear.
    mZoomRoom = zoom;
    SetZoomed(mZoomed);
    ApplyDirectionCommands(rightToLeft);

    PlaceButton(mSlow, g / 2, (height - ButtonHeight(mSlow)) / 2);
    int x = g / 2 + ButtonWidth(mSlow) + g;
    int right = 0;
    // Right to left, the group is mirrored: the play-all button stands leftmost, then the arrow,
    // then the current segment. mPrevSeg was hidden at the start of the method and is brought back
    // only in this branch; the word group below works the same way.
    if (rightToLeft) {
        ShowButton(mNextSeg, false);
        ShowButton(mAllSeg, false);
        ShowButton(mAllSegRtl, true);
        ReturnToRow(mPrevSeg);
        right = PlaceGroup({&mAllSegRtl, &mPrevSeg, &mCurSeg}, x, gap, height);
    } else {
        ShowButton(mAllSegRtl, false);
        right = PlaceGroup({&mCurSeg, &mNextSeg, &mAllSeg}, x, gap, height);
    }
    x = right + g;
    mCounter->SetButtonRect(
        RECT{x, (height - kCounterHeight) / 2, x + mCounterWidth, (height - kCounterHeight) / 2 + kCounterHeight});
    mCounter->ShowWindow(SW_SHOW);
    mCounter->SetTextPos(0, 2);
    x += mCounterWidth + g;
    if (rightToLeft) {
        ShowButton(mNextWord, false);
        ShowButton(mAllWord, false);
        ShowButton(mAllWordRtl, true);
        ReturnToRow(mPrevWord);
        right = PlaceGroup({&mAllWordRtl, &mPrevWord, &mCurWord}, x, gap, height);
    } else {
        ShowButton(mAllWordRtl, false);
        right = PlaceGroup({&mCurWord, &mNextWord, &mAllWord}, x, gap, height);
    }
    // The recorded width ends at the last word button and leaves out the bookmark bar and the zoom
    // buttons.
    mWidth = right;
}

// The wish is stored before the test, so a call made before the buttons exist takes effect at the
// first layout. Without room both buttons stay hidden, but mZoomed is kept for a wider bar.
void StoryCtl::SetZoomed(bool zoomed)
{
    mZoomed = zoomed;
    if (!mMagnify || !mShrink)
        return;
    ShowButton(*mShrink, zoomed && mZoomRoom);
    ShowButton(*mMagnify, !zoomed && mZoomRoom);
}

// While there is no sound, only a return to state 0 gets through.
void StoryCtl::SetIfSound(BarButton& button, int state)
{
    if (!mSoundAvailable && state != 0)
        return;
    button.SetState(state);
}

// An edge of 1 means there is nothing further on, -1 nothing further back, and other values leave
// both arrows usable. Right to left the arrows have exchanged commands, so edge 1 turns off prev
// instead of next, and the play-all button is left alone.
void StoryCtl::ArrowStates(int edge, bool rightToLeft, BarButton& prev, BarButton& next, BarButton& all)
{
    if (rightToLeft) {
        prev.SetState(edge == 1 ? 4 : 0);
        next.SetState(edge == -1 ? 4 : 0);
        return;
    }
    prev.SetState(edge == -1 ? 4 : 0);
    next.SetState(edge == 1 ? 4 : 0);
    all.SetState(edge == 1 ? 4 : 0);
}

void StoryCtl::UpdateNavButtons(StoryNavState state)
{
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    const int playable = state.wordPlayable;
    const int s = playable && mSoundAvailable ? 0 : 4;
    const int t = mSoundAvailable ? 0 : 4;
    int& remembered = SharedWordFlag();
    // With the same edge and the same flag only the counter needs new text, which spares the
    // buttons needless state changes.
    if (state.segmentEdge == kEdgeUnchanged && playable == remembered) {
        SetCounterText(state.wordOffset, state.segment);
        return;
    }
    bool wordButtons = playable != remembered;
    int edge = state.segmentEdge;
    // An edge raised by 100 asks for a full refresh as well: 99, 100 and 101 stand for -1, 0 and
    // 1. The segment buttons are set, the word buttons are forced, and the plain edge is left for
    // ArrowStates.
    if (edge > 10) {
        mCurSeg.SetState(t);
        mAllSeg.SetState(t);
        mAllSegRtl.SetState(t);
        edge -= 100;
        wordButtons = true;
    }
    if (wordButtons) {
        mCurWord.SetState(s);
        if (!mSoundAvailable)
            mAllWord.SetState(4);
        mAllWordRtl.SetState(s);
        // remembered refers to the shared flag, so this assignment counts for all story bars.
        remembered = playable;
    }
    ArrowStates(edge, rightToLeft, mPrevSeg, mNextSeg, mAllSeg);
    ArrowStates(state.wordEdge, rightToLeft, mPrevWord, mNextWord, mAllWord);
    SetCounterText(state.wordOffset, state.segment);
}

// The positions count from zero and are shown from one, segment first: segment 2 with word offset
// 4 reads "3 - 5". The format must take exactly two integers in that order.
void StoryCtl::SetCounterText(int wordOffset, int segment)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), mCounterFormat.c_str(), segment + 1, wordOffset + 1);
    mCounterText = text;
    mCounterParts.ShowText(text);
}

void StoryCtl::SetSlowSoundState(bool slow)
{
    mSlowState = slow ? 1 : 0;
    mSlow.SetCheck(slow ? 1 : 0);
    mSlow.SetState(slow ? 8 : 0);
    mSlow.Repaint();
}

// Starts from the counter's height, so the result is never above 20. The zoom buttons are tested
// for null because they exist only after MakeButtons.
int StoryCtl::GetMinButtonHeight() const
{
    int smallest = kCounterHeight;
    for (const BarButton* b : {&mSlow, &mPrevSeg, &mCurSeg, &mNextSeg, &mAllSeg, &mAllSegRtl, &mPrevWord, &mCurWord,
                               &mNextWord, &mAllWord, &mAllWordRtl})
        smallest = std::min(smallest, ButtonHeight(*b));
    if (mMagnify)
        smallest = std::min(smallest, ButtonHeight(*mMagnify));
    if (mShrink)
        smallest = std::min(smallest, ButtonHeight(*mShrink));
    return smallest;
}

void StoryCtl::OnPaint()
{
    // The paint context is made even when nothing is drawn: it validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (mBackgroundKind == kNoBackground)
        return;
    RECT client;
    GetClientRect(&client);
    CBrush grey(RGB(0xCC, 0xCC, 0xCC));
    dc.FillRect(&client, &grey);
}
