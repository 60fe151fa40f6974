// The logon dialog of the web editions (template 1105): the learner logs on to the server,
// registers, works offline or quits. Two pages share the window: the logon page (user name,
// password) and the connection page (site and proxy, from the connections remembered in the main
// INI file). Every refusal is explained by the error line (ErrorWindow) and the message panel
// (ErrorMessageWindow). End codes: 401 logged on, 402 work offline, 403 quit, 111 another interface
// language; IDOK and IDCANCEL count as quit.
// The password is remembered per learner only as a salted one-way hash ("encPass" of the per-user
// INI file), written after a successful online logon; working offline compares the typed password
// with it. An older clear "tPass" is read only for that comparison and removed at the next online
// logon.
// ErrorCodeDlg (template 152), shown when "DoLogonErrorDebug" of [@WebConnect] is 1, lets a tester
// make the logon behave as if the server had answered with a chosen code.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/LogFont.h"
#include "platform/window/Wnd.h"
#include "web/ErrorWindow.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CComboBox;
class WebClientWnd;

// The word-wrapped message panel of the logon dialog: black text on the dialog's background.
class ErrorMessageWindow : public CWnd {
public:
    static constexpr int kMargin = 3;
    static constexpr int kFontHeight = 16;
    static constexpr int kWeight = 400;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id = 0);
    // Keeps the text; the rectangle its word-wrapped lines need inside the client rectangle less
    // the margin, 6 pixels taller above and below.
    RECT MeasureText(const std::string& text);
    const std::string& GetText() const { return mText; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::string mText;
};

// The test dialog: each button gives a code once the dialog has been open half a second.
class ErrorCodeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 152;
    static constexpr UINT_PTR kReadyTimer = 116;
    static constexpr UINT kReadyMs = 500;
    static constexpr int IDC_CONNECTION_SEEN = 10048;
    // The buttons that end the dialog with a code: a range, and one outside it.
    static constexpr UINT IDC_FIRST_CODE_BUTTON = 1001;
    static constexpr UINT IDC_LAST_CODE_BUTTON = 1013;
    static constexpr UINT IDC_UNEXPECTED_BUTTON = 10052;

    explicit ErrorCodeDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

    int GetCode() const { return mCode; }
    bool ConnectionPageSeen() const { return mConnectionSeen != 0; }
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCodeButton(UINT id);
    afx_msg void OnUnexpectedButton();
    DECLARE_MESSAGE_MAP()

private:
    int mCode = 0;
    int mReady = 0;
    int mConnectionSeen = 0;
};

class LogonDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 1105;
    static constexpr UINT_PTR kStartTimer = 116;
    static constexpr int kLoggedOn = 401;
    static constexpr int kWorkOffline = 402;
    static constexpr int kQuit = 403;
    static constexpr int kLanguageChanged = 111;
    // The result after an unexpected reply: the log-on button stays disabled.
    static constexpr int kUnexpectedReply = 7000;
    // A user name takes fewer UTF-8 bytes than this, its terminating zero included.
    static constexpr int kUserNameBytes = 33;
    static constexpr int kLogonHelpTopic = 570;
    static constexpr int kConnectionHelpTopic = 610;

    enum ControlId {
        IDC_LOGON = 1000,
        IDC_OFFLINE = 1001,
        IDC_QUIT = 1002,
        IDC_USER_NAME = 1003,
        IDC_USER_LABEL = 1004,
        IDC_PASSWORD = 1005,
        IDC_PASSWORD_LABEL = 1006,
        IDC_PANEL_FRAME = 1007,
        IDC_HELP_BUTTON = 1008,
        IDC_LANGUAGE = 1009,
        IDC_SITE_LABEL = 1010,
        IDC_PROXY_LABEL = 1012,
        IDC_ERROR_LINE = 1017,
        IDC_TOP_LINE = 1018,
        IDC_BOTTOM_LINE = 1019,
        IDC_SITE = 10035,
        IDC_PROXY = 10036,
        IDC_CONNECTION_PAGE = 10037,
        IDC_BACK = 10038,
        IDC_NEW_USER = 10039,
        IDC_HEADING = 10041,
        IDC_LANGUAGE_LABEL = 10050,
    };

    explicit LogonDlg(CWnd* parent = nullptr);
    ~LogonDlg() override;

    void SetWebClient(WebClientWnd* client) { mClient = client; }
    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetPassword() const { return mPassword; }
    const std::string& GetChosenLanguage() const { return mChosenLanguage; }
    // 0 the logon page, 1 the connection page.
    int GetPage() const { return mPage; }
    const ErrorWindow& GetErrorLine() const { return mErrorLine; }
    const ErrorMessageWindow& GetMessagePanel() const { return mMessagePanel; }
    const std::string& GetHeading() const { return mHeading; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void OnStartTimer();
    void OnLogon();
    void OnWorkOffline();
    void OnConnectionPage();
    void OnBack();
    void OnHelp();
    void OnUserNameChange();
    void OnPasswordChange();
    void OnLanguageChange();
    void EndWith(int code);
    void OnQuit() { EndWith(kQuit); }

    void ShowLogonPage();
    void ShowConnectionPage();
    void ShowControls(std::initializer_list<int> ids, bool show);
    void LayoutPage();
    void FitToWorkArea();
    void FillConnectionBoxes();
    void SetMessage(std::initializer_list<UINT> ids);
    void Repaint() { Invalidate(); }
    void Focus(int id);
    void TakeValues();
    void TakeSnapshots();

    bool CheckUserAndPassword();
    bool ReadUserSite();
    bool CheckSite();
    // Applies the test dialog's code before the checks: whether the remembered site is read.
    bool ApplyTestCode(int code);
    void ShowRefusal(int result, bool fromTestCode);
    void RememberConnection();
    void RememberPassword();
    bool RecallPassword();
    std::string UserIniPath() const;
    RECT ControlRect(int id) const;

    std::unique_ptr<ErrorCodeDlg> mTestDialog;
    std::string mLastUserName;
    std::string mRememberedPassword;
    std::string mChosenLanguage;
    std::string mUserName;
    std::string mPassword;
    std::string mProxy;
    std::string mSite;
    WebClientWnd* mClient = nullptr;
    RECT mPanelRect{};
    RECT mErrorRect{};
    std::vector<std::pair<std::string, std::string>> mConnections;
    int mPage = 0;
    std::string mHeading;
    bool mSiteKnown = false;
    std::string mUserSnapshot;
    std::string mPasswordSnapshot;
    std::string mSiteSnapshot;
    std::string mProxySnapshot;
    ErrorWindow mErrorLine;
    RECT mPanelFrame{};
    RECT mHeadingRect{};
    int mTopLineY = 0;
    int mBottomLineY = 0;
    // From the top of a label to the bottom of its field, and from a label to its field.
    int mBlockHeight = 0;
    int mLabelToField = 0;
    bool mSiteCheckTried = false;
    bool mConnectionPageShown = false;
    bool mLogonDisabledForGood = false;
    int mResult = 200;
    ErrorMessageWindow mMessagePanel;
};
