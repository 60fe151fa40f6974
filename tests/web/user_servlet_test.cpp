// The user servlet's requests on the protocol test server: login with its cookie, proxy dialog and
// language pair, registration, the language-pair lists and the password change.
#include "tests/web/WebClientFixture.h"

#include "foundation/UnicodeString.h"
#include "platform/http/HttpConnection.h"
#include "platform/ini/PrivateProfile.h"
#include "messages/WebMessages.h"

namespace {

using webtest::ProtocolServer;
using webtest::ScriptedReply;
using webtest::WebClientTest;

constexpr const char* kProxyCredentials = "Basic cHBssTd1x9ZfVuRrJ1ZojO==";  // proxyuser:s3cret

// Starts each test with the learner ann, password pw and the pair EJ on the server. These are also
// what Connect uses when it is called without arguments, so a plain login succeeds unless a test
// scripts another reply.
class UserServletTest : public WebClientTest {
protected:
    void SetUp() override
    {
        WebClientTest::SetUp();
        mServer.AddUser("ann", "pw", {"EJ"});
    }
    // Every text shown in a message box, with its caption.
    std::string ShownTexts() const
    {
        // Joins captions and texts, so one search covers both. The tests use it to show that a
        // password appears in no message box.
        std::string all;
        for (const auto& box : platform::MessageBoxScript::Shown())
            all += box.caption + "\n" + box.text + "\n";
        return all;
    }
};

TEST_F(UserServletTest, LoginKeepsTheCookieAndTakesTheLearnersPair)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(mClient->GetLocale(), "en");
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_TRUE(mClient->IsConnected());
    EXPECT_EQ(mClient->GetLanguagePairCode(), "EJ");
    // A login is three requests in this order: the login itself, the list of all pairs and the
    // learner's own pairs. The counts of requests in the other tests rest on this.
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?login&client=Sg&username=ann&password=pw"),
                                         Line("/servlet/User?getAllUserClasses&locale=en"),
                                         Line("/servlet/User?username=ann&getUserClasses&locale=en"),
                                     }));
    const auto requests = mServer.Requests();
    // Compared as a whole, so an added, missing or moved header shows up. No cookie is sent yet,
    // and client=Sg stands as the last line in this form, without a colon.
    EXPECT_EQ(requests[0],
              "GET /servlet/User?login&client=Sg&username=ann&password=pw HTTP/1.0\r\nHost: " + mServer.Address() +
                  "\r\nUser-Agent: MeridianTongues\r\nAccept: text/plain; charset=utf-8\r\n"
                  "client=Sg\r\n\r\n");
    // The cookie set by the answer to the login goes out with the next request, placed before the
    // client line.
    EXPECT_NE(requests[1].find("\r\nCookie: JSESSIONID=s1\r\nclient=Sg\r\n\r\n"), std::string::npos);
    EXPECT_EQ(mClient->GetAllClasses().GetCount(), 3);
    UnicodeString name;
    ASSERT_TRUE(mClient->FindUserClassName("es", name));
    // The code is found in lower case as well. The name is compared by its data and length,
    // through a copy as u16string.
    EXPECT_EQ(std::u16string(name.GetData(), name.GetLength()), u"Espa\u00F1ol");
    EXPECT_FALSE(mClient->FindUserClassName("EX", name));
    // The please-wait notice came with the first login only.
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(mDialogs.pleaseWaitShown, 1);
    EXPECT_EQ(mDialogs.pleaseWaitClosed, 1);
}

TEST_F(UserServletTest, OfTwoSetCookieHeadersTheFirstIsKeptUpToItsSemicolon)
{
    ASSERT_TRUE(Connect());
    // The value has 300 characters to show that a long cookie is kept whole. Only the part before
    // the semicolon is sent back; Path and the second header are dropped.
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nSet-Cookie: A=" + std::string(300, 'x') +
                                      "; Path=/\r\nSet-Cookie: B=2\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_NE(mServer.Requests()[1].find("\r\nCookie: A=" + std::string(300, 'x') + "\r\nclient=Sg\r\n"),
              std::string::npos);

    mServer.ClearRequests();
    // This header has a lower-case name and no semicolon, and nothing of it is sent back. The long
    // cookie of the login before is gone as well: the loop finds none in the new login request
    // either.
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nset-cookie: A=1\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_EQ(mClient->Login(), 200);
    for (const std::string& request : mServer.Requests())
        EXPECT_EQ(request.find("Cookie"), std::string::npos);
}

