// The score bar chart's geometry.
#include "activities/BarChartWnd.h"

#include <algorithm>
#include <cstdint>

namespace bar_chart {

// Worked example: a 400 x 300 client at the origin on a 2000 x 3000 page, 300 dpi both ways, gives
// chartHeight 1500, x and y 5.0, printOffset 600 and a label height of 60.
Scale ComputePrintScale(const RECT& client, int pageWidth, int pageHeight, int dpiX, int dpiY)
{
    Scale scale;
    const int64_t w = client.right - client.left;
    const int64_t h = client.bottom - client.top;
    // Right and bottom are tested besides the width and height because they are the divisors
    // below.
    if (w <= 0 || h <= 0 || client.right <= 0 || client.bottom <= 0 || pageWidth <= 0 || pageHeight <= 0 || dpiX <= 0 ||
        dpiY <= 0)
        return scale;
    const int64_t chartHeight = h * dpiY * pageWidth / (w * dpiX);
    scale.chartHeight = static_cast<int>(chartHeight);
    scale.x = static_cast<double>(pageWidth) / static_cast<double>(client.right);
    scale.y = static_cast<double>(chartHeight) / static_cast<double>(client.bottom);
    scale.printOffset = static_cast<int>(2 * (static_cast<int64_t>(pageHeight) - chartHeight) / 5);
    scale.labelFontHeight = static_cast<int>(scale.x * kScreenLabelHeight);
    return scale;
}

Layout ComputeLayout(int clientWidth, int clientHeight, int barCount, const Scale& scale)
{
    Layout layout;
    layout.barCount = std::clamp(barCount, 0, kMaxBars);
    layout.width = static_cast<int>(clientWidth * scale.x);
    layout.height = static_cast<int>(clientHeight * scale.y);
    const int maxWidth = static_cast<int>(40 * scale.x);
    // The divisor is at least 3, even without bars. At scale 1 and width 500, 20 bars get 460 / 23
    // = 20 pixels each, while 7 bars would get 46 and are held to 40.
    layout.barWidth = std::min(static_cast<int>((layout.width - 40 * scale.x) / (layout.barCount + 3)), maxWidth);
    layout.bottom = layout.height - static_cast<int>(kBottomMargin * scale.y);
    layout.depthX = static_cast<int>(10 * scale.x);
    layout.depthY = static_cast<int>(10 * scale.y);
    layout.pixelsPerPercent = (layout.height - 3 * layout.depthY) * 0.01;
    return layout;
}

RECT BarRect(const Layout& layout, int index, int value)
{
    // Width 500 with 8 bars steps by 50: bar 0 starts at 50, bar 7 at 400.
    const int left = static_cast<int>(static_cast<int64_t>(layout.width) * (index + 1) / (layout.barCount + 2));
    const int top = layout.bottom - static_cast<int>(value * layout.pixelsPerPercent);
    return RECT{left, top, left + layout.barWidth, layout.bottom};
}

}  // namespace bar_chart
