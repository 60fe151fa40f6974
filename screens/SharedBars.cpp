/*
 * Owns one set of control bars and two slider palettes and offers them to the frame through the
 * SharedBars interface. Create must run first: it makes the windows and hides the bars until a
 * screen shows them. After that the calls are passed on to the bar concerned, with small
 * conversions where its types differ. The window pointers it hands out are borrowed and end with
 * the set.
 */
#include "screens/SharedBars.h"

#include "screens/BookmarkCtl.h"
#include "screens/SliderPalettes.h"
#include "screens/StoryCtl.h"
#include "screens/VideoCtl.h"

#include "platform/window/Object.h"

// Registered by name so that the frame, which cannot link the screens, makes it by that name.
class SharedBarSet : public CObject, public SharedBars {
    // Creation by name uses the default constructor, so the set cannot take arguments there; the
    // frame and the colour scheme come with Create.
    DECLARE_DYNCREATE(SharedBarSet)

public:
    ~SharedBarSet() override
    {
        // The bookmark bar lives inside the story bar once laid out: release it first.
        mBookmark.reset();
        // Both pointers are null from here on; the bars held by value are destroyed after this
        // body.
        mStory.reset();
    }

    bool Create(CWnd* frame, QvColorScheme* scheme) override
    {
        // Results are gathered with &=, which does not stop at a failure: the remaining windows
        // are still attempted, and the answer is true only if all were made.
        bool made = mVideo.CreateCtl(frame, POINT{0, 50});
        mVideo.Show(SW_HIDE);
        made &= mBookmark->CreateCtl(frame, POINT{20, 20}) != FALSE;
        mBookmark->Show(SW_HIDE);
        // Set before the story bar is created, so the bar already has its companion during its own
        // creation.
        mStory->SetCompanion(mBookmark.get());
        // A starting place of 500 by 27 pixels; a screen that takes the bar over moves it.
        made &= mStory->CreateCtl(frame, RECT{20, 70, 520, 97}) != FALSE;
        mStory->Show(SW_HIDE);
        made &= mPlain.Create(frame, ControlsWindow::kNoBackground, false) != FALSE;
        mPlain.Show(SW_HIDE);
        RECT client{0, 0, 0, 0};
        if (frame)
            frame->GetClientRect(&client);
        // A strip 40 pixels wide. In a client area of 800 by 600 it is (125, 200, 165, 500), 300
        // pixels high.
        const RECT first{client.left + 125, client.top + 200, client.left + 165, client.bottom - 100};
        // The casts give both palettes the common base type that the list needs. Each gets its
        // colour scheme before its window is made, and both start at the same place.
        for (SliderPalette* palette : {static_cast<SliderPalette*>(&mSlow), static_cast<SliderPalette*>(&mWords)}) {
            palette->SetColorScheme(scheme);
            made &= palette->CreateCtl(frame) != FALSE;
            palette->MoveWindow(first, FALSE);
        }
        return made;
    }
    // Returned as plain CWnd pointers, so the frame can use the bars without knowing their
    // classes. It must not delete them.
    CWnd* VideoBar() override { return &mVideo; }
    CWnd* StoryBar() override { return mStory.get(); }
    CWnd* BookmarkBar() override { return mBookmark.get(); }
    CWnd* PlainBar() override { return &mPlain; }
    CWnd* SlowSoundPalette() override { return &mSlow; }
    CWnd* WordSpacingPalette() override { return &mWords; }

