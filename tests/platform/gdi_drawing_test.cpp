// Drawing on memory device contexts, checked pixel by pixel: the GDI line rule, shapes and their
// pens, fills, regions, flood fill, block transfers with raster operations, device-independent
// bitmaps, origins, clipping, and every call whose rectangle leaves the bitmap.
#include "tests/support/RasterTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/PixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// Pixel memory of every size, on both sides of where window-sized buffers start on large pages:
// rows start on cache lines, every pixel holds the fill, and the last one is the buffer's own.
TEST(PixelMemory, EverySizeIsAlignedAndFilledWhole)
{
    // At four bytes a pixel, 1024 by 512 is exactly 2 MiB; the heights 511 and 513 lie just below
    // and above it.
    const std::pair<int, int> sizes[] = {{0, 0},      {1, 1},      {-3, 5},    {1024, 511},
                                         {1024, 512}, {1024, 513}, {792, 741}, {2048, 1025}};
    for (const auto& [width, height] : sizes) {
        platform::gdi::PixelBuffer pixels(width, height, 0xFF123456u);
        // The count uses the size the buffer reports, not the one asked for. For -3 by 5 that must
        // not be negative, since a negative width cast to size_t would become a huge count.
        const size_t count = static_cast<size_t>(pixels.Width()) * pixels.Height();
        // 64 bytes is one cache line. An empty buffer passes with a null pointer as well, as zero
        // is divisible by 64.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels.Data()) % 64, 0u) << width << "x" << height;
        EXPECT_EQ(std::count(pixels.Data(), pixels.Data() + count, 0xFF123456u), static_cast<std::ptrdiff_t>(count))
            << width << "x" << height;
        // An empty buffer has no last pixel, and the row index below would be -1.
        if (count == 0)
            continue;
        pixels.Row(pixels.Height() - 1)[pixels.Width() - 1] = 0xFF000000u;
        EXPECT_EQ(pixels.At(pixels.Width() - 1, pixels.Height() - 1), 0xFF000000u);
    }
}

// The start point is drawn and the end point is not, so (0,0) to (10,0) sets columns 0 to 9, while
// (10,1) to (0,1) sets columns 10 down to 1. A line that ends where it starts sets nothing.
TEST(LineRule, LeavesOutTheEndPoint)
{
    struct Case {
        POINT from, to;
        std::vector<std::string> picture;  // of the 12 by 4 area at the origin
    } cases[] = {
        {{0, 0}, {10, 0}, {"##########..", "............", "............", "............"}},
        {{10, 1}, {0, 1}, {"............", ".##########.", "............", "............"}},
        {{2, 0}, {2, 3}, {"..#.........", "..#.........", "..#.........", "............"}},
        {{0, 0}, {3, 3}, {"#...........", ".#..........", "..#.........", "............"}},
        {{5, 2}, {5, 2}, {"............", "............", "............", "............"}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(12, 4);
        canvas->MoveTo(c.from);
        canvas->LineTo(c.to);
        EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, c.picture, kLegend))
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
        // The position moves to the end point although that pixel stays undrawn, so a following
        // LineTo starts there and fills it in.
        EXPECT_EQ(canvas->GetCurrentPosition(), c.to);
    }
}

TEST(LineRule, PolylineJoinsWithoutDoublingAndLeavesOutTheLastPoint)
{
    MemoryCanvas canvas(6, 4);
    CPen pen(PS_SOLID, 1, kRed);
    canvas->SelectObject(&pen);
    // The first segment sets columns 0 to 3 of the top row. The second begins with the corner
    // (4,0) and stops at row 2, so the corner is drawn once and (4,3) stays white.
    const POINT points[] = {{0, 0}, {4, 0}, {4, 3}};
    canvas->Polyline(points, 3);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"rrrrr.", "....r.", "....r.", "......"}, kLegend));
    // Polyline neither uses nor moves the current position.
    EXPECT_EQ(canvas->GetCurrentPosition(), (POINT{0, 0}));
    // Locals are destroyed in reverse order, the pen before the canvas. Selecting a stock pen
    // first means the pen is no longer in use by the context when it is deleted. The other tests
    // put stock objects back for the same reason.
    canvas->SelectStockObject(BLACK_PEN);
}

TEST(Shapes, RectangleOutlineAndFillAndTheNullPenRule)
{
    MemoryCanvas canvas(8, 7);
    CBrush blue(kBlue);
    canvas->SelectObject(&blue);
    // The right and bottom bounds are exclusive: the outline runs along columns 0 and 4 and rows 0
    // and 3, and the brush fills what lies between.
    canvas->Rectangle(0, 0, 5, 4);
    canvas->SelectStockObject(NULL_PEN);
    // With no outline the rectangle is one pixel smaller on the right and at the bottom.
    canvas->Rectangle(3, 4, 7, 7);
    // The second rectangle has bounds 3 to 7 and 4 to 7. Without a pen it loses one more column
    // and row, so it covers columns 3 to 5 and rows 4 and 5.
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0,
                            {"#####...", "#bbb#...", "#bbb#...", "#####...", "...bbb..", "...bbb..", "........"},
                            kLegend));
    canvas->SelectStockObject(WHITE_BRUSH);
}

