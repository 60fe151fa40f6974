// Colour helpers, shapes, the gradient drawer (smooth and dithered) and palette selection.
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/support/RasterTestSupport.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/drawing/GradientDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using testsupport::MemoryCanvas;

// Checks the drawing helpers by calculation and by painting on in-memory canvases whose pixels are
// read back. Colour tests compare returned values, while gradient and shape tests pick pixels
// where a wrong edge, step or corner would show. The gradient path depends on a screen depth held
// outside the tests: at 24 bits colours change smoothly line by line, and below that they are
// dithered in bands. Tests that change this depth, a colour factor or the palette flags must put
// it back, because later tests rely on the defaults.
TEST(ColourHelpers, ScaleEachChannelTruncatedAndCapped)
{
    // Channels are scaled one by one: 0x80 is 128, and 128 * 0.5 = 64, which is 0x40.
    EXPECT_EQ(ScaleColor(0x808080, 0.5), 0x404040u);
    EXPECT_EQ(ScaleColor(0xFFFFFF, 1.5), 0xFFFFFFu);
    // 101 * 1.5 = 151.5 loses its fraction and gives 151, while 200 * 1.5 = 300 is held at 255
    // instead of wrapping round.
    EXPECT_EQ(ScaleColor(RGB(10, 101, 200), 1.5), RGB(15, 151, 255));
    // The level is a fraction of 255, here 51 / 255 = 0.2. So 102 becomes 20.4 and then 20, and 51
    // becomes 10.2 and then 10.
    EXPECT_EQ(ScaleColorByLevel(RGB(255, 102, 51), 51), RGB(51, 20, 10));
}

TEST(ColourHelpers, PaletteRelativeColoursAndTriples)
{
    // The high byte 0x02 marks a palette-relative COLORREF. Below it come blue 3, green 2 and red
    // 1, so red sits in the lowest byte.
    EXPECT_EQ(MakePaletteRGB(ColorTriple{1, 2, 3}), 0x02030201u);
    ColorTriple rgb;
    SplitColorToRGB(RGB(10, 20, 30), rgb);
    EXPECT_EQ(rgb.red, 10);
    EXPECT_EQ(rgb.green, 20);
    EXPECT_EQ(rgb.blue, 30);
}

TEST(ColourHelpers, TheColourSchemeScalesTheBaseByTheFactorsInRecordOrder)
{
    ColorSchemeRecord record;
    MakeColorScheme(RGB(100, 100, 100), record);
    EXPECT_EQ(record.set, 1);
    // With a grey base of 100 the results read as percentages: 50 stands for a factor of 0.5 and
    // 130 for 1.3. A swapped pair of factors shows up at its index.
    const std::vector<int> expected{50, 30, 150, 130, 150, 70, 50, 70, 50};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(record.colours[i].red, expected[i]) << i;
        EXPECT_EQ(record.colours[i].blue, expected[i]) << i;
    }
    // The factor stays set after the call and affects later schemes, so the test ends by putting
    // 0.5 back, the value behind the last 50 in the list above.
    SetColorFactor(8, 0.25);
    MakeColorScheme(RGB(100, 100, 100), record);
    EXPECT_EQ(record.colours[8].green, 25);
    SetColorFactor(8, 0.5);
}

struct InterpolateCase {
    RECT rect;
    POINT point;
    // Chooses the coordinate that counts: y against top and bottom when true, x against left and
    // right when false.
    bool vertical;
    COLORREF expected;
};

class Interpolate : public ::testing::TestWithParam<InterpolateCase> {};

// The share of the way through the rectangle mixes the two colours. For y = 150 between 100 and
// 200 it is 0.5, so red is 50 and green 50. For x = 45 between 40 and 60 it is 0.25, so red is 25
// and green 75.
TEST_P(Interpolate, WorksRelativeToTheRectangleAndClamps)
{
    const InterpolateCase c = GetParam();
    EXPECT_EQ(InterpolateColorInRect(c.rect, c.point, RGB(0, 100, 200), RGB(100, 0, 200), c.vertical), c.expected);
}

