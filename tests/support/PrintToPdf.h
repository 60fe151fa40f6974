// Printing to a PDF file in tests: a printer backend whose default printer is a print-to-file
// printer of a chosen page, writing through the real (Qt) backend, and the page count of a PDF as
// the poppler tool "pdfinfo" reads it.
#pragma once

#include "platform/gdi/PrintJob.h"

#include <cstdio>
#include <cstdlib>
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

// The number of pages of a PDF file; -1 when it cannot be read as one.
inline int PdfPageCount(const std::string& path)
{
    FILE* pipe = ::popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    std::string info;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        info += buffer;
    ::pclose(pipe);
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace testsupport
