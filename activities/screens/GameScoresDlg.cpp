// The score report dialog: its views and pages, the chart's clicks and hints, the check box, the
// captions it paints, and closing.
#include "activities/screens/GameScoresDlg.h"

#include "activities/screens/BarChartWnd.h"
#include "activities/screens/PrintDetails.h"
#include "foundation/GameScore.h"
#include "foundation/ResourceLanguage.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StatusBar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"
#include "platform/ini/ProfileDocument.h"
#include "platform/menu/Menu.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "platform/window/WndMessageMap.h"
#include "screens/KestrelView.h"
#include "shell/FrameServices.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/controls/HintWnd.h"
#include "ui/controls/PictBtn.h"

#include <cstdarg>
#include <cstdio>

namespace score_report {

// Works in whatever coordinates the cursor and the dialog share. For a text of 100 by 16 with the
// cursor at (50, 300) and a dialog from (0, 0) to (400, 350), the box is 108 by 18, left starts at
// -4 and is moved to 0, top is 277, and the result is {0, 277, 108, 295}, whose bottom lies 5
// above the cursor.
RECT PlaceHint(SIZE text, POINT cursor, const RECT& dialog)
{
    const int width = text.cx + 8;
    const int height = text.cy + 2;
    int left = cursor.x - width / 2;
    int top = cursor.y - 5 - height;
    // The right and bottom limits are applied before the left and top ones, so the latter win: a
    // text too wide for the dialog keeps its beginning in view and runs on to the right.
    if (left + width > dialog.right)
        left = dialog.right - width;
    if (top + height > dialog.bottom)
        top = dialog.bottom - height;
    // Nor past the left or top edge: the hint never leaves the dialog.
    if (left < dialog.left)
        left = dialog.left;
    if (top < dialog.top)
        top = dialog.top;
    return RECT{left, top, left + width, top + height};
}

}  // namespace score_report

