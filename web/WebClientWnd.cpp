#include "web/WebClientWnd.h"

#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeString.h"
#include "foundation/UtfConversion.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/resource/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "messages/SoundMessages.h"
#include "web/UrlEncoding.h"
#include "web/StandardWebDialogs.h"
#include "messages/WebMessages.h"

#include <array>
#include <cctype>

namespace http = platform::http;

IMPLEMENT_DYNCREATE(WebClientWnd, CWnd)

BEGIN_MESSAGE_MAP(WebClientWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_WEB_SET_REPLY_WINDOW, OnSetReplyWindow)
ON_MESSAGE(WM_WEB_LOGOUT, OnLogout)
ON_MESSAGE(WM_WEB_SET_SOUND_WINDOW, OnSetSoundWindow)
ON_MESSAGE(WM_WEB_SET_AUX_WINDOW, OnSetAuxWindow)
ON_MESSAGE(WM_WEB_LOAD_TITLE, OnLoadTitle)
ON_MESSAGE(WM_WEB_LOAD_VIDEO_INDEX, OnLoadVideoIndexFile)
ON_MESSAGE(WM_WEB_LOAD_CONPRAC_FILE, OnLoadConPracFile)
ON_MESSAGE(WM_WEB_LOAD_STYLE_FILE, OnLoadStyleFile)
// Sound and movies (WebClientMedia.cpp).
ON_MESSAGE(WM_WEB_GET_AUDIO_KIND, OnGetAudioKind)
ON_MESSAGE(WM_WEB_GET_WORD_SOUND, OnGetWordSound)
ON_MESSAGE(WM_WEB_GET_SEGMENT_SOUND, OnGetSegmentSound)
ON_MESSAGE(WM_WEB_PREPARE_VIDEO, OnPrepareVideo)
ON_MESSAGE(WM_WEB_GET_MOVIE, OnGetMovie)
// Lists, scores, statistics and the author's introduction (WebClientLists.cpp).
ON_MESSAGE(WM_WEB_SEND_USAGE_STATS, OnSendUsageStats)
ON_MESSAGE(WM_WEB_SEND_STORED_STATS, OnSendStoredStats)
ON_MESSAGE(WM_WEB_SEND_SCORES, OnSendScores)
ON_MESSAGE(WM_WEB_LIST_CHECKWORD_LISTS, OnListCheckwordLists)
ON_MESSAGE(WM_WEB_LIST_NOTE_LISTS, OnListNoteLists)
ON_MESSAGE(WM_FETCH_CHECKWORD_LIST, OnFetchCheckwordList)
ON_MESSAGE(WM_FETCH_NOTE_LIST, OnFetchNoteList)
ON_MESSAGE(WM_SEND_CHECKWORD_LIST, OnSendCheckwordList)
ON_MESSAGE(WM_SEND_NOTE_LIST, OnSendNoteList)
ON_MESSAGE(WM_WEB_DELETE_CHECKWORD_LIST, OnDeleteCheckwordList)
ON_MESSAGE(WM_WEB_DELETE_NOTE_LIST, OnDeleteNoteList)
ON_MESSAGE(WM_WEB_GET_AUTHOR_INTRO, OnGetAuthorIntro)
END_MESSAGE_MAP()

namespace {

// The locale of the user-class requests, by the first letter of the interface language's code;
// null for a code without a locale.
const char* LocaleOfLanguage(std::string_view code)
{
    if (code.empty())
        return nullptr;
    switch (std::toupper(static_cast<unsigned char>(code.front()))) {
    case 'C': return "zh";
    case 'E': return "en";
    case 'F': return "fr";
    case 'G': return "de";
    case 'I': return "it";
    case 'J': return "ja";
    case 'K': return "ko";
    case 'P': return "pt";
    case 'S': return "es";
    default: return nullptr;
    }
}

}  // namespace

WebClientWnd::WebClientWnd() : mOwnDialogs(std::make_unique<StandardWebDialogs>()), mDialogs(mOwnDialogs.get())
{
    PrepareTempMedia();
}

WebClientWnd::~WebClientWnd()
{
    mWatchdogOff = true;
    FreeReplyBuffers();
    EmptyTempMedia();
    mAllClasses.DeleteAll();
    mLearnerClasses.DeleteAll();
    if (mHasConnection)
        OnLogout();
    mHasConnection = false;
    FreeReplyBuffers();
}

bool WebClientWnd::CreateClient(CWnd* parent)
{
    const char* cls =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW), ::GetStockObject(LTGRAY_BRUSH));
    return CreateEx(0, cls, nullptr, WS_CHILD, RECT{10, 10, 100, 200}, parent ? parent->m_hWnd : HWND(),
                    IDC_WEB_CLIENT) != FALSE;
}

BOOL WebClientWnd::DestroyWindow()
{
    FreeReplyBuffers();
    return CWnd::DestroyWindow();
}

