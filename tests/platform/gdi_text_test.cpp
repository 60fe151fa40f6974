// The glyph-level text device and DrawText. The fixed-advance test font draws each glyph as a box
// one pixel narrower than its advance and as high as the ascent, so positions and widths are exact;
// a few tests draw with the installed fonts through Qt.
#include "tests/support/RasterTestSupport.h"

#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/TextWatch.h"
#include "platform/gdi/fake/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace testsupport;

namespace {

LOGFONT MakeLogFont(const char* face, LONG height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    SetLogFontFace(lf, face);
    return lf;
}

// The fake provider with "Arial": a -10 font has a 10-pixel cell, ascent 8, descent 2, and every
// character advances 5 pixels unless the test gives it another advance.
class FakeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.AddFace("Arial");
        platform::SetFontProvider(&fake);
    }
    void TearDown() override { platform::SetFontProvider(nullptr); }

    // Selects a -10 "Arial" (with the given escapement) into the context.
    void UseFont(CDC& dc, LONG escapement = 0)
    {
        LOGFONT lf = MakeLogFont("Arial", -10);
        lf.lfEscapement = escapement;
        font.DeleteObject();
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        dc.SelectObject(&font);
    }

    FakeFontProvider fake;
    CFont font;
};

TEST_F(FakeText, TextOutAtTheTopFillsTheCellWhenOpaque)
{
    MemoryCanvas canvas(20, 14);
    UseFont(canvas.Dc());
    canvas->SetTextColor(kRed);
    canvas->SetBkColor(kYellow);
    EXPECT_TRUE(canvas->TextOut(2, 3, "a b", 3));
    const std::string glyphs = "..rrrryyyyyyrrrry...";
    const std::string descent = "..yyyyyyyyyyyyyyy...";
    const std::string blank(20, '.');
    EXPECT_TRUE(PixelsMatch(
        canvas.Dc(), 0, 2,
        {blank, glyphs, glyphs, glyphs, glyphs, glyphs, glyphs, glyphs, glyphs, descent, descent, blank}, kLegend));
    canvas.Clear(kWhite);
    canvas->SetBkMode(TRANSPARENT);
    canvas->TextOut(2, 3, "a b", 3);
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 20, 14}, kYellow), 0);
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 20, 14}, kRed), 2 * 4 * 8);
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, ColourRunsChainedByTheCurrentPositionAddUpToTheWholeWidth)
{
    fake.SetAdvance('a', 4);
    fake.SetAdvance('b', 6);
    fake.SetAdvance('c', 3);
    fake.SetAdvance('d', 7);
    MemoryCanvas canvas(40, 20);
    UseFont(canvas.Dc());
    const SIZE first = canvas->GetTextExtent("ab", 2);
    const SIZE second = canvas->GetTextExtent("cd", 2);
    const SIZE whole = canvas->GetTextExtent("abcd", 4);
    EXPECT_EQ(first.cx, 10);
    EXPECT_EQ(second.cx, 10);
    EXPECT_EQ(first.cx + second.cx, whole.cx);
    EXPECT_EQ(whole.cy, 10);

    canvas->MoveTo(5, 4);
    const UINT old = canvas->SetTextAlign(TA_UPDATECP);
    EXPECT_EQ(old, TA_TOP | TA_LEFT);
    canvas->SetTextColor(kRed);
    canvas->SetBkColor(kYellow);
    canvas->TextOut(0, 0, "ab", 2);  // the coordinates are not used
    EXPECT_EQ(canvas->GetCurrentPosition(), (POINT{15, 4}));
    canvas->SetTextColor(kBlue);
    canvas->SetBkColor(kGreen);
    canvas->TextOut(0, 0, "cd", 2);
    EXPECT_EQ(canvas->GetCurrentPosition(), (POINT{25, 4}));
    canvas->SetTextAlign(old);
    // The second run's cell starts where the first ended; its glyphs are blue.
    EXPECT_TRUE(PixelsMatch(canvas.Dc(), 4, 11,
                            {".rrryrrrrrybbgbbbbbbg.", ".yyyyyyyyyygggggggggg.", ".yyyyyyyyyygggggggggg."}, kLegend));
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, AlignmentPutsTheReferencePointOnTheCell)
{
    struct Case {
        UINT align;
        RECT cell;  // for reference (20, 20) and "abc" (15 by 10)
    } cases[] = {
        {TA_TOP | TA_LEFT, {20, 20, 35, 30}},    {TA_TOP | TA_RIGHT, {5, 20, 20, 30}},
        {TA_TOP | TA_CENTER, {13, 20, 28, 30}},  {TA_BASELINE | TA_LEFT, {20, 12, 35, 22}},
        {TA_BOTTOM | TA_LEFT, {20, 10, 35, 20}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(40, 40);
        UseFont(canvas.Dc());
        canvas->SetBkColor(kYellow);
        canvas->SetTextColor(kYellow);
        canvas->SetTextAlign(c.align);
        canvas->TextOut(20, 20, "abc", 3);
        EXPECT_EQ(InkBounds(canvas.Dc(), RECT{0, 0, 40, 40}, kWhite), c.cell) << c.align;
        canvas->SelectStockObject(SYSTEM_FONT);
    }
}

TEST_F(FakeText, RightAlignedRunsWithTheCurrentPositionGoLeftwards)
{
    MemoryCanvas canvas(40, 12);
    UseFont(canvas.Dc());
    canvas->SetTextAlign(TA_UPDATECP | TA_RIGHT);
    canvas->MoveTo(30, 0);
    canvas->TextOut(0, 0, "ab", 2);
    EXPECT_EQ(canvas->GetCurrentPosition(), (POINT{20, 0}));
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, SixteenBitCodesAndSpacesAndUnderline)
{
    MemoryCanvas canvas(30, 12);
    LOGFONT lf = MakeLogFont("Arial", -10);
    lf.lfUnderline = 1;
    CFont underlined;
    underlined.CreateFontIndirect(&lf);
    canvas->SelectObject(&underlined);
    canvas->SetBkMode(TRANSPARENT);
    const WCHAR codes[] = {0x0410, u' ', 0x0411};
    canvas->TextOut(0, 0, codes, 3);
    EXPECT_EQ(canvas->GetTextExtent(codes, 3).cx, 15);
    EXPECT_EQ(canvas->GetPixel(2, 4), kBlack);   // first box
    EXPECT_EQ(canvas->GetPixel(7, 4), kWhite);   // the space draws no box
    EXPECT_EQ(canvas->GetPixel(12, 4), kBlack);  // third box
    // The underline runs under the whole run, one pixel below the baseline.
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 9, 30, 10}, kBlack), 15);
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, ExtTextOutFillsAndClipsToItsRectangle)
{
    MemoryCanvas canvas(30, 14);
    UseFont(canvas.Dc());
    canvas->SetBkMode(TRANSPARENT);
    canvas->SetBkColor(kGreen);
    canvas->SetTextColor(kRed);
    const RECT r{1, 1, 8, 13};
    EXPECT_TRUE(canvas->ExtTextOut(2, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "abc", 3));
    EXPECT_EQ(InkBounds(canvas.Dc(), RECT{0, 0, 30, 14}, kWhite), r);
    EXPECT_EQ(CountPixels(canvas.Dc(), r, kRed), 4 * 8 + 1 * 8);  // "a" whole and one column of "b"
    // With no codes, only the rectangle is filled.
    canvas.Clear(kWhite);
    EXPECT_TRUE(canvas->ExtTextOut(0, 0, ETO_OPAQUE, &r, "", 0));
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 30, 14}, kGreen), 7 * 12);
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, ARotatedCaptionReadsUpward)
{
    fake.SetAdvance('1', 3);
    fake.SetAdvance('2', 6);
    fake.SetAdvance('3', 4);
    MemoryCanvas canvas(30, 40);
    UseFont(canvas.Dc(), 900);
    canvas->SetBkMode(TRANSPARENT);
    canvas->TextOut(10, 30, "123", 3);
    // The cell's top-left corner is the reference point; the text runs up the screen from there,
    // the tops of the glyphs facing left.
    EXPECT_EQ(InkBounds(canvas.Dc(), RECT{0, 0, 30, 40}, kWhite), (RECT{10, 18, 18, 30}));
    // Going up from the reference point: 2 rows of "1", a gap, 5 rows of "2", a gap, 3 rows of "3".
    std::string column;
    for (int y = 29; y >= 18; --y)
        column += canvas->GetPixel(14, y) == kBlack ? '#' : '.';
    EXPECT_EQ(column, "##.#####.###");
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, DrawTextCalcRectWithWordBreakMeasuresWithoutDrawing)
{
    MemoryCanvas canvas(100, 60);
    UseFont(canvas.Dc());
    RECT r{10, 5, 60, 5};
    // Words of 20 pixels: "aaaa bbbb" is 45 wide, adding " cccc" would make 70.
    const int height = canvas->DrawText("aaaa bbbb cccc dddd", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(r, (RECT{10, 5, 55, 25}));
    EXPECT_EQ(CountPixels(canvas.Dc(), RECT{0, 0, 100, 60}, kWhite), 100 * 60);

    // A word wider than the rectangle widens it; single-line text gets its own width.
    r = RECT{0, 0, 12, 0};
    EXPECT_EQ(canvas->DrawText("abcdefgh ij", -1, &r, DT_CALCRECT | DT_WORDBREAK), 20);
    EXPECT_EQ(r, (RECT{0, 0, 40, 20}));
    r = RECT{0, 0, 12, 0};
    EXPECT_EQ(canvas->DrawText("abc", -1, &r, DT_CALCRECT | DT_SINGLELINE), 10);
    EXPECT_EQ(r, (RECT{0, 0, 15, 10}));
    // Line breaks, with a final break starting no further line.
    r = RECT{0, 0, 100, 0};
    EXPECT_EQ(canvas->DrawText("ab\r\ncdef\nx\n", -1, &r, DT_CALCRECT), 30);
    EXPECT_EQ(r, (RECT{0, 0, 20, 30}));
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, DrawTextPlacesLinesByItsFlags)
{
    struct Case {
        const char* text;
        UINT format;
        RECT ink;  // in the rectangle (10, 10)-(60, 40)
        int answer;
    } cases[] = {
        {"abc", DT_LEFT, {10, 10, 24, 18}, 10},
        {"abc", DT_CENTER, {27, 10, 41, 18}, 10},
        {"abc", DT_RIGHT, {45, 10, 59, 18}, 10},
        {"abc", DT_SINGLELINE | DT_VCENTER, {10, 20, 24, 28}, 20},
        {"abc", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {45, 30, 59, 38}, 30},
        {"ab cd", DT_WORDBREAK, {10, 10, 34, 18}, 10},
        {"ab cd ef gh ij kl", DT_WORDBREAK | DT_CENTER, {15, 10, 54, 28}, 20},
        {"a&bc", 0, {10, 10, 24, 20}, 10},            // "b" underlined below the baseline
        {"a&bc", DT_NOPREFIX, {10, 10, 29, 18}, 10},  // "&" drawn as a glyph
        {"a&&b", 0, {10, 10, 24, 18}, 10},
        {"abcdefghijklmnop", DT_SINGLELINE, {10, 10, 59, 18}, 10},  // clipped at the right
        {"abcdefghijklmnop", DT_SINGLELINE | DT_NOCLIP, {10, 10, 89, 18}, 10},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(100, 60);
        UseFont(canvas.Dc());
        canvas->SetBkMode(TRANSPARENT);
        RECT r{10, 10, 60, 40};
        EXPECT_EQ(canvas->DrawText(c.text, -1, &r, c.format), c.answer) << c.text << " " << c.format;
        EXPECT_EQ(InkBounds(canvas.Dc(), RECT{0, 0, 100, 60}, kWhite), c.ink) << c.text << " " << c.format;
        EXPECT_EQ(r, (RECT{10, 10, 60, 40}));
        canvas->SelectStockObject(SYSTEM_FONT);
    }
}

// The watcher sees each run with the box of its glyphs and the room the clip leaves it: what a
// layout check needs to find text that shows only in part.
TEST_F(FakeText, TheWatcherSeesEachRunWithItsRoom)
{
    struct Case {
        const char* what;
        std::function<void(CDC&)> draw;
        std::vector<RECT> boxes;  // one a run, in order
        std::vector<bool> cut;
    };
    const Case cases[] = {
        {"a single line in a rectangle wide enough",
         [](CDC& dc) {
             RECT r{10, 10, 60, 40};
             dc.DrawText("abc", -1, &r, DT_SINGLELINE);
         },
         {{10, 10, 25, 20}},
         {false}},
        {"a single line wider than its rectangle",
         [](CDC& dc) {
             RECT r{10, 10, 30, 40};
             dc.DrawText("abcdef", -1, &r, DT_SINGLELINE | DT_CENTER);
         },
         {{5, 10, 35, 20}},
         {true}},
        {"a centred line lower than its rectangle",
         [](CDC& dc) {
             RECT r{10, 10, 60, 16};
             dc.DrawText("abc", -1, &r, DT_SINGLELINE | DT_VCENTER);
         },
         {{10, 8, 25, 18}},
         {true}},
        {"wrapped lines, the third below the rectangle",
         [](CDC& dc) {
             RECT r{10, 10, 40, 30};
             dc.DrawText("aaaa bbbb cccc", -1, &r, DT_WORDBREAK);
         },
         {{10, 10, 30, 20}, {10, 20, 30, 30}, {10, 30, 30, 40}},
         {false, false, true}},
        {"no clip: the surface is the room; spaces at the ends take none",
         [](CDC& dc) {
             RECT r{80, 0, 90, 10};
             dc.DrawText("  ab  ", -1, &r, DT_NOCLIP);
             dc.TextOut(85, 52, "a", 1);
         },
         {{90, 0, 100, 10}, {85, 52, 90, 62}},
         {false, true}},
        {"the program's clip region",
         [](CDC& dc) {
             dc.IntersectClipRect(0, 0, 50, 60);
             dc.TextOut(40, 0, "ab", 2);
             dc.SelectClipRgn(nullptr);
         },
         {{40, 0, 50, 10}},
         {false}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(100, 60);
        UseFont(canvas.Dc());
        std::vector<platform::gdi::DrawnText> seen;
        platform::gdi::WatchDrawnText([&](const platform::gdi::DrawnText& text) { seen.push_back(text); });
        c.draw(canvas.Dc());
        platform::gdi::WatchDrawnText({});
        ASSERT_EQ(seen.size(), c.boxes.size()) << c.what;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].box, c.boxes[i]) << c.what << " " << i;
            EXPECT_EQ(seen[i].Cut(), c.cut[i]) << c.what << " " << i;
        }
        canvas->SelectStockObject(SYSTEM_FONT);
    }
}

