// The user servlet's requests: login and logout, registration, the language pairs (user classes)
// and the password change; the code/name items and the display names of the language pairs.
#include "foundation/AppGlobals.h"
#include "foundation/LanguageTable.h"
#include "foundation/UnicodeString.h"
#include "foundation/UtfConversion.h"
#include "learner/PasswordHash.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "web/AccountDialogs.h"
#include "web/ResourceText.h"
#include "web/UrlEncoding.h"
#include "web/WebClientDialogs.h"
#include "web/WebClientWnd.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr int kLoginTriesAfterRegistration = 5;
constexpr int kLanguagePairRoom = 5;
constexpr int kUserNameRoom = 200;

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// UTF-8 from the server into UTF-16, at most `room` units; an illegal sequence ends the text.
UnicodeString FromUtf8(std::string_view bytes, int room)
{
    std::vector<char16_t> units(static_cast<std::size_t>(room) + 1);
    int32_t written = 0;
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    ConvertUtf8ToUtf16(start, start + bytes.size(), units.data(), units.data() + room, written, Utf8Reading::Strict);
    return UnicodeString(units.data(), written / static_cast<int32_t>(sizeof(char16_t)));
}

}  // namespace

// The object of a user servlet request that names the learner.
std::string WebClientWnd::LearnerPath(std::string_view command) const
{
    return "/servlet/User?" + std::string(command) + "&username=" + mUserEncoded;
}

bool WebClientWnd::ShowPleaseWait(bool& firstUse)
{
    if (!firstUse)
        return false;
    firstUse = false;
    if (!mDialogs)
        return false;
    // A notice that the requests before brought up stays, now the caller's.
    if (::IsWindow(m_hWnd))
        KillTimer(kPleaseWaitTimer);
    mPleaseWaitForWaits = false;
    if (mPleaseWaitShown)
        return true;
    mDialogs->ShowPleaseWait(*this);
    mPleaseWaitShown = true;
    mPleaseWaitSince = std::chrono::steady_clock::now();
    return true;
}

void WebClientWnd::ClosePleaseWait()
{
    if (!mPleaseWaitShown)
        return;
    mPleaseWaitShown = false;
    mPleaseWaitForWaits = false;
    if (::IsWindow(m_hWnd))
        KillTimer(kPleaseWaitTimer);
    if (mDialogs)
        mDialogs->ClosePleaseWait();
}

// A login or registration begins logged off, on a new connection; false when none can be made.
bool WebClientWnd::StartSession()
{
    mCookie.clear();
    FreeReplyBuffers();
    if (ConnectToServer())
        return true;
    mConnected = false;
    return false;
}

void WebClientWnd::KeepSessionCookie() { mCookie = web::CookieFromSetCookie(GetReplyHeader("Set-Cookie:")); }

int WebClientWnd::Login()
{
    // A logon that fails leaves the session it found: once the server is back it may still know
    // that cookie, and the requests go on carrying it.
    const std::string previous = mCookie;
    const int status = LoginOnce();
    if (status != 200 && status != 3 && mCookie.empty())
        mCookie = previous;
    return status;
}

int WebClientWnd::LoginOnce()
{
    // Only the notice this login put up (or took over) is its own to close: a later login inside a
    // task leaves the task's notice to the task, so that the learner sees one notice.
    const bool ownsNotice = ShowPleaseWait(mFirstLogin);
    for (;;) {
        if (!StartSession()) {
            if (ownsNotice)
                ClosePleaseWait();
            return 0;
        }
        QueueHeader(kAcceptHeader);
        const int status = SendRequest("GET", "/servlet/User?login&client=Sg&username=" + mUserEncoded +
                                                  "&password=" + mPasswordEncoded);
        if (ownsNotice)
            ClosePleaseWait();
        if (status == platform::http::kErrorCannotConnect)
            return status;
        if (status == 407) {
            if (AskProxyCredentials() == 200)
                continue;
            return 407;
        }
        if (status != 200)
            return status;
        KeepSessionCookie();
        const CodeNameItem* pair = SelectLanguagePair(true);
        mConnected = true;
        if (pair)
            return 200;
        OnLogout();
        return 3;
    }
}

// The logins that end a registration: no Accept header, no proxy dialog, no language pair.
int WebClientWnd::LoginTries(int tries)
{
    int status = 0;
    for (int i = 0; i < tries; ++i) {
        status = SendRequest("GET", "/servlet/User?login&client=Sg&username=" + mUserEncoded +
                                        "&password=" + mPasswordEncoded);
        if (status == 200) {
            KeepSessionCookie();
            return 200;
        }
    }
    return status;
}