// A session cookie holding a lone CR could be sent back on no request: it is dropped at the login,
// and the session's later requests go out (without a cookie) instead of failing in the client.
TEST_F(UserServletTest, ACookieThatNoRequestCouldCarryIsDropped)
{
    ASSERT_TRUE(Connect());
    // The lone CR sits inside the value, before the semicolon, so cutting at the semicolon does
    // not remove it.
    mServer.Script(ScriptedReply::Raw("HTTP/1.0 200 OK\r\nSet-Cookie: S=a\rb; Path=/\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?login&client=Sg&username=ann&password=pw"),
                                         Line("/servlet/User?getAllUserClasses&locale=en"),
                                         Line("/servlet/User?username=ann&getUserClasses&locale=en"),
                                     }));
    for (const std::string& request : mServer.Requests())
        EXPECT_EQ(request.find("Cookie"), std::string::npos);
}

TEST_F(UserServletTest, RefusedLoginsAndUnreachableServer)
{
    ASSERT_TRUE(Connect());
    mServer.Script(ScriptedReply::Status(401));
    // A 401 is treated as a question for proxy credentials. No answer was prepared for the dialog,
    // so the login is not repeated and ends with 407.
    EXPECT_EQ(mClient->Login(), 407);
    EXPECT_EQ(mDialogs.proxyAsked, 1);

    // The two refusals come back as different codes: 451 for a wrong password and 450 for a name
    // the server does not know.
    ASSERT_TRUE(Connect("ann", "wrong"));
    EXPECT_EQ(mClient->Login(), 451);
    ASSERT_TRUE(Connect("nobody", "pw"));
    EXPECT_EQ(mClient->Login(), 450);

    // Nothing listens on this port, so the connection itself fails. The next case connects but
    // gets no answer, and the two give different errors.
    ASSERT_TRUE(Connect("ann", "pw", "127.0.0.1:" + std::to_string(webtest::ClosedPort())));
    EXPECT_EQ(mClient->Login(), platform::http::kErrorCannotConnect);
    ASSERT_TRUE(Connect("ann", "pw"));
    mServer.Script(ScriptedReply::Stall());
    EXPECT_EQ(mClient->Login(), platform::http::kErrorTimeout);
}

TEST_F(UserServletTest, ProxyDialogThenTwoLoginsAndOnlyTheProxySeesTheCredentials)
{
    ProtocolServer proxy(ProtocolServer::Mode::Proxy);
    proxy.RequireProxyCredentials(kProxyCredentials);
    mDialogs.proxyAnswers.push_back({"proxyuser", "s3cret"});
    // The third argument is the server's address, and left empty it keeps the test server. The
    // fourth sends the traffic through the proxy.
    ASSERT_TRUE(Connect("ann", "pw", "", proxy.Address()));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(mDialogs.proxyAsked, 1);

    // The last of the three texts is the Base64 form without its padding, so the credentials would
    // be found in plain and in encoded form.
    ExpectOnlyTheProxySawTheCredentials(proxy, kProxyCredentials, {"s3cret", "proxyuser", "cHBssTd1x9ZfVuRrJ1ZojO"});
    // The server saw one login and the two user-class requests.
    EXPECT_EQ(RequestLines(mServer).size(), 3u);
    EXPECT_EQ(ShownTexts().find("s3cret"), std::string::npos);
}

