// The layout engine of a Unicode display. It reads the display's text through virtual operations,
// cuts it into GlyphBlocks, gives each block a script conversion, a bidirectional level and its
// styles, measures the blocks, word-wraps them into lines of the display's width and keeps one
// LineInfo per line in a line table. Layout runs once for the whole text (LayoutAll) and again from
// a line after a change (LayoutFrom). A relayout starts at the nearest line at or before the
// changed one that starts on a token boundary, and stops at the first line start after the changed
// line that the table holds unchanged, laid out at the same width; it ends with the table a whole
// layout of the same text gives. Drawing keeps no laid-out lines: FillLine rebuilds one line from
// its table entry.
//
// Characters that no script can show become a placeholder block (one U+0001 per unit). When conversion
// warnings are enabled, each such character read by a layout is gathered and told to the user in
// a message box once the layout has finished; a box never opens in the middle of a layout.
//
// During a layout the engine sends message 0x402 (wParam percent) to its progress window, at most
// once per second and always for 100.
//
// A whole layout can also be made in steps (BeginLayoutAll, ContinueLayout), for a long text whose
// first screen is wanted at once: a step ends only at the start of a paragraph, where the layout
// state is the one a line start gives, so the steps end with the table a whole layout gives. Until
// the last step, asking for the line count, for a line beyond those laid out, or for the line of a
// position beyond them lays out as far as the answer needs.
#pragma once

#include "ui/GlyphBlock.h"
#include "ui/GlyphLine.h"
#include "ui/LineInfo.h"

#include "foundation/DefaultConversionList.h"
#include "platform/font/LogFont.h"
#include "platform/window/Object.h"
#include "platform/windef.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class CDC;
class CWnd;
class ScriptConversion;

// The progress message of a layout: wParam = percent done, lParam = 0.
constexpr UINT WM_LAYOUT_PROGRESS = 0x402;
// The resource string of the unknown-character warning (arguments: character code, position).
constexpr UINT IDS_UNKNOWN_CHARACTER = 22004;

// A conversion list that several tools read until one of them changes it: the global list with one
// LOGFONT request applied, as each of the tools would have made it for itself.
struct SharedConversions {
    // A copy of the global list (an empty list when there is none) with `font` applied to the
    // scripts in `mask`.
    static SharedConversions WithLogFont(const LOGFONT& font, uint32_t mask);
    // A list for one tools alone: a copy of `list`, or of the global list when null.
    static SharedConversions OwnCopyOf(const DefaultConversionList* list);

    std::shared_ptr<DefaultConversionList> list;
    LOGFONT font;
    uint32_t mask = 0;
};

class ExtractTools : public CObject {
public:
    static constexpr int32_t kMargin = 2;
    // Entries of earlier line tables freed in each step of a layout in steps.
    static constexpr int32_t kRetiredLinesFreedInAStep = 4096;

    // Takes a copy of `conversions`, or of the global list when null.
    explicit ExtractTools(const DefaultConversionList* conversions = nullptr);
    // Reads the shared list; the first change of the fonts or the selection (other than the
    // shared list's own request again) gives the tools a copy of their own.
    explicit ExtractTools(SharedConversions shared);
    ExtractTools(const ExtractTools&) = delete;
    ExtractTools& operator=(const ExtractTools&) = delete;
    ~ExtractTools() override;

    // ---- Virtual operations ----
    virtual void PlaceLineAt(int32_t x0, int32_t y0, CDC& dc, GlyphLine& line) = 0;
    virtual void PlaceLine(CDC& dc, GlyphLine& line) = 0;
    virtual void RestartStyles() {}
    virtual void LayoutAll(const RECT& rect, int32_t scrollBarWidth);
    virtual void LayoutFrom(int32_t lineIndex, const RECT& rect, int32_t scrollBarWidth);
    virtual void PlaceTab(GlyphBlock& block, int32_t tabNumber, int32_t lineWidth);
    virtual void FillLine(CDC& dc, int32_t lineIndex, GlyphLine& line);
    virtual void UpdateScriptMask();
    virtual int32_t GetTextLength() = 0;
    virtual int32_t GetStartPosition() { return 0; }
    virtual void SetScriptMask(uint32_t mask);
    // Reads one token at the reader position into the current block and sets its kind.
    virtual void ReadToken() = 0;
    virtual ScriptConversion* ChooseConversion(uint32_t scriptFlags);
    virtual void SplitByScripts();
    virtual void MeasureBlock(GlyphBlock& block, CDC& dc);
    virtual int32_t BlockLength(const GlyphBlock& block) { return block.GetLength(); }
    virtual void RestartStylesForLine() { RestartStyles(); }
    virtual void GoToLine(int32_t lineIndex);
    virtual bool NewlineEndsParagraph() = 0;
    // Styles for the current block (and its pending pieces) that starts at `blockStart`.
    virtual void ApplyStyles(int32_t blockStart) = 0;
    virtual bool AtEndOfText() { return info.start >= mTextLimit; }
    virtual bool LastBlockNotSpace();
    virtual void FindParagraphDirection(CDC& dc);
    virtual int32_t FindWrapBlock();
    virtual void ResetLevel() { mLevel = -1; }
    virtual bool AddLineAfterFinalBreak() { return false; }
    virtual int32_t AdjustLineHeight(int32_t h) { return h; }
    virtual bool CanEndLine();

