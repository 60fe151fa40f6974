// The formatted-text display and the Unicode static, and printing and exporting a display's text,
// on the fixed-advance test fonts (10 pixels a character, 20-pixel lines) and the virtual clock.
#include "UiStyleSheet.h"
#include "UiTestSupport.h"

#include "ui/DisplayTextExport.h"
#include "ui/UnicodeStatic.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using uitest::kLineHeight;

// Checks a formatted-text display from its styles and messages to its exported and printed text. A
// subclass counts layouts by hooking the call made before each one, so the tests can tell a mere
// repaint from a new layout. Most tests create the display with a text and a size, change it, then
// compare the layout count, pixels, line count or output. Export and printing both work on the
// lines the display has laid out, so a resize must have its pending re-wrap run before they are
// used. Both also proceed in steps, an export by chunks and a print by pages, each continuing
// where the last one stopped.
class CountingStatic : public UnicodeStatic {
public:
    int layouts = 0;
    void BeforeLayout() override
    {
        ++layouts;
        UnicodeStatic::BeforeLayout();
    }
};

class StaticTest : public uitest::StaticWindowTest<CountingStatic> {
protected:
    // Paints what is pending and forgets it.
    void validated() { display.UpdateWindow(); }
    // A nonzero result means an update region is still waiting; UpdateWindow clears it by
    // painting.
    bool NeedsPaint()
    {
        RECT r;
        return display.GetUpdateRect(&r) != 0;
    }
    // Counts exact matches only, so blended edge pixels are left out. It also gives 0 when the
    // window has no pixels yet.
    int CountColour(COLORREF colour)
    {
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(display.m_hWnd);
        int n = 0;
        for (int y = 0; pixels && y < pixels->Height(); ++y)
            for (int x = 0; x < pixels->Width(); ++x)
                n += pixels->At(x, y) == platform::gdi::PixelOf(colour) ? 1 : 0;
        return n;
    }

    CountingStatic& display = control;
};

TEST_F(StaticTest, AColourRepaintsAndAFontStyleLaysOutAgain)
{
    Make(u"hello world", 300, 60);
    const int layouts = display.layouts;
    // Colour does not change the width of the text, so the layout count stays and only a repaint
    // is left pending.
    display.AddDefaultStyleRun(u"red", 0, 5);
    EXPECT_EQ(display.layouts, layouts);
    EXPECT_TRUE(NeedsPaint());
    validated();
    display.AddDefaultStyleRun(u"bold", 6, 11);
    EXPECT_EQ(display.layouts, layouts + 1);
    display.AddDefaultStyleRun(u"shout", 0, 2);  // an aggregate with a font style among its members
    EXPECT_EQ(display.layouts, layouts + 2);
    display.RemoveStyle(u"red", 0, 5);  // the colour only
    EXPECT_EQ(display.layouts, layouts + 2);
    display.RemoveStyleRuns(6, 11);  // takes the bold away
    EXPECT_EQ(display.layouts, layouts + 3);
    // The layouts counted above ran at once; none was put off to a timer.
    EXPECT_FALSE(display.IsRelayoutPending());
}

TEST_F(StaticTest, ClearingAndSettingRunsAlwaysLayOutAgain)
{
    Make(u"hello world", 300, 60);
    const int layouts = display.layouts;
    // There are no runs to clear here, yet the call still lays out.
    display.ClearStyleRuns();
    EXPECT_EQ(display.layouts, layouts + 1);
    StyleRunList runs;
    bool ignored = false;
    runs.AddStyle(u"red", u"", 0, 3, ignored);
    display.SetStyleRuns(runs);
    EXPECT_EQ(display.layouts, layouts + 2);
    EXPECT_EQ(display.FormattedTools().GetStyleRuns().GetCount(), 1u);
}

