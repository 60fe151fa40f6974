// Printing: the printer context's resolution and page, the document and page calls, the abort
// procedure, and the PDF that the print-to-file printer writes, read by an outside reader: its text
// is text in embedded fonts, its shapes are the screen's shapes and its pictures pictures.
#include "tests/support/RasterTestSupport.h"
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include "platform/font/LogFont.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/fake/RecordingPrinter.h"
#include "tests/support/PrintToPdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using platform::gdi::PixelBuffer;
using platform::gdi::PrinterSetup;
using platform::gdi::RecordingPrinter;

namespace {

// Installs a recording printer for one test.
class Recorded : public ::testing::Test {
protected:
    void SetUp() override { platform::gdi::SetPrinterBackend(&printer); }
    void TearDown() override { platform::gdi::SetPrinterBackend(nullptr); }

    RecordingPrinter printer;
};

// What `pdfinfo` says about a file, or "" when it cannot be run.
std::string PdfInfo(const std::string& path) { return testsupport::RunCommand("pdfinfo \'" + path + "\' 2>&1").output; }

PrinterSetup SmallPdfPrinter(const std::string& path)
{
    // A4 at 72 dots per inch keeps the test quick.
    PrinterSetup setup;
    setup.outputFile = path;
    setup.dpi = 72;
    setup.pageWidth = setup.printableWidth = 595;
    setup.pageHeight = setup.printableHeight = 842;
    return setup;
}

TEST(Printing, ThreePagesMakeAPdfOfThreePages)
{
    testsupport::TempFolder folder;
    const std::string path = folder / "scores.pdf";
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(SmallPdfPrinter(path)));
    EXPECT_TRUE(dc.IsPrinting());
    ASSERT_GT(dc.StartDoc("Scores"), 0);
    CBrush grey(RGB(128, 128, 128));
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        const RECT bar{50, 50, 50 + 100 * page, 100};
        dc.FillRect(&bar, &grey);
        const std::string caption = "Page " + std::to_string(page);
        dc.TextOut(50, 120, caption.c_str(), static_cast<int>(caption.size()));
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(testsupport::PdfPageCount(path), 3) << PdfInfo(path);
    EXPECT_NE(PdfInfo(path).find("595 x 842 pts"), std::string::npos) << PdfInfo(path);
}

TEST(Printing, AbortDocRemovesTheUnfinishedFile)
{
    testsupport::TempFolder folder;
    const std::string path = folder / "unfinished.pdf";
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(SmallPdfPrinter(path)));
    ASSERT_GT(dc.StartDoc("Unfinished"), 0);
    dc.StartPage();
    dc.EndPage();
    EXPECT_GT(dc.AbortDoc(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
}

TEST(Printing, APrintToFilePrinterWithoutAFileCannotStart)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(SmallPdfPrinter("")));
    EXPECT_EQ(dc.StartDoc("Nowhere"), SP_ERROR);
    // The document may name the file instead.
    testsupport::TempFolder folder;
    const std::string path = folder / "named.pdf";
    DOCINFO info;
    info.lpszDocName = "Named";
    info.lpszOutput = path.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
    dc.StartPage();
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(testsupport::PdfPageCount(path), 1) << PdfInfo(path);
}

