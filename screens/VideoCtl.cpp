/*
 * Builds the video control bar and keeps the place, visibility, state, tip and command of its
 * buttons in step with layout kind, media mode and title direction. CreateCtl makes the buttons
 * and the counter once; afterwards SetLayoutKind and SetMediaMode choose what is shown and usable,
 * and LayoutButtons computes positions. Every layout starts from the plain row of LayoutRow; the
 * wider kinds then shift that row to make room for the counter. Mirrored titles swap roles between
 * existing objects, so code that means "previous" or "next" goes through PreviousObject and
 * NextObject.
 */
#include "screens/VideoCtl.h"

#include "foundation/AppGlobals.h"
#include "foundation/LanguageModule.h"
#include "platform/framework/WinApp.h"
#include "platform/resource/Resources.h"
#include "screens/BarMessages.h"
#include "screens/LessonPanelIds.h"
#include "shell/resource.h"  // ID_PLAY_CURRENT_SEGMENT
#include "shell/ColorScheme.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

namespace {
constexpr int kPrevVideoTip = 35254;
constexpr int kCurVideoTip = 35255;
constexpr int kCurPictureTip = 35276;
constexpr int kNextVideoTip = 35256;
constexpr int kAllVideoTip = 35257;
constexpr int kPrevPictureTip = 35274;
constexpr int kNextPictureTip = 35275;
constexpr int kMagnifyTip = 35484;
constexpr int kShrinkTip = 35485;
constexpr int kCompactMagnifyTip = 35794;
constexpr int kCompactShrinkTip = 35793;
constexpr int kCounterHeight = 20;
constexpr DWORD kVideoButtonStyle = WS_VISIBLE | 0xB;
constexpr int kWebEdition = 400;

BarPictures NamedPictures(const std::string& stem, bool disabled = true)
{
    // "ID_SHRINK" without a disabled picture gives ID_SHRINK_RES.BMP and ID_SHRINK_SEL.BMP and
    // leaves the other three names empty.
    return BarPictures{stem + "_RES.BMP", stem + "_SEL.BMP", "", disabled ? stem + "_DIS.BMP" : "", ""};
}
}  // namespace

VideoCtl::VideoCtl()
{
    mCompact = true;
    ResourceLayoutInfo layout;
    FillBarLayoutInfo(layout);
    // The width from the layout is kept apart from mCounterWidth, which the layouts overwrite when
    // space is short.
    mLayoutCounterWidth = layout.Int(ResourceLayoutInfo::kCounterWidth);
    mCounterWidth = mLayoutCounterWidth;
}

VideoCtl::~VideoCtl() = default;

BOOL VideoCtl::CreateCtl(CWnd* owner, POINT point)
{
    // If the window cannot be created, no button or counter is made and mCounter stays null, which
    // LayoutButtons tests.
    if (!Create(owner, 2, false))
        return FALSE;
    // Must be set before MakeButtons, which hands this index to each button.
    mButtonBackgroundIndex = GetSchemeGreyIndex();
    mCounterParts.Prepare(SchemeInUse());
    MakeButtons(owner);
    MakeCounter(owner);
    // Measured on the left-to-right objects, after they exist; the mirrored row is centred with
    // the same width.
    mRowWidth = ButtonWidth(mCur) + ButtonWidth(mNext) + ButtonWidth(mAll) + 2 * mGap;
    if (GetEditionCode() < kWebEdition) {
        mWidth = mRowWidth;
        mHeight = ButtonHeight(mAll);
    } else {
        mWidth = 240;
        mHeight = ButtonHeight(mAll) + 2 * mMargin;
    }
    MoveTo(point);
    mCompact = true;
    return TRUE;
}