WebClientWnd::InterfaceLanguage WebClientWnd::GetInterfaceLanguage() const
{
    return {InterfaceLanguageCode(), GetResourceLanguageId()};
}

void WebClientWnd::OpenHelp(int topic) const
{
    if (mHelpOpener)
        mHelpOpener(topic);
}

std::string WebClientWnd::UserIniPath() const { return GetAppDirectory() + kUserIniName; }

// ---- Set-up ----

bool WebClientWnd::Connect(TitleList* catalog, std::string_view userName, std::string_view password,
                           std::string_view server, std::string_view proxyName, std::string_view languagePair)
{
    mCatalog = catalog;
    mHeaderQueue.clear();
    ClearBodyQueue();
    mPort = 0;
    mHost.clear();
    mLanguagePair = std::string(languagePair.substr(0, 4));
    mUserName = std::string(userName);
    mUserEncoded = UrlEncode(userName);
    mPasswordEncoded = UrlEncode(password);
    const web::ServerAddress address = web::ParseServerAddress(server);
    mHost = address.host;
    mPort = address.port;
    mHttps = address.https;
    mProxyName = std::string(proxyName);
    if (!mSessionOpen) {
        mConnected = false;
        OpenInternetSession();
    }
    if (!mConnected)
        return false;
    // Moved from a temporary: assigning the C string, GCC 12 at -O3 warns of an overlapping copy
    // that cannot happen (-Wrestrict).
    if (const char* locale = LocaleOfLanguage(GetInterfaceLanguage().code))
        mLocale = std::string(locale);
    return true;
}

// The Internet session: the transport's settings from [@WebConnect] of the main INI file ("CAFile",
// "ConnectTimeoutMs", "IdleTimeoutMs", "ReplyTimeoutMs"), kept for the rest of the run. The proxy named by the latest
// Connect serves the connections made after it.
void WebClientWnd::OpenInternetSession()
{
    std::array<char, 4096> path{};
    if (ReadMainIniString("@WebConnect", "CAFile", path.data(), path.size()) && path[0]) {
        mSettings.caFile = path.data();
        if (mSettings.caFile.front() != '/')
            mSettings.caFile = GetAppDirectory() + mSettings.caFile;
    }
    int value = 0;
    if (ReadMainIniInt("@WebConnect", "ConnectTimeoutMs", value) && value > 0)
        mSettings.connectTimeoutMs = value;
    if (ReadMainIniInt("@WebConnect", "IdleTimeoutMs", value) && value > 0)
        mSettings.idleTimeoutMs = value;
    // A reply takes at most as long as the watchdog waits, unless set otherwise.
    mSettings.replyTimeoutMs = kWatchdogMs;
    if (ReadMainIniInt("@WebConnect", "ReplyTimeoutMs", value) && value > 0)
        mSettings.replyTimeoutMs = value;
    mSessionOpen = true;
    mConnected = true;
}

// A new connection to the server with the proxy credentials given so far.
bool WebClientWnd::ConnectToServer()
{
    mHasConnection = false;
    if (!mSessionOpen)
        return false;
    mTarget = {mHost, mPort, mHttps};
    mConnectionProxy = {mProxyName, mProxyUser, mProxyPassword};
    mHasConnection = true;
    return true;
}

// ---- Request engine ----

void WebClientWnd::QueueHeader(std::string_view text)
{
    if (!text.empty())
        mHeaderQueue.emplace_back(text);
}

int WebClientWnd::QueueBodyText(std::string_view text)
{
    if (mBodyLength < 0) {
        mRawBody.clear();
        mBodyLength = 0;
    }
    mBodyQueue.emplace_back(text);
    mBodyLength += static_cast<int>(text.size());
    return mBodyLength;
}

void WebClientWnd::SetRawBody(std::string body)
{
    mBodyQueue.clear();
    mRawBody = std::move(body);
    mBodyLength = -1;
}

void WebClientWnd::ClearBodyQueue()
{
    mBodyQueue.clear();
    mRawBody.clear();
    mBodyLength = 0;
}

void WebClientWnd::QueueSessionHeaders()
{
    if (!mCookie.empty())
        QueueHeader("Cookie: " + mCookie + "\r\n");
}

void WebClientWnd::FreeReplyBuffers()
{
    mReplyHeaders.clear();
    mReplyBody.clear();
    // The room of ordinary replies is kept for the next one; that of a large one is given back.
    if (mReplyBody.capacity() > kKeptReplyRoom)
        std::string().swap(mReplyBody);
}

