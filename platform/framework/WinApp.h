// The application object, frames and views of the document/view framework, with command routing:
// a command goes to the active view, then the frame, then the application.
#pragma once

#include "platform/window/CmdTarget.h"
#include "platform/window/Wnd.h"

#include <string>

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the message loop until WM_QUIT; returns ExitInstance's answer.
    virtual int Run();
    virtual int ExitInstance();
    // The nesting wait cursor: 1 begins a wait, -1 ends one, 0 shows the hourglass again.
    virtual void DoWaitCursor(int code);

    CWnd* m_pMainWnd = nullptr;
    std::string m_pszAppName;

    DECLARE_MESSAGE_MAP()

private:
    int mExitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CView* GetActiveView() const;
    void SetActiveView(CView* view);
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

private:
    HWND mActiveView;

    DECLARE_MESSAGE_MAP()
};

namespace platform {
// Starts the framework: the Qt application (offscreen when QT_QPA_PLATFORM says so), then the
// application object's InitInstance and Run. Returns the process exit code.
int RunApplication(int argc, char** argv);
}  // namespace platform