    // ---- Layout in steps ----
    // A whole layout that stops at the first paragraph start after `minLines` lines, once the
    // vertical bar is decided; the rest follows in ContinueLayout or on demand.
    virtual void BeginLayoutAll(const RECT& rect, int32_t scrollBarWidth, int32_t minLines);
    // Lays out at least `lines` more lines (to the next paragraph start); true when complete.
    // `outOfTime`, asked at each paragraph start once a line is laid out, ends the step there
    // before `lines` when it says so: a step stays short where lines cost more to lay out.
    bool ContinueLayout(int32_t lines, const std::function<bool()>& outOfTime = {});
    void CompleteLayout() const { ExtendLayout(-1); }
    // Drops a layout still in steps and its lines: for a change (of fonts, of the script mask)
    // that a whole layout follows at once, which would otherwise finish the old one first.
    void DiscardPendingLayout()
    {
        if (!mPass)
            return;
        mPass.reset();
        RetireLineTable();
        mEstimatedLines = -1;
    }
    bool IsLayoutComplete() const { return mPass == nullptr; }
    // The lines laid out so far (all of them once the layout is complete).
    int32_t GetLaidOutLineCount() const
    {
        return static_cast<int32_t>(mLineTable.size()) - (mPass && !mLineTable.empty() ? 1 : 0);
    }
    // Lays out until `count` lines are laid out or the layout is complete; the lines laid out.
    int32_t CountLinesUpTo(int32_t count) const;
    // The line count the whole layout will have: the lines laid out so far, scaled by the weight
    // of the whole text over the weight of the text they hold. It is made once for a layout in
    // steps (at its first asking), so that a scroll bar's range stays put while the steps run.
    int32_t GetEstimatedLineCount();
    // The weight of the text from one position to another, for the estimate: one a position by
    // default (a character); tools whose positions are something else weigh what they show.
    virtual int64_t EstimateTextWeight(int32_t from, int32_t to) { return int64_t{to} - from; }

    // ---- Lines ----
    int32_t GetLineCount() const
    {
        CompleteLayout();
        return static_cast<int32_t>(mLineTable.size());
    }
    const LineInfo* GetLineEntry(int32_t i) const
    {
        if (i >= static_cast<int32_t>(mLineTable.size()))
            ExtendLayout(i + 1);
        return i >= 0 && i < static_cast<int32_t>(mLineTable.size()) ? mLineTable[static_cast<size_t>(i)].get()
                                                                     : nullptr;
    }
    int32_t FindLineOfPosition(int32_t pos) const;
    void ShiftLinePositions(int32_t delta, int32_t fromLine);
    void SetLayoutWidth(int32_t width) { mLayoutWidth = std::max(width, mAvailableWidth + 4); }
    int32_t GetLayoutWidth() const { return mLayoutWidth; }
    int32_t GetAvailableWidth() const { return mAvailableWidth; }

    // ---- Metrics ----
    int32_t RecomputeLineMetrics();
    int32_t GetLineHeight() const { return mLineHeight; }
    int32_t GetMaxAscent() const { return mMaxAscent; }
    int32_t GetMaxAveCharWidth() const { return mMaxAveCharWidth; }
    uint32_t GetScriptMask() const { return mScriptMask; }