int WebClientWnd::CreateNewUser()
{
    ShowPleaseWait(mFirstRegistration);
    if (!StartSession()) {
        ClosePleaseWait();
        return 0;
    }
    const bool singlePair = GetEditionCode() < 700;
    int status = 0;
    for (;;) {
        std::string object = "/servlet/User?new&username=" + mUserEncoded + "&password=" + mPasswordEncoded;
        if (singlePair) {
            ClosePleaseWait();
            const CodeNameItem* pair = SelectLanguagePair(false);
            if (!pair)
                return 3;
            object += "&userClass=" + web::PercentEncode(pair->GetCode());
        }
        // Queued after the language pair's own requests, so that it goes with the registration.
        QueueHeader(kAcceptHeader);
        status = SendRequest("GET", object);
        ClosePleaseWait();
        if (status != 452)
            break;
        AfxMessageBox(web::PairRefusedMessage().c_str(), MB_OK);
        WritePrivateProfileString(mUserName.c_str(), "LangPair", "", UserIniPath().c_str());
        if (mLearnerClasses.Get('F'))
            mLearnerClasses.RemoveCurrent();
        // Only a new choice of pair can change the answer; without one the refusal stands.
        if (!singlePair)
            return 452;
    }
    if (status != 200)
        return status;
    if (!singlePair && !SelectLanguagePair(false))
        return 3;
    WritePrivateProfileString(mUserName.c_str(), "MediaLevel", "4", UserIniPath().c_str());
    return LoginTries(kLoginTriesAfterRegistration);
}

CodeNameItem* WebClientWnd::SelectLanguagePair(bool askWhenMissing)
{
    GetAllUserClasses();
    if (GetEditionCode() < 700) {
        std::array<char, kLanguagePairRoom + 1> stored{};
        GetPrivateProfileString(mUserName.c_str(), "LangPair", "", stored.data(), static_cast<DWORD>(stored.size()),
                                UserIniPath().c_str());
        if (!stored[0] && askWhenMissing) {
            mFirstTimeUser = true;
            return nullptr;
        }
        if (stored[0])
            mLearnerClasses.Append(new CodeNameItem(stored.data(), UnicodeString()));
    } else {
        GetUserClasses();
    }
    CodeNameItem* item = mLearnerClasses.Get('F');
    if (!item) {
        for (;;) {
            const int end = mDialogs ? mDialogs->RunLanguagePairDialog(*this, mAllClasses, mLearnerClasses) : IDCANCEL;
            if (end == 2 || end == 3)
                return nullptr;
            if ((item = mLearnerClasses.Get('F')))
                break;
            MessageBeep(MB_ICONWARNING);
        }
        WritePrivateProfileString(mUserName.c_str(), "LangPair", item->GetCode().c_str(), UserIniPath().c_str());
    }
    mLanguagePair = item->GetCode().substr(0, 4);
    return item;
}

int WebClientWnd::GetAllUserClasses()
{
    QueueHeader(kAcceptHeader);
    SetFixedBodyLength(kUserClassReplyLength);
    const int status = SendRequest("GET", "/servlet/User?getAllUserClasses&locale=" + web::PercentEncode(mLocale));
    if (status == 200)
        ParseCodeNameItems(GetReplyBody(), mAllClasses);
    SetFixedBodyLength(0);
    return status;
}

int WebClientWnd::GetUserClasses()
{
    QueueHeader(kAcceptHeader);
    SetFixedBodyLength(kUserClassReplyLength);
    const int status = SendRequest("GET", "/servlet/User?username=" + mUserEncoded +
                                              "&getUserClasses&locale=" + web::PercentEncode(mLocale));
    if (status == 200)
        ParseCodeNameItems(GetReplyBody(), mLearnerClasses);
    SetFixedBodyLength(0);
    return status;
}

int WebClientWnd::ParseCodeNameItems(std::string_view text, CodeNameList& list)
{
    list.DeleteAll();
    std::vector<web::RawCodeName> items;
    const int result = web::ParseCodeNameText(text, items);
    const std::string prefix = Upper(GetInterfaceLanguage().code) + "LStr";
    const std::string ini = UserIniPath();
    for (const web::RawCodeName& item : items) {
        list.Append(new CodeNameItem(item.code, FromUtf8(item.name, kUserNameRoom)));
        WritePrivateProfileString("LangDesc", (prefix + item.code).c_str(), item.name.c_str(), ini.c_str());
    }
    return result;
}