TEST_F(UserServletTest, HttpsWithTheCertificateFileOfTheSettings)
{
    const webtest::TestCertificate certificate = webtest::TestCertificate::Make();
    ProtocolServer tls(ProtocolServer::Mode::Origin, &certificate);
    tls.AddUser("ann", "pw", {"EJ"});
    tls.SetClasses({{"EJ", "Japanese"}});
    mFolder.Write("certs/server.pem", certificate.certificatePem);
    // A second certificate made on the spot. It is valid in form but has nothing to do with the
    // server, so the connection must fail on trust and not on a file that cannot be read.
    mFolder.Write("certs/other.pem", webtest::TestCertificate::Make().certificatePem);
    const std::string ini = mFolder / "MRDT.ini";

    // The certificate file is read when the session opens, once per run: one client each.
    WritePrivateProfileString("@WebConnect", "CAFile", "certs/other.pem", ini.c_str());
    ASSERT_TRUE(Connect("ann", "pw", "https://" + tls.Address()));
    EXPECT_EQ(mClient->Login(), platform::http::kErrorInvalidCa);
    // The password is part of the login's query, so it matters that the connection ends before a
    // request has been sent to a server that was not accepted.
    EXPECT_TRUE(tls.Requests().empty());

    WritePrivateProfileString("@WebConnect", "CAFile", "certs/server.pem", ini.c_str());
    webtest::TestWebClient client;
    ASSERT_TRUE(client.Connect(nullptr, "ann", "pw", "https://" + tls.Address(), "", ""));
    ASSERT_EQ(client.Login(), 200);
    EXPECT_EQ(client.GetLanguagePairCode(), "EJ");
    EXPECT_EQ(RequestLines(tls).front(), Line("/servlet/User?login&client=Sg&username=ann&password=pw"));
}

TEST_F(UserServletTest, ProxyCredentialsNeverGoToTheServerDirectly)
{
    mDialogs.proxyAnswers.push_back({"proxyuser", "s3cret"});
    ASSERT_TRUE(Connect());
    // Here the 407 comes from the server itself, with no proxy set. The dialog is answered and the
    // login repeated, which makes two logins and two pair requests, but the credentials are put
    // into none of the four.
    mServer.Script(ScriptedReply::Status(407));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(RequestLines(mServer).size(), 4u);
    for (const std::string& request : mServer.Requests())
        EXPECT_EQ(request.find("Proxy-Authorization"), std::string::npos);
}

TEST_F(UserServletTest, Edition400WithoutAStoredPairLogsOutAndGives3)
{
    SetEditionCode(400);
    ASSERT_TRUE(Connect());
    // The server does hold the pair EJ for ann, yet in this edition the stored pair decides.
    // Without one the login is taken back by a logout, the dialog is not shown and the learner's
    // own pairs are not asked for.
    EXPECT_EQ(mClient->Login(), 3);
    EXPECT_TRUE(mClient->IsFirstTimeUser());
    EXPECT_EQ(mDialogs.pairAsked, 0);
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?login&client=Sg&username=ann&password=pw"),
                                         Line("/servlet/User?getAllUserClasses&locale=en"),
                                         Line("/servlet/User?logout&username=ann&password=pw"),
                                     }));
}

TEST_F(UserServletTest, Edition400TakesTheStoredPair)
{
    SetEditionCode(400);
    // Written before the login, which reads the pair from the learner's section. EF wins although
    // the server has EJ for her.
    mFolder.Write("QVUser.ini", "[ann]\r\nLangPair=EF\r\n");
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(mClient->GetLanguagePairCode(), "EF");
    EXPECT_FALSE(mClient->IsFirstTimeUser());
}

TEST_F(UserServletTest, NoPairChosenGives3AfterALogout)
{
    mServer.AddUser("bob", "pw", {});
    ASSERT_TRUE(Connect("bob", "pw"));
    // In this edition the dialog is shown, once, when the server has no pair for the learner.
    // Leaving it without a choice ends in the same 3 and logout as above.
    EXPECT_EQ(mClient->Login(), 3);
    EXPECT_EQ(mDialogs.pairAsked, 1);
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/User?logout&username=bob&password=pw"));
}

