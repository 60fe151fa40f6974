// The HTTP transport against the protocol test server: the exact bytes it writes, direct and
// through a proxy, TLS with a trusted and an untrusted certificate, proxy credentials that reach
// only the proxy, and every transport failure as its number.
#include "platform/http/HttpConnection.h"
#include "tests/support/TempFolder.h"
#include "tools/protocolserver/ProtocolServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::http::HttpConnection;
using platform::http::HttpProxy;
using platform::http::HttpSettings;
using platform::http::HttpTarget;
using webtest::ProtocolServer;
using webtest::ScriptedReply;

// The tests give the connection the user and password as two plain texts and the proxy server this
// encoded form, so an accepted request shows that HttpConnection did the joining and encoding
// itself.
constexpr const char* kProxyCredentials = "Basic cHJveHl1c2VyOnMzY3JldA==";  // proxyuser:s3cret

// The idle limit sets how long a test with a silent server takes. It must stay well above the 20
// ms gap of the dripped replies below, or they would end by the idle limit and no longer test the
// reply's own time.
HttpSettings ShortTimeouts()
{
    HttpSettings settings;
    settings.connectTimeoutMs = 10000;
    settings.idleTimeoutMs = 1500;
    return settings;
}

// One GET over a new connection: the open result, or the status line's first bytes and the body.
struct Exchange {
    // Zero when every step passed, otherwise the value of the first step that failed. It is not
    // always one of the kError numbers: a proxy that refuses a CONNECT gives its status, 407,
    // here.
    int result = 0;
    std::string head;
    std::string body;
};

// Runs Open, BuildRequestHead, Write, ReadHead and ReadBody in that order and stops at the first
// that returns non-zero, so what was read up to then stays in the result. The connection is a
// local, so two calls never share one. The caller must pass the body length it expects, for the
// reply's Content-Length is not looked at here.
Exchange Get(const HttpSettings& settings, const HttpTarget& target, const HttpProxy& proxy, const std::string& object,
             std::size_t bodyLength = 0)
{
    Exchange exchange;
    HttpConnection connection(settings);
    // The assignment inside the condition is meant: it keeps the step's value for the caller and
    // tests it for non-zero at once.
    if ((exchange.result = connection.Open(target, proxy)))
        return exchange;
    std::string request;
    // Each extra line brings its own CR LF; BuildRequestHead refuses one that lacks it.
    if ((exchange.result = connection.BuildRequestHead("GET", object, {"client=Sg\r\n"}, request)))
        return exchange;
    if ((exchange.result = connection.Write(request)))
        return exchange;
    if ((exchange.result = connection.ReadHead(exchange.head)))
        return exchange;
    // With the default length of 0 no body bytes are asked for, which suits callers that look at
    // the result or the head alone.
    exchange.result = connection.ReadBody(bodyLength, exchange.body);
    return exchange;
}

TEST(HttpConnectionTest, WritesExactlyTheRequestBytesDirectly)
{
    ProtocolServer server;
    server.Script(ScriptedReply::Status(200, "hello"));
    HttpConnection connection(ShortTimeouts());
    // The target is host, port and whether to use TLS. The empty braces are a proxy without an
    // address, which means a direct connection.
    ASSERT_EQ(connection.Open({"127.0.0.1", server.Port(), false}, {}), 0);
    std::string request;
    ASSERT_EQ(connection.BuildRequestHead("PUT", "/servlet/X?a=1",
                                          {"Accept: text/plain\r\n", "Content-Length: 4\r\n", "client=Sg\r\n"},
                                          request),
              0);
    // The body goes out in the same write, straight after the head's blank line; its 4 bytes match
    // the Content-Length given above.
    ASSERT_EQ(connection.Write(request + "body"), 0);
    std::string head, body;
    ASSERT_EQ(connection.ReadHead(head), 0);
    // A search from the back limited to position 0 can match at the start alone, so this is a
    // prefix test.
    EXPECT_EQ(head.rfind("HTTP/1.0 200 ", 0), 0u);
    ASSERT_EQ(connection.ReadBody(5, body), 0);
    EXPECT_EQ(body, "hello");
    const std::string port = std::to_string(server.Port());
    ASSERT_EQ(server.Requests().size(), 1u);
    // Comparing the whole text fixes the order as well as the content: request line, Host with its
    // port, User-Agent, then the caller's lines as they were given, the blank line and the body.
    EXPECT_EQ(server.Requests()[0], "PUT /servlet/X?a=1 HTTP/1.0\r\nHost: 127.0.0.1:" + port +
                                        "\r\nUser-Agent: MeridianTongues\r\nAccept: text/plain\r\nContent-Length: 4\r\n"
                                        "client=Sg\r\n\r\nbody");
}

