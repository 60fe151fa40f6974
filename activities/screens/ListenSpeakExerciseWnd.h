// The exercise window of the listen-and-speak screen ("ListSpk"): it runs one pronunciation or dictation
// exercise at a time, a series of items drawn at random from the open title. In the pronunciation kinds the
// learner hears a word or a sentence, records their own voice and compares it in the sound window's graphs
// and score meter, which this window borrows; in the dictation kinds the learner types what they heard and
// the answer is checked. Nothing is scored or stored: an exercise only counts its items.
//
// Kinds (the screen's kind less one): 0 word pronunciation, 1 sentence pronunciation, 2 word dictation, 3
// sentence dictation. Range modes: 0 entire title, 1 up to the current segment, 2 from-to, 3 the check-word
// list.
//
// The window reaches the sound window, the main frame and its screen only by their messages and commands
// (ExerciseMessages.h, SoundMessages.h, BarMessages.h); the handles come from the screen's exchange
// record. No exception leaves a command, timer or message handler: a failure ends the exercise or the item as
// the exercise's rules say. UI thread only.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/font/CFont.h"
#include "ui/CQVWnd.h"

#include <array>
#include <memory>
#include <string>

class ActivityBtnWnd;
class ActivityExchangeRecord;
class AnswerEdit;
class CKestrelView;
class CPictBtn;
class ExerciseScreenLink;
class ElementPool;
class GameButton;
class Image;
class LearnerPreferences;
class ListSpkTextWndWindow;
class PronunciationStoryCtl;
class QVDoc;
class UnicodeStatic;
class Z3GraphWindow;

class ListenSpeakExerciseWnd : public CQVWnd {
public:
    enum Kind { kWordPronunciation = 0, kSentencePronunciation, kWordDictation, kSentenceDictation };
    enum RangeMode { kEntireTitle = 0, kUpToCurrent, kFromTo, kCheckWords };
    // The buttons by role.
    enum Button {
        kContinue,
        kCheck,
        kPlayNativeWord,
        kPlayNativeSentence,
        kSlowSound,
        kRecord,
        kPlayVoice,
        kButtonCount
    };

    static constexpr UINT_PTR kFirstItemTimer = 116;
    static constexpr UINT kFirstItemDelay = 500;
    static constexpr UINT_PTR kCursorTimer = 201;
    static constexpr UINT kCursorDelay = 100;
    // A limit of this or more never ends an exercise; the screen passes 100 for no limit.
    static constexpr int kUnlimited = 100;
    static constexpr int kEndingLimitBelow = 50;
    static constexpr int kMaxPicks = 10;
    static constexpr int kMaxSoundDraws = 51;
    static constexpr UINT kAnswerBoxId = 100;
    static constexpr UINT kTitleLineId = 1001;
    // Interface-language string shown when the chosen range holds nothing to practise.
    static constexpr UINT IDS_NOTHING_TO_PRACTISE = 35523;

    // The screen, its exchange record and the title document are borrowed and outlive the window.
    ListenSpeakExerciseWnd(CKestrelView& screen, ActivityExchangeRecord& record, QVDoc& doc);
    ~ListenSpeakExerciseWnd() override;
    ListenSpeakExerciseWnd(const ListenSpeakExerciseWnd&) = delete;
    ListenSpeakExerciseWnd& operator=(const ListenSpeakExerciseWnd&) = delete;

    // The child window "ListSpk" (child, clip children, empty, id 0); the screen's layout places it.
    BOOL Create(CWnd* parent);

    // ---- Operations of the screen ----
    // Makes the controls on first use; with `start` also prepares a new exercise of the kind.
    void SetupExercise(int kind, bool start);
    // Lays the window out for its kind (once the controls exist).
    void Relayout();
    void SetSlowSoundState(bool on);
    virtual void SetSegmentButtonState(int state);
    virtual void SetWordButtonState(int state);
    // The kind's help popup; an automatic call then starts the first item 500 ms later.
    void ShowIntroPopup(bool automatic);
    void ApplyPreferences(const LearnerPreferences& preferences);
    void SetRecordingAvailable(bool available);

    // Whether a typed dictation answer matches the expected text: both trimmed of punctuation, symbols, white
    // space and numbers at their ends and upper-cased; failing that, the text after the expected text's first
    // colon (a speaker's name) trimmed at its start.
    static bool AnswerMatches(const UnicodeString& typed, const UnicodeString& expected);