TEST_F(UserServletTest, ThePairChosenInTheDialogIsStored)
{
    mServer.AddUser("bob", "pw", {});
    int round = 0;
    // Does what the dialog does when it is used: it registers the pair with the server and also
    // puts it into the learner's list. The caller judges by that list, so an OK with the list
    // still empty does not end the choice.
    mDialogs.pairDialog = [&](WebClientWnd& client, CodeNameList&, CodeNameList& learner) {
        // The first time the learner chooses nothing and presses OK: a beep and the dialog again.
        if (++round == 2) {
            EXPECT_EQ(client.AddUserClass("EF"), 200);
            learner.Append(new CodeNameItem("EF", UnicodeString(u"French")));
        }
        return 1;
    };
    ASSERT_TRUE(Connect("bob", "pw"));
    ASSERT_EQ(mClient->Login(), 200);
    EXPECT_EQ(round, 2);
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);
    EXPECT_EQ(mClient->GetLanguagePairCode(), "EF");
    // The pair is stored in the learner's own section, where a later login can find it, and the
    // server has it too.
    EXPECT_NE(UserIni().find("[bob]\r\nLangPair=EF\r\n"), std::string::npos);
    EXPECT_EQ(mServer.User("bob").classes, std::vector<std::string>{"EF"});
}

TEST_F(UserServletTest, CodeNameItemsAreRecordedUnderTheInterfaceLanguage)
{
    CodeNameList list;
    EXPECT_EQ(mClient->ParseCodeNameItems("<Code>EJ</Code><Name>Japanese</Name>", list), 200);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetNth(0)->GetCode(), "EJ");
    // The key is made of the interface language, "Str" and the pair's code, so names in different
    // interface languages do not overwrite one another.
    EXPECT_NE(UserIni().find("[LangDesc]\r\nENGLStrEJ=Japanese\r\n"), std::string::npos);

    // EG has no closing tag, so the result is 401, but the complete item before it is kept. The
    // list holds EF alone, which shows that it was emptied first. The literal is split because the
    // a would be read as another digit of \xA7.
    EXPECT_EQ(mClient->ParseCodeNameItems("<Code>EF</Code><Name>Fran\xC3\xA7"
                                          "ais</Name><Code>EG</Code><Name>German",
                                          list),
              401);
    ASSERT_EQ(list.GetCount(), 1);
    const UnicodeString& name = list.GetNth(0)->GetName();
    EXPECT_EQ(std::u16string(name.GetData(), name.GetLength()), u"Fran\u00E7ais");
    // The file holds the name in UTF-8, while the list holds it in UTF-16.
    EXPECT_NE(UserIni().find("ENGLStrEF=Fran\xC3\xA7"
                             "ais\r\n"),
              std::string::npos);
    EXPECT_EQ(UserIni().find("ENGLStrEG"), std::string::npos);

    UnicodeString description;
    ASSERT_TRUE(mClient->GetLanguagePairDescription("EF", description));
    EXPECT_EQ(std::u16string(description.GetData(), description.GetLength()), u"Fran\u00E7ais");
}

TEST_F(UserServletTest, AfterAPasswordChangeTheLogoutCarriesTheNewPassword)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    mServer.ClearRequests();
    EXPECT_TRUE(mClient->IsCurrentPassword("pw"));
    // The new password has the single byte E9. It is converted to the UTF-8 bytes C3 A9 and then
    // encoded, so the query says %C3%A9 and the server stores the two bytes.
    ASSERT_EQ(mClient->ChangePassword("ann", "pw", "n\xE9w pass"), 200);
    EXPECT_TRUE(mClient->IsCurrentPassword("n\xE9w pass"));
    EXPECT_FALSE(mClient->IsCurrentPassword("pw"));
    EXPECT_EQ(mServer.User("ann").password, "n\xC3\xA9w pass");
    // The logout sends the password again, so the client must have replaced its own copy after the
    // change; with the old one the server would get the wrong password.
    mClient->SendMessage(WM_WEB_LOGOUT);
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?changePassword&username=ann&password=n%C3%A9w%20pass"),
                                         Line("/servlet/User?logout&username=ann&password=n%C3%A9w%20pass"),
                                     }));

    // A refused change keeps the old password.
    mServer.ClearRequests();
    mServer.Script(ScriptedReply::Status(403));
    // The old password is given as empty, and the request still goes out: the client leaves the
    // decision to the server. After the 403 the logout below carries the password from before this
    // call.
    EXPECT_EQ(mClient->ChangePassword("ann", "", "other"), 403);
    mClient->OnLogout();
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/User?logout&username=ann&password=n%C3%A9w%20pass"));
    EXPECT_EQ(ShownTexts(), "");
}

