/*
 * Splits a strip's width into tab rectangles and finds the tab under a point, using only the
 * values passed in.
 */
#include "screens/BitmapTabLayout.h"

#include "platform/Geometry.h"

#include <algorithm>

namespace bitmaptabs {

TabRects LayoutTabs(const RECT& client, const float* fractions, int count)
{
    TabRects rects{};
    count = std::clamp(count, 0, kMaxTabs);
    const int width = static_cast<int>(client.right - client.left);
    int start = 0;
    for (int i = 0; i < count; ++i) {
        // A width of 100 with three fractions of 0.333 gives 0 to 33, 33 to 66 and 66 to 99.
        const int tabWidth = static_cast<int>(static_cast<float>(width) * fractions[i]);
        rects[static_cast<size_t>(i)] = RECT{start, client.top, start + tabWidth, client.bottom};
        start += tabWidth;
    }
    return rects;
}

int HitTestTabs(const TabRects& rects, int count, POINT point)
{
    count = std::clamp(count, 0, kMaxTabs);
    for (int i = 0; i < count; ++i) {
        // PtInRect leaves out the right and bottom edges, so a shared edge belongs to the tab on
        // its right.
        if (PtInRect(&rects[static_cast<size_t>(i)], point))
            return i;
    }
    return -1;
}

}  // namespace bitmaptabs