    void ToggleSlowSoundPalette(int slowFactor) override
    {
        if (mSlow.IsWindowVisible()) {
            mSlow.Show(SW_HIDE);
            return;
        }
        // The slider's scale is the slow factor shifted by 100: a factor of -30 gives 70 and 0
        // gives 100. It is set before the palette is shown, so it opens at the current value.
        mSlow.SetSliderValue(slowFactor + 100);
        mSlow.Show(SW_SHOW);
        // Only the stacking order changes; the flags make the four zeros count for nothing.
        mSlow.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Unlike the slow-sound palette, this one keeps its slider value and its place in the stacking
    // order.
    void ToggleWordSpacingPalette() override { mWords.Show(mWords.IsWindowVisible() ? SW_HIDE : SW_SHOW); }

    void SetStorySoundAvailable(bool available) override { mStory->SetSoundAvailable(available ? 1 : 0); }
    // Packs the arguments into the one structure that the story bar takes, with the flag as 0 or
    // 1.
    void UpdateStoryNavButtons(int wordOffset, int segment, int segmentEdge, int wordEdge, bool wordPlayable) override
    {
        StoryNavState state;
        state.wordOffset = wordOffset;
        state.segment = segment;
        state.segmentEdge = segmentEdge;
        state.wordEdge = wordEdge;
        state.wordPlayable = wordPlayable ? 1 : 0;
        mStory->UpdateNavButtons(state);
    }
    void SetStoryCounter(int wordOffset, int segment) override { mStory->SetCounterText(wordOffset, segment); }
    void SetStoryButtonState(StoryButton button, int state) override
    {
        // There is no default case, so a new StoryButton value without its own case would have no
        // effect here.
        switch (button) {
        case StoryButton::PreviousWord: mStory->SetPrevWordBtnState(state); break;
        case StoryButton::NextWord: mStory->SetNextWordBtnState(state); break;
        case StoryButton::AllWords: mStory->SetAllWordsBtnState(state); break;
        case StoryButton::CurrentWord: mStory->SetCurWordBtnState(state); break;
        case StoryButton::PreviousSegment: mStory->SetPrevSegBtnState(state); break;
        case StoryButton::NextSegment: mStory->SetNextSegBtnState(state); break;
        case StoryButton::AllSegments: mStory->SetAllSegsBtnState(state); break;
        case StoryButton::CurrentSegment: mStory->SetCurSegBtnState(state); break;
        }
    }

    void SetVideoMediaMode(int mode, int position) override { mVideo.SetMediaMode(mode, position); }
    void SetVideoSoundAvailable(bool available) override { mVideo.SetSoundAvailable(available); }
    void SetVideoCounter(int wordOffset, int segment) override { mVideo.SetCounterText(wordOffset, segment); }
    void PressPreviousVideoButton() override { mVideo.PressPrevVideoBtn(); }
    void PressNextVideoButton() override { mVideo.PressNextVideoBtn(); }
    void SetVideoStepButtonState(int state) override { mVideo.SetPrevVideoBtnState(state); }
    void SetVideoSegmentStepButtonsState(int state) override { mVideo.SetSegStepBtnsState(state); }
    void SetAllVideosButtonState(int state) override { mVideo.SetAllSegBtnsState(state); }
    void SetCurrentVideoButtonState(int state) override { mVideo.SetCurSegBtnState(state); }
    void EnableVideoSegmentButtons(bool word, bool segment) override { mVideo.EnableSegmentButtons(word, segment); }

    void ShowBookmarkState(bool bookmarked, bool noPrevious, bool noNext) override
    {
        mBookmark->ShowBookmarkState(bookmarked, noPrevious, noNext);
    }
    void LayoutBookmarkButtons() override { mBookmark->LayoutButtons(); }

private:
    VideoCtl mVideo;
    // Held by pointer, unlike the other bars, so that the destructor can release these two in the
    // order it needs.
    std::unique_ptr<StoryCtl> mStory = std::make_unique<StoryCtl>();
    std::unique_ptr<BookmarkCtl> mBookmark = std::make_unique<BookmarkCtl>();
    ControlsWindow mPlain;
    SlowSoundCtl mSlow;
    WordSpaceCtl mWords;
};

// Completes the declaration in the class; without it the set could not be made by its name.
IMPLEMENT_DYNCREATE(SharedBarSet, CObject)

std::unique_ptr<SharedBars> MakeSharedBars() { return std::make_unique<SharedBarSet>(); }
