// The translation help window: for the current word, the translation of its segment, the word line
// (the word, its bracketed form and its meaning) and the meaning of the phrase it belongs to, each
// in a pane under a foldable label. The segment and word labels carry the sound buttons of the
// current segment and word. The frame creates it once, hidden; the screens borrow it and choose
// one of three arrangements: reading (0: three parts one under the other, the window growing up
// from its bottom edge), theater (1: the segment column on the left, the word on the right) and
// listen-and-speak (2: word over segment). The open state of each part lives per arrangement in the
// shared fold flags and is copied into the learner's "Segments", "WordMeaning" and "PhraseInfo".
//
// The same word fills once: a later fill with that word does nothing until a layout, a resize, a
// font change or ClearTexts forgets it, also while the window is hidden (nothing is shown then).
// Exceptions of the title document while filling pass to the caller.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "screens/HelpWndToggle.h"
#include "screens/LessonPanelSupport.h"
#include "shell/LessonPanels.h"

#include <memory>

class UnicodeStatic;

class TranslationHelpWindow : public LessonPanelWnd, public TranslationPanel, public FoldRuleSource {
    DECLARE_DYNCREATE(TranslationHelpWindow)

public:
    // Fold flag indices (nonzero = open).
    static constexpr int kFoldTheaterSegment = 0;
    static constexpr int kFoldTheaterWord = 1;
    static constexpr int kFoldReadingSegment = 2;
    static constexpr int kFoldReadingWord = 3;
    static constexpr int kFoldReadingPhrase = 4;
    static constexpr int kFoldListenSegment = 5;
    static constexpr int kFoldListenWord = 6;

    TranslationHelpWindow();
    ~TranslationHelpWindow() override;

    // Creates the window (child style added), its labels and panes, the pen and brush, and lays
    // out. False when the window or a child cannot be made (the children made are freed).
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id);

    // ---- TranslationPanel (the frame) ----
    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* frame) override;
    void UpdateForWord(int full, int32_t word) override;
    void ClearTexts() override;
    void Clear() override { ClearTexts(); }
    void ApplyPreferences(const LearnerPreferences& preferences) override;
    void SetLabelCaptions() override;
    void SetScreenMode(int arrangement, int columnPercent) override;
    void ToggleSegments() override;
    void ToggleWordMeaning() override;
    void TogglePhraseInfo() override;
    void SetTextFont(int pointSize, const std::string& faceName) override;
    void SetScriptFontSize(int pointSize, uint32_t scriptMask) override;
    void SetShowStress(int flag) override;
    LRESULT QueryWordPaneFont(uint32_t scriptMask, LOGFONT* font) override;
    void SetSoundButtonsState(bool wordPlayable, bool wordStep, bool segmentPlayable, bool segmentStep) override;
    void EnableSoundButtons() override;
    void SetSegmentPlayState(int state) override;
    void SetWordPlayState(int state) override;
    void SetSegmentContinuousState(int flag) override;
    void SetWordContinuousState(int flag) override;
    void SetWordStepState(int flag) override;
    void SetSegmentStepState(int flag) override;

    // ---- The screens ----
    void SetLineCount(int lines) { mLineCount = lines; }
    int GetPreferredHeight();
    // The current segment's translation into the segment pane (nothing while no title is open).
    void ShowSegmentTranslation();
    using CQVWnd::MoveTo;
    void MoveTo(const RECT& rect) override;
    // The rectangle from left.x and the current top to the bottom-right point.
    void SetPlacement(POINT bottomRight, POINT left);
    void Relayout();
    bool AreTheaterPartsFolded();
    void TogglePlainSegments();

    // ---- FoldRuleSource ----
    CBrush* GetRuleBrush() override { return &mBrush; }
    CPen* GetRulePen() override { return &mPen; }

    // ---- State, for the screens and tests ----
    int GetArrangement() const { return mArrangement; }
    int GetColumnPercent() const { return mColumnPercent; }
    int GetLineCount() const { return mLineCount; }
    int GetContentHeight() const { return mContentHeight; }
    int GetLastWord() const { return mLastWord; }
    int GetPhraseCaption() const { return mPhraseCaption; }
    SegSoundLabel* SegmentLabelWnd() { return mSegLabel.get(); }
    SegmentLabel* PlainSegmentLabelWnd() { return mPlainSegLabel.get(); }
    WordSoundLabel* WordLabelWnd() { return mWordLabel.get(); }
    PhraseMeaningLabel* PhraseLabelWnd() { return mPhraseLabel.get(); }
    UnicodeStatic* SegmentPane() { return mSegPane.get(); }
    UnicodeStatic* WordPane() { return mWordPane.get(); }
    UnicodeStatic* PhrasePane() { return mPhrasePane.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSegmentToggle() { ToggleSegments(); }
    afx_msg void OnWordToggle() { ToggleWordMeaning(); }
    afx_msg void OnPhraseToggle() { TogglePhraseInfo(); }
    afx_msg void OnPlainSegmentToggle() { TogglePlainSegments(); }
    afx_msg void OnNothing() {}
    afx_msg LRESULT OnHelpUpdateWord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetLines(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    enum Pane { kSegmentPane = 0, kPlainSegmentPane = 1, kWordPane = 2, kPhrasePane = 3 };

    bool CreateChildren() override;
    void DestroyChildren() override;
    // Toggles the part's label, stores its state in the preference and the fold flags given
    // (-1 for none), shows or hides its pane and tells the owner.
    void FoldPart(HelpWndToggle& label, Pane pane, int32_t LearnerPreferences::*preference, int flagA, int flagB);
    void NotifyFoldChanged(const RECT& paneRect);
    void PlacePane(Pane pane, const RECT& rect, bool show);
    UnicodeStatic* PaneOf(Pane pane);
    // The arrangement's flags into the preferences and the segment and word labels.
    void ApplyArrangementFlags(int segmentFlag, int wordFlag);
    void DisableTogglesWhenForced();
    void ReadingLayout();
    void TheaterLayout();
    void ListenSpeakLayout();
    int LineHeight();

    CPen mPen;
    CBrush mBrush;
    uint8_t mWordStep = 0;
    uint8_t mSegmentStep = 0;
    int mColumnPercent = 58;
    int mLineCount = 2;
    int mInner = 0;
    int mOuter = 0;
    std::unique_ptr<SegSoundLabel> mSegLabel;
    std::unique_ptr<SegmentLabel> mPlainSegLabel;
    std::unique_ptr<WordSoundLabel> mWordLabel;
    std::unique_ptr<PhraseMeaningLabel> mPhraseLabel;
    int mArrangement = kReading;
    int mContentHeight = 0;
    std::unique_ptr<UnicodeStatic> mSegPane;
    std::unique_ptr<UnicodeStatic> mPlainSegPane;
    std::unique_ptr<UnicodeStatic> mWordPane;
    std::unique_ptr<UnicodeStatic> mPhrasePane;
    RECT mPaneRects[4]{};
    int mPhraseCaption = -1;
    int mLastWord = -1;
};
