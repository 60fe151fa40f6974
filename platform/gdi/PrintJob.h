// Where printed pages go. A printer device context draws each page into pixels at the printer's
// resolution and hands the finished page to a print job. The Qt backend (qt/QtPrinter.cpp) prints
// through QPrinter: to a PDF file when the printer is a "print to file" printer or the document
// names an output file, else to the installed printer. Tests may install another backend, such as
// the recording printer of fake/RecordingPrinter.h.
#pragma once

#include "platform/gdi/PixelBuffer.h"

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
};

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Adds a page whose pixels cover the printable area; false when the printer failed.
    virtual bool AddPage(const PixelBuffer& page) = 0;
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
};

// The backend in use: the Qt one unless a test installed another; null puts the Qt one back.
PrinterBackend& GetPrinterBackend();
void SetPrinterBackend(PrinterBackend* backend);

}  // namespace platform::gdi
