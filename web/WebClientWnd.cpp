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
#include <chrono>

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
// "ConnectTimeoutMs", "IdleTimeoutMs", and the reply's time: "ReplyTimeoutMs", "MinReplyBytesPerSecond",
// "ReplyCeilingMs"), kept for the rest of the run. The proxy named by the latest Connect serves the
// connections made after it.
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
    // A reply takes at most as long as the watchdog waits, unless set otherwise; a long one more,
    // at the minimum rate, up to the ceiling.
    mSettings.replyTimeoutMs = kWatchdogMs;
    if (ReadMainIniInt("@WebConnect", "ReplyTimeoutMs", value) && value > 0)
        mSettings.replyTimeoutMs = value;
    if (ReadMainIniInt("@WebConnect", "MinReplyBytesPerSecond", value) && value > 0)
        mSettings.minReplyBytesPerSecond = value;
    if (ReadMainIniInt("@WebConnect", "ReplyCeilingMs", value) && value > 0)
        mSettings.replyCeilingMs = value;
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
    // The caller says what a failure means to the learner: the watchdog adds no second message.
    StopWatchdog();
    return result;
}

namespace {

// What one request needs, and what its reply gave.
struct ExchangeData {
    http::HttpSettings settings;
    http::HttpTarget target;
    http::HttpProxy proxy;
    std::string verb;
    std::string object;
    std::vector<std::string> lines;
    std::string body;
    int fixedBodyLength = 0;

    int result = 0;
    std::string head;       // kept when the status was read and is not 401 or 407
    std::string replyBody;  // the body of a 200 read whole
};

// The request's lines, the empty line and the body on a new connection, and the reply. It runs
// while the interface thread waits, so it touches nothing but `data`.
void ExchangeOnce(ExchangeData& data)
{
    http::HttpConnection connection(data.settings);
    if (const int opened = connection.Open(data.target, data.proxy)) {
        data.result = opened == 401 ? 407 : opened;
        return;
    }
    std::string request;
    if ((data.result = connection.BuildRequestHead(data.verb, data.object, data.lines, request)))
        return;
    request += data.body;
    if ((data.result = connection.Write(request)))
        return;
    std::string head;
    if ((data.result = connection.ReadHead(head)))
        return;
    const int status = web::ParseStatusLine(head);
    if (status < 0) {
        data.result = http::kErrorInvalidServerResponse;
        return;
    }
    if (status == 401 || status == 407) {
        data.result = 407;
        return;
    }
    data.head = std::move(head);
    data.result = status;
    if (status != 200)
        return;

    int read = 0;
    if (data.fixedBodyLength > 0) {
        read = connection.ReadBodyUpTo(static_cast<std::size_t>(data.fixedBodyLength), data.replyBody);
    } else {
        long length = 0;
        const std::string value = web::GetReplyHeader(data.head, "Content-Length:");
        if (!value.empty() && !web::ParseContentLength(value, web::kMaxContentLength, length)) {
            data.head.clear();
            data.result = http::kErrorInvalidServerResponse;
            return;
        }
        read = connection.ReadBody(static_cast<std::size_t>(length), data.replyBody);
    }
    if (read) {
        data.head.clear();
        data.replyBody.clear();
        data.result = read;
    }
}

}  // namespace

// The queued lines, the client line, the empty line and the body, and the reply.
int WebClientWnd::Exchange(std::string_view verb, std::string_view object, std::string body)
{
    ExchangeData data;
    data.settings = mSettings;
    data.target = mTarget;
    data.proxy = mConnectionProxy;
    data.verb = std::string(verb);
    data.object = std::string(object);
    data.lines = std::move(mHeaderQueue);
    mHeaderQueue.clear();
    data.lines.emplace_back("client=Sg\r\n");
    data.body = std::move(body);
    data.fixedBodyLength = mFixedBodyLength;
    WaitFor([&data] { ExchangeOnce(data); });
    mReplyHeaders = std::move(data.head);
    mReplyBody = std::move(data.replyBody);
    return data.result;
}

void WebClientWnd::WaitFor(const std::function<void()>& work)
{
    // The last request, as the client is destroyed with the program's windows, just waits.
    if (mWatchdogOff) {
        work();
        return;
    }
    const bool marksTask = ::IsWindow(m_hWnd);
    if (marksTask)
        KillTimer(kPleaseWaitTimer);
    if (!mTaskWaiting) {
        mTaskWaiting = true;
        mTaskSince = std::chrono::steady_clock::now();
    }
    platform::RunBusy(work, &mWaitNotice);
    // The task goes on until the program is back in its loop, where the timer ends it.
    if (marksTask)
        SetTimer(kPleaseWaitTimer, 1);
    else
        mTaskWaiting = false;
}

void WebClientWnd::ShowWaiting()
{
    const auto now = std::chrono::steady_clock::now();
    if (!mDialogs || now - mTaskSince < std::chrono::milliseconds(kPleaseWaitDelayMs))
        return;
    if (!mPleaseWaitShown) {
        mDialogs->ShowPleaseWait(*this);
        mPleaseWaitShown = true;
        mPleaseWaitForWaits = true;
        mPleaseWaitSince = mTaskSince;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - mPleaseWaitSince);
    mDialogs->ShowWaitedSeconds(static_cast<int>(waited.count()));
}

void WebClientWnd::EndTask()
{
    mTaskWaiting = false;
    if (mPleaseWaitForWaits)
        ClosePleaseWait();
}

// ---- Messages ----

void WebClientWnd::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id == kPleaseWaitTimer)
        EndTask();
    else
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
