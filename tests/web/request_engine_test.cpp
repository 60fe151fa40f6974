// The request engine on the protocol test server: the bytes on the wire, the results of every kind
// of reply and transport failure, and the reply buffers that callers read.
#include "tests/web/WebClientFixture.h"

#include "messages/WebMessages.h"
#include "platform/http/HttpConnection.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndClass.h"

#include <filesystem>

namespace {

using webtest::ScriptedReply;
using webtest::WebClientTest;

class RequestEngineTest : public WebClientTest {
protected:
    void SetUp() override
    {
        WebClientTest::SetUp();
        ASSERT_TRUE(Connect());
        // A login gives the connection and the session cookie.
        mServer.AddUser("ann", "pw", {"EJ"});
        ASSERT_EQ(mClient->Login(), 200);
        mServer.ClearRequests();
    }
};

TEST_F(RequestEngineTest, WritesQueuedHeadersCookieClientLineAndBodyInOrder)
{
    mServer.Script(ScriptedReply::Status(200, "done"));
    mClient->QueueHeader("Content-Type: text/plain; charset=ASCII\r\n");
    mClient->QueueHeader("");
    EXPECT_EQ(mClient->QueueBodyText("Stats 1\r\n\r\n"), 11);
    EXPECT_EQ(mClient->QueueBodyText("Rd\tx\t5\r\n"), 19);
    mClient->QueueHeader("Content-Length: 19\r\n");
    ASSERT_EQ(mClient->SendRequest("PUT", "/servlet/UserList?sku=T1"), 200);
    EXPECT_EQ(mClient->GetReplyBody(), "done");
    EXPECT_EQ(mClient->GetContentLength(), 4);
    ASSERT_EQ(mServer.Requests().size(), 1u);
    EXPECT_EQ(mServer.Requests()[0], "PUT /servlet/UserList?sku=T1 HTTP/1.0\r\nHost: " + mServer.Address() +
                                         "\r\nUser-Agent: MeridianTongues\r\n"
                                         "Content-Type: text/plain; charset=ASCII\r\nContent-Length: 19\r\n"
                                         "Cookie: JSESSIONID=s1\r\nclient=Sg\r\n\r\nStats 1\r\n\r\nRd\tx\t5\r\n");

    // The header queue and the body description served that request only.
    mServer.Script(ScriptedReply::Status(200, ""));
    ASSERT_EQ(mClient->SendRequest("GET", "/servlet/Info?x"), 200);
    EXPECT_EQ(mServer.Requests()[1],
              "GET /servlet/Info?x HTTP/1.0\r\nHost: " + mServer.Address() +
                  "\r\nUser-Agent: MeridianTongues\r\nCookie: JSESSIONID=s1\r\nclient=Sg\r\n\r\n");
}

TEST_F(RequestEngineTest, RawBodyGoesWhole)
{
    mServer.Script(ScriptedReply::Status(200, ""));
    mClient->SetRawBody(std::string("a\0b", 3));
    mClient->QueueHeader("Content-Length: 3\r\n");
    ASSERT_EQ(mClient->SendRequest("PUT", "/servlet/UserList?c"), 200);
    const std::string request = mServer.Requests().at(0);
    EXPECT_EQ(request.substr(request.size() - 16), std::string("client=Sg\r\n\r\na\0b", 16));
}

TEST_F(RequestEngineTest, EveryKindOfReplyHasItsResult)
{
    struct Case {
        const char* what;
        ScriptedReply reply;
        int result;
    };
    const std::vector<Case> cases = {
        {"401", ScriptedReply::Status(401), 407},
        {"407", ScriptedReply::Status(407), 407},
        {"404 with a body", ScriptedReply::Status(404, "not here"), 404},
        {"452", ScriptedReply::Status(452), 452},
        {"redirect", ScriptedReply::Raw("HTTP/1.0 302 Found\r\nLocation: /servlet/Other\r\nContent-Length: 0\r\n\r\n"),
         302},
        {"silent", ScriptedReply::Stall(), platform::http::kErrorTimeout},
        {"closed early", ScriptedReply::Close(), platform::http::kErrorConnectionAborted},
        {"short body", ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly this"),
         platform::http::kErrorConnectionAborted},
        {"negative length", ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nabc"),
         platform::http::kErrorInvalidServerResponse},
        {"length not a number", ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: ten\r\n\r\nabc"),
         platform::http::kErrorInvalidServerResponse},
        {"huge length", ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc"),
         platform::http::kErrorInvalidServerResponse},
        {"garbage", ScriptedReply::Raw("\x01\x02garbage\r\n\r\n"), platform::http::kErrorInvalidServerResponse},
        {"garbage without end", ScriptedReply::Raw("garbage"), platform::http::kErrorConnectionAborted},
    };
    for (const Case& c : cases) {
        mServer.ClearRequests();
        mServer.Script(c.reply);
        EXPECT_EQ(mClient->SendRequest("GET", "/servlet/Info?x"), c.result) << c.what;
        EXPECT_EQ(mClient->GetReplyBody(), "") << c.what;
        EXPECT_EQ(mServer.Requests().size(), 1u) << c.what;  // a redirect is not followed
    }
}

TEST_F(RequestEngineTest, BodyFollowsContentLengthOrTheFixedLength)
{
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
    ASSERT_EQ(mClient->SendRequest("GET", "/a"), 200);
    EXPECT_EQ(mClient->GetReplyBody(), "hello");
    EXPECT_EQ(mClient->GetReplyHeader("Content-Length:"), "5");

    // No Content-Length: an empty body; a lower-case key is not the key.
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\ncontent-length: 5\r\n\r\nhello"));
    ASSERT_EQ(mClient->SendRequest("GET", "/a"), 200);
    EXPECT_EQ(mClient->GetReplyBody(), "");

    // A fixed length reads up to it until the reply ends, whatever the header says.
    mClient->SetFixedBodyLength(8);
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n0123456789"));
    ASSERT_EQ(mClient->SendRequest("GET", "/a"), 200);
    EXPECT_EQ(mClient->GetReplyBody(), "01234567");
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\n\r\n012"));
    ASSERT_EQ(mClient->SendRequest("GET", "/a"), 200);
    EXPECT_EQ(mClient->GetReplyBody(), "012");
    mClient->SetFixedBodyLength(0);
}

TEST_F(WebClientTest, TransportFailuresAndNoConnection)
{
    ASSERT_TRUE(Connect("ann", "pw", "127.0.0.1:" + std::to_string(webtest::ClosedPort())));
    EXPECT_EQ(mClient->Login(), platform::http::kErrorCannotConnect);
    ASSERT_TRUE(Connect("ann", "pw", "127.0.0.1:99999"));
    EXPECT_EQ(mClient->Login(), platform::http::kErrorInvalidUrl);
    ASSERT_TRUE(Connect("ann", "pw", ":81"));
    EXPECT_EQ(mClient->GetHost(), ":81");
    EXPECT_EQ(mClient->GetPort(), 8080);
    EXPECT_EQ(mClient->Login(), platform::http::kErrorInvalidUrl);
}

TEST_F(WebClientTest, WithoutAConnectionNoRequestOpens)
{
    EXPECT_EQ(mClient->SendRequest("GET", "/a"), 0);
    ASSERT_TRUE(Connect());
    mClient->QueueHeader("X: 1\r\n");
    EXPECT_EQ(mClient->SendRequest("GET", "/a"), 0);
    EXPECT_FALSE(mClient->IsConnected());
    EXPECT_TRUE(mServer.Requests().empty());
}

TEST_F(WebClientTest, UrlEncodingGoesThroughUtf8AndIsCut)
{
    EXPECT_EQ(mClient->UrlEncode("a b-c"), "a%20b%2Dc");
    EXPECT_EQ(mClient->UrlEncode("\xE9"), "%C3%A9");
    // 200 two-byte characters: cut at the last whole character within 127 bytes.
    const std::string encoded = mClient->UrlEncode(std::string(200, '\xE9'));
    EXPECT_EQ(encoded.size(), 63u * 6);
}

TEST_F(RequestEngineTest, TheWatchdogIsStoppedOnEveryWayOut)
{
    platform::Clock::UseVirtual(true, 0);
    mServer.Script(ScriptedReply::Status(200, "ok"));
    EXPECT_EQ(mClient->SendRequest("GET", "/a"), 200);
    mServer.Script(ScriptedReply::Status(404));
    EXPECT_EQ(mClient->SendRequest("GET", "/a"), 404);
    mServer.Script(ScriptedReply::Close());
    EXPECT_NE(mClient->SendRequest("GET", "/a"), 200);
    platform::AdvanceTime(2 * WebClientWnd::kWatchdogMs);
    platform::Clock::UseVirtual(false);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

// A window that counts its paints and logs the messages posted to it.
class WatchedWnd : public CWnd {
public:
    int paints = 0;
    std::vector<WPARAM> posted;
    void OnPaint()
    {
        ++paints;
        ValidateRect(nullptr);
    }
    LRESULT OnPosted(WPARAM wParam, LPARAM)
    {
        posted.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
constexpr UINT WM_WATCHED = WM_USER + 7;
BEGIN_MESSAGE_MAP(WatchedWnd, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_WATCHED, OnPosted)
END_MESSAGE_MAP()

// A server that drips its reply holds the request no longer than the reply's time (here set
// short). Meanwhile the windows are painted and the please-wait comes up and counts the seconds,
// but nothing else runs; the failure brings no message of the engine's own (the caller's is the
// one), and the please-wait goes once the program is back in its loop.
TEST_F(WebClientTest, ADrippingServerKeepsTheWindowsPaintedWhileTheRequestWaitsForItsDeadline)
{
    mFolder.Write("MRDT.ini", "[@WebConnect]\r\nConnectTimeoutMs=10000\r\nIdleTimeoutMs=1500\r\n"
                              "ReplyTimeoutMs=2000\r\n");
    FreeAppGlobals();
    ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
    ASSERT_TRUE(Connect());
    mServer.AddUser("ann", "pw", {"EJ"});
    ASSERT_EQ(mClient->Login(), 200);
    ResetDialogCounts();
    WatchedWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "watched", WS_VISIBLE, RECT{0, 0, 50, 50}, HWND(), 0));
    platform::PumpMessages();
    std::vector<int> paintsSeen;
    mDialogs.onWaitedSeconds = [&](int) {
        paintsSeen.push_back(window.paints);
        window.InvalidateRect(nullptr);
    };
    window.PostMessage(WM_WATCHED, 1);
    mServer.Script(ScriptedReply::Drip("HTTP/1.0 200 OK\r\n" + std::string(4000, 'x'), 20));

    EXPECT_EQ(mClient->SendRequest("GET", "/servlet/Info?available"), platform::http::kErrorTimeout);
    ASSERT_EQ(mDialogs.pleaseWaitShown, 1);
    EXPECT_EQ(mDialogs.pleaseWaitClosed, 0);
    ASSERT_GE(paintsSeen.size(), 3u);
    for (std::size_t i = 1; i < paintsSeen.size(); ++i)
        EXPECT_GT(paintsSeen[i], paintsSeen[i - 1]) << "not painted between counts " << i - 1 << " and " << i;
    // The count shows the time going on.
    EXPECT_EQ(mDialogs.waitedSeconds.front(), 0);
    EXPECT_GE(mDialogs.waitedSeconds.back(), 1);
    EXPECT_TRUE(window.posted.empty());
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // Back in the loop: the please-wait goes and the message waiting since before is taken.
    EXPECT_TRUE(platform::RunModalLoop([&] { return mDialogs.pleaseWaitClosed == 1 && !window.posted.empty(); }));

    // A reply in time shows nothing.
    ResetDialogCounts();
    EXPECT_EQ(mClient->SendRequest("GET", "/servlet/Info?available"), 200);
    EXPECT_TRUE(mDialogs.waitedSeconds.empty());
    EXPECT_EQ(mDialogs.pleaseWaitShown, 0);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

// The reply's time comes from the main INI file: a minimum rate that gives a long body its time,
// and a ceiling that no reply passes.
TEST_F(WebClientTest, TheReplysMinimumRateAndCeilingAreSettings)
{
    struct Case {
        const char* settings;
        int result;
    };
    const Case cases[] = {
        // 1,000 bytes in about a second, after 0.3 s of base time: 10 s more at 100 bytes a second.
        {"MinReplyBytesPerSecond=100\r\n", 200},
        {"MinReplyBytesPerSecond=100\r\nReplyCeilingMs=500\r\n", platform::http::kErrorTimeout},
        // The rate when none is set (8 KiB a second) gives those bytes an eighth of a second.
        {"", platform::http::kErrorTimeout},
    };
    for (const Case& c : cases) {
        mClient.reset();
        mFolder.Write("MRDT.ini", std::string("[@WebConnect]\r\nConnectTimeoutMs=10000\r\nIdleTimeoutMs=1500\r\n"
                                              "ReplyTimeoutMs=300\r\n") +
                                      c.settings);
        FreeAppGlobals();
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        mClient = std::make_unique<webtest::TestWebClient>();
        ASSERT_TRUE(mClient->CreateClient(&mParent));
        mClient->SetDialogs(&mDialogs);
        ASSERT_TRUE(Connect());
        mServer.AddUser("ann", "pw", {"EJ"});
        ASSERT_EQ(mClient->Login(), 200);
        mServer.Script(
            ScriptedReply::Drip(std::string(1000, 'b'), 100, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", 100));
        EXPECT_EQ(mClient->SendRequest("GET", "/servlet/Info?available"), c.result) << c.settings;
    }
}

// The requests of one task share one please-wait: it stays up from one request to the next and
// goes only when the program is back in its loop.
TEST_F(WebClientTest, TheRequestsOfOneTaskShareOnePleaseWait)
{
    ASSERT_TRUE(Connect());
    mServer.AddUser("ann", "pw", {"EJ"});
    ASSERT_EQ(mClient->Login(), 200);
    ResetDialogCounts();
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
    for (int i = 0; i < 2; ++i)
        mServer.Script(ScriptedReply::Drip(reply, 100, "", 4));
    EXPECT_EQ(mClient->SendRequest("GET", "/a"), 200);
    EXPECT_EQ(mClient->SendRequest("GET", "/b"), 200);
    ASSERT_EQ(mDialogs.pleaseWaitShown, 1);
    EXPECT_EQ(mDialogs.pleaseWaitClosed, 0);
    EXPECT_TRUE(platform::RunModalLoop([&] { return mDialogs.pleaseWaitClosed == 1; }));
}

// A server that drops every try answers at once, but the tries and the pauses between them hold
// the program as long: counted together, they bring up the please-wait. One that drops each try
// only after a while has it up before the task logs on again, and the logon leaves it to the task:
// one notice either way.
TEST_F(WebClientTest, FailuresOneAfterAnotherBringUpOnePleaseWait)
{
    ASSERT_TRUE(Connect());
    mServer.AddUser("ann", "pw", {"EJ"});
    ASSERT_EQ(mClient->Login(), 200);
    const std::string path = mFolder.Path() + "/DEFAULT.dod";
    for (const ScriptedReply& dropping : {ScriptedReply::Close(), ScriptedReply::Drip("HTTP/1.1 2", 60)}) {
        ResetDialogCounts();
        mServer.AnswerAlways(dropping);
        const std::size_t before = mServer.Requests().size();
        EXPECT_EQ(mClient->SendMessage(WM_FETCH_CHECKWORD_LIST, 0, reinterpret_cast<LPARAM>(path.c_str())), 0);
        EXPECT_GE(mServer.Requests().size() - before, 5u) << dropping.drip;
        ASSERT_EQ(mDialogs.pleaseWaitShown, 1) << dropping.drip;
        EXPECT_TRUE(platform::RunModalLoop([&] { return mDialogs.pleaseWaitClosed == 1; })) << dropping.drip;
        EXPECT_TRUE(platform::MessageBoxScript::Shown().empty()) << dropping.drip;
    }
}

TEST_F(WebClientTest, TheWatchdogReportsALostServer)
{
    mClient->SendMessage(WM_TIMER, WebClientWnd::kWatchdogTimer, 0);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, "Lost the Server");
}

}  // namespace

namespace {

// The TempMedia folder: emptied of its files (not its folders) when a client is made and when it
// is destroyed, and made when it is missing.
TEST_F(WebClientTest, TempMediaIsEmptiedWhenTheClientIsMadeAndDestroyed)
{
    mClient.reset();
    std::filesystem::remove_all(mFolder / "TempMedia");
    {
        webtest::TestWebClient client;
        EXPECT_TRUE(std::filesystem::is_directory(mFolder / "TempMedia"));
        EXPECT_EQ(client.GetFreeSpaceLimit(), WebClientWnd::kDefaultFreeSpaceLimit);
        mFolder.Write("TempMedia/fEJ10112.MOV", "movie");
        mFolder.Write("TempMedia/Intro.txt", "intro");
        std::filesystem::create_directories(mFolder / "TempMedia/kept");
    }
    EXPECT_FALSE(std::filesystem::exists(mFolder / "TempMedia/fEJ10112.MOV"));
    EXPECT_FALSE(std::filesystem::exists(mFolder / "TempMedia/Intro.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(mFolder / "TempMedia/kept"));

    mFolder.Write("TempMedia/nEJ1013.MOV", "movie");
    webtest::TestWebClient client;
    EXPECT_FALSE(std::filesystem::exists(mFolder / "TempMedia/nEJ1013.MOV"));
}

}  // namespace