TEST(Printing, APdfPageHoldsItsTextAsTextInEmbeddedFonts)
{
    testsupport::TempFolder folder;
    const std::string path = folder / "text.pdf";
    // A4 at 300 dots per inch, a printer's usual resolution.
    testsupport::PdfPrinter pdf(path, 300, 2480, 3508);
    platform::gdi::SetPrinterBackend(&pdf);
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(pdf.DefaultSetup()));
    ASSERT_GT(dc.StartDoc("Au march\xc3\xa9"), 0);
    LOGFONT lf;
    lf.lfHeight = -42;  // 10 points
    SetLogFontFace(lf, "DejaVu Sans");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&font);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(300, 300, "Bonjour le monde", 16);
    const std::u16string wide = u"\u0153uvre caf\u00e9";
    dc.TextOut(300, 400, reinterpret_cast<const WCHAR*>(wide.data()), static_cast<int>(wide.size()));
    RECT box{300, 500, 2000, 600};
    dc.DrawText("Page &1", &box, DT_LEFT);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(300, 300, "Second page", 11);
    ASSERT_GT(dc.EndPage(), 0);
    dc.SelectStockObject(SYSTEM_FONT);
    ASSERT_GT(dc.EndDoc(), 0);
    platform::gdi::SetPrinterBackend(nullptr);

    const std::string text = testsupport::PdfText(path);
    EXPECT_NE(text.find("Bonjour le monde"), std::string::npos) << text;
    EXPECT_NE(text.find("\xc5\x93uvre caf\xc3\xa9"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    // Each page with its own text.
    const size_t pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos) << text;
    EXPECT_LT(text.find("Bonjour"), pageBreak);
    EXPECT_GT(text.find("Second page"), pageBreak);
    const std::vector<testsupport::PdfFont> fonts = testsupport::PdfFonts(path);
    ASSERT_FALSE(fonts.empty());
    for (const testsupport::PdfFont& used : fonts)
        EXPECT_TRUE(used.embedded) << used.name;
    // Nothing on the pages is a picture.
    EXPECT_EQ(testsupport::PdfPictureCount(path), 0);
    EXPECT_NE(PdfInfo(path).find("Title:           Au march\xc3\xa9"), std::string::npos) << PdfInfo(path);
}

// Lines, fills, shapes, a pixel and pictures (one combined with what is under it) in a 120 by 80
// area; the pen and brush are put back at the end.
void DrawShapes(CDC& dc)
{
    CBrush red(testsupport::kRed);
    CBrush blue(testsupport::kBlue);
    CBrush yellow(testsupport::kYellow);
    const RECT fill{5, 5, 35, 25};
    dc.FillRect(&fill, &red);
    CPen black(PS_SOLID, 1, testsupport::kBlack);
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&blue);
    dc.Rectangle(40, 5, 70, 25);
    dc.MoveTo(5, 30);
    dc.LineTo(60, 30);
    dc.MoveTo(66, 60);
    dc.LineTo(66, 30);
    CPen thick(PS_SOLID, 3, testsupport::kGreen);
    dc.SelectObject(&thick);
    dc.MoveTo(75, 35);
    dc.LineTo(110, 35);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&red);
    const POINT triangle[3] = {{5, 40}, {35, 40}, {20, 70}};
    dc.Polygon(triangle, 3);
    dc.SelectObject(&blue);
    dc.RoundRect(40, 35, 62, 55, 10, 10);
    dc.SetPixel(100, 72, testsupport::kBlue);

    // A 2 by 2 picture stretched to 20 by 20.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[3];
    } info{};
    info.header.biWidth = 2;
    info.header.biHeight = 2;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 3;
    info.colours[0] = RGBQUAD{0, 0, 255, 0};  // red
    info.colours[1] = RGBQUAD{255, 0, 0, 0};  // blue
    info.colours[2] = RGBQUAD{0, 255, 0, 0};  // green
    const BYTE bits[] = {0, 1, 0, 0, /* top: */ 2, 0, 0, 0};
    dc.StretchDIBits(80, 42, 20, 20, 0, 0, 2, 2, bits, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                     SRCCOPY);

    // A mask ANDed over a yellow bar: black where the mask is black, the bar where it is white.
    const RECT bar{40, 62, 70, 75};
    dc.FillRect(&bar, &yellow);
    testsupport::MemoryCanvas mask(10, 10);
    CBrush blackBrush(testsupport::kBlack);
    const RECT left{0, 0, 5, 10};
    mask->FillRect(&left, &blackBrush);
    dc.BitBlt(50, 64, 10, 10, &mask.Dc(), 0, 0, SRCAND);

    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The pixels where the screen's picture and the page drawn at `scale` times its resolution differ,