namespace {

// String resource ids. Those handed to Format are printf formats, so the conversions in the
// resource must agree in number and type with the arguments at the call; kHintLine,
// kDetailsCaption and kDateLine are also read as plain text.
constexpr UINT kHintLine = 35403;
constexpr UINT kPlayerCaption = 35404;
constexpr UINT kActivityCaption = 35405;
constexpr UINT kAllPlayersCaption = 35406;
constexpr UINT kDetailsCaption = 35469;
constexpr UINT kSegmentsLine = 35471;
constexpr UINT kCheckWordListLine = 35472;
constexpr UINT kWordListLine = 35473;
constexpr UINT kTitleLine = 35475;
constexpr UINT kGameLine = 35476;
constexpr UINT kPlayerLine = 35477;
constexpr UINT kDateLine = 35478;
constexpr UINT kTimeLine = 35479;
constexpr UINT kScoreLine = 35480;
constexpr int kTitleGameFont = 23;
constexpr int kMainBigButtonFont = 5;
constexpr int kHelpPaletteIndex = 15;
constexpr UINT kRestOfClient = 59648;  // no such child: RepositionBars only places the bar
// The mode given with a list to both the chart and the table: the date mode goes with the player's
// own results, the player mode with those of all players.
constexpr int kListModeDate = 0;
constexpr int kListModePlayer = 1;

// A resource string used as a format; the texts it receives are arguments, never formats. The
// result is kept whole however long the texts are.
std::string Format(UINT id, ...)
{
    // Formats in two passes: the first has no buffer and only measures, the second writes. "Score
    // %d" with 85 measures 8, so the string gets 8 characters and the call is told 9, to count the
    // terminator.
    const std::string format = ResourceText(id);
    va_list args;
    va_start(args, id);
    // The measuring pass uses up its argument list, so the writing pass needs a copy taken
    // beforehand. Each list has its own va_end.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format.c_str(), args);
    va_end(args);
    // A negative length means the formatting failed; the result is then an empty string, as it is
    // for an empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format.c_str(), again);
    va_end(again);
    return text;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// The two closing commands use one-id ranges because only the range form passes the id on, and
// OnCloseCommand stores it as the result code. The chart's messages carry the index of a bar in
// wParam.
BEGIN_MESSAGE_MAP(GameScoresDlg, CDialog)
ON_COMMAND(GameScoresDlg::kPlayerView, OnPlayerView)
ON_COMMAND(GameScoresDlg::kAllPlayersView, OnAllPlayersView)
ON_COMMAND(GameScoresDlg::kLabelsOn, OnLabelsOn)
ON_COMMAND(GameScoresDlg::kLabelsOff, OnLabelsOff)
ON_COMMAND(GameScoresDlg::kChartPage, OnChartPage)
ON_COMMAND(GameScoresDlg::kTablePage, OnTablePage)
ON_COMMAND(GameScoresDlg::kPrintChart, OnPrintChart)
ON_COMMAND(GameScoresDlg::kPrintTable, OnPrintTable)
ON_COMMAND_RANGE(GameScoresDlg::kClose, GameScoresDlg::kClose, OnCloseCommand)
ON_COMMAND_RANGE(GameScoresDlg::kCloseOther, GameScoresDlg::kCloseOther, OnCloseCommand)
ON_COMMAND(ID_HELP_INDEX, OnHelpButton)
ON_COMMAND(GameScoresDlg::kShowScoresCommand, OnShowScoresBox)
// The check box reports its own clicks under its id.
ON_COMMAND(GameScoresDlg::kShowScoresBox, OnShowScoresBox)
// What the chart tells the dialog.
ON_MESSAGE(BarChartWnd::WM_SCORES_BAR_CLICKED, OnBarClicked)
ON_MESSAGE(BarChartWnd::WM_SCORES_BAR_HOVERED, OnBarHovered)
ON_MESSAGE(BarChartWnd::WM_SCORES_BAR_HINT, OnBarHint)
ON_MESSAGE(BarChartWnd::WM_SCORES_HINT_ENDED, OnHideHint)
ON_MESSAGE(WM_CTLCOLORBTN, OnCtlColor)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColor)
ON_MESSAGE(WM_CTLCOLOREDIT, OnCtlColor)
ON_MESSAGE(WM_CTLCOLORLISTBOX, OnCtlColor)
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColor)
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

GameScoresDlg::GameScoresDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Covers a dialog object that goes without OnDestroy having run; fonts without a handle are
// skipped.
GameScoresDlg::~GameScoresDlg() { ReleaseFonts(); }

INT_PTR GameScoresDlg::Run(const std::string& activityName, const std::string& titleName, const std::string& playerName,
                           GameScoreList& titleScores, GameScoreList& playerScores)
{
    mActivityName = activityName;
    mTitleName = titleName;
    mPlayerName = playerName;
    mTitleScores = &titleScores;
    mPlayerScores = &playerScores;
    // Reset on each run, because OnOK by itself does not set the code: a dialog run twice must not
    // report the command that closed it the first time.
    mResultCode = IDCANCEL;
    return DoModal();
}

bool GameScoresDlg::HoldsFonts() const
{
    return mHintFont.GetSafeHandle() || mCaptionFont.GetSafeHandle() || mChartHintFont.GetSafeHandle();
}

// Reached from OnCancel, OnCloseCommand, OnDestroy and the destructor, so it must bear being
// called repeatedly: a font without a handle is passed over. Without a font manager the font
// object is deleted directly.
void GameScoresDlg::ReleaseFonts()
{
    FontManager* fonts = GetFontManager();
    for (CFont* font : {&mHintFont, &mCaptionFont, &mChartHintFont}) {
        if (!font->GetSafeHandle())
            continue;
        if (fonts)
            fonts->DeleteFont(font);
        else
            font->DeleteObject();
    }
}

// ---- Start ----

