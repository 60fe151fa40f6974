/*
 * Runs the logon dialog, with a logon page and a connection page that share one message panel, one
 * error line and one layout. OnLogon takes the field values, checks name and password, finds the
 * site, sends the request and turns mResult into the next page or an end code. OnWorkOffline takes
 * the same first steps but checks the password against the one stored for that user. mResult also
 * steers the pages: it decides the heading and whether the connection page sets its own message.
 * Texts must therefore be set before a page is shown, because LayoutPage measures them. After a
 * logon, RememberConnection stores what the next start reads.
 */
#include "web/LogonDlg.h"

#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/UnicodeString.h"
#include "foundation/UtfConversion.h"
#include "learner/LearnerProfile.h"
#include "learner/PasswordHash.h"
#include "platform/controls/ComboBox.h"
#include "platform/dialog/DataExchange.h"
#include "platform/font/CFont.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/http/HttpConnection.h"
#include "platform/window/Paint.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "web/AccountDialogs.h"
#include "web/ResourceText.h"
#include "web/WebClientWnd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr UINT IDS_LOGON_HEADING = 35605;
constexpr UINT IDS_CONNECTION_HEADING = 35606;
constexpr UINT IDS_WELCOME = 35607;
constexpr UINT IDS_WELCOME_2 = 35608;
constexpr UINT IDS_NO_USER_NAME = 35609;
constexpr UINT IDS_NO_PASSWORD = 35610;
constexpr UINT IDS_NO_SITE_YET = 35611;
constexpr UINT IDS_CHOOSE_SITE = 35612;
constexpr UINT IDS_CHOOSE_SITE_2 = 35613;
constexpr UINT IDS_CHOOSE_SITE_3 = 35614;
constexpr UINT IDS_UNREACHABLE = 35615;
constexpr UINT IDS_UNREACHABLE_2 = 35616;
constexpr UINT IDS_UNREACHABLE_3 = 35617;
constexpr UINT IDS_UNREACHABLE_4 = 35618;
constexpr UINT IDS_UNREACHABLE_LINE = 35619;
constexpr UINT IDS_WRONG_PASSWORD = 35625;
constexpr UINT IDS_WRONG_PASSWORD_2 = 35626;
constexpr UINT IDS_WRONG_PASSWORD_LINE = 35627;
constexpr UINT IDS_SITE_MISSING_LINE = 35648;
constexpr UINT IDS_NEVER_LOGGED_ON_LINE = 35649;
constexpr UINT IDS_NEEDS_SITE = 35650;
constexpr UINT IDS_NEEDS_SITE_2 = 35651;
constexpr UINT IDS_TOP_TEXT = 35707;
constexpr UINT IDS_BROKEN_REPLY = 35718;
constexpr UINT IDS_BROKEN_REPLY_LINE = 35719;
constexpr UINT IDS_UNEXPECTED_LINE = 37864;
constexpr UINT IDS_UNEXPECTED = 37865;

// Results from 12000 up are transport errors; smaller ones are replies or the dialog's own values
// such as 0, 3 and 200.
constexpr int kNetworkErrors = 12000;
constexpr int kUnreachable = 12029;

// Whether a request's transport error still means that a server answered: the connection was
// made and the reply broke off or could not be read. Every other one (no connection, no answer in
// time, an unknown name, a refused secure handshake) leaves the server unreached.
bool ServerAnswered(int result)
{
    return result == platform::http::kErrorConnectionAborted || result == platform::http::kErrorInvalidServerResponse ||
           result == platform::http::kErrorInvalidHeader;
}
// A combo box counts its drop-down list as part of its window height, so without this extra the
// list would have no room to open.
constexpr int kComboListHeight = 50;
constexpr int kWorkAreaMargin = 25;
constexpr DWORD kSiteRoom = 260;
constexpr DWORD kEncPassRoom = 400;
constexpr DWORD kTPassRoom = 33;
constexpr COLORREF kFrameColour = RGB(100, 100, 255);

// A refusal of the login or registration request: the error line, the message, the page and
// the field that gets the focus (0: unchanged).
struct Refusal {
    // Compared with mResult by ShowRefusal; a value that has no entry is treated as an unexpected
    // reply.
    int result;
    UINT line;
    std::vector<UINT> message;
    bool connectionPage;
    int focus;
};

// Built on the first call and kept. The ids in `message` are joined in the order given. To handle
// a further status, add an entry here; 457 is the one that leads to the connection page, because
// its remedy is another site.
const std::vector<Refusal>& Refusals()
{
    static const std::vector<Refusal> refusals = {
        {450, 35624, {35702, 35703, 35704, 35705, 35706}, false, LogonDlg::IDC_USER_NAME},
        {451, 35627, {35625, 35626}, false, LogonDlg::IDC_PASSWORD},
        {452, 35630, {35628, 35629}, false, 0},
        {453, 35633, {35631, 35632}, false, 0},
        {454, 35636, {35634, 35635}, false, LogonDlg::IDC_USER_NAME},
        {455, 35639, {35637, 35638}, false, LogonDlg::IDC_USER_NAME},
        {457, 35643, {35640, 35641, 35642}, true, LogonDlg::IDC_SITE},
    };
    return refusals;
}