TEST(Shapes, InsideFramePenStaysWithinTheBounds)
{
    MemoryCanvas canvas(8, 6);
    // An ordinary pen two pixels wide is centred on the edge and would reach outside the bounds.
    // This style moves the outline inwards: of the 6 by 6 box, a hole of 2 by 2 is left in the
    // middle.
    CPen frame(PS_INSIDEFRAME, 2, kRed);
    canvas->SelectObject(&frame);
    canvas->SelectStockObject(NULL_BRUSH);
    canvas->Rectangle(1, 0, 7, 6);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {".rrrrrr.", ".rrrrrr.", ".rr..rr.", ".rr..rr.", ".rrrrrr.", ".rrrrrr."},
                            kLegend));
    canvas->SelectStockObject(BLACK_PEN);
    canvas->SelectStockObject(WHITE_BRUSH);
}

TEST(Shapes, FillRectLeavesOutTheRightColumnAndBottomRow)
{
    MemoryCanvas canvas(5, 4);
    CBrush red(kRed);
    // Right less left is 3 columns and bottom less top is 2 rows. The brush is passed in, so the
    // selected pen and brush play no part.
    const RECT r{1, 1, 4, 3};
    canvas->FillRect(&r, &red);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {".....", ".rrr.", ".rrr.", "....."}, kLegend));
}

TEST(Shapes, QuarterCirclePiesAndRoundRectAreSymmetricAndInsideTheirBounds)
{
    MemoryCanvas canvas(40, 40);
    CBrush red(kRed);
    canvas->SelectObject(&red);
    canvas->SelectStockObject(NULL_PEN);
    // A rounded corner of radius 6: the top-left quarter of a 12 by 12 circle, from the radial
    // through the top middle to the radial through the left middle.
    canvas->Pie(0, 0, 12, 12, 6, 0, 0, 6);
    const RECT ink = InkBounds(canvas.Dc(), RECT{0, 0, 40, 40}, kWhite);
    EXPECT_EQ(ink, (RECT{0, 0, 6, 6}));
    EXPECT_EQ(canvas->GetPixel(0, 0), kWhite);  // the corner beyond the arc
    EXPECT_EQ(canvas->GetPixel(4, 4), kRed);
    // The missing pen makes the circle 11 pixels across instead of 12, hence the radius of 5.5.
    // The range leaves room for how pixels on the curve are decided.
    const int area = CountPixels(canvas.Dc(), ink, kRed);  // a quarter of pi 5.5 squared is about 24
    EXPECT_GE(area, 20);
    EXPECT_LE(area, 30);

    canvas.Clear(kWhite);
    canvas->RoundRect(10, 10, 30, 24, 12, 12);
    // The bounds 30 and 24 each shrink by one because no pen is selected.
    EXPECT_EQ(InkBounds(canvas.Dc(), RECT{0, 0, 40, 40}, kWhite), (RECT{10, 10, 29, 23}));
    EXPECT_EQ(canvas->GetPixel(10, 10), kWhite);
    EXPECT_EQ(canvas->GetPixel(19, 16), kRed);
    // Columns run from 10 to 28, so the mirror image of column x is 10 + 28 - x, or 38 - x.
    // Checking each pair catches corners rounded differently on the two sides.
    for (int y = 10; y < 23; ++y) {
        for (int x = 10; x < 29; ++x)
            EXPECT_EQ(canvas->GetPixel(x, y), canvas->GetPixel(38 - x, y)) << x << "," << y;
    }
    canvas->SelectStockObject(WHITE_BRUSH);
    canvas->SelectStockObject(BLACK_PEN);
}

TEST(Regions, PolygonRegionFilledAndFramed)
{
    MemoryCanvas canvas(8, 6);
    // As a region the square covers columns 1 to 5 and rows 1 to 4; its right and bottom edges
    // belong to the neighbour.
    const POINT square[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    CRgn region;
    ASSERT_TRUE(region.CreatePolygonRgn(square, 4, ALTERNATE));
    CBrush blue(kBlue);
    CBrush red(kRed);
    canvas->FillRgn(&region, &blue);
    // The frame lies inside the region and paints over the outer ring of the fill, so it has to
    // come second; the fill would otherwise cover it.
    canvas->FrameRgn(&region, &red, 1, 1);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"........", ".rrrrr..", ".rbbbr..", ".rbbbr..", ".rrrrr..", "........"},
                            kLegend));
}

