/*
 * Creates and reuses one document and one frame, both made from run-time classes. OpenDocumentFile
 * makes the document first, because the creation context handed to the frame points at it, then
 * loads the frame, and finally asks the document to start empty. Later calls skip whatever already
 * exists and only repeat that last request. CCommandLineInfo keeps the first plain argument as the
 * file to open.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

BOOL CDocument::OnNewDocument() { return TRUE; }

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : mResourceId(resourceId), mDocumentClass(documentClass), mFrameClass(frameClass), mViewClass(viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path)
{
    if (path && *path)
        return nullptr;  // the program opens its files itself; the template only makes new documents
    // The document outlives a failed call, so a retry after a frame failure reuses it.
    if (!mDocument) {
        std::unique_ptr<CObject> made(mDocumentClass ? mDocumentClass->CreateObject() : nullptr);
        auto* document = dynamic_cast<CDocument*>(made.get());
        if (!document)
            return nullptr;
        // Ownership moves only after the cast succeeds; until then `made` deletes an object of the
        // wrong class.
        made.release();
        mDocument.reset(document);
    }
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd) {
        CObject* made = mFrameClass ? mFrameClass->CreateObject() : nullptr;
        auto* frame = dynamic_cast<CFrameWnd*>(made);
        if (!frame) {
            delete made;
            return nullptr;
        }
        CCreateContext context;
        context.m_pNewViewClass = mViewClass;
        context.m_pCurrentDoc = mDocument.get();
        // A frame that fails to load has deleted itself (it deletes itself when destroyed).
        if (!frame->LoadFrame(mResourceId, WS_OVERLAPPEDWINDOW, nullptr, &context))
            return nullptr;
        // Set before the initial update, so code which that update runs already finds the main
        // window.
        app->m_pMainWnd = frame;
        frame->InitialUpdateFrame(mDocument.get(), TRUE);
    }
    if (!mDocument->OnNewDocument())
        return nullptr;
    return mDocument.get();
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    if (flag || !param)
        return;
    if (m_strFileName.empty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}