// The test dialog's buttons and the codes they give.
constexpr std::array<std::pair<UINT, int>, 14> kTestButtons = {{
    {1001, 100},
    {1002, 101},
    {1003, 102},
    {1004, 103},
    {1013, 104},
    {1005, 105},
    {1006, 106},
    {1007, 107},
    {1008, 108},
    {1009, 109},
    {1010, 110},
    {1011, 111},
    {1012, 112},
    {ErrorCodeDlg::IDC_UNEXPECTED_BUTTON, 113},
}};

std::string ReadUserIni(const std::string& ini, const std::string& user, const char* key, DWORD room)
{
    // The buffer starts as zeros and is one longer than the size passed on, so it ends with a
    // terminator even if it is filled. The user's name is the section; a missing key gives an
    // empty string.
    std::vector<char> buffer(room + 1);
    GetPrivateProfileString(user.c_str(), key, "", buffer.data(), room, ini.c_str());
    return buffer.data();
}

}  // namespace

// ---- ErrorMessageWindow ----

BEGIN_MESSAGE_MAP(ErrorMessageWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL ErrorMessageWindow::Create(CWnd* parent, const RECT& rect, UINT id)
{
    // Created without WS_VISIBLE: the panel stays hidden until LayoutPage has a place for it.
    return CreateEx(0, AfxRegisterWndClass(0), "ErrorWindow", WS_CHILD, rect, parent ? parent->m_hWnd : HWND(), id);
}

// Stores the text as well as measuring it, so this is also how the panel's text is set. The window
// must exist, because lines are wrapped to its client width.
RECT ErrorMessageWindow::MeasureText(const std::string& text)
{
    mText = text;
    RECT client;
    GetClientRect(&client);
    RECT needed{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
    CClientDC dc(this);
    CFont font;
    const LOGFONT wanted = MakeInterfaceLogFont(kFontHeight, kWeight);
    font.CreateFontIndirect(&wanted);
    CFont* old = dc.SelectObject(&font);
    // DT_CALCRECT draws nothing: it moves the bottom of the rectangle to fit the wrapped lines.
    // The 6 added above and below turn a text 40 high into a panel 52 high.
    dc.DrawText(mText.c_str(), static_cast<int>(mText.size()), &needed, DT_CALCRECT | DT_WORDBREAK);
    dc.SelectObject(old);
    needed.top -= 6;
    needed.bottom += 6;
    return needed;
}

void ErrorMessageWindow::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    RECT inner{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
    // Its class has no background brush: the panel clears itself, or a new text would lie over the old.
    CBrush background(GetSysColor(COLOR_WINDOW));
    dc.FillRect(&client, &background);
    CFont font;
    // Must be the same font as in MeasureText, or lines would wrap differently from the height
    // that was measured.
    const LOGFONT wanted = MakeInterfaceLogFont(kFontHeight, kWeight);
    font.CreateFontIndirect(&wanted);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(mText.c_str(), static_cast<int>(mText.size()), &inner, DT_WORDBREAK);
    dc.SelectObject(old);
}

// ---- ErrorCodeDlg ----

BEGIN_MESSAGE_MAP(ErrorCodeDlg, CDialog)
ON_WM_TIMER()
ON_COMMAND_RANGE(ErrorCodeDlg::IDC_FIRST_CODE_BUTTON, ErrorCodeDlg::IDC_LAST_CODE_BUTTON, OnCodeButton)
ON_COMMAND(ErrorCodeDlg::IDC_UNEXPECTED_BUTTON, OnUnexpectedButton)
END_MESSAGE_MAP()

BOOL ErrorCodeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Buttons are ignored until the timer has fired once, so a click made too early does not
    // choose a code.
    mReady = 0;
    SetTimer(kReadyTimer, kReadyMs);
    return TRUE;
}

void ErrorCodeDlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    mReady = 1;
}

// The check box is read even when the click comes too early. After that the id is looked up in
// kTestButtons: button 1013 gives code 104, while 1005 gives 105. An id without an entry leaves
// the dialog open.
void ErrorCodeDlg::OnCodeButton(UINT id)
{
    mConnectionSeen = IsDlgButtonChecked(IDC_CONNECTION_SEEN);
    if (!mReady)
        return;
    for (const auto& [button, code] : kTestButtons) {
        if (button == id) {
            mCode = code;
            EndDialog(IDOK);
            return;
        }
    }
}

void ErrorCodeDlg::OnUnexpectedButton() { OnCodeButton(IDC_UNEXPECTED_BUTTON); }

// ---- LogonDlg: opening and pages ----

BEGIN_MESSAGE_MAP(LogonDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_COMMAND(IDC_LOGON, OnLogon)
ON_COMMAND(IDC_OFFLINE, OnWorkOffline)
ON_COMMAND(IDC_QUIT, OnQuit)
ON_COMMAND(IDC_HELP_BUTTON, OnHelp)
ON_COMMAND(IDC_CONNECTION_PAGE, OnConnectionPage)
ON_COMMAND(IDC_BACK, OnBack)
ON_EN_CHANGE(IDC_USER_NAME, OnUserNameChange)
ON_EN_CHANGE(IDC_PASSWORD, OnPasswordChange)
ON_CBN_SELCHANGE(IDC_LANGUAGE, OnLanguageChange)
END_MESSAGE_MAP()

LogonDlg::LogonDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

LogonDlg::~LogonDlg() = default;

// UpdateData(TRUE) copies the fields into these members and UpdateData(FALSE) writes them back, so
// the checks see what was typed only after TakeValues.
void LogonDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_USER_NAME, mUserName);
    DDX_Text(dx, IDC_PASSWORD, mPassword);
    DDX_CBString(dx, IDC_PROXY, mProxy);
    DDX_CBString(dx, IDC_SITE, mSite);
}

