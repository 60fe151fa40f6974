// The listen-and-speak exercise screen (view id 11): a chooser of exercises (a selector with
// "Listen & Speak", "Words" and "Sentences" beside the options panel) and, once the learner starts
// one, the exercise window over the whole screen. "Listen & Speak" hands over to the free recording
// screen through the main frame. The activity screen starts the two built-in dictations here
// through the main frame, and links in a title's text start exercises the same way: such a start
// waits in a pending start request until the screen is activated, then runs at once.
//
// The screen hands its settings to the exercise window through its own exchange record (range
// mode, first and last segment, item limit) and passes the exercise window the frame's commands
// (stop, next item, scored take). Leaving for the title selection keeps the current word; leaving
// for any other screen restores the word that was current before and the whole-title range. Every
// child window is made on activation and destroyed on deactivation. UI thread only.
#pragma once

#include "activities/ExerciseScreenLink.h"
#include "screens/KestrelView.h"

#include <cstdint>
#include <memory>

class ActivityBtnWnd;
class CPictBtn;
class ListenSpeakExerciseWnd;
class ListenSpeakOptionsPanel;
class QVDoc;

class ListenSpeakView : public CKestrelView, public ExerciseScreenLink {
    DECLARE_DYNCREATE(ListenSpeakView)

public:
    static constexpr int kStartBase = 9950;
    static constexpr UINT_PTR kFirstItemTimer = 116;
    static constexpr UINT kHelpDelay = 100;
    static constexpr UINT kFirstItemDelay = 500;
    static constexpr COLORREF kBackground = RGB(221, 221, 221);

    // Kinds: -1 nothing chosen, 0 free listen and speak, 1 word pronunciation, 2 sentence
    // pronunciation, 3 word dictation, 4 sentence dictation.
    ListenSpeakView();
    ~ListenSpeakView() override;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    void StopActivity() override;
    void SetControlState1(int state) override;
    void SetControlState2(int state) override;
    void ApplyPreferences(int value) override;
    void SetSlowSoundState(bool on) override;
    void PrepareToClose() override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    void OnTimer(UINT_PTR id) override;
    void HandleKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    // ---- Start requests ----
    // A start asked for by the main frame (command 9951-9954, 0 none); the range given only lives
    // until the start takes its own.
    void SetStartRequest(int command, int first, int last, int checkwords, int itemLimit) override;
    // A start asked for by a link in a title's text; command 0 clears a pending start. The item
    // limit and the check-words flag stay those of the last SetStartRequest (before any: no limit,
    // no check-words).
    void SetLinkStartRequest(int command, int first, int last) override;
    bool HoldsExercises() const override { return mPending != 0; }
    void SetExerciseKind(int kind) override { mKind = kind; }

    // ---- For the exercise controls ----
    UnicodeDisplay* GetStoryDisplay() override;
    int GetButtonBackgroundIndex() override;

    // ---- State ----
    int GetKind() const { return mKind; }
    bool IsPending() const { return mPending != 0; }
    bool IsChooserShown() const { return mChooserShown != 0; }
    ListenSpeakExerciseWnd* GetExerciseWindow() const { return mExercise.get(); }
    ListenSpeakOptionsPanel* GetOptionsPanel() const { return mPanel.get(); }
    ActivityBtnWnd* GetSelector() const { return mSelector.get(); }

protected:
    // The open title's document (the application's); null without one.
    virtual QVDoc* TitleDocument();
    void OnDraw(CDC* dc) override;
    afx_msg void OnStartCommand();
    afx_msg void OnSelectorButton(UINT id);
    afx_msg void OnBackFromExercise();
    afx_msg void OnTakeScored();
    afx_msg void OnPassLessonCommand();
    afx_msg void OnStopCommand();
    afx_msg void OnNextItemCommand();
    afx_msg void OnHelpCommand();
    DECLARE_MESSAGE_MAP()

private:
    void TakeSharedWindowsIntoScreen();
    void CreateChooserControls();
    void CreateExerciseWindow();
    void CreatePanel();
    void CreateFonts();
    void LayoutChooser();
    // Reads the range for the kind, checks it and sets the document's range; false when the
    // learner's range was wrong (the panel shows the corrected one and nothing starts).
    bool TakeRange();
    void ApplyExerciseMenus();
    void StartExercise();
    void ShowChooserPopup(bool automatic);
    void SendSoundWindow(UINT message, WPARAM wParam, LPARAM lParam);
    void DestroyChildren();

    // Pending start request.
    int mPendingCommand = 0;
    int mPendingFirst = 1;
    int mPendingLast = 1;
    uint8_t mPending = 0;
    uint8_t mPendingCheckwords = 0;
    int mPendingItemLimit = 100;

    int mSavedItem = -1;
    int mKind = -1;
    int mChooserShown = 1;
    RECT mPanelBox{0, 0, 0, 0};
    int mStartTop = 0;
    bool mPopupShown[5] = {};

    std::unique_ptr<CFont> mFonts[3];
    std::unique_ptr<ListenSpeakExerciseWnd> mExercise;
    std::unique_ptr<ListenSpeakOptionsPanel> mPanel;
    std::unique_ptr<ActivityBtnWnd> mSelector;
    std::unique_ptr<CPictBtn> mStartAnchor;
};
