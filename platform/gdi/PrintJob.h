// Where printed pages go. A print job gives the printer device context each page as a canvas
// (Canvas.h) in printer pixels of the printable area, and the context draws on it as it draws on the
// screen. The Qt backend (qt/QtPrinter.cpp) prints through QPrinter, drawing text, lines, fills and
// pictures with a painter on the printer itself: to a PDF file when the printer is a "print to
// file" printer or the document names an output file, else to the installed printer. Tests may
// install another backend, such as the recording printer of fake/RecordingPrinter.h.
//
// The print dialogs ask the backend to let the user choose a printer (on a display, the Qt backend
// shows its print dialog; headless, none is shown) and select what was chosen: the printer, the
// file of a "print to file" printer and the copies. SelectedPrinterSetup is the setup of the
// selected printer, or the default one while none is selected. Installing a backend forgets the
// selection.
#pragma once

#include "platform/gdi/Canvas.h"

#include <memory>
#include <string>

namespace platform::gdi {

struct PrinterSetup {
    std::string printerName;  // empty: a "print to file" printer
    std::string outputFile;   // the file a print-to-file printer writes (a document may name another)
    int dpi = 300;
    int pageWidth = 2480;  // the whole sheet, in printer pixels (A4 at 300 dots per inch)
    int pageHeight = 3508;
    int offsetX = 0;  // the printable area within the sheet
    int offsetY = 0;
    int printableWidth = 2480;
    int printableHeight = 3508;
    int copies = 1;
};

// What the user is asked in a printer chooser and what they chose: the printer (empty: the
// default one), the file of a "print to file" printer, the copies and, when the dialog offers
// it, a page range within minPage..maxPage.
struct PrinterChoice {
    std::string printerName;
    std::string outputFile;
    int copies = 1;
    bool setupOnly = false;
    bool offerPageRange = false;
    bool pageRange = false;  // the user chose fromPage..toPage instead of every page
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 1;
};

enum class ChooserAnswer { NotShown, Chosen, Cancelled };

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Starts a page: what it is drawn on until EndPage, blank, covering the printable area. Null
    // when the printer failed.
    virtual Canvas* StartPage() = 0;
    // Ends the page started last; false when the printer failed.
    virtual bool EndPage() = 0;
    // Ends the job; false when the document could not be finished.
    virtual bool Finish() = 0;
    // Throws the job away (a partly written file is removed).
    virtual void Abort() = 0;
};

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // The printer the program prints on unless it chose another.
    virtual PrinterSetup DefaultSetup() = 0;
    // Starts a job; null when the printer cannot take one (no output file for a print-to-file
    // printer, a file that cannot be written, a printer that is gone).
    virtual std::unique_ptr<PrintJob> Start(const PrinterSetup& setup, const std::string& documentName,
                                            const std::string& outputFile) = 0;
    // The setup of the printer of that name (its sheet); the default setup under that name unless
    // the backend knows better.
    virtual PrinterSetup SetupFor(const std::string& printerName)
    {
        PrinterSetup setup = DefaultSetup();
        setup.printerName = printerName;
        return setup;
    }
    // Lets the user choose in `choice`, which starts as the dialog's current answer: NotShown when
    // there is no chooser to show (no display), which takes the choice as it is.
    virtual ChooserAnswer ChoosePrinter(PrinterChoice&) { return ChooserAnswer::NotShown; }
};

// The backend in use: the Qt one unless a test installed another; null puts the Qt one back.
PrinterBackend& GetPrinterBackend();
void SetPrinterBackend(PrinterBackend* backend);

// The printer the next documents print on: `printerName` (empty: the default printer) with the
// file of a "print to file" printer and the copies.
void SelectPrinter(const std::string& printerName, const std::string& outputFile, int copies);
struct PrinterSelection {
    std::string printerName;
    std::string outputFile;
    int copies = 1;
};
// What is selected: no printer name and no file while the default printer serves.
PrinterSelection SelectedPrinter();
PrinterSetup SelectedPrinterSetup();

}  // namespace platform::gdi
