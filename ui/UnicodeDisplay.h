// The window that shows Unicode course text: a scroll view that owns one set of layout tools (of
// the kind the subclass makes) and decides when to lay out, which lines to draw, how to scroll and
// how to follow size changes. All lines have the tools' line height, so line numbers and y
// coordinates convert by one multiplication; painting fills, colours, places and draws only the
// lines that the clip box touches. A size change acts 500 ms after the last one: re-wrap (timer 2,
// the whole text laid out for the new width) or re-scroll (timer 3, only the scroll sizes for the
// new height).
//
// A display that lays out in steps (LaysOutInSteps) re-wraps its text without a progress window
// in steps: the first covers the lines in view and a margin, and the rest follows on timer 4, a
// step of kLayoutStepLines lines or kLayoutStepBudgetMs at a time (each ending at a paragraph's
// start), when no message and no paint is waiting and no window has painted for a period, or at once when
// something needs the whole layout (a scroll to the end, the line count). Until then the scroll
// sizes are estimated from the weight of the text laid out and of the whole text (the tools'
// estimate, made once for the layout, so that the bar's range stays put), a scroll lays out the
// lines it shows, and a thumb dragged to the end of the bar shows the text's last line.
//
// The hooks (DrawLine's block hooks, the progress hooks, the layout hooks) let the subclasses
// colour, style and highlight blocks and show progress without changing the cycle.
#pragma once

#include "ui/DisplayMessages.h"
#include "ui/DisplayTimer.h"
#include "ui/ExtractTools.h"
#include "ui/UnicodeView.h"

#include "foundation/DefaultConversionList.h"

#include <cstdint>
#include <memory>

class CDC;
class GlyphBlock;
class GlyphLine;

class UnicodeDisplay : public UnicodeScrollView {
    DECLARE_DYNAMIC(UnicodeDisplay)

public:
    static constexpr int32_t kRewrapTimer = 2;
    static constexpr int32_t kRescrollTimer = 3;
    static constexpr UINT kResizeDelayMs = 500;
    static constexpr int32_t kLayoutStepTimer = 4;
    static constexpr UINT kLayoutStepDelayMs = 10;
    // Lines laid out in each step after the first one, and beyond the view in the first one.
    static constexpr int32_t kLayoutStepLines = 200;
    // A step also ends at the first paragraph start after this long: where each line costs more (a
    // title larger than the memory pool reads its file's pages again) the step stays short.
    static constexpr UINT kLayoutStepBudgetMs = 3;
    static constexpr int32_t kFirstStepMarginLines = 10;
    // Periods a step is put off in a row at most (for waiting messages, paints, a late tick): a
    // window that paints every period (a playing movie, the sound bars) still lets the steps finish.
    static constexpr int32_t kLayoutStepMostPutOffs = 4;

    // With a list, the display keeps its own copy until the tools are made from it.
    explicit UnicodeDisplay(const DefaultConversionList* conversions = nullptr);
    ~UnicodeDisplay() override;

