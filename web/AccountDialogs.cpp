/*
 * Runs the dialogs for changing a password, logging in to a proxy, explaining offline work and
 * waiting for the server. Values pass between controls and members through DoDataExchange: the
 * base OnInitDialog fills the controls, and UpdateData(TRUE) reads them back. Members must
 * therefore be set before the first and are current only after the second. ChangeLearnerPassword
 * joins dialog and web client: it sends the accepted password and turns the returned status into a
 * message.
 */
#include "web/AccountDialogs.h"

#include "platform/dialog/DataExchange.h"
#include "platform/http/HttpConnection.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "web/ResourceText.h"
#include "web/WebClientWnd.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT IDS_PASSWORD_REFUSED = 35709;
constexpr UINT IDS_PASSWORD_CHANGED = 35715;
constexpr UINT IDS_CURRENT_PASSWORD_WRONG = 35716;
constexpr UINT IDS_PASSWORD_SERVER_GONE = 35717;
constexpr UINT IDS_OFFLINE_NOTICE_1 = 35645;
constexpr UINT IDS_OFFLINE_NOTICE_2 = 35646;
constexpr UINT IDS_OFFLINE_NOTICE_3 = 35647;

}  // namespace

// ---- ChangePasswordDlg ----

ChangePasswordDlg::ChangePasswordDlg(CWnd* parent, const WebClientWnd& client)
    : CDialog(kTemplate, parent), mClient(client)
{
}

void ChangePasswordDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CONFIRM_PASSWORD, mConfirmPassword);
    DDX_Text(dx, IDC_NEW_PASSWORD, mNewPassword);
    DDX_Text(dx, IDC_CURRENT_PASSWORD, mCurrentPassword);
    DDX_Text(dx, IDC_USER_NAME, mUserName);
}

BOOL ChangePasswordDlg::OnInitDialog()
{
    // The current password is typed by the learner, never filled in.
    mCurrentPassword.clear();
    // The base call copies the members into the controls, so the clearing has to come before it.
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_NEW_PASSWORD));
    // FALSE tells Windows that the focus was set here; TRUE would move it to the dialog's first
    // control.
    return FALSE;
}

void ChangePasswordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!mClient.IsCurrentPassword(mCurrentPassword)) {
        AfxMessageBox(web::LoadResourceText(IDS_CURRENT_PASSWORD_WRONG).c_str(), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_CURRENT_PASSWORD));
        return;
    }
    // The test for empty is needed because two empty fields are equal to each other.
    if (mNewPassword.empty() || mNewPassword != mConfirmPassword) {
        MessageBeep(MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(IDC_NEW_PASSWORD));
        return;
    }
    EndDialog(IDOK);
}

// The result 0 covers both a cancelled dialog and a change that came back with status 0; only the
// latter shows a message.
int ChangeLearnerPassword(WebClientWnd& client)
{
    ChangePasswordDlg dialog(nullptr, client);
    dialog.SetUserName(client.GetUserName());
    if (dialog.DoModal() != IDOK) {
        MessageBeep(MB_OK);
        return 0;
    }
    const int status = client.ChangePassword(client.GetUserName(), "", dialog.GetNewPassword());
    if (status == 200) {
        AfxMessageBox(web::LoadResourceText(IDS_PASSWORD_CHANGED).c_str(), MB_OK | MB_ICONINFORMATION);
        return status;
    }
    // Status 0 is treated like a transport error: the server gave no answer to show by number.
    if (status == 0 || platform::http::IsTransportError(status)) {
        AfxMessageBox(web::LoadResourceText(IDS_PASSWORD_SERVER_GONE).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return status;
    }
    const std::string format = web::LoadResourceText(IDS_PASSWORD_REFUSED);
    // The 16 extra bytes hold the number and the closing zero, as a 32-bit int takes at most 11
    // characters with its sign.
    std::string text(format.size() + 16, '\0');
    // Cut to the count snprintf returns, so the spare zeros do not stay in the string.
    text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), format.c_str(), status)));
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return status;
}

// ---- ProxyAuthDlg ----

void ProxyAuthDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PROXY_PASSWORD, mPassword);
    DDX_Text(dx, IDC_PROXY_DOMAIN, mDomain);
    DDX_Text(dx, IDC_PROXY_USER, mUser);
}

BOOL ProxyAuthDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_PROXY_USER));
    // FALSE keeps the focus on the user name, as set above.
    return FALSE;
}

// ---- OfflineNoticeDlg ----

void OfflineNoticeDlg::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_DECLINE, mDecline); }

BOOL OfflineNoticeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_OFFLINE_EXPLANATION,
                   web::JoinResourceTexts({IDS_OFFLINE_NOTICE_1, IDS_OFFLINE_NOTICE_2, IDS_OFFLINE_NOTICE_3}).c_str());
    // No control was given the focus here, so TRUE leaves the choice to Windows.
    return TRUE;
}

void OfflineNoticeDlg::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void OfflineNoticeDlg::OnCancel()
{
    // Cancel does not read the controls by itself; without this call a ticked box would be lost
    // and Declined would answer false.
    UpdateData(TRUE);
    EndDialog(IDCANCEL);
}

// ---- PleaseWaitDlg ----

BEGIN_MESSAGE_MAP(PleaseWaitDlg, CDialog)
ON_COMMAND(IDC_CANCEL_WAIT, OnCancel)
END_MESSAGE_MAP()

void PleaseWaitDlg::ShowWaitedSeconds(int seconds)
{
    std::string text = web::LoadResourceText(IDS_WAITING_SECONDS);
    // Replaced by search and not by a format call, so a text without "%d" is shown as it is. "%d
    // s" with 12 gives "12 s".
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(seconds));
    // An unchanged text is not set again, which spares a needless repaint when called several
    // times within a second.
    if (text == GetWaitText())
        return;
    SetDlgItemText(IDC_WAIT_TIME, text.c_str());
    // Shown now: the learner is waiting, and nothing else paints it meanwhile.
    if (CWnd* line = GetDlgItem(IDC_WAIT_TIME))
        line->UpdateWindow();
}

std::string PleaseWaitDlg::GetWaitText() const { return GetDlgItemTextString(IDC_WAIT_TIME); }

void PleaseWaitDlg::OnCancel()
{
    // This only marks the thread's queue for quitting; the message loop sees it after the handler
    // returns, so EndDialog still runs.
    PostQuitMessage(0);
    EndDialog(IDCANCEL);
}