BOOL GameScoresDlg::OnInitDialog()
{
    // The order matters. The base class comes first so that the template's controls exist; the
    // panes are made before the label, view and page handlers, which push their state into them;
    // the view is set before the page so that a list and captions are there when the chart is
    // shown.
    CDialog::OnInitDialog();
    TakeCheckBox();
    CreateStatusBar();
    CreateHelpButton();
    CreateHintAndFonts();
    CreatePanes();
    MakeRoomForStatusBar();
    OnLabelsOn();
    OnPlayerView();
    OnChartPage();
    return TRUE;
}

// Shrinks the check box to its square and takes over its label, which the dialog paints itself in
// PaintCheckBox. Without the control in the template, mCheckBox stays null and the other check box
// code does nothing.
void GameScoresDlg::TakeCheckBox()
{
    mCheckBox = GetDlgItem(kShowScoresBox);
    if (!mCheckBox)
        return;
    mCheckBox->SendMessage(BM_SETCHECK, mShowScores ? BST_CHECKED : BST_UNCHECKED, 0);
    mCheckBox->GetWindowRect(&mCheckRect);
    ScreenToClient(&mCheckRect);
    // The width becomes the height: a control of 200 by 20 is left as a box of 20 by 20.
    mCheckRect.right = mCheckRect.left + Height(mCheckRect);
    mCheckBox->MoveWindow(mCheckRect);
    // The text must be read before it is cleared; clearing it keeps the control from drawing a
    // label of its own.
    mCheckLabel = mCheckBox->GetWindowTextString();
    mCheckBox->SetWindowText("");
    mCheckFont = mCheckBox->GetFont();
}

void GameScoresDlg::CreateStatusBar()
{
    mStatusBar = std::make_unique<CStatusBar>();
    // A bar that cannot be created is dropped, and the dialog goes on without it: the users of
    // mStatusBar test for null.
    if (!mStatusBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId)) {
        mStatusBar.reset();
        return;
    }
    const UINT panes[] = {ID_SEPARATOR};
    mStatusBar->SetIndicators(panes, 1);
    mStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
}

void GameScoresDlg::CreateHelpButton()
{
    // Created hidden and without a size, since the size comes from the bitmaps: they have to be
    // loaded before the button is placed 10 pixels from the right edge and shown.
    mHelpButton = std::make_unique<CPictBtn>();
    if (!mHelpButton->Create("ListHelp", WS_CHILD, RECT{0, 0, 0, 0}, this, this, ID_HELP_INDEX)) {
        mHelpButton.reset();
        return;
    }
    mHelpButton->LoadBitmaps("KestrelBitmaps\\ID_BTN_NAV_HLP_RES.BMP", "KestrelBitmaps\\ID_BTN_NAV_HLP_SEL.BMP", "", "",
                             "", "", kHelpPaletteIndex, kHelpPaletteIndex);
    mHelpButton->SetClickMessages(0, ID_HELP_INDEX, 0);
    mHelpButton->SetTipIds(IDS_TIP_NAV_HELP, 0, false);
    RECT client;
    GetClientRect(&client);
    const int width = mHelpButton->GetBitmapWidth();
    mHelpButton->MoveWindow(client.right - 10 - width, client.top + 5, width, mHelpButton->GetBitmapHeight());
    mHelpButton->ShowWindow(SW_SHOW);
}

void GameScoresDlg::CreateHintAndFonts()
{
    FontManager* fonts = GetFontManager();
    if (fonts) {
        // These fonts come before the hint window, which is handed a pointer to mHintFont. Each of
        // them may be missing, so painting checks the handle before selecting one.
        fonts->CreateDisplayFont(12, FW_NORMAL, mHintFont);
        fonts->CreateNamedFont(mCaptionFont, kTitleGameFont);
        fonts->CreateNamedFont(mChartHintFont, kMainBigButtonFont);
    }
    try {
        mHint = std::make_unique<CHintWnd>(this, &mHintFont, &mHintFont);
    } catch (const HintWindowError&) {
        // Without a hint popup the status bar still tells the score.
        mHint.reset();
    }
}