    // ---- Conversions and fonts ----
    void CopyFontsFrom(const ExtractTools& other, CWnd* window);
    void SetPointSize(int size, uint32_t mask, CWnd* window);
    // The fonts made for a device of that resolution (0: the screen), such as a printer.
    void SetDeviceResolution(int pixelsPerInch);
    void SelectFontFace(std::string_view face, CWnd* window);
    // False when the request changed nothing (the same one again on unchanged fonts).
    bool ApplyLogFont(const LOGFONT& font, uint32_t mask, CWnd* window);
    // ApplyLogFont would change the fonts.
    bool WouldChangeFonts(const LOGFONT& font, uint32_t mask) const;
    void GetMergedLogFont(LOGFONT& out, uint32_t mask) const;
    int GetPointSize() const { return mConversions->GetPointSize(); }
    uint32_t GetCurrentScript() const;
    ScriptConversion* FindConversion(uint32_t scriptFlag) const;
    void SetPreferredScript(uint32_t scriptFlag);
    void SetPreferredConversionId(int id);
    void SetPreferredLanguage(int language);
    ScriptConversion* GetPreferredConversion() const { return mPreferredConversion; }
    ScriptConversion* GetCurrentConversion() const { return mCurrentConversion; }
    DefaultConversionList& Conversions() { return OwnConversions(); }
    // Other tools read the same list (nothing has changed it since it was shared).
    bool SharesConversions() const { return mConversions.use_count() > 1; }

    void SetProgressWindow(CWnd* window) { mProgressWindow = window; }
    void SetShowVowelMarks(bool show)
    {
        if (show != (mShowVowelMarks != 0))
            CompleteLayout();
        mShowVowelMarks = show ? 1 : 0;
    }
    bool GetShowVowelMarks() const { return mShowVowelMarks != 0; }

    LineInfo info;

protected:
    // The reader: the text source moves it one unit per character it gives.
    void Advance(int32_t units = 1) { info.start += units; }
    GlyphBlock& CurrentBlock() { return *mCurrentBlock; }
    std::vector<std::unique_ptr<GlyphBlock>>& PendingBlocks() { return mPendingBlocks; }
    int32_t GetLevel() const { return mLevel; }
    void SetLevel(int32_t level) { mLevel = level; }
    void SetTextLimit(int32_t limit) { mTextLimit = limit; }

    // Reads the next block into the current block; false at the end of the text or of a line
    // (a break block is then the current block).
    bool NextBlock(CDC& dc);
    // The line being laid out.
    const GlyphLine& LineInProgress() const { return mLine; }

private:
    // The state of a whole layout between its steps: it stopped at a paragraph start, after
    // recording that line's start.
    struct PendingPass {
        RECT rect{};
        int32_t scrollBarWidth = 0;
        int32_t textLength = 0;
        int32_t availableWidth = 0;
        LineInfo info;
        int32_t level = -1;
        ScriptConversion* currentConversion = nullptr;
        uint8_t restartParagraph = 0;
    };
    struct GatheredWarning {
        char16_t unit = 0;
        int32_t position = 0;
    };

    // A whole layout (changedLine < 0) or a relayout of a table whose lines up to changedLine may
    // have changed: the relayout ends at the first line start after changedLine that the table
    // already holds unchanged, laid out at the same width.
    // A whole pass with stopLine >= 0 may stop at a paragraph start once stopLine lines are laid
    // out (mPass then holds its state); with `resume` it goes on from mPass.
    void LayoutPass(const RECT& rect, int32_t scrollBarWidth, int32_t changedLine, int32_t stopLine = -1,
                    bool resume = false);
    // Goes on with a pending layout until `lines` lines are laid out (all when negative). The
    // layout is the tools' own cache of the table: asking for it is a const operation.
    void ExtendLayout(int32_t lines) const;
    // Starts the pass again at the start of the text, as a whole layout does.
    void RestartPass();
    // The line table's entries are freed later, a number in each step (FreeRetiredLines), so that a
    // layout begun in steps does not free the many lines of a long text's whole layout at once.
    void RetireLineTable();
    void FreeRetiredLines(int32_t most);
    // Returns whether the line start it recorded was already in the table unchanged.
    bool FinishLine(CDC& dc, int32_t carry);
    void AppendCurrentToLine(GlyphLine& line);
    // Blocks of the layout pass are reused: a layout reads every block of the text once.
    std::unique_ptr<GlyphBlock> NewBlock();
    void Recycle(std::unique_ptr<GlyphBlock>& block);
    void RecyclePending();
    void RecycleLine(GlyphLine& line) { line.ReleaseBlocks(mSpareBlocks); }
    // The line is wider than the available width and can be wrapped.
    bool LineOverflows();
    ScriptConversion* LineConversion() const;
    ScriptConversion* DefaultConversion() const;
    void ComputeSelectedEntries();
    void ReportProgress(int percent);
    void ShowGatheredWarnings();
    void FindPreferredAgain(uint32_t currentFlag, uint32_t preferredFlag);

