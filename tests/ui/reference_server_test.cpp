// The reference server on a dictionary server of the test's own (loopback): connecting through the
// main INI file's setting, the database of the title's language pair, the meanings of a word in
// their 8-bit code page, the quiet "not available" path without a server or a dictionary, and a
// hostile server's replies.
#include "ui/keyboard/AutomationReferenceServer.h"

#include "foundation/AppGlobals.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndClass.h"
#include "tests/support/FakeDictServer.h"
#include "tests/support/TempFolder.h"
#include "ui/keyboard/InputServices.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBanner = "220 test dictd <auth.mime> <1.2@test>\r\n";

std::string ShowDb(const std::string& names)
{
    std::string reply = "110 n databases present\r\n";
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = names.find(' ', start);
        reply += names.substr(start, end - start) + " \"a dictionary\"\r\n";
        start = end == std::string::npos ? names.size() : end + 1;
    }
    return reply + ".\r\n250 ok\r\n";
}

// A server with the given databases, whose every definition is the one below.
FakeDictServer::Responder Dictionary(const std::string& names)
{
    return [names](const std::string& line) -> std::string {
        if (line == "SHOW DB")
            return ShowDb(names);
        if (line.rfind("DEFINE", 0) == 0)
            return "150 1 definitions retrieved\r\n"
                   "151 \"marché\" fd-fra-eng \"French-English\"\r\n"
                   "marché /maʁʃe/\r\n"
                   "\r\n"
                   "   1. market\r\n"
                   "   2. deal – “bargain”\r\n"
                   ".\r\n"
                   "250 ok\r\n";
        return "500 unknown command\r\n";
    };
}

class ReferenceServerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MessageBoxScript::Start(); }
    void TearDown() override
    {
        DisconnectReferenceServer();
        FreeAppGlobals();
        platform::MessageBoxScript::Stop();
    }
    // The program folder's main INI file with the given lines in [@ReferenceServer].
    void UseSettings(const std::string& lines)
    {
        folder.Write("MRDT.ini", "[@ReferenceServer]\r\n" + lines + "ConnectTimeoutMs=2000\r\nIdleTimeoutMs=500\r\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path() + "/"));
    }
    AutomationReferenceServer* Connect(const FakeDictServer& server, const std::string& more = "")
    {
        UseSettings("Server=" + server.Address() + "\r\n" + more);
        EXPECT_TRUE(ConnectReferenceServer(folder.Path()));
        return GetReferenceServer();
    }

    testsupport::TempFolder folder;
};

TEST_F(ReferenceServerTest, TheTitlesPairChoosesTheDictionaryAndItsMeaningsComeBackInTheirCodePage)
{
    FakeDictServer server(kBanner, Dictionary("fd-deu-eng fd-fra-eng"));
    AutomationReferenceServer* driver = Connect(server);
    ASSERT_NE(driver, nullptr);
    // English on both sides until a title says otherwise: nothing to look words up in, and no
    // reference tool there.
    EXPECT_FALSE(driver->IsAvailable());
    EXPECT_EQ(driver->GetState(), 0);
    driver->SetLanguageName("French");
    driver->SetSecondLanguageName("English");
    EXPECT_TRUE(driver->IsAvailable());
    EXPECT_EQ(driver->GetDatabase(), "fd-fra-eng");
    // The pair's dictionary is the reference tool; no program stands behind it.
    EXPECT_EQ(driver->GetState(), 1);
    EXPECT_FALSE(driver->HasReferenceProgram());
    // Back to a pair it has no dictionary for.
    driver->SetLanguageName("Italian");
    EXPECT_EQ(driver->GetState(), 0);
    driver->SetLanguageName("French");

    // The meanings' code page is 437: é is 0x82 there; the pronunciation's letters and the dash
    // and quotes have no code in it.
    EXPECT_EQ(driver->GetMeanings("march\xE9"), "march\x82 /ma  e/\r\n1. market\r\n2. deal    bargain \r\n");
    EXPECT_NE(server.Received().find("DEFINE fd-fra-eng \"marché\"\r\n"), std::string::npos);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());

    // It has no window of its own to show a word in: the reference program's calls send nothing.
    // The three sessions so far (the probe, the databases, the meanings) end on the server's own
    // thread, maybe after the client has gone on: what they sent is all there once they ended.
    ASSERT_TRUE(server.WaitForEndedSessions(3));
    const std::string before = server.Received();
    driver->RunCommand();
    driver->SendWordPair("march\xE9", "march\xE9");
    driver->SendWordForms("march\xE9", "march\xE9");
    EXPECT_EQ(server.Received(), before);
}

