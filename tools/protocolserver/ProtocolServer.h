// A protocol test server for the web client's tests, on the loopback interface. It answers the
// user servlet over a small state (learners, their passwords and language pairs, the sessions)
// and the title, media and list servlets over the state of ServletState.h,
// records the bytes of every request it receives, and on demand misbehaves: the next replies can
// be any bytes at all (a status, a redirect, a false Content-Length, garbage, a short body), a
// stall that never answers, bytes dripped slowly, or a close without a word, and the servlet's own
// answers can come slowly, cut short or with a Content-Length that lies. Started as an HTTP proxy it forwards
// absolute-URI requests and opens CONNECT tunnels, asking for credentials when told to. With TLS
// it serves a certificate made when the test runs. Each server runs on a thread of its own.
#pragma once

#include "tools/protocolserver/ServletState.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace webtest {

// A self-signed certificate for 127.0.0.1 and localhost, with its key, made at test time.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;
    static TestCertificate Make();
};

// What the server does with one request in place of the servlet's answer: bytes of its own, or
// the servlet's answer told wrongly (dripped, cut short, with a Content-Length that lies).
struct ScriptedReply {
    std::string bytes;        // written as they are
    bool stall = false;       // never answer; wait until the client gives up
    bool closeEarly = false;  // close without writing anything (after `bytes`, if any)
    std::string drip;         // after `bytes`, `dripChunk` bytes at a time, `dripMs` apart
    int dripMs = 0;
    std::size_t dripChunk = 1;
    // The servlet's own answer, then: dripped as above (dripMs > 0), its body cut after
    // `keepBody` bytes and the connection closed (>= 0), its Content-Length told `lengthLie`
    // bytes more (or fewer) than the body it sends.
    bool servlet = false;
    long keepBody = -1;
    long lengthLie = 0;

    static ScriptedReply Status(int status, const std::string& body = "");
    static ScriptedReply Raw(const std::string& bytes)
    {
        ScriptedReply reply;
        reply.bytes = bytes;
        return reply;
    }
    static ScriptedReply Stall()
    {
        ScriptedReply reply;
        reply.stall = true;
        return reply;
    }
    static ScriptedReply Close()
    {
        ScriptedReply reply;
        reply.closeEarly = true;
        return reply;
    }
    // `first` at once, then `drip` `chunk` bytes at a time, `everyMs` apart, until it runs out or
    // the client goes away.
    static ScriptedReply Drip(const std::string& drip, int everyMs, const std::string& first = "",
                              std::size_t chunk = 1)
    {
        ScriptedReply reply;
        reply.bytes = first;
        reply.drip = drip;
        reply.dripMs = everyMs;
        reply.dripChunk = chunk;
        return reply;
    }
    // The servlet's answer, `chunk` bytes at a time, `everyMs` apart: a slow server.
    static ScriptedReply Slow(int everyMs, std::size_t chunk = 1)
    {
        ScriptedReply reply;
        reply.servlet = true;
        reply.dripMs = everyMs;
        reply.dripChunk = chunk;
        return reply;
    }
    // The servlet's answer with only `keepBody` bytes of its body, then the connection closed:
    // a server that drops the connection in the middle of a reply.
    static ScriptedReply Cut(long keepBody)
    {
        ScriptedReply reply;
        reply.servlet = true;
        reply.keepBody = keepBody;
        return reply;
    }
    // The servlet's answer whole, its Content-Length `lie` bytes off the body's length.
    static ScriptedReply Lying(long lie)
    {
        ScriptedReply reply;
        reply.servlet = true;
        reply.lengthLie = lie;
        return reply;
    }
};

// A learner on the server.
struct ServerUser {
    std::string password;
    std::vector<std::string> classes;
};

class ProtocolServer {
public:
    enum class Mode { Origin, Proxy };

    explicit ProtocolServer(Mode mode = Mode::Origin, const TestCertificate* tls = nullptr);
    ~ProtocolServer();
    ProtocolServer(const ProtocolServer&) = delete;
    ProtocolServer& operator=(const ProtocolServer&) = delete;

    int Port() const { return mPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

    // Replies given to the next requests, in order, before the servlet answers again.
    void Script(const ScriptedReply& reply);
    // A reply given to every request once the script is used up, in place of the servlet's.
    void AnswerAlways(const ScriptedReply& reply);
    // The servlet answers again: the always-reply and every object's reply are dropped.
    void AnswerNormally();
    // A reply given to every request whose object begins with `objectPrefix` (after the script),
    // e.g. "/servlet/UserList": that servlet is in trouble while the others answer.
    void AnswerObjectAlways(const std::string& objectPrefix, const ScriptedReply& reply);
    // The bytes of every request received so far (a proxy: as it received them).
    std::vector<std::string> Requests() const;
    void ClearRequests();

    // Proxy mode: requests without "Proxy-Authorization: <credentials>" get 407.
    void RequireProxyCredentials(const std::string& basicCredentials);

    // The servlet's state.
    void AddUser(const std::string& name, const std::string& password, std::vector<std::string> classes = {});
    ServerUser User(const std::string& name) const;
    bool HasUser(const std::string& name) const;
    // The user classes offered: code and UTF-8 name.
    void SetClasses(std::vector<std::pair<std::string, std::string>> classes);
    // The titles, sounds, movies and lists of the other servlets.
    ServletState& Servlets() { return mServlets; }

private:
    struct Connection;
    void Run();
    void Serve(Connection& connection);
    std::string Answer(const std::string& request);
    std::string AnswerUser(const std::map<std::string, std::string>& query, const std::string& cookie);
    void ServeProxy(Connection& client, const std::string& request);
    void ServeScripted(Connection& connection, const std::string& request, const ScriptedReply& scripted);

    Mode mMode;
    void* mSslContext = nullptr;
    int mListen = -1;
    int mStopPipe[2] = {-1, -1};
    int mPort = 0;
    std::thread mThread;

    mutable std::mutex mMutex;
    std::vector<ScriptedReply> mScript;
    std::unique_ptr<ScriptedReply> mAlways;
    std::vector<std::pair<std::string, ScriptedReply>> mObjectReplies;
    std::vector<std::string> mRequests;
    std::string mRequiredProxyCredentials;
    std::map<std::string, ServerUser> mUsers;
    std::vector<std::pair<std::string, std::string>> mClasses;
    std::map<std::string, std::string> mSessions;  // cookie value -> user
    int mSessionCounter = 0;
    ServletState mServlets;
};

// Percent-decodes a query value.
std::string DecodeQueryValue(const std::string& text);
// The query of a request line's object split at "&" into names and decoded values ("login" -> "").
std::map<std::string, std::string> ParseQuery(const std::string& object);
// A port on the loopback interface where nothing listens.
int ClosedPort();

}  // namespace webtest
