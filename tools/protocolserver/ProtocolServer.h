// A protocol test server for the web client's tests, on the loopback interface. It answers the
// user servlet over a small state (learners, their passwords and language pairs, the sessions)
// and the title, media and list servlets over the state of ServletState.h,
// records the bytes of every request it receives, and on demand misbehaves: the next replies can
// be any bytes at all (a status, a redirect, a false Content-Length, garbage, a short body), a
// stall that never answers, bytes dripped slowly, or a close without a word. Started as an HTTP proxy it forwards
// absolute-URI requests and opens CONNECT tunnels, asking for credentials when told to. With TLS
// it serves a certificate made when the test runs. Each server runs on a thread of its own.
#pragma once

#include "tools/protocolserver/ServletState.h"

#include <atomic>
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

// What the server does with one request in place of the servlet's answer.
struct ScriptedReply {
    std::string bytes;        // written as they are
    bool stall = false;       // never answer; wait until the client gives up
    bool closeEarly = false;  // close without writing anything (after `bytes`, if any)
    std::string drip;         // after `bytes`, one byte at a time, `dripMs` apart
    int dripMs = 0;

    static ScriptedReply Status(int status, const std::string& body = "");
    static ScriptedReply Raw(const std::string& bytes) { return {bytes, false, false, "", 0}; }
    static ScriptedReply Stall() { return {"", true, false, "", 0}; }
    static ScriptedReply Close() { return {"", false, true, "", 0}; }
    // `first` at once, then `drip` one byte at a time, `everyMs` apart, until it runs out or the
    // client goes away.
    static ScriptedReply Drip(const std::string& drip, int everyMs, const std::string& first = "")
    {
        return {first, false, false, drip, everyMs};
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