TEST(Regions, BarChartFacesMeetWithoutGapsOrOverlap)
{
    // Front and side faces of a bar share an edge: together they cover each pixel once.
    MemoryCanvas canvas(30, 30);
    const POINT front[] = {{5, 10}, {15, 10}, {15, 25}, {5, 25}};
    const POINT side[] = {{15, 10}, {15, 25}, {20, 20}, {20, 5}};
    CRgn a, b;
    a.CreatePolygonRgn(front, 4, ALTERNATE);
    b.CreatePolygonRgn(side, 4, ALTERNATE);
    CRgn both;
    // CombineRgn writes into a region that already exists, so an empty one is made first.
    both.CreateRectRgn(0, 0, 0, 0);
    // NULLREGION means the intersection is empty: no pixel belongs to both faces.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), NULLREGION);
    CBrush red(kRed);
    CBrush blue(kBlue);
    canvas->FillRgn(&a, &red);
    canvas->FillRgn(&b, &blue);
    // The side is filled after the front, so a pixel claimed by both would turn blue and the red
    // count would fall below 150.
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 30, 30}, kRed), 10 * 15);
    // Column 15 lies on the shared edge. It belongs to the side, for which it is the left edge,
    // and column 14 is the last one of the front.
    EXPECT_EQ(canvas->GetPixel(15, 12), kBlue);
    EXPECT_EQ(canvas->GetPixel(14, 12), kRed);
}

TEST(FloodFill, StopsAtTheBorderColour)
{
    MemoryCanvas canvas(12, 10);
    CPen red(PS_SOLID, 1, kRed);
    canvas->SelectObject(&red);
    canvas->SelectStockObject(NULL_BRUSH);
    canvas->Rectangle(2, 2, 9, 8);
    CBrush blue(kBlue);
    canvas->SelectObject(&blue);
    // FloodFill spreads over whatever colours it meets until it reaches the border colour given,
    // so the red outline holds it in.
    EXPECT_TRUE(canvas->FloodFill(5, 5, kRed));
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0,
                            {"............", "............", "..rrrrrrr...", "..rbbbbbr...", "..rbbbbbr...",
                             "..rbbbbbr...", "..rbbbbbr...", "..rrrrrrr...", "............", "............"},
                            kLegend));
    // Starting on the border colour fills nothing.
    EXPECT_FALSE(canvas->FloodFill(2, 2, kRed));
    // A surface fill replaces the connected area of one colour: here the white outside.
    CBrush green(kGreen);
    canvas->SelectObject(&green);
    EXPECT_TRUE(canvas->ExtFloodFill(0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(canvas->GetPixel(11, 9), kGreen);
    // The outline is not white, so the surface fill cannot pass it and the blue inside remains.
    EXPECT_EQ(canvas->GetPixel(5, 5), kBlue);
    // The rectangle touches no side of the bitmap, so the white around it is one connected area
    // and a single fill reaches all of it.
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 12, 10}, kWhite), 0);
    canvas->SelectStockObject(WHITE_BRUSH);
    canvas->SelectStockObject(BLACK_PEN);
}

TEST(FloodFill, TakesOnlyPixelsInsideTheClipAndGoesNoFurtherThroughThem)
{
    // Two parts of the clip joined only through pixels outside it: the fill stays in the first.
    MemoryCanvas canvas(12, 6);
    // The clip covers columns 0 to 4 and 7 to 11, and the pixel at (2,2) is cut out of it below.
    // Columns 5 and 6 are white too, so colour alone would let the fill cross them.
    CRgn left, right, both;
    left.CreateRectRgn(0, 0, 5, 6);
    right.CreateRectRgn(7, 0, 12, 6);
    both.CreateRectRgn(0, 0, 0, 0);
    both.CombineRgn(&left, &right, RGN_OR);
    canvas->SelectClipRgn(&both);
    canvas->ExcludeClipRect(2, 2, 3, 3);
    CBrush blue(kBlue);
    canvas->SelectObject(&blue);
    EXPECT_TRUE(canvas->ExtFloodFill(0, 5, kWhite, FLOODFILLSURFACE));
    // This pixel is still white after the first fill, so the call can fail for no other reason
    // than the clip.
    EXPECT_FALSE(canvas->ExtFloodFill(6, 3, kWhite, FLOODFILLSURFACE));  // outside the clip
    // The clip is lifted so that the picture can be compared over the whole bitmap.
    canvas->SelectClipRgn(nullptr);
    EXPECT_TRUE(PixelsMatch(
        canvas.Dc(), 0, 0,
        {"bbbbb.......", "bbbbb.......", "bb.bb.......", "bbbbb.......", "bbbbb.......", "bbbbb......."}, kLegend));
    canvas->SelectStockObject(WHITE_BRUSH);
}

TEST(FloodFill, AnAreaUnderAProfileIsFilledUpToTheLine)
{
    // A graph pane fills the area under its profile line from a point near the bottom.
    MemoryCanvas canvas(20, 12);
    CPen pen(PS_SOLID, 1, kBlack);
    canvas->SelectObject(&pen);
    const int b = 10;
    const int v[] = {2, 3, 5, 6, 4, 2, 1, 3, 6, 7, 5, 4, 3, 2, 2, 3, 4, 5, 3, 2};
    canvas->MoveTo(0, b - v[0]);
    // The last step aims at column 20, one past the bitmap. As the end point is not drawn, this is
    // what puts a line pixel in column 19; a gap there would let the fill run round the end into
    // the area above.
    for (int i = 0; i < 20; ++i)
        canvas->LineTo(i + 1, b - v[i]);
    CBrush fill(RGB(230, 230, 150));
    canvas->SelectObject(&fill);
    // The smallest value is 1, so the line comes no lower than row 9 and the start point in row 11
    // is clear of it.
    EXPECT_TRUE(canvas->FloodFill(2, 11, kBlack));
    EXPECT_EQ(canvas->GetPixel(5, 11), RGB(230, 230, 150));
    // The largest value is 7, which puts the top of the line at row 3, well below row 0.
    EXPECT_EQ(canvas->GetPixel(9, 0), kWhite);  // above the line
    canvas->SelectStockObject(WHITE_BRUSH);
    canvas->SelectStockObject(BLACK_PEN);
}

