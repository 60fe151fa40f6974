// The web edition's start end to end: the frame runs the logon host against the protocol test
// server with scripted dialog answers, shows the splash until its screens exist, takes over the
// learner and the catalogue, and opens a title whose files it downloads from the server. Quitting
// at the logon ends the program before any screen is built.
#include "shell/WebSession.h"
#include "tests/shell/ShellFixture.h"
#include "tools/protocolserver/ProtocolServer.h"

#include "QVData/TitleList.h"
#include "platform/controls/UserInput.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "screens/LanguagePairNames.h"
#include "shell/ScreenView.h"
#include "foundation/UnicodeString.h"
#include "web/LogonDlg.h"

#include <fstream>
#include <iterator>

namespace {

using platform::DialogScript;
using platform::DialogStep;

constexpr int kWebEdition = 700;

class WebStartTest : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(false);
        const std::string mainIni = programFolder + "/MRDT.ini";
        WritePrivateProfileString("@WebConnect", "ConnectTimeoutMs", "10000", mainIni.c_str());
        WritePrivateProfileString("@WebConnect", "IdleTimeoutMs", "1500", mainIni.c_str());
        const std::string userIni = programFolder + "/QVUser.ini";
        WritePrivateProfileString("ann", "SiteName", server.Address().c_str(), userIni.c_str());
        server.SetClasses({{"EF", "French"}});
        server.AddUser("ann", "pw", {"EF"});
    }

    // InitInstance, then the frame's start step as a web edition would run it.
    bool StartWebEdition(std::vector<DialogStep> logon)
    {
        DialogScript::Add(std::move(logon));
        app = std::make_unique<CKestrelApp>();
        app->SetCommandLine({"meridian"});
        if (!app->InitInstance())
            return false;
        SetEditionCode(kWebEdition);
        const bool ran = Running().HasFrame() && Running().PrepareRun();
        platform::PumpMessages();
        return ran;
    }

    static DialogStep StartTimer()
    {
        return [](CDialog& d) { d.SendMessage(WM_TIMER, LogonDlg::kStartTimer); };
    }
    static DialogStep Type(int id, const std::string& text)
    {
        return [id, text](CDialog& d) { EXPECT_TRUE(platform::TypeText(d, id, text)); };
    }
    static DialogStep Click(int id)
    {
        return [id](CDialog& d) { EXPECT_TRUE(platform::ClickDialogButton(d, id)); };
    }

    webtest::ProtocolServer server;
};

TEST_F(WebStartTest, LogsOnLoadsTheCatalogueAndOpensADownloadedTitle)
{
    std::ifstream in(std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6", std::ios::binary);
    const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(demo.empty());
    webtest::ServerTitle title;
    title.code = "FE01DEMO";
    title.catalogue = {{"SKU", "FE01DEMO"}, {"NAME", "Demo"}, {"SOURCELANG", "French"}, {"FILES", "qv6"}};
    title.files = {{"qv6", demo}};
    server.Servlets().AddTitle(title);

    ASSERT_TRUE(StartWebEdition({StartTimer(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                                 Click(LogonDlg::IDC_LOGON)}));
    FrameServices* frame = Services();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Running().Web().IsOpen());
    EXPECT_EQ(frame->GetLearnerName(), "ann");
    EXPECT_EQ(Running().Web().GetLogonLanguagePair(), "EF");
    EXPECT_FALSE(Running().Web().HasSplash()) << "the screens are set up, so the splash is gone";
    // The title list's header rows name the learner's language pairs through the web client.
    auto* names = dynamic_cast<LanguagePairNames*>(frame->GetWebClient());
    ASSERT_NE(names, nullptr);
    UnicodeString pairName;
    EXPECT_TRUE(names->FindUserClassName("EF", pairName));
    EXPECT_EQ(pairName, UnicodeString(u"French"));
    TitleList* catalogue = app->GetServerTitles();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->GetCount(), 1);

    // The title selection hands the chosen web entry to the frame, which fetches its files first.
    CTitleListItem entry = *catalogue->GetNth(0);
    entry.TitleIsOnWeb = true;
    entry.MediaIsOnWeb = true;
    ASSERT_NE(frame->GetCurrentScreen(), nullptr);
    frame->GetTitleSession().Entry() = entry;
    server.ClearRequests();
    frame->GetTitleSession().Open("");
    platform::PumpMessages();

    ASSERT_FALSE(server.Requests().empty());
    EXPECT_NE(server.Requests().front().find("file=qv6&sku=FE01DEMO"), std::string::npos) << server.Requests().front();
    EXPECT_EQ(ReadProgramFile("FE01DEMO.qv6"), demo);
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    EXPECT_FALSE(frame->GetTitleSession().Entry().TitleIsOnWeb);
    // In a web session the title's lists are synchronised with the server's as it opens.
    const auto asked = [&](const std::string& what) {
        for (const std::string& request : server.Requests())
            if (request.find(what) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(asked("/servlet/UserList"));
}

TEST_F(WebStartTest, AnotherInterfaceLanguageRunsTheLogonAgain)
{
    // The first dialog ends with a language change; a fresh host runs a second one.
    DialogScript::Add({StartTimer(), [](CDialog& d) { d.EndDialog(LogonDlg::kLanguageChanged); }});
    ASSERT_TRUE(StartWebEdition({StartTimer(), Type(LogonDlg::IDC_USER_NAME, "ann"), Type(LogonDlg::IDC_PASSWORD, "pw"),
                                 Click(LogonDlg::IDC_LOGON)}));
    ASSERT_TRUE(Running().HasFrame());
    EXPECT_TRUE(Running().Web().IsOpen());
    EXPECT_EQ(Services()->GetLearnerName(), "ann");
}

TEST_F(WebStartTest, QuittingAtTheLogonEndsTheProgramBeforeAnyScreen)
{
    ASSERT_TRUE(StartWebEdition({StartTimer(), Click(LogonDlg::IDC_QUIT)}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Running().HasFrame()) << "the frame was destroyed";
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
}

}  // namespace