// Rectangles are left, top, right, bottom. The two cases without extent expect the start colour,
// because a share of a zero length cannot be computed.
INSTANTIATE_TEST_SUITE_P(
    Points, Interpolate,
    ::testing::Values(InterpolateCase{{0, 100, 10, 200}, {5, 100}, true, RGB(0, 100, 200)},  // top edge
                      InterpolateCase{{0, 100, 10, 200}, {5, 150}, true, RGB(50, 50, 200)},  // middle
                      InterpolateCase{{0, 100, 10, 200}, {5, 400}, true, RGB(100, 0, 200)},  // below: held
                      InterpolateCase{{0, 100, 10, 200}, {5, 0}, true, RGB(0, 100, 200)},    // above: held
                      InterpolateCase{{40, 0, 60, 10}, {45, 3}, false, RGB(25, 75, 200)},    // across
                      InterpolateCase{{40, 0, 40, 10}, {45, 3}, false, RGB(0, 100, 200)},    // no width
                      InterpolateCase{{0, 5, 10, 5}, {1, 9}, true, RGB(0, 100, 200)}));      // no height

class GradientTest : public ::testing::Test {
protected:
    // The depth outlives a test, so it is reset here, where it also happens after a failed ASSERT
    // has left the test body early.
    void TearDown() override { platform::gdi::SetScreenCaps(platform::gdi::ScreenCaps{}); }
};

TEST_F(GradientTest, AVerticalGradientOverTwoLinesUsesTheStartAndTheMiddleColour)
{
    MemoryCanvas canvas(4, 4);
    DrawGradientBox(&canvas.Dc(), RECT{0, 1, 4, 3}, RGB(0, 0, 0), RGB(200, 100, 50), true);
    EXPECT_EQ(canvas->GetPixel(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas->GetPixel(3, 2), RGB(100, 50, 25));
    EXPECT_EQ(canvas->GetPixel(0, 3), testsupport::kWhite);
}

TEST_F(GradientTest, AHorizontalGradientChangesFromLeftToRight)
{
    MemoryCanvas canvas(5, 2);
    // Red grows by 250 / 5 = 50 a column, so the last column shows 200, not 250.
    DrawGradientBox(&canvas.Dc(), RECT{0, 0, 5, 2}, RGB(0, 0, 0), RGB(250, 0, 0), false);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas->GetPixel(x, 1), RGB(50 * x, 0, 0)) << x;
}

// Lines that come out in the same colour are filled together: every line must still show the
// colour of its own step, runs must end where the colour changes, and nothing outside changes.
struct GradientCase {
    // May reach past the 60 by 50 canvas. The colour steps still span the whole rectangle, not
    // just its visible part.
    RECT rect;
    COLORREF start;
    COLORREF end;
    bool vertical;
};

// Has no reset of its own and expects the default screen depth, so it depends on the
// depth-changing tests cleaning up after themselves.
class GradientLines : public ::testing::TestWithParam<GradientCase> {};