    // ---- State, for the screen and tests ----
    int GetKind() const { return mKind; }
    int GetRangeMode() const { return mRangeMode; }
    int GetItemCount() const { return mItemCount; }
    int GetCurrentSegment() const { return mCurrentSegment; }
    int GetEnterAction() const { return mEnterAction; }
    int GetCheckResult() const { return mCheckResult; }
    bool IsIdle() const { return mIdle != 0; }
    bool IsRecordingAvailable() const { return mRecordingAvailable != 0; }
    bool IsAutoPlayed() const { return mAutoPlayed != 0; }
    ActivityBtnWnd* GetButton(Button which) const { return mButtons[which].get(); }
    CPictBtn* GetHelpButton() const { return mHelpButton.get(); }
    GameButton* GetExitButton() const { return mExitButton.get(); }
    AnswerEdit* GetAnswerBox() const { return mAnswerBox.get(); }
    UnicodeStatic* GetElementText() const { return mElementText.get(); }
    UnicodeStatic* GetTitleLine() const { return mTitleLine.get(); }
    Z3GraphWindow* GetGraphHost() const { return mGraphHost.get(); }
    PronunciationStoryCtl* GetStoryBar() const { return mStoryBar.get(); }
    ListSpkTextWndWindow* GetTextWindow() const { return mTextWindow.get(); }
    HWND GetMeter() const { return mMeter; }
    const RECT& GetPictureRect() const { return mPictureRect; }

protected:
    afx_msg void OnNextItemCommand();
    afx_msg void OnCheckCommand();
    afx_msg void OnEnterCommand();
    afx_msg void OnPlayNativeCommand();
    afx_msg void OnSlowSoundCommand();
    afx_msg void OnSlowSoundRightCommand();
    afx_msg void OnRecordDown();
    afx_msg void OnRecordUp();
    afx_msg void OnPlayVoice();
    afx_msg void OnTakeScored();
    afx_msg void OnPlaybackStopped();
    afx_msg void OnSoundEnded();
    afx_msg void OnHelpButton();
    afx_msg void OnExitButton();
    afx_msg void OnFoldChanged();
    afx_msg void OnControlClicked();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    // ---- Set-up (ListenSpeakExerciseWnd.cpp) ----
    // An interface-language string; empty when the module has none.
    static std::string LoadText(UINT id);
    // SetupExercise's body; the exceptions of control creation pass out of it.
    void PrepareExercise(int kind, bool start);
    void MakePerExerciseObjects();
    std::unique_ptr<ListSpkTextWndWindow> MakeTextWindow(int kind, ExerciseScreenLink* link);
    void SetTitleLine();
    void SetDocumentRange();
    // A new pool for the kind, filled from the check-word list or the document's active range.
    void RebuildPool();
    void FillPool();
    void EndExercise();
    HWND SoundWindow() const;
    HWND MainWindow() const;
    void ToSound(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SoundCommand(UINT command);
    void FrameCommand(UINT command);
    bool IsDictation() const { return mKind >= kWordDictation; }
    bool IsWordKind() const { return mKind == kWordPronunciation || mKind == kWordDictation; }
    void SetButtonState(Button which, int state);
    void ShowButton(Button which, bool show);

    // ---- Items (ListenSpeakExerciseItems.cpp) ----
    void NextItem();
    bool PickWord();
    bool PickSentence();
    void PlayNative();
    void RefreshGraph();
    void CheckSpelling();
    void ShowAnswerPicture(int result);
    void LockAnswer(bool locked);

    // ---- Controls, layout and painting (ListenSpeakExerciseLayout.cpp) ----
    void CreateControls();
    void MakeFonts();
    void MakePictures();
    void MakeAnswerBox();
    void MakeElementText();
    void MakeExitButton();
    void MakeButton(Button which, const char* family, bool focusPicture, bool disabledPicture, UINT command, int tipId);
    void MakeHelpButton();
    void MakeTitleLine();
    void MakeGraphHost();
    void TakeMeter();
    void LayoutForKind();
    void LayoutPronunciation();
    bool PlacePronunciation(int segmentLines);
    void LayoutDictation();
    void PlaceHelpAndExit(int width, int height);
    // Places the button centred on x with its top at y and its label under it; the bottom.
    int PlaceButtonWithLabel(Button which, int centreX, int top);
    int LabelHeight();
    void DrawLabels(CDC* dc);
    void DrawBoxes(CDC* dc);
    void DrawBox(CDC* dc, const RECT& rect);
    RECT ChildRect(CWnd* child) const;
    RECT ChildRect(HWND child) const;
    int TextLineHeight();

    CKestrelView& mScreen;
    ActivityExchangeRecord& mRecord;
    QVDoc& mDoc;

    int mKind = 0;
    int mRangeMode = 0;
    int mCurrentSegment = 0;
    int mCurrentWordOffset = 0;  // the word's place in its segment (0 for a sentence: its first word)
    int mItemCount = 0;
    int mItemLimit = kUnlimited;
    uint8_t mRecordingAvailable = 0;
    uint8_t mAutoPlayed = 0;
    uint8_t mStop = 0;
    int mEnterAction = 0;
    int mCheckResult = 0;
    int mIdle = 1;
    int mControlsCreated = 0;
    int mPerExerciseCreated = 0;
    int mSettingUp = 0;
    std::string mExerciseName;
    std::string mCaption;
    std::string mPrompt;

    std::unique_ptr<ElementPool> mPool;
    std::unique_ptr<PronunciationStoryCtl> mStoryBar;
    std::unique_ptr<ListSpkTextWndWindow> mTextWindow;
    std::unique_ptr<UnicodeStatic> mTitleLine;
    std::unique_ptr<UnicodeStatic> mElementText;
    std::unique_ptr<AnswerEdit> mAnswerBox;
    std::unique_ptr<Z3GraphWindow> mGraphHost;
    std::unique_ptr<Image> mRightPicture;
    std::unique_ptr<Image> mWrongPicture;
    std::array<std::unique_ptr<ActivityBtnWnd>, kButtonCount> mButtons;
    std::unique_ptr<CPictBtn> mHelpButton;
    std::unique_ptr<GameButton> mExitButton;
    HWND mMeter;
    // The four display fonts: title line source, graph host, captions and prompt, button labels.
    std::array<CFont, 4> mFonts;
    int mFontsMade = 0;

    // Layout results that painting uses. The label under each button (both Play Native buttons share one),
    // centred on its x.
    std::array<std::string, kButtonCount> mLabels;
    std::array<POINT, kButtonCount> mLabelAt{};
    RECT mPictureRect{0, 0, 0, 0};
    RECT mAnswerFrame{0, 0, 0, 0};
    RECT mSoundBox{0, 0, 0, 0};
    POINT mPromptAt{0, 0};
    int mLabelHalfWidth = 0;
};
