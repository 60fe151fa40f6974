// Where the floating keyboard stands beside the edit control it types into.
#include "ui/keyboard/KeyboardPlacement.h"

#include <gtest/gtest.h>

namespace {

// The text is printed when a case fails; the expected point is the top left corner of the
// keyboard.
struct PlaceCase {
    const char* what;
    RECT target;
    POINT expected;
};

class KeyboardPlacement : public ::testing::TestWithParam<PlaceCase> {};

// A 430 x 220 keyboard on a 1280 x 1024 work area.
TEST_P(KeyboardPlacement, BesideTheControlInsideTheWorkArea)
{
    const PlaceCase& c = GetParam();
    const POINT at = keyboard::PlaceBeside(c.target, SIZE{430, 220}, RECT{0, 0, 1280, 1024});
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
}

// The gap to the control is 4 pixels: 340 + 4 = 344 below, 900 - 220 - 4 = 676 above. At the right
// edge x is 1280 - 430 = 850. In the fourth case 200 pixels above beat 124 below, and 200 - 224 =
// -24 is raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Places, KeyboardPlacement,
    ::testing::Values(PlaceCase{"room below: under the control, at its left", {300, 300, 900, 340}, {300, 344}},
                      PlaceCase{"no room below: above it", {300, 900, 900, 940}, {300, 676}},
                      PlaceCase{"near the right edge: moved in", {1000, 300, 1270, 340}, {850, 344}},
                      PlaceCase{"room on neither side: the larger side, kept inside", {0, 200, 1280, 900}, {0, 0}},
                      PlaceCase{"left of the work area: moved in", {-50, 100, 200, 130}, {0, 134}}));

}  // namespace