// Works out the colour of every line independently and compares whole strips, so a run that ends
// one line early or late fails at that line.
TEST_P(GradientLines, EveryLineShowsTheColourOfItsStep)
{
    const GradientCase& c = GetParam();
    // Magenta does not occur in the gradients listed below, so a pixel still showing it was not
    // painted.
    constexpr COLORREF kBackground = RGB(255, 0, 255);
    MemoryCanvas canvas(60, 50, kBackground);
    DrawGradientBox(&canvas.Dc(), c.rect, c.start, c.end, c.vertical);

    // The part of the rectangle on the canvas. Pixels can be counted only there.
    const RECT inside{std::max<LONG>(c.rect.left, 0), std::max<LONG>(c.rect.top, 0), std::min<LONG>(c.rect.right, 60),
                      std::min<LONG>(c.rect.bottom, 50)};
    const int first = c.vertical ? c.rect.top : c.rect.left;
    // Counts the unclipped lines. For top -6 and bottom 70 that is 76, and canvas row 0 already
    // shows step 6.
    const int lines = c.vertical ? c.rect.bottom - c.rect.top : c.rect.right - c.rect.left;
    // Kept as doubles and advanced by repeated adding. Multiplying could round differently near a
    // whole number, and the truncation below would turn that into another colour level.
    double channel[3] = {double(GetRValue(c.start)), double(GetGValue(c.start)), double(GetBValue(c.start))};
    const double step[3] = {(GetRValue(c.end) - channel[0]) / lines, (GetGValue(c.end) - channel[1]) / lines,
                            (GetBValue(c.end) - channel[2]) / lines};
    // Truncates first and clamps afterwards, so 249.8 gives 249. In a falling gradient the start
    // colour therefore lasts for a single line.
    const auto byte = [](double v) { return static_cast<BYTE>(std::clamp(static_cast<int>(v), 0, 255)); };
    for (int line = first; line < first + lines; ++line) {
        const COLORREF expected = RGB(byte(channel[0]), byte(channel[1]), byte(channel[2]));
        // Advances before hidden lines are skipped, because lines off the canvas use up their step
        // too.
        for (int k = 0; k < 3; ++k)
            channel[k] += step[k];
        const bool shown =
            c.vertical ? line >= inside.top && line < inside.bottom : line >= inside.left && line < inside.right;
        if (!shown)
            continue;
        const RECT strip = c.vertical ? RECT{inside.left, line, inside.right, line + 1}
                                      : RECT{line, inside.top, line + 1, inside.bottom};
        const int count = (strip.right - strip.left) * (strip.bottom - strip.top);
        ASSERT_EQ(testsupport::CountPixels(canvas.Dc(), strip, expected), count) << "line " << line;
    }
    // Matching this count shows that nothing was painted outside. In the first case 54 * 46 = 2484
    // pixels are painted and 516 keep the background.
    const int area = (inside.right - inside.left) * (inside.bottom - inside.top);
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 60, 50}, kBackground), 60 * 50 - area);
}

// In the first case blue rises 9 levels over 46 lines, about 0.2 a line, which gives runs of about
// five equal lines. In the fourth, red rises 6.375 a line, so no two neighbours share a colour.
INSTANTIATE_TEST_SUITE_P(
    Runs, GradientLines,
    ::testing::Values(GradientCase{{3, 2, 57, 48}, RGB(0, 0, 0), RGB(0, 0, 9), true},              // runs of 5
                      GradientCase{{1, 4, 59, 45}, RGB(10, 200, 30), RGB(14, 180, 45), false},     // uneven runs
                      GradientCase{{0, 0, 60, 50}, RGB(250, 250, 250), RGB(240, 245, 250), true},  // falling
                      GradientCase{{5, 5, 25, 45}, RGB(0, 0, 0), RGB(255, 128, 7), true},          // a colour a line
                      GradientCase{{-10, -6, 40, 70}, RGB(0, 40, 0), RGB(0, 47, 3), true},         // past the edges
                      GradientCase{{-20, 10, 75, 20}, RGB(90, 0, 0), RGB(99, 0, 0), false}));

TEST_F(GradientTest, EqualColoursFillSolidlyOnEveryDisplay)
{
    // At 8 bits a gradient would be dithered, but equal colours must still give one solid area.
    for (int bits : {24, 8}) {
        platform::gdi::SetScreenCaps(platform::gdi::ScreenCaps{bits});
        MemoryCanvas canvas(100, 30);
        DrawGradientBox(&canvas.Dc(), RECT{0, 0, 100, 30}, RGB(1, 2, 3), RGB(1, 2, 3), true);
        EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 100, 30}, RGB(1, 2, 3)), 3000) << bits;
    }
}

TEST_F(GradientTest, AnEmptyRectangleDrawsNothing)
{
    MemoryCanvas canvas(4, 4);
    // The width is zero although the height is two lines, so there are steps to take but no pixels
    // to paint.
    DrawGradientBox(&canvas.Dc(), RECT{2, 2, 2, 4}, RGB(0, 0, 0), RGB(9, 9, 9), true);
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 4, 4}, testsupport::kWhite), 16);
}

