/*
 * Reduces the story bar to four controls and shows them according to the exercise in progress.
 * SetExerciseKind turns the kind into two row states and a click permission, then calls
 * LayoutButtons, which hides the other inherited buttons and places its own at fixed fractions of
 * the bar's width. The counter reports its clicks to this bar, which passes them to the main
 * window only while clicking is allowed.
 */
#include "screens/PronunciationStoryCtl.h"

#include "platform/framework/WinApp.h"
#include "screens/BarMessages.h"

namespace {
constexpr int kLockedCounterTip = 35126;
}

BEGIN_MESSAGE_MAP(PronunciationStoryCtl, StoryCtl)
ON_COMMAND(ID_GO_TO_SEGMENT_BUTTON, OnCounterClicked)
END_MESSAGE_MAP()

void PronunciationStoryCtl::SetExerciseKind(int kind)
{
    // Both rows start hidden and the kind then turns on what it needs. A kind outside 0 to 4
    // leaves both hidden and the click permission as it was.
    mExerciseKind = kind;
    mSentenceRow = kHidden;
    mWordRow = kHidden;
    if (kind == 0) {
        mSentenceRow = kShown;
        mWordRow = kShown;
        mCounterClickable = 1;
    } else if (kind >= 1 && kind <= 4) {
        // Kinds 1 and 3 show the word button, 2 and 4 the sentence button: kind 3 sets mWordRow
        // and leaves mSentenceRow hidden.
        const bool wordExercise = kind == 1 || kind == 3;
        (wordExercise ? mWordRow : mSentenceRow) = kShown;
        mCounterClickable = 0;
        // The kind can be set before the counter exists; the permission is stored in any case.
        if (mCounter) {
            mCounter->SetState(4);
            mCounter->SetDisabledTextColor(0);
            mCounter->SetTipIds(kLockedCounterTip, kLockedCounterTip, false);
        }
    }
    LayoutButtons();
}

void PronunciationStoryCtl::LayoutButtons()
{
    // A layout can be asked for before the controls are made; there is nothing to place then.
    if (!mCounter || !mMagnify)
        return;
    for (BarButton* button : {&mPrevSeg, &mPrevWord, mMagnify.get(), mShrink.get(), &mAllSegRtl, &mNextSeg, &mAllSeg,
                              &mAllWordRtl, &mNextWord, &mAllWord})
        ShowButton(*button, false);
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int barHeight = GetBarHeight();
    CWnd* main = AfxGetMainWnd();

    PlaceButton(mSlow, 20, (barHeight - ButtonHeight(mSlow)) / 2);
    mSlow.SetTipWindow(main);

    // Centred on the first quarter: a 30 pixel button in a 500 pixel bar starts at 125 - 15 = 110.
    PlaceButton(mCurSeg, width / 4 - ButtonWidth(mCurSeg) / 2, (barHeight - ButtonHeight(mCurSeg)) / 2);
    ShowButton(mCurSeg, mSentenceRow == kShown);
    mCurSeg.SetTipWindow(main);

    // Centred on the middle: a 60 pixel counter in a 500 pixel bar runs from 220 to 280.
    const int counterLeft = width / 2 - mCounterWidth / 2;
    const int counterTop = (barHeight - 20) / 2;
    mCounter->SetButtonRect(RECT{counterLeft, counterTop, counterLeft + mCounterWidth, counterTop + 20});
    mCounter->ShowWindow(SW_SHOW);
    mCounter->SetTextPos(0, 2);
    mCounter->SetTipWindow(main);
    // Without this the click would not reach OnCounterClicked, which checks the permission.
    mCounter->SetNotifyWindow(this);

    // Here the left edge, not the centre, lies at three quarters: 375 in a 500 pixel bar.
    PlaceButton(mCurWord, 3 * width / 4, (barHeight - ButtonHeight(mCurWord)) / 2);
    ShowButton(mCurWord, mWordRow == kShown);
    mCurWord.SetTipWindow(main);

    // The button is placed even when it is hidden, so the width is the same for every kind of
    // exercise.
    mWidth = ButtonRect(mCurWord).right;
}

void PronunciationStoryCtl::OnCounterClicked()
{
    if (!mCounterClickable)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_GO_TO_SEGMENT_BUTTON, 0);
}
