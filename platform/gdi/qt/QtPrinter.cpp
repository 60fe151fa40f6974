// Printing through QPrinter: each page arrives as pixels at the printer's resolution and is drawn
// onto the printer's page at full size. A print-to-file printer (or a document that names an
// output file) writes PDF. On a display the printer chooser is Qt's print dialog (the printers of
// CUPS, print to file, copies and, where offered, a page range); headless (the offscreen and
// minimal platforms) none is shown. A module of its own (libmt_print_qt.so), which the layer loads
// when the program first prints: Qt Print Support is not loaded by a start that prints nothing.
#include "platform/gdi/PrintJob.h"

#include "platform/font/qt/QtFontProvider.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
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
        if (mPrinter->outputFormat() == QPrinter::NativeFormat)
            mPrinter->setCopyCount(std::max(setup.copies, 1));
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

// The printer's default sheet, whole and printable, in the setup's dots.
void TakeSheet(const QPrinterInfo& info, PrinterSetup& setup)
{
    const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
    setup.pageWidth = setup.printableWidth = static_cast<int>(std::lround(size.width() / 25.4 * setup.dpi));
    setup.pageHeight = setup.printableHeight = static_cast<int>(std::lround(size.height() / 25.4 * setup.dpi));
}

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
        TakeSheet(info, setup);
        return setup;
    }

    PrinterSetup SetupFor(const std::string& printerName) override
    {
        PrinterSetup setup = DefaultSetup();
        setup.printerName = printerName;
        if (!EnsureQtGuiApplication())
            return setup;
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
        if (!info.isNull())
            TakeSheet(info, setup);
        return setup;
    }

    ChooserAnswer ChoosePrinter(PrinterChoice& choice) override
    {
        // The dialog is a widget: it needs the widgets' application and a screen to show on.
        if (!EnsureQtGuiApplication() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return ChooserAnswer::NotShown;
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal")
            return ChooserAnswer::NotShown;
        QPrinter printer(QPrinter::HighResolution);
        if (!choice.printerName.empty())
            printer.setPrinterName(QString::fromStdString(choice.printerName));
        if (!choice.outputFile.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(choice.outputFile));
        }
        printer.setCopyCount(std::max(choice.copies, 1));
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(choice.setupOnly ? QStringLiteral("Print Setup") : QStringLiteral("Print"));
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
        if (!choice.setupOnly)
            options |= QAbstractPrintDialog::PrintShowPageSize;
        if (choice.offerPageRange) {
            options |= QAbstractPrintDialog::PrintPageRange;
            dialog.setMinMax(choice.minPage, choice.maxPage);
            printer.setFromTo(choice.fromPage, choice.toPage);
        }
        dialog.setOptions(options);
        if (dialog.exec() != QDialog::Accepted)
            return ChooserAnswer::Cancelled;
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
        choice.printerName = toFile ? std::string() : printer.printerName().toStdString();
        choice.outputFile = toFile ? printer.outputFileName().toStdString() : std::string();
        choice.copies = std::max(printer.copyCount(), 1);
        choice.pageRange = choice.offerPageRange && printer.printRange() == QPrinter::PageRange;
        if (choice.pageRange) {
            choice.fromPage = printer.fromPage();
            choice.toPage = printer.toPage();
        }
        return ChooserAnswer::Chosen;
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
