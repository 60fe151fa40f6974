// Printing through QPrinter: each page arrives as pixels at the printer's resolution and is drawn
// onto the printer's page at full size. A print-to-file printer (or a document that names an
// output file) writes PDF. A module of its own (libmt_print_qt.so), which the layer loads when the
// program first prints: Qt Print Support is not loaded by a start that prints nothing.
#include "platform/gdi/PrintJob.h"

#include "platform/font/qt/QtFontProvider.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <filesystem>

namespace platform::gdi {

namespace {

class QtPrintJob : public PrintJob {
public:
    QtPrintJob(const PrinterSetup& setup, const std::string& documentName, const std::string& outputFile)
        : mSetup(setup), mOutput(outputFile)
    {
        if (!setup.printerName.empty() && outputFile.empty()) {
            mPrinter = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(setup.printerName)),
                                                  QPrinter::HighResolution);
        } else {
            mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            mPrinter->setOutputFormat(QPrinter::PdfFormat);
            mPrinter->setOutputFileName(QString::fromStdString(outputFile));
        }
        mPrinter->setDocName(QString::fromStdString(documentName));
        mPrinter->setResolution(setup.dpi);
        mPrinter->setFullPage(true);
        const QSizeF millimetres(setup.pageWidth * 25.4 / setup.dpi, setup.pageHeight * 25.4 / setup.dpi);
        mPrinter->setPageSize(QPageSize(millimetres, QPageSize::Millimeter));
        mPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }

    bool Open() { return mPrinter->isValid() && mPainter.begin(mPrinter.get()); }

    bool AddPage(const PixelBuffer& page) override
    {
        if (!mPainter.isActive())
            return false;
        if (mPages > 0 && !mPrinter->newPage())
            return false;
        const QImage image(reinterpret_cast<const uchar*>(page.Data()), page.Width(), page.Height(), page.StrideBytes(),
                           QImage::Format_RGB32);
        // The painter counts in the printer's own resolution, which may differ from the page's.
        const double factor = mPrinter->resolution() / static_cast<double>(mSetup.dpi);
        mPainter.drawImage(
            QRectF(mSetup.offsetX * factor, mSetup.offsetY * factor, page.Width() * factor, page.Height() * factor),
            image);
        ++mPages;
        return true;
    }

    bool Finish() override { return mPainter.isActive() && mPainter.end(); }

    void Abort() override
    {
        if (mPainter.isActive())
            mPainter.end();
        if (mPrinter->outputFormat() == QPrinter::PdfFormat && !mOutput.empty()) {
            std::error_code ignored;
            std::filesystem::remove(mOutput, ignored);
        } else {
            mPrinter->abort();
        }
    }

private:
    PrinterSetup mSetup;
    std::string mOutput;
    std::unique_ptr<QPrinter> mPrinter;
    QPainter mPainter;
    int mPages = 0;
};

class QtPrinterBackend : public PrinterBackend {
public:
    PrinterSetup DefaultSetup() override
    {
        PrinterSetup setup;
        if (!EnsureQtGuiApplication())
            return setup;
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return setup;
        setup.printerName = info.printerName().toStdString();
        const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
        setup.pageWidth = setup.printableWidth = static_cast<int>(std::lround(size.width() / 25.4 * setup.dpi));
        setup.pageHeight = setup.printableHeight = static_cast<int>(std::lround(size.height() / 25.4 * setup.dpi));
        return setup;
    }

    std::unique_ptr<PrintJob> Start(const PrinterSetup& setup, const std::string& documentName,
                                    const std::string& outputFile) override
    {
        if (setup.dpi <= 0 || setup.pageWidth <= 0 || setup.pageHeight <= 0)
            return nullptr;
        if (setup.printerName.empty() && outputFile.empty())
            return nullptr;
        if (!EnsureQtGuiApplication())
            return nullptr;
        auto job = std::make_unique<QtPrintJob>(setup, documentName, outputFile);
        if (!job->Open())
            return nullptr;
        return job;
    }
};

}  // namespace

}  // namespace platform::gdi

extern "C" __attribute__((visibility("default"))) platform::gdi::PrinterBackend* mt_qt_printer_backend()
{
    static platform::gdi::QtPrinterBackend backend;
    return &backend;
}