void GameScoresDlg::CreatePanes()
{
    // The chart and the table share one rectangle, and the page handlers show one of them at a
    // time. It ends 4 pixels above the player-view button, or above the client area's bottom when
    // there is no such button.
    RECT client;
    GetClientRect(&client);
    int bottom = client.bottom;
    if (CWnd* playerButton = GetDlgItem(kPlayerView)) {
        RECT button;
        playerButton->GetWindowRect(&button);
        ScreenToClient(&button);
        bottom = button.top;
    }
    // With a client width of 600 and the button's top at 400 this gives {4, 124, 596, 396}. The
    // space above 124 is left for the captions that OnPaint draws.
    mPaneRect = RECT{client.left + 4, 80 + 4 + 40, client.right - 4, bottom - 40 - 4 + 40};
    const char* paneClass = AfxRegisterWndClass(CS_NOCLOSE);
    mChart = std::make_unique<BarChartWnd>();
    if (!mChart->Create(paneClass, "BarChartWnd", WS_CHILD | WS_VISIBLE, mPaneRect, this, kChartId))
        mChart.reset();
    else
        mChart->ShowWindow(SW_HIDE);
    mTable = std::make_unique<PrintDetails>();
    if (!mTable->Create(this, mPaneRect))
        mTable.reset();
}

void GameScoresDlg::MakeRoomForStatusBar()
{
    if (!mStatusBar)
        return;
    RECT window;
    GetWindowRect(&window);
    // Only the height grows, so the controls and panes already placed keep their positions and the
    // bar takes the new strip at the bottom.
    MoveWindow(window.left, window.top, Width(window), Height(window) + mStatusBar->Height(), FALSE);
    RepositionBars(this, kStatusBarId, kStatusBarId, kRestOfClient);
}

// ---- Views, pages and labels ----

void GameScoresDlg::CheckPair(UINT on, UINT off)
{
    // Each pair of menu items acts like radio buttons: one is ticked, the other cleared. A dialog
    // without a menu has nothing to mark.
    CMenu* menu = GetMenu();
    if (!menu)
        return;
    menu->CheckMenuItem(on, MF_BYCOMMAND | MF_CHECKED);
    menu->CheckMenuItem(off, MF_BYCOMMAND | MF_UNCHECKED);
}

void GameScoresDlg::CaptionsToChart()
{
    if (mChart)
        mChart->SetCaptions(mTitleName, mCaption1, mCaption2);
}

void GameScoresDlg::CaptionsToTable()
{
    if (mTable)
        mTable->SetCaptions(mTitleName, mCaption1, mCaption2);
}

// The button of the current view is hidden and the other one offered, so the two work as a toggle.
// mShownList must change together with the chart's list, because the chart reports bars by index
// and ShownAt looks them up in mShownList.
void GameScoresDlg::OnPlayerView()
{
    if (CWnd* other = GetDlgItem(kAllPlayersView))
        other->ShowWindow(SW_SHOW);
    if (CWnd* self = GetDlgItem(kPlayerView))
        self->ShowWindow(SW_HIDE);
    CheckPair(kPlayerView, kAllPlayersView);
    mView = kPlayer;
    mShownList = mPlayerScores;
    if (mChart)
        mChart->SetList(mShownList, kListModeDate);
    mCaption1 = Format(kPlayerCaption, mPlayerName.c_str());
    mCaption2 = Format(kActivityCaption, mActivityName.c_str());
    CaptionsToChart();
    CaptionsToTable();
    if (mTable)
        mTable->SetList(mShownList, kListModeDate);
    // The dialog paints the captions itself, and their number depends on the view, so the whole
    // client area is redrawn.
    Invalidate(TRUE);
}

void GameScoresDlg::OnAllPlayersView()
{
    if (CWnd* other = GetDlgItem(kPlayerView))
        other->ShowWindow(SW_SHOW);
    if (CWnd* self = GetDlgItem(kAllPlayersView))
        self->ShowWindow(SW_HIDE);
    CheckPair(kAllPlayersView, kPlayerView);
    mView = kAllPlayers;
    mCaption1 = Format(kAllPlayersCaption, mActivityName.c_str());
    // This view has a single caption; OnPaint leaves out the second line for it, and the chart and
    // table get an empty string.
    mCaption2.clear();
    CaptionsToChart();
    mShownList = mTitleScores;
    if (mChart)
        mChart->SetList(mShownList, kListModePlayer);
    Invalidate(TRUE);
    CaptionsToTable();
    if (mTable)
        mTable->SetList(mShownList, kListModePlayer);
}

