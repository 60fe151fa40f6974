// The score bar chart of the score report: up to 20 results of a score list drawn as
// three-dimensional bars whose heights are the score percentages. This header holds the chart's
// geometry, which the window uses on the screen and on a printer page: the printer scaling (in 64
// bits, so a high-resolution page cannot overflow it), the bar width, and each bar's rectangle.
// Pure functions, no window.
#pragma once

#include "platform/windef.h"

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
