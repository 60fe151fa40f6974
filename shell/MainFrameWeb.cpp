// The start step before the message loop: colour scheme, web connection and the deferred start.
#include "foundation/AppGlobals.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "platform/Geometry.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Object.h"
#include "platform/window/WndClass.h"

#include <memory>

bool CMainFrame::PrepareRun()
{
    if (!StartColorScheme())
        return false;
    ConnectWeb();
    CKestrelApp* app = App();
    return app && !app->StartFailed();
}

void CMainFrame::ConnectWeb()
{
    mLearnerName = "DEFAULT";
    mLearnerPassword.clear();
    if (mWebClient) {
        mWebClient->DestroyWindow();
        mWebClient = nullptr;
        mWebClientOwner.reset();
        mhWebClient = HWND();
    }
    CreateWebClient();
    mWebSessionOpen = 0;
    mLoggedOn = false;
    SetLogonUserName(mLearnerName);
    if (CKestrelApp* app = App())
        app->SetLearner(mLearnerName);
    if (mhWebClient)
        ::SendMessage(mhWebClient, WM_WEB_SET_REPLY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    RunDeferredStart(mLoggedOn);
}

void CMainFrame::CreateWebClient()
{
    CObject* made = CRuntimeClass::CreateObject("WebClientWnd");
    std::unique_ptr<CWnd> client(dynamic_cast<CWnd*>(made));
    if (!client) {
        delete made;
        return;  // no web client registered: requests have no window to go to
    }
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    if (!client->CreateEx(0, windowClass, nullptr, WS_CHILD, CRect(10, 10, 100, 200), m_hWnd, IDC_WEB_CLIENT))
        return;
    mWebClientOwner = std::move(client);
    mWebClient = mWebClientOwner.get();
    mhWebClient = mWebClient->m_hWnd;
}

LRESULT CMainFrame::OnSessionReady(WPARAM, LPARAM lParam)
{
    RunDeferredStart(lParam != 0);
    return 1;
}

void CMainFrame::RunDeferredStart(bool loggedOn)
{
    mWebSessionOpen = loggedOn ? 1 : 0;
    mLoggedOn = loggedOn;
    if (!mStartPending)
        return;
    mStartPending = false;
    if (CKestrelApp* app = App())
        app->RunStartSequence("StartSession");
}

// ---- The web catalogue and web addresses ----

void CMainFrame::OnWebCatalog()
{
    StopPlayback();
    char address[260] = {};
    ReadMainIniString("@WebPaths", "CatalogURL", address, sizeof address);
    if (address[0]) {
        OpenWebAddress(address);
        return;
    }
    const std::string text = ResourceText(IDS_NO_CATALOG_ADDRESS) + "\n" + address;
    MessageBox(m_hWnd, text.c_str(), "", MB_OK);
}

bool CMainFrame::OpenWebAddress(const std::string& address)
{
    std::string full = "http://" + address;
    if (full.size() > kWebAddressMax)
        full.resize(kWebAddressMax);
    SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const INT_PTR result = ShellExecute(m_hWnd, "open", full.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (result > 32)
        return true;
    MessageBox(m_hWnd, ResourceText(IDS_WEB_ADDRESS_FAILED).c_str(), "", MB_OK);
    return false;
}
