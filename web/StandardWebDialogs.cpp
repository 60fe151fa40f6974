/*
 * Puts real dialogs behind the web client's dialog interface. The please-wait notice is modeless
 * and is owned here between ShowPleaseWait and ClosePleaseWait, while the other two dialogs live
 * only for the length of their modal call.
 */
#include "web/StandardWebDialogs.h"

#include "web/AccountDialogs.h"
#include "web/LanguagePairDlg.h"
#include "web/WebClientWnd.h"

StandardWebDialogs::StandardWebDialogs() = default;

StandardWebDialogs::~StandardWebDialogs() { ClosePleaseWait(); }

void StandardWebDialogs::ShowPleaseWait(WebClientWnd& client)
{
    ClosePleaseWait();
    auto notice = std::make_unique<PleaseWaitDlg>(&client);
    // A notice that could not be created is dropped here, and the member stays null.
    if (!notice->Create())
        return;
    notice->CenterWindow();
    notice->ShowWindow(SW_SHOW);
    notice->UpdateWindow();
    mPleaseWait = std::move(notice);
}

void StandardWebDialogs::ClosePleaseWait()
{
    if (!mPleaseWait)
        return;
    // The window may already be gone while its object remains; the object is deleted in either
    // case.
    if (::IsWindow(mPleaseWait->m_hWnd))
        mPleaseWait->DestroyWindow();
    mPleaseWait.reset();
}

void StandardWebDialogs::ShowWaitedSeconds(int seconds)
{
    if (mPleaseWait && ::IsWindow(mPleaseWait->m_hWnd))
        mPleaseWait->ShowWaitedSeconds(seconds);
}

bool StandardWebDialogs::AskProxyCredentials(std::string& user, std::string& password)
{
    ProxyAuthDlg dialog(nullptr);
    // On any other end the caller's two strings are left untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    user = dialog.GetUser();
    password = dialog.GetPassword();
    return true;
}

int StandardWebDialogs::RunLanguagePairDialog(WebClientWnd& client, CodeNameList& allClasses,
                                              CodeNameList& learnerClasses)
{
    LanguagePairDlg dialog(nullptr, client);
    dialog.SetAvailableClasses(allClasses);
    dialog.SetLearnerClasses(learnerClasses);
    return static_cast<int>(dialog.DoModal());
}
