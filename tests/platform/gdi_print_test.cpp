// Printing: the printer context's resolution and page, the document and page calls, the abort
// procedure, and the PDF that the print-to-file printer writes, read by an outside reader.
#include "tests/support/RasterTestSupport.h"
#include "tests/support/Commands.h"
#include "tests/support/TempFolder.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/fake/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