std::string LogonDlg::UserIniPath() const { return GetAppDirectory() + WebClientWnd::kUserIniName; }

// Gives the rectangle in the dialog's client coordinates, which MoveWindow expects. It also works
// for hidden controls, and a missing one gives zeros.
RECT LogonDlg::ControlRect(int id) const
{
    RECT rect{0, 0, 0, 0};
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

BOOL LogonDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Comes before any rectangle is stored, since it may resize the dialog and move its controls.
    FitToWorkArea();
    int testMode = 0;
    ReadMainIniInt("@WebConnect", "DoLogonErrorDebug", testMode);
    // The language box belongs to the test mode and is hidden otherwise.
    ShowControls({IDC_LANGUAGE_LABEL, IDC_LANGUAGE}, testMode != 0);
    mConnectionPageShown = false;
    mHeadingRect = ControlRect(IDC_HEADING);
    ShowControls({IDC_HEADING}, false);

    mPanelFrame = ControlRect(IDC_PANEL_FRAME);
    mErrorRect = ControlRect(IDC_ERROR_LINE);
    mPanelRect = mPanelFrame;
    // Both windows must exist before SetMessage, which measures the text in the panel's own
    // window.
    mMessagePanel.Create(this, mPanelFrame);
    mErrorLine.Create(this, mErrorRect);
    SetMessage({IDS_WELCOME, IDS_WELCOME_2});
    ShowControls({IDC_ERROR_LINE, IDC_TOP_LINE, IDC_BOTTOM_LINE}, false);
    const RECT top = ControlRect(IDC_TOP_LINE);
    const RECT bottom = ControlRect(IDC_BOTTOM_LINE);
    // The two line controls serve only as markers: they are hidden and OnPaint draws a line at the
    // middle of each.
    mTopLineY = (top.top + top.bottom) / 2;
    mBottomLineY = (bottom.top + bottom.bottom) / 2;
    const RECT label = ControlRect(IDC_USER_LABEL);
    const RECT field = ControlRect(IDC_USER_NAME);
    // Kept for LayoutPage, which moves the fields. A label at 100 and a field from 116 to 136 give
    // a block height of 36 and an offset of 16.
    mBlockHeight = field.bottom - label.top;
    mLabelToField = field.top - label.top;

    FillConnectionBoxes();
    // The remaining setup waits for a timer message, so it runs after this method has returned.
    SetTimer(kStartTimer, 10);
    return TRUE;
}

// Only ever makes the window smaller at first, to the work area less 25 pixels each way, then
// adapts the controls and centres the result. If the work area itself is no larger than the
// margin, the size is left alone.
void LogonDlg::FitToWorkArea()
{
    const RECT area = platform::WorkArea();
    if (area.right - area.left <= kWorkAreaMargin || area.bottom - area.top <= kWorkAreaMargin) {
        CenterWindow();
        return;
    }
    RECT window;
    GetWindowRect(&window);
    RECT client;
    GetClientRect(&client);
    const int width = std::min<int>(window.right - window.left, area.right - area.left - kWorkAreaMargin);
    const int height = std::min<int>(window.bottom - window.top, area.bottom - area.top - kWorkAreaMargin);
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    RECT fitted;
    GetClientRect(&fitted);
    if (fitted.right != client.right || fitted.bottom != client.bottom) {
        // Positions and widths scale with the client area, but heights stay, since the font does
        // not shrink. From 800 to 600 wide the ratio is 0.75, so a control from 100 to 300 goes to
        // 75 to 225.
        const double xRatio = client.right > 0 ? double(fitted.right) / client.right : 1.0;
        const double yRatio = client.bottom > 0 ? double(fitted.bottom) / client.bottom : 1.0;
        for (int id : {1000, 1001, 1002, 1003, 1004,  1005,  1006,  1007,  1008,  1010,
                       1012, 1017, 1018, 1019, 10035, 10036, 10037, 10038, 10039, 10041}) {
            CWnd* control = GetDlgItem(id);
            if (!control)
                continue;
            const RECT r = ControlRect(id);
            const int left = int(r.left * xRatio);
            const int right = int(r.right * xRatio);
            control->MoveWindow(left, int(r.top * yRatio), right - left, r.bottom - r.top);
        }
        const RECT logon = ControlRect(IDC_LOGON);
        // As heights were kept, the logon button may now reach too low, and the window grows
        // again. With a client bottom of 500, a button bottom of 510 and a height of 530, the new
        // height is 530 + 510 - 495 + 5 = 550.
        if (logon.bottom > fitted.bottom - 5)
            SetWindowPos(nullptr, 0, 0, width, height + logon.bottom - (fitted.bottom - 5) + 5,
                         SWP_NOMOVE | SWP_NOZORDER);
        const RECT page = ControlRect(IDC_CONNECTION_PAGE);
        const RECT line = ControlRect(IDC_BOTTOM_LINE);
        if (CWnd* bottom = GetDlgItem(IDC_BOTTOM_LINE)) {
            // Puts the bottom line halfway between the connection button above it and the logon
            // button below it.
            const int centre = (page.bottom + ControlRect(IDC_LOGON).top) / 2;
            const int h = line.bottom - line.top;
            bottom->MoveWindow(line.left, centre - h / 2, line.right - line.left, h);
        }
    }
    CenterWindow();
}

