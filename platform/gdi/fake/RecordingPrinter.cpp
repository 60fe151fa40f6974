/*
 * Keeps printed pages in memory as pixel buffers. Start adds a document record to the printer, and
 * the job it returns writes into that record: each StartPage opens a new buffer, EndPage files it,
 * and Finish or Abort sets a flag. The job holds only a reference, so the printer must outlive it.
 */
#include "platform/gdi/fake/RecordingPrinter.h"

#include <optional>

namespace platform::gdi {

namespace {

class RecordingJob : public PrintJob {
public:
    explicit RecordingJob(RecordingPrinter::Document& document) : mDocument(document) {}

    Canvas* StartPage() override
    {
        const PrinterSetup& setup = mDocument.setup;
        mPage = std::make_unique<PixelBuffer>(setup.printableWidth, setup.printableHeight, 0xFFFFFFFFu);
        mCanvas.emplace(*mPage);
        return &*mCanvas;
    }
    bool EndPage() override
    {
        mCanvas.reset();
        // Only here does a page join the document, so one started but never ended is not counted.
        mDocument.pages.push_back(std::move(mPage));
        return true;
    }
    bool Finish() override
    {
        mDocument.finished = true;
        return true;
    }
    void Abort() override { mDocument.aborted = true; }

private:
    RecordingPrinter::Document& mDocument;
    std::unique_ptr<PixelBuffer> mPage;
    std::optional<RasterCanvas> mCanvas;
};

}  // namespace

std::unique_ptr<PrintJob> RecordingPrinter::Start(const PrinterSetup& setup, const std::string& documentName,
                                                  const std::string& outputFile)
{
    if (mFailStart) {
        // The failure is used up by one call, and no document is recorded for it.
        mFailStart = false;
        return nullptr;
    }
    auto document = std::make_unique<Document>();
    document->name = documentName;
    document->outputFile = outputFile;
    document->setup = setup;
    mDocuments.push_back(std::move(document));
    return std::make_unique<RecordingJob>(*mDocuments.back());
}

}  // namespace platform::gdi