// Captions are passed on again before the chart appears. Also the last step of OnPrintChart, which
// brings the screen back in line with mPage.
void GameScoresDlg::OnChartPage()
{
    CheckPair(kChartPage, kTablePage);
    mPage = kChart;
    CaptionsToChart();
    if (mTable)
        mTable->ShowWindow(SW_HIDE);
    if (mChart)
        mChart->ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

void GameScoresDlg::OnTablePage()
{
    CheckPair(kTablePage, kChartPage);
    mPage = kTable;
    CaptionsToTable();
    if (mChart)
        mChart->ShowWindow(SW_HIDE);
    if (mTable)
        mTable->ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

void GameScoresDlg::OnLabelsOn()
{
    CheckPair(kLabelsOn, kLabelsOff);
    if (mChart)
        mChart->ShowLabels();
}

void GameScoresDlg::OnLabelsOff()
{
    CheckPair(kLabelsOff, kLabelsOn);
    if (mChart)
        mChart->HideLabels();
}

// Turns the labels on for the print, and they stay on afterwards. SendMessage returns only when
// the chart has handled the print command, so the page is switched after that.
void GameScoresDlg::OnPrintChart()
{
    mPage = kChart;
    OnLabelsOn();
    CaptionsToChart();
    if (mChart)
        mChart->SendMessage(WM_COMMAND, BarChartWnd::kPrintCommand, 0);
    OnChartPage();
}

void GameScoresDlg::OnPrintTable()
{
    mPage = kTable;
    if (mChart)
        mChart->ShowWindow(SW_HIDE);
    if (mTable) {
        // The table prints the list set here, so it has to be the shown one before Print is
        // called.
        mTable->SetPrintList(mShownList);
        mTable->Print();
    }
    OnTablePage();
}

// ---- The chart's clicks and hints ----

GameScore* GameScoresDlg::ShownAt(int index) const
{
    // The index comes from window messages and may be negative or past the end; both give null, as
    // does a dialog that has no list yet.
    if (!mShownList || index < 0 || index >= mShownList->GetCount())
        return nullptr;
    return mShownList->GetNth(index);
}

std::string GameScoresDlg::DetailsText(const GameScore& score) const
{
    std::string text;
    text += Format(kTitleLine, mTitleName.c_str()) + "\n";
    text += Format(kGameLine, score.mGame.c_str()) + "\n";
    text += Format(kPlayerLine, score.mUser.c_str()) + "\n";
    text += ResourceText(kDateLine) + score.mDateText + "\n";
    text += Format(kTimeLine, score.mTimeText) + "\n";
    text += Format(kScoreLine, score.mScore) + "\n";
    // What was played decides the last line: values 0 to 2 give a range of segments, 3 a
    // check-word list, 4 a word list, and other values add no line.
    switch (score.mPlayOn) {
    case 0:
    case 1:
    // Segments are stored from 0 and shown from 1: a stored 0 to 4 reads as 1 and 5.
    case 2: text += Format(kSegmentsLine, score.mFromSeg + 1, score.mToSeg + 1) + "\n"; break;
    case 3: text += Format(kCheckWordListLine, score.mListName) + "\n"; break;
    case 4: text += Format(kWordListLine, score.mListName) + "\n"; break;
    default: break;
    }
    return text;
}

std::string GameScoresDlg::BarText(int index)
{
    if (index < 0)
        return {};
    GameScore* score = ShownAt(index);
    if (!score)
        return {};
    mSelected = score;
    // The line names what the view leaves open: the player and score among all players, the score
    // and date for a single player.
    if (mView == kAllPlayers) {
        const std::string player = Format(kPlayerLine, std::string(platform::TrimSpaces(score->mUser)).c_str());
        return player + ";    " + Format(kScoreLine, score->mScore);
    }
    // The two resource strings are joined into one format that receives the score alone, so the
    // date string must not contain a conversion; the date is appended afterwards. The formatted
    // part is cut at 255 characters.
    const std::string format = ResourceText(kScoreLine) + "    " + ResourceText(kDateLine);
    char text[256] = {};
    std::snprintf(text, sizeof text, format.c_str(), score->mScore);
    return std::string(text) + score->mDateText;
}

LRESULT GameScoresDlg::OnBarClicked(WPARAM wParam, LPARAM)
{
    // The popup is topmost, so it is hidden before the message box opens.
    HideHint();
    GameScore* score = ShownAt(static_cast<int>(wParam));
    if (!score)
        return 0;
    mSelected = score;
    const std::string caption = ResourceText(kDetailsCaption);
    ::MessageBox(m_hWnd, DetailsText(*score).c_str(), caption.c_str(), MB_OK);
    // The message box is modal, so the bar stays highlighted until the details are closed; -1 then
    // removes the highlight.
    if (mChart)
        mChart->SetHighlight(-1);
    return 0;
}

LRESULT GameScoresDlg::OnBarHovered(WPARAM wParam, LPARAM)
{
    // A negative index gives an empty text, which clears the pane when the cursor leaves the bars.
    if (mStatusBar)
        mStatusBar->SetPaneText(0, BarText(static_cast<int>(wParam)).c_str());
    return 0;
}

LRESULT GameScoresDlg::OnBarHint(WPARAM wParam, LPARAM)
{
    // Returns 1 when the hint was shown and 0 when there was no text or no popup.
    const std::string text = BarText(static_cast<int>(wParam));
    if (text.empty() || !mHint)
        return 0;
    const CSize size = mHint->MeasureText(text, GetResourceLanguageId());
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    RECT window;
    // The window rectangle is used because it is in screen coordinates, like the cursor position;
    // a client rectangle would not match.
    GetWindowRect(&window);
    const RECT place = score_report::PlaceHint(SIZE{size.cx, size.cy}, cursor, window);
    // Shown without activation, so the dialog keeps the focus while the popup appears;
    // UpdateWindow then paints it at once.
    mHint->SetWindowPos(&CWnd::wndTopMost, place.left, place.top, Width(place), Height(place),
                        SWP_NOACTIVATE | SWP_SHOWWINDOW);
    mHint->Invalidate(TRUE);
    mHint->UpdateWindow();
    return 1;
}

void GameScoresDlg::HideHint()
{
    if (mHint && mHint->GetSafeHwnd())
        mHint->ShowWindow(SW_HIDE);
}

LRESULT GameScoresDlg::OnHideHint(WPARAM, LPARAM)
{
    HideHint();
    return 1;
}

// ---- The check box ----

void GameScoresDlg::OnShowScoresBox()
{
    if (mCheckBox)
        mShowScores = mCheckBox->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void GameScoresDlg::OnLButtonUp(UINT flags, CPoint point)
{
    // The label is painted by the dialog and is not part of the control, so a click on it arrives
    // here. BM_SETCHECK sends no click notification, which is why mShowScores is set by hand.
    // mLabelRect dates from the last paint and is empty before the first one.
    if (mCheckBox && ::PtInRect(&mLabelRect, point)) {
        const bool checked = mCheckBox->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
        mCheckBox->SendMessage(BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
        mShowScores = !checked;
    }
    CDialog::OnLButtonUp(flags, point);
}

// ---- Painting ----

void GameScoresDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush white(0xFFFFFF);
    dc.FillRect(&client, &white);
    dc.SetBkMode(TRANSPARENT);
    // Keeps the font that the device context came with, so that it can be selected back at the
    // end; the fonts selected in between need no remembering.
    CFont* before = nullptr;
    if (mCaptionFont.GetSafeHandle())
        before = dc.SelectObject(&mCaptionFont);
    dc.TextOut(5, 5, mCaption1);
    // An empty caption is measured as "H" so that the line height does not depend on there being a
    // text.
    const int lineHeight = dc.GetTextExtent(mCaption1.empty() ? std::string("H") : mCaption1).cy;
    int y = 5;
    // With a line height of 20, the player view puts its captions at 5 and 30, the title at 55 and
    // the chart's hint line at 80. The all-players view has one caption fewer, so the title moves
    // up to 30 and the hint line to 55.
    if (mView == kPlayer) {
        y += lineHeight + 5;
        dc.TextOut(5, y, mCaption2);
    }
    y += lineHeight + 5;
    dc.TextOut(5, y, mTitleName);
    if (mPage == kChart) {
        y += lineHeight + 5;
        if (mChartHintFont.GetSafeHandle())
            dc.SelectObject(&mChartHintFont);
        dc.TextOut(5, y, ResourceText(kHintLine));
    }
    PaintCheckBox(dc, client);
    if (before)
        dc.SelectObject(before);
}

void GameScoresDlg::PaintCheckBox(CDC& dc, const RECT& client)
{
    if (!mCheckBox)
        return;
    // The label is measured and drawn in the control's own font, selected before the measuring
    // since the centring depends on it.
    if (mCheckFont)
        dc.SelectObject(mCheckFont);
    const CSize label = dc.GetTextExtent(mCheckLabel);
    const int boxWidth = Width(mCheckRect);
    // Box, a gap of 4 and label are centred as one unit. In a client area 600 wide, a box of 20
    // and a label of 176 make 200, so the box runs from 200 to 220 and the label from 224 to 400.
    const int left = (Width(client) - (boxWidth + 4 + label.cx)) / 2;
    mCheckRect = RECT{left, mCheckRect.top, left + boxWidth, mCheckRect.bottom};
    // Moved without a repaint request, as this runs inside OnPaint.
    mCheckBox->MoveWindow(mCheckRect, FALSE);
    const int labelLeft = mCheckRect.right + 4;
    dc.TextOut(labelLeft, mCheckRect.top, mCheckLabel);
    // Remembered for OnLButtonUp, which treats a click in this rectangle as one on the box.
    mLabelRect = RECT{labelLeft, mCheckRect.top, labelLeft + label.cx, mCheckRect.top + label.cy};
}

// Controls get the same white behind them as OnPaint gives the dialog. A stock brush belongs to
// the system and is not deleted.
LRESULT GameScoresDlg::OnCtlColor(WPARAM, LPARAM) { return static_cast<LRESULT>(GetStockObject(WHITE_BRUSH).id); }

// ---- Closing ----

void GameScoresDlg::OnOK()
{
    // Reads the box a last time while the control still exists, so that GetShowScores is right
    // after Run.
    OnShowScoresBox();
    CDialog::OnOK();
}

void GameScoresDlg::OnCancel()
{
    mResultCode = IDCANCEL;
    ReleaseFonts();
    CDialog::OnCancel();
}

void GameScoresDlg::OnCloseCommand(UINT id)
{
    ReleaseFonts();
    // Set before OnOK ends the dialog. Both closing buttons end it in the same way, so
    // GetResultCode is what tells the caller which one was used.
    mResultCode = id;
    OnOK();
}

void GameScoresDlg::OnHelpButton()
{
    if (FrameServices* frame = CKestrelView::Frame())
        frame->OpenHelpFile(kHelpContext, HELP_CONTEXT);
}

void GameScoresDlg::OnDestroy()
{
    // Only the chart's window goes here; the BarChartWnd object lives until the dialog object is
    // destroyed.
    if (mChart && mChart->GetSafeHwnd())
        mChart->DestroyWindow();
    if (mHint) {
        if (mHint->GetSafeHwnd())
            mHint->DestroyWindow();
        mHint.reset();
    }
    mHelpButton.reset();
    // Fonts of a dialog that ended another way (a scripted end, its owner going) go back too.
    ReleaseFonts();
    CDialog::OnDestroy();
}
