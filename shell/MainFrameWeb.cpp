// The start step before the message loop (colour scheme, web connection, deferred start) and what
// the web session asks of the frame.
#include "foundation/AppGlobals.h"
#include "platform/window/MessageLoop.h"
#include "shell/ColorScheme.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/ScreenView.h"
#include "shell/WebClientLink.h"
#include "shell/WebSession.h"
#include "shell/resource.h"
#include "ui/controls/GradientBoxBtn.h"

namespace {

// The colour scheme at start-up.
bool StartColorScheme()
{
    int scheme = 0;
    ReadMainIniInt("@Misc", "ColorScheme", scheme);
    if (!CreateColorScheme(scheme))
        return false;
    // The game buttons' captions start at their fonts' own size.
    GameButton::SetCaptionSteps(0, 0);
    return true;
}

}  // namespace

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
    mWeb->DestroyClient();
    mWeb->CreateClient();
    mWeb->TakeStartState(false);
    // The password is kept only while the logon runs.
    std::string password;
    if (IsWebEdition() && !mWeb->RunLogon(mLearnerName, password))
        return false;  // the learner quit at the logon: the program ends before any screen is built
    SetLogonUserName(mLearnerName);
    if (CKestrelApp* app = App())
        app->SetLearner(mLearnerName);
    // The list manager works on the learner's profile, which the learner just set replaced.
    mLists->RenewListManager(mUsageTime->GetSyncMode());
    if (HWND client = mWeb->GetClientHandle())
        ::SendMessage(client, WM_WEB_SET_REPLY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    if (IsWebEdition())
        mWeb->ShowSplash();
    RunDeferredStart(mWeb->IsLoggedOn());
    return true;
}

void CMainFrame::QuitProgram()
{
    DestroyWindow();
    PostQuitMessage(0);
}

void CMainFrame::RunDeferredStart(bool loggedOn)
{
    mWeb->TakeStartState(loggedOn);
    if (!mStartPending)
        return;
    mStartPending = false;
    if (CKestrelApp* app = App())
        app->RunStartSequence("StartSession");
}

// ---- What the web session asks of the frame ----

TitleList* CMainFrame::GetServerTitles() const { return App() ? App()->GetServerTitles() : nullptr; }

TitleList* CMainFrame::GetTitleCatalogue() { return App() ? &App()->GetTitles() : nullptr; }

void CMainFrame::ApplyMediaLevel(int level)
{
    // The web video window picks the movie kind from the level and the title's three kinds.
    mOpening->SendMediaLevel(level);
    RefreshFirstMenu();
    if (!mSession->IsOpen())
        return;
    if (WebClientLink* client = mWeb->GetClientLink())
        client->SetCurrentTitle(&mOpening->Entry());
    if (level == 0) {
        StopPlayback();
        mVideoAvailable = false;
        SwitchView(VIEW_TEXT);
        return;
    }
    const CTitleListItem& entry = mOpening->Entry();
    mVideoAvailable = IsVideoAvailableNow() || (entry.MediaIsOnWeb && ScreenCommands::HasWebVideo(entry));
    UpdateVideoButtons();
}

void CMainFrame::OnLanguagePairsChanged(WebClientLink& client)
{
    // A page of the server's titles shown is refilled.
    if (mCurrentViewId == VIEW_TITLE_SELECTION && GetTitleSelectionPage() == 1 && mCurrentScreen)
        mCurrentScreen->GetScreenWindow()->SendMessage(WM_COMMAND, ID_TAB_SERVER_TITLES, 0);
    CKestrelApp* app = App();
    if (!app)
        return;
    if (!mSession->IsOpen()) {
        app->LoadTitles();
        return;
    }
    // The open title's pair may no longer be one of the learner's.
    if (!client.IsLearnerLanguagePair(mOpening->Entry().GetLanguagePrefix()))
        GiveUpTitle();
}