    // ---- Virtual operations ----
    // Scrolls, then tells the owner view (command 9765).
    void ScrollToPosition(int32_t x, int32_t y) override;
    // Scrolls lines first..last into view; with askOnly nothing scrolls unless forced. Answers
    // whether it scrolled (or would).
    virtual BOOL ScrollLinesIntoView(int32_t first, int32_t last, BOOL askOnly);
    virtual UnicodeDisplayExtractTools* CreateExtractTools(const DefaultConversionList* conversions) = 0;
    virtual void DrawLine(GlyphLine& line, CDC* dc);
    virtual void UpdateLayout();
    virtual void LayoutForSize(int32_t width, int32_t height);
    virtual void AttachOwnerToTools() {}
    virtual void ResetLayoutFrom(CSize* totalSize);
    virtual void RelayoutFromLine(int32_t line, BOOL update);
    virtual void RelayoutAll(BOOL update);
    virtual void Redraw() { RelayoutAll(TRUE); }
    virtual BOOL GetScrollTargetX(int32_t* x);
    virtual BOOL GetScrollTargetY(int32_t first, int32_t last, int32_t* y, BOOL* forced);
    virtual int32_t BeginDrawLine(GlyphLine& line, CDC* dc);
    virtual void AfterDrawBlock(GlyphBlock& block, BOOL endsPiece, int32_t* position);
    virtual void DrawLineBackground(GlyphLine& line, CDC* dc) {}
    virtual void AfterDrawLine(GlyphLine& line) {}
    virtual CWnd* BeginLayoutProgress() { return nullptr; }
    virtual void EndLayoutProgress() {}
    virtual CWnd* BeginRelayoutProgress() { return nullptr; }
    virtual void EndRelayoutProgress() {}
    virtual void AdjustTotalSize(CSize* totalSize) {}
    virtual void BeforeLayout() {}
    virtual void AfterLayout() {}
    virtual BOOL HighlightBlock(int32_t position, GlyphBlock& block) { return FALSE; }
    virtual BOOL StyleBlock(int32_t position, GlyphBlock& block) { return FALSE; }
    virtual void EndDrawLine(CDC* dc) {}
    // Re-wraps without a progress window are made in steps.
    virtual bool LaysOutInSteps() { return false; }
    BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll) override;
    BOOL OnScrollBy(CSize scrollSize, BOOL doScroll) override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* printInfo) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

    // ---- Operations ----
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void InstallExtractTools();
    UnicodeDisplayExtractTools& Tools();
    // The tools are made (on first use of Tools()).
    bool HasTools() const { return mTools != nullptr; }
    int32_t GetLineHeight();
    int32_t GetAscent();
    int32_t GetLineCount();
    CSize GetTextExtent();
    uint32_t GetScriptMask();
    int32_t GetLayoutMode();
    BOOL IsMultiLine() { return GetLayoutMode() == 0; }
    void GetText(UnicodeString& out);
    void SetColors(COLORREF text, COLORREF background);
    void SetAlignment(int32_t alignment, BOOL repaint);
    // Takes over the other display's per-script fonts, made for the device of `dc` (a printer's
    // fonts are as many of its pixels high as its resolution asks); with no `dc` for the device
    // the other's fonts are made for.
    void CopyFontsFrom(UnicodeDisplay& other, CDC* dc);
    // Makes the display's fonts for the device of `dc` (a printer's: as many of its pixels high as
    // their point sizes ask at its resolution).
    void SetFontsForDevice(CDC& dc);
    int32_t GetVisibleLineCount();
    void StopResizeTimers();
    BOOL FlushResizeTimers();
    BOOL FillLineAt(int32_t index, GlyphLine& line);
    // Lays out the rest of a layout made in steps now, and sets the true scroll sizes.
    void CompleteLayout();
    // One idle step of a layout made in steps (kLayoutStepLines lines, or kLayoutStepBudgetMs);
    // true when the layout is complete.
    bool LayOutStep();
    bool IsLayoutComplete() { return Tools().IsLayoutComplete(); }

    int32_t GetFirstVisibleLine() const { return mFirstVisibleLine; }
    int32_t GetLastVisibleLine() const { return mLastVisibleLine; }
    bool IsInitialised() const { return mInitialised != 0; }

    // Flags the owning windows set.
    void SetProgressOnLayout(bool on) { mProgressOnLayout = on ? 1 : 0; }
    void SetForwardKeys(bool on) { mForwardKeys = on ? 1 : 0; }
    void SetIgnoreAllHits(bool on) { mIgnoreAllHits = on ? 1 : 0; }
    void SetIgnoreClientHits(bool on) { mIgnoreClientHits = on ? 1 : 0; }
    void SetKeysToOwner(bool on) { mKeysToOwner = on ? 1 : 0; }
    bool GetForwardKeys() const { return mForwardKeys != 0; }
    bool GetKeysToOwner() const { return mKeysToOwner != 0; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnNcHitTest(CPoint screenPoint);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnTimer(UINT_PTR id);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetColorsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontFace(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLogFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetLogFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetScriptMask(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLogFontForDc(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetScript(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectScript(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowStress(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectLanguage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectConversion(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A full layout (fromLine < 0) or a relayout from a line, then the scroll sizes and the
    // visible lines.
    void Layout(int32_t fromLine, CWnd* progressWindow);
    void RewrapNow();
    void RescrollNow();
    void ComputeVisibleLines();
    void ComputePaintLines(CDC* dc);
    void ContinueLayoutStep();
    // The next layout step a full period from now.
    void ArmLayoutStep();
    void RefreshScrollSizes();
    // While the scroll sizes are estimated: lays out the lines a view at scroll position y shows;
    // at or beyond the estimate's limit, the whole text.
    void LayOutToScrollPosition(int64_t y);
    // While the scroll sizes are estimated: lays out what the dragged thumb asks for; when that
    // completes the layout, the track position moves to the same place on the whole range.
    void FollowThumb();
    // The line count for the scroll sizes: the estimated one while a layout is in steps.
    int32_t GetScrollLineCount();

    int32_t mFirstVisibleLine = -1;
    int32_t mLastVisibleLine = -1;
    int32_t mFirstPaintLine = -1;
    int32_t mLastPaintLine = -1;
    RECT mWindowRect;
    uint8_t mInitialised = 0;
    uint8_t mProgressOnLayout = 0;
    uint8_t mProgressOnRelayout = 0;
    uint8_t mForwardKeys = 0;
    uint8_t mIgnoreAllHits = 0;
    uint8_t mIgnoreClientHits = 0;
    uint8_t mKeysToOwner = 1;
    bool mScrollSizesEstimated = false;
    std::unique_ptr<DisplayTimer> mRescrollTimer;
    std::unique_ptr<DisplayTimer> mRewrapTimer;
    std::unique_ptr<DisplayTimer> mLayoutStepTimer;
    // When the step timer was last started (the tick and the paint count then), whether a late tick
    // was passed by, and how many periods in a row the step has been put off since the last step.
    DWORD mLayoutStepArmedAt = 0;
    uint64_t mLayoutStepArmedPaints = 0;
    bool mLayoutStepPassedBy = false;
    int32_t mLayoutStepPutOffs = 0;
    std::unique_ptr<UnicodeDisplayExtractTools> mTools;
    std::unique_ptr<DefaultConversionList> mPendingConversions;
};
