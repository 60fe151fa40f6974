/*
 * Carries one HTTP exchange over a connection that libcurl makes and, for https, encrypts. Open
 * checks the target and proxy and has libcurl connect without sending a request; BuildRequestHead
 * composes the head as text and Write sends it. ReadHead then cuts the reply's head out of
 * mPending, and a body read starts with the bytes left there. Sending and receiving both try
 * libcurl first and sleep in WaitSocket only when it has to wait, under one deadline for the whole
 * exchange.
 */
#include "platform/http/HttpConnection.h"

#include "platform/module/Backend.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace platform::http {

namespace {

// Also the most that one Receive call can append, since mScratch has this size.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kLargestReserve = 16 * 1024 * 1024;

// libcurl's functions that the transport calls. The library is loaded, and initialised, when
// the first connection opens: a start of the program that makes no request loads none of it
// and its two dozen dependencies.
struct CurlLibrary {
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    // Variadic, so no argument is converted to the type libcurl expects: numeric options must be
    // passed as long, hence 1L and the casts in Open.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLcode (*easySend)(CURL*, const void*, size_t, size_t*) = nullptr;
    CURLcode (*easyRecv)(CURL*, void*, size_t, size_t*) = nullptr;
};

// The loaded library, or null when it cannot be loaded (the reason goes to stderr once).
const CurlLibrary* Curl()
{
    // Initialised once, even with several threads calling; a failure is kept as null and not tried
    // again.
    static const CurlLibrary* const loaded = []() -> const CurlLibrary* {
        static CurlLibrary curl;
        // The shared library's stable name (its ABI has been version 4 since 2006); it stays
        // loaded for the life of the process.
        void* library = OpenSystemLibrary("libcurl.so.4");
        CURLcode (*globalInit)(long) = nullptr;
        const bool resolved = library && ResolveFunction(library, "curl_global_init", globalInit) &&
                              ResolveFunction(library, "curl_easy_init", curl.easyInit) &&
                              ResolveFunction(library, "curl_easy_cleanup", curl.easyCleanup) &&
                              ResolveFunction(library, "curl_easy_setopt", curl.easySetopt) &&
                              ResolveFunction(library, "curl_easy_perform", curl.easyPerform) &&
                              ResolveFunction(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                              ResolveFunction(library, "curl_easy_send", curl.easySend) &&
                              ResolveFunction(library, "curl_easy_recv", curl.easyRecv);
        if (!resolved) {
            // dlerror clears the message as it returns it, so it is called once and its result
            // kept.
            const char* reason = dlerror();
            std::fprintf(stderr, "no HTTP connections: %s\n", reason ? reason : "libcurl.so.4");
            return nullptr;
        }
        // Runs inside the one-time initialisation, so before any easy handle exists.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &curl;
    }();
    return loaded;
}

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// A host name or an IPv4 address, or an IPv6 address in brackets: nothing that could change the
// meaning of the URL it goes into.
bool IsValidHost(std::string_view host)
{
    if (host.empty())
        return false;
    if (host.front() == '[') {
        // "[]" is refused here: brackets need at least one character between them.
        if (host.size() < 3 || host.back() != ']')
            return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!(IsHostCharacter(c) || c == ':'))
                return false;
        return true;
    }
    for (char c : host)
        if (!IsHostCharacter(c))
            return false;
    return true;
}

// "host" or "host:port" with a valid host and a port of digits.
bool IsValidProxyAddress(std::string_view address)
{
    std::string_view host = address;
    const std::size_t bracket = address.rfind(']');
    const std::size_t colon = address.rfind(':');
    // A colon inside brackets belongs to the IPv6 address. In "[::1]" the last colon (2) precedes
    // the bracket (4), so all of it is host; in "[::1]:8080" the colon (5) follows it and "8080"
    // is the port.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = address.substr(0, colon);
        const std::string_view port = address.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        for (char c : port)
            if (c < '0' || c > '9')
                return false;
    }
    return IsValidHost(host);
}