TEST(Blits, SourceAndCombinesBitByBit)
{
    const COLORREF left = RGB(0xF0, 0x0F, 0xAA);
    const COLORREF right = RGB(0x3C, 0xFF, 0x55);
    MemoryCanvas source(4, 2);
    CBrush b1(left), b2(right);
    const RECT l{0, 0, 2, 2}, r{2, 0, 4, 2};
    source->FillRect(&l, &b1);
    source->FillRect(&r, &b2);

    MemoryCanvas target(4, 2, RGB(0x99, 0x66, 0xFF));
    // Composed in a temporary context, then copied, as the graph panes do.
    MemoryCanvas temporary(4, 2);
    // The temporary takes the target's pixels first and combines the source into them, so the
    // target changes once, with the finished result.
    temporary->BitBlt(0, 0, 4, 2, &target.Dc(), 0, 0, SRCCOPY);
    temporary->BitBlt(0, 0, 4, 2, &source.Dc(), 0, 0, SRCAND);
    target->BitBlt(0, 0, 4, 2, &temporary.Dc(), 0, 0, SRCCOPY);
    // Each channel is combined separately: 0x99 & 0xF0 = 0x90, 0x66 & 0x0F = 0x06 and 0xFF & 0xAA
    // = 0xAA.
    EXPECT_EQ(target->GetPixel(0, 0), RGB(0x99 & 0xF0, 0x66 & 0x0F, 0xFF & 0xAA));
    EXPECT_EQ(target->GetPixel(3, 1), RGB(0x99 & 0x3C, 0x66 & 0xFF, 0xFF & 0x55));
}

TEST(Blits, RasterOperationsTable)
{
    const COLORREF s = RGB(0xF0, 0x0F, 0x55);
    const COLORREF d = RGB(0xCC, 0xAA, 0x0F);
    const COLORREF p = RGB(0x12, 0x34, 0x56);
    // The operations work bit by bit, so the expected value can be computed on the whole COLORREF.
    // The complement also sets its unused top byte, which the mask 0xFFFFFF clears again.
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, s},
        {SRCAND, s & d},
        {SRCPAINT, s | d},
        {SRCINVERT, s ^ d},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {SRCERASE, s & ~d & 0xFFFFFF},
        {MERGEPAINT, (~s | d) & 0xFFFFFF},
        {PATCOPY, p},
        {PATINVERT, p ^ d},
        {MERGECOPY, p & s},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
    };
    MemoryCanvas source(1, 1, s);
    for (const Case& c : cases) {
        // The operation overwrites the target, so each case starts from a new one holding d.
        MemoryCanvas target(1, 1, d);
        CBrush pattern(p);
        // PATCOPY, PATINVERT and MERGECOPY take their pattern from the selected brush, not from an
        // argument of BitBlt.
        target->SelectObject(&pattern);
        EXPECT_TRUE(target->BitBlt(0, 0, 1, 1, &source.Dc(), 0, 0, c.rop));
        EXPECT_EQ(target->GetPixel(0, 0), c.expected) << std::hex << c.rop;
        target->SelectStockObject(WHITE_BRUSH);
    }
}

TEST(Blits, OverlappingCopyWithinOneBitmap)
{
    MemoryCanvas canvas(6, 1);
    const COLORREF colours[] = {kRed, kGreen, kBlue, kBlack};
    for (int i = 0; i < 4; ++i)
        canvas->SetPixel(i, 0, colours[i]);
    // Columns 0 to 3 move to 1 to 4 of the same bitmap. Copying from left to right in place would
    // read pixels already overwritten and spread red across all of them.
    canvas->BitBlt(1, 0, 4, 1, &canvas.Dc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"rrgb#."}, kLegend));
}

