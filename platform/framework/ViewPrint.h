// The framework's print command for a view: the view prepares (normally with the print dialog),
// then a context on the printer is made, the document started and the pages printed one by one
// while the view lets printing go on, and the view is told when printing ends. The view's steps
// are given as calls, so any window can print itself this way.
//
// Pages go to the printer chosen in the print dialogs, else the printer backend's default printer
// (platform/gdi/PrintJob.h); a test installs a backend that writes PDF. UI thread only.
#pragma once

#include "platform/framework/PrintInfo.h"

#include <functional>
#include <string>

class CDC;
class CWnd;

namespace platform {

struct ViewPrintSteps {
    // Before anything is printed; false cancels. Unset: the print dialog (ShowPrintDialog).
    std::function<bool(CPrintInfo&)> preparePrinting;
    // Once the document has started, before the first page.
    std::function<void(CDC&, CPrintInfo&)> beginPrinting;
    // Before each page: may clear m_bContinuePrinting to end the document before this page.
    // Unset: printing goes on only for page 1 while the last page is not known.
    std::function<void(CDC&, CPrintInfo&)> prepareDC;
    // Draws the page m_nCurPage.
    std::function<void(CDC&, CPrintInfo&)> print;
    // After the last page, also when printing failed.
    std::function<void(CDC&, CPrintInfo&)> endPrinting;
};

enum class ViewPrintResult { Printed, Cancelled, Failed };

// The print dialog owned by `owner`, answered by the user (or a dialog script); true on OK. A
// page range chosen there becomes the info's first and last page.
bool ShowPrintDialog(CWnd* owner, CPrintInfo& info);

// Runs the print command: Cancelled when preparing refused, Failed when the printer could not
// start or a page could not be printed (a partly printed document is thrown away; `failureText`,
// when given, is shown in a message box), else Printed. The owner's top-level window is disabled
// while the pages print.
ViewPrintResult PrintView(CWnd* owner, const std::string& documentName, const ViewPrintSteps& steps,
                          const std::string& failureText = {});

}  // namespace platform
