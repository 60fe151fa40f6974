// Which printer backend the layer prints through: one a test installed, else the Qt printer,
// loaded from its module the first time it is needed.
#include "platform/gdi/PrintJob.h"
#include "platform/module/Backend.h"

namespace platform::gdi {

namespace {

// The backend when the Qt printer cannot be loaded: a print-to-file printer that takes no job.
class UnavailablePrinterBackend : public PrinterBackend {
public:
    PrinterSetup DefaultSetup() override { return PrinterSetup{}; }
    std::unique_ptr<PrintJob> Start(const PrinterSetup&, const std::string&, const std::string&) override
    {
        return nullptr;
    }
};

// Hands out the pointer itself by reference, so SetPrinterBackend can assign through it. Null
// means that no backend is installed.
PrinterBackend*& Override()
{
    static PrinterBackend* backend = nullptr;
    return backend;
}

struct ChosenPrinter {
    // Tells no choice at all from a choice with an empty printer name. Both use the default setup,
    // but a choice also applies its output file and copies.
    bool made = false;
    std::string printerName;
    std::string outputFile;
    int copies = 1;
};

ChosenPrinter& Selected()
{
    static ChosenPrinter selection;
    return selection;
}

PrinterBackend& QtBackend()
{
    // The initialiser runs once, on the first call, and its result stays for the life of the
    // process. A failed load is therefore not tried again.
    static PrinterBackend* const backend = []() -> PrinterBackend* {
        auto* entry =
            reinterpret_cast<PrinterBackend* (*)()>(LoadBackendEntry("libmt_print_qt.so", "mt_qt_printer_backend"));
        if (PrinterBackend* loaded = entry ? entry() : nullptr)
            return loaded;
        static UnavailablePrinterBackend unavailable;
        return &unavailable;
    }();
    return *backend;
}

}  // namespace

PrinterBackend& GetPrinterBackend()
{
    if (PrinterBackend* backend = Override())
        return *backend;
    return QtBackend();
}

void SetPrinterBackend(PrinterBackend* backend)
{
    // The pointer is borrowed, so the backend must outlive its installation; null goes back to the
    // Qt printer. The selection is cleared too, so a name chosen under one backend is not looked
    // up in the next.
    Override() = backend;
    Selected() = ChosenPrinter{};
}

void SelectPrinter(const std::string& printerName, const std::string& outputFile, int copies)
{
    // A count of zero or less becomes one copy.
    Selected() = ChosenPrinter{true, printerName, outputFile, copies > 0 ? copies : 1};
}

PrinterSelection SelectedPrinter()
{
    const ChosenPrinter& selection = Selected();
    return PrinterSelection{selection.printerName, selection.outputFile, selection.copies};
}

PrinterSetup SelectedPrinterSetup()
{
    const ChosenPrinter& selection = Selected();
    PrinterBackend& backend = GetPrinterBackend();
    if (!selection.made)
        return backend.DefaultSetup();
    PrinterSetup setup =
        selection.printerName.empty() ? backend.DefaultSetup() : backend.SetupFor(selection.printerName);
    // Output to a file replaces the printer name but keeps the other settings that the printer's
    // setup brought.
    if (!selection.outputFile.empty()) {
        setup.printerName.clear();
        setup.outputFile = selection.outputFile;
    }
    setup.copies = selection.copies;
    return setup;
}

}  // namespace platform::gdi
