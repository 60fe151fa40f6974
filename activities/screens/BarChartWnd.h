// The score bar chart of the score report: up to 20 results of a score list drawn as
// three-dimensional bars whose heights are the score percentages, the list's first result the
// rightmost bar, with an optional label in each bar. It tells its parent of clicks (6000, sent),
// of the bar under the mouse (6001, posted), when the hint is due (6002, posted, 750 ms after the
// mouse came to a new bar while labels are off) and when the hint must go (6003, sent).
//
// The geometry is pure functions, used on the screen and on a printer page: the printer scaling
// (in 64 bits, so a high-resolution page cannot overflow it), the bar width and each bar's
// rectangle. Command 10400 prints the chart on one page (the print dialog first), with the
// report's captions above it and a frame around the page. The score list is the caller's and must
// outlive the chart. UI thread only.
#pragma once

#include "platform/font/CFont.h"
#include "platform/framework/PrintInfo.h"
#include "platform/framework/WinApp.h"
#include "platform/windef.h"

#include <array>
#include <string>

class CDC;
class GameScoreList;

namespace bar_chart {

constexpr int kMaxBars = 20;
constexpr int kBottomMargin = 20;
constexpr int kHoverLimit = 20;
constexpr int kScreenLabelHeight = 12;

// How the chart is scaled: 1.0 on the screen; on a printer the chart takes the page's width and
// keeps the window's proportions, a little above the page's middle.
struct Scale {
    double x = 1.0;
    double y = 1.0;
    int printOffset = 0;  // vertical offset of the chart on the page
    int chartHeight = 0;  // the chart's height on the page (0 on the screen)
    int labelFontHeight = kScreenLabelHeight;
};

// The scale for printing the window's client rectangle on a page of `pageWidth` x `pageHeight`
// pixels at `dpiX` x `dpiY` pixels per inch. An empty client rectangle or page gives the screen's.
Scale ComputePrintScale(const RECT& client, int pageWidth, int pageHeight, int dpiX, int dpiY);

// The bars' common measures for a client area (already scaled) and a bar count.
struct Layout {
    int width = 0;   // the scaled client width
    int height = 0;  // the scaled client height
    int barWidth = 0;
    int bottom = 0;  // the bars' bottom edge
    int depthX = 0;  // the 3-D faces' offsets
    int depthY = 0;
    int barCount = 0;
    double pixelsPerPercent = 0.0;
};
Layout ComputeLayout(int clientWidth, int clientHeight, int barCount, const Scale& scale);

// Bar `index` (0 the leftmost) for a score of `value` percent, without the print offset.
RECT BarRect(const Layout& layout, int index, int value);

}  // namespace bar_chart

class BarChartWnd : public CView {
public:
    static constexpr UINT WM_SCORES_BAR_CLICKED = 6000;
    static constexpr UINT WM_SCORES_BAR_HOVERED = 6001;
    static constexpr UINT WM_SCORES_BAR_HINT = 6002;
    static constexpr UINT WM_SCORES_HINT_ENDED = 6003;  // to the parent when a hint ends
    static constexpr UINT_PTR kHintTimer = 116;
    static constexpr UINT_PTR kHintEndTimer = 117;
    static constexpr UINT kHintDelay = 750;
    static constexpr UINT kHintShown = 8000;
    static constexpr UINT kPrintCommand = 10400;
    static constexpr UINT kRepaintCommand = 10401;

    BarChartWnd();
    ~BarChartWnd() override;

    // Keeps the list and its mode (0 labels show the date, 1 the player); bar j (0 the leftmost)
    // shows the result at index count - 1 - j, for the first 20 results.
    void SetList(GameScoreList* list, int listMode);
    void SetCaptions(const std::string& titleName, const std::string& line1, const std::string& line2);
    // The highlighted bar (-1 none), repainted.
    void SetHighlight(int bar);
    void ShowLabels();
    void HideLabels();

    int GetBarCount() const { return mBarCount; }
    // The index in the list of the result bar `bar` shows.
    int GetBarResult(int bar) const { return mBarResults.at(static_cast<size_t>(bar)); }
    const RECT& GetBarRect(int bar) const { return mBarRects.at(static_cast<size_t>(bar)); }
    int GetHighlight() const { return mHighlight; }
    int GetHovered() const { return mHovered; }
    bool AreLabelsShown() const { return mLabels; }

    // Prints the chart on one page through the print dialog; false when cancelled or failed (the
    // user was told of a failure). The screen keeps its scale.
    bool Print();

protected:
    // Draws the chart with the scale in force (the screen's unless printing set another); on a
    // printer also the captions and the page's frame.
    virtual void OnDraw(CDC* dc);
    // On a printer: the scale that fits the chart to the page and the print fonts.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* printInfo);
    virtual BOOL OnPreparePrinting(CPrintInfo* printInfo);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* printInfo);

    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg void OnRepaintCommand();
    afx_msg void OnPrintCommand();
    DECLARE_MESSAGE_MAP()

private:
    void DrawBar(CDC* dc, const RECT& bar, bool highlighted, int depthX, int depthY, int offset);
    std::string LabelText(int resultIndex);
    // The captions and the frame of a printed page.
    void DrawPrintPage(CDC* dc);
    // The first bar whose left < x < right; -1 when none.
    int BarAt(int x) const;
    // Tells the parent to hide the hint; the hovered bar forgotten and the hint wait stopped.
    void LeaveBars();

    GameScoreList* mList = nullptr;
    int mListMode = 0;
    int mBarCount = 0;
    std::array<int, bar_chart::kMaxBars> mBarValues{};
    std::array<int, bar_chart::kMaxBars> mBarResults{};
    std::array<RECT, bar_chart::kMaxBars> mBarRects{};
    int mHighlight = -1;
    int mHovered = -1;
    bool mLabels = true;
    std::string mTitleName;
    std::string mLine1;
    std::string mLine2;
    bar_chart::Scale mScale;
    // While printing: the page's height and the two print fonts (label and caption text).
    int mPageHeight = 0;
    CFont mPrintLabelFont;
    CFont mPrintTextFont;
    bool mDrawing = false;
};