TEST(Blits, StretchDoublesAndHalves)
{
    MemoryCanvas source(2, 1);
    source->SetPixel(0, 0, kRed);
    source->SetPixel(1, 0, kBlue);
    MemoryCanvas wide(4, 2);
    wide->StretchBlt(0, 0, 4, 2, &source.Dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_TRUE(PixelsMatch(wide.Dc(), 0, 0, {"rrbb", "rrbb"}, kLegend));
    MemoryCanvas narrow(1, 1);
    // The single pixel is picked from the source, not mixed: averaging red and blue would give
    // purple, and combining them with AND would give black.
    narrow->StretchBlt(0, 0, 1, 1, &wide.Dc(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(narrow->GetPixel(0, 0), kRed);
}

TEST(Mends, CallsLeavingTheBitmapAreClippedToIt)
{
    // Each call reaches far outside a 10 by 10 bitmap; the sanitizer build sees any write outside.
    MemoryCanvas canvas(10, 10);
    MemoryCanvas big(100, 100, kRed);
    // When the target is cut at its left and top, the source start has to move by the same amount:
    // canvas pixel (0,0) takes source pixel (50,50).
    EXPECT_TRUE(canvas->BitBlt(-50, -50, 100, 100, &big.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 10, 10}, kRed), 100);

    canvas.Clear(kWhite);
    EXPECT_TRUE(canvas->BitBlt(5, 5, 100, 100, &big.Dc(), 95, 95, SRCCOPY));  // source runs out at 5 by 5
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 10, 10}, kRed), 25);
    // Column 0 of the target would need source column 17, past the canvas's 10 columns, so no
    // pixel is copied. The call still counts as a success.
    EXPECT_TRUE(big->BitBlt(-20, 90, 200, 200, &canvas.Dc(), -3, -3, SRCAND));

    canvas.Clear(kWhite);
    // One source pixel spans 6 target pixels, so canvas column 0 maps to source column 1000 / 6 -
    // 10, about 156, beyond the 100 there are. This too must succeed without reading outside.
    EXPECT_TRUE(canvas->StretchBlt(-1000, -1000, 3000, 3000, &big.Dc(), -10, -10, 500, 500, SRCCOPY));
    CBrush blue(kBlue);
    const RECT huge{-100000, -100000, 100000, 100000};
    canvas->FillRect(&huge, &blue);
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 10, 10}, kBlue), 100);
    // Column 10 and row 10 are the first ones outside. A pixel that cannot be set or read is
    // reported with CLR_INVALID.
    EXPECT_EQ(canvas->SetPixel(-1, 0, kRed), CLR_INVALID);
    EXPECT_EQ(canvas->SetPixel(10, 3, kRed), CLR_INVALID);
    EXPECT_EQ(canvas->SetPixel(0, 10, kRed), CLR_INVALID);
    EXPECT_EQ(canvas->GetPixel(10, 0), CLR_INVALID);
    EXPECT_EQ(canvas->GetPixel(-1, -1), CLR_INVALID);
    canvas->SelectObject(&blue);
    EXPECT_FALSE(canvas->FloodFill(-5, 3, kBlack));
    // The bitmap is blue and so is the brush. Filled pixels look the same as unfilled ones, so the
    // fill must still come to an end when their colour does not change.
    EXPECT_TRUE(canvas->ExtFloodFill(9, 9, kBlue, FLOODFILLSURFACE));
    canvas->Rectangle(-500, -500, 500, 500);
    canvas->Pie(-50, -50, 60, 60, 0, -50, -50, 0);
    canvas->MoveTo(-1000, -3);
    // The line climbs 10 rows over 2000 columns and crosses the bitmap near row 2, so it leaves
    // (9,9) alone; that pixel is checked at the end.
    canvas->LineTo(1000, 7);
    const RECT focus{-5, -5, 50, 50};
    canvas->DrawFocusRect(&focus);
    canvas->SelectStockObject(WHITE_BRUSH);
    EXPECT_EQ(canvas->GetPixel(9, 9), kBlue);
}

TEST(Blits, DeviceIndependentBitmapsBottomUpWithColourTable)
{
    // A 3 by 2, 8-bit bottom-up bitmap: the first stored row is the bottom one.
    struct {
        // BITMAPINFO has room for one colour only. This struct places three directly behind the
        // header, where the calls look for the table.
        BITMAPINFOHEADER header;
        RGBQUAD colours[3];
    } info{};
    info.header.biWidth = 3;
    info.header.biHeight = 2;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 3;
    // An RGBQUAD is stored as blue, green, red and a reserved byte, the reverse of the RGB macro's
    // order.
    info.colours[0] = RGBQUAD{0, 0, 255, 0};  // red
    info.colours[1] = RGBQUAD{255, 0, 0, 0};  // blue
    info.colours[2] = RGBQUAD{0, 255, 0, 0};  // green
    // A row is padded to a multiple of four bytes, so three pixels take a fourth byte that is not
    // shown. The indexes 0, 1, 2 read red, blue, green and form the bottom row.
    const BYTE bits[] = {0, 1, 2, 0, /* top: */ 2, 2, 1, 0};
    const auto* header = reinterpret_cast<const BITMAPINFO*>(&info);

    MemoryCanvas canvas(8, 6);
    // The result is the number of rows set, not a plain success flag.
    EXPECT_EQ(canvas->SetDIBitsToDevice(1, 1, 3, 2, 0, 0, 0, 2, bits, header, DIB_RGB_COLORS), 2);
    // Stretched to twice the size with the source's top-left 2 by 1 (rows from the bottom: row 1).
    EXPECT_EQ(canvas->StretchDIBits(4, 3, 4, 2, 0, 1, 2, 1, bits, header, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"........", ".ggb....", ".rbg....", "....gggg", "....gggg", "........"},
                            kLegend));

    // A part of the rows: only the bottom row is given.
    canvas.Clear(kWhite);
    // The bitmap is still placed as two rows high from row 0, so its bottom row lands on row 1.
    // Row 0 was not supplied and stays white.
    EXPECT_EQ(canvas->SetDIBitsToDevice(0, 0, 3, 2, 0, 0, 0, 1, bits, header, DIB_RGB_COLORS), 1);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"....", "rbg.", "...."}, kLegend));

    // A raster operation applies to the bitmap's pixels.
    canvas.Clear(RGB(0, 255, 255));
    canvas->StretchDIBits(0, 0, 3, 2, 0, 0, 3, 2, bits, header, DIB_RGB_COLORS, SRCAND);
    EXPECT_EQ(canvas->GetPixel(0, 1), kBlack);  // red AND cyan
    EXPECT_EQ(canvas->GetPixel(0, 0), kGreen);  // green AND cyan

    // Sources and destinations beyond the bitmap and the surface draw only what exists.
    canvas.Clear(kWhite);
    canvas->StretchDIBits(-3, -3, 30, 30, -5, -5, 20, 20, bits, header, DIB_RGB_COLORS, SRCCOPY);
    // Rows 1 and 2 from the bottom from column 2 on: only the top row's last pixel exists.
    canvas->SetDIBitsToDevice(6, 4, 300, 300, 2, 1, 0, 2, bits, header, DIB_RGB_COLORS);
    EXPECT_EQ(canvas->GetPixel(6, 5), kBlue);
    EXPECT_EQ(canvas->GetPixel(7, 5), kWhite);
}