TEST_F(ReferenceServerTest, TheMainIniFileMapsAPairToADictionaryOfItsOwn)
{
    struct Case {
        const char* databases;
        const char* mapping;
        const char* first;
        const char* second;
        const char* chosen;
    };
    const Case cases[] = {
        {"fra-eng fd-fra-eng", "", "French", "English", "fra-eng"},
        {"freedict-fra-eng", "", "French", "English", "freedict-fra-eng"},
        {"mine fd-fra-eng", "fra-eng=mine\r\n", "French", "English", "mine"},
        {"fd-fra-eng", "fra-eng=missing\r\n", "French", "English", ""},
        {"fd-fra-eng", "", "German", "English", ""},
        {"fd-eng-fra", "", "French", "English", ""},
        {"fd-fra-eng", "", "Klingon", "English", ""},
    };
    for (const Case& c : cases) {
        FakeDictServer server(kBanner, Dictionary(c.databases));
        AutomationReferenceServer* driver = Connect(server, c.mapping);
        ASSERT_NE(driver, nullptr) << c.databases;
        driver->SetLanguageName(c.first);
        driver->SetSecondLanguageName(c.second);
        EXPECT_EQ(driver->GetDatabase(), c.chosen) << c.databases << " " << c.mapping;
        EXPECT_EQ(driver->IsAvailable(), *c.chosen != 0);
        EXPECT_EQ(driver->GetState(), *c.chosen != 0 ? 1 : 0);
        DisconnectReferenceServer();
        FreeAppGlobals();
    }
}

TEST_F(ReferenceServerTest, WithoutADictionaryForThePairNoWordIsSent)
{
    FakeDictServer server(kBanner, Dictionary("fd-deu-eng"));
    AutomationReferenceServer* driver = Connect(server);
    ASSERT_NE(driver, nullptr);
    driver->SetLanguageName("French");
    driver->SetSecondLanguageName("English");
    EXPECT_EQ(driver->GetMeanings("march\xE9"), "");
    EXPECT_EQ(server.Received().find("DEFINE"), std::string::npos);
}

// Only the word goes out, and only a word that cannot end the command line.
TEST_F(ReferenceServerTest, AWordWithLineBreaksOrControlsIsNotSent)
{
    FakeDictServer server(kBanner, Dictionary("fd-fra-eng"));
    AutomationReferenceServer* driver = Connect(server);
    ASSERT_NE(driver, nullptr);
    driver->SetLanguageName("French");
    driver->SetSecondLanguageName("English");
    for (const std::string& word :
         {std::string("a\r\nSHOW SERVER"), std::string("a\nb"), std::string("\x1b[2J"), std::string()})
        EXPECT_EQ(driver->GetMeanings(word), "");
    EXPECT_EQ(server.Received().find("DEFINE"), std::string::npos);
    EXPECT_EQ(server.Received().find("SERVER"), std::string::npos);
}

TEST_F(ReferenceServerTest, WithoutAServerTheServicesQuietlyHaveNone)
{
    UseSettings("Server=127.0.0.1:" + std::to_string(FakeDictServer::UnusedPort()) + "\r\n");
    EXPECT_FALSE(ConnectReferenceServer(folder.Path()));
    EXPECT_EQ(GetReferenceServer(), nullptr);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());

    // A server that greets with a refusal is no server either.
    FakeDictServer refusing("530 access denied\r\n", Dictionary("fd-fra-eng"));
    FreeAppGlobals();
    UseSettings("Server=" + refusing.Address() + "\r\n");
    EXPECT_FALSE(ConnectReferenceServer(folder.Path()));
    EXPECT_EQ(GetReferenceServer(), nullptr);
}

TEST_F(ReferenceServerTest, AHostileServersMeaningsAreNotShown)
{
    const std::string endless = [] {
        std::string reply = "150 1 definitions retrieved\r\n151 w fd-fra-eng \"d\"\r\n";
        while (reply.size() <= platform::dict::kMaxReplyBytes)
            reply.append(500, 'z').append("\r\n");
        return reply;
    }();
    const std::string replies[] = {
        endless,
        "150 1 definitions retrieved\r\n151 w fd-fra-eng \"d\"\r\nmarket\r\n",  // never ended
        "150 1 definitions retrieved\r\n151 w fd-fra-eng \"d\"\r\n" + std::string(20000, 'x'),
    };
    for (const std::string& reply : replies) {
        FakeDictServer server(
            kBanner, [&](const std::string& line) { return line == "SHOW DB" ? ShowDb("fd-fra-eng") : reply; });
        AutomationReferenceServer* driver = Connect(server);
        ASSERT_NE(driver, nullptr);
        driver->SetLanguageName("French");
        driver->SetSecondLanguageName("English");
        EXPECT_EQ(driver->GetMeanings("march\xE9"), "");
        DisconnectReferenceServer();
        FreeAppGlobals();
    }
}

