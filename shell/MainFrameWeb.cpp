// The start step before the message loop: colour scheme, web connection and the deferred start.
#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "shell/WebLogon.h"
#include "platform/dialog/Dialog.h"
#include "platform/Geometry.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Object.h"
#include "platform/window/WndClass.h"
#include "platform/window/MessageLoop.h"

#include <memory>

bool CMainFrame::PrepareRun()
{
    if (!StartColorScheme())
        return false;
    if (!ConnectWeb())
        return true;  // the frame is gone; the quit message ends the loop at once, as a normal end
    CKestrelApp* app = App();
    return app && !app->StartFailed();
}

bool CMainFrame::ConnectWeb()
{
    mLearnerName = "DEFAULT";
    mLearnerPassword.clear();
    mLogonLanguagePair.clear();
    if (mWebClient) {
        mWebClient->DestroyWindow();
        mWebClient = nullptr;
        mWebClientOwner.reset();
        mhWebClient = HWND();
    }
    CreateWebClient();
    mWebSessionOpen = 0;
    mLoggedOn = false;
    if (IsWebEdition() && !RunWebLogon())
        return false;  // the learner quit at the logon: the program ends before any screen is built
    SetLogonUserName(mLearnerName);
    if (CKestrelApp* app = App())
        app->SetLearner(mLearnerName);
    // The list manager works on the learner's profile, which the learner just set replaced.
    if (mListManager)
        RenewListManager();
    if (mhWebClient)
        ::SendMessage(mhWebClient, WM_WEB_SET_REPLY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    if (IsWebEdition())
        ShowSplash();
    RunDeferredStart(mLoggedOn);
    return true;
}

bool CMainFrame::RunWebLogon()
{
    for (;;) {
        CObject* made = CRuntimeClass::CreateObject(WebLogon::kClassName);
        auto* wnd = dynamic_cast<CWnd*>(made);
        auto* logon = dynamic_cast<WebLogon*>(made);
        if (!wnd || !logon) {
            delete made;
            return true;  // no web client library: the program runs offline
        }
        std::unique_ptr<CWnd> host(wnd);
        if (!logon->CreateHost(this) || !logon->AttachClient(mWebClient, App() ? App()->GetServerTitles() : nullptr))
            return true;
        logon->SetMediaLevel(mMediaLevel);
        const int result = logon->RunLogon();
        if (result == WebLogon::kLanguageChanged) {
            SetResourceLanguage(logon->GetChosenLanguage());
            continue;  // a fresh host on the newly loaded resources
        }
        if (result == WebLogon::kQuit) {
            host.reset();
            QuitProgram();
            return false;
        }
        const bool online = result != 0 && result != WebLogon::kOffline;
        mWebSessionOpen = online ? 1 : 0;
        mLoggedOn = online;
        char pair[6] = {};
        logon->GetLogonResult(mLearnerName, mLearnerPassword, pair);
        mLogonLanguagePair = pair;
        if (mLearnerName.empty())
            mLearnerName = "DEFAULT";
        mMediaLevel = logon->GetMediaLevel();
        // The program-wide level the web client and the web video window go by.
        CurrentMediaLevel = mMediaLevel;
        host.reset();
        Invalidate();
        UpdateWindow();
        return true;
    }
}

void CMainFrame::QuitProgram()
{
    DestroyWindow();
    PostQuitMessage(0);
}

void CMainFrame::ShowSplash()
{
    CObject* made = CRuntimeClass::CreateObject(WebLogon::kSplashClassName);
    std::unique_ptr<CDialog> splash(dynamic_cast<CDialog*>(made));
    if (!splash) {
        delete made;
        return;
    }
    if (!splash->Create(WebLogon::kSplashTemplate, this))
        return;
    splash->CenterWindow();
    splash->ShowWindow(SW_SHOW);
    splash->UpdateWindow();
    mSplashDlg = std::move(splash);
}

void CMainFrame::CloseSplash()
{
    if (!mSplashDlg)
        return;
    mSplashDlg->DestroyWindow();
    mSplashDlg.reset();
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
