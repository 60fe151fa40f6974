// Printing to a PDF file in tests: a printer backend whose default printer is a print-to-file
// printer of a chosen page, writing through the real (Qt) backend. Commands.h reads the page count.
#pragma once

#include "platform/gdi/PrintJob.h"

#include <memory>
#include <string>
#include <utility>

namespace testsupport {

class PdfPrinter : public platform::gdi::PrinterBackend {
public:
    // Pages of `width` x `height` printer pixels at `dpi`, written to `file`.
    PdfPrinter(std::string file, int dpi, int width, int height)
        : mReal(platform::gdi::GetPrinterBackend()), mFile(std::move(file))
    {
        mSetup.printerName.clear();
        mSetup.outputFile = mFile;
        mSetup.dpi = dpi;
        mSetup.pageWidth = mSetup.printableWidth = width;
        mSetup.pageHeight = mSetup.printableHeight = height;
    }
    platform::gdi::PrinterSetup DefaultSetup() override { return mSetup; }
    std::unique_ptr<platform::gdi::PrintJob> Start(const platform::gdi::PrinterSetup& setup, const std::string& name,
                                                   const std::string& output) override
    {
        return mReal.Start(setup, name, output);
    }

private:
    platform::gdi::PrinterBackend& mReal;
    std::string mFile;
    platform::gdi::PrinterSetup mSetup;
};

}  // namespace testsupport
