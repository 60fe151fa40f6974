// The application object, frames and views of the document/view framework, with command routing:
// a command goes to the active view, then the frame, then the application.
#pragma once

#include "platform/framework/DocTemplate.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <string>
#include <vector>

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

    // The document template; the application owns it.
    void AddDocTemplate(CSingleDocTemplate* docTemplate);
    // Hands each argument of the command line (after the program's name) to the parser.
    void ParseCommandLine(CCommandLineInfo& info);
    // FileNew (and FileOpen) make a new document through the template, which makes the main frame
    // on first use; FALSE when that fails.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // The command line as given: the program's path first.
    void SetCommandLine(std::vector<std::string> arguments) { mArguments = std::move(arguments); }

    CWnd* m_pMainWnd = nullptr;
    std::string m_pszAppName;

    DECLARE_MESSAGE_MAP()

private:
    int mExitCode = 0;
    std::unique_ptr<CSingleDocTemplate> mDocTemplate;
    std::vector<std::string> mArguments;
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

// The child id of a frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
};

// A top-level frame: made by the document template with LoadFrame, which creates its window and
// the first view; a loaded frame deletes itself when its window is destroyed, and the
// application's main frame ends the message loop when it goes.
class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();

    // Creates the frame window, captioned with the application's name, at the size PreCreateWindow
    // chooses; FALSE when the window could not be made.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    // Makes the first view current and shows the frame.
    virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    CView* GetActiveView() const;
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const { return mDocument; }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    // Before one of its popup menus opens, the frame runs the update pass over its items.
    afx_msg LRESULT OnInitMenuPopup(WPARAM menu, LPARAM position);
    void PostNcDestroy() override;

private:
    HWND mActiveView;
    CDocument* mDocument = nullptr;
    CCreateContext* mCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()
};

namespace platform {
// Starts the framework: the heap made ready for the start (PrepareStartHeap), the Qt application
// (offscreen when QT_QPA_PLATFORM says so), then the application object's InitInstance and Run.
// Returns the process exit code.
int RunApplication(int argc, char** argv);
}  // namespace platform