// Reads Site0, Site1 and so on with their proxies until the first empty site, so a gap in the
// numbering ends the list. Both boxes get one entry per pair, and the same index must keep meaning
// the same pair: OnConnectionPage depends on it.
void LogonDlg::FillConnectionBoxes()
{
    mConnections.clear();
    auto* site = static_cast<CComboBox*>(GetDlgItem(IDC_SITE));
    auto* proxy = static_cast<CComboBox*>(GetDlgItem(IDC_PROXY));
    if (!site || !proxy)
        return;
    std::vector<char> buffer(kSiteRoom);
    for (int n = 0;; ++n) {
        const std::string siteKey = "Site" + std::to_string(n);
        // Emptied before each read, so that the text of the previous key cannot be mistaken for
        // this one.
        buffer[0] = 0;
        ReadMainIniString("@WebConnect", siteKey.c_str(), buffer.data(), buffer.size());
        const std::string siteText = buffer.data();
        if (siteText.empty())
            break;
        const std::string proxyKey = "Proxy" + std::to_string(n);
        buffer[0] = 0;
        ReadMainIniString("@WebConnect", proxyKey.c_str(), buffer.data(), buffer.size());
        site->AddString(siteText.c_str());
        proxy->AddString(buffer.data());
        mConnections.emplace_back(siteText, buffer.data());
    }
    // With no pair or one pair stored, a blank entry follows, so both boxes offer an empty choice.
    // It is not added to mConnections and so is not saved later.
    if (mConnections.size() < 2) {
        site->AddString("");
        proxy->AddString("");
    }
    site->SetCurSel(0);
    proxy->SetCurSel(0);
}

void LogonDlg::OnTimer(UINT_PTR id)
{
    if (id == kStartTimer)
        OnStartTimer();
}

void LogonDlg::OnStartTimer()
{
    // Stopped first because the timer repeats, and a second run would wipe what the learner has
    // typed.
    KillTimer(kStartTimer);
    mUserSnapshot.clear();
    mPasswordSnapshot.clear();
    mSiteSnapshot.clear();
    mProxySnapshot.clear();
    mTestDialog = std::make_unique<ErrorCodeDlg>(this);
    mUserName.clear();
    mPassword.clear();
    mSite.clear();
    mProxy.clear();
    mChosenLanguage.clear();
    mHeading.clear();
    // 200 stands here for nothing having gone wrong yet; it gives the normal heading, and
    // ShowConnectionPage supplies its default message.
    mResult = 200;
    UpdateData(FALSE);
    ShowLogonPage();
    Focus(IDC_USER_NAME);
}

void LogonDlg::ShowControls(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Set mResult, the message and the error line before calling this: the heading stays blank for an
// unexpected reply, and the layout at the end depends on both texts.
void LogonDlg::ShowLogonPage()
{
    mPage = 0;
    mHeading = mResult == kUnexpectedReply ? std::string() : web::LoadResourceText(IDS_LOGON_HEADING);
    ShowControls({IDC_BACK}, false);
    ShowControls({IDC_CONNECTION_PAGE}, true);
    ShowControls({IDC_SITE_LABEL, IDC_SITE, IDC_PROXY_LABEL, IDC_PROXY}, false);
    ShowControls({IDC_USER_LABEL, IDC_USER_NAME, IDC_PASSWORD_LABEL, IDC_PASSWORD}, true);
    LayoutPage();
}

void LogonDlg::ShowConnectionPage()
{
    ShowControls({IDC_CONNECTION_PAGE}, false);
    // A caller with a message of its own has to set mResult to something other than 200 first, or
    // that message is replaced here.
    if (mResult == 200)
        SetMessage({IDS_NEEDS_SITE, IDS_NEEDS_SITE_2});
    mPage = 1;
    mHeading = mResult == kUnexpectedReply ? std::string() : web::LoadResourceText(IDS_CONNECTION_HEADING);
    // Once this is set, OnLogon no longer stops with the explanation for a learner without a
    // stored site, but lets CheckSite judge the fields.
    mConnectionPageShown = true;
    ShowControls({IDC_BACK}, true);
    ShowControls({IDC_USER_LABEL, IDC_USER_NAME, IDC_PASSWORD_LABEL, IDC_PASSWORD}, false);
    ShowControls({IDC_SITE_LABEL, IDC_SITE, IDC_PROXY_LABEL, IDC_PROXY}, true);
    LayoutPage();
}

// Changes the text but not the panel's size; the panel gets its new height at the next LayoutPage.
void LogonDlg::SetMessage(std::initializer_list<UINT> ids)
{
    mMessagePanel.MeasureText(web::JoinResourceTexts(ids));
    mMessagePanel.Invalidate();
}

void LogonDlg::Focus(int id)
{
    if (CWnd* control = GetDlgItem(id))
        control->SetFocus();
}

// Stacks error line, message panel and fields between the heading and the connection button,
// sharing out the free height. It runs at the end of showing a page, after the texts are set,
// because both the panel's height and the presence of an error line enter the sum.
void LogonDlg::LayoutPage()
{
    // The panel on its frame, as tall as its wrapped text.
    mMessagePanel.MoveWindow(mPanelFrame.left, mPanelFrame.top, mPanelFrame.right - mPanelFrame.left,
                             mPanelFrame.bottom - mPanelFrame.top);
    mMessagePanel.ShowWindow(SW_SHOW);
    const RECT needed = mMessagePanel.MeasureText(mMessagePanel.GetText());
    const int panelHeight = needed.bottom - needed.top;
    const int areaTop = mHeadingRect.bottom;
    const RECT page = ControlRect(IDC_CONNECTION_PAGE);
    // Without a warning the error line takes no height, and the free space is divided by 3 instead
    // of 4.
    const int errorHeight = mErrorLine.HasText() ? mErrorRect.bottom - mErrorRect.top : 0;
    const int free = page.bottom - areaTop - panelHeight - mBlockHeight - 20 - errorHeight;
    // With page bottom 400, heading bottom 40, panel 100, block 40 and no error, free is 200 and
    // part is 66. The panel then runs from 116 to 216 and the labels start at 226. The lower limit
    // of 0 keeps a long text from pushing the items up into the heading.
    const int part = std::max(0, free / (mErrorLine.HasText() ? 4 : 3));
    const int errorTop = areaTop + part;
    mErrorLine.MoveWindow(mErrorRect.left, errorTop, mErrorRect.right - mErrorRect.left, errorHeight);
    const int panelTop = errorTop + errorHeight + 10;
    mPanelRect = RECT{mPanelFrame.left, panelTop, mPanelFrame.right, panelTop + panelHeight};
    mMessagePanel.MoveWindow(mPanelRect.left, mPanelRect.top, mPanelRect.right - mPanelRect.left, panelHeight);

    const int labelTop = mPanelRect.bottom + 10;
    const RECT userLabel = ControlRect(IDC_USER_LABEL);
    const RECT passwordLabel = ControlRect(IDC_PASSWORD_LABEL);
    const bool connection = mPage == 1;
    const std::array<std::pair<int, int>, 2> pairs = {
        {{connection ? IDC_SITE_LABEL : IDC_USER_LABEL, connection ? IDC_SITE : IDC_USER_NAME},
         {connection ? IDC_PROXY_LABEL : IDC_PASSWORD_LABEL, connection ? IDC_PROXY : IDC_PASSWORD}}};
    // Both pages use the columns of the user and password labels and the size of the name field,
    // so the connection fields appear in the same places as the logon fields.
    const std::array<int, 2> xs = {userLabel.left, passwordLabel.left};
    const RECT fieldSize = ControlRect(IDC_USER_NAME);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        CWnd* label = GetDlgItem(pairs[i].first);
        CWnd* field = GetDlgItem(pairs[i].second);
        if (!label || !field)
            continue;
        const int width = fieldSize.right - fieldSize.left;
        label->MoveWindow(xs[i], labelTop, width, userLabel.bottom - userLabel.top);
        const int extra = connection ? kComboListHeight : 0;
        field->MoveWindow(xs[i], labelTop + mLabelToField, width, fieldSize.bottom - fieldSize.top + extra);
    }
    Repaint();
}

