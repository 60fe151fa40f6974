// The framework's print command for a view.
#include "platform/framework/ViewPrint.h"

#include "platform/dialog/CommonDialogs.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintJob.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Wnd.h"

namespace platform {

namespace {

// Disables the owner's top-level window while pages print, and enables it again.
class DisabledWhilePrinting {
public:
    // A null owner, or one whose top-level window has no handle, leaves mWindow null, and the
    // destructor then does nothing.
    explicit DisabledWhilePrinting(CWnd* owner) : mWindow(owner ? owner->GetTopLevelParent() : nullptr)
    {
        if (mWindow && mWindow->GetSafeHwnd())
            mWindow->EnableWindow(FALSE);
        else
            mWindow = nullptr;
    }
    ~DisabledWhilePrinting()
    {
        // The window may have been destroyed while the pages printed, so its handle is checked
        // again.
        if (mWindow && IsWindow(mWindow->m_hWnd))
            mWindow->EnableWindow(TRUE);
    }
    DisabledWhilePrinting(const DisabledWhilePrinting&) = delete;
    DisabledWhilePrinting& operator=(const DisabledWhilePrinting&) = delete;

private:
    CWnd* mWindow;
};

void DefaultPrepareDC(CPrintInfo& info)
{
    // With the last page still unknown (0xFFFF), page 1 prints and page 2 clears the flag, so one
    // page comes out. With a known last page of 3 the flag stays set and the loop's own bound ends
    // the job.
    if (info.GetMaxPage() == 0xFFFF && info.m_nCurPage != 1)
        info.m_bContinuePrinting = FALSE;
}

ViewPrintResult RunPages(CWnd* owner, const std::string& documentName, const ViewPrintSteps& steps)
{
    CPrintInfo info;
    // The view's own step replaces the dialog entirely; a step that wants the dialog has to call
    // ShowPrintDialog itself.
    const bool prepared = steps.preparePrinting ? steps.preparePrinting(info) : ShowPrintDialog(owner, info);
    if (!prepared)
        return ViewPrintResult::Cancelled;

    CDC dc;
    if (!dc.CreatePrinterDC(gdi::SelectedPrinterSetup()) || dc.StartDoc(documentName.c_str()) <= 0)
        return ViewPrintResult::Failed;

    // Created only once the document has started, so the early returns above never touch the
    // owner. Its destructor enables the window again on every way out.
    DisabledWhilePrinting disabled(owner);
    if (steps.beginPrinting)
        steps.beginPrinting(dc, info);
    bool failed = false;
    // The last page is read again each round, so a step may set it while printing, once the view
    // knows its length.
    for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        // Set afresh for each page, so prepareDC only has to clear it to stop. Stopping that way
        // is not a failure: the pages already printed are kept and the document ends normally.
        info.m_bContinuePrinting = TRUE;
        if (steps.prepareDC)
            steps.prepareDC(dc, info);
        else
            DefaultPrepareDC(info);
        if (!info.m_bContinuePrinting)
            break;
        if (dc.StartPage() <= 0) {
            failed = true;
            break;
        }
        if (steps.print)
            steps.print(dc, info);
        if (dc.EndPage() <= 0) {
            failed = true;
            break;
        }
    }
    // Runs before the document is ended or aborted, so the view gets the context while the job is
    // still open.
    if (steps.endPrinting)
        steps.endPrinting(dc, info);
    if (failed) {
        dc.AbortDoc();
        return ViewPrintResult::Failed;
    }
    return dc.EndDoc() > 0 ? ViewPrintResult::Printed : ViewPrintResult::Failed;
}

}  // namespace

bool ShowPrintDialog(CWnd* owner, CPrintInfo& info)
{
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_NOSELECTION, owner);
    dialog.m_pd.nMinPage = static_cast<WORD>(info.GetMinPage());
    dialog.m_pd.nMaxPage = static_cast<WORD>(info.GetMaxPage());
    if (dialog.DoModal() != IDOK)
        return false;
    // Without a chosen range the info keeps the pages it came with.
    if (dialog.PrintRange()) {
        info.SetMinPage(static_cast<UINT>(dialog.GetFromPage()));
        info.SetMaxPage(static_cast<UINT>(dialog.GetToPage()));
    }
    return true;
}

ViewPrintResult PrintView(CWnd* owner, const std::string& documentName, const ViewPrintSteps& steps,
                          const std::string& failureText)
{
    // RunPages has returned by the time the message box appears, so the owner's window is already
    // enabled again.
    const ViewPrintResult result = RunPages(owner, documentName, steps);
    if (result == ViewPrintResult::Failed && !failureText.empty())
        AfxMessageBox(failureText.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return result;
}
}  // namespace platform
