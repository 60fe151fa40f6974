/*
 * Makes closing the frame depend on the main frame's answer, with a message on refusal.
 */
#include "shell/KestrelDoc.h"

#include "platform/ui/MessageBox.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"

IMPLEMENT_DYNCREATE(CKestrelDoc, CDocument)

BEGIN_MESSAGE_MAP(CKestrelDoc, CDocument)
END_MESSAGE_MAP()

BOOL CKestrelDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CKestrelDoc::CanCloseFrame(CFrameWnd* frame)
{
    // A null frame or one of another class may close unasked; CanClose is called only on a
    // CMainFrame.
    auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
    if (!mainFrame || mainFrame->CanClose() == 1)
        return TRUE;
    AfxMessageBox(ResourceText(IDS_CANNOT_CLOSE).c_str(), MB_OK);
    return FALSE;
}