// each page pixel taken at the centre of its square, as "x,y" (at most ten).
std::vector<std::string> Differences(const PixelBuffer& screen, const PixelBuffer& page, int scale)
{
    std::vector<std::string> found;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width() && found.size() < 10; ++x)
            if ((screen.At(x, y) & 0xFFFFFF) != (page.At(x * scale + scale / 2, y * scale + scale / 2) & 0xFFFFFF))
                found.push_back(std::to_string(x) + "," + std::to_string(y));
    return found;
}

TEST(Printing, APageTakesTheShapesAndPicturesTheScreenDraws)
{
    testsupport::MemoryCanvas screen(120, 80);
    DrawShapes(screen.Dc());
    PixelBuffer drawn(120, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            drawn.Row(y)[x] = platform::gdi::PixelOf(screen->GetPixel(x, y));

    testsupport::TempFolder folder;
    const std::string path = folder / "shapes.pdf";
    testsupport::PdfPrinter pdf(path, 72, 120, 80);
    platform::gdi::SetPrinterBackend(&pdf);
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(pdf.DefaultSetup()));
    ASSERT_GT(dc.StartDoc("Shapes"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    DrawShapes(dc);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    platform::gdi::SetPrinterBackend(nullptr);

    // The pictures stay pictures (the bitmap and the mask); everything else is drawn by the reader.
    EXPECT_EQ(testsupport::PdfPictureCount(path), 2);
    // Drawn four times finer than the screen, so that the reader's own rounding of shapes one pixel
    // thin does not count: each screen pixel is the centre of its four by four square.
    constexpr int kScale = 4;
    const std::unique_ptr<PixelBuffer> page = testsupport::PdfPagePixels(path, 1, 72 * kScale);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Width(), 120 * kScale);
    ASSERT_EQ(page->Height(), 80 * kScale);
    const std::vector<std::string> differences = Differences(drawn, *page, kScale);
    EXPECT_TRUE(differences.empty()) << "the first differing pixels: " << ::testing::PrintToString(differences);

    // A printer that draws its pages on pixels draws the screen's pixels.
    RecordingPrinter recording;
    recording.SetSetup(PrinterSetup{"Recording printer", "", 72, 120, 80, 0, 0, 120, 80});
    platform::gdi::SetPrinterBackend(&recording);
    CDC printer;
    ASSERT_TRUE(printer.CreatePrinterDC(recording.DefaultSetup()));
    ASSERT_GT(printer.StartDoc("Shapes"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    DrawShapes(printer);
    ASSERT_GT(printer.EndDoc(), 0);
    platform::gdi::SetPrinterBackend(nullptr);
    ASSERT_EQ(recording.Documents().size(), 1u);
    ASSERT_EQ(recording.Documents()[0]->pages.size(), 1u);
    const std::vector<std::string> recorded = Differences(drawn, *recording.Documents()[0]->pages[0], 1);
    EXPECT_TRUE(recorded.empty()) << "the first differing pixels: " << ::testing::PrintToString(recorded);
}

TEST_F(Recorded, ThePrinterReportsItsResolutionAndPage)
{
    PrinterSetup setup;
    setup.dpi = 600;
    setup.pageWidth = 5100;
    setup.pageHeight = 6600;
    setup.offsetX = 100;
    setup.offsetY = 120;
    setup.printableWidth = 4900;
    setup.printableHeight = 6360;
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(setup));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4900);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 6360);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 5100);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 6600);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 100);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 120);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 207);
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 4900, 6360}));
}

