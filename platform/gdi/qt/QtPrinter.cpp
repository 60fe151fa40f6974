// Printing through QPrinter: the printer context's calls are painted on the printer itself, in the
// printer pixels of the setup mapped onto the sheet: text as glyph runs of the fonts it was measured
// in (embedded in a PDF, so that its text can be searched and copied), fills and lines as shapes,
// pictures as images. A print-to-file printer (or a document that names an output file) writes
// PDF. On a display the printer chooser is Qt's print dialog (the printers of CUPS, print to file,
// copies and, where offered, a page range); headless (the offscreen and minimal platforms) none is
// shown. A module of its own (libmt_print_qt.so), which the layer loads
// when the program first prints: Qt Print Support is not loaded by a start that prints nothing.
#include "platform/gdi/PrintJob.h"

#include "platform/font/qt/QtFontProvider.h"
#include "platform/gdi/gdidef.h"
#include "platform/gdi/qt/QtGlyphPainting.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace platform::gdi {

namespace {

QRectF RectF(const RECT& r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QColor ColourOf(uint32_t pixel) { return QColor::fromRgb(pixel | 0xFF000000u); }

// A page of the printer: the painter open on the QPrinter, its world transform mapping the setup's
// printer pixels of the printable area onto the sheet. The clip is set only when it changes, since
// each change is a state change in the printer's output.
class PageCanvas : public Canvas {
public:
    PageCanvas(QPainter& painter, const PrinterSetup& setup, double factor)
        : mPainter(painter), mBounds{0, 0, setup.printableWidth, setup.printableHeight}
    {
        mBase.translate(setup.offsetX * factor, setup.offsetY * factor);
        mBase.scale(factor, factor);
    }

    // Makes the painter ready for a new page.
    void Begin()
    {
        mPainter.setWorldTransform(mBase);
        mPainter.setClipping(false);
        mClipped = false;
        mClip = Region();
    }

    RECT Bounds() const override { return mBounds; }
    PixelBuffer* Pixels() override { return nullptr; }

    void FillRect(const RECT& rect, uint32_t pixel, const Region* clip) override
    {
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            return;
        Clip(clip);
        mPainter.fillRect(RectF(rect), ColourOf(pixel));
    }

    void FillRegion(const Region& area, uint32_t pixel, const Region* clip) override
    {
        if (area.IsEmpty())
            return;
        if (area.Kind() == SIMPLEREGION) {
            FillRect(area.Bounds(), pixel, clip);
            return;
        }
        Clip(clip);
        // One outline for the whole shape, so that no seam shows between its rectangles.
        QPainterPath path;
        for (const RECT& r : area.Rects())
            path.addRect(RectF(r));
        mPainter.fillPath(path.simplified(), ColourOf(pixel));
    }

    void DrawLine(POINT from, POINT to, int width, uint32_t pixel, const Region* clip) override
    {
        const int w = std::max(width, 1);
        if (from.x == to.x || from.y == to.y) {
            // Across or down: exactly the pixels the screen's line takes.
            FillRegion(StraightLine(from, to, w), pixel, clip);
            return;
        }
        Clip(clip);
        // Through the pixels' centres; one pixel wide the end pixel is left out (a flat end at its
        // centre), wider both ends are squares of the width.
        QPen pen(ColourOf(pixel), w, Qt::SolidLine, w > 1 ? Qt::SquareCap : Qt::FlatCap);
        mPainter.setPen(pen);
        mPainter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
    }

    bool DrawGlyphs(const GlyphRun& run, const Region* clip) override
    {
        if (!dynamic_cast<const QtProvidedFont*>(run.font))
            return false;
        Clip(clip);
        return PaintGlyphRun(mPainter, mBase, run);
    }

    void DrawImage(const RECT& to, const PixelBuffer& image, const RECT& from, const Region* clip) override
    {
        if (to.right <= to.left || to.bottom <= to.top || from.right <= from.left || from.bottom <= from.top)
            return;
        Clip(clip);
        bool transparent = false;
        for (int y = 0; y < image.Height() && !transparent; ++y)
            for (int x = 0; x < image.Width() && !transparent; ++x)
                transparent = (image.At(x, y) >> 24) == 0;
        // Pixels with a top byte of 0 are left out; every other one is opaque.
        QImage picture(reinterpret_cast<const uchar*>(image.Data()), image.Width(), image.Height(), image.StrideBytes(),
                       QImage::Format_RGB32);
        if (transparent) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    row[x] = (image.At(x, y) >> 24) == 0 ? 0u : (image.At(x, y) | 0xFF000000u);
            }
        }
        mPainter.drawImage(RectF(to), picture, RectF(from));
    }

private:
    // The pixels a line across or down takes on the screen (Raster.h's DrawLine): one pixel wide,
    // from `from` up to the pixel before `to`; wider, a square of the width at every point.
    static Region StraightLine(POINT from, POINT to, int width)
    {
        if (width == 1) {
            const bool down = from.x == to.x;
            const int a = down ? from.y : from.x;
            const int b = down ? to.y : to.x;
            const int first = a < b ? a : b + 1;
            const int last = a < b ? b : a + 1;  // excluded
            if (first >= last)
                return Region();
            return Region(down ? RECT{from.x, first, from.x + 1, last} : RECT{first, from.y, last, from.y + 1});
        }
        const int before = width / 2;
        return Region(RECT{std::min(from.x, to.x) - before, std::min(from.y, to.y) - before,
                           std::max(from.x, to.x) - before + width, std::max(from.y, to.y) - before + width});
    }

    void Clip(const Region* clip)
    {
        if (!clip) {
            if (mClipped)
                mPainter.setClipping(false);
            mClipped = false;
            return;
        }
        if (mClipped && mClip == *clip)
            return;
        mClip = *clip;
        mClipped = true;
        mPainter.setWorldTransform(mBase);
        ApplyClip(mPainter, clip);
    }

    QPainter& mPainter;
    RECT mBounds;
    QTransform mBase;
    bool mClipped = false;
    Region mClip;
};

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

    bool Open()
    {
        if (!mPrinter->isValid() || !mPainter.begin(mPrinter.get()))
            return false;
        // Pictures keep their pixels as they are (a photograph's compression would blur a button's
        // or a chart's edges and colours).
        mPainter.setRenderHint(QPainter::LosslessImageRendering);
        // The painter counts in the printer's own resolution, which may differ from the setup's.
        mPage.emplace(mPainter, mSetup, mPrinter->resolution() / static_cast<double>(mSetup.dpi));
        return true;
    }

    Canvas* StartPage() override
    {
        if (!mPainter.isActive())
            return nullptr;
        if (mPages > 0 && !mPrinter->newPage())
            return nullptr;
        mPage->Begin();
        return &*mPage;
    }

    bool EndPage() override
    {
        if (!mPainter.isActive())
            return false;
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
    std::optional<PageCanvas> mPage;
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