void LogonDlg::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    const std::string top = web::LoadResourceText(IDS_TOP_TEXT);
    if (!top.empty())
        dc.TextOut(10, 10, top.c_str(), static_cast<int>(top.size()));
    // Draws into a copy, so the stored rectangle that LayoutPage uses cannot be altered by the
    // call.
    RECT heading = mHeadingRect;
    dc.DrawText(mHeading.c_str(), static_cast<int>(mHeading.size()), &heading, DT_CENTER | DT_SINGLELINE);
    CPen blue(PS_SOLID, 1, kFrameColour);
    // Keep this first pen: it is the one to put back at the end, so that neither local pen is
    // still selected when it is destroyed. The result of selecting the white pen is not needed for
    // that.
    CPen* old = dc.SelectObject(&blue);
    for (int y : {mTopLineY, mBottomLineY}) {
        dc.MoveTo(mPanelFrame.left, y);
        dc.LineTo(mPanelFrame.right, y);
    }
    // The frame 2 pixels outside the panel, with a white line inside it.
    const RECT& p = mPanelRect;
    // A panel from 10,20 to 110,60 covers pixels up to 109,59. White therefore runs from 9,19 to
    // 110,60 and blue from 8,18 to 111,61, both clear of the child window.
    dc.MoveTo(p.left - 2, p.top - 2);
    dc.LineTo(p.right + 1, p.top - 2);
    dc.LineTo(p.right + 1, p.bottom + 1);
    dc.LineTo(p.left - 2, p.bottom + 1);
    dc.LineTo(p.left - 2, p.top - 2);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(&white);
    dc.MoveTo(p.left - 1, p.top - 1);
    dc.LineTo(p.right, p.top - 1);
    dc.LineTo(p.right, p.bottom);
    dc.LineTo(p.left - 1, p.bottom);
    dc.LineTo(p.left - 1, p.top - 1);
    dc.SelectObject(old);
    // The panel is a child window and paints itself, so it is asked to follow whenever the dialog
    // is painted.
    mMessagePanel.Invalidate();
}

// ---- LogonDlg: checks ----

void LogonDlg::TakeValues() { UpdateData(TRUE); }

void LogonDlg::TakeSnapshots()
{
    mUserSnapshot = mUserName;
    mPasswordSnapshot = mPassword;
    mSiteSnapshot = mSite;
    mProxySnapshot = mProxy;
}