TEST_F(UserServletTest, RegistrationIn700RefusedWith452EndsWith452)
{
    ASSERT_TRUE(Connect("carl", "pw"));
    mServer.Script(ScriptedReply::Status(452));
    EXPECT_EQ(mClient->CreateNewUser(), 452);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    // In this edition the registration names no pair, because the pair is chosen afterwards. A
    // refusal therefore ends it after one request, without dialog or login.
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{Line("/servlet/User?new&username=carl&password=pw")}));
    // The learner's section exists with an empty pair although the server refused the name, so its
    // presence does not prove a registration.
    EXPECT_NE(UserIni().find("[carl]\r\nLangPair=\r\n"), std::string::npos);
    EXPECT_EQ(ShownTexts().find("pw"), std::string::npos);
}

TEST_F(UserServletTest, RegistrationIn700ChoosesAPairAndLogsOn)
{
    // The dialog comes after the registration, so the server already knows carl when the pair is
    // added to him.
    mDialogs.pairDialog = [](WebClientWnd& client, CodeNameList&, CodeNameList& learner) {
        EXPECT_EQ(client.AddUserClass("EJ"), 200);
        learner.Append(new CodeNameItem("EJ", UnicodeString(u"Japanese")));
        return 1;
    };
    ASSERT_TRUE(Connect("carl", "secret word"));
    ASSERT_EQ(mClient->CreateNewUser(), 200);
    EXPECT_EQ(mServer.User("carl").password, "secret word");
    EXPECT_EQ(mServer.User("carl").classes, std::vector<std::string>{"EJ"});
    EXPECT_NE(UserIni().find("MediaLevel=4"), std::string::npos);
    // The space in the password is encoded in the query, and the server has stored it as a space.
    EXPECT_EQ(RequestLines(mServer).back(), Line("/servlet/User?login&client=Sg&username=carl&password=secret%20word"));
    // The final login goes without the Accept header.
    EXPECT_EQ(mServer.Requests().back().find("Accept"), std::string::npos);
    EXPECT_EQ(mDialogs.pleaseWaitShown, 1);
}

TEST_F(UserServletTest, RegistrationIn400SendsTheChosenPairAndChoosesAgainAfter452)
{
    SetEditionCode(400);
    int round = 0;
    mDialogs.pairDialog = [&](WebClientWnd&, CodeNameList&, CodeNameList& learner) {
        // Chooses EJ the first time and EF the second, so the two registrations can be told apart
        // by their userClass. The name may be empty, since the code alone is sent.
        learner.Append(new CodeNameItem(++round == 1 ? "EJ" : "EF", UnicodeString()));
        return 1;
    };
    ASSERT_TRUE(Connect("dora", "pw"));
    mServer.Script(ScriptedReply::Status(200, "<Code>EJ</Code><Name>Japanese</Name>"));  // all user classes
    // The scripted replies are used up in order: the first serves the request for the pairs, this
    // one the registration with EJ. The second registration is answered by the server itself.
    mServer.Script(ScriptedReply::Status(452));
    ASSERT_EQ(mClient->CreateNewUser(), 200);
    EXPECT_EQ(round, 2);
    const std::vector<std::string> lines = RequestLines(mServer);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line("/servlet/User?new&username=dora&password=pw&userClass=EJ")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line("/servlet/User?new&username=dora&password=pw&userClass=EF")),
              lines.end());
    // The refused registration left nothing behind, so EJ is not among the pairs.
    EXPECT_EQ(mServer.User("dora").classes, std::vector<std::string>{"EF"});
    // The registration itself carries the Accept header, once.
    for (const std::string& request : mServer.Requests()) {
        if (request.find("?new&") == std::string::npos)
            continue;
        // A second search from just behind the first hit shows a header that was added twice, as
        // could happen when the registration is repeated.
        const std::size_t first = request.find("Accept:");
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(request.find("Accept:", first + 1), std::string::npos);
    }
}

