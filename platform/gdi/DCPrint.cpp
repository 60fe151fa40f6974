// CDC: printing. A printer context draws each page on the canvas its print job gives it at StartPage
// (a blank page) and gives the page back at EndPage, after asking the abort procedure.
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"

using platform::gdi::DcKind;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;

namespace {

// Gives null for a context of any other kind as well as for an unknown handle, so the printing
// calls answer SP_ERROR for both.
DeviceContext* Printer(HDC handle)
{
    DeviceContext* dc = FindDeviceContext(handle);
    return dc && dc->Kind() == DcKind::Printer ? dc : nullptr;
}

void Cancel(DeviceContext& dc)
{
    // The job must hear of the abort before reset lets go of it. The page came from that job, so
    // its pointer is cleared too.
    if (dc.Job())
        dc.Job()->Abort();
    dc.Job().reset();
    dc.Page() = nullptr;
    dc.ClipChanged();
}

}  // namespace

int CDC::StartDoc(const DOCINFO* info)
{
    DeviceContext* dc = Printer(m_hDC);
    // A context runs one document at a time; a second StartDoc fails until the first is ended or
    // aborted.
    if (!dc || dc->Job())
        return SP_ERROR;
    const std::string name = info && info->lpszDocName ? info->lpszDocName : "";
    const std::string output = info && info->lpszOutput ? info->lpszOutput : dc->Printer().outputFile;
    dc->Job() = platform::gdi::GetPrinterBackend().Start(dc->Printer(), name, output);
    if (!dc->Job())
        return SP_ERROR;
    // The number is shared by all printer contexts and grows only when a job has started, so the
    // first is 1.
    static int jobs = 0;
    return ++jobs;
}

int CDC::StartDoc(const char* documentName)
{
    DOCINFO info;
    info.lpszDocName = documentName;
    return StartDoc(&info);
}

int CDC::StartPage()
{
    DeviceContext* dc = Printer(m_hDC);
    if (!dc || !dc->Job() || dc->Page())
        return SP_ERROR;
    dc->Page() = dc->Job()->StartPage();
    dc->ClipChanged();
    return dc->Page() ? 1 : SP_ERROR;
}

int CDC::EndPage()
{
    DeviceContext* dc = Printer(m_hDC);
    if (!dc || !dc->Job() || !dc->Page())
        return SP_ERROR;
    // A zero answer drops the whole job, not just this page.
    if (dc->AbortProc() && !dc->AbortProc()(m_hDC, 0)) {
        Cancel(*dc);
        return SP_APPABORT;
    }
    const bool ended = dc->Job()->EndPage();
    // The page is given up whether or not the job ended it well.
    dc->Page() = nullptr;
    dc->ClipChanged();
    if (!ended) {
        Cancel(*dc);
        return SP_ERROR;
    }
    return 1;
}

int CDC::EndDoc()
{
    DeviceContext* dc = Printer(m_hDC);
    if (!dc || !dc->Job())
        return SP_ERROR;
    // When EndPage fails here it has already cancelled the job, so returning at once keeps the
    // null job from being used below.
    if (dc->Page() && EndPage() <= 0)
        return SP_ERROR;
    const bool finished = dc->Job()->Finish();
    // The job is released even if finishing failed, which leaves the context ready for another
    // StartDoc.
    dc->Job().reset();
    return finished ? 1 : SP_ERROR;
}

int CDC::AbortDoc()
{
    DeviceContext* dc = Printer(m_hDC);
    if (!dc || !dc->Job())
        return SP_ERROR;
    Cancel(*dc);
    return 1;
}

int CDC::SetAbortProc(ABORTPROC proc)
{
    DeviceContext* dc = Printer(m_hDC);
    if (!dc)
        return SP_ERROR;
    dc->AbortProc() = proc;
    return 1;
}