void VideoCtl::MakeButtons(CWnd* owner)
{
    CWnd* main = AfxGetMainWnd();
    BarButtonSetup slow{"",
                        kVideoButtonStyle,
                        0,
                        StatePictures("SLO_TOGGLE", true),
                        lessonids::kTipSlowSound,
                        ID_LESSON_TOGGLE_SLOW_SOUND,
                        2,
                        false};
    MakeBarButton(mSlow, slow, this, owner, mButtonBackgroundIndex);
    mSlow.SetRightClickCommands(0, ID_SHOW_SLOW_PALETTE);
    struct Row {
        BarButton* button;
        const char* name;
        BarPictures pictures;
        int tip;
        UINT command;
    };
    // mCur and mCurStill share one command, as do mAll and mAllRtl, because each pair stands for
    // one action with two pictures. The tips and commands of mPrev and mNext are only starting
    // values: SetMediaMode reassigns them by role.
    const Row videoRows[] = {
        {&mPrev, "PrevVideoBtn", NamedPictures("ID_BTN_VID_PREV"), kPrevVideoTip, ID_VIDEO_PREVIOUS},
        {&mCur, "CurVideoBtn", NamedPictures("ID_CurrentVidSeg"), kCurVideoTip, ID_VIDEO_CURRENT_SEGMENT},
        {&mCurStill, "CurStillPlusVideoBtn", NamedPictures("ID_BTN_ILL_SOUND", false), kCurPictureTip,
         ID_VIDEO_CURRENT_SEGMENT},
        {&mNext, "NextVideoBtn", NamedPictures("ID_BTN_VID_NEXT"), kNextVideoTip, ID_VIDEO_NEXT},
        {&mAll, "AllVideoBtn", NamedPictures("ID_AllVideoBtn"), kAllVideoTip, ID_VIDEO_ALL_SEGMENTS},
        {&mAllRtl, "AllVideoBtn", NamedPictures("ID_ArabicAllVideoBtn"), kAllVideoTip, ID_VIDEO_ALL_SEGMENTS},
    };
    for (const Row& row : videoRows) {
        BarButtonSetup setup{row.name, kVideoButtonStyle, 0, row.pictures, row.tip, row.command, 3, true};
        MakeBarButton(*row.button, setup, this, owner, mButtonBackgroundIndex);
        row.button->SetShownFlag(true);
    }

    mMagnify = std::make_unique<BarButton>();
    mShrink = std::make_unique<BarButton>();
    // These tips and commands last until the first layout, which replaces them with those of the
    // compact or the counter layout.
    BarButtonSetup magnify{"",          kVideoButtonStyle,      0, NamedPictures("ID_MAGNIFY", false),
                           kMagnifyTip, ID_VIEW_FULL_SCREEN_ON, 0, false};
    BarButtonSetup shrink{"",         kVideoButtonStyle, 0, NamedPictures("ID_SHRINK", false),
                          kShrinkTip, ID_VIEW_THEATER,   0, false};
    MakeBarButton(*mMagnify, magnify, this, main, mButtonBackgroundIndex);
    MakeBarButton(*mShrink, shrink, this, main, mButtonBackgroundIndex);

    struct StepRow {
        std::unique_ptr<BarButton>* button;
        UINT id;
        const char* stem;
        int tip;
        UINT command;
    };
    // The mirrored step buttons repeat the ids and commands of their counterparts. mSegNextRtl has
    // the STY_PREVSEG picture but still goes to the next segment, which lies to the left in a
    // mirrored bar. mSegCur serves both directions.
    const StepRow stepRows[] = {
        {&mSegCur, 5000, "STY_CURSEG", lessonids::kTipPlaySegment, ID_PLAY_SEGMENT_BUTTON},
        {&mSegNext, 5001, "STY_NXTSEG", lessonids::kTipNextSegment, ID_LESSON_NEXT_SEGMENT},
        {&mSegAll, 5002, "STY_ALLSEG", lessonids::kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
        {&mSegAllRtl, 5002, "STY_ALLSEG_ARAB", lessonids::kTipAllSegments, ID_PLAY_CURRENT_SEGMENT},
        {&mSegNextRtl, 5001, "STY_PREVSEG", lessonids::kTipNextSegment, ID_LESSON_NEXT_SEGMENT},
    };
    for (const StepRow& row : stepRows) {
        *row.button = std::make_unique<BarButton>();
        BarButtonSetup setup{"", 0, row.id, StatePictures(row.stem), row.tip, row.command, 3, true};
        MakeBarButton(**row.button, setup, this, main, mButtonBackgroundIndex);
    }
}

void VideoCtl::MakeCounter(CWnd* owner)
{
    mCounter = mCounterParts.Create(this, owner, lessonids::kCaptionPlainSegment, lessonids::kTipGoToSegment, true);
}

std::array<BarButton*, 6> VideoCtl::VideoButtons() { return {&mPrev, &mCur, &mCurStill, &mNext, &mAll, &mAllRtl}; }

// Stores the kind and sets button states and the compact size, but places nothing; positions
// change at the next LayoutButtons.
void VideoCtl::SetLayoutKind(int kind)
{
    mLayoutKind = kind;
    mCompact = kind < 2;
    mHasLayoutKind = true;
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    CWnd* main = AfxGetMainWnd();
    const LRESULT panel = main ? main->SendMessage(WM_GET_VIDEO_STATE) : 0;
    // A panel state of 2 or more gives button state 0, anything lower 4; without a main window the
    // panel counts as 0.
    const int s = panel >= 2 ? 0 : 4;
    if (kind >= 1) {
        for (BarButton* button : VideoButtons())
            button->SetState(s);
    } else {
        // Below kind 1 all six buttons get state 4 whatever the panel reports, and only the three
        // that belong to the title's direction are shown.
        for (BarButton* button : VideoButtons())
            button->SetState(4);
        ShowButton(mPrev, rightToLeft);
        ShowButton(mAllRtl, rightToLeft);
        ShowButton(mNext, !rightToLeft);
        ShowButton(mAll, !rightToLeft);
        ShowButton(mCur, true);
    }
    // Kinds 2 and 3 keep the size the bar already has, such as one given by SetBarSize.
    if (!mCompact)
        return;
    if (GetEditionCode() >= kWebEdition) {
        mWidth = 240;
        // The 6 equals twice mMargin, so the height agrees with the one CreateCtl computed.
        mHeight = ButtonHeight(mAll) + 6;
    } else {
        mWidth = mRowWidth;
        mHeight = ButtonHeight(mAll);
    }
}

void VideoCtl::SetZoomed(bool zoomed)
{
    // Stored even before the buttons exist, because PlaceZoomButtons reads it at each layout.
    mZoomed = zoomed;
    if (!mMagnify)
        return;
    ShowButton(*mShrink, zoomed);
    ShowButton(*mMagnify, !zoomed);
}

void VideoCtl::SetMediaMode(int mode, int position)
{
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    const int s = mode == 2 ? 0 : 4;
    // From here on the code speaks of roles: for a right-to-left title, previous is the mNext
    // object and next is mPrev.
    BarButton& previous = PreviousObject(rightToLeft);
    BarButton& next = NextObject(rightToLeft);
    BarButton& all = rightToLeft ? mAllRtl : mAll;
    BarButton& otherAll = rightToLeft ? mAll : mAllRtl;
    if (position != kPositionUnchanged) {
        // Positions carrying the extra 100 are 99, 100 and 101. For 101 the current and all
        // buttons get s, then 101 - 100 = 1 marks the last segment, so next gets state 4 and
        // previous gets s.
        if (position > 10) {
            for (BarButton* button : {&mCur, &mCurStill, &mAll, &mAllRtl})
                button->SetState(s);
            position -= 100;
        }
        previous.SetState(position == -1 ? 4 : s);
        next.SetState(position == 1 ? 4 : s);
    }
    mMediaMode = mode;
    // Higher modes have changed only the states above and mMediaMode; tips, commands and
    // visibility stay as they were.
    if (mode > 2)
        return;
    const bool video = mode == 2;
    // Not reset by the other modes, so it still reads 2 after a change to pictures.
    if (video)
        mVideoMode = 2;
    const int prevTip = video ? kPrevVideoTip : kPrevPictureTip;
    const UINT prevCommand = video ? ID_VIDEO_PREVIOUS : ID_VIDEO_PREVIOUS_B;
    const int nextTip = video ? kNextVideoTip : kNextPictureTip;
    const UINT nextCommand = video ? ID_VIDEO_NEXT : ID_VIDEO_NEXT_B;
    SetTipAndCommand(previous, prevTip, prevCommand);
    SetTipAndCommand(next, nextTip, nextCommand);
    if (video) {
        ShowButton(mCur, true);
        ShowButton(all, true);
        ShowButton(mCurStill, false);
        ShowButton(otherAll, false);
        return;
    }
    // Pictures have one button for the current item and none for all; previous and next keep their
    // visibility.
    if (mode == 1) {
        ShowButton(mCurStill, true);
        ShowButton(mCur, false);
        ShowButton(mAll, false);
        ShowButton(mAllRtl, false);
        return;
    }
    // Reached for mode 0 and below. The current, next and all buttons are put in state 4 rather
    // than hidden.
    ShowButton(previous, false);
    ShowButton(mCurStill, false);
    for (BarButton* button : {&mCur, &next, &all})
        button->SetState(4);
    ShowButton(otherAll, false);
}

void VideoCtl::SetCounterText(int wordOffset, int segment)
{
    char format[64] = {};
    AfxLoadString(static_cast<UINT>(mCounterStringId), format, sizeof(format));
    char text[64] = {};
    // Both arguments count from 0 and are shown from 1: segment 2 and word offset 4 print as 3 and
    // 5. The string resource must therefore hold two int conversions, segment first.
    std::snprintf(text, sizeof(text), format, segment + 1, wordOffset + 1);
    mCounterText = text;
    mCounterParts.ShowText(text);
}

void VideoCtl::PressPrevVideoBtn()
{
    // Below kind 1 SetLayoutKind has put the row in state 4, and a press must not undo that.
    if (mLayoutKind < 1)
        return;
    PreviousObject(AskTitleDirection().rightToLeft).SetState(1);
}

void VideoCtl::PressNextVideoBtn()
{
    if (mLayoutKind < 1)
        return;
    NextObject(AskTitleDirection().rightToLeft).SetState(1);
}

void VideoCtl::SetPrevVideoBtnState(int state)
{
    if (mLayoutKind < 1)
        return;
    PreviousObject(AskTitleDirection().rightToLeft).SetState(state);
}

void VideoCtl::EnableSegmentButtons(bool first, bool second)
{
    mSegCur->SetState(first ? 0 : 4);
    // The second flag counts only together with the first: (true, false) frees the current-segment
    // button alone, and (false, true) frees none. Both directions get the same state, so a change
    // of title direction needs no new call.
    const int others = first && second ? 0 : 4;
    for (BarButton* button : {mSegNext.get(), mSegAll.get(), mSegNextRtl.get(), mSegAllRtl.get()})
        button->SetState(others);
}

void VideoCtl::StateIfSound(BarButton& button, int state)
{
    // The gate covers only the three setters that call this method; EnableSegmentButtons sets its
    // states directly.
    if (!mSoundAvailable && state != 0)
        return;
    button.SetState(state);
}

void VideoCtl::SetSegStepBtnsState(int state)
{
    StateIfSound(*mSegNext, state);
    StateIfSound(*mSegNextRtl, state);
}

void VideoCtl::SetAllSegBtnsState(int state)
{
    StateIfSound(*mSegAll, state);
    StateIfSound(*mSegAllRtl, state);
}

void VideoCtl::SetCurSegBtnState(int state) { StateIfSound(*mSegCur, state); }

void VideoCtl::LayoutButtons()
{
    // MakeCounter runs after MakeButtons, so a counter also means that the step and zoom buttons
    // dereferenced by the layouts exist.
    if (!mCounter)
        return;
    if (mCompact)
        LayoutRow();
    else
        LayoutWithCounter();
    // Has to come last, since it measures the rectangles the layout has just set.
    KeepRowClearOfZoom();
}

void VideoCtl::KeepRowClearOfZoom()
{
    constexpr int kSmallestCounter = 48;
    // Reads the button's own style bit; IsWindowVisible would also fail while the bar itself is
    // hidden.
    const auto shown = [](const CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; };
    int zoomLeft = INT_MAX;
    for (BarButton* zoom : {mMagnify.get(), mShrink.get()})
        if (zoom && shown(*zoom))
            zoomLeft = std::min<int>(zoomLeft, ButtonRect(*zoom).left - mGap);
    int rowLeft = INT_MAX;
    int rowRight = INT_MIN;
    for (BarButton* button : VideoButtons())
        if (shown(*button)) {
            const RECT rect = ButtonRect(*button);
            rowLeft = std::min<int>(rowLeft, rect.left);
            rowRight = std::max<int>(rowRight, rect.right);
        }
    // The untouched limits mean that no zoom button or no row button is shown; otherwise a row
    // ending at or before zoomLeft already fits.
    if (zoomLeft == INT_MAX || rowRight == INT_MIN || rowRight <= zoomLeft)
        return;
    // The row moves left as far as it must: into the room left of it, then into the counter's,
    // which keeps enough for its text.
    int floor = mGap;
    RECT counter = ButtonRect(*mCounter);
    const bool withCounter = shown(*mCounter);
    if (withCounter)
        floor = std::min<int>(rowLeft, counter.left + kSmallestCounter + mGap);
    // With a counter from 10 to 110, a row from 130 to 250 and zoomLeft 216, the row needs 34 and
    // may move 130 - 62 = 68, so it moves 34 to start at 96. The counter is then cut to end at 92,
    // which leaves a width of 82.
    const int shift = std::min(rowRight - zoomLeft, std::max(0, rowLeft - floor));
    // Hidden buttons move too, so that one shown later by a mode change appears in the right
    // place.
    for (BarButton* button : VideoButtons())
        ShiftButton(*button, -shift);
    mRowStart -= shift;
    if (withCounter && counter.right > rowLeft - shift - mGap) {
        counter.right = std::max<LONG>(counter.left + kSmallestCounter, rowLeft - shift - mGap);
        mCounter->SetButtonRect(counter);
        mCounterWidth = counter.right - counter.left;
    }
    Invalidate();
}

void VideoCtl::PlaceZoomButtons(int right)
{
    RECT client;
    GetClientRect(&client);
    // Both buttons take the same right-aligned place, which works because only one of them is
    // shown at a time.
    for (BarButton* zoom : {mMagnify.get(), mShrink.get()})
        PlaceButton(*zoom, right - ButtonWidth(*zoom), (client.bottom - ButtonHeight(*zoom)) / 2);
    ShowButton(*mShrink, mZoomed);
    ShowButton(*mMagnify, !mZoomed);
}

void VideoCtl::LayoutRow()
{
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    // Starts from a bare row: counter, step buttons and slow toggle are hidden here, and the
    // layouts that use them show them again.
    mCounter->ShowWindow(SW_HIDE);
    for (BarButton* button : {mMagnify.get(), mShrink.get(), mSegCur.get(), mSegNext.get(), mSegAll.get(), &mSlow})
        ShowButton(*button, false);
    SetTipAndCommand(*mMagnify, kCompactMagnifyTip, ID_SHOW_VIDEO_AREA);
    SetTipAndCommand(*mShrink, kCompactShrinkTip, ID_HIDE_VIDEO_AREA);

    // A bar 240 wide with a row of 128 starts the row at 56.
    mRowStart = (mWidth - mRowWidth) / 2;
    const int y = (mHeight - ButtonHeight(mCur)) / 2;
    ShowButton(mPrev, rightToLeft);
    ShowButton(mNext, !rightToLeft);
    int x = mRowStart;
    if (rightToLeft) {
        ShowButton(*mSegNextRtl, true);
        ShowButton(*mSegAllRtl, true);
        PlaceButton(mAllRtl, x, y);
        x += ButtonWidth(mAllRtl) + mGap;
        PlaceButton(mPrev, x, y);
        x += ButtonWidth(mPrev) + mGap;
    } else {
        // Outside the compact layout, the width of mPrev stays free in front of mCur.
        if (!mCompact)
            x += ButtonWidth(mPrev);
        ShowButton(mAllRtl, false);
        ShowButton(*mSegNextRtl, false);
        ShowButton(*mSegAllRtl, false);
    }
    PlaceButton(mCur, x, y);
    PlaceButton(mCurStill, x, y);
    // mCurStill shares the place of mCur and stays hidden after a layout until SetMediaMode with
    // mode 1 exchanges the two.
    ShowButton(mCurStill, false);
    x += ButtonWidth(mCur) + mGap;
    if (rightToLeft) {
        ShowButton(mPrev, true);
        ShowButton(mAllRtl, true);
        ShowButton(mNext, false);
        ShowButton(mAll, false);
    } else {
        ShowButton(mNext, true);
        ShowButton(mAll, true);
        ShowButton(mPrev, false);
        ShowButton(mAllRtl, false);
        PlaceButton(mNext, x, y);
        x += ButtonWidth(mNext) + mGap;
        PlaceButton(mAll, x, y);
    }
    RECT client;
    GetClientRect(&client);
    PlaceZoomButtons(client.right - mGap);
    mRightLimit = client.right - mGap;
    Invalidate();
}

void VideoCtl::LayoutWithCounter()
{
    // Supplies mRowStart and mRightLimit for the sums below and the positions that are shifted
    // afterwards; its compact zoom tips and commands are replaced at once.
    LayoutRow();
    SetTipAndCommand(*mMagnify, kMagnifyTip, ID_VIEW_FULL_SCREEN_ON);
    SetTipAndCommand(*mShrink, kShrinkTip, ID_VIEW_THEATER_BAR);
    if (mLayoutKind == 3) {
        LayoutCentredCounter();
        return;
    }
    if (mLayoutKind == 2) {
        ShowButton(*mMagnify, false);
        for (BarButton* button : {mSegCur.get(), mSegNext.get(), mSegAll.get()})
            ShowButton(*button, false);
        ShowButton(*mShrink, true);
    }
    int width = mLayoutCounterWidth;
    // If the client area is mWidth wide, the room is mRowStart + 4. A row start of 336 and a
    // counter of 160 leave 180, so d is 60. With a row start of 120 the counter drops to 100 and d
    // is 8; with 60 it takes the whole room of 64 and d is 0.
    int spare = mWidth + mRowStart - mRightLimit - width;
    int d = spare / 3;
    if (d <= 0) {
        width = 100;
        spare = mWidth + mRowStart - mRightLimit - width;
        d = spare / 3;
        if (d <= 0) {
            width = mWidth + mRowStart - mRightLimit;
            d = 0;
        }
    }
    mCounterWidth = width;
    const int top = (mHeight - kCounterHeight) / 2;
    mCounter->SetButtonRect(RECT{10, top, width + 10, top + kCounterHeight});
    mCounter->ShowWindow(SW_SHOW);
    // Moves the row's start to 2 * d + width: in the first case above to 280, a shift of -56.
    const int shift = 2 * d + width - mRowStart;
    for (BarButton* button : VideoButtons())
        ShiftButton(*button, shift);
    if (mHasLayoutKind) {
        RECT client;
        GetClientRect(&client);
        PlaceZoomButtons(client.right - 20);
    }
    Invalidate();
}

void VideoCtl::LayoutCentredCounter()
{
    const bool rightToLeft = AskTitleDirection().rightToLeft;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Uses the real client area instead of mWidth and mHeight. A client 1000 wide and a counter of
    // 160 put the counter at 420 to 580 and the start of the row at 604.
    const int left = width / 2 - mCounterWidth / 2;
    const int top = (height - kCounterHeight) / 2;
    const RECT counter{left, top, left + mCounterWidth, top + kCounterHeight};
    mCounter->SetButtonRect(counter);
    mCounter->ShowWindow(SW_SHOW);
    for (BarButton* zoom : {mMagnify.get(), mShrink.get()})
        PlaceButton(*zoom, client.right - 20 - ButtonWidth(*zoom), (height - ButtonHeight(*zoom)) / 2);
    ShowButton(*mShrink, true);
    ShowButton(*mMagnify, false);
    PlaceButton(mSlow, 20, (height - ButtonHeight(mSlow)) / 2);
    ShowButton(mSlow, true);
    const int shift = counter.right + 24 - mRowStart;
    for (BarButton* button : VideoButtons())
        ShiftButton(*button, shift);

    // Steps are placed from the counter outwards to the left, 4 apart, so steps[0] is the nearest.
    // Read from the left, the order is current, next, all, and the reverse for a right-to-left
    // title.
    int right = counter.left - ButtonWidth(mAllRtl) - 24;
    BarButton* steps[3];
    if (rightToLeft) {
        steps[0] = mSegCur.get();
        steps[1] = mSegNextRtl.get();
        steps[2] = mSegAllRtl.get();
        ShowButton(*mSegNext, false);
        ShowButton(*mSegAll, false);
    } else {
        steps[0] = mSegAll.get();
        steps[1] = mSegNext.get();
        steps[2] = mSegCur.get();
        ShowButton(*mSegNextRtl, false);
        ShowButton(*mSegAllRtl, false);
        ShowButton(mPrev, false);
        ShowButton(mAll, true);
    }
    for (BarButton* step : steps) {
        PlaceButton(*step, right - ButtonWidth(*step), (height - ButtonHeight(*step)) / 2);
        ShowButton(*step, true);
        right -= ButtonWidth(*step) + 4;
    }
    Invalidate();
}
