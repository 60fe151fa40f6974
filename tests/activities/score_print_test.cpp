// Printing the score report's two pages on the started program: the table over as many pages as
// its rows need, each row once whatever the screen's scroll position, and the chart on one page
// scaled to a high-resolution printer; a cancelled print dialog prints nothing and a printer that
// cannot start is told. PDFs of both pages are left in the test's folder for a person to look at.
#include "activities/screens/BarChartWnd.h"
#include "activities/screens/PrintDetails.h"
#include "foundation/GameScore.h"
#include "platform/gdi/fake/RecordingPrinter.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "shell/ResourceText.h"
#include "tests/shell/SharedProgram.h"
#include "tests/support/Commands.h"
#include "tests/support/PrintToPdf.h"
#include "tests/support/RecordingWnd.h"
#include "ui/FontManager.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::gdi::PixelBuffer;
using platform::gdi::PrinterSetup;
using platform::gdi::RecordingPrinter;

// A page of `width` x `height` printer pixels at `dpi` on the recording printer.
PrinterSetup Page(int dpi, int width, int height)
{
    return PrinterSetup{"Recording printer", "", dpi, width, height, 0, 0, width, height};
}

// The first pixel row of each band of rows that hold ink (a pixel darker than mid grey).
std::vector<int> InkBands(const PixelBuffer& page)
{
    std::vector<int> bands;
    bool inBand = false;
    for (int y = 0; y < page.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < page.Width() && !ink; ++x) {
            const uint32_t p = page.At(x, y);
            ink = ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
        }
        if (ink && !inBand)
            bands.push_back(y);
        inBand = ink;
    }
    return bands;
}

// The print dialog's user ends it with `answer`.
void AnswerPrintDialog(INT_PTR answer)
{
    platform::DialogScript::Add({[answer](CDialog& d) { d.EndDialog(answer); }});
}

class ScorePrinting : public shelltest::SharedProgramSuite {
protected:
    // The program makes the interface language's fonts file into fonts.
    static void SetUpTestSuite()
    {
        InstallFontManager();
        shelltest::SharedProgramSuite::SetUpTestSuite();
    }
    void SetUp() override
    {
        shelltest::SharedProgramSuite::SetUp();
        ASSERT_TRUE(report.CreateEx(0, AfxRegisterWndClass(0), "Report", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    RECT{0, 0, 1300, 900}, HWND(), 0));
        ASSERT_TRUE(table.Create(&report, RECT{0, 0, 400, 120}));
        table.ShowWindow(SW_SHOW);
        ASSERT_TRUE(chart.Create(AfxRegisterWndClass(0), "BarChartWnd", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1200, 800},
                                 &report, 1000));
        for (int i = 0; i < 5; ++i) {
            auto* score = new GameScore;
            score->mScore = 50;
            std::snprintf(score->mDateText, sizeof score->mDateText, "%d March 2006", 20 - i);
            scores.Append(score);
        }
        chart.SetList(&scores, 0);
        chart.SetCaptions("Demo title", "Scores of Anna", "Activity: Word match");
    }
    void TearDown() override
    {
        platform::gdi::SetPrinterBackend(nullptr);
        chart.DestroyWindow();
        table.DestroyWindow();
        report.DestroyWindow();
        shelltest::SharedProgramSuite::TearDown();
    }
    // `count` results of the player's own view, newest first.
    void Fill(GameScoreList& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* score = new GameScore;
            score->mScore = 90 - i;
            std::snprintf(score->mDateText, sizeof score->mDateText, "%d March 2006", 28 - i);
            std::snprintf(score->mTimeText, sizeof score->mTimeText, "10:%02d", i);
            score->mFromSeg = 0;
            score->mToSeg = 4;
            list.Append(score);
        }
    }
    // Prints the table of `list` (no captions, so that each band of ink is a row of the table) on
    // the recording printer; the pages printed.
    const std::vector<std::unique_ptr<PixelBuffer>>& PrintTable(GameScoreList& list, const PrinterSetup& page)
    {
        printer = std::make_unique<RecordingPrinter>();
        printer->SetSetup(page);
        platform::gdi::SetPrinterBackend(printer.get());
        table.SetCaptions("", "", "");
        table.SetPrintList(&list);
        AnswerPrintDialog(IDOK);
        EXPECT_TRUE(table.Print());
        platform::gdi::SetPrinterBackend(nullptr);
        static const std::vector<std::unique_ptr<PixelBuffer>> none;
        if (printer->Documents().size() != 1)
            return none;
        return printer->Documents().front()->pages;
    }
    // The rows on the pages: the bands of ink less the header row of each page.
    static int RowsPrinted(const std::vector<std::unique_ptr<PixelBuffer>>& pages)
    {
        int rows = 0;
        for (const auto& page : pages)
            rows += static_cast<int>(InkBands(*page).size()) - 1;
        return rows;
    }

    testsupport::RecordingWnd report;
    PrintDetails table;
    GameScoreList scores;
    BarChartWnd chart;
    std::unique_ptr<RecordingPrinter> printer;
};