TEST(HttpConnectionTest, RefusesLinesAndObjectsThatWouldChangeTheRequest)
{
    ProtocolServer server;
    HttpConnection connection(ShortTimeouts());
    // The connection is open before the bad texts are tried, so a refusal can be put down to the
    // texts and not to a missing connection.
    ASSERT_EQ(connection.Open({"127.0.0.1", server.Port(), false}, {}), 0);
    std::string head;
    // A space would end the object early in the request line, and a CR LF inside an object or a
    // line would start a header of its own. The last line is built with its length, 13, because a
    // plain literal would stop at the NUL and lose the byte under test.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"/a b", {}},           {"/a\r\nX: y", {}},
        {"no-slash", {}},       {"/ok", {"Cookie: a\r\nInjected: b\r\n"}},
        {"/ok", {"Cookie: a"}}, {"/ok", {std::string("Cookie: a\0b\r\n", 13)}},
    };
    for (const auto& [object, lines] : cases)
        EXPECT_NE(connection.BuildRequestHead("GET", object, lines, head), 0) << object;
}

TEST(HttpConnectionTest, TransportFailuresHaveTheirNumbers)
{
    const HttpSettings settings = ShortTimeouts();
    EXPECT_EQ(Get(settings, {"127.0.0.1", webtest::ClosedPort(), false}, {}, "/").result,
              platform::http::kErrorCannotConnect);
    // A space in the host, port 0 and a slash in the proxy's address are all reported as an
    // invalid URL; in the proxy case the target itself is well formed.
    EXPECT_EQ(Get(settings, {"bad host", 80, false}, {}, "/").result, platform::http::kErrorInvalidUrl);
    EXPECT_EQ(Get(settings, {"127.0.0.1", 0, false}, {}, "/").result, platform::http::kErrorInvalidUrl);
    EXPECT_EQ(Get(settings, {"127.0.0.1", 80, false}, {"proxy/x", "", ""}, "/").result,
              platform::http::kErrorInvalidUrl);

    ProtocolServer server;
    // One server serves the remaining cases in turn, each Script call giving the reply for the Get
    // that follows it.
    const HttpTarget target{"127.0.0.1", server.Port(), false};
    server.Script(ScriptedReply::Stall());
    EXPECT_EQ(Get(settings, target, {}, "/").result, platform::http::kErrorTimeout);
    server.Script(ScriptedReply::Close());
    EXPECT_EQ(Get(settings, target, {}, "/").result, platform::http::kErrorConnectionAborted);
    // The body breaks off after 5 of the 10 bytes asked for, which must be an error and not a
    // short success.
    server.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort"));
    EXPECT_EQ(Get(settings, target, {}, "/", 10).result, platform::http::kErrorConnectionAborted);
    // The head does end properly, but after a header line of some 70,000 bytes; ReadHead has to
    // give up on such a size instead of collecting it.
    server.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nX: " + std::string(70000, 'x') + "\r\n\r\n"));
    EXPECT_EQ(Get(settings, target, {}, "/").result, platform::http::kErrorInvalidServerResponse);
}