TEST_F(Recorded, APrintersOwnFontIsAsHighOnPaperAsTheScreensOnTheScreen)
{
    PrinterSetup setup = printer.DefaultSetup();
    setup.dpi = 300;
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(setup));
    CDC screen;
    screen.Attach(GetDC(HWND()));
    TEXTMETRIC onScreen;
    TEXTMETRIC onPaper;
    ASSERT_TRUE(screen.GetTextMetrics(&onScreen));
    ASSERT_TRUE(dc.GetTextMetrics(&onPaper));
    const int screenPixelsPerInch = screen.GetDeviceCaps(LOGPIXELSY);
    EXPECT_NEAR(onPaper.tmHeight, onScreen.tmHeight * 300 / screenPixelsPerInch, 2);
    // Put back after another font, it is the printer's own again.
    LOGFONT lf;
    lf.lfHeight = -20;
    SetLogFontFace(lf, "DejaVu Sans");
    CFont other;
    ASSERT_TRUE(other.CreateFontIndirect(&lf));
    CFont* old = dc.SelectObject(&other);
    dc.SelectObject(old);
    TEXTMETRIC again;
    ASSERT_TRUE(dc.GetTextMetrics(&again));
    EXPECT_EQ(again.tmHeight, onPaper.tmHeight);
    ReleaseDC(HWND(), screen.Detach());
}

TEST_F(Recorded, PagesArriveAsDrawnOnAWhiteSheet)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(printer.DefaultSetup()));
    // Outside a page there is nothing to draw on, and nothing breaks.
    CBrush red(RGB(255, 0, 0));
    const RECT early{0, 0, 10, 10};
    dc.FillRect(&early, &red);
    EXPECT_EQ(dc.StartPage(), SP_ERROR);  // no document yet
    ASSERT_GT(dc.StartDoc("Chart"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // The origin moves while printing, as the score table's does.
    dc.SetViewportOrg(10, 20);
    const RECT bar{0, 0, 5, 5};
    dc.FillRect(&bar, &red);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.StartPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);  // ends the open page first
    ASSERT_EQ(printer.Documents().size(), 1u);
    const RecordingPrinter::Document& document = *printer.Documents().front();
    EXPECT_EQ(document.name, "Chart");
    EXPECT_TRUE(document.finished);
    ASSERT_EQ(document.pages.size(), 2u);
    const platform::gdi::PixelBuffer& first = *document.pages[0];
    EXPECT_EQ(first.Width(), 850);
    EXPECT_EQ(first.At(10, 20), 0xFFFF0000u);
    EXPECT_EQ(first.At(14, 24), 0xFFFF0000u);
    EXPECT_EQ(first.At(15, 24), 0xFFFFFFFFu);
    EXPECT_EQ(document.pages[1]->At(10, 20), 0xFFFFFFFFu);
}

BOOL gAbortAnswer = TRUE;
int gAbortCalls = 0;
BOOL TestAbortProc(HDC, int)
{
    ++gAbortCalls;
    return gAbortAnswer;
}

TEST_F(Recorded, TheAbortProcedureCanCancelTheJob)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(printer.DefaultSetup()));
    EXPECT_GT(dc.SetAbortProc(TestAbortProc), 0);
    gAbortCalls = 0;
    gAbortAnswer = TRUE;
    ASSERT_GT(dc.StartDoc("Cancelled"), 0);
    dc.StartPage();
    EXPECT_GT(dc.EndPage(), 0);
    gAbortAnswer = FALSE;
    dc.StartPage();
    EXPECT_EQ(dc.EndPage(), SP_APPABORT);
    EXPECT_EQ(gAbortCalls, 2);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    const RecordingPrinter::Document& document = *printer.Documents().front();
    EXPECT_TRUE(document.aborted);
    EXPECT_FALSE(document.finished);
    EXPECT_EQ(document.pages.size(), 1u);
    // The context can print the next document.
    gAbortAnswer = TRUE;
    ASSERT_GT(dc.StartDoc("Next"), 0);
    EXPECT_GT(dc.EndDoc(), 0);
}

TEST_F(Recorded, AFailingPrinterRefusesTheDocument)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(printer.DefaultSetup()));
    printer.FailNextStart();
    EXPECT_EQ(dc.StartDoc("Gone"), SP_ERROR);
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    EXPECT_GT(dc.StartDoc("Back"), 0);
    EXPECT_EQ(dc.StartDoc("Twice"), SP_ERROR);
    EXPECT_GT(dc.EndDoc(), 0);
}

}  // namespace