// ---- The frame's account commands ----

int WebClientWnd::RunChangePassword() { return ChangeLearnerPassword(*this); }

int WebClientWnd::RunLanguagePairs()
{
    GetAllUserClasses();
    // Editions 700 and up keep the learner's pairs on the server; below, the learner has the one
    // pair of the logon, and the dialog's OK chooses it anew.
    const bool serverPairs = GetEditionCode() >= 700;
    if (serverPairs)
        GetUserClasses();
    const int end = mDialogs ? mDialogs->RunLanguagePairDialog(*this, mAllClasses, mLearnerClasses) : IDCANCEL;
    if (serverPairs || end != IDOK)
        return end;
    if (const CodeNameItem* item = mLearnerClasses.Get('F')) {
        WritePrivateProfileString(mUserName.c_str(), "LangPair", item->GetCode().c_str(), UserIniPath().c_str());
        mLanguagePair = item->GetCode().substr(0, 4);
    }
    return end;
}

bool WebClientWnd::IsLearnerLanguagePair(std::string_view prefix)
{
    for (const CodeNameItem* item = mLearnerClasses.GetNth(0); item; item = mLearnerClasses.Get('N'))
        if (platform::EqualNamesNoCase(item->GetCode(), prefix))
            return true;
    return false;
}

bool WebClientWnd::FindUserClassName(std::string_view code, UnicodeString& name)
{
    for (const CodeNameItem* item = mAllClasses.GetNth(0); item; item = mAllClasses.Get('N')) {
        if (platform::EqualNamesNoCase(item->GetCode(), code)) {
            name = item->GetName();
            return true;
        }
    }
    return false;
}

bool WebClientWnd::GetLanguagePairDescription(std::string_view code, UnicodeString& name) const
{
    std::array<char, 257> stored{};
    const std::string key = Upper(GetInterfaceLanguage().code) + "LStr" + std::string(code);
    GetPrivateProfileString("LangDesc", key.c_str(), "", stored.data(), static_cast<DWORD>(stored.size()),
                            UserIniPath().c_str());
    std::string text = stored.data();
    if (text.empty()) {
        const LanguageTable& table = GetLanguageTable();
        const int target = table.GetPairTargetLanguage(code);
        if (LanguageTable::IsValidId(target))
            text = table.GetName(target);
    }
    name = FromUtf8(text, static_cast<int>(stored.size()));
    return true;
}

int WebClientWnd::AddUserClass(std::string_view code)
{
    QueueHeader(kAcceptHeader);
    return SendRequest("GET", LearnerPath("addUserClass") + "&userClass=" + web::PercentEncode(code));
}

int WebClientWnd::RemoveUserClass(std::string_view code)
{
    QueueHeader(kAcceptHeader);
    return SendRequest("GET", LearnerPath("removeUserClass") + "&userClass=" + web::PercentEncode(code));
}

int WebClientWnd::ChangePassword(std::string_view, std::string_view, std::string_view newPassword)
{
    FreeReplyBuffers();
    const std::string encoded = UrlEncode(newPassword);
    QueueHeader(kAcceptHeader);
    const int status = SendRequest("GET", LearnerPath("changePassword") + "&password=" + encoded);
    if (status == 200) {
        mPasswordEncoded = encoded;
        // Working offline checks the password that the server now holds, not the old one.
        RememberOfflinePassword(UserIniPath(), mUserName, newPassword);
    }
    FreeReplyBuffers();
    return status;
}

void WebClientWnd::RememberOfflinePassword(const std::string& userIni, const std::string& user,
                                           std::string_view password)
{
    // Only a salted one-way hash is kept; an older clear text gives way to it.
    WritePrivateProfileString(user.c_str(), "encPass", HashPassword(password).c_str(), userIni.c_str());
    WritePrivateProfileString(user.c_str(), "tPass", nullptr, userIni.c_str());
}

LRESULT WebClientWnd::OnLogout(WPARAM, LPARAM)
{
    if (!mHasConnection)
        return 1;
    QueueHeader(kAcceptHeader);
    SendRequest("GET", LearnerPath("logout") + "&password=" + mPasswordEncoded);
    return 1;
}

int WebClientWnd::AskProxyCredentials()
{
    std::string user, password;
    if (!mDialogs || !mDialogs->AskProxyCredentials(user, password))
        return 407;
    mProxyUser = std::move(user);
    mProxyPassword = std::move(password);
    return 200;
}