// A server that sends a byte now and then never lets the idle limit end the wait; the reply's
// own time does, wherever the reply is when it runs out.
TEST(HttpConnectionTest, AReplyThatDripsEndsWhenItsTimeRunsOut)
{
    HttpSettings settings = ShortTimeouts();
    // 300 ms lies between the 20 ms drip and the 1,500 ms idle limit, so the reply's time is the
    // limit that runs out.
    settings.replyTimeoutMs = 300;
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 4000\r\n\r\n";
    struct Case {
        const char* where;
        ScriptedReply reply;
    };
    // In the first case the 41 bytes of the head are dripped too and would need about 820 ms, so
    // time runs out in ReadHead. In the second the head comes at once and the body's 4,000 bytes
    // drip, so it runs out in ReadBody.
    const Case cases[] = {
        {"in the head", ScriptedReply::Drip(head + std::string(4000, 'b'), 20)},
        {"in the body", ScriptedReply::Drip(std::string(4000, 'b'), 20, head)},
    };
    for (const Case& c : cases) {
        ProtocolServer server;
        server.Script(c.reply);
        // The steps are written out here because DeadlinePassed must be asked of the connection
        // itself, which Get does not hand back.
        HttpConnection connection(settings);
        ASSERT_EQ(connection.Open({"127.0.0.1", server.Port(), false}, {}), 0);
        std::string request, replyHead, body;
        ASSERT_EQ(connection.BuildRequestHead("GET", "/", {}, request), 0);
        ASSERT_EQ(connection.Write(request), 0);
        int result = connection.ReadHead(replyHead);
        if (result == 0)
            result = connection.ReadBody(4000, body);
        EXPECT_EQ(result, platform::http::kErrorTimeout) << c.where;
        // Both limits give kErrorTimeout; DeadlinePassed is what tells the reply's time from the
        // idle limit.
        EXPECT_TRUE(connection.DeadlinePassed()) << c.where;
        EXPECT_LT(body.size(), 4000u) << c.where;
    }

    // A reply that comes whole in time is not touched, and a silent server still meets the idle
    // limit first when that is the shorter.
    ProtocolServer server;
    server.Script(ScriptedReply::Status(200, "fine"));
    const Exchange whole = Get(settings, {"127.0.0.1", server.Port(), false}, {}, "/", 4);
    EXPECT_EQ(whole.result, 0);
    EXPECT_EQ(whole.body, "fine");
    // Now the reply has 60 s against 1.5 s of idle time, so the silence ends the wait first and
    // DeadlinePassed must stay false.
    settings.replyTimeoutMs = 60000;
    server.Script(ScriptedReply::Stall());
    HttpConnection silent(settings);
    ASSERT_EQ(silent.Open({"127.0.0.1", server.Port(), false}, {}), 0);
    std::string request, replyHead;
    ASSERT_EQ(silent.BuildRequestHead("GET", "/", {}, request), 0);
    ASSERT_EQ(silent.Write(request), 0);
    EXPECT_EQ(silent.ReadHead(replyHead), platform::http::kErrorTimeout);
    EXPECT_FALSE(silent.DeadlinePassed());
}

