// The small dialogs of the web editions, on the resource module's templates:
// - ChangePasswordDlg (1106): a logged-on learner's new password. It opens with the current
//   password empty; OK needs the current password right and the new one typed twice alike and not
//   empty, else it beeps and stays open. ChangeLearnerPassword runs it and sends the change.
// - ProxyAuthDlg (647): the proxy's user name and password after the proxy refused a request.
// - OfflineNoticeDlg (652): explains working offline; its check box declines it for the future
//   and is read whichever way the dialog ends.
// - PleaseWaitDlg (653): modeless, over the web client during the first login and registration
//   of a run, a title's download and any request that waits for the server; its second line
//   counts the seconds waited. Cancelling it ends the program.
// Passwords stay in the dialogs' members and the web client; nothing here logs or shows them.
#pragma once

#include "platform/dialog/Dialog.h"

#include <string>

class WebClientWnd;

class ChangePasswordDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 1106;
    static constexpr int IDC_CONFIRM_PASSWORD = 1002;
    static constexpr int IDC_NEW_PASSWORD = 1001;
    static constexpr int IDC_CURRENT_PASSWORD = 1000;
    static constexpr int IDC_USER_NAME = 1229;

    // `client` tells whether a typed current password is the learner's.
    ChangePasswordDlg(CWnd* parent, const WebClientWnd& client);

    void SetUserName(const std::string& name) { mUserName = name; }
    const std::string& GetNewPassword() const { return mNewPassword; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    std::string mConfirmPassword;
    std::string mNewPassword;
    std::string mCurrentPassword;
    std::string mUserName;
    const WebClientWnd& mClient;
};

// The frame's change-password command: runs ChangePasswordDlg for the logged-on learner and, on
// OK, asks the web client to change the password; a refusal is shown, Cancel beeps. Returns the
// status of the change, or 0 when the learner cancelled.
int ChangeLearnerPassword(WebClientWnd& client);

class ProxyAuthDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 647;
    static constexpr int IDC_PROXY_PASSWORD = 1013;
    static constexpr int IDC_PROXY_DOMAIN = 1011;
    static constexpr int IDC_PROXY_USER = 1229;

    explicit ProxyAuthDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    const std::string& GetUser() const { return mUser; }
    const std::string& GetPassword() const { return mPassword; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    std::string mPassword;
    std::string mDomain;  // in the template; the proxy login does not use it
    std::string mUser;
};

class OfflineNoticeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 652;
    static constexpr int IDC_OFFLINE_EXPLANATION = 10045;
    static constexpr int IDC_DECLINE = 10044;

    explicit OfflineNoticeDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    // Whether the learner ticked "do not show again".
    bool Declined() const { return mDecline != 0; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    int mDecline = 0;
};

class PleaseWaitDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 653;
    static constexpr int IDC_CANCEL_WAIT = 10047;
    static constexpr int IDC_WAIT_TIME = 10049;
    static constexpr UINT IDS_WAITING_SECONDS = 35690;

    explicit PleaseWaitDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

    // The second line: how many seconds the learner has waited for the server.
    void ShowWaitedSeconds(int seconds);
    std::string GetWaitText() const;

    // Ends the program: posts the quit message, then ends the dialog.
    void OnCancel() override;

protected:
    DECLARE_MESSAGE_MAP()
};