// Below 24 bits a pixel: bands of 13 lines, each starting from its start colour and dithered
// with its end colour; nothing but the bands' colours appears, and every line is covered.
TEST_F(GradientTest, FewerThan24BitsDitherInBandsOf13Lines)
{
    platform::gdi::SetScreenCaps(platform::gdi::ScreenCaps{16});
    // 26 lines make two bands, and blue rises by one a line, so the bands run from 0 to 13 and
    // from 13 to 26.
    MemoryCanvas canvas(170, 26);
    DrawGradientBox(&canvas.Dc(), RECT{0, 0, 170, 26}, RGB(0, 0, 0), RGB(0, 0, 26), true);
    const std::set<COLORREF> allowed{RGB(0, 0, 0), RGB(0, 0, 13), RGB(0, 0, 26)};
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 170; ++x)
            ASSERT_TRUE(allowed.count(canvas->GetPixel(x, y))) << x << "," << y;
    }
    // The first line of each band is its start colour.
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 170, 1}, RGB(0, 0, 0)), 170);
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 13, 170, 14}, RGB(0, 0, 13)), 170);
    // Lines further into a band carry more of its end colour.
    EXPECT_GT(testsupport::CountPixels(canvas.Dc(), RECT{0, 12, 170, 13}, RGB(0, 0, 13)),
              testsupport::CountPixels(canvas.Dc(), RECT{0, 1, 170, 2}, RGB(0, 0, 13)));
    // Both values of the flag must give a mask for every index below kMaskCount.
    for (int i = 0; i < GradientDrawer::kMaskCount; ++i) {
        ASSERT_NE(GradientDrawer::DitherMask(false, i), nullptr);
        ASSERT_NE(GradientDrawer::DitherMask(true, i), nullptr);
    }
}

TEST_F(GradientTest, HorizontalDitheringCoversEveryColumn)
{
    platform::gdi::SetScreenCaps(platform::gdi::ScreenCaps{8});
    // 30 columns are not a multiple of 13, so whole bands alone could not fill the width. Leftover
    // magenta would reveal a gap.
    MemoryCanvas canvas(30, 100, RGB(255, 0, 255));
    DrawGradientBox(&canvas.Dc(), RECT{0, 0, 30, 100}, RGB(0, 0, 0), RGB(30, 0, 0), false);
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 30, 100}, RGB(255, 0, 255)), 0);
    EXPECT_EQ(testsupport::CountPixels(canvas.Dc(), RECT{0, 0, 1, 100}, RGB(0, 0, 0)), 100);
}

TEST(Shapes, AnUnfilledBoxWithHalfTheHeightAsRadiusPaintsAsAFilledOne)
{
    MemoryCanvas filled(30, 20);
    MemoryCanvas frame(30, 20);
    // The box is 16 high, so a frame 8 wide closes in the middle: rows 2 to 9 from the top meet
    // rows 10 to 17 from the bottom.
    FillRoundedBox(&filled.Dc(), RECT{2, 2, 28, 18}, RGB(0, 0, 255), 8, true);
    FillRoundedBox(&frame.Dc(), RECT{2, 2, 28, 18}, RGB(0, 0, 255), 8, false);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(filled->GetPixel(x, y), frame->GetPixel(x, y)) << x << "," << y;
    }
    // Two blank canvases would compare equal as well, so this proves that something was painted.
    EXPECT_EQ(filled->GetPixel(15, 10), RGB(0, 0, 255));
    EXPECT_EQ(filled->GetPixel(2, 2), testsupport::kWhite);  // a rounded corner
}

