/*
 * Runs a small HTTP server on the loopback interface for tests, plain or over TLS, which can also
 * act as a proxy. One thread takes connections in turn: it reads one request, records it, answers
 * and closes. Serve() picks the source of the answer: the proxy code, a scripted reply or the
 * servlets. The test's thread sets replies, users and classes and reads the recorded requests
 * while the server runs, so mMutex guards that state. The destructor ends the thread through a
 * pipe that is polled together with the sockets.
 */
#include "tools/protocolserver/ProtocolServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace webtest {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can have.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The bytes belong to the BIO, so they are copied out before the caller frees it.
std::string Pem(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The context takes its own references to the certificate and the key, so the local ones are freed
// here. The caller owns the context and frees it with SSL_CTX_free.
SSL_CTX* MakeServerContext(const TestCertificate& certificate)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certBio =
        BIO_new_mem_buf(certificate.certificatePem.data(), static_cast<int>(certificate.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(certificate.keyPem.data(), static_cast<int>(certificate.keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(context, cert);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    return context;
}

// Gives a connected socket that the caller must close, or -1 when nothing accepts on the port.
int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error; without it SIGPIPE would end the whole test process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The search starts at the first line end, so the request line is skipped. The key must be given
// in lower case, as the header's name is lowered before the comparison. A missing header and an
// empty one both give an empty string.
std::string HeaderValue(const std::string& head, const std::string& lowerKey)
{
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos && start + 2 < head.size()) {
        start += 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == lowerKey) {
            std::size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            return line.substr(value);
        }
        start = end;
    }
    return {};
}

// Each extra header must bring its own "\r\n", because Content-Length follows directly.
// Misstated() relies on the exact spelling "Content-Length: " used here.
std::string Reply(int status, const std::string& body, const std::string& extraHeaders = "")
{
    return "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: text/plain; charset=utf-8\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

// Makes a self-signed certificate with a fresh key and returns both as PEM text. Everything is set
// before X509_sign, because the signature covers the fields and a later change would make it
// invalid.
TestCertificate TestCertificate::Make()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 version 3, the one that allows extensions such as
    // the alternative names below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()) ^ static_cast<long>(::time(nullptr)));
    // Starting an hour in the past keeps the certificate valid for a client whose clock is a
    // little behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients match the host they connect to against these names, so both ways of naming the
    // loopback host are listed.
    if (X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")) {
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
    }
    X509_sign(cert, key, EVP_sha256());

    TestCertificate result;
    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    result.certificatePem = Pem(certBio);
    BIO* keyBio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key's PEM is not encrypted and MakeServerContext can read it
    // without a password.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    result.keyPem = Pem(keyBio);
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return result;
}

ScriptedReply ScriptedReply::Status(int status, const std::string& body) { return Raw(Reply(status, body)); }

// One accepted connection, plain or TLS.
struct ProtocolServer::Connection {
    // The connection owns its socket and closes it at the end; stopFd is the server's pipe and is
    // merely watched.
    int fd = -1;
    SSL* ssl = nullptr;
    int stopFd = -1;

    // The TLS close notice has to go out while the socket is still open. ServeScripted frees ssl
    // beforehand when the notice must be left out.
    ~Connection()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Waits until the client sends something or goes away, or the server stops.
    bool Wait() const
    {
        // Bytes that OpenSSL has already decrypted no longer show on the socket, so poll could
        // wait forever although there is data to read.
        if (ssl && SSL_pending(ssl) > 0)
            return true;
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0)
            return false;
        // A stop wins even when the client has sent data too. The stop byte is not read from the
        // pipe, so every later wait sees it as well.
        return fds[1].revents == 0;
    }
    // Waits `ms`; false when the client went away or the server stops meanwhile.
    bool Pause(int ms) const
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // Zero means that the time ran out with nothing happening, which is the normal pause.
        if (::poll(fds, 2, ms) == 0)
            return true;
        if (fds[1].revents != 0)
            return false;
        // The client wrote more or closed: a close ends the drip.
        char byte = 0;
        // Peeking tells a close (0) from more data (above 0) without taking the data away. With
        // unread data the pause ends early, but the drip goes on.
        return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    // Waiting first lets a stop interrupt a read that would otherwise block. A result of zero or
    // less means that there is nothing more to read: the client left, the read failed or the
    // server stops.
    long Read(char* buffer, std::size_t size)
    {
        if (!Wait())
            return -1;
        if (ssl)
            return SSL_read(ssl, buffer, static_cast<int>(size));
        return ::recv(fd, buffer, size, 0);
    }
    bool Write(const std::string& bytes)
    {
        if (!ssl)
            return WriteAll(fd, bytes);
        // SSL_write must not be called with no bytes, so an empty write counts as done.
        return bytes.empty() || SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
    }
    // A request's head and, by its Content-Length, its body; false when the client went away.
    bool ReadRequest(std::string& request)
    {
        request.clear();
        char buffer[16384];
        std::size_t headEnd;
        // The head may arrive in several pieces, and the last piece may already hold part of the
        // body, so the whole request is searched again after each read.
        while ((headEnd = request.find("\r\n\r\n")) == std::string::npos) {
            const long n = Read(buffer, sizeof buffer);
            if (n <= 0)
                return false;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // The two extra bytes keep the line end of the last header and drop the blank line.
        const std::string length = HeaderValue(request.substr(0, headEnd + 2), "content-length");
        // Counts from the start of the request: with the blank line found at 100 and a
        // Content-Length of 20, 124 bytes are wanted. Without the header the request ends at the
        // blank line.
        const std::size_t want = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        while (request.size() < want) {
            const long n = Read(buffer, sizeof buffer);
            if (n <= 0)
                return false;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
};

// Decodes "%XX" escapes and copies all else, so "a%20b" becomes "a b" while a "+" stays a plus. An
// escape that is cut short or not hexadecimal, such as "%4" at the end, is kept as it stands.
std::string DecodeQueryValue(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "/servlet/User?login&username=ann" gives "login" with an empty value and "username" with "ann";
// AnswerUser tests such bare words by their presence. Values are decoded but keys are not, and the
// last of several equal keys wins. A part is split at its first "=", so later ones stay in the
// value.
std::map<std::string, std::string> ParseQuery(const std::string& object)
{
    std::map<std::string, std::string> query;
    const std::size_t mark = object.find('?');
    if (mark == std::string::npos)
        return query;
    std::size_t start = mark + 1;
    while (start <= object.size()) {
        std::size_t end = object.find('&', start);
        if (end == std::string::npos)
            end = object.size();
        const std::string part = object.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos)
            query[part] = "";
        else
            query[part.substr(0, equals)] = DecodeQueryValue(part.substr(equals + 1));
        start = end + 1;
    }
    return query;
}

// Port 0 in the zeroed address makes the system pick a free port. Closing the socket leaves the
// number with no listener, so a connection to it should be refused; nothing reserves it
// afterwards.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The socket listens and mPort is known before the constructor returns, so a client can connect at
// once. The thread starts last because Run() uses the socket, the pipe and the TLS context without
// further checks.
ProtocolServer::ProtocolServer(Mode mode, const TestCertificate* tls) : mMode(mode)
{
    if (tls)
        mSslContext = MakeServerContext(*tls);
    mListen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, so the system chooses a free one and servers can run side by side;
    // getsockname then tells which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(mListen, 16) != 0)
        throw std::runtime_error("test server: cannot listen on the loopback interface");
    socklen_t size = sizeof address;
    ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
    mPort = ntohs(address.sin_port);
    if (::pipe(mStopPipe) != 0)
        throw std::runtime_error("test server: no pipe");
    mThread = std::thread([this] { Run(); });
}

// The order matters: the byte wakes the thread out of poll, join waits until it has left the
// current connection, and then the descriptors and the context it was using can go.
ProtocolServer::~ProtocolServer()
{
    const char stop = 1;
    (void)!::write(mStopPipe[1], &stop, 1);
    mThread.join();
    ::close(mListen);
    ::close(mStopPipe[0]);
    ::close(mStopPipe[1]);
    if (mSslContext)
        SSL_CTX_free(static_cast<SSL_CTX*>(mSslContext));
}

// Queued replies are used up one a request, in the order they were added, and come before any
// other kind of reply.
void ProtocolServer::Script(const ScriptedReply& reply)
{
    std::lock_guard lock(mMutex);
    mScript.push_back(reply);
}

// Replaces an earlier standing reply. It answers whenever the queue is empty, until
// AnswerNormally() removes it.
void ProtocolServer::AnswerAlways(const ScriptedReply& reply)
{
    std::lock_guard lock(mMutex);
    mAlways = std::make_unique<ScriptedReply>(reply);
}

// Replies still queued by Script() are kept and will be given first.
void ProtocolServer::AnswerNormally()
{
    std::lock_guard lock(mMutex);
    mAlways.reset();
    mObjectReplies.clear();
}

// The prefix is compared with the request line from its second word on. When several prefixes
// match, the one added first is used, so a more specific prefix must be added before a general
// one.
void ProtocolServer::AnswerObjectAlways(const std::string& objectPrefix, const ScriptedReply& reply)
{
    std::lock_guard lock(mMutex);
    mObjectReplies.emplace_back(objectPrefix, reply);
}

// Returns a copy, since the server's thread may add a request as soon as the lock is released.
std::vector<std::string> ProtocolServer::Requests() const
{
    std::lock_guard lock(mMutex);
    return mRequests;
}

void ProtocolServer::ClearRequests()
{
    std::lock_guard lock(mMutex);
    mRequests.clear();
}

// Compared with the whole value of the Proxy-Authorization header, so it must include the scheme
// word. An empty string turns the check off.
void ProtocolServer::RequireProxyCredentials(const std::string& basicCredentials)
{
    std::lock_guard lock(mMutex);
    mRequiredProxyCredentials = basicCredentials;
}

// Adding a name that exists replaces its password and classes.
void ProtocolServer::AddUser(const std::string& name, const std::string& password, std::vector<std::string> classes)
{
    std::lock_guard lock(mMutex);
    mUsers[name] = ServerUser{password, std::move(classes)};
}

// An unknown name gives an empty user; HasUser() tells the two cases apart.
ServerUser ProtocolServer::User(const std::string& name) const
{
    std::lock_guard lock(mMutex);
    const auto it = mUsers.find(name);
    return it == mUsers.end() ? ServerUser{} : it->second;
}

bool ProtocolServer::HasUser(const std::string& name) const
{
    std::lock_guard lock(mMutex);
    return mUsers.count(name) != 0;
}

// Pairs of code and name, listed by the user servlet in this order.
void ProtocolServer::SetClasses(std::vector<std::pair<std::string, std::string>> classes)
{
    std::lock_guard lock(mMutex);
    mClasses = std::move(classes);
}

void ProtocolServer::Run()
{
    // Connections are served one after another, so a stalled or dripping reply holds up the next
    // client, which waits in the listen queue. The connection is closed at the end of each pass.
    for (;;) {
        pollfd fds[2] = {{mListen, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || fds[1].revents != 0)
            return;
        Connection connection;
        connection.fd = ::accept(mListen, nullptr, nullptr);
        connection.stopFd = mStopPipe[0];
        if (connection.fd < 0)
            continue;
        if (mSslContext) {
            connection.ssl = SSL_new(static_cast<SSL_CTX*>(mSslContext));
            SSL_set_fd(connection.ssl, connection.fd);
            // The handshake fails, for example, when the client rejects the certificate. OpenSSL
            // keeps errors per thread, so they are cleared lest they confuse the next connection.
            // Setting ssl to null keeps the destructor from shutting down and freeing it again.
            if (SSL_accept(connection.ssl) <= 0) {
                ERR_clear_error();
                SSL_free(connection.ssl);
                connection.ssl = nullptr;
                continue;
            }
        }
        Serve(connection);
    }
}

void ProtocolServer::Serve(Connection& connection)
{
    std::string request;
    if (!connection.ReadRequest(request))
        return;
    {
        // Recorded before the answer is sent, so a test that has its answer finds the request in
        // Requests(). A request that broke off is not recorded.
        std::lock_guard lock(mMutex);
        mRequests.push_back(request);
    }
    if (mMode == Mode::Proxy) {
        ServeProxy(connection, request);
        return;
    }
    // The reply is copied under the lock and sent after its release: a stall or drip may last long
    // and would block the test's own calls, and Answer() takes the lock itself.
    ScriptedReply scripted;
    bool isScripted = false;
    {
        std::lock_guard lock(mMutex);
        if (!mScript.empty()) {
            scripted = mScript.front();
            mScript.erase(mScript.begin());
            isScripted = true;
        } else if (mAlways) {
            scripted = *mAlways;
            isScripted = true;
        } else {
            // The object is the request line's second word.
            const std::size_t start = request.find(' ');
            const std::string object = start == std::string::npos ? "" : request.substr(start + 1);
            for (const auto& [prefix, reply] : mObjectReplies) {
                if (object.compare(0, prefix.size(), prefix) == 0) {
                    scripted = reply;
                    isScripted = true;
                    break;
                }
            }
        }
    }
    if (!isScripted) {
        connection.Write(Answer(request));
        return;
    }
    ServeScripted(connection, request, scripted);
}

namespace {

// A servlet's answer told as the scripted reply says: its Content-Length off by the lie, its body
// cut. The answer is the one Reply() makes.
std::string Misstated(const std::string& answer, const ScriptedReply& scripted)
{
    const std::size_t headEnd = answer.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return answer;
    std::string head = answer.substr(0, headEnd + 4);
    std::string body = answer.substr(headEnd + 4);
    const std::string key = "Content-Length: ";
    if (const std::size_t at = head.find(key); at != std::string::npos && scripted.lengthLie != 0) {
        const std::size_t end = head.find("\r\n", at);
        // The length is told from the full body, before the cut below: a body of 10 bytes with a
        // lie of 5 is announced as 15, and with -20 as 0. A cut alone therefore also leaves the
        // announced length too large.
        const long told = std::max(0L, static_cast<long>(body.size()) + scripted.lengthLie);
        head.replace(at + key.size(), end - at - key.size(), std::to_string(told));
    }
    // A negative keepBody leaves the body whole.
    if (scripted.keepBody >= 0 && static_cast<std::size_t>(scripted.keepBody) < body.size())
        body.resize(static_cast<std::size_t>(scripted.keepBody));
    return head + body;
}

}  // namespace

void ProtocolServer::ServeScripted(Connection& connection, const std::string& request, const ScriptedReply& scripted)
{
    if (scripted.stall) {
        char buffer[256];
        // Whatever the client still sends is dropped; the loop ends when it goes away or the
        // server stops.
        while (connection.Read(buffer, sizeof buffer) > 0) {}
        return;
    }
    std::string first = scripted.bytes;
    std::string drip = scripted.drip;
    if (scripted.servlet) {
        // The servlet really runs, so a login or a new user takes effect even when its answer is
        // then misstated or cut. The answer follows the scripted bytes, or the drip text when
        // there is a delay.
        const std::string answer = Misstated(Answer(request), scripted);
        (scripted.dripMs > 0 ? drip : first) += answer;
    }
    if (scripted.dripMs > 0) {
        if (!connection.Write(first))
            return;
        // A chunk of 0 would never move forward, so at least one byte goes out each time. Ten
        // bytes in chunks of 4 go out as 4, 4 and 2, with a pause after each.
        const std::size_t chunk = std::max<std::size_t>(1, scripted.dripChunk);
        for (std::size_t at = 0; at < drip.size(); at += chunk) {
            if (!connection.Write(drip.substr(at, chunk)) || !connection.Pause(scripted.dripMs))
                return;
        }
        return;
    }
    connection.Write(first);
    if (scripted.closeEarly && connection.ssl) {
        // Freeing the session leaves the socket open, and the destructor then closes it. The
        // client sees its connection end without the close notice, as if it had been cut off.
        SSL_free(connection.ssl);  // no TLS close: the connection just ends
        connection.ssl = nullptr;
    }
}

// Handles CONNECT as a tunnel and other verbs as one forwarded request. A refusal also ends the
// connection, so the client has to connect again to retry with credentials.
void ProtocolServer::ServeProxy(Connection& client, const std::string& request)
{
    std::string required;
    {
        std::lock_guard lock(mMutex);
        required = mRequiredProxyCredentials;
    }
    const std::size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    if (!required.empty() && HeaderValue(request, "proxy-authorization") != required) {
        client.Write("HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                     "Content-Length: 0\r\n\r\n");
        return;
    }
    const std::size_t firstBlank = line.find(' ');
    const std::size_t lastBlank = line.rfind(' ');
    const std::string verb = line.substr(0, firstBlank);
    // The target lies between the first and the last blank: "CONNECT localhost:4433 HTTP/1.0"
    // gives "localhost:4433".
    std::string target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    if (verb == "CONNECT") {
        const std::size_t colon = target.rfind(':');
        if (target.substr(0, colon) != "127.0.0.1" && target.substr(0, colon) != "localhost") {
            client.Write("HTTP/1.0 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        // Connected before the 200 is written, so the client can still be told with a 502 that the
        // origin does not answer.
        const int origin = ConnectLoopback(std::stoi(target.substr(colon + 1)));
        if (origin < 0) {
            client.Write("HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        client.Write("HTTP/1.0 200 Connection established\r\n\r\n");
        char buffer[16384];
        for (;;) {
            // Bytes are passed on unchanged in both directions, so TLS runs between client and
            // origin and what passes inside is not recorded here. The tunnel ends when either side
            // closes or the server stops.
            pollfd fds[3] = {{client.fd, POLLIN, 0}, {origin, POLLIN, 0}, {client.stopFd, POLLIN, 0}};
            if (::poll(fds, 3, -1) <= 0 || fds[2].revents != 0)
                break;
            if (fds[0].revents) {
                const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
                if (n <= 0 || !WriteAll(origin, std::string(buffer, static_cast<std::size_t>(n))))
                    break;
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(origin, buffer, sizeof buffer, 0);
                if (n <= 0 || !WriteAll(client.fd, std::string(buffer, static_cast<std::size_t>(n))))
                    break;
            }
        }
        ::close(origin);
        return;
    }
    // An absolute URI: forward to the origin in origin form, without the proxy's own header.
    const std::string prefix = "http://";
    if (target.compare(0, prefix.size(), prefix) != 0) {
        client.Write("HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    const std::size_t slash = target.find('/', prefix.size());
    const std::string authority = target.substr(prefix.size(), slash - prefix.size());
    const std::size_t colon = authority.rfind(':');
    // The host name is not used: the connection goes to the loopback interface at the port given,
    // or 80 without one. That lets a test ask for any host name.
    const int origin = ConnectLoopback(colon == std::string::npos ? 80 : std::stoi(authority.substr(colon + 1)));
    if (origin < 0) {
        client.Write("HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    std::string forwarded = verb + " " + target.substr(slash) + line.substr(lastBlank) + "\r\n";
    std::size_t start = lineEnd + 2;
    while (start < request.size()) {
        const std::size_t end = request.find("\r\n", start);
        const std::string header = request.substr(start, end + 2 - start);
        start = end + 2;
        // The blank line ends the headers; what follows is the body and is copied as it is, even
        // where it looks like a header.
        if (header == "\r\n") {
            forwarded += header + request.substr(start);
            break;
        }
        if (Lower(header).rfind("proxy-authorization:", 0) != 0)
            forwarded += header;
    }
    WriteAll(origin, forwarded);
    char buffer[16384];
    ssize_t n;
    // The end of the answer is known by the origin closing its connection, as this server does
    // after each reply.
    while ((n = ::recv(origin, buffer, sizeof buffer, 0)) > 0)
        client.Write(std::string(buffer, static_cast<std::size_t>(n)));
    ::close(origin);
}

std::string ProtocolServer::Answer(const std::string& request)
{
    const std::size_t firstBlank = request.find(' ');
    const std::size_t lineEnd = request.find("\r\n");
    // Searching backwards from the line end finds the blank before the HTTP version, so the object
    // is all that lies between.
    const std::size_t lastBlank = request.rfind(' ', lineEnd);
    const std::string object = request.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    if (object.rfind("/servlet/User?", 0) == 0) {
        const std::string cookie = HeaderValue(request.substr(0, request.find("\r\n\r\n") + 2), "cookie");
        // Held for the whole of AnswerUser(), which reads and changes users, classes and sessions.
        std::lock_guard lock(mMutex);
        return AnswerUser(ParseQuery(object), cookie);
    }
    const std::size_t headEnd = request.find("\r\n\r\n");
    const std::string body = headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4);
    // An empty result means that no servlet knows the object, which becomes a 404.
    if (const auto answer = mServlets.Answer(request.substr(0, firstBlank), object, body))
        return Reply(answer->status, answer->body);
    return Reply(404, "");
}

// The user servlet; the caller holds the lock.
std::string ProtocolServer::AnswerUser(const std::map<std::string, std::string>& query, const std::string& cookie)
{
    auto has = [&](const char* key) { return query.count(key) != 0; };
    auto value = [&](const char* key) {
        const auto it = query.find(key);
        return it == query.end() ? std::string() : it->second;
    };
    // With a null list each class is written; otherwise those whose code is in the list, in the
    // order of mClasses. A code that mClasses does not hold is left out.
    auto items = [&](const std::vector<std::string>* only) {
        std::string body;
        for (const auto& [code, name] : mClasses)
            if (!only || std::find(only->begin(), only->end(), code) != only->end())
                body += "<Code>" + code + "</Code><Name>" + name + "</Name>\r\n";
        return body;
    };
    const auto user = mUsers.find(value("username"));
    if (has("login")) {
        // 450: no such learner; 451: the password does not match.
        if (user == mUsers.end())
            return Reply(450, "");
        if (user->second.password != value("password"))
            return Reply(451, "");
        // The counter makes each session text unique. The same text is sent as the cookie and kept
        // as the key, so the client's Cookie header must equal it exactly to be recognised.
        const std::string session = "JSESSIONID=s" + std::to_string(++mSessionCounter);
        mSessions[session] = user->first;
        return Reply(200, "OK\r\n", "Set-Cookie: " + session + "; Path=/servlet\r\n");
    }
    if (has("logout")) {
        // Logging out with an unknown cookie removes nothing and still answers 200.
        mSessions.erase(cookie);
        return Reply(200, "");
    }
    if (has("new")) {
        // The name is taken.
        if (user != mUsers.end())
            return Reply(454, "");
        // Creating a user does not log in; the client needs a separate login to get a session.
        ServerUser added{value("password"), {}};
        if (has("userClass"))
            added.classes.push_back(value("userClass"));
        mUsers[value("username")] = added;
        return Reply(200, "");
    }
    if (has("getAllUserClasses"))
        return Reply(200, items(nullptr));
    // The commands above work without an existing user; from here on "user" is used directly, so
    // this check must stay in front of them.
    if (user == mUsers.end())
        return Reply(404, "");
    if (has("getUserClasses"))
        return Reply(200, items(&user->second.classes));
    if (has("changePassword")) {
        // The session must belong to the very user named in the query; being logged in as someone
        // else gives 403.
        const auto session = mSessions.find(cookie);
        if (session == mSessions.end() || session->second != user->first)
            return Reply(403, "");
        user->second.password = value("password");
        return Reply(200, "");
    }
    auto& classes = user->second.classes;
    if (has("addUserClass")) {
        // A class the user already has is not added twice, and the answer is 200 either way.
        if (std::find(classes.begin(), classes.end(), value("userClass")) == classes.end())
            classes.push_back(value("userClass"));
        return Reply(200, "");
    }
    if (has("removeUserClass")) {
        classes.erase(std::remove(classes.begin(), classes.end(), value("userClass")), classes.end());
        return Reply(200, "");
    }
    // The user exists, but the query holds none of the known commands.
    return Reply(400, "");
}

}  // namespace webtest
