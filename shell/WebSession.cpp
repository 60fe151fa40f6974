/*
 * Holds the web client window, the logon and the splash of a web edition, and passes the web
 * commands and the client's reports on to the host. CreateClient has to come before RunLogon,
 * which attaches the logon to the client window. RunLogon settles the session flags, the language
 * pair and the media level; TakeStartState and LoseServer change the flags afterwards. The client,
 * logon and splash objects are made by class name at run time, and when one cannot be made the
 * session goes on without it.
 */
#include "shell/WebSession.h"

#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/resource/Cursor.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Object.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndClass.h"
#include "shell/ResourceText.h"
#include "shell/WebClientLink.h"
#include "shell/WebLogon.h"
#include "shell/resource.h"

namespace {

constexpr const char* kUserIniName = "QVUser.ini";
constexpr size_t kWebAddressMax = 1023;

}  // namespace

BEGIN_MESSAGE_MAP(WebSession, FrameCommandTarget)
ON_COMMAND(ID_WEB_CATALOG, OnWebCatalog)
ON_COMMAND(ID_WEB_CATALOG_B, OnWebCatalog)
ON_COMMAND(ID_MEDIA_LEVEL_4, OnMediaLevel4)
ON_COMMAND(ID_MEDIA_LEVEL_3, OnMediaLevel3)
ON_COMMAND(ID_MEDIA_LEVEL_2, OnMediaLevel2)
ON_COMMAND(ID_MEDIA_LEVEL_0, OnMediaLevel0)
ON_COMMAND(ID_LANGUAGE_PAIRS, OnLanguagePairs)
ON_COMMAND(ID_CHANGE_PASSWORD, OnChangePassword)
ON_MESSAGE(WM_SESSION_READY, OnSessionReady)
ON_MESSAGE(WM_TITLE_FILES_READY, OnTitleFilesReady)
ON_MESSAGE(WM_DOWNLOADED_TITLE_READY, OnDownloadedTitleReady)
ON_MESSAGE(WM_DOWNLOADED_TITLE_OPEN, OnDownloadedTitleReady)
ON_MESSAGE(WM_DOWNLOADED_MOVIE_READY, OnDownloadedMovieReady)
END_MESSAGE_MAP()

WebSession::WebSession(WebSessionHost& host) : mHost(host) {}

WebSession::~WebSession() = default;

// ---- The web client window ----

void WebSession::CreateClient()
{
    CObject* made = CRuntimeClass::CreateObject("WebClientWnd");
    // When the object is not a window the cast gives null and `made` is still the only pointer to
    // it, hence the delete below; with no object at all that delete does nothing.
    std::unique_ptr<CWnd> client(dynamic_cast<CWnd*>(made));
    if (!client) {
        delete made;
        return;  // no web client registered: requests have no window to go to
    }
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    // On failure the local owner frees the object and the members stay untouched: they are set
    // only for a window that exists.
    if (!client->CreateEx(0, windowClass, nullptr, WS_CHILD, CRect(10, 10, 100, 200), mHost.FrameWindow()->m_hWnd,
                          IDC_WEB_CLIENT))
        return;
    mClientOwner = std::move(client);
    mClient = mClientOwner.get();
    mhClient = mClient->m_hWnd;
}

void WebSession::DestroyClient()
{
    if (!mClient)
        return;
    // The window goes before the object behind it. The plain pointer and the handle are cleared
    // too, so that GetClient() and GetClientHandle() do not hand out a dead window.
    mClient->DestroyWindow();
    mClient = nullptr;
    mClientOwner.reset();
    mhClient = HWND();
}

// Null without a client window, and also for one that does not implement the link, so callers have
// one test for both.
WebClientLink* WebSession::GetClientLink() const { return dynamic_cast<WebClientLink*>(mClient); }

// ---- The session ----

bool WebSession::RunLogon(std::string& learnerName, std::string& password)
{
    for (;;) {
        CObject* made = CRuntimeClass::CreateObject(WebLogon::kClassName);
        auto* wnd = dynamic_cast<CWnd*>(made);
        // The one object has to be both a window and a logon. Both pointers refer to it, so
        // `logon` must not be used once `host` has been reset.
        auto* logon = dynamic_cast<WebLogon*>(made);
        if (!wnd || !logon) {
            delete made;
            return true;  // no web client library: the program runs offline
        }
        std::unique_ptr<CWnd> host(wnd);
        // Either failure also returns true, with the session flags, the name and the password as
        // the caller had them; `host` frees the window on the way out.
        if (!logon->CreateHost(mHost.FrameWindow()) || !logon->AttachClient(mClient, mHost.GetServerTitles()))
            return true;
        logon->SetMediaLevel(mMediaLevel);
        const int result = logon->RunLogon();
        if (result == WebLogon::kLanguageChanged) {
            mHost.SetResourceLanguage(logon->GetChosenLanguage());
            continue;  // a fresh host on the newly loaded resources
        }
        if (result == WebLogon::kQuit) {
            // The host was created under the frame, so it is freed before QuitProgram() destroys
            // that frame.
            host.reset();
            // The frame, and this session with it, is gone after this call.
            mHost.QuitProgram();
            return false;
        }
        // Language change and quit are dealt with above, so here 1 counts as online, and 0 and 2
        // as offline.
        const bool online = result != 0 && result != WebLogon::kOffline;
        mOpen = online;
        mLoggedOn = online;
        char pair[6] = {};
        logon->GetLogonResult(learnerName, password, pair);
        mLogonLanguagePair = pair;
        if (learnerName.empty())
            learnerName = "DEFAULT";
        mMediaLevel = logon->GetMediaLevel();
        // The program-wide level the web client and the web video window go by.
        CurrentMediaLevel = mMediaLevel;
        // Freed before the repaint, so that the frame is drawn with the logon window already gone.
        host.reset();
        mHost.FrameWindow()->Invalidate();
        mHost.FrameWindow()->UpdateWindow();
        return true;
    }
}

