// The start step before the message loop: colour scheme, web connection and the deferred start.
#include "foundation/AppGlobals.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"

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
        mhWebClient = HWND();
    }
    // The web client window is created by its class name once the web client registers it.
    mWebSessionOpen = 0;
    mLoggedOn = false;
    SetLogonUserName(mLearnerName);
    if (CKestrelApp* app = App())
        app->SetLearner(mLearnerName);
    if (mhWebClient)
        ::SendMessage(mhWebClient, WM_WEB_SET_REPLY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    RunDeferredStart(mLoggedOn);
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
