// The story window: the whole text of the open title for reading, word by word. It is a link
// static whose text is the title's sequence of items, laid out by StoryExtractTools; a text
// position is an item number. It keeps the title's current word (the document's current item),
// draws it in its own colours and, when asked, colours the rest of its segment and of its word
// group (phrase). It reports the current word to its owner, takes requests to go to a word,
// moves the current word with the reading keys and the mouse, copies words and segments to the
// clipboard and hands words to the reference (dictionary) server.
//
// The window keeps only caches of the current word: the laid-out line that holds it, a copy of
// its block, and the segment last highlighted, so that a move repaints only the rows of the old
// and the new segment. Nothing from the title document escapes a message handler: an item the
// document refuses leaves the current word as it was.
//
// Files: StoryWindow.cpp (creation, settings, the current word, highlight, scrolling, mouse),
// StoryWindowKeys.cpp (keyboard navigation), StoryWindowCommands.cpp (clipboard and reference
// commands).
#pragma once

#include "ui/GlyphBlock.h"
#include "ui/GlyphLine.h"
#include "ui/UnicodeLinkStatic.h"
#include "ui/story/StoryMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AlternateMeaningsDlg;
class QVDoc;
class ReferenceServerDriver;
class StoryExtractTools;
class StoryProgressDlg;

// Lines first..last to scroll into view for a scroll mode; scroll false: only the highlight
// changes (mode 5 with the current line in view).
struct StoryScrollRange {
    int32_t first = 0;
    int32_t last = 0;
    bool scroll = true;
};

// What the scroll modes need to know of the view.
struct StoryViewLines {
    int32_t lineCount = 0;
    int32_t visible = 0;       // whole client lines
    int32_t top = 0;           // first line at the scroll origin
    int32_t firstVisible = 0;  // first and last wholly visible lines
    int32_t lastVisible = -1;
    int32_t currentLine = 0;  // the line of the current word
};

// Modes: 0 unchanged, 1 from the segment's first line down, 2 up to the line after its last, 3
// centred, 4 by pages, 5 after a scroll of the bar.
StoryScrollRange ComputeStoryScrollRange(int mode, int32_t first, int32_t last, const StoryViewLines& view);

// The furthest line whose existence can change the range a mode computes: counting the lines one
// past it gives the same range as counting them all. 0 where the count plays no part.
int32_t StoryScrollReach(int mode, int32_t first, int32_t last, const StoryViewLines& view);

// The horizontal extent of a block on a line, for the nearest-word rule.
struct StoryBlockExtent {
    int32_t left = 0;
    int32_t right = 0;  // exclusive
    bool navigable = false;
};

// The block of `line` (in visual order) nearest to [left, right): the first navigable block that
// overlaps it; else of the nearest navigable blocks to the left and to the right the one with the
// smaller gap, the right one on a tie; -1 when the line has no navigable block.
int32_t FindNearestStoryBlock(const std::vector<StoryBlockExtent>& visualBlocks, int32_t left, int32_t right);

class StoryWindow : public UnicodeLinkStatic {
    DECLARE_DYNAMIC(StoryWindow)

public:
    using UnicodeLinkStatic::MoveTo;  // the window's own placement, beside the word moves below
    static constexpr UINT_PTR kClickTimer = 116;
    static constexpr UINT_PTR kDoubleClickGuardTimer = 117;
    static constexpr UINT kClickSlackMs = 20;
    static constexpr UINT kDlgCode = 131;  // arrows, tab and characters wanted