std::string WebClientWnd::UrlEncode(std::string_view text) const
{
    UnicodeString wide;
    if (const ScriptConversion* conversion = FindConversionByLanguage(GetInterfaceLanguage().id)) {
        const std::string bytes(text);
        conversion->BytesToUnicode(bytes.c_str(), static_cast<uint32_t>(bytes.size()), wide);
    } else {
        for (char c : text)
            wide.AppendChar(static_cast<unsigned char>(c));
    }
    std::array<unsigned char, 128> utf8{};
    int32_t written = 0;
    ConvertUtf16ToUtf8(wide.GetData(), wide.GetData() + wide.GetLength(), utf8.data(), utf8.data() + utf8.size() - 1,
                       written);
    return web::PercentEncode(std::string_view(reinterpret_cast<const char*>(utf8.data()), written));
}

void WebClientWnd::StartWatchdog()
{
    if (mWatchdogOff || !::IsWindow(m_hWnd))
        return;
    KillTimer(kWatchdogTimer);
    SetTimer(kWatchdogTimer, kWatchdogMs);
}

void WebClientWnd::StopWatchdog()
{
    if (::IsWindow(m_hWnd))
        KillTimer(kWatchdogTimer);
}

// The body described for this request; the description serves one request only.
std::string WebClientWnd::TakeBody()
{
    std::string body;
    if (mBodyLength > 0) {
        body.reserve(static_cast<std::size_t>(mBodyLength));
        for (const std::string& text : mBodyQueue)
            body += text;
    } else if (mBodyLength < 0) {
        body = std::move(mRawBody);
    }
    mRawBody.clear();
    mBodyLength = 0;
    return body;
}

int WebClientWnd::SendRequest(std::string_view verb, std::string_view object)
{
    FreeReplyBuffers();
    mReplyTimedOut = false;
    StartWatchdog();
    if (!mSessionOpen || !mHasConnection) {
        mConnected = false;
        mHeaderQueue.clear();
        TakeBody();
        StopWatchdog();
        return 0;
    }
    QueueSessionHeaders();
    const int result = Exchange(verb, object, TakeBody());
    StopWatchdog();
    // The request held the program for the watchdog's whole time: its message is shown now, as
    // the timer could not be while the request waited.
    if (mReplyTimedOut)
        ReportLostServer();
    return result;
}

int WebClientWnd::Exchange(std::string_view verb, std::string_view object, const std::string& body)
{
    http::HttpConnection connection(mSettings);
    const int result = ExchangeOn(connection, verb, object, body);
    mReplyTimedOut = connection.DeadlinePassed();
    return result;
}

// The queued lines, the client line, the empty line and the body, and the reply.
int WebClientWnd::ExchangeOn(http::HttpConnection& connection, std::string_view verb, std::string_view object,
                             const std::string& body)
{
    std::vector<std::string> lines = std::move(mHeaderQueue);
    mHeaderQueue.clear();
    lines.emplace_back("client=Sg\r\n");

    if (const int opened = connection.Open(mTarget, mConnectionProxy))
        return opened == 401 ? 407 : opened;
    std::string request;
    if (const int built = connection.BuildRequestHead(verb, object, lines, request))
        return built;
    request += body;
    if (const int written = connection.Write(request))
        return written;
    std::string head;
    if (const int read = connection.ReadHead(head))
        return read;
    const int status = web::ParseStatusLine(head);
    if (status < 0)
        return http::kErrorInvalidServerResponse;
    if (status == 401 || status == 407)
        return 407;
    mReplyHeaders = std::move(head);
    if (status != 200)
        return status;

    int read = 0;
    if (mFixedBodyLength > 0) {
        read = connection.ReadBodyUpTo(static_cast<std::size_t>(mFixedBodyLength), mReplyBody);
    } else {
        long length = 0;
        const std::string value = GetReplyHeader("Content-Length:");
        if (!value.empty() && !web::ParseContentLength(value, web::kMaxContentLength, length)) {
            mReplyHeaders.clear();
            return http::kErrorInvalidServerResponse;
        }
        read = connection.ReadBody(static_cast<std::size_t>(length), mReplyBody);
    }
    if (read) {
        FreeReplyBuffers();
        return read;
    }
    return 200;
}

// ---- Messages ----

void WebClientWnd::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    ReportLostServer();
}

void WebClientWnd::ReportLostServer() { ::MessageBox(m_hWnd, "Lost the Server", GetAppTitle().c_str(), MB_OK); }

LRESULT WebClientWnd::OnSetReplyWindow(WPARAM, LPARAM lParam)
{
    mReplyWindow = HWND{static_cast<uint32_t>(lParam)};
    return 1;
}

LRESULT WebClientWnd::OnSetSoundWindow(WPARAM, LPARAM lParam)
{
    mSoundWindow = HWND{static_cast<uint32_t>(lParam)};
    return 1;
}

LRESULT WebClientWnd::OnSetAuxWindow(WPARAM, LPARAM lParam)
{
    mAuxWindow = HWND{static_cast<uint32_t>(lParam)};
    return 1;
}