// Judges the members and not the controls, so TakeValues must come first. The name is checked
// before the password, and the first fault gets the focus and the error line; success clears the
// line. Callers show the logon page after a failure, which also makes room for the warning.
bool LogonDlg::CheckUserAndPassword()
{
    mUserSnapshot = mUserName;
    mPasswordSnapshot = mPassword;
    // A name that cannot be a learner's (only blanks, the name of a shared file ...) is taken as
    // no name at all.
    if (mUserName.empty() || !LearnerProfile::IsUsableName(mUserName)) {
        Focus(IDC_USER_NAME);
        mErrorLine.SetText(IDS_NO_USER_NAME);
        return false;
    }
    if (mPassword.empty()) {
        Focus(IDC_PASSWORD);
        mErrorLine.SetText(IDS_NO_PASSWORD);
        return false;
    }
    mErrorLine.SetText(std::string());
    return true;
}

// Looks up the site stored under the user's name. When there is one it replaces mSite and mProxy;
// otherwise both keep their values and mSiteKnown becomes false. The combo boxes themselves are
// not touched.
bool LogonDlg::ReadUserSite()
{
    const std::string ini = UserIniPath();
    const std::string site = ReadUserIni(ini, mUserName, "SiteName", kSiteRoom - 1);
    if (site.empty()) {
        mSiteKnown = false;
        return false;
    }
    mSite = mSiteSnapshot = site;
    mProxy = mProxySnapshot = ReadUserIni(ini, mUserName, "ProxyName", kSiteRoom - 1);
    mSiteKnown = true;
    return true;
}

bool LogonDlg::CheckSite()
{
    mSiteSnapshot = mSite;
    mProxySnapshot = mProxy;
    if (!mSite.empty())
        return true;
    // The first empty site passes without a warning, since the learner may not have seen the page
    // yet. The warning appears from the second attempt on, and only while the connection page is
    // open.
    if (mPage == 1 && mSiteCheckTried) {
        mErrorLine.SetText(IDS_SITE_MISSING_LINE);
        SetMessage({IDS_NEEDS_SITE, IDS_NEEDS_SITE_2});
    } else {
        mErrorLine.SetText(std::string());
    }
    mSiteCheckTried = true;
    return false;
}

// ---- LogonDlg: log on ----

bool LogonDlg::ApplyTestCode(int code)
{
    // The return value tells OnLogon whether to read the stored site. Code 103 empties the site
    // and returns false, so that it stays empty and CheckSite fails. Codes that set mResult make
    // OnLogon skip the request and go straight to handling that result.
    switch (code) {
    case 100: return true;
    case 101: mUserName.clear(); return true;
    case 102: mPassword.clear(); return true;
    case 103: mSite.clear(); return false;
    case 104: return false;
    case 105: mResult = kUnreachable; return true;
    case 106: mResult = 450; return true;
    case 107: mResult = 451; return true;
    case 108: mResult = 452; return true;
    case 109: mResult = 453; return true;
    case 110: mResult = 454; return true;
    case 111: mResult = 455; return true;
    case 112: mResult = 457; return true;
    case 113: mResult = kUnexpectedReply; return true;
    default: AfxMessageBox("Unknown Error", MB_OK); return true;
    }
}

void LogonDlg::OnLogon()
{
    // Clears the result of the last attempt; only a test code can change it before the request is
    // decided on.
    mResult = 200;
    TakeValues();
    TakeSnapshots();
    bool readSite = true;
    int testCode = 0;
    int debug = 0;
    ReadMainIniInt("@WebConnect", "DoLogonErrorDebug", debug);
    if (debug == 1 && mTestDialog) {
        mTestDialog->DoModal();
        mConnectionPageShown = mTestDialog->ConnectionPageSeen();
        testCode = mTestDialog->GetCode();
        readSite = ApplyTestCode(testCode);
    }
    ShowControls({IDC_CONNECTION_PAGE}, false);
    if (!CheckUserAndPassword()) {
        ShowLogonPage();
        return;
    }
    if (readSite)
        mSiteKnown = ReadUserSite();
    const bool newUser = IsDlgButtonChecked(IDC_NEW_USER) != 0;
    // An existing user without a stored site is sent to the connection page once. A new user goes
    // on to CheckSite instead.
    if (!newUser && !mSiteKnown && !mConnectionPageShown) {
        mErrorLine.SetText(std::string());
        SetMessage({IDS_NO_SITE_YET, IDS_CHOOSE_SITE, IDS_CHOOSE_SITE_2, IDS_CHOOSE_SITE_3});
        // Anything but 200 keeps ShowConnectionPage from replacing the message just set.
        mResult = 0;
        ShowConnectionPage();
        Repaint();
        Focus(IDC_SITE);
        return;
    }
    if (!CheckSite()) {
        if (!newUser)
            SetMessage({IDS_CHOOSE_SITE, IDS_CHOOSE_SITE_2, IDS_CHOOSE_SITE_3});
        mResult = 0;
        ShowConnectionPage();
        Focus(IDC_SITE);
        Repaint();
        return;
    }
    // A result simulated by a test code is neither 0 nor 200 and so sends nothing. If there is no
    // client or Connect fails, the result is 0, which has no entry in Refusals and ends as an
    // unexpected reply.
    if (mResult == 0 || mResult == 200) {
        if (!mClient || !mClient->Connect(mClient->GetTitleCatalog(), mUserName, mPassword, mSite, mProxy, ""))
            mResult = 0;
        else
            mResult = newUser ? mClient->CreateNewUser() : mClient->Login();
        // From here on the site is the host and port the client really used, so that
        // RememberConnection stores that form.
        if (mResult == 200)
            mSite = mClient->GetHost() + ":" + std::to_string(mClient->GetPort());
    }
    // Result 3 ends the whole dialog and shows no message.
    if (mResult == 3) {
        KillTimer(kStartTimer);
        mTestDialog.reset();
        EndWith(kQuit);
        return;
    }
    if (mResult == 200) {
        ShowWindow(SW_HIDE);
        if (CWnd* parent = GetParent())
            parent->ShowWindow(SW_HIDE);
        RememberConnection();
        EndWith(kLoggedOn);
        return;
    }
    // Must be tested before the general case below, as these errors are also 12000 or higher. Here
    // the site stays as it is, while the errors below lead to the connection page.
    if (mResult >= kNetworkErrors && ServerAnswered(mResult)) {
        // The site is right: the learner may simply log on again.
        mErrorLine.SetText(IDS_BROKEN_REPLY_LINE);
        SetMessage({IDS_BROKEN_REPLY});
        ShowLogonPage();
        Repaint();
        return;
    }
    if (mResult >= kNetworkErrors) {
        mErrorLine.SetText(IDS_UNREACHABLE_LINE);
        SetMessage({IDS_UNREACHABLE, IDS_UNREACHABLE_2, IDS_UNREACHABLE_3, IDS_UNREACHABLE_4});
        ShowConnectionPage();
        Repaint();
        Focus(IDC_SITE);
        return;
    }
    // Test code 113 is passed on so that trying out this case does not disable the logon button.
    ShowRefusal(mResult, testCode == 113);
    Repaint();
}