TEST_F(FakeText, AMissingFaceReportsTheFaceReallyUsed)
{
    MemoryCanvas canvas(4, 4);
    LOGFONT lf = MakeLogFont("QVNoSuchFace", -10);
    CFont missing;
    ASSERT_TRUE(missing.CreateFontIndirect(&lf));
    canvas->SelectObject(&missing);
    char face[LF_FACESIZE];
    EXPECT_EQ(canvas->GetTextFace(LF_FACESIZE, face), 5);
    EXPECT_STREQ(face, "Arial");
    EXPECT_STRNE(face, platform::SubstituteFontFace("QVNoSuchFace").c_str());
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST_F(FakeText, FontsRemadeAtThePrintersResolutionMeasureInPrinterPixels)
{
    platform::gdi::RecordingPrinter printer;
    CDC dc;
    platform::gdi::PrinterSetup setup = printer.DefaultSetup();
    setup.dpi = 300;
    ASSERT_TRUE(dc.CreatePrinterDC(setup));
    CDC screen;
    screen.Attach(GetDC(HWND()));
    const LONG printerHeight = platform::FontHeightFromPoints(10, dc.GetDeviceCaps(LOGPIXELSY));
    const LONG screenHeight = platform::FontHeightFromPoints(10, screen.GetDeviceCaps(LOGPIXELSY));
    EXPECT_EQ(printerHeight, -42);
    EXPECT_EQ(screenHeight, -13);
    LOGFONT lf = MakeLogFont("Arial", printerHeight);
    CFont printerFont;
    printerFont.CreateFontIndirect(&lf);
    dc.SelectObject(&printerFont);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 42);
    EXPECT_EQ(dc.GetTextExtent("HHH", 3).cx, 3 * 21);
    dc.SelectStockObject(SYSTEM_FONT);
    ReleaseDC(HWND(), screen.Detach());
}