// A window that notes whether it was painted while the program waited for a server.
class WaitPainter : public CWnd {
public:
    bool paintedWhileWaiting = false;
    void OnPaint()
    {
        paintedWhileWaiting = paintedWhileWaiting || platform::IsBusyWaiting();
        ValidateRect(nullptr);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WaitPainter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// A server that stalls in the middle of a look-up holds it only as long as its time-out, and the
// windows stay painted meanwhile; the meanings are then not available, without a message.
TEST_F(ReferenceServerTest, AStalledServerDoesNotHoldTheWindows)
{
    FakeDictServer server(kBanner, [](const std::string& line) -> std::string {
        return line == "SHOW DB" ? ShowDb("fd-fra-eng") : "";  // a look-up is never answered
    });
    AutomationReferenceServer* reference = Connect(server);
    ASSERT_NE(reference, nullptr);
    reference->SetLanguageName("French");
    reference->SetSecondLanguageName("English");
    ASSERT_TRUE(reference->IsAvailable());
    WaitPainter window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "w", WS_VISIBLE, RECT{0, 0, 20, 20}, HWND(), 0));
    window.InvalidateRect(nullptr);

    EXPECT_EQ(reference->GetMeanings("march\xE9"), "");
    EXPECT_TRUE(window.paintedWhileWaiting);
    EXPECT_NE(server.Received().find("DEFINE fd-fra-eng"), std::string::npos);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

// A word handed over by its letters reaches the server in them, whatever their script; one given
// only by 8-bit codes is read as the Roman font's.
TEST_F(ReferenceServerTest, AWordsLettersReachTheServerInTheirOwnScript)
{
    FakeDictServer server(kBanner, Dictionary("fd-rus-eng"));
    AutomationReferenceServer* driver = Connect(server);
    ASSERT_NE(driver, nullptr);
    driver->SetLanguageName("Russian");
    driver->SetSecondLanguageName("English");
    ASSERT_EQ(driver->GetState(), 1);
    EXPECT_NE(driver->GetMeaningsOf(u"дом", "\xE4\xEE\xEC"), "");
    EXPECT_NE(driver->GetMeanings("march\xE9"), "");
    ASSERT_TRUE(server.WaitForEndedSessions(4));
    const std::string received = server.Received();
    const std::size_t letters = received.find("DEFINE fd-rus-eng \"дом\"\r\n");
    EXPECT_NE(letters, std::string::npos) << received;
    EXPECT_NE(received.find("DEFINE fd-rus-eng \"marché\"\r\n", letters), std::string::npos) << received;
    // Letters that could end the command line are not sent either.
    EXPECT_EQ(driver->GetMeaningsOf(u"a\r\nSHOW SERVER", "a"), "");
    EXPECT_EQ(server.Received().find("SERVER"), std::string::npos);
}

TEST(ReferenceServerText, RomanCodesAndUtf8AndLanguageCodes)
{
    EXPECT_EQ(Cp1252ToUtf8("march\xE9 \x80\x9C"), "marché €œ");
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
    // Letters of every plane; a lone surrogate is no letter.
    EXPECT_EQ(Utf16ToUtf8(u"дом é 漢 \U0001F600"), "дом é 漢 \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                         "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    EXPECT_EQ(MeaningsEncoding(), 1);
    struct Case {
        std::string utf8;
        std::string codes;
    };
    const Case cases[] = {
        {"marché, garçon, déjà, naïve", "march\x82, gar\x87on, d\x82j\x85, na\x8Bve"},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        // No code in page 437: IPA letters, letters of page 1252 only, CJK, beyond 16 bits,
        // broken UTF-8.
        {"ʁ œ € 漢 \xF0\x9F\x98\x80 \xC3", "           "},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToMeaningsCodes(c.utf8), c.codes) << c.utf8;
    EXPECT_EQ(DictionaryLanguageCode("French"), "fra");
    EXPECT_EQ(DictionaryLanguageCode("Russian"), "rus");
    EXPECT_EQ(DictionaryLanguageCode("Brazilian"), "por");
    EXPECT_EQ(DictionaryLanguageCode("T_ARABIC"), "");
}

}  // namespace