TEST(Blits, TwentyFourBitTopDownBitmap)
{
    struct {
        // No colour table follows the header, because 24-bit pixels carry their colours
        // themselves.
        BITMAPINFOHEADER header;
    } info{};
    info.header.biWidth = 2;
    info.header.biHeight = -2;  // top-down
    info.header.biBitCount = 24;
    // Rows padded to 8 bytes; pixels stored blue, green, red.
    const BYTE bits[] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0};
    MemoryCanvas canvas(2, 2);
    canvas->SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, bits, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // With a negative height the first stored row is the top one. The last pixel of the second row
    // is all zero bytes, hence black.
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"rb", "g#"}, kLegend));
}

TEST(Coordinates, ViewportAndWindowOriginsMoveTheDrawing)
{
    MemoryCanvas canvas(10, 10);
    // A device coordinate is the logical one less the window origin plus the viewport origin, so
    // logical (0,0) falls on device pixel (3,2).
    canvas->SetViewportOrg(3, 2);
    canvas->SetPixel(0, 0, kRed);
    EXPECT_EQ(canvas->GetPixel(0, 0), kRed);
    canvas->SetWindowOrg(1, 1);
    // 1 - 1 + 3 = 3 and 1 - 1 + 2 = 2: this is the pixel just painted red, now painted blue.
    canvas->SetPixel(1, 1, kBlue);
    // With both origins back at zero, logical and device coordinates are equal and the pixel can
    // be read at its real place.
    canvas->SetViewportOrg(0, 0);
    canvas->SetWindowOrg(0, 0);
    EXPECT_EQ(canvas->GetPixel(3, 2), kBlue);
    POINT p{5, 5};
    canvas->SetViewportOrg(2, 3);
    canvas->LPtoDP(&p);
    EXPECT_EQ(p, (POINT{7, 8}));
    canvas->DPtoLP(&p);
    EXPECT_EQ(p, (POINT{5, 5}));
    // SetMapMode returns the mode in force before the call. Any other mode tried here is refused
    // with 0.
    EXPECT_EQ(canvas->SetMapMode(MM_TEXT), MM_TEXT);
    EXPECT_EQ(canvas->SetMapMode(2), 0);
}

