// The listen-and-speak recording screen (view 7): the learner picks a word or sentence in the
// story, listens to the native speaker, holds the record button down while speaking, plays the take
// back and compares both in the sound window's meter and graphs. The screen owns only its buttons
// and layout; recording, playing and scoring are the sound window's work, driven by the commands
// it hands on. The meter is borrowed from the sound window into the left column, the graphs window
// into a graph host at the bottom (the activities' host, made through the factory that library
// registers); leaving the screen gives both back to the sound window.
//
// Every part of the screen is made on activation and deleted on deactivation. The layout takes a
// second pass with one translation line when the story would hold less than one line. UI thread
// only.
#pragma once

#include "screens/MMBaseView.h"

#include <memory>
#include <string>

class ActivityBtnWnd;
class CFont;
class CPictBtn;
class GameButton;
class GraphHostWindow;
class PronunciationStoryCtl;

class MMSoundView : public MMBaseView {
    DECLARE_DYNCREATE(MMSoundView)

public:
    static constexpr int kHelpContext = 670;
    static constexpr UINT kRecordTip = 58056;
    static constexpr UINT kPlayTip = 58082;
    static constexpr UINT kCancelCaption = 35147;
    static constexpr UINT kCancelTip = 35167;
    static constexpr UINT kHelpTip = 35171;
    static constexpr UINT kNoRecordingText = 59048;
    static constexpr int kCancelHeight = 24;
    // A drawn button has no picture to take its width from: it keeps the size it was made with,
    // that of the exercise window's Exit button, which carries the same caption.
    static constexpr int kCancelWidth = 80;
    static constexpr const char* kPopupName = "PopupPronunciationPractice";
    static constexpr const char* kRecordCaption = "Record Your Voice";
    static constexpr const char* kPlayCaption = "Play Your Voice";

    MMSoundView();
    ~MMSoundView() override;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    void StopActivity() override;
    void SetSlowSoundState(bool on) override;
    void SetControlState1(int value) override;
    void SetControlState2(int value) override;
    void SetSegmentRange(int first, int last) override;
    void RefreshAfterRange() override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    void OnTimer(UINT_PTR id) override;
    int GetHelpContext(int which) override { return kHelpContext; }

    // ---- State, for tests ----
    bool IsPlayButtonShown() const { return !mPlayHidden; }
    // The screen's introduction has had its turn: its timer came (the popup shown or not due).
    bool IsIntroductionDone() const { return mHelpShown != 0; }
    ActivityBtnWnd* GetRecordButton() const { return mRecordButton.get(); }
    ActivityBtnWnd* GetPlayButton() const { return mPlayButton.get(); }
    GameButton* GetCancelButton() const { return mCancel.get(); }
    GraphHostWindow* GetGraphHost() const { return mGraphHost.get(); }
    PronunciationStoryCtl* GetStoryBar() const { return mStoryBar.get(); }
    HWND GetMeterWindow() const { return mMeter; }

protected:
    void OnDraw(CDC* dc) override;
    afx_msg void OnRecordDown();
    afx_msg void OnRecordUp();
    afx_msg void OnTakeScored();
    afx_msg void OnPlayTake();
    afx_msg void OnCancel();
    afx_msg LRESULT OnLeave(WPARAM, LPARAM);
    afx_msg void OnPlayWordCommand();
    afx_msg void OnPlaySegmentCommand();
    afx_msg void OnSlowSoundCommand();
    afx_msg void OnSlowPaletteCommand();
    DECLARE_MESSAGE_MAP()

private:
    // ---- Activation (the parts made for one visit) ----
    void MakeStoryBar();
    void ShowCurrentPosition();
    void MakeHelpButton();
    void MakeRecordButton();
    void MakePlayButton();
    void MakeCancelButton();
    void HandMenus();
    void DeleteParts();
    // ---- Layout ----
    // One pass of the story and translation layout with `lines` translation lines; false when the
    // story would hold less than one line.
    bool LayoutStory(int lines, bool lastPass);
    void PlaceMeter(int meterWidth);
    void PlaceCancel();
    void PlaceRecordAndPlay();
    // ---- Helpers ----
    LRESULT SendSound(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void CommandToFrame(UINT command);
    void SetPlayHidden(bool hidden);
    CFont* CaptionFont();

    std::unique_ptr<GraphHostWindow> mGraphHost;
    std::unique_ptr<GameButton> mCancel;
    CFont* mButtonFont = nullptr;  // style font 101, the frame's
    HWND mMeter;
    RECT mGraphArea{0, 0, 0, 0};
    std::unique_ptr<ActivityBtnWnd> mRecordButton;
    std::unique_ptr<ActivityBtnWnd> mPlayButton;
    int mRecordTip = kRecordTip;
    int mPlayTip = kPlayTip;
    std::unique_ptr<CPictBtn> mHelpButton;
    std::unique_ptr<PronunciationStoryCtl> mStoryBar;
    RECT mRecordCaptionRect{0, 0, 0, 0};
    RECT mPlayCaptionRect{0, 0, 0, 0};
    RECT mRecordRect{0, 0, 0, 0};
    RECT mPlayRect{0, 0, 0, 0};
    RECT mStoryRect{0, 0, 0, 0};
    bool mPlayHidden = true;
    uint8_t mHelpShown = 0;
    int mDesignD = 0;  // the top of the lower band (D)
};
