// What the frame's start-up asks of the web logon in the web editions. The web client library
// implements it in a hidden child window registered under kClassName; the frame makes one per pass
// of its language loop: CreateHost under the frame, AttachClient to the web client window (whose
// replies then come to the host; the application's title catalogue, which the logon fills, is
// handed on to the client with it), RunLogon. RunLogon answers 1 logged on, 2 work offline, 3 quit,
// 111 another interface language (GetChosenLanguage names it), 0 nothing. After a pass that did not
// quit, GetLogonResult hands over the user name, the password and the language pair (at most five
// characters, into a buffer of at least six), and GetMediaLevel the learner's media level.
// The splash shown while the frame then builds its screens is a dialog registered under
// kSplashClassName, made modeless on template kSplashTemplate.
#pragma once

#include <string>

class CWnd;
class TitleList;

class WebLogon {
public:
    static constexpr const char* kClassName = "LogonHostWnd";
    static constexpr const char* kSplashClassName = "SplashDlg";
    static constexpr unsigned kSplashTemplate = 654;
    static constexpr int kLoggedOn = 1;
    static constexpr int kOffline = 2;
    static constexpr int kQuit = 3;
    static constexpr int kLanguageChanged = 111;

    virtual ~WebLogon() = default;

    virtual bool CreateHost(CWnd* frame) = 0;
    virtual bool AttachClient(CWnd* webClient, TitleList* catalog) = 0;
    virtual int RunLogon() = 0;
    virtual const std::string& GetChosenLanguage() const = 0;
    virtual void GetLogonResult(std::string& userName, std::string& password, char* languagePair) const = 0;
    virtual int GetMediaLevel() const = 0;
    virtual void SetMediaLevel(int level) = 0;
};