// A row set in one call matches setting its pixels one by one: on contexts moved by their origins,
// clipped by a region with a hole, with a palette selected; for rows inside the bitmap and leaving
// it on every side; with and without pixels left out; with plain, palette-relative and invalid
// colours. Both give the same pixels and count the same pixels set.
TEST(Pixels, ARowMatchesSettingEachPixel)
{
    std::vector<PALETTEENTRY> entries{{10, 20, 30, 0}, {200, 100, 50, 0}, {0, 128, 255, 0}};
    // LOGPALETTE ends in an array declared with one entry, so the entries need memory beyond the
    // struct. The size is generous by one entry, as the struct already contains the first.
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), log->palPalEntry);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(log));

    struct Setup {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; what they need
        // comes in as arguments.
        void (*apply)(CDC& dc, CPalette& palette);
    };
    const Setup setups[] = {
        {"plain", [](CDC&, CPalette&) {}},
        {"origins",
         [](CDC& dc, CPalette&) {
             dc.SetViewportOrg(3, -1);
             dc.SetWindowOrg(1, 1);
         }},
        {"clip with a hole",
         [](CDC& dc, CPalette&) {
             // The regions are gone when the lambda returns, so the context has to work from its
             // own copy of the clip.
             CRgn left, right, both;
             left.CreateRectRgn(1, 0, 5, 6);
             right.CreateRectRgn(7, 2, 9, 4);
             both.CreateRectRgn(0, 0, 0, 0);
             both.CombineRgn(&left, &right, RGN_OR);
             dc.SelectClipRgn(&both);
             dc.ExcludeClipRect(2, 1, 3, 5);
         }},
        {"clip and origins",
         [](CDC& dc, CPalette&) {
             // The clip is set before the origin moves and stays in place on the device, so only
             // the drawing shifts by (-2, 1).
             dc.IntersectClipRect(2, 1, 8, 5);
             dc.SetViewportOrg(-2, 1);
         }},
        {"palette", [](CDC& dc, CPalette& palette) { dc.SelectPalette(&palette, FALSE); }},
    };
    struct Row {
        int x, y, count;
    };
    // On a bitmap of 10 by 6 these rows fill it exactly, leave it on the left, on the right and on
    // both sides, lie above, below or wholly beside it, hold one pixel or none. The longest has 14
    // pixels, the length of the colour and mask arrays.
    const Row rows[] = {{0, 2, 10}, {-3, 1, 8}, {5, 3, 9},  {-2, 4, 14}, {0, -1, 5},
                        {0, 6, 5},  {2, 5, 1},  {12, 2, 4}, {-9, 2, 4},  {3, 3, 0}};
    // The palette has three entries, so index 7 is out of its range. SetPixel on the second canvas
    // decides what such a colour gives, and the row call has to agree.
    const COLORREF colours[] = {kRed,
                                PALETTEINDEX(1),
                                kBlue,
                                PALETTERGB(0, 120, 250),
                                CLR_INVALID,
                                RGB(9, 8, 7),
                                PALETTEINDEX(7),
                                kGreen,
                                0x03123456u,
                                kYellow,
                                RGB(1, 2, 3),
                                PALETTEINDEX(0),
                                RGB(40, 50, 60),
                                kBlack};
    const bool keep[] = {true, false, true, true, false, true, true, false, true, true, true, false, true, true};

    for (const Setup& setup : setups) {
        for (const Row& row : rows) {
            // A null mask keeps all pixels. The cast gives both list elements the same type,
            // without which the loop's type could not be deduced.
            for (const bool* mask : {static_cast<const bool*>(nullptr), keep}) {
                const COLORREF background = RGB(90, 91, 92);
                MemoryCanvas drawn(10, 6, background);
                MemoryCanvas expected(10, 6, background);
                // Saving before the setup lets the restore below undo clip, origins and palette
                // together, so the final comparison sees the whole bitmap in device coordinates.
                drawn->SaveDC();
                expected->SaveDC();
                setup.apply(drawn.Dc(), palette);
                setup.apply(expected.Dc(), palette);
                const int set = drawn->SetPixelRow(row.x, row.y, colours, mask, row.count);
                int expectedSet = 0;
                for (int i = 0; i < row.count; ++i) {
                    // Colours and mask are indexed from the start of the row, not from its first
                    // visible pixel: a row starting at -3 shows colours[3] in column 0. The mask
                    // is tested first, so a pixel left out is neither set nor counted.
                    if ((!mask || mask[i]) && expected->SetPixel(row.x + i, row.y, colours[i]) != CLR_INVALID)
                        ++expectedSet;
                }
                drawn->RestoreDC(-1);
                expected->RestoreDC(-1);
                const std::string what = std::string(setup.name) + ", row at (" + std::to_string(row.x) + ", " +
                                         std::to_string(row.y) + ") of " + std::to_string(row.count) +
                                         (mask ? ", masked" : "");
                EXPECT_EQ(set, expectedSet) << what;
                for (int y = 0; y < 6; ++y) {
                    for (int x = 0; x < 10; ++x)
                        ASSERT_EQ(drawn->GetPixel(x, y), expected->GetPixel(x, y)) << what << ": " << x << "," << y;
                }
            }
        }
    }
}

TEST(Pixels, ARowOnNoBitmapOrWithoutColoursSetsNothing)
{
    const COLORREF colours[] = {kRed, kBlue};
    CDC none;
    EXPECT_EQ(none.SetPixelRow(0, 0, colours, nullptr, 2), 0);
    CDC screen;
    screen.Attach(GetDC(HWND()));
    EXPECT_EQ(screen.SetPixelRow(0, 0, colours, nullptr, 2), 0);
    // A context from GetDC is given back with ReleaseDC, so it is detached first and the CDC no
    // longer holds it when it is destroyed.
    ReleaseDC(HWND(), screen.Detach());
    MemoryCanvas canvas(3, 1);
    EXPECT_EQ(canvas->SetPixelRow(0, 0, nullptr, nullptr, 2), 0);
    // A negative count is treated like an empty row.
    EXPECT_EQ(canvas->SetPixelRow(0, 0, colours, nullptr, -1), 0);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {"..."}, kLegend));
    // The row ends exactly at the last column, so both pixels fit and are counted.
    EXPECT_EQ(canvas->SetPixelRow(1, 0, colours, nullptr, 2), 2);
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 0, 0, {".rb"}, kLegend));
}