TEST_F(ScorePrinting, TwelveRowsOverOneAndAHalfPagesPrintEachRowOnceAlsoAfterScrolling)
{
    GameScoreList list;
    Fill(list, 12);
    table.SetList(&list, 0);

    // On a tall page the header and the twelve rows are thirteen bands, one row height apart.
    const std::vector<int> tall = InkBands(*PrintTable(list, Page(300, 2550, 700)).at(0));
    ASSERT_EQ(tall.size(), 13u);
    const int lineHeight = tall[2] - tall[1];
    ASSERT_GT(lineHeight, 0);

    // A page that holds eight rows and a half.
    const PrinterSetup page = Page(300, 2550, tall[1] + 8 * lineHeight + lineHeight / 2);
    const auto& pages = PrintTable(list, page);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(RowsPrinted(pages), 12);
    EXPECT_EQ(InkBands(*pages[0]).size(), 9u) << "the header and eight rows";
    const std::vector<uint32_t> firstPage(pages[0]->Data(), pages[0]->Data() + page.pageWidth * page.pageHeight);

    // Scrolled down on the screen, the printed table still starts from its first row.
    table.ScrollToPosition(0, 3 * lineHeight);
    ASSERT_GT(table.GetDeviceScrollPosition().y, 0);
    const auto& scrolled = PrintTable(list, page);
    ASSERT_EQ(scrolled.size(), 2u);
    EXPECT_EQ(RowsPrinted(scrolled), 12);
    EXPECT_TRUE(std::equal(firstPage.begin(), firstPage.end(), scrolled[0]->Data()));
}

TEST_F(ScorePrinting, ASingleResultPrintsOnePageAndAnEmptyListItsHeaders)
{
    struct Case {
        int results;
        int bands;
    };
    for (const Case c : {Case{1, 2}, Case{0, 1}}) {
        GameScoreList list;
        Fill(list, c.results);
        table.SetList(&list, 1);
        const auto& pages = PrintTable(list, Page(300, 2550, 600));
        ASSERT_EQ(pages.size(), 1u) << c.results << " results";
        EXPECT_EQ(static_cast<int>(InkBands(*pages[0]).size()), c.bands) << c.results << " results";
    }
}

TEST_F(ScorePrinting, TheTableAsAPdf)
{
    GameScoreList list;
    Fill(list, 12);
    table.SetCaptions("Demo title", "Scores of Anna", "Activity: Word match");
    table.SetList(&list, 0);
    table.SetPrintList(&list);
    const std::string path = std::filesystem::absolute("score_table.pdf").string();
    std::filesystem::remove(path);
    // Letter width at 300 dots per inch; twelve rows do not fit 450 pixels.
    testsupport::PdfPrinter pdf(path, 300, 2550, 450);
    platform::gdi::SetPrinterBackend(&pdf);
    AnswerPrintDialog(IDOK);
    EXPECT_TRUE(table.Print());
    platform::gdi::SetPrinterBackend(nullptr);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(testsupport::PdfPageCount(path), 2);
}

TEST_F(ScorePrinting, ACancelledDialogPrintsNothingAndAFailedPrinterIsTold)
{
    GameScoreList list;
    Fill(list, 3);
    table.SetPrintList(&list);
    RecordingPrinter recording;
    platform::gdi::SetPrinterBackend(&recording);

    AnswerPrintDialog(IDCANCEL);
    EXPECT_FALSE(table.Print());
    EXPECT_TRUE(recording.Documents().empty());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());

    recording.FailNextStart();
    AnswerPrintDialog(IDOK);
    EXPECT_FALSE(table.Print());
    EXPECT_TRUE(recording.Documents().empty());
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown().back().text, ResourceText(61702));
}

// ---- The chart ----

TEST_F(ScorePrinting, AtTwelveHundredDotsPerInchTheChartTakesThePageWidthInProportion)
{
    // 800 x 1200 x 2400 overflows 32 bits: the chart is 1600 high, both scales 2.0 and the
    // offset 2 x (2000 - 1600) / 5 = 160. Bar 0 spans x 342 to 422, bar 4 x 1714 to 1794; a
    // score of 50 rises from 1560 to 790 (plus the offset).
    RecordingPrinter recording;
    recording.SetSetup(Page(1200, 2400, 2000));
    platform::gdi::SetPrinterBackend(&recording);
    AnswerPrintDialog(IDOK);
    chart.SendMessage(WM_COMMAND, BarChartWnd::kPrintCommand, 0);
    platform::gdi::SetPrinterBackend(nullptr);
    ASSERT_EQ(recording.Documents().size(), 1u);
    ASSERT_EQ(recording.Documents()[0]->pages.size(), 1u);
    const PixelBuffer& page = *recording.Documents()[0]->pages[0];
    const uint32_t white = platform::gdi::PixelOf(0xFFFFFF);
    const uint32_t front = page.At(1754, 160 + 810);
    EXPECT_NE(front, white);
    EXPECT_EQ(page.At(382, 160 + 810), front) << "just below bar 0's top";
    EXPECT_EQ(page.At(382, 160 + 1500), front) << "above its label";
    EXPECT_EQ(page.At(382, 160 + 790 - 20 - 20), white) << "above its top face";
    EXPECT_EQ(page.At(470, 160 + 1200), white) << "right of its side face";

    // The screen keeps its own scale: the bars are where the mouse finds them.
    chart.UpdateWindow();
    EXPECT_EQ(chart.GetBarRect(0).left, 1200 / 7);
}

TEST_F(ScorePrinting, TheChartAsAPdf)
{
    const std::string path = std::filesystem::absolute("score_chart.pdf").string();
    std::filesystem::remove(path);
    testsupport::PdfPrinter pdf(path, 72, 612, 792);
    platform::gdi::SetPrinterBackend(&pdf);
    AnswerPrintDialog(IDOK);
    EXPECT_TRUE(chart.Print());
    platform::gdi::SetPrinterBackend(nullptr);
    EXPECT_EQ(testsupport::PdfPageCount(path), 1);
}

}  // namespace
