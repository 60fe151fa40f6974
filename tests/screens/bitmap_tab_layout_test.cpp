// The tab strip's layout: tabs from width fractions with truncation, the cleared entries past the
// tab count, and the hit test at the edges and in the leftover pixels.
#include "screens/BitmapTabLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bitmaptabs::HitTestTabs;
using bitmaptabs::LayoutTabs;

const float kGrammarPanel[] = {0.5f, 0.25f, 0.25f};

TEST(BitmapTabLayout, FractionsAreTruncatedAndFollowOneAnother)
{
    const auto rects = LayoutTabs(RECT{0, 0, 247, 30}, kGrammarPanel, 3);
    const std::vector<LONG> lefts{rects[0].left, rects[1].left, rects[2].left};
    const std::vector<LONG> rights{rects[0].right, rects[1].right, rects[2].right};
    EXPECT_EQ(lefts, (std::vector<LONG>{0, 123, 184}));
    EXPECT_EQ(rights, (std::vector<LONG>{123, 184, 245}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rects[i].top, 0);
        EXPECT_EQ(rects[i].bottom, 30);
    }
    for (size_t i = 3; i < rects.size(); ++i)
        EXPECT_TRUE(rects[i].left == 0 && rects[i].right == 0 && rects[i].top == 0 && rects[i].bottom == 0) << i;
}

TEST(BitmapTabLayout, HitTestFindsTheTabOrNone)
{
    const auto rects = LayoutTabs(RECT{0, 0, 247, 30}, kGrammarPanel, 3);
    struct Case {
        POINT point;
        int tab;
    };
    const Case cases[] = {
        {{0, 0}, 0},    {{122, 29}, 0}, {{123, 5}, 1},  {{183, 5}, 1},
        {{184, 5}, 2},  {{244, 5}, 2},  {{245, 5}, -1},  // the pixels the truncation leaves over belong to no tab
        {{246, 5}, -1}, {{10, 30}, -1}, {{-1, 5}, -1},  {{10, -1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestTabs(rects, 3, c.point), c.tab) << c.point.x << "," << c.point.y;
}

TEST(BitmapTabLayout, CountsOutsideTheSlotsAreClamped)
{
    std::vector<float> fractions(25, 0.04f);
    const auto rects = LayoutTabs(RECT{0, 0, 100, 10}, fractions.data(), 25);
    EXPECT_EQ(rects[19].left, 76);
    EXPECT_EQ(HitTestTabs(rects, 25, POINT{99, 5}), -1);
    EXPECT_EQ(HitTestTabs(rects, 25, POINT{79, 5}), 19);
    const auto none = LayoutTabs(RECT{0, 0, 100, 10}, nullptr, -3);
    EXPECT_EQ(HitTestTabs(none, -3, POINT{0, 0}), -1);
}

}  // namespace
