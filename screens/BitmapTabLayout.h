// Where the tabs of the bitmap tab strip lie: each tab takes its fraction of the strip's client
// width, truncated toward zero, starting where the previous tab ends, over the full client height.
// The pixels left over by the truncation at the right belong to no tab. Up to 20 tabs; the
// entries past the tab count are empty rectangles.
#pragma once

#include "platform/windef.h"

#include <array>

namespace bitmaptabs {

inline constexpr int kMaxTabs = 20;

using TabRects = std::array<RECT, kMaxTabs>;

// `count` is clamped to 0..20; `fractions` holds at least `count` values.
TabRects LayoutTabs(const RECT& client, const float* fractions, int count);

// The first tab (in index order) whose rectangle contains the point; -1 when none.
int HitTestTabs(const TabRects& rects, int count, POINT point);

}  // namespace bitmaptabs