// An inner line break would start a further header line: "A: 1\r\nB: 2\r\n" is refused at its
// first CR. The length test comes first so that size() - 2 cannot wrap.
bool IsValidLine(std::string_view line)
{
    if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n")
        return false;
    for (char c : line.substr(0, line.size() - 2))
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// A blank would end the target early in the request line.
bool IsValidObject(std::string_view object)
{
    if (object.empty() || object.front() != '/')
        return false;
    for (char c : object) {
        // Unsigned, or bytes from 0x80 up could be negative and fail the control character test;
        // they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool IsValidVerb(std::string_view verb)
{
    if (verb.empty())
        return false;
    for (char c : verb)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

// Folds libcurl's codes into the numbers callers know; a code without a case of its own, such as
// CURLE_RECV_ERROR, counts as an aborted connection.
int MapCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kErrorInvalidUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT: return kErrorCannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return kErrorTimeout;
    case CURLE_PEER_FAILED_VERIFICATION: return kErrorInvalidCa;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return kErrorSecureFailure;
    default: return kErrorConnectionAborted;
    }
}

// Three bytes become four digits: "Man" gives "TWFu". A short tail is padded: "Ma" gives "TWE="
// and "M" gives "TQ==".
std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep a byte above 0x7F from being sign-extended over its neighbours' bits.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace

// Owns the easy handle. The socket belongs to libcurl, which closes it in the cleanup, so it is
// not closed here.
struct HttpConnection::Handle {
    CURL* curl = nullptr;
    // Stays bad until Open has fully succeeded; Write and Receive refuse to work until then.
    curl_socket_t socket = CURL_SOCKET_BAD;
    ~Handle()
    {
        if (curl)
            Curl()->easyCleanup(curl);
    }
};

// User "a" with password "b" gives "Basic YTpi".
std::string BasicCredentials(std::string_view user, std::string_view password)
{
    std::string pair(user);
    pair += ':';
    pair += password;
    return "Basic " + Base64(pair);
}

HttpConnection::HttpConnection(const HttpSettings& settings) : mSettings(settings) {}

// Defined here, where Handle is complete, as the unique_ptr's deleter requires.
HttpConnection::~HttpConnection() = default;

// Checks its input before loading libcurl. It does not reset mPending, mEnded or the deadline, so
// another request needs a new object.
int HttpConnection::Open(const HttpTarget& target, const HttpProxy& proxy)
{
    mTarget = target;
    mProxy = proxy;
    constexpr std::string_view kProxyScheme = "http://";
    // The bare address is kept because the prefix is added again for libcurl below.
    if (mProxy.address.compare(0, kProxyScheme.size(), kProxyScheme) == 0)
        mProxy.address.erase(0, kProxyScheme.size());
    if (!IsValidHost(target.host) || target.port <= 0 || target.port > 65535)
        return kErrorInvalidUrl;
    if (!mProxy.address.empty() && !IsValidProxyAddress(mProxy.address))
        return kErrorInvalidUrl;

    const CurlLibrary* library = Curl();
    if (!library)
        return kErrorCannotConnect;
    // Stored before anything can fail, so an early return leaves the cleanup to the destructor.
    mHandle = std::make_unique<Handle>();
    mHandle->curl = library->easyInit();
    CURL* curl = mHandle->curl;
    if (!curl)
        return kErrorConnectionAborted;
    const auto setopt = library->easySetopt;

    // Only scheme, host and port matter here; the real object goes into the request head.
    const std::string url =
        std::string(target.https ? "https://" : "http://") + target.host + ":" + std::to_string(target.port) + "/";
    setopt(curl, CURLOPT_URL, url.c_str());
    setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // easyPerform stops after connecting, including any tunnel and TLS handshake. easySend and
    // easyRecv need a connection made this way.
    setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, mSettings.connectTimeoutMs);
    // Reaches a proxy in the tunnel request; BuildRequestHead writes the agent name for the
    // request itself.
    setopt(curl, CURLOPT_USERAGENT, kAgentName);
    // Peers are always verified; a configured certificate file is the only trust there is.
    setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names this host.
    setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mSettings.caFile.empty()) {
        setopt(curl, CURLOPT_CAINFO, mSettings.caFile.c_str());
        // Otherwise certificates from libcurl's default folder could be accepted as well.
        setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // An empty proxy also keeps libcurl from taking one from the environment.
    const std::string proxyUrl = mProxy.address.empty() ? std::string() : "http://" + mProxy.address;
    setopt(curl, CURLOPT_PROXY, proxyUrl.c_str());
    // Only a tunnel needs libcurl to send credentials. For plain http they go into the request
    // head.
    if (!mProxy.address.empty() && target.https) {
        setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (!mProxy.user.empty() || !mProxy.password.empty()) {
            setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            setopt(curl, CURLOPT_PROXYUSERNAME, mProxy.user.c_str());
            setopt(curl, CURLOPT_PROXYPASSWORD, mProxy.password.c_str());
        }
    }

    const CURLcode code = library->easyPerform(curl);
    if (code != CURLE_OK) {
        long connectCode = 0;
        library->easyGetinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        // A proxy's refusal, say 407, is returned as it is. Code 0 (no proxy answer) and 2xx
        // (tunnel opened, later step failed) fall through to the mapping.
        if (connectCode >= 100 && connectCode <= 999 && connectCode / 100 != 2)
            return static_cast<int>(connectCode);
        return MapCurlError(code);
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    // The socket serves only for waiting; bytes must pass through libcurl, which holds the TLS
    // state.
    if (library->easyGetinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD)
        return kErrorConnectionAborted;
    mHandle->socket = socket;
    return 0;
}

// All input is checked before the first append, so a refused request leaves `head` empty.
int HttpConnection::BuildRequestHead(std::string_view verb, std::string_view object,
                                     const std::vector<std::string>& lines, std::string& head) const
{
    head.clear();
    if (!IsValidVerb(verb) || !IsValidObject(object))
        return kErrorInvalidUrl;
    for (const std::string& line : lines)
        if (!IsValidLine(line))
            return kErrorInvalidHeader;

    // https on 443 sends just the host; https on 8443, or http on 443, adds the port.
    const bool defaultPort = mTarget.port == (mTarget.https ? 443 : 80);
    const std::string hostPort = defaultPort ? mTarget.host : mTarget.host + ":" + std::to_string(mTarget.port);
    // Through a tunnel the target reads the head, so it gets the plain object and must not see the
    // proxy's credentials.
    const bool plainProxy = !mProxy.address.empty() && !mTarget.https;

    head.append(verb).append(" ");
    if (plainProxy)
        head.append("http://").append(hostPort);
    // Version 1.0 rules out a chunked reply, which the body readers do not decode.
    head.append(object).append(" HTTP/1.0\r\n");
    head.append("Host: ").append(hostPort).append("\r\n");
    head.append("User-Agent: ").append(kAgentName).append("\r\n");
    if (plainProxy && (!mProxy.user.empty() || !mProxy.password.empty()))
        head.append("Proxy-Authorization: ").append(BasicCredentials(mProxy.user, mProxy.password)).append("\r\n");
    for (const std::string& line : lines)
        head += line;
    head += "\r\n";
    return 0;
}

void HttpConnection::StartDeadline()
{
    mDeadline.Start({mSettings.replyTimeoutMs, mSettings.minReplyBytesPerSecond, mSettings.replyCeilingMs});
}

// Both limits return false and become kErrorTimeout; only the overall deadline sets
// mDeadlinePassed, which lets a caller tell them apart.
bool HttpConnection::WaitSocket(short events)
{
    if (!mDeadline.Started())
        StartDeadline();
    switch (net::WaitForSocket(mHandle->socket, events, mDeadline, mSettings.idleTimeoutMs)) {
    case net::SocketWait::Ready: return true;
    case net::SocketWait::Idle: return false;
    case net::SocketWait::TimeUp: break;
    }
    mDeadlinePassed = true;
    return false;
}

// libcurl may take only part: if 40 of 100 bytes go out, the loop carries on with the other 60.
int HttpConnection::Write(std::string_view bytes)
{
    if (!mHandle || mHandle->socket == CURL_SOCKET_BAD)
        return kErrorConnectionAborted;
    // The reply's time runs from the request's first byte.
    if (!mDeadline.Started())
        StartDeadline();
    while (!bytes.empty()) {
        std::size_t sent = 0;
        const CURLcode code = Curl()->easySend(mHandle->curl, bytes.data(), bytes.size(), &sent);
        if (code == CURLE_AGAIN) {
            if (!WaitSocket(POLLOUT))
                return kErrorTimeout;
            continue;
        }
        if (code != CURLE_OK)
            return kErrorConnectionAborted;
        bytes.remove_prefix(sent);
    }
    return 0;
}

// Appends up to `want` bytes to `into`; sets mEnded when the peer has closed.
int HttpConnection::Receive(std::string& into, std::size_t want)
{
    if (!mHandle || mHandle->socket == CURL_SOCKET_BAD)
        return kErrorConnectionAborted;
    if (mScratch.size() < kReadChunk)
        mScratch.resize(kReadChunk);
    // `want` must not be 0, since a read of no bytes counts as the peer's close; both callers ask
    // for at least one.
    want = std::min(want, mScratch.size());
    for (;;) {
        std::size_t got = 0;
        // Read before waiting: libcurl may already hold decrypted bytes while the socket itself
        // shows nothing to read.
        const CURLcode code = Curl()->easyRecv(mHandle->curl, mScratch.data(), want, &got);
        if (code == CURLE_OK) {
            into.append(mScratch.data(), got);
            // A close is not an error here; the callers decide whether it came too early.
            if (got == 0)
                mEnded = true;
            return 0;
        }
        if (code != CURLE_AGAIN)
            return kErrorConnectionAborted;
        if (!WaitSocket(POLLIN))
            return kErrorTimeout;
    }
}

int HttpConnection::ReadHead(std::string& head)
{
    head.clear();
    std::size_t searched = 0;
    for (;;) {
        // Searching before the mEnded test still finds a head that arrived just before the close.
        const std::size_t end = mPending.find("\r\n\r\n", searched);
        if (end != std::string::npos && end + 4 <= kMaxHeadBytes) {
            head = mPending.substr(0, end + 4);
            // Bytes after the empty line stay for the body read.
            mPending.erase(0, end + 4);
            return 0;
        }
        if (mPending.size() >= kMaxHeadBytes)
            return kErrorInvalidServerResponse;
        if (mEnded)
            return kErrorConnectionAborted;
        // Steps back three bytes because the terminator may be split between reads: with 100 bytes
        // pending, the next search starts at 97.
        searched = mPending.size() < 3 ? 0 : mPending.size() - 3;
        if (const int result = Receive(mPending, kReadChunk))
            return result;
    }
}

// When the reply ends short, `body` keeps what came: 60 of 100 bytes leave 60 and
// kErrorConnectionAborted.
int HttpConnection::ReadBody(std::size_t length, std::string& body)
{
    if (const int result = ReadBodyUpTo(length, body))
        return result;
    return body.size() == length ? 0 : kErrorConnectionAborted;
}

// An early end still returns 0, so the body's size tells how much came.
int HttpConnection::ReadBodyUpTo(std::size_t limit, std::string& body)
{
    body.clear();
    // Room for what is announced, but not for more than a reply plausibly brings at once.
    body.reserve(std::min(limit, kLargestReserve));
    // Bytes beyond the limit are dropped: with limit 10 and 25 pending, 10 are taken and 15
    // discarded.
    body.append(mPending, 0, std::min(limit, mPending.size()));
    mPending.clear();
    // A long body has time for its length, at the minimum rate, within the ceiling.
    mDeadline.Announce(limit);
    // Asking only for the remainder keeps the body from exceeding the limit.
    while (body.size() < limit && !mEnded) {
        if (const int result = Receive(body, limit - body.size()))
            return result;
    }
    return 0;
}

}  // namespace platform::http
