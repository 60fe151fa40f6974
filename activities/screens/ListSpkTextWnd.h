// The text window of the listen-and-speak exercise window: up to four folding panels that show the
// current item's word, the word's meaning, its segment and the segment's translation. Each exercise
// kind is a class of its own that chooses which panels show and where, what they hold, when a
// dictation's answer shows, which shared fold flags open them and the text of its help popup.
//
// The window tells its owner (the exercise window) when a panel folds or opens (WM_COMMAND 5209)
// and when help is asked for (WM_COMMAND 5204); a mouse notice of a child has the main window close
// the hint popup. Timer 516 shows the help popup when its show-again setting is on. The document's
// readers throw the title document's exceptions when no valid title or item is there; they pass
// through to the caller. The window owns its panels.
#pragma once

#include "ui/CQVWnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class CFont;
class ExerciseScreenLink;
class FoldingWindow;
class LearnerPreferences;
class QVDoc;

// A text window that could not be made.
class text_window_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ListSpkTextWndWindow : public CQVWnd {
    DECLARE_DYNAMIC(ListSpkTextWndWindow)

public:
    static constexpr UINT_PTR kHelpTimer = 516;
    static constexpr int kPanelGap = 2;
    static constexpr int kStartSegmentLines = 2;

    // The panels, in the order in which they are made.
    enum Panel { kWord, kWordMeaning, kSegment, kSegmentMeaning, kPanelCount };

    // Creates the visible window as a child of `exercise` and its four panels (shown, folded).
    // `screen` gives the bodies their fonts (may be null); the caption font and the document are
    // not owned. Throws text_window_error or the panel's error when a window cannot be made.
    ListSpkTextWndWindow(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont, QVDoc* document);
    ~ListSpkTextWndWindow() override;

    // The height with the panels' present fold states.
    int32_t GetHeight() override = 0;
    // The top of the placement rectangle.
    int32_t GetTop() override;
    // The word panel's header height (all headers are equally high).
    virtual int32_t GetFirstHeaderHeight();
    // Fills the panels from the document's current item; a dictation's answer is hidden again.
    virtual void UpdateTexts(int32_t item) = 0;
    // Shows a dictation's answer; nothing for the pronunciation kinds.
    virtual void RevealAnswer(int32_t item) = 0;
    // Opens or folds the kind's panels from the shared fold flags.
    virtual void ApplyFoldFlags() = 0;
    // Places and shows or hides the panels within the client area.
    virtual void LayoutPanels() = 0;
    // The height with every panel open.
    virtual int32_t GetFullHeight() = 0;

    // Keeps the rectangle, moves there with repaint and lays the panels out.
    void Place(const RECT& rect);
    // The number of text lines of the segment and segment-meaning panels.
    void SetSegmentLines(int lines);
    int GetSegmentLines() const { return mSegmentLines; }
    // Opens or folds the panels from the learner's preferences, then lays them out.
    void ApplyFoldPreferences(const LearnerPreferences& preferences);
    // The kind's help popup; with `onlyWhenFlagged`, only while its show-again setting is on.
    void ShowHelpPopup(bool onlyWhenFlagged);

    FoldingWindow& PanelAt(Panel panel) const { return *mPanels[panel]; }
    bool MarksWord() const { return mMarkedWord; }
    const std::string& GetHelpLinkText() const { return mHelpLinkText; }
    const std::string& GetPopupKey() const { return mPopupKey; }

protected:
    // The kind's introduction (by its show-again key, IntroPopupTexts.h) and marked-word flag, set by
    // its constructor.
    void SetKindTexts(std::string popupKey, bool markedWord);

    // A panel's header height H and body line height L.
    int32_t HeaderOf(Panel panel) const;
    int32_t LineOf(Panel panel) const;
    // H, plus `bodyLines` lines while the panel is open.
    int32_t ShownHeight(Panel panel, int bodyLines) const;
    // H plus `bodyLines` lines whatever the fold state.
    int32_t OpenHeight(Panel panel, int bodyLines) const;
    // Moves the panel to the band [top, top + height) across the client width and shows it.
    void PlacePanel(Panel panel, int32_t top, int32_t height);
    void HidePanel(Panel panel);
    // Opens (nonzero) or folds the panel from shared fold flag `flag`; nothing without the flags.
    void OpenFromFlag(Panel panel, int flag);
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    // The document's current word, its meaning, and its segment's text and translation.
    std::u16string CurrentWordText();
    std::u16string CurrentWordMeaning();
    std::u16string CurrentSegmentText();
    std::u16string CurrentSegmentTranslation();
    std::u16string CurrentSegmentMarkingWord();
    void SetPanelText(Panel panel, const std::u16string& text);

    QVDoc* Document() const { return mDocument; }

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnFoldStateChanged();
    afx_msg void OnHelp();
    afx_msg void OnChildMouse();
    DECLARE_MESSAGE_MAP()

private:
    void CreatePanels(ExerciseScreenLink* screen, CFont* captionFont);
    // WM_COMMAND `command` to the owner; false when this window went meanwhile.
    bool TellOwner(UINT command);
    // The segment of the current item's record.
    int32_t CurrentSegment();

    HWND mOwner;
    QVDoc* mDocument = nullptr;
    std::array<std::unique_ptr<FoldingWindow>, kPanelCount> mPanels;
    int mSegmentLines = kStartSegmentLines;
    bool mMarkedWord = false;
    std::string mHelpText;
    std::string mHelpLinkText;
    std::string mPopupKey;
};

// Word pronunciation: word meaning, segment and segment meaning from the top down; no word panel.
class WordPronunciationTextWnd : public ListSpkTextWndWindow {
public:
    WordPronunciationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont, QVDoc* document);
    int32_t GetHeight() override;
    void UpdateTexts(int32_t item) override;
    void RevealAnswer(int32_t item) override {}
    // Also sets the learner's word-panel value to 0 and segment-panel value to 1.
    void ApplyFoldFlags() override;
    void LayoutPanels() override;
    int32_t GetFullHeight() override;
};

// Sentence pronunciation: the segment meaning alone, filling the window.
class SentencePronunciationTextWnd : public ListSpkTextWndWindow {
public:
    SentencePronunciationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont, QVDoc* document);
    int32_t GetHeight() override;
    void UpdateTexts(int32_t item) override;
    void RevealAnswer(int32_t item) override {}
    void ApplyFoldFlags() override;
    void LayoutPanels() override;
    int32_t GetFullHeight() override;
};

// Word dictation: word meaning, the word (the answer), the segment with the word marked and the
// segment meaning, from the top down.
class WordDictationTextWnd : public ListSpkTextWndWindow {
public:
    WordDictationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont, QVDoc* document);
    int32_t GetHeight() override;
    void UpdateTexts(int32_t item) override;
    void RevealAnswer(int32_t item) override;
    void ApplyFoldFlags() override;
    void LayoutPanels() override;
    int32_t GetFullHeight() override;
};

// Sentence dictation: the segment (the answer) above the segment meaning, at the bottom.
class SentenceDictationTextWnd : public ListSpkTextWndWindow {
public:
    SentenceDictationTextWnd(CWnd* exercise, ExerciseScreenLink* screen, CFont* captionFont, QVDoc* document);
    int32_t GetHeight() override;
    void UpdateTexts(int32_t item) override;
    void RevealAnswer(int32_t item) override;
    void ApplyFoldFlags() override;
    void LayoutPanels() override;
    int32_t GetFullHeight() override;
};