TEST_F(StaticTest, AReversedRangeActsAsTheOrderedOne)
{
    Make(u"hello world", 300, 60);
    // The ends are swapped when the run is stored, so 4, 1 becomes start 1 and end 4.
    display.AddDefaultStyleRun(u"red", 4, 1);
    const std::vector<StyleRun>& runs = display.FormattedTools().GetStyleRuns().GetRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mStart, 1);
    EXPECT_EQ(runs[0].mEnd, 4);
}

TEST_F(StaticTest, AYellowRunDrawsInDarkYellow)
{
    Make(u"hello world", 300, 60);
    display.Invalidate(TRUE);
    validated();
    // This baseline shows that any dark yellow found later comes from the run.
    EXPECT_EQ(CountColour(RGB(128, 128, 0)), 0);
    // No Invalidate is needed: adding the run marks the display for painting itself.
    display.AddDefaultStyleRun(u"yellow", 0, 5);
    validated();
    EXPECT_GT(CountColour(RGB(128, 128, 0)), 0);
    EXPECT_GT(CountColour(RGB(0, 0, 0)), 0);  // "world" keeps the display's colour
}

TEST_F(StaticTest, SetTextStopsAPendingRewrap)
{
    Make(u"some text to wrap", 300, 60);
    display.MoveWindow(10, 10, 200, 60);  // starts the re-wrap timer
    const int layouts = display.layouts;
    display.SetText(u"new text");
    // SetText lays out straight away, which is the one extra layout. Running the clock on by 1000
    // must not add a second one from the timer started by the move.
    EXPECT_EQ(display.layouts, layouts + 1);
    platform::AdvanceTime(1000);
    EXPECT_EQ(display.layouts, layouts + 1);
    UnicodeString text;
    display.GetText(text);
    EXPECT_EQ(uitest::TextOf(text), u"new text");
    // A null text is accepted and leaves no lines.
    display.SetText(nullptr);
    EXPECT_EQ(display.GetLineCount(), 0);
}

TEST_F(StaticTest, StyleBitsGiveAlignmentAndSingleLine)
{
    Make(u"a\nb", 300, 60, 0x4 | 0x8);
    EXPECT_EQ(display.Tools().GetAlignment(), 1);
    EXPECT_FALSE(display.Tools().NewlineEndsParagraph());
    EXPECT_EQ(display.GetLayoutMode(), 0);
    display.DestroyWindow();

    CountingStatic centred;
    // Bits 0x1 and 0x2 together give alignment 2, while 0x2 alone, further down, gives 3. In
    // layout mode 1 the text stays on one line although its newline counts as a paragraph end.
    ASSERT_TRUE(centred.CreateWithText(u"a\nb", WS_CHILD | 0x1 | 0x2 | 0x8, RECT{0, 0, 100, 40}, owner, 51));
    EXPECT_EQ(centred.Tools().GetAlignment(), 2);
    EXPECT_EQ(centred.GetLayoutMode(), 1);
    EXPECT_EQ(centred.GetLineCount(), 1);
    EXPECT_TRUE(centred.Tools().NewlineEndsParagraph());
    centred.DestroyWindow();

    CountingStatic right;
    ASSERT_TRUE(right.CreateWithText(u"x", WS_CHILD | 0x2, RECT{0, 0, 100, 40}, owner, 52));
    EXPECT_EQ(right.Tools().GetAlignment(), 3);
    right.DestroyWindow();
}

