// The HTTP transport that stands where the Windows HTTP client stood. One HttpConnection carries
// one request: libcurl opens it (directly or through an HTTP proxy, in plain text or TLS with the
// peer always verified) and stops there, so the caller writes the request's bytes itself, header
// lines of any form included, and reads the reply's head and body as they arrive. Every failure
// of the transport is a number of 12000 and above, as the program's callers expect; a proxy that
// refuses to open a tunnel gives its own status. Proxy credentials go only to the proxy, as
// Proxy-Authorization. Blocking, for the one thread that makes requests, within the settings'
// limits: a reply that comes too slowly ends with kErrorTimeout. A reply's time is a whole, from
// the request's first byte to the body's end (platform/net/ReplyDeadline.h).
#pragma once

#include "platform/net/ReplyDeadline.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

// Transport failures, with the numbers the program knows them by.
constexpr int kErrorTimeout = 12002;
constexpr int kErrorInvalidUrl = 12005;
constexpr int kErrorNameNotResolved = 12007;
constexpr int kErrorCannotConnect = 12029;
constexpr int kErrorConnectionAborted = 12030;
constexpr int kErrorInvalidCa = 12045;
constexpr int kErrorInvalidServerResponse = 12152;
constexpr int kErrorInvalidHeader = 12153;
constexpr int kErrorSecureFailure = 12175;

// True for the numbers above and any other transport failure.
constexpr bool IsTransportError(int result) { return result >= 12000; }

// The agent name sent with every request.
constexpr const char* kAgentName = "MeridianTongues";
// The largest reply head read (status line and header lines).
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

struct HttpSettings {
    std::string caFile;  // certificates trusted for https; empty: the system's store
    long connectTimeoutMs = 15000;
    long idleTimeoutMs = 30000;  // the longest wait for the next bytes of a reply
    // The longest a reply may take, from the request's first byte written to the body's end: this
    // base, grown by an announced body length at the minimum rate, within the ceiling.
    long replyTimeoutMs = 30000;
    long minReplyBytesPerSecond = 8192;
    long replyCeilingMs = 180000;
};

struct HttpTarget {
    std::string host;
    int port = 0;
    bool https = false;
};

// An HTTP proxy ("host:port", optionally after "http://"; empty for a direct connection) and the
// credentials it is given.
struct HttpProxy {
    std::string address;
    std::string user;
    std::string password;
};

class HttpConnection {
public:
    explicit HttpConnection(const HttpSettings& settings);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Connects (and, for https through a proxy, opens the tunnel with the proxy's credentials).
    // Returns 0, a transport error, or the status with which the proxy refused the tunnel.
    int Open(const HttpTarget& target, const HttpProxy& proxy);

    // The head of a request on this connection into `head`: the request line (with the absolute
    // URI through a plain proxy), Host, the agent name, Proxy-Authorization when a plain proxy has
    // credentials, the caller's lines exactly as given, then the empty line. Each line must end in
    // CR LF and hold no other CR, LF or NUL; the object must hold no blank or control character.
    // Returns 0, kErrorInvalidUrl or kErrorInvalidHeader.
    int BuildRequestHead(std::string_view verb, std::string_view object, const std::vector<std::string>& lines,
                         std::string& head) const;

    // Writes every byte: 0 or a transport error.
    int Write(std::string_view bytes);
    // Reads the reply's head up to and including its empty line into `head`: 0, kErrorTimeout,
    // kErrorConnectionAborted when the reply ends first, kErrorInvalidServerResponse when the head
    // exceeds kMaxHeadBytes.
    int ReadHead(std::string& head);
    // Reads exactly `length` bytes of body into `body` (whose room is reused), the reply's time
    // grown for them: 0, or kErrorConnectionAborted when the reply ends short.
    int ReadBody(std::size_t length, std::string& body);
    // Reads the body until the reply ends or `limit` bytes are read, with time for `limit`.
    int ReadBodyUpTo(std::size_t limit, std::string& body);
    // Whether the reply's time ran out (the call then answered kErrorTimeout).
    bool DeadlinePassed() const { return mDeadlinePassed; }

private:
    struct Handle;
    int Receive(std::string& into, std::size_t want);
    // Waits until the socket is ready; false when the idle limit or the reply's time ran out.
    bool WaitSocket(short events);
    void StartDeadline();

    HttpSettings mSettings;
    HttpTarget mTarget;
    HttpProxy mProxy;
    std::unique_ptr<Handle> mHandle;
    std::string mPending;  // bytes read beyond the head
    std::string mScratch;  // one read's bytes
    bool mEnded = false;   // the peer closed the connection
    bool mDeadlinePassed = false;
    net::ReplyDeadline mDeadline;
};

// "Basic " and the base64 form of "user:password".
std::string BasicCredentials(std::string_view user, std::string_view password);

}  // namespace platform::http