// A reply's time is a whole, from the request to the body's end: the base, and an announced body
// at the minimum rate, never more than the ceiling; the bytes coming do not give it again.
TEST(HttpConnectionTest, AReplysTimeGrowsWithItsAnnouncedLengthOnlyAtTheMinimumRate)
{
    struct Case {
        const char* what;
        long minBytesPerSecond;
        long ceilingMs;
        std::size_t length;
        std::size_t chunk;  // dripped every 20 ms after the head
        int result;
    };
    const Case cases[] = {
        // 1,000 bytes in about 0.4 s, past the base time: time for them at 1,000 bytes a second
        // (1.3 s in all).
        {"a body faster than the minimum rate", 1000, 60000, 1000, 50, 0},
        // 20 s at 50 bytes a second: slower than the minimum rate, ended at 1.3 s.
        {"a body slower than the minimum rate", 1000, 60000, 1000, 1, platform::http::kErrorTimeout},
        // 4 s at 50 KB a second, fast enough, but the ceiling ends it at 0.6 s.
        {"a long body past the ceiling", 1000, 600, 200000, 1000, platform::http::kErrorTimeout},
        // 256 KiB in about 0.64 s, each 64 KiB of it within the base time: the whole still takes
        // longer than its time (the base, and next to nothing at 1 GB a second).
        {"a body whose every part comes in time", 1000000000, 60000, 256 * 1024, 8192, platform::http::kErrorTimeout},
    };
    for (const Case& c : cases) {
        HttpSettings settings = ShortTimeouts();
        settings.replyTimeoutMs = 300;
        settings.minReplyBytesPerSecond = c.minBytesPerSecond;
        settings.replyCeilingMs = c.ceilingMs;
        ProtocolServer server;
        const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(c.length) + "\r\n\r\n";
        server.Script(ScriptedReply::Drip(std::string(c.length, 'b'), 20, head, c.chunk));
        // Chunks come every 20 ms, far inside the idle limit, so a timeout here stems from the
        // reply's time or its ceiling.
        const Exchange exchange = Get(settings, {"127.0.0.1", server.Port(), false}, {}, "/", c.length);
        EXPECT_EQ(exchange.result, c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(exchange.body.size(), c.length) << c.what;
        }
    }
}

TEST(HttpConnectionTest, ReadsUpToALimitUntilTheReplyEnds)
{
    ProtocolServer server;
    // No Content-Length is announced, so the end of the reply is the sole mark of the body's end.
    server.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\n\r\n0123456789"));
    HttpConnection connection(ShortTimeouts());
    ASSERT_EQ(connection.Open({"127.0.0.1", server.Port(), false}, {}), 0);
    std::string request, head, body;
    ASSERT_EQ(connection.BuildRequestHead("GET", "/", {}, request), 0);
    ASSERT_EQ(connection.Write(request), 0);
    ASSERT_EQ(connection.ReadHead(head), 0);
    // The 10,000 is a ceiling and not an expected length: 10 bytes followed by the end are a
    // success here, where ReadBody would report a body cut short.
    ASSERT_EQ(connection.ReadBodyUpTo(10000, body), 0);
    EXPECT_EQ(body, "0123456789");
}

TEST(HttpConnectionTest, PlainProxyGetsTheAbsoluteUriAndAloneTheCredentials)
{
    ProtocolServer origin;
    ProtocolServer proxy(ProtocolServer::Mode::Proxy);
    proxy.RequireProxyCredentials(kProxyCredentials);
    origin.Script(ScriptedReply::Status(200, "ok"));
    const HttpTarget target{"127.0.0.1", origin.Port(), false};

    // Without TLS the proxy's 407 is an ordinary reply: the exchange succeeds and the status
    // stands in the head. The origin must not have been contacted.
    Exchange refused = Get(ShortTimeouts(), target, {proxy.Address(), "", ""}, "/x?y=1");
    ASSERT_EQ(refused.result, 0);
    EXPECT_EQ(refused.head.rfind("HTTP/1.0 407", 0), 0u);
    EXPECT_TRUE(origin.Requests().empty());

    Exchange passed = Get(ShortTimeouts(), target, {"http://" + proxy.Address(), "proxyuser", "s3cret"}, "/x?y=1", 2);
    ASSERT_EQ(passed.result, 0);
    EXPECT_EQ(passed.body, "ok");
    const std::string authority = "127.0.0.1:" + std::to_string(origin.Port());
    ASSERT_EQ(proxy.Requests().size(), 2u);
    // Entry 0 is the refused request, entry 1 the one that passed. The credentials line stands
    // after User-Agent and before the caller's own lines.
    EXPECT_EQ(proxy.Requests()[1], "GET http://" + authority + "/x?y=1 HTTP/1.0\r\nHost: " + authority +
                                       "\r\nUser-Agent: MeridianTongues\r\nProxy-Authorization: " + kProxyCredentials +
                                       "\r\nclient=Sg\r\n\r\n");
    ASSERT_EQ(origin.Requests().size(), 1u);
    EXPECT_EQ(origin.Requests()[0].find("s3cret"), std::string::npos);
    // Searched without the closing padding, so the encoded form is found however it ends; the line
    // before looks for the plain password.
    EXPECT_EQ(origin.Requests()[0].find("cHJveHl1c2VyOnMzY3JldA"), std::string::npos);
}

