// A printer for tests: it draws every page of every job on pixels (as a window's back buffer is
// drawn) and keeps them in memory, so a test can count pages and look at their pixels without a
// PDF reader. Install it with SetPrinterBackend.
#pragma once

#include "platform/gdi/PrintJob.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

class RecordingPrinter : public PrinterBackend {
public:
    struct Document {
        std::string name;
        std::string outputFile;
        PrinterSetup setup;  // the printer it was started on
        std::vector<std::unique_ptr<PixelBuffer>> pages;
        bool finished = false;
        bool aborted = false;
    };

    // The setup DefaultSetup answers (a 100 dots-per-inch sheet of 850 by 1100 pixels unless set).
    void SetSetup(const PrinterSetup& setup) { mSetup = setup; }
    // Makes the next Start fail, as a printer that is gone does.
    void FailNextStart() { mFailStart = true; }

    const std::vector<std::unique_ptr<Document>>& Documents() const { return mDocuments; }

    PrinterSetup DefaultSetup() override { return mSetup; }
    std::unique_ptr<PrintJob> Start(const PrinterSetup& setup, const std::string& documentName,
                                    const std::string& outputFile) override;

private:
    PrinterSetup mSetup{"Recording printer", "", 100, 850, 1100, 0, 0, 850, 1100};
    bool mFailStart = false;
    std::vector<std::unique_ptr<Document>> mDocuments;
};

}  // namespace platform::gdi
