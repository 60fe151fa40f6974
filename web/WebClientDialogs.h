// What the web client asks of its dialogs: the please-wait notice of the first login and
// registration, of a title's download and of a request that waits for the server, the proxy
// credentials after a refusal, and the choice of a language pair. StandardWebDialogs implements it with the real dialogs, which every client uses
// unless another is set; with none set the client shows nothing, takes no credentials and gets no
// language pair.
#pragma once

#include "web/CodeNameItem.h"

#include <string>

class WebClientWnd;

class WebClientDialogs {
public:
    virtual ~WebClientDialogs() = default;

    // Shows the modeless please-wait notice over the web client window, centred.
    virtual void ShowPleaseWait(WebClientWnd& client) = 0;
    // Closes and deletes the notice when one is shown.
    virtual void ClosePleaseWait() = 0;
    // The notice's count of the seconds waited for the server.
    virtual void ShowWaitedSeconds(int seconds) = 0;
    // The proxy authentication dialog: true on OK, with the user name and password typed.
    virtual bool AskProxyCredentials(std::string& user, std::string& password) = 0;
    // The language-pair dialog over the list of all user classes and the learner's list, which it
    // edits; returns its end code: 1 OK (the learner's list holds the chosen pairs), 2 Cancel,
    // 3 quit the program.
    virtual int RunLanguagePairDialog(WebClientWnd& client, CodeNameList& allClasses, CodeNameList& learnerClasses) = 0;
};