    // The list to change: a shared list is first copied, and the tools' pointers into it (the
    // conversions in use and those of the line table) move to the copy.
    DefaultConversionList& OwnConversions();

    std::shared_ptr<DefaultConversionList> mConversions;
    // The request the shared list was made with: the same request again changes nothing.
    LOGFONT mSharedFont;
    uint32_t mSharedMask = 0;
    int32_t mLineHeight = 0;
    int32_t mMaxAveCharWidth = 1;
    int32_t mMaxAscent = 1;
    int32_t mAvailableWidth = 0;
    int32_t mTableWidth = 0;       // the available width the line table was laid out with
    bool mTableBesideBar = false;  // the line table was laid out beside the vertical scroll bar
    int32_t mLevel = -1;
    uint32_t mScriptMask = 1;
    uint32_t mSelectedEntries = 0;  // bit i: entry i is selected and in the script mask
    ScriptConversion* mCurrentConversion = nullptr;
    ScriptConversion* mPreferredConversion = nullptr;
    std::unique_ptr<GlyphBlock> mCurrentBlock;
    std::vector<uint32_t> mScriptSets;
    std::vector<std::unique_ptr<GlyphBlock>> mPendingBlocks;
    std::vector<std::unique_ptr<GlyphBlock>> mSpareBlocks;
    GlyphLine mLine;
    std::vector<std::unique_ptr<LineInfo>> mLineTable;
    // Line tables of earlier layouts still to be freed.
    std::vector<std::vector<std::unique_ptr<LineInfo>>> mRetiredLines;
    int32_t mTextLimit = 0;
    uint8_t mRestartParagraph = 0;
    int32_t mLayoutWidth = 0;
    CWnd* mProgressWindow = nullptr;
    int64_t mLastProgressTime = 0;
    uint8_t mShowVowelMarks = 1;
    bool mWarnDuringRead = true;     // off while a paragraph direction is searched and while filling
    bool mMeasureDuringRead = true;  // off while a paragraph direction is searched
    std::map<int32_t, char16_t> mGatheredWarnings;
    std::unique_ptr<PendingPass> mPass;
    bool mPassRunning = false;
    // The step under way (ContinueLayout): when to end it early, the lines laid out before it, and
    // whether it ended early.
    const std::function<bool()>* mStepOutOfTime = nullptr;
    int32_t mStepFirstLine = 0;
    bool mStepEndedEarly = false;
    // The estimate of the layout in steps; -1 until asked for.
    int32_t mEstimatedLines = -1;
};

// The tokeniser of plain Unicode text, reading the text through PeekChar.
class UnicodeExtractTools : public ExtractTools {
public:
    using ExtractTools::ExtractTools;

    void ReadToken() override;
    virtual void ReplaceText(const char16_t* text, int32_t length) = 0;
    // The character at the reader position (the caller advances the reader).
    virtual char16_t PeekChar() = 0;

private:
    void ReadWord();
    void ReadNumber();
    void ReadPunctuation();
};

// Alignment (0 natural, 1 left, 2 centre, 3 right) and the default colours of a display's tools.
class UnicodeDisplayExtractTools : public UnicodeExtractTools {
public:
    explicit UnicodeDisplayExtractTools(const DefaultConversionList* conversions = nullptr);
    explicit UnicodeDisplayExtractTools(SharedConversions shared);

    void PlaceLineAt(int32_t x0, int32_t y0, CDC& dc, GlyphLine& line) override;
    void PlaceLine(CDC& dc, GlyphLine& line) override { PlaceLineAt(0, 0, dc, line); }

    int32_t GetAlignment() const { return mAlignment; }
    void SetAlignment(int32_t alignment) { mAlignment = alignment; }
    COLORREF GetTextColour() const { return mTextColour; }
    COLORREF GetBackgroundColour() const { return mBackgroundColour; }
    void SetColours(COLORREF text, COLORREF back)
    {
        mTextColour = text;
        mBackgroundColour = back;
    }
    // What the display reads: the text, its layout mode (0: multi-line with wrapping), the
    // horizontal scroll step and the scroll origin the display hands over before filling a line.
    virtual void GetText(UnicodeString& out) = 0;
    virtual int32_t GetLayoutMode() const { return 0; }
    int32_t GetHorizontalScrollStep() const { return GetMaxAveCharWidth(); }
    void SetScrollOrigin(POINT origin) { mScrollOrigin = origin; }
    POINT GetScrollOrigin() const { return mScrollOrigin; }

private:
    int32_t mAlignment = 0;
    COLORREF mTextColour;
    COLORREF mBackgroundColour;
    POINT mScrollOrigin{0, 0};
};