TEST_F(StaticTest, TextMessages)
{
    Make(u"hello", 300, 60);
    EXPECT_EQ(display.SendMessage(WM_GETDLGCODE, 0, 0), 0x100);
    // The message is answered with 0 and the text stays "hello"; the display's text is set through
    // SetText.
    EXPECT_EQ(display.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other")), 0);
    UnicodeString text;
    display.GetText(text);
    EXPECT_EQ(uitest::TextOf(text), u"hello");

    // Filled without a terminator, so reading it back as a string works only if the message writes
    // one.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    // The size counts 16-bit characters including the terminator: 4 leaves room for "hel", and the
    // result, 3, leaves the terminator out.
    EXPECT_EQ(display.SendMessage(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_EQ(std::u16string(small), u"hel");
    char16_t big[16];
    EXPECT_EQ(display.SendMessage(WM_GETTEXT, 16, reinterpret_cast<LPARAM>(big)), 5);
    EXPECT_EQ(std::u16string(big), u"hello");
    // A size of 0 or a null buffer copies nothing and returns 0.
    EXPECT_EQ(display.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(display.SendMessage(WM_GETTEXT, 8, 0), 0);
}

// ---- Export ----

std::vector<unsigned char> FileBytes(const std::string& path)
{
    // Binary mode keeps CR LF as two bytes on every platform. A file that cannot be opened gives
    // an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StaticTest, AParagraphSeparatorExportsAsALineBreakAndSavesAsCrLf)
{
    Make(u"A\u2029B", 300, 60);
    DisplayTextExporter exporter(display);
    std::string out;
    ASSERT_TRUE(exporter.ConvertToCString(out));
    EXPECT_EQ(out, "A\nB");

    testsupport::TempFolder folder;
    const std::string path = folder / "saved.txt";
    ASSERT_TRUE(exporter.SaveTextToFile(path, false));
    EXPECT_EQ(FileBytes(path), (std::vector<unsigned char>{0x41, 0x0D, 0x0A, 0x42}));
    // Ten bytes result: the four already there, the same four again, then CR LF. Nothing is put
    // between the old B and the new A.
    ASSERT_TRUE(exporter.SaveTextToFile(path, true));  // kept, with a final line break
    EXPECT_EQ(FileBytes(path),
              (std::vector<unsigned char>{0x41, 0x0D, 0x0A, 0x42, 0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x0A}));
    // The folder in this path does not exist and is not created, so the save fails.
    EXPECT_FALSE(exporter.SaveTextToFile(folder / "missing/saved.txt", false));
}

TEST_F(StaticTest, WrappedLinesJoinWithOneSpaceAndTheWrapColumnBreaksBeforeABlock)
{
    Make(u"aaa bbb ccc", 300, 60);
    DisplayTextExporter exporter(display);
    std::string out;
    // The arguments are the limit, the wrap column and whether to start over; -1 turns the limit
    // off. False means that no text is left for another call. With column 3 each word fills a
    // line, so every following word starts a new one.
    EXPECT_FALSE(exporter.ExportText(out, -1, 3, TRUE));
    EXPECT_EQ(out, "aaa\nbbb\nccc");  // the spaces at the breaks are dropped
    display.MoveWindow(10, 10, 54, 200);
    // The move only starts the re-wrap timer. Running it now gives the three lines: "aaa bbb"
    // needs 70 pixels and the window is 54 wide.
    display.FlushResizeTimers();
    ASSERT_EQ(display.GetLineCount(), 3);
    EXPECT_FALSE(exporter.ExportText(out, -1, -1, TRUE));
    EXPECT_EQ(out, "aaa bbb ccc");
}

TEST_F(StaticTest, ALimitEndsAChunkBeforeTheBlockThatWouldPassIt)
{
    Make(u"aaa bbb ccc", 300, 60);
    DisplayTextExporter exporter(display);
    std::string out;
    // "aaa " has 4 characters and "bbb" would make 7, past the limit of 5, so the chunk ends there
    // and true reports that more follows.
    EXPECT_TRUE(exporter.ExportText(out, 5, -1, TRUE));
    EXPECT_EQ(out, "aaa ");
    // With FALSE the export goes on after the last chunk and ignores the two zeros passed here.
    EXPECT_TRUE(exporter.ExportText(out, 0, 0, FALSE));  // the stored limit holds
    EXPECT_EQ(out, "bbb ");
    EXPECT_FALSE(exporter.ExportText(out, 0, 0, FALSE));
    EXPECT_EQ(out, "ccc");
}

TEST_F(StaticTest, AnExportThatCannotGrowItsBufferFailsAndPassesNoCutText)
{
    // A word of 100 characters needs more than the 65 bytes the buffer starts with.
    Make(u"ab " + std::u16string(100, u'x'), 1200, 60);
    // The second argument caps the buffer at 80, while the text has 103 characters.
    DisplayTextExporter exporter(display, 80);
    // The old content must be gone after the failure, so a caller cannot take it for a result.
    std::string out = "old";
    EXPECT_FALSE(exporter.ConvertToCString(out));
    EXPECT_TRUE(exporter.Failed());
    EXPECT_EQ(out, "");
    testsupport::TempFolder folder;
    EXPECT_FALSE(exporter.SaveTextToFile(folder / "cut.txt", false));
}

TEST_F(StaticTest, AnEmptyTextExportsNothingAndPrintsNothing)
{
    Make(u"", 300, 60);
    DisplayTextExporter exporter(display);
    std::string out = "x";
    EXPECT_FALSE(exporter.ExportText(out, -1, -1, TRUE));
    EXPECT_EQ(out, "");
    CClientDC dc(&display);
    // With no line to draw, the page reports -1, the same value that ends a printout.
    EXPECT_EQ(DrawPage(display, dc, RECT{0, 0, 300, 100}, 0), -1);
}

// ---- Printing ----

TEST_F(StaticTest, APageHoldsTheLinesThatFitAndAShortPageEndsPrinting)
{
    Make(u"a\u2029b\u2029c\u2029d\u2029e", 300, 200);
    ASSERT_EQ(display.GetLineCount(), 5);
    CClientDC dc(&display);
    // 45 pixels hold two 20-pixel lines; a third would end at 60. DrawPage returns the next line
    // to print, so the pages start at 0, 2 and 4, and the last one returns -1.
    const RECT page{0, 0, 300, 2 * kLineHeight + 5};
    EXPECT_EQ(DrawPage(display, dc, page, 0), 2);
    EXPECT_EQ(DrawPage(display, dc, page, 2), 4);
    EXPECT_EQ(DrawPage(display, dc, page, 4), -1);
    // A page one pixel lower than a line fits nothing and also gives -1, so a caller's page loop
    // ends instead of repeating the same line.
    EXPECT_EQ(DrawPage(display, dc, RECT{0, 0, 300, kLineHeight - 1}, 0), -1);
}

TEST_F(StaticTest, AStoryPrintedToAPdfPrinterMakesTheExpectedPages)
{
    std::u16string story;
    // The separator goes before every paragraph but the first, so no empty line follows the
    // twelfth. Each paragraph is 17 characters, or 170 pixels, and does not wrap at 300.
    for (int i = 0; i < 12; ++i)
        story += (i ? u"\u2029" : u"") + std::u16string(u"line of the story");
    Make(story, 300, 100);
    ASSERT_EQ(display.GetLineCount(), 12);

    testsupport::TempFolder folder;
    const std::string path = folder / "story.pdf";
    platform::gdi::PrinterSetup setup;
    setup.outputFile = path;
    setup.dpi = 72;
    setup.pageWidth = setup.printableWidth = 300;
    // One page is 100 pixels high, exactly five lines.
    setup.pageHeight = setup.printableHeight = 5 * kLineHeight;
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(setup));
    ASSERT_GT(dc.StartDoc("Story"), 0);
    const RECT page{0, 0, setup.printableWidth, setup.printableHeight};
    int pages = 0;
    for (int32_t line = 0; line != -1 && pages < 100; ++pages) {
        ASSERT_GT(dc.StartPage(), 0);
        line = DrawPage(display, dc, page, line);
        ASSERT_GT(dc.EndPage(), 0);
    }
    // The document has to be ended before its file is read back for the page count.
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(pages, 3);  // 5 + 5 + 2 lines
    EXPECT_EQ(testsupport::PdfPageCount(path), 3);
}

}  // namespace