// ---- With the installed fonts ----

TEST(QtText, AMissingFaceReportsMissing)
{
    LOGFONT lf = MakeLogFont("QV Face That Is Not Installed", -13);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    MemoryCanvas canvas(4, 4);
    canvas->SelectObject(&font);
    char face[LF_FACESIZE];
    ASSERT_GT(canvas->GetTextFace(LF_FACESIZE, face), 0);
    EXPECT_NE(std::string(face), platform::SubstituteFontFace("QV Face That Is Not Installed"));
    // A face the program names and that has an installed stand-in is found.
    lf = MakeLogFont("Arial", -13);
    CFont arial;
    ASSERT_TRUE(arial.CreateFontIndirect(&lf));
    canvas->SelectObject(&arial);
    canvas->GetTextFace(LF_FACESIZE, face);
    EXPECT_EQ(std::string(face), platform::SubstituteFontFace("Arial"));
    canvas->SelectStockObject(SYSTEM_FONT);
}

TEST(QtText, GlyphsAreDrawnOneByOneWithoutKerning)
{
    // "AV" kerns in most fonts; the device draws it as "A" and then "V" where "A" ends.
    LOGFONT lf = MakeLogFont("Arial", -24);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    MemoryCanvas whole(80, 40), pieces(80, 40);
    for (MemoryCanvas* canvas : {&whole, &pieces}) {
        (*canvas)->SelectObject(&font);
        (*canvas)->SetBkMode(TRANSPARENT);
    }
    whole->TextOut(5, 5, "AVA", 3);
    pieces->SetTextAlign(TA_UPDATECP);
    pieces->MoveTo(5, 5);
    for (const char* piece : {"A", "V", "A"})
        pieces->TextOut(0, 0, piece, 1);
    const RECT all{0, 0, 80, 40};
    const RECT ink = InkBounds(whole.Dc(), all, kWhite);
    EXPECT_GT(ink.right - ink.left, 30);
    EXPECT_LE(ink.bottom, 5 + 24 + 8);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(whole->GetPixel(x, y), pieces->GetPixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(whole->GetTextExtent("AVA", 3).cx, whole->GetTextExtent("A", 1).cx * 2 + whole->GetTextExtent("V", 1).cx);
    EXPECT_EQ(pieces->GetCurrentPosition().x, 5 + whole->GetTextExtent("AVA", 3).cx);
    whole->SelectStockObject(SYSTEM_FONT);
    pieces->SelectStockObject(SYSTEM_FONT);
}

TEST(QtText, ARotatedCaptionReadsUpward)
{
    LOGFONT lf = MakeLogFont("Arial", -20);
    lf.lfEscapement = 900;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    MemoryCanvas canvas(60, 120);
    canvas->SelectObject(&font);
    canvas->SetBkMode(TRANSPARENT);
    canvas->TextOut(20, 100, "Meridian", 8);
    const RECT ink = InkBounds(canvas.Dc(), RECT{0, 0, 60, 120}, kWhite);
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << ink;
    EXPECT_LE(ink.bottom, 101);
    EXPECT_GE(ink.left, 19);
    // "M" stands at the bottom: its two stems cross the first rows above the reference point as
    // two long dark runs; "n" at the top ends well below the run's full advance.
    const int advance = canvas->GetTextExtent("Meridian", 8).cx;
    EXPECT_GT(ink.top, 100 - advance - 2);
    canvas->SelectStockObject(SYSTEM_FONT);
}

}  // namespace