    explicit StoryWindow(QVDoc* document);
    ~StoryWindow() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const StoryDisplaySettings* settings);
    BOOL DestroyWindow() override;

    // ---- Display overrides ----
    UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) override;
    int32_t BeginDrawLine(GlyphLine& line, CDC* dc) override;
    void EndDrawLine(CDC* dc) override;
    void AfterDrawBlock(GlyphBlock& block, BOOL endsPiece, int32_t* position) override;
    BOOL HighlightBlock(int32_t position, GlyphBlock& block) override;
    void BeforeLayout() override {}
    // A long title's re-wrap shows the current word's screen first and lays out the rest in steps.
    bool LaysOutInSteps() override { return true; }
    void AfterLayout() override;
    CWnd* BeginLayoutProgress() override;
    void EndLayoutProgress() override;
    CWnd* BeginRelayoutProgress() override;
    void EndRelayoutProgress() override;
    // The item under a client point (the block found through the hit line); offset -1 when none.
    GlyphBlock* HitTestOffset(POINT clientPoint, int32_t* offset) override;
    // The story's style runs are the title document's: the display cannot change them.
    void ClearStyleRuns() override {}
    void RemoveStyleRuns(int32_t, int32_t) override {}
    void AddStyleRun(const StyleName&, const StyleName&, int32_t, int32_t) override {}
    void AddDefaultStyleRun(const StyleName&, int32_t, int32_t) override {}
    void SetStyleRuns(const StyleRunList&) override {}
    void RemoveStyle(const StyleName&, int32_t, int32_t) override {}

    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags) override;

    // ---- Operations ----
    void ApplySettings(const StoryDisplaySettings& settings);
    void LimitScriptsToTitle(bool limit);
    // Makes the item current (the document throws for an item it refuses), then shows it centred.
    void GoToItem(int32_t item);
    void ScrollToCurrent(int mode);
    void UpdateHighlight();

    // ---- State for the owner and tests ----
    StoryExtractTools& StoryTools();
    const StoryColorSet& GetColorSet() const { return mColours; }
    bool GetPhraseHighlight() const { return mPhraseHighlight != 0; }
    bool GetSegmentHighlight() const { return mSegmentHighlight != 0; }
    bool IsPrinting() const { return mPrinting != 0; }
    bool AreScriptsLimited() const { return mScriptsLimited != 0; }
    bool IsClickPending() const { return mClickPending != 0; }
    int32_t GetCurrentItem() const;
    const GlyphLine& CurrentLine() const { return mCurrentLine; }
    const GlyphBlock& CurrentBlock() const { return mCurrentBlock; }
    int32_t GetCurrentBlockIndex() const { return mCurrentBlockIndex; }
    AlternateMeaningsDlg* GetMeaningsDialog() const { return mMeaningsDialog.get(); }
    StoryProgressDlg* GetProgressDialog() const { return mProgressDialog.get(); }
    // The text of the current word's segment as the copy commands give it.
    void GetSegmentText(UnicodeString& out);
    // The current word as the reference server takes it: the codes of its script font without
    // vowel and stress marks, and its base form.
    std::string GetCurrentWordBytes();
    std::string GetCurrentWordForm();
    void GetCurrentWordFormText(UnicodeString& form);
    // The reference server learns the open title's two languages (English without a title).
    void TellReferenceServerLanguages();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnChar(UINT character, UINT repeatCount, UINT flags);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    // Before the window's first layout the new mask is only taken: that layout follows anyway.
    LRESULT OnSetScriptMaskMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGoToWord(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetColorSet(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnApplySettings(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighlightSegment(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighlightPhrase(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyWord(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyWordNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopySegment(WPARAM wParam, LPARAM lParam);
    LRESULT OnAppendWord(WPARAM wParam, LPARAM lParam);
    LRESULT OnAppendWordNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnAppendSegment(WPARAM wParam, LPARAM lParam);
    LRESULT OnReferenceCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnSendWordPair(WPARAM wParam, LPARAM lParam);
    LRESULT OnSendWordForms(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowMeanings(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A (line, item) pair of a segment's span; line -1 = none.
    struct SpanEnd {
        int32_t line = -1;
        int32_t item = 0;
    };
    struct SegmentSpan {
        SpanEnd start;
        SpanEnd end;
        bool Valid() const { return start.line >= 0; }
    };

    // ---- The current word (StoryWindow.cpp) ----
    bool TitleOpen() const;
    void GetTitleLanguages(int& titleLanguage, int& targetLanguage, std::string& titleCode);
    // The server, once told the open title's languages; null while it has nothing to answer with.
    ReferenceServerDriver* ReadyReferenceServer();
    // The ready server while a reference program stands behind it to take words; else null.
    ReferenceServerDriver* ReadyReferenceProgram();
    void SetColorSet(const StoryColorSet& colours);
    SegmentSpan GetSegmentSpan(int32_t item);
    void RememberOldSpan();
    void LocateCurrentBlock();
    // Fills the current line with a layout line (filled and placed); false when there is none.
    bool LoadLine(int32_t line);
    bool LoadCurrentItemLine();
    int32_t CurrentLineIndex() const { return mCurrentLine.info.lineIndex; }
    void InvalidateLines(int32_t first, int32_t last);
    // `upTo`: a line the scroll range may reach besides those of the view and the current word.
    StoryViewLines ViewLines(int mode, int32_t first, int32_t last);
    void SelectAtPoint(POINT documentPoint);
    void Notify(UINT message, LPARAM lParam = 0);
    // Runs a handler body; a title document failure leaves the current word as it was. False
    // when the body failed.
    bool Guarded(const std::function<void()>& body);
    bool IsWordItem(int32_t item);
    bool InCurrentGroup(int32_t item);
    CWnd* MakeProgress(UINT textId);

    // ---- Keyboard navigation (StoryWindowKeys.cpp) ----
    // The item of a block: the line's first item plus the item starts before it.
    static int32_t ItemOfBlock(const GlyphLine& line, int32_t index);
    bool IsNavigable(const GlyphLine& line, int32_t index);
    int32_t FindWordLeft(const GlyphLine& line, int32_t fromVisual);
    int32_t FindWordRight(const GlyphLine& line, int32_t fromVisual);
    int32_t FindWordBefore(const GlyphLine& line, int32_t fromIndex, int32_t* reached);
    int32_t FindWordAfter(const GlyphLine& line, int32_t fromIndex);
    int32_t FindNearestWord(const GlyphLine& line, int32_t left, int32_t right);
    // Locates the current block, remembers the old span and runs the move; nothing without a
    // current word.
    void RunMove(void (StoryWindow::*move)());
    // Makes the item of the current line's block current, reports it and scrolls.
    void MoveTo(int32_t index, int mode);
    void NotifyAndScroll(int mode);
    void PrepareMove();
    void Fail();
    void MoveLeft();
    void MoveRight();
    void MoveSideways(bool left);
    void NextWord();
    void PreviousWord();
    void LineUp();
    void LineDown();
    void LineVertical(int32_t step);
    void PageUp();
    void PageDown();
    void PageMove(int32_t step);
    void LineStart();
    void LineEnd();
    void FirstWord();
    void LastWord();
    void NextSegment();
    void PreviousSegment();
    void OnEndScroll();

    // ---- Commands (StoryWindowCommands.cpp) ----
    enum class StoryText { kWord, kNote, kSegment };
    // Puts the current word's text, its group's note or its segment's text on the clipboard, or
    // appends it to the clipboard's text.
    void ClipText(StoryText which, bool append);
    // The current word's bytes and form for the reference server; false without a current word.
    bool GetWordAndForm(std::string& word, std::string& form);
    // Looks the current word up (and its base form with `withForm`) on the ready server and shows
    // the meanings in the meanings dialog.
    void ShowMeaningsOfCurrentWord(bool withForm);
    // The current word's bytes, and its letters (without vowel and stress marks) when asked.
    std::string CurrentWordBytes(std::u16string* letters);
    void PutOnClipboard(const UnicodeString& text);
    void AppendToClipboard(const UnicodeString& text);
    void GetCurrentWordText(UnicodeString& out);
    void GetCurrentWordNote(UnicodeString& out);

    QVDoc* mDocument;
    uint8_t mClickPending = 0;
    GlyphLine mCurrentLine;
    GlyphBlock mCurrentBlock;
    int32_t mCurrentBlockIndex = 0;
    int32_t mCurrentVisualIndex = -1;
    StoryColorSet mColours;
    uint8_t mPhraseHighlight = 1;
    uint8_t mSegmentHighlight = 1;
    uint8_t mPrinting = 0;
    std::unique_ptr<StoryProgressDlg> mProgressDialog;
    ReferenceServerDriver* mReferenceServer = nullptr;
    std::unique_ptr<AlternateMeaningsDlg> mMeaningsDialog;
    uint8_t mScriptsLimited = 0;
    SegmentSpan mOldSpan;
    int32_t mLastCurrentItem = -1;
    int32_t mTitleLanguage = 3;
    // The current word's segment while a line is drawn: [first, end).
    int32_t mDrawSegmentFirst = 0;
    int32_t mDrawSegmentEnd = 0;
    CPalette* mOldPalette = nullptr;
};