TEST(HttpConnectionTest, DirectConnectionNeverSendsProxyCredentials)
{
    ProtocolServer server;
    server.Script(ScriptedReply::Status(200, ""));
    // Credentials are set but the proxy's address is empty: the address alone decides whether a
    // proxy is used.
    ASSERT_EQ(Get(ShortTimeouts(), {"127.0.0.1", server.Port(), false}, {"", "proxyuser", "s3cret"}, "/").result, 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].find("Proxy-Authorization"), std::string::npos);
}

// Gives each test a new certificate, a file holding it and settings that trust that file. Servers
// in the tests take the certificate by pointer; they are locals of the test body and so end before
// the fixture's member does.
class HttpTlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSettings = ShortTimeouts();
        mSettings.caFile = mFolder.Write("trusted.pem", mCertificate.certificatePem);
    }

    testsupport::TempFolder mFolder;
    webtest::TestCertificate mCertificate = webtest::TestCertificate::Make();
    HttpSettings mSettings;
};

TEST_F(HttpTlsTest, HttpsWorksWithTheTrustedCertificateOnly)
{
    ProtocolServer server(ProtocolServer::Mode::Origin, &mCertificate);
    server.Script(ScriptedReply::Status(200, "secure"));
    const HttpTarget target{"127.0.0.1", server.Port(), true};
    Exchange exchange = Get(mSettings, target, {}, "/", 6);
    ASSERT_EQ(exchange.result, 0);
    EXPECT_EQ(exchange.body, "secure");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET / HTTP/1.0\r\nHost: 127.0.0.1:", 0), 0u);

    HttpSettings untrusted = mSettings;
    // A second certificate, made on the spot, takes the place of the trusted one, so the server's
    // no longer matches what the client accepts.
    untrusted.caFile = mFolder.Write("other.pem", webtest::TestCertificate::Make().certificatePem);
    EXPECT_EQ(Get(untrusted, target, {}, "/").result, platform::http::kErrorInvalidCa);
    // Still one request: the certificate was rejected before any request reached the server.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpTlsTest, HttpsThroughAProxyTunnelCarriesTheCredentialsOnlyInConnect)
{
    ProtocolServer origin(ProtocolServer::Mode::Origin, &mCertificate);
    ProtocolServer proxy(ProtocolServer::Mode::Proxy);
    proxy.RequireProxyCredentials(kProxyCredentials);
    const HttpTarget target{"127.0.0.1", origin.Port(), true};

    // Unlike the plain proxy case, the refusal of the CONNECT is itself the result, since there is
    // no tunnel through which the origin could answer.
    EXPECT_EQ(Get(mSettings, target, {proxy.Address(), "", ""}, "/").result, 407);

    origin.Script(ScriptedReply::Status(200, "tunnelled"));
    Exchange exchange = Get(mSettings, target, {proxy.Address(), "proxyuser", "s3cret"}, "/", 9);
    ASSERT_EQ(exchange.result, 0);
    EXPECT_EQ(exchange.body, "tunnelled");
    const std::vector<std::string> seen = proxy.Requests();
    // The proxy records the two CONNECTs and nothing of the GET, which passes through the tunnel
    // encrypted.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].rfind("CONNECT 127.0.0.1:" + std::to_string(origin.Port()), 0), 0u);
    EXPECT_NE(seen[1].find(std::string("Proxy-Authorization: ") + kProxyCredentials + "\r\n"), std::string::npos);
    ASSERT_EQ(origin.Requests().size(), 1u);
    // The request inside the tunnel must not repeat the credentials the proxy has already had.
    EXPECT_EQ(origin.Requests()[0].find("Proxy-Authorization"), std::string::npos);
}

}  // namespace