TEST_F(UserServletTest, UserClassCodesAreEncodedInTheQuery)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    mServer.ClearRequests();
    // Without the encoding the server would read x=1 as a parameter of its own and the pair as "E
    // J".
    mClient->AddUserClass("E J&x=1");
    mClient->RemoveUserClass("EJ");
    EXPECT_EQ(RequestLines(mServer), (std::vector<std::string>{
                                         Line("/servlet/User?addUserClass&username=ann&userClass=E%20J%26x%3D1"),
                                         Line("/servlet/User?removeUserClass&username=ann&userClass=EJ"),
                                     }));
}

// The frame's language-pair command: the dialog on the server's pairs and the learner's, asked
// anew; the learner's pairs afterwards decide whether an open title stays.
TEST_F(UserServletTest, TheLanguagePairCommandAsksTheServerAndKeepsTheLearnersPairs)
{
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    mServer.ClearRequests();
    std::size_t offered = 0;
    // The learner's list already holds EJ when the dialog opens. The dialog adds EF and removes
    // nothing, so both count as the learner's pairs afterwards.
    mDialogs.pairDialog = [&](WebClientWnd& client, CodeNameList& all, CodeNameList& learner) {
        offered = static_cast<std::size_t>(all.GetCount());
        EXPECT_EQ(client.AddUserClass("EF"), 200);
        learner.Append(new CodeNameItem("EF", UnicodeString(u"French")));
        return 1;
    };
    EXPECT_EQ(mClient->RunLanguagePairs(), 1);
    EXPECT_EQ(offered, 3u);
    const std::vector<std::string> lines = RequestLines(mServer);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], Line("/servlet/User?getAllUserClasses&locale=en"));
    EXPECT_EQ(lines[1], Line("/servlet/User?username=ann&getUserClasses&locale=en"));
    // The comparison ignores case, as "ef" shows. An empty code below belongs to no pair, so a
    // title without one is not taken for the learner's.
    for (const char* pair : {"EJ", "EF", "ef"})
        EXPECT_TRUE(mClient->IsLearnerLanguagePair(pair)) << pair;
    EXPECT_FALSE(mClient->IsLearnerLanguagePair("ES"));
    EXPECT_FALSE(mClient->IsLearnerLanguagePair(""));
    // The frame's media step asks the same through the interface it casts the web client to.
    auto* media = dynamic_cast<WebMediaClient*>(static_cast<CWnd*>(mClient.get()));
    // The cast goes through CWnd as it does in the frame. It gives null if the client's class no
    // longer derives from the interface, which the compiler would not report.
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->OffersTitleLanguage("EJ"));
    EXPECT_FALSE(media->OffersTitleLanguage("ES"));
}

// Below edition 700 the learner has the one pair of the logon: OK stores the pair chosen, Cancel
// keeps the old one.
TEST_F(UserServletTest, Edition400TheLanguagePairCommandStoresThePairChosen)
{
    SetEditionCode(400);
    mFolder.Write("QVUser.ini", "[ann]\r\nLangPair=EF\r\n");
    ASSERT_TRUE(Connect());
    ASSERT_EQ(mClient->Login(), 200);
    struct Case {
        int end;
        const char* pair;
    };
    // 2 is Cancel and 1 is OK. The order matters: Cancel must run while EF is still the stored
    // pair, because OK replaces it with ES.
    for (const Case& c : {Case{2, "EF"}, Case{1, "ES"}}) {
        // Copied so that the lambda can hold the number by value. It stays in mDialogs after this
        // round, when a reference to the case would no longer be good.
        const int end = c.end;
        mDialogs.pairDialog = [end](WebClientWnd&, CodeNameList&, CodeNameList& learner) {
            if (end == 1) {
                // The old pair is removed before the new one is added, since the learner has a
                // single pair in this edition.
                learner.DeleteAll();
                learner.Append(new CodeNameItem("ES", UnicodeString(u"Espa\u00F1ol")));
            }
            return end;
        };
        EXPECT_EQ(mClient->RunLanguagePairs(), c.end);
        EXPECT_EQ(mClient->GetLanguagePairCode(), c.pair);
        EXPECT_NE(UserIni().find(std::string("LangPair=") + c.pair), std::string::npos) << UserIni();
    }
    // After OK the old pair no longer counts as the learner's, although the login had taken it
    // from the file.
    EXPECT_FALSE(mClient->IsLearnerLanguagePair("EF"));
}

}  // namespace
