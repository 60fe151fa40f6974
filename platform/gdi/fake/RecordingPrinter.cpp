#include "platform/gdi/fake/RecordingPrinter.h"

#include <cstring>

namespace platform::gdi {

namespace {

class RecordingJob : public PrintJob {
public:
    explicit RecordingJob(RecordingPrinter::Document& document) : mDocument(document) {}

    bool AddPage(const PixelBuffer& page) override
    {
        auto copy = std::make_unique<PixelBuffer>(page.Width(), page.Height());
        std::memcpy(copy->Data(), page.Data(), static_cast<size_t>(page.StrideBytes()) * page.Height());
        mDocument.pages.push_back(std::move(copy));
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
};

}  // namespace

std::unique_ptr<PrintJob> RecordingPrinter::Start(const PrinterSetup& setup, const std::string& documentName,
                                                  const std::string& outputFile)
{
    if (mFailStart) {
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
