#include "platform/framework/WinApp.h"

#include "platform/Geometry.h"
#include "platform/font/FontProvider.h"
#include "platform/framework/qt/QtToolkit.h"
#include "platform/memory/StartHeap.h"
#include "platform/menu/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/CmdUI.h"
#include "platform/window/CursorState.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {
CWinApp* gApp = nullptr;

// A menu of the menu layer as the update pass sees it, addressed by position.
class PopupItems : public platform::MenuItemsForUpdate {
public:
    explicit PopupItems(HMENU menu) : mMenu(menu) {}
    int Count() const override { return std::max(0, ::GetMenuItemCount(mMenu)); }
    UINT CommandId(int index) const override
    {
        const UINT id = ::GetMenuItemID(mMenu, index);
        return id == static_cast<UINT>(-1) ? 0 : id;
    }
    void EnableItem(int index, bool enabled) override
    {
        ::EnableMenuItem(mMenu, static_cast<UINT>(index), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    void CheckItem(int index, bool checked, bool radio) override
    {
        const UINT item = static_cast<UINT>(index);
        if (radio && checked)
            ::CheckMenuRadioItem(mMenu, item, item, item, MF_BYPOSITION);
        else
            ::CheckMenuItem(mMenu, item, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetItemText(int index, const std::string& text) override
    {
        // The new text keeps the item's grayed and checked state.
        const UINT item = static_cast<UINT>(index);
        const UINT state = ::GetMenuState(mMenu, item, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenu(mMenu, item, MF_BYPOSITION | MF_STRING | state, CommandId(index), text.c_str());
    }

private:
    HMENU mMenu;
};
}  // namespace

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

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) { mDocTemplate.reset(docTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 1; i < mArguments.size(); ++i) {
        const std::string& argument = mArguments[i];
        const bool flag = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        info.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag, i + 1 == mArguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_nShellCommand == CCommandLineInfo::FileNothing)
        return TRUE;
    if (!mDocTemplate)
        return FALSE;
    const char* path = info.m_nShellCommand == CCommandLineInfo::FileOpen ? info.m_strFileName.c_str() : nullptr;
    return mDocTemplate->OpenDocumentFile(path) != nullptr;
}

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
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM menu, LPARAM)
{
    // Items no handler answers for keep the state the program gave them: its menus are enabled
    // and grayed by the program itself, the handlers add check marks and states on top.
    PopupItems items{HMENU(static_cast<uint32_t>(menu))};
    platform::UpdateMenuItems(this, items, FALSE);
    return 0;
}

BOOL CFrameWnd::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context)
{
    mCreateContext = context;
    mDocument = context ? context->m_pCurrentDoc : nullptr;
    // A frame the template loads is made with new and goes when its window is destroyed.
    m_bAutoDelete = true;
    CWinApp* app = AfxGetApp();
    const std::string title = app ? app->m_pszAppName : std::string();
    const CRect rect(0, 0, 800, 600);
    const BOOL made =
        CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), title.c_str(), style, rect, parent ? parent->m_hWnd : HWND(), 0);
    mCreateContext = nullptr;
    return made;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT)
{
    if (!mCreateContext || !mCreateContext->m_pNewViewClass)
        return 0;
    CObject* made = mCreateContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        return -1;
    }
    CRect client;
    GetClientRect(&client);
    // A view that fails to be made is left to itself: views delete themselves when destroyed.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST))
        return -1;
    SetActiveView(view);
    return 0;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    if (makeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

void CFrameWnd::PostNcDestroy() { CWnd::PostNcDestroy(); }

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

namespace {

// Qt reads the system's fonts (fontconfig's configuration, its caches and every installed face)
// when a font is first used, which is the first paint, and looks through its image format plug-ins
// when the first menu bar loads its icons. A thread of its own does all that meanwhile, so that
// the start does not wait for it: fontconfig's own set-up at once, as it needs no toolkit, and Qt's
// font database (with the font provider's list of faces, which the first font made looks its name
// up in) and plug-in list once the Qt application exists. Both are safe to use from any
// thread. It also makes the drawing thread (see UseOneDrawingThread) before the first paint needs
// it. The thread is joined before the Qt application goes.
class ToolkitWarmup {
public:
    ToolkitWarmup() : mThread([this](std::stop_token stop) { Run(stop); }) {}
    ToolkitWarmup(const ToolkitWarmup&) = delete;
    ToolkitWarmup& operator=(const ToolkitWarmup&) = delete;

    // The Qt application exists: the Qt steps may run.
    void ToolkitReady()
    {
        {
            std::lock_guard lock(mMutex);
            mToolkitReady = true;
        }
        mChanged.notify_one();
    }

    void Join() { mThread.join(); }

private:
    void Run(std::stop_token stop)
    {
        WarmFontconfig();
        {
            std::unique_lock lock(mMutex);
            if (!mChanged.wait(lock, stop, [this] { return mToolkitReady; }))
                return;  // the Qt application never came
        }
        WarmToolkitFonts();
        GetFontProvider().Faces();
        WarmToolkitImagesAndThreads();
    }

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    bool mToolkitReady = false;
    std::jthread mThread;  // last: it starts once the members it uses exist
};

// Joins the warm-up thread on leaving the scope: made after the Qt application, it goes before it.
class JoinBeforeToolkit {
public:
    explicit JoinBeforeToolkit(ToolkitWarmup& warmup) : mWarmup(warmup) {}
    JoinBeforeToolkit(const JoinBeforeToolkit&) = delete;
    JoinBeforeToolkit& operator=(const JoinBeforeToolkit&) = delete;
    ~JoinBeforeToolkit() { mWarmup.Join(); }

private:
    ToolkitWarmup& mWarmup;
};

}  // namespace

int RunApplication(int argc, char** argv)
{
    PrepareStartHeap();
    ToolkitWarmup warmup;
    const ToolkitApplication toolkit(argc, argv);
    UseOneDrawingThread();
    warmup.ToolkitReady();
    const JoinBeforeToolkit joinWarmup(warmup);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    SetApplicationTitle(app->m_pszAppName);
    app->SetCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!app->InitInstance()) {
        // A failed start still ends through ExitInstance, and always with a failure status; the
        // main window it may have made goes first.
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        PumpMessages();
        int code = 0;
        QuitPosted(&code);
        const int exitCode = app->ExitInstance();
        if (exitCode != 0)
            return exitCode;
        return code != 0 ? code : 1;
    }
    return app->Run();
}

}  // namespace platform
