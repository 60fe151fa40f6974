// The web client's dialogs as the learner sees them: the modeless PleaseWaitDlg over the web
// client window, ProxyAuthDlg and LanguagePairDlg run modally. Every web client makes one of
// these for itself; tests drive them through the platform's scripted answers.
#pragma once

#include "web/WebClientDialogs.h"

#include <memory>

class PleaseWaitDlg;

class StandardWebDialogs : public WebClientDialogs {
public:
    StandardWebDialogs();
    ~StandardWebDialogs() override;

    void ShowPleaseWait(WebClientWnd& client) override;
    void ClosePleaseWait() override;
    void ShowWaitedSeconds(int seconds) override;
    bool AskProxyCredentials(std::string& user, std::string& password) override;
    int RunLanguagePairDialog(WebClientWnd& client, CodeNameList& allClasses, CodeNameList& learnerClasses) override;

    // The please-wait notice while it is shown, else null.
    PleaseWaitDlg* GetPleaseWait() const { return mPleaseWait.get(); }

private:
    std::unique_ptr<PleaseWaitDlg> mPleaseWait;
};
