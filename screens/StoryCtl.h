// The story bar under the story text: from left to right the slow-sound toggle, the segment group
// (current, next, all from here), a counter of segment and word numbers that opens the go-to-segment
// dialog, the word group (current, next, all from here), the bookmark bar as a companion, and
// magnify/shrink at the right edge. The main frame updates it as the current word changes, while
// playing and when a title with or without sound opens.
//
// For a right-to-left title the groups are mirrored: the left-pointing objects (previous segment,
// previous word) take the "next" roles and stand on the forward side after the right-to-left all
// buttons; the right-pointing ones are hidden. The bar asks the title direction at every layout,
// update and sound-availability change.
#pragma once

#include "platform/font/CFont.h"
#include "screens/BarButtons.h"
#include "screens/BarCounter.h"
#include "screens/ControlsWindow.h"
#include "ui/controls/GradientBoxBtn.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

// What the main frame tells the story bar when the current word moves.
struct StoryNavState {
    int wordOffset = 0;   // in the segment, from 0
    int segment = 0;      // from 0
    int segmentEdge = 0;  // -1 first, 1 last, 0 inside; above 10: edge + 100, resetting the segment
                          // buttons; 1000 leaves them unless the word-playable flag changed
    int wordEdge = 0;     // -1 first, 1 last, 0 inside
    uint8_t wordPlayable = 0;
};

class StoryCtl : public ControlsWindow {
public:
    static constexpr UINT kCurrentSegmentId = 2525;
    static constexpr int kEdgeUnchanged = 1000;

    StoryCtl();
    ~StoryCtl() override;

    // The bookmark bar, placed and shown inside this bar; set before CreateCtl.
    void SetCompanion(ControlsWindow* companion) { mCompanion = companion; }
    // Creates the bar and its buttons configured for a title without sound and moves it to `rect`.
    BOOL CreateCtl(CWnd* owner, const RECT& rect);
    using ControlsWindow::MoveTo;
    // Keeps the rectangle's left, top and right; the height is 2 x margin + 20. Lays out again.
    void MoveTo(const RECT& rect) override;
    // Only 1 counts as true.
    void SetSoundAvailable(int value);
    void UpdateNavButtons(StoryNavState state);
    void SetCounterText(int wordOffset, int segment);
    void SetSlowSoundState(bool slow);
    void SetZoomed(bool zoomed);
    bool IsSoundAvailable() const { return mSoundAvailable; }
    int GetMinButtonHeight() const;
    void LayoutButtons() override;

    // The state setters apply only state 0 while the title has no sound.
    void SetPrevSegBtnState(int state) { SetIfSound(mPrevSeg, state); }
    void SetNextSegBtnState(int state) { SetIfSound(mNextSeg, state); }
    void SetAllSegsBtnState(int state) { SetIfSound(mAllSeg, state); }
    void SetPrevWordBtnState(int state) { SetIfSound(mPrevWord, state); }
    void SetNextWordBtnState(int state) { SetIfSound(mNextWord, state); }
    void SetAllWordsBtnState(int state) { SetIfSound(mAllWord, state); }
    void SetCurSegBtnState(int state) { mCurSeg.SetState(state); }
    void SetCurWordBtnState(int state) { mCurWord.SetState(state); }

    // ---- The parts, for the screens and tests ----
    BarButton& SlowToggle() { return mSlow; }
    BarButton& PrevSegButton() { return mPrevSeg; }
    BarButton& CurSegButton() { return mCurSeg; }
    BarButton& NextSegButton() { return mNextSeg; }
    BarButton& AllSegButton() { return mAllSeg; }
    BarButton& AllSegRtlButton() { return mAllSegRtl; }
    BarButton& CurWordButton() { return mCurWord; }
    BarButton& NextWordButton() { return mNextWord; }
    BarButton& AllWordButton() { return mAllWord; }
    GameButton* CounterButton() const { return mCounter; }
    BarButton* MagnifyButton() const { return mMagnify.get(); }
    const std::string& GetCounterText() const { return mCounterText; }
    int GetCounterWidth() const { return mCounterWidth; }

    // The word-playable flag remembered by all story bars, back to its start value (tests).
    static void ResetSharedWordFlag();

protected:
    afx_msg void OnPaint();
    void ApplyDirectionCommands(bool rightToLeft);
    void SetIfSound(BarButton& button, int state);
    bool MakeButtons(CWnd* owner);
    void MakeCounter(CWnd* owner);
    // Places the buttons one after another from x with the gap; answers the right end.
    int PlaceGroup(std::initializer_list<BarButton*> buttons, int x, int gap, int barHeight);
    void ArrowStates(int edge, bool rightToLeft, BarButton& prev, BarButton& next, BarButton& all);
    // The ten segment and word step buttons.
    std::array<BarButton*, 10> StepButtons();

    std::string mCounterFormat;
    ControlsWindow* mCompanion = nullptr;  // not owned
    bool mZoomRoom = true;                 // the last layout had room for magnify and shrink
    int mCounterWidth = 0;
    int mMargin = 0;
    bool mZoomed = false;
    BarButton mSlow;
    BarButton mPrevSeg;
    BarButton mCurSeg;
    BarButton mNextSeg;
    BarButton mAllSeg;
    BarButton mAllSegRtl;
    BarButton mPrevWord;
    BarButton mCurWord;
    BarButton mNextWord;
    BarButton mAllWord;
    BarButton mAllWordRtl;
    std::unique_ptr<BarButton> mShrink;
    std::unique_ptr<BarButton> mMagnify;
    BarCounter mCounterParts;
    GameButton* mCounter = nullptr;  // owned by mCounterParts
    int mSlowState = 0;
    bool mSoundAvailable = false;
    std::string mCounterText;

    DECLARE_MESSAGE_MAP()
};