void WebSession::TakeStartState(bool loggedOn)
{
    mOpen = loggedOn;
    mLoggedOn = loggedOn;
    mServerLost = false;
}

void WebSession::LoseServer()
{
    // This call clears mServerLost, so the mark has to be set after it; in the other order the
    // loss would be forgotten at once.
    TakeStartState(false);
    mServerLost = true;
}

void WebSession::CloseUnlessWebEdition()
{
    // Only the open flag is dropped; mLoggedOn keeps its value.
    if (!IsWebEdition())
        mOpen = false;
}

void WebSession::ShowSplash()
{
    CObject* made = CRuntimeClass::CreateObject(WebLogon::kSplashClassName);
    std::unique_ptr<CDialog> splash(dynamic_cast<CDialog*>(made));
    if (!splash) {
        delete made;
        return;
    }
    // The dialog is modeless, so Create returns at once. It is kept in mSplash only if it was
    // made, and stays up until CloseSplash().
    if (!splash->Create(WebLogon::kSplashTemplate, mHost.FrameWindow()))
        return;
    splash->CenterWindow();
    splash->ShowWindow(SW_SHOW);
    // Paints the splash now, without waiting for the message loop to deliver the paint message.
    splash->UpdateWindow();
    mSplash = std::move(splash);
}

void WebSession::CloseSplash()
{
    if (!mSplash)
        return;
    mSplash->DestroyWindow();
    mSplash.reset();
}

LRESULT WebSession::OnSessionReady(WPARAM, LPARAM lParam)
{
    // A nonzero lParam means logged on.
    mHost.RunDeferredStart(lParam != 0);
    return 1;
}

// ---- The web catalogue and web addresses ----

void WebSession::OnWebCatalog()
{
    mHost.StopPlayback();
    char address[260] = {};
    ReadMainIniString("@WebPaths", "CatalogURL", address, sizeof address);
    // An empty setting leads to the message box below; an address that is present is tried, and
    // OpenWebAddress() reports its own failure.
    if (address[0]) {
        OpenWebAddress(address);
        return;
    }
    const std::string text = ResourceText(IDS_NO_CATALOG_ADDRESS) + "\n" + address;
    MessageBox(mHost.FrameWindow()->m_hWnd, text.c_str(), "", MB_OK);
}

bool WebSession::OpenWebAddress(const std::string& address)
{
    CWnd* frame = mHost.FrameWindow();
    std::string full = "http://" + address;
    if (full.size() > kWebAddressMax)
        full.resize(kWebAddressMax);
    // Puts the frame behind the other windows, without moving, sizing or activating it, so that it
    // does not cover the page about to open.
    frame->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const INT_PTR result = ShellExecute(frame->m_hWnd, "open", full.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; 32 and below are error codes.
    if (result > 32)
        return true;
    MessageBox(frame->m_hWnd, ResourceText(IDS_WEB_ADDRESS_FAILED).c_str(), "", MB_OK);
    return false;
}

// ---- The account commands: in the local edition they do nothing ----

void WebSession::OnMediaLevel4() { SetLearnerMediaLevel(4); }
void WebSession::OnMediaLevel3() { SetLearnerMediaLevel(3); }
void WebSession::OnMediaLevel2() { SetLearnerMediaLevel(2); }
void WebSession::OnMediaLevel0() { SetLearnerMediaLevel(0); }

void WebSession::SetLearnerMediaLevel(int level)
{
    if (!IsWebEdition())
        return;
    // The member and the program-wide level are changed together, so both already hold the new
    // value when the host applies it.
    mMediaLevel = level;
    CurrentMediaLevel = level;
    const std::string userIni = GetAppDirectory() + kUserIniName;
    // Each learner has a section of their own, named after them, so one learner's level does not
    // overwrite another's.
    WritePrivateProfileString(mHost.GetLearnerName().c_str(), "MediaLevel", std::to_string(level).c_str(),
                              userIni.c_str());
    mHost.ApplyMediaLevel(level);
}

void WebSession::OnLanguagePairs()
{
    WebClientLink* client = GetClientLink();
    if (!IsWebEdition() || !client)
        return;
    if (client->RunLanguagePairs() == WebClientLink::kQuitProgram) {
        mHost.QuitProgram();
        // Nothing of this object may be touched after QuitProgram(), because the session goes with
        // the frame.
        return;
    }
    // The server's titles of the learner's pairs as they are now.
    client->LoadTitleCatalog();
    // Told only after the catalogue was read again, so that the host works from the new list.
    // Cancel takes this path as well as OK; only quitting leaves earlier.
    mHost.OnLanguagePairsChanged(*client);
}

void WebSession::OnChangePassword()
{
    WebClientLink* client = GetClientLink();
    if (!IsWebEdition() || !client)
        return;
    client->RunChangePassword();
}

// ---- The web client's reports of a title of the web catalogue ----

LRESULT WebSession::OnTitleFilesReady(WPARAM, LPARAM)
{
    // True stands for a name with the title file's extension. OnDownloadedTitleReady() passes
    // false and serves two messages.
    mHost.OpenDownloadedTitle(true);
    return 1;
}

LRESULT WebSession::OnDownloadedTitleReady(WPARAM, LPARAM)
{
    mHost.OpenDownloadedTitle(false);
    return 1;
}

LRESULT WebSession::OnDownloadedMovieReady(WPARAM, LPARAM)
{
    mHost.OpenDownloadedMovie();
    return 1;
}
