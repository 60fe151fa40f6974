// A web client window for tests: English as the interface language, dialogs answered by the
// test, short transport time-outs from the main INI file of a temporary program folder, and a
// protocol test server to talk to.
#pragma once

#include "foundation/AppGlobals.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "tests/support/TempFolder.h"
#include "tools/protocolserver/ProtocolServer.h"
#include "web/WebClientDialogs.h"
#include "web/WebClientWnd.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace webtest {

class TestWebClient : public WebClientWnd {
protected:
    InterfaceLanguage GetInterfaceLanguage() const override { return {"Eng", 3}; }
};

// Dialogs that count what they were asked and answer as the test says.
class ScriptedDialogs : public WebClientDialogs {
public:
    void ShowPleaseWait(WebClientWnd&) override { ++pleaseWaitShown; }
    void ClosePleaseWait() override { ++pleaseWaitClosed; }
    void ShowWaitedSeconds(int seconds) override
    {
        waitedSeconds.push_back(seconds);
        if (onWaitedSeconds)
            onWaitedSeconds(seconds);
    }
    bool AskProxyCredentials(std::string& user, std::string& password) override
    {
        ++proxyAsked;
        if (proxyAnswers.empty())
            return false;
        std::tie(user, password) = proxyAnswers.front();
        proxyAnswers.pop_front();
        return true;
    }
    int RunLanguagePairDialog(WebClientWnd& client, CodeNameList& all, CodeNameList& learner) override
    {
        ++pairAsked;
        return pairDialog ? pairDialog(client, all, learner) : 2;
    }

    int pleaseWaitShown = 0;
    int pleaseWaitClosed = 0;
    std::vector<int> waitedSeconds;            // each count of the seconds waited shown, in order
    std::function<void(int)> onWaitedSeconds;  // told of each, while the request waits
    int proxyAsked = 0;
    int pairAsked = 0;
    std::deque<std::pair<std::string, std::string>> proxyAnswers;
    std::function<int(WebClientWnd&, CodeNameList&, CodeNameList&)> pairDialog;
};

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxScript::Start();
        SetAppExitHook([](int) { FAIL() << "the program ended"; });
        mFolder.Write("MRDT.ini", "[@WebConnect]\r\nConnectTimeoutMs=10000\r\nIdleTimeoutMs=1500\r\n");
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        SetEditionCode(700);
        ASSERT_TRUE(mParent.CreateEx(0, AfxRegisterWndClass(0), "frame", 0, RECT{0, 0, 100, 100}, HWND(), 0));
        mClient = std::make_unique<TestWebClient>();
        ASSERT_TRUE(mClient->CreateClient(&mParent));
        mClient->SetDialogs(&mDialogs);
        mServer.SetClasses({{"EJ", "Japanese"}, {"EF", "French"}, {"ES", "Espa\xC3\xB1ol"}});
    }
    void TearDown() override
    {
        mClient.reset();
        mParent.DestroyWindow();
        FreeAppGlobals();
        SetAppExitHook({});
        platform::MessageBoxScript::Stop();
    }

    bool Connect(const std::string& user = "ann", const std::string& password = "pw", std::string server = "",
                 const std::string& proxy = "")
    {
        if (server.empty())
            server = mServer.Address();
        return mClient->Connect(nullptr, user, password, server, proxy, "");
    }
    std::string UserIni() const { return mFolder.Read("QVUser.ini"); }
    // The please-wait's counts start again (after a logon's own notice, say).
    void ResetDialogCounts()
    {
        mDialogs.pleaseWaitShown = 0;
        mDialogs.pleaseWaitClosed = 0;
        mDialogs.waitedSeconds.clear();
    }
    // The request lines (first lines) the server saw, in order.
    std::vector<std::string> RequestLines(const ProtocolServer& server) const
    {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests())
            lines.push_back(request.substr(0, request.find("\r\n")));
        return lines;
    }
    std::string Line(const std::string& object) const { return "GET " + object + " HTTP/1.0"; }
    // A login of "ann" through `proxy` that asked for credentials once: the proxy saw the login
    // twice, with the credentials the second time only; the server saw them in no form.
    void ExpectOnlyTheProxySawTheCredentials(const ProtocolServer& proxy, const std::string& credentials,
                                             const std::vector<std::string>& secrets) const
    {
        const std::vector<std::string> seen = proxy.Requests();
        ASSERT_GE(seen.size(), 2u);
        const std::string login = "GET http://" + mServer.Address() + "/servlet/User?login&client=Sg&username=ann";
        EXPECT_EQ(seen[0].rfind(login, 0), 0u);
        EXPECT_EQ(seen[0].find("Proxy-Authorization"), std::string::npos);
        EXPECT_EQ(seen[1].rfind(login, 0), 0u);
        EXPECT_NE(seen[1].find("\r\nProxy-Authorization: " + credentials + "\r\n"), std::string::npos);
        EXPECT_EQ(RequestLines(mServer)[0], Line("/servlet/User?login&client=Sg&username=ann&password=pw"));
        for (const std::string& request : mServer.Requests()) {
            EXPECT_EQ(request.find("Proxy-Authorization"), std::string::npos);
            for (const std::string& secret : secrets)
                EXPECT_EQ(request.find(secret), std::string::npos) << secret;
        }
    }

    testsupport::TempFolder mFolder;
    CWnd mParent;
    ScriptedDialogs mDialogs;
    ProtocolServer mServer;
    std::unique_ptr<TestWebClient> mClient;
};

}  // namespace webtest
