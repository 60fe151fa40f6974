/*
 * Runs the logon dialog from a hidden child window and hands the outcome to the start-up, then
 * paints a splash bitmap. The host window must exist before a client is attached, because its
 * handle is sent to the client as the reply window, and the client must be attached before the
 * logon runs, because the dialog receives it. The dialog's end code is reduced to a small result,
 * and the learner's name, password and language pair stay in members until the caller copies them
 * out.
 */
#include "web/LogonHostWnd.h"

#include "foundation/AppGlobals.h"
#include "platform/gdi/DC.h"
#include "platform/window/Paint.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/resource/Cursor.h"
#include "platform/window/WndClass.h"
#include "ui/bitmap/Image.h"
#include "web/LogonDlg.h"
#include "web/WebClientWnd.h"
#include "messages/WebMessages.h"

#include <array>
#include <cstring>

namespace {

constexpr int kLanguagePairRoom = 5;

}  // namespace

// ---- LogonHostWnd ----

IMPLEMENT_DYNCREATE(LogonHostWnd, CWnd)

LogonHostWnd::~LogonHostWnd() { DestroyWindow(); }

bool LogonHostWnd::CreateHost(CWnd* frame)
{
    const char* cls =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    return CreateEx(0, cls, nullptr, WS_CHILD, RECT{10, 10, 100, 200}, frame ? frame->m_hWnd : HWND(),
                    IDC_WEB_CLIENT) != FALSE;
}

bool LogonHostWnd::Attach(WebClientWnd* client)
{
    mUserIniPath = GetAppDirectory() + WebClientWnd::kUserIniName;
    mClient = client;
    mhClient = client ? client->GetSafeHwnd() : HWND();
    ::SendMessage(mhClient, WM_WEB_SET_REPLY_WINDOW, 0, static_cast<LPARAM>(m_hWnd.id));
    return true;
}

bool LogonHostWnd::AttachClient(CWnd* webClient, TitleList* catalog)
{
    auto* client = dynamic_cast<WebClientWnd*>(webClient);
    // The cast also gives null for a null window, so both cases are refused before the catalogue
    // or the reply window is touched.
    if (!client)
        return false;
    client->SetTitleCatalog(catalog);
    return Attach(client);
}

int LogonHostWnd::RunLogon()
{
    const int result = RunLogonDialog();
    if (result == 0 || result == kLanguageChanged)
        return result;
    if (result == kQuit) {
        mLogonResult = kQuit;
        return kQuit;
    }
    // Working offline leaves before the media level and the catalogue are touched, so both stay as
    // they were.
    if (result == kOffline)
        return kOffline;
    mMediaLevel = static_cast<int>(
        GetPrivateProfileInt(mUserName.c_str(), "MediaLevel", kDefaultMediaLevel, mUserIniPath.c_str()));
    if (mClient) {
        mClient->LoadTitleCatalog();
        // The first class, if there is one, overrides the pair read from the INI file; its code is
        // cut to five characters.
        if (const CodeNameItem* first = mClient->GetLearnerClasses().GetNth(0))
            mLanguagePair = first->GetCode().substr(0, kLanguagePairRoom);
    }
    return kLoggedOn;
}

int LogonHostWnd::RunLogonDialog()
{
    auto dialog = std::make_unique<LogonDlg>(this);
    mDialog = dialog.get();
    dialog->SetWebClient(mClient);
    if (mDialogHook)
        mDialogHook(*dialog);
    const int end = static_cast<int>(dialog->DoModal());
    mDialog = nullptr;
    // Must be tested before the range check below: 111 is under 400 and would otherwise count as
    // quit.
    if (end == LogonDlg::kLanguageChanged) {
        mLogonResult = kLanguageChanged;
        mChosenLanguage = dialog->GetChosenLanguage();
        return kLanguageChanged;
    }
    if (end < 400 || end == LogonDlg::kQuit)
        return kQuit;
    mUserName = dialog->GetUserName();
    mPassword = dialog->GetPassword();
    mUserIniPath = GetAppDirectory() + WebClientWnd::kUserIniName;
    std::array<char, kLanguagePairRoom + 1> pair{};
    GetPrivateProfileString(mUserName.c_str(), "LangPair", "", pair.data(), static_cast<DWORD>(pair.size()),
                            mUserIniPath.c_str());
    if (pair[0])
        mLanguagePair = pair.data();
    // Dialog code 401 becomes 1 and 402 becomes 2.
    return end - 400;
}

// The caller's buffer needs six bytes: up to five characters and the terminating zero.
void LogonHostWnd::GetLogonResult(std::string& userName, std::string& password, char* languagePair) const
{
    userName = mUserName;
    password = mPassword;
    const std::size_t length = std::min<std::size_t>(mLanguagePair.size(), kLanguagePairRoom);
    std::memcpy(languagePair, mLanguagePair.data(), length);
    languagePair[length] = 0;
}

// ---- SplashDlg ----

BEGIN_MESSAGE_MAP(SplashDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(SplashDlg, CDialog)

SplashDlg::SplashDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Defined here, where Image is a complete type, as the unique_ptr member needs to delete it.
SplashDlg::~SplashDlg() = default;

BOOL SplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    mImage = std::make_unique<Image>(GetAppDirectory() + kBitmap, &mPalette);
    // Sized before centring, since the centred position depends on the final size.
    SetWindowPos(nullptr, 0, 0, mImage->GetWidth(), mImage->GetHeight(), SWP_NOZORDER);
    CenterWindow();
    return TRUE;
}

void SplashDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!mImage)
        return;
    RECT client;
    GetClientRect(&client);
    mImage->StretchDraw(&dc, client, RECT{0, 0, mImage->GetWidth(), mImage->GetHeight()}, SRCCOPY);
}
