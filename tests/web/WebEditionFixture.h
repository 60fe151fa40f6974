// The program started in-process as a web edition: a program folder whose learner "ann" (password
// "pw", language pair "EF") logs on to the protocol test server through the logon dialog, with
// scripted answers.
#pragma once

#include "tests/shell/ShellFixture.h"
#include "tools/protocolserver/ProtocolServer.h"

#include "platform/controls/UserInput.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "web/LogonDlg.h"

#include <string>
#include <utility>
#include <vector>

namespace webtest {

class WebEditionTest : public shelltest::ShellAppTest {
protected:
    static constexpr int kWebEdition = 700;

    // The program folder (with the demo title when asked) and the server that knows "ann".
    void PrepareWebProgram(bool withDemoTitle)
    {
        MakeProgramFolder(withDemoTitle);
        const std::string mainIni = programFolder + "/MRDT.ini";
        WritePrivateProfileString("@WebConnect", "ConnectTimeoutMs", "10000", mainIni.c_str());
        // The server makes a reply whole before its first byte goes out; a catalogue of megabytes
        // took more than a second and a half to come on a loaded machine.
        WritePrivateProfileString("@WebConnect", "IdleTimeoutMs", "10000", mainIni.c_str());
        const std::string userIni = programFolder + "/QVUser.ini";
        WritePrivateProfileString("ann", "SiteName", server.Address().c_str(), userIni.c_str());
        server.SetClasses({{"EF", "French"}});
        server.AddUser("ann", "pw", {"EF"});
    }

    // InitInstance, then the frame's start step as the web edition runs it, "ann" logging on.
    bool StartLoggedOn()
    {
        platform::DialogScript::Add({[](CDialog& d) { d.SendMessage(WM_TIMER, LogonDlg::kStartTimer); },
                                     [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_USER_NAME, "ann"); },
                                     [](CDialog& d) { platform::TypeText(d, LogonDlg::IDC_PASSWORD, "pw"); },
                                     [](CDialog& d) { platform::ClickDialogButton(d, LogonDlg::IDC_LOGON); }});
        app = std::make_unique<CKestrelApp>();
        app->SetCommandLine({"meridian"});
        if (!app->InitInstance())
            return false;
        SetEditionCode(kWebEdition);
        const bool ran = Running().HasFrame() && Running().PrepareRun();
        platform::PumpMessages();
        return ran;
    }

    ProtocolServer server;
};

}  // namespace webtest
