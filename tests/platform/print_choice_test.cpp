// The printer chosen in the print dialogs is the one printed on: a scripted answer, or the printer
// backend's chooser (which a display shows) with its printer, print-to-file file, copies and page
// range; a cancelled chooser prints nothing, and where no chooser can be shown the printer chosen
// last serves.
#include "platform/dialog/CommonDialogs.h"
#include "platform/framework/ViewPrint.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/fake/RecordingPrinter.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::gdi::ChooserAnswer;
using platform::gdi::PrinterChoice;
using platform::gdi::RecordingPrinter;

// A recording printer whose chooser gives the answer the test sets and keeps what it was asked.
class ChoosingPrinter : public RecordingPrinter {
public:
    ChooserAnswer ChoosePrinter(PrinterChoice& choice) override
    {
        asked = choice;
        if (answer == ChooserAnswer::Chosen) {
            // The user answers; what the dialog offered stays.
            PrinterChoice answered = chosen;
            answered.setupOnly = choice.setupOnly;
            answered.offerPageRange = choice.offerPageRange;
            answered.minPage = choice.minPage;
            answered.maxPage = choice.maxPage;
            choice = answered;
        }
        return answer;
    }

    ChooserAnswer answer = ChooserAnswer::NotShown;
    PrinterChoice chosen;
    std::optional<PrinterChoice> asked;
};

class PrintChoice : public ::testing::Test {
protected:
    void SetUp() override { platform::gdi::SetPrinterBackend(&printer); }
    void TearDown() override
    {
        platform::MessageBoxScript::Stop();
        platform::gdi::SetPrinterBackend(nullptr);
    }
    // Prints one page through the print dialog, as the program's print commands do.
    platform::ViewPrintResult PrintOnePage()
    {
        platform::ViewPrintSteps steps;
        steps.prepareDC = [](CDC&, CPrintInfo& info) { info.m_bContinuePrinting = info.m_nCurPage == 1; };
        steps.print = [](CDC& dc, CPrintInfo&) { dc.TextOut(10, 10, "page", 4); };
        return platform::PrintView(nullptr, "Story", steps);
    }

    ChoosingPrinter printer;
};

TEST_F(PrintChoice, TheScriptedDialogsPrinterAndCopiesReachThePrintJob)
{
    platform::MessageBoxScript::Start();
    platform::DialogScript::Add({[](CDialog& d) {
        auto& dialog = static_cast<CPrintDialog&>(d);
        dialog.SetDeviceName("Office");
        dialog.m_pd.nCopies = 3;
        d.EndDialog(IDOK);
    }});
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_EQ(printer.Documents()[0]->setup.printerName, "Office");
    EXPECT_EQ(printer.Documents()[0]->setup.copies, 3);
    EXPECT_EQ(printer.Documents()[0]->pages.size(), 1u);

    // The next dialog opens on that printer; its copies are asked anew.
    platform::DialogScript::Add({[](CDialog& d) { d.EndDialog(IDOK); }});
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    EXPECT_EQ(printer.Documents()[1]->setup.printerName, "Office");
    EXPECT_EQ(printer.Documents()[1]->setup.copies, 1);
}

TEST_F(PrintChoice, AScriptedDialogMayPrintToAFile)
{
    platform::MessageBoxScript::Start();
    platform::DialogScript::Add({[](CDialog& d) {
        static_cast<CPrintDialog&>(d).SetOutputFile("/tmp/story.pdf");
        d.EndDialog(IDOK);
    }});
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_EQ(printer.Documents()[0]->setup.printerName, "");
    EXPECT_EQ(printer.Documents()[0]->outputFile, "/tmp/story.pdf");
}

TEST_F(PrintChoice, TheChoosersPrinterAndCopiesReachThePrintJob)
{
    printer.answer = ChooserAnswer::Chosen;
    printer.chosen.printerName = "Lab";
    printer.chosen.copies = 2;
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    ASSERT_TRUE(printer.asked.has_value());
    EXPECT_EQ(printer.asked->printerName, "");  // the default printer until one is chosen
    EXPECT_FALSE(printer.asked->setupOnly);
    EXPECT_FALSE(printer.asked->offerPageRange);  // the print commands print every page
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_EQ(printer.Documents()[0]->setup.printerName, "Lab");
    EXPECT_EQ(printer.Documents()[0]->setup.copies, 2);

    // Where no chooser can be shown (no display), the printer chosen last serves.
    printer.answer = ChooserAnswer::NotShown;
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    EXPECT_EQ(printer.asked->printerName, "Lab");
    EXPECT_EQ(printer.Documents()[1]->setup.printerName, "Lab");
}

TEST_F(PrintChoice, PrintingToAFileWritesTheChosenFile)
{
    printer.answer = ChooserAnswer::Chosen;
    printer.chosen.outputFile = "/tmp/chosen.pdf";
    ASSERT_EQ(PrintOnePage(), platform::ViewPrintResult::Printed);
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_EQ(printer.Documents()[0]->setup.printerName, "");
    EXPECT_EQ(printer.Documents()[0]->outputFile, "/tmp/chosen.pdf");
}

TEST_F(PrintChoice, ACancelledChooserPrintsNothingAndKeepsTheChoice)
{
    printer.answer = ChooserAnswer::Chosen;
    printer.chosen.printerName = "Lab";
    CPrintDialog setup(TRUE);
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_TRUE(printer.asked->setupOnly);
    printer.answer = ChooserAnswer::Cancelled;
    EXPECT_EQ(PrintOnePage(), platform::ViewPrintResult::Cancelled);
    EXPECT_TRUE(printer.Documents().empty());
    EXPECT_EQ(platform::gdi::SelectedPrinter().printerName, "Lab");
}

TEST_F(PrintChoice, APageRangeIsTakenOnlyWhereTheDialogOffersOne)
{
    printer.answer = ChooserAnswer::Chosen;
    printer.chosen.pageRange = true;
    printer.chosen.fromPage = 2;
    printer.chosen.toPage = 9;  // past the last page: cut to it

    CPrintDialog ranged(FALSE, PD_ALLPAGES);
    ranged.m_pd.nMinPage = 1;
    ranged.m_pd.nMaxPage = 5;
    ASSERT_EQ(ranged.DoModal(), IDOK);
    EXPECT_TRUE(printer.asked->offerPageRange);
    EXPECT_EQ(printer.asked->maxPage, 5);
    EXPECT_TRUE(ranged.PrintRange());
    EXPECT_FALSE(ranged.PrintAll());
    EXPECT_EQ(ranged.GetFromPage(), 2);
    EXPECT_EQ(ranged.GetToPage(), 5);

    CPrintDialog whole(FALSE);  // PD_NOPAGENUMS
    ASSERT_EQ(whole.DoModal(), IDOK);
    EXPECT_FALSE(printer.asked->offerPageRange);
    EXPECT_TRUE(whole.PrintAll());
}

TEST_F(PrintChoice, InstallingAnotherPrinterForgetsTheChoice)
{
    platform::gdi::SelectPrinter("Lab", "", 4);
    EXPECT_EQ(platform::gdi::SelectedPrinterSetup().printerName, "Lab");
    EXPECT_EQ(platform::gdi::SelectedPrinterSetup().copies, 4);
    RecordingPrinter other;
    platform::gdi::SetPrinterBackend(&other);
    EXPECT_EQ(platform::gdi::SelectedPrinterSetup().printerName, other.DefaultSetup().printerName);
    EXPECT_EQ(platform::gdi::SelectedPrinterSetup().copies, 1);
}

}  // namespace