TEST(Clipping, RegionsAndRectanglesLimitDrawingAndTheClipBox)
{
    MemoryCanvas canvas(10, 10);
    RECT box;
    // With no clip selected the box is the whole bitmap.
    EXPECT_EQ(canvas->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    EXPECT_EQ(canvas->IntersectClipRect(2, 2, 8, 8), SIMPLEREGION);
    // The hole means the clip can no longer be one rectangle, which the result reports as
    // COMPLEXREGION.
    EXPECT_EQ(canvas->ExcludeClipRect(4, 4, 6, 6), COMPLEXREGION);
    CBrush red(kRed);
    const RECT all{0, 0, 10, 10};
    canvas->FillRect(&all, &red);
    // The clip is 6 by 6 pixels with 2 by 2 taken out, so 32 of the 100 are painted.
    EXPECT_EQ(CountPixels(canvas.Dc(), all, kRed), 36 - 4);
    // Device is now logical less 2. The clip stays where it was on the device, at 2 to 8, and so
    // reads 4 to 10 in logical coordinates.
    canvas->SetViewportOrg(-2, -2);
    EXPECT_EQ(canvas->GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{4, 4, 10, 10}));  // logical coordinates

    const int saved = canvas->SaveDC();
    CRgn region;
    region.CreateRectRgn(0, 0, 1, 1);
    // SelectClipRgn takes the region in device coordinates, unlike the rectangle calls above, so
    // this leaves just the top-left pixel of the bitmap.
    EXPECT_EQ(canvas->SelectClipRgn(&region), SIMPLEREGION);
    EXPECT_EQ(canvas->GetPixel(2, 2), kWhite);  // logical (2, 2) is device (0, 0), inside
    EXPECT_EQ(canvas->GetPixel(3, 2), CLR_INVALID);
    // The clip belongs to the saved state, so the one with the hole is back.
    EXPECT_TRUE(canvas->RestoreDC(saved));
    EXPECT_EQ(canvas->GetClipBox(&box), COMPLEXREGION);
    canvas->SelectClipRgn(nullptr);
    EXPECT_EQ(canvas->GetClipBox(&box), SIMPLEREGION);
}

TEST(Attributes, SaveAndRestoreBringBackSelectionsAndColours)
{
    MemoryCanvas canvas(4, 4);
    CPen red(PS_SOLID, 1, kRed);
    canvas->SetTextColor(kBlue);
    const int first = canvas->SaveDC();
    canvas->SelectObject(&red);
    canvas->SetTextColor(kGreen);
    const int second = canvas->SaveDC();
    // SaveDC returns the level of the saved state, counted upwards, which RestoreDC accepts later.
    EXPECT_EQ(second, first + 1);
    canvas->SetBkMode(TRANSPARENT);
    // -1 means the most recent state. It was saved after the text colour became green and before
    // the background mode changed, hence the two results below.
    EXPECT_TRUE(canvas->RestoreDC(-1));
    EXPECT_EQ(canvas->GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas->GetTextColor(), kGreen);
    EXPECT_TRUE(canvas->RestoreDC(first));
    EXPECT_EQ(canvas->GetTextColor(), kBlue);
    // The handles are compared to show that the red pen is no longer the selected one.
    EXPECT_NE(canvas->GetCurrentPen()->m_hObject, red.m_hObject);
    EXPECT_FALSE(canvas->RestoreDC(first));  // that level is gone
    EXPECT_FALSE(canvas->RestoreDC(0));
    // The pen is no longer held by the context or its saved states.
    EXPECT_TRUE(red.DeleteObject());
}

TEST(Attributes, FocusRectangleDrawnTwiceRestoresThePixels)
{
    MemoryCanvas canvas(8, 6, RGB(10, 20, 30));
    const RECT r{1, 1, 7, 5};
    canvas->DrawFocusRect(&r);
    // Inverting gives 255 - 10 = 245, 255 - 20 = 235 and 255 - 30 = 225. At (2,1) the sum is odd,
    // so that pixel keeps its colour.
    EXPECT_EQ(canvas->GetPixel(1, 1), RGB(245, 235, 225));  // inverted where x + y is even
    EXPECT_EQ(canvas->GetPixel(2, 1), RGB(10, 20, 30));
    EXPECT_EQ(canvas->GetPixel(3, 3), RGB(10, 20, 30));  // inside stays
    // Inverting the same pixels again brings back their old values, so all 8 * 6 = 48 match the
    // background.
    canvas->DrawFocusRect(&r);
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 8, 6}, RGB(10, 20, 30)), 48);
}

TEST(DeviceCaps, ScreenValuesAreConfigurable)
{
    CDC screen;
    screen.Attach(GetDC(HWND()));
    EXPECT_EQ(screen.GetDeviceCaps(BITSPIXEL), 24);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    // The values are shared by the process and take effect at once, even for a context obtained
    // before the change.
    platform::gdi::SetScreenCaps({8, 800, 600});
    EXPECT_EQ(screen.GetDeviceCaps(BITSPIXEL), 8);
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 800);
    EXPECT_EQ(screen.GetDeviceCaps(VERTRES), 600);
    // A screen of 8 bits a pixel reports itself as a palette device.
    EXPECT_EQ(screen.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    // The defaults are put back so that later tests see the usual screen.
    platform::gdi::SetScreenCaps({});
    // A screen context measures but has nothing to draw on.
    EXPECT_EQ(screen.SetPixel(0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(HWND(), screen.Detach()), 1);
}

}  // namespace