TEST(Shapes, AnUnfilledBoxIsAFrameAsWideAsTheRadius)
{
    MemoryCanvas canvas(40, 30);
    // The frame covers the outer 4 pixels on each side. The four sample points lie in those bands,
    // and the centre must stay white.
    FillRoundedBox(&canvas.Dc(), RECT{0, 0, 40, 30}, RGB(0, 0, 255), 4, false);
    EXPECT_EQ(canvas->GetPixel(20, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas->GetPixel(1, 15), RGB(0, 0, 255));
    EXPECT_EQ(canvas->GetPixel(38, 15), RGB(0, 0, 255));
    EXPECT_EQ(canvas->GetPixel(20, 28), RGB(0, 0, 255));
    EXPECT_EQ(canvas->GetPixel(20, 15), testsupport::kWhite);
}

TEST(Shapes, AShadowedBoxPaintsTheShadowBeyondTheBoxAndCanGrowTheRectangle)
{
    MemoryCanvas canvas(60, 60);
    RECT rect{10, 10, 40, 40};
    // The rectangle is passed by pointer and comes back grown by 4 at the left and top and by 8 at
    // the right and bottom, twice the radius.
    FillShadowedRoundedBox(&canvas.Dc(), &rect, RGB(0, 0, 255), 4, RGB(0, 0, 0), true, true, false);
    EXPECT_EQ(rect.left, 6);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 48);
    EXPECT_EQ(rect.bottom, 48);
    EXPECT_EQ(canvas->GetPixel(25, 25), RGB(0, 0, 255));      // the box
    EXPECT_EQ(canvas->GetPixel(46, 25), RGB(0, 0, 0));        // the right band of the shadow
    EXPECT_EQ(canvas->GetPixel(25, 46), RGB(0, 0, 0));        // its bottom band
    EXPECT_EQ(canvas->GetPixel(7, 46), testsupport::kWhite);  // left of the shadow

    MemoryCanvas square(60, 60);
    RECT kept{10, 10, 40, 40};
    // The last two flags are swapped against the first call. Now the rectangle keeps its size and
    // the shadow's bottom-left corner is square, where the first canvas is white at the same
    // point.
    FillShadowedRoundedBox(&square.Dc(), &kept, RGB(0, 0, 255), 4, RGB(0, 0, 0), true, false, true);
    EXPECT_EQ(kept.right, 40);
    EXPECT_EQ(square->GetPixel(10, 47), RGB(0, 0, 0));  // the square bottom-left corner
    EXPECT_EQ(canvas->GetPixel(10, 47), testsupport::kWhite);
}

TEST(Shapes, TabEdgesPaintOutsideTheRectangle)
{
    MemoryCanvas canvas(60, 60);
    // The band begins at the right edge, x = 30, and is 5 wide, so 32 is painted while 29 and 36
    // are not.
    FillRoundedRightEdge(&canvas.Dc(), RECT{10, 20, 30, 40}, RGB(0, 0, 255), 5);
    EXPECT_EQ(canvas->GetPixel(32, 30), RGB(0, 0, 255));
    EXPECT_EQ(canvas->GetPixel(29, 30), testsupport::kWhite);
    EXPECT_EQ(canvas->GetPixel(36, 30), testsupport::kWhite);

    MemoryCanvas bottom(60, 60);
    FillRoundedBottomEdge(&bottom.Dc(), RECT{10, 10, 40, 30}, RGB(0, 0, 255), 4);
    // The band along the bottom of the rectangle grown by 6: rows 32 to 35.
    EXPECT_EQ(bottom->GetPixel(25, 34), RGB(0, 0, 255));
    // Row 30 is already outside the rectangle but above the band, so a gap remains between the
    // two.
    EXPECT_EQ(bottom->GetPixel(25, 30), testsupport::kWhite);
}

TEST(Palettes, SelectRealizeKeepsTheMappedCountAndGivesThePreviousPalette)
{
    // LOGPALETTE already contains one entry, so there is room for the three used here. The vector
    // zeroes the buffer.
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
    log->palNumEntries = 3;
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(log));
    MemoryCanvas canvas(2, 2);
    CPalette* previous = SelectRealizePalette(&canvas.Dc(), &palette, false);
    EXPECT_EQ(GetRealizedColorCount(), 3u);
    EXPECT_EQ(canvas->GetCurrentPalette(), &palette);
    // Selecting hands back the palette it replaced. The caller keeps that pointer to restore the
    // canvas afterwards.
    SelectPaletteCounted(&canvas.Dc(), previous, GetPaletteRestoreFlag());
    EXPECT_NE(canvas->GetCurrentPalette(), &palette);
    EXPECT_EQ(SelectPaletteCounted(&canvas.Dc(), nullptr, false), nullptr);

    EXPECT_FALSE(GetPaletteRealizeFlag());
    // The first flag is the realize flag and the second the restore flag. Both outlive the test
    // and are cleared again at its end.
    SetPaletteSelectionFlags(true, false);
    EXPECT_TRUE(GetPaletteRealizeFlag());
    EXPECT_FALSE(GetPaletteRestoreFlag());
    SetPaletteSelectionFlags(false, false);
}

}  // namespace