void LogonDlg::ShowRefusal(int result, bool fromTestCode)
{
    for (const Refusal& refusal : Refusals()) {
        if (refusal.result != result)
            continue;
        mErrorLine.SetText(refusal.line);
        std::string message;
        for (UINT id : refusal.message)
            message += web::LoadResourceText(id);
        // Has to happen before the page is shown, because LayoutPage measures the text the panel
        // holds at that moment.
        mMessagePanel.MeasureText(message);
        if (refusal.connectionPage)
            ShowConnectionPage();
        else
            ShowLogonPage();
        if (refusal.focus)
            Focus(refusal.focus);
        return;
    }
    // Any other reply: the learner may still work offline, quit or change page.
    mErrorLine.SetText(IDS_UNEXPECTED_LINE);
    SetMessage({IDS_UNEXPECTED});
    // Set before ShowLogonPage, which leaves the heading blank for this value.
    mResult = kUnexpectedReply;
    ShowLogonPage();
    // The flag outlasts this call: once a real unexpected reply has set it, a later test code also
    // finds the button disabled.
    if (!fromTestCode)
        mLogonDisabledForGood = true;
    if (mLogonDisabledForGood)
        if (CWnd* logon = GetDlgItem(IDC_LOGON))
            logon->EnableWindow(FALSE);
}

void LogonDlg::EndWith(int code) { EndDialog(code); }

// ---- LogonDlg: offline, pages, help, fields ----

void LogonDlg::OnWorkOffline()
{
    TakeValues();
    // Read early but judged last, so that a missing name, password or site is reported before a
    // wrong password. It looks under mUserName and therefore needs TakeValues first.
    const bool remembered = RecallPassword();
    if (!CheckUserAndPassword()) {
        ShowLogonPage();
        Repaint();
        return;
    }
    mConnectionPageShown = false;
    ReadUserSite();
    // RememberConnection stores a site after a successful logon, so a user without one has not
    // logged on here before and cannot work offline.
    if (!mSiteKnown) {
        mErrorLine.SetText(IDS_NEVER_LOGGED_ON_LINE);
        SetMessage({IDS_NEEDS_SITE, IDS_NEEDS_SITE_2});
        ShowLogonPage();
        Focus(IDC_USER_NAME);
        Repaint();
        return;
    }
    // The remembered password is a one-way hash: the typed one is checked against it.
    if (!remembered || !VerifyPassword(mPassword, mRememberedPassword)) {
        SetMessage({IDS_WRONG_PASSWORD, IDS_WRONG_PASSWORD_2});
        mErrorLine.SetText(IDS_WRONG_PASSWORD_LINE);
        ShowLogonPage();
        Focus(IDC_PASSWORD);
        Repaint();
        return;
    }
    const std::string ini = UserIniPath();
    // Searching backwards from position 0 looks at the first character only, so any value starting
    // with N skips the notice.
    if (ReadUserIni(ini, mUserName, "ExplainOffline", 8).rfind('N', 0) == 0) {
        EndWith(kWorkOffline);
        return;
    }
    OfflineNoticeDlg notice(this);
    const INT_PTR answer = notice.DoModal();
    // The wish not to see the notice again is stored whichever way it was closed, but only OK goes
    // on to work offline; otherwise the logon dialog stays open.
    if (notice.Declined())
        WritePrivateProfileString(mUserName.c_str(), "ExplainOffline", "N", ini.c_str());
    if (answer == IDOK)
        EndWith(kWorkOffline);
}

