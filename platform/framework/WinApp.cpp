#include "platform/framework/WinApp.h"

#include "platform/ui/MessageBox.h"
#include "platform/window/CursorState.h"
#include "platform/window/MessageLoop.h"

#include <QApplication>

#include <memory>

namespace {
CWinApp* gApp = nullptr;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "") { gApp = this; }

CWinApp::~CWinApp()
{
    if (gApp == this)
        gApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    mExitCode = platform::RunMessageLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance() { return mExitCode; }

void CWinApp::DoWaitCursor(int code) { platform::WaitCursor(code); }

CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
    else
        platform::WaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
    else
        platform::WaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->RestoreWaitCursor();
    else
        platform::WaitCursor(0);
}

CWinApp* AfxGetApp() { return gApp; }

CWnd* AfxGetMainWnd() { return gApp ? gApp->m_pMainWnd : nullptr; }

BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
END_MESSAGE_MAP()

CView* CFrameWnd::GetActiveView() const { return static_cast<CView*>(CWnd::FromHandle(mActiveView)); }

void CFrameWnd::SetActiveView(CView* view) { mActiveView = view ? view->m_hWnd : HWND(); }

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp())
        return app->OnCmdMsg(id, code, extra, handlerInfo);
    return FALSE;
}

namespace platform {

int RunApplication(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    SetApplicationTitle(app->m_pszAppName);
    if (!app->InitInstance()) {
        // A failed start still ends through ExitInstance, with the code it was given.
        PumpMessages();
        int code = 0;
        QuitPosted(&code);
        const int exitCode = app->ExitInstance();
        return exitCode != 0 ? exitCode : code;
    }
    return app->Run();
}

}  // namespace platform
