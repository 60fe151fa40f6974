// The control bar of the video screens: previous, current, next and all video segments (or, for
// titles with pictures and sound, previous, current and next picture), the slow-sound toggle, a
// counter of segment and word numbers that opens the go-to-segment dialog, magnify and shrink for
// the video picture, and the segment-sound step buttons. The screens choose its layout kind (3 full
// screen, 2 theater, 1, 0 or -1 reading); the frame sets its media mode, counter and states.
//
// For a right-to-left title the row is mirrored: the button objects keep their pictures, but their
// positions, visibility, tips and commands are exchanged. The bar asks the title direction at every
// layout, mode change and press, and the video panel state at every change of layout kind.
#pragma once

#include "platform/font/CFont.h"
#include "screens/BarButtons.h"
#include "screens/BarCounter.h"
#include "screens/ControlsWindow.h"
#include "ui/controls/GradientBoxBtn.h"

#include <array>
#include <memory>
#include <string>

class VideoCtl : public ControlsWindow {
public:
    static constexpr int kPositionUnchanged = 1000;

    VideoCtl();
    ~VideoCtl() override;

    // Creates the bar (background kind 2), its buttons and counter, sizes it and places it.
    BOOL CreateCtl(CWnd* owner, POINT point);
    void SetLayoutKind(int kind);
    void SetBarSize(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }
    void SetZoomed(bool zoomed);
    // Mode 2 video segments, 1 pictures with sound, 0 no media; position -1 first segment, 1 last,
    // above 10 the same plus 100 (also resetting the current and all buttons), 1000 unchanged.
    void SetMediaMode(int mode, int position);
    void SetCounterText(int wordOffset, int segment);
    void PressPrevVideoBtn();
    void PressNextVideoBtn();
    void SetPrevVideoBtnState(int state);
    void EnableSegmentButtons(bool first, bool second);
    void SetSoundAvailable(bool available) { mSoundAvailable = available; }
    bool IsSoundAvailable() const { return mSoundAvailable; }
    // Without sound only state 0 is applied.
    void SetSegStepBtnsState(int state);
    void SetAllSegBtnsState(int state);
    void SetCurSegBtnState(int state);
    void LayoutButtons() override;

    // ---- The parts, for the screens and tests ----
    BarButton& SlowToggle() { return mSlow; }
    BarButton& PrevVideoBtn() { return mPrev; }
    BarButton& CurVideoBtn() { return mCur; }
    BarButton& CurStillPlusVideoBtn() { return mCurStill; }
    BarButton& NextVideoBtn() { return mNext; }
    BarButton& AllVideoBtn() { return mAll; }
    BarButton& AllVideoRtlBtn() { return mAllRtl; }
    BarButton& SegCurrentBtn() { return *mSegCur; }
    BarButton& SegNextBtn() { return *mSegNext; }
    BarButton& SegNextRtlBtn() { return *mSegNextRtl; }
    GameButton& CounterBtn() { return *mCounter; }
    // Null before the bar is created.
    BarButton* MagnifyBtn() { return mMagnify.get(); }
    BarButton* ShrinkBtn() { return mShrink.get(); }
    const std::string& GetCounterText() const { return mCounterText; }
    int GetLayoutKind() const { return mLayoutKind; }
    int GetMediaMode() const { return mMediaMode; }
    int GetVideoMode() const { return mVideoMode; }
    bool IsCompact() const { return mCompact; }
    int GetCounterWidth() const { return mCounterWidth; }
    int GetRowStart() const { return mRowStart; }

protected:
    void MakeButtons(CWnd* owner);
    void MakeCounter(CWnd* owner);
    // A bar too narrow for its row: the video buttons move left, off the magnify and shrink
    // buttons at the right edge, into the room of the counter.
    void KeepRowClearOfZoom();
    void LayoutRow();
    void LayoutWithCounter();
    void LayoutCentredCounter();
    // The six video buttons, in the order the bar moves them.
    std::array<BarButton*, 6> VideoButtons();
    // The objects that mean previous and next for the title's direction.
    BarButton& PreviousObject(bool rightToLeft) { return rightToLeft ? mNext : mPrev; }
    BarButton& NextObject(bool rightToLeft) { return rightToLeft ? mPrev : mNext; }
    void PlaceZoomButtons(int right);
    void StateIfSound(BarButton& button, int state);

    bool mSoundAvailable = false;
    std::unique_ptr<BarButton> mSegCur;
    std::unique_ptr<BarButton> mSegNext;
    std::unique_ptr<BarButton> mSegAll;
    std::unique_ptr<BarButton> mSegNextRtl;
    std::unique_ptr<BarButton> mSegAllRtl;
    int mVideoMode = 0;
    bool mCompact = true;
    bool mHasLayoutKind = false;
    bool mZoomed = false;
    int mLayoutKind = -1;
    int mCounterWidth = 0;
    int mCounterStringId = 35489;
    BarButton mSlow;
    BarButton mPrev;
    BarButton mCur;
    BarButton mCurStill;
    BarButton mNext;
    BarButton mAll;
    BarButton mAllRtl;
    int mLayoutCounterWidth = 0;
    int mMargin = 3;
    int mMediaMode = -1;
    BarCounter mCounterParts;
    GameButton* mCounter = nullptr;  // owned by mCounterParts
    std::unique_ptr<BarButton> mShrink;
    std::unique_ptr<BarButton> mMagnify;
    int mRowStart = 0;
    int mRightLimit = 0;
    int mRowWidth = 0;
    int mGap = 4;
    std::string mCounterText;
};