void LogonDlg::OnConnectionPage()
{
    TakeValues();
    if (!CheckUserAndPassword()) {
        ShowLogonPage();
        Repaint();
        return;
    }
    // Only the first visit selects the stored site; later ones leave the learner's own choice in
    // the boxes.
    if (!mConnectionPageShown) {
        ReadUserSite();
        if (mSiteKnown) {
            auto* site = static_cast<CComboBox*>(GetDlgItem(IDC_SITE));
            auto* proxy = static_cast<CComboBox*>(GetDlgItem(IDC_PROXY));
            const int found = site ? site->FindString(-1, mSite.c_str()) : -1;
            // Index 0 is used when the stored site is not in the list. The proxy box takes the
            // same index because both were filled in pairs.
            const int index = found < 0 ? 0 : found;
            if (site)
                site->SetCurSel(index);
            if (proxy)
                proxy->SetCurSel(index);
        }
    }
    mErrorLine.SetText(std::string());
    if (mSiteKnown)
        SetMessage({IDS_CHOOSE_SITE, IDS_CHOOSE_SITE_2, IDS_CHOOSE_SITE_3});
    else
        SetMessage({IDS_NEEDS_SITE, IDS_NEEDS_SITE_2});
    // Keeps the message chosen above, which ShowConnectionPage would replace at 200.
    mResult = 0;
    ShowConnectionPage();
    Repaint();
}

void LogonDlg::OnBack()
{
    mErrorLine.SetText(std::string());
    // Message and error line are reset before the page is shown, so the layout is calculated
    // without the old warning.
    SetMessage({IDS_WELCOME, IDS_WELCOME_2});
    ShowLogonPage();
    Repaint();
}

void LogonDlg::OnHelp()
{
    if (mClient)
        mClient->OpenHelp(mPage == 1 ? kConnectionHelpTopic : kLogonHelpTopic);
}

// Limits the name by its length in UTF-8, not by the characters typed, since one character may
// need several bytes. A name that fits is remembered as the last good one; a longer one is
// replaced by it.
void LogonDlg::OnUserNameChange()
{
    const std::string typed = GetDlgItemTextString(IDC_USER_NAME);
    UnicodeString wide;
    if (ScriptConversion* conversion = FindConversionByLanguage(mClient ? mClient->GetInterfaceLanguageId() : -1)) {
        conversion->BytesToUnicode(typed.c_str(), static_cast<uint32_t>(typed.size()), wide);
    } else {
        std::u16string units(typed.begin(), typed.end());
        wide = UnicodeString(units.c_str(), static_cast<int>(units.size()));
    }
    // One UTF-16 unit needs at most 3 bytes, and a surrogate pair 4 for its two units, so 3 per
    // unit is enough. Ten units give a buffer of 32.
    std::vector<unsigned char> utf8(static_cast<std::size_t>(wide.GetLength()) * 3 + 2);
    int32_t written = 0;
    const char16_t* units = wide.GetData();
    ConvertUtf16ToUtf8(units, units + wide.GetLength(), utf8.data(), utf8.data() + utf8.size() - 1, written);
    // The 1 counts the terminator, so the bytes of the name and its terminator together must stay
    // below kUserNameBytes.
    if (written + 1 < kUserNameBytes) {
        mUserName = typed;
        mLastUserName = typed;
        return;
    }
    MessageBeep(MB_ICONWARNING);
    // Setting the text reports a change again and calls this method a second time; that call ends
    // at the length check, because the restored name has passed it before.
    SetDlgItemText(IDC_USER_NAME, mLastUserName.c_str());
}

void LogonDlg::OnPasswordChange() { mPassword = GetDlgItemTextString(IDC_PASSWORD); }

void LogonDlg::OnLanguageChange()
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
    if (!box || box->GetCurSel() < 0)
        return;
    // The choice is kept in mChosenLanguage, since the dialog ends right after and its controls go
    // with it.
    box->GetLBText(box->GetCurSel(), mChosenLanguage);
    EndWith(kLanguageChanged);
}

// ---- LogonDlg: remembering ----

void LogonDlg::RememberConnection()
{
    RememberPassword();
    const std::string ini = UserIniPath();
    WritePrivateProfileString(mUserName.c_str(), "SiteName", mSite.c_str(), ini.c_str());
    WritePrivateProfileString(mUserName.c_str(), "ProxyName", mProxy.c_str(), ini.c_str());
    bool known = false;
    int n = 0;
    // Rewrites the known pairs under consecutive numbers, because FillConnectionBoxes stops at the
    // first gap. Site and proxy must both match for a pair to count as known; the same site with
    // another proxy is a new one.
    for (const auto& [site, proxy] : mConnections) {
        WriteMainIniString("@WebConnect", ("Site" + std::to_string(n)).c_str(), site.c_str());
        WriteMainIniString("@WebConnect", ("Proxy" + std::to_string(n)).c_str(), proxy.c_str());
        if (site == mSite && proxy == mProxy)
            known = true;
        ++n;
    }
    // After the loop n is the number of known pairs and so the next free number: with Site0 and
    // Site1 stored, a new pair becomes Site2.
    if (!known) {
        WriteMainIniString("@WebConnect", ("Site" + std::to_string(n)).c_str(), mSite.c_str());
        WriteMainIniString("@WebConnect", ("Proxy" + std::to_string(n)).c_str(), mProxy.c_str());
    }
}

void LogonDlg::RememberPassword() { WebClientWnd::RememberOfflinePassword(UserIniPath(), mUserName, mPassword); }

bool LogonDlg::RecallPassword()
{
    const std::string ini = UserIniPath();
    mRememberedPassword = ReadUserIni(ini, mUserName, "encPass", kEncPassRoom - 1);
    // The second key is read only when the first is empty. False means that neither holds a value,
    // and then OnWorkOffline refuses whatever password was typed.
    if (mRememberedPassword.empty())
        mRememberedPassword = ReadUserIni(ini, mUserName, "tPass", kTPassRoom - 1);
    return !mRememberedPassword.empty();
}
