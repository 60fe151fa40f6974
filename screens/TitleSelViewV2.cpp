// The title selection screen: activation and release, the three pages, layout
// and drawing, scrolling, selection, introductions and opening.
#include "screens/TitleSelViewV2.h"

#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/IniFile.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/UnicodeString.h"
#include "shell/LearnerService.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/resource/Cursor.h"
#include "platform/resource/Resources.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/IntroPopupTexts.h"
#include "screens/IntroText.h"
#include "screens/LanguagePairNames.h"
#include "screens/PleaseWaitWnd.h"
#include "screens/ReferenceList.h"
#include "screens/TitleDisplayWnd.h"
#include "screens/TitleSelEntryActions.h"
#include "screens/TitleSelIds.h"
#include "screens/TitleSelWnd.h"
#include "shell/ColorScheme.h"
#include "shell/TitleSession.h"
#include "shell/FrameServices.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/FontManager.h"
#include "ui/UnicodeStatic.h"
#include "ui/UnicodeTranslate.h"
#include "ui/bitmap/Image.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/controls/GradientBoxBtn.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

namespace {

// Style numbers the font manager turns into fonts: this one for the headings and, enlarged, for
// the name of a title being opened, the next for the open button's caption.
constexpr int kTextStyle = 102;
constexpr int kButtonStyle = 101;
constexpr UINT kOpenTitleCaption = 37883;
constexpr UINT kOpenReferenceCaption = 37884;
constexpr UINT kOpenTip = 35083;
constexpr UINT kNoSuchEntry = 35300;
constexpr UINT kDescriptionHeading = 59021;
// First and last of three consecutive strings that OnAboutText joins into one text. Both ends are
// included.
constexpr UINT kAboutFirst = 35600;
constexpr UINT kAboutLast = 35602;
constexpr int kTitleHelpContext = 470;
constexpr int kReferenceHelpContext = 480;
// The web client's answer that the author's introduction has been written; any other answer makes
// ShowTitleIntroduction give up.
constexpr int kAuthorIntroAnswered = 200;
constexpr int kScrollBarWidth = 15;
constexpr DWORD kOpenButtonStyle = 0x1000000B;
// Counts the terminating zero, so OpenTitleEntry keeps at most 259 characters of a path.
constexpr size_t kTitlePathSize = 260;
constexpr const char* kTitleHeading = "Select a Title";
constexpr const char* kReferenceHeading = "Select a Reference Tool";
constexpr const char* kLogoPicture = "KestrelBitmaps\\NewKSLogo.bmp";

// A missing string comes back empty, so callers can join or draw the result without a check.
std::string LoadResourceString(UINT id) { return platform::FindString(AfxGetResourceHandle(), id).value_or(""); }

// Resource strings are bytes in the resource language's own encoding, so they are converted with
// that language's id before a Unicode window shows them.
std::u16string InterfaceText(const std::string& text)
{
    UnicodeString converted;
    ConvertLanguageTextToUnicode(text.c_str(), converted, GetResourceLanguageId());
    return std::u16string(converted.GetData(), converted.GetLength());
}

// The file name of a path without its folder and extension.
std::string FileStem(const std::string& path)
{
    // The folder is cut off first, so a dot in a folder name is not taken for the extension.
    // "T.1\SPAN.DAT" gives "SPAN", and "A.B.DAT" gives "A.B", since the last dot counts.
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The runtime creates the view by class, which needs the default constructor. In the map below,
// 3201 is both a message (open the entry in wParam) and a command (open the selected row); the two
// don't clash because commands arrive inside WM_COMMAND.
IMPLEMENT_DYNCREATE(TitleSelViewV2, CKestrelView)

BEGIN_MESSAGE_MAP(TitleSelViewV2, CKestrelView)
ON_MESSAGE(WM_TITLESEL_SET_MODE, OnSetMode)
ON_COMMAND(ID_TITLESEL_OPEN_SELECTED, OnOpenSelectedCommand)
ON_COMMAND(ID_TITLESEL_OPEN, OnOpenSelectedCommand)
ON_MESSAGE(WM_TITLESEL_OPEN_ENTRY, OnOpenEntryMessage)
ON_MESSAGE(WM_TITLESEL_SELECT_ENTRY, OnSelectEntry)
ON_MESSAGE(WM_TITLESEL_HIDE_LIST, OnHideListForOpening)
ON_MESSAGE(WM_TITLESEL_SHOW_INTRODUCTION, OnShowIntroductionMessage)
ON_MESSAGE(WM_TITLE_ROW_SELECTED, OnRowSelected)
ON_MESSAGE(WM_TITLE_ROW_CHOSEN, OnRowChosen)
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_VSCROLL()
ON_WM_DESTROY()
ON_COMMAND(ID_TAB_REFERENCE_TOOLS, OnReferenceForm)
ON_COMMAND(ID_TAB_TITLES, OnLocalTitleForm)
ON_COMMAND(ID_TAB_SERVER_TITLES, OnWebTitleForm)
ON_COMMAND(ID_GETTING_STARTED_BUTTON, OnGettingStarted)
ON_COMMAND(ID_TITLESEL_HELP, OnHelp)
ON_COMMAND(ID_HELP_INDEX, OnHelp)
ON_COMMAND(ID_TITLESEL_ABOUT_TEXT, OnAboutText)
END_MESSAGE_MAP()

TitleSelViewV2::TitleSelViewV2() = default;

TitleSelViewV2::~TitleSelViewV2()
{
    // Releasing moves the windows into mRetired, so the list is cleared after it. No handler of
    // theirs can still be running here, so nothing has to be kept for a later activation.
    ReleaseScreenItems();
    mRetired.clear();
}

// ---- Activation and release ----

void TitleSelViewV2::ActivateScreen()
{
    // What was retired before the last activation is no longer on any handler's stack.
    ++mActivation;
    // With mActivation now 5, windows retired under number 3 or lower are deleted and those under
    // 4 are kept, because one of their handlers may have led to this activation.
    std::erase_if(mRetired, [this](const Retired& r) { return r.activation < mActivation - 1; });
    // OnDraw goes back from the name of the title being opened to the headings and boxes.
    mOpening = 0;
    // Cleared first, so that without a font manager no font of an earlier activation is used;
    // OnDraw then keeps the font already in the device context.
    mTextFont = nullptr;
    mButtonFont = nullptr;
    if (FontManager* fonts = GetFontManager()) {
        fonts->GetStyleFont(kTextStyle, mTextFont);
        fonts->GetStyleFont(kButtonStyle, mButtonFont);
    }
    MakeLogos();
    mReferenceList = std::make_unique<TitleList>();
    // Chooses mCurrentList for the page. It may also change mMode, as server titles fall back to
    // the local ones when there is no server list, so the steps below read mMode afresh.
    SetMode(mMode, true);

    // Until the frame hands its windows to the screens, the sound window is taken from it here.
    if (!SharedSoundWnd() && Frame())
        SetSharedWindows(Frame());
    const FrameSharedWindows& shared = SharedWindows();
    HideVideoArea();
    HideStoryWindows();

    // Needs the list SetMode has just chosen. The open button comes after it and reads mMode for
    // its caption.
    FillTitleList();
    MakeOpenButton();
    // With nothing to show, the screen counts as the local titles page, so the index below is
    // looked up for that page.
    if (!mCurrentList || mCurrentList->GetCount() == 0) {
        mMode = kLocalTitles;
        mListEmpty = true;
    }
    mSelectedEntryIndex = mMode == kLocalTitles || mMode == kWebTitles ? FindLastTitleIndex() : 0;
    mList->ShowWindow(SW_SHOW);
    mList->SetSelectedEntryIndex(mSelectedEntryIndex);
    mList->SetFocus();
    if (mMode == kReferenceTools)
        if (FrameServices* frame = Frame())
            frame->SetMenuForView(0, false, false, 0);
    SetTimer(kIdleTimer, 100);

    // The description and the scroll bar must exist before LayoutScreen, which returns at once
    // without a scroll bar. The rectangles given at creation are replaced there.
    MakeDescription();
    mScrollBar = std::make_unique<platform::ScrollBarControl>();
    mScrollBar->Create(WS_CHILD | SBS_VERT, RECT{247, 7, 257, 192}, this, kScrollBarId);

    // The layout sets the scroll range and the list's height, so it comes before the selection is
    // scrolled into view and the bar is set to the resulting offset.
    LayoutScreen();
    const int offset = mList->ShowSelection();
    mScrollBar->SetScrollPos(SB_CTL, offset, TRUE);
    // Comes after the description and the open button are made, because OnRowSelected writes to
    // both.
    mList->RenotifySelection();

    if (shared.tabBar && shared.tabBar->GetSafeHwnd())
        shared.tabBar->SetParent(this);
    // Paints the finished screen now, before the timer that brings up the help popup is started.
    Invalidate(TRUE);
    UpdateWindow();
    SetTimer(kHelpTimer, 100);
    // The view takes the focus back from the list, so Enter and the arrow keys arrive at its own
    // OnKeyDown, which passes them on to the list.
    SetFocus();
}

// Makes the list window and fills it from mCurrentList, which SetMode must have chosen before. The
// list first covers the whole client area, without a repaint; LayoutScreen gives it its real place
// once the scroll bar exists.
void TitleSelViewV2::FillTitleList()
{
    mList = std::make_unique<TitleSelWnd>();
    mList->CreateList(this);
    CRect client;
    GetClientRect(&client);
    mList->MoveWindow(client, FALSE);
    mSelectedEntryIndex = FindLastTitleIndex();
    mList->SetSelectedEntryIndex(mSelectedEntryIndex);
    mList->SetWebClient(PairNames());
    // The flag is true for both pages of titles and false for the reference tools, here and in the
    // page switches.
    mList->FillFromList(mCurrentList, mMode != kReferenceTools);
    LayoutScreen();
    mHeading = mMode == kReferenceTools ? kReferenceHeading : kTitleHeading;
}

// Makes the button hidden behind no layout yet: LayoutScreen places it under the description. Its
// click sends ID_TITLESEL_OPEN to the frame window, or to this view when there is no frame; the
// message map leads that command to OpenSelectedEntry.
void TitleSelViewV2::MakeOpenButton()
{
    mOpenButton = std::make_unique<GameButton>();
    CWnd* notify = FrameWnd() ? FrameWnd() : static_cast<CWnd*>(this);
    mOpenButton->Create("mOpenTitleV2Btn", kOpenButtonStyle, RECT{0, 0, 250, 28}, this, notify, 0);
    const bool reference = mMode == kReferenceTools;
    mOpenButton->SetCaptionId(reference ? kOpenReferenceCaption : kOpenTitleCaption, mButtonFont);
    // The page shown, so the tab bar marks the same page; the server's titles keep their page.
    SetFrameTitleSelMode(reference ? kReferenceTools : mMode == kWebTitles ? kWebTitles : kLocalTitles);
    mOpenButton->SetTipIds(static_cast<int>(kOpenTip), 0, false);
    mOpenButton->SetClickMessages(0, ID_TITLESEL_OPEN, 0);
    mOpenButton->SetButtonMode(1);
    mOpenButton->SetTextColor(RGB(0, 0, 0));
    // The button stays in state 4 until a row is selected; OnRowSelected then puts it in state 0.
    SetOpenButtonState(4);
    mOpenButton->SetGradientSteps(5);
    mOpenButton->SetOutlineColor(255);
}

// Gives each logo window the same picture for its four button states. Logo 0 belongs to the title
// pages and logo 1 to the reference page, and ShowLogo swaps them.
void TitleSelViewV2::MakeLogos()
{
    ActivityButtonSet set;
    set.palette = GetSchemePalette();
    set.buttons.push_back(
        ActivityButtonPictures{GetAppDirectory(), kLogoPicture, kLogoPicture, kLogoPicture, kLogoPicture, "", ""});
    for (auto& logo : mLogos) {
        logo = std::make_unique<ActivityBtnWnd>(this, set);
        logo->SetButtons(1, 0, nullptr, nullptr);
    }
    ShowLogo(0);
}

void TitleSelViewV2::ShowLogo(int which)
{
    // LogoBottom and ColorLogoBackground use this number as an index into mLogos without a range
    // check, so it must name an existing slot.
    mVisibleLogo = which;
    for (size_t i = 0; i < mLogos.size(); ++i)
        if (mLogos[i] && mLogos[i]->GetSafeHwnd())
            mLogos[i]->ShowWindow(static_cast<int>(i) == which ? SW_SHOW : SW_HIDE);
}

// Places the hidden logos too, so ShowLogo can swap them without a new layout. A picture 300 wide
// in a client area 800 wide starts at 250. A logo without a picture or window is passed over.
void TitleSelViewV2::PlaceLogos()
{
    CRect client;
    GetClientRect(&client);
    for (auto& logo : mLogos) {
        const Image* picture = logo ? logo->GetPicture(0, ActivityBtnWnd::kNormal) : nullptr;
        if (!picture || !logo->GetSafeHwnd())
            continue;
        const int left = (client.Width() - picture->GetWidth()) / 2;
        logo->MoveWindow(RECT{left, kLogoTop, left + picture->GetWidth(), kLogoTop + picture->GetHeight()}, TRUE);
    }
}

// The logo is a child window with its own background, so it gets the gradient colours that the
// view shows at the logo's top and bottom edges. OnDraw calls this after loading the background
// colour, so the logo follows a change of page colour.
void TitleSelViewV2::ColorLogoBackground()
{
    ActivityBtnWnd* logo = mLogos[static_cast<size_t>(mVisibleLogo)].get();
    if (!logo || !logo->GetSafeHwnd() || !logo->IsWindowVisible())
        return;
    CRect client;
    GetClientRect(&client);
    // The gradient is reckoned in a rectangle 26 pixels shorter, and the logo's edges are moved up
    // by the same 26 below. An edge at y 90 is looked up at 64.
    client.bottom -= 26;
    RECT place;
    logo->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates, but the gradient is reckoned in the view's.
    ScreenToClient(&place);
    COLORREF top = 0;
    COLORREF bottom = 0;
    GetGradientColors(top, bottom);
    logo->SetBackgroundColors(InterpolateColorInRect(client, POINT{place.left, place.top - 26}, top, bottom, true),
                              InterpolateColorInRect(client, POINT{place.left, place.bottom - 26}, top, bottom, true));
    logo->Invalidate(FALSE);
}

void TitleSelViewV2::MakeDescription()
{
    mDescription = std::make_unique<UnicodeStatic>();
    // Created without WS_VISIBLE and at a provisional size; LayoutScreen places it and then shows
    // it.
    mDescription->CreateWithText(u"", WS_CHILD | WS_VSCROLL, RECT{0, 0, 200, 200}, this, kDescriptionId);
}

// Hides the frame's video window, which is not one of the screen's own, and then gives up the
// screen's windows. The parameter is not used.
void TitleSelViewV2::DeactivateScreen(int)
{
    if (HWND video = SharedWindows().videoControl)
        ::SendMessage(video, WM_VIDEO_SHOW_WINDOW, 0, 0);
    ReleaseScreenItems();
}

// Takes over a window that may be in the middle of one of its own handlers, as when a click on a
// row leads to leaving the screen. The window is destroyed at once, but its object lives on in
// mRetired, because deleting it would pull it from under that handler. ActivateScreen deletes it
// later.
void TitleSelViewV2::Retire(std::unique_ptr<CWnd> window)
{
    if (!window)
        return;
    if (window->GetSafeHwnd())
        window->DestroyWindow();
    mRetired.push_back(Retired{mActivation, std::move(window)});
}

// Can run more than once, from DeactivateScreen, OnDestroy and the destructor: the moves leave
// empty pointers, which Retire ignores. The checks of m_hWnd are for the destructor, when the
// view's window may be gone.
void TitleSelViewV2::ReleaseScreenItems()
{
    if (m_hWnd)
        KillTimer(kIdleTimer);
    for (auto& logo : mLogos)
        Retire(std::move(logo));
    Retire(std::move(mScrollBar));
    if (m_hWnd && IsWindowVisible())
        ShowWindow(SW_HIDE);
    // The current list may be the reference list deleted just below, and the pointer must not
    // outlive it. A catalogue of the frame is not owned here and stays current.
    if (mCurrentList == mReferenceList.get())
        mCurrentList = nullptr;
    mReferenceList.reset();
    Retire(std::move(mList));
    Retire(std::move(mDescription));
    Retire(std::move(mOpenButton));
}

void TitleSelViewV2::OnDestroy()
{
    // Runs before the base class, while the view's window still exists and its timer can be
    // stopped.
    ReleaseScreenItems();
    CView::OnDestroy();
}

// ---- Modes and pages ----

LRESULT TitleSelViewV2::OnSetMode(WPARAM wParam, LPARAM lParam)
{
    SetMode(static_cast<int>(wParam), lParam != 0);
    return 1;
}

// Without `refresh` the mode is just noted, and the lists stay as they are until an activation
// refreshes them. With it, mCurrentList is chosen for the page, and mMode may end up as another
// page than asked for. A mode that is none of the three leaves the list alone.
void TitleSelViewV2::SetMode(int mode, bool refresh)
{
    mMode = mode;
    if (!refresh)
        return;
    // The page of server titles comes back as it was (after a title's download failed, say).
    if (mode == kWebTitles && UseServerCatalogue())
        return;
    if (mode == kLocalTitles || mode == kWebTitles)
        UseLocalCatalogue();
    else if (mode == kReferenceTools)
        BuildReferenceList();
}

// The catalogue belongs to the frame. Without a frame the list is null, which ActivateScreen
// treats like an empty one.
void TitleSelViewV2::UseLocalCatalogue()
{
    mMode = kLocalTitles;
    FrameServices* frame = Frame();
    mCurrentList = frame ? frame->GetTitleCatalogue() : nullptr;
}

// Makes the reference list the current one and fills it, returning the number of entries.
// ReleaseScreenItems deletes that list, so it is made again here when missing.
int TitleSelViewV2::BuildReferenceList()
{
    if (FrameServices* frame = Frame())
        frame->AddOpenReferenceItem();
    mMode = kReferenceTools;
    if (!mReferenceList)
        mReferenceList = std::make_unique<TitleList>();
    mCurrentList = mReferenceList.get();
    ReferenceListBuilder builder(GetAppDirectory());
    mEntryCount = builder.Build(*mReferenceList);
    return mEntryCount;
}

// Switches a live screen to the reference tools. Nothing happens when that page is already shown
// or the screen is released (no mList). No row is selected at first, so the button goes back to
// state 4 and the description is emptied.
void TitleSelViewV2::ShowReferenceForm()
{
    if (mMode == kReferenceTools || !mList)
        return;
    if (mOpenButton)
        mOpenButton->SetCaptionId(kOpenReferenceCaption, mButtonFont);
    SetFrameTitleSelMode(kReferenceTools);
    if (FrameServices* frame = Frame())
        frame->EnableMediaCopyItems(false);
    mHeading = kReferenceHeading;
    SelectPageTab(1);
    ShowLogo(1);
    mSelectedEntryIndex = 0;
    BuildReferenceList();
    if (mOpenButton)
        ColorChildBackground(mOpenButton.get());
    // The old selection is an index into the previous page's list, so it is dropped before the new
    // entries come in.
    mList->SetSelectedEntryIndex(-1);
    mList->FillFromList(mCurrentList, false);
    LayoutScreen();
    SetOpenButtonState(4);
    SetDescriptionText(u"");
    Invalidate(TRUE);
}

// Marks the tab and gives the colour scheme that tab's colour. Without a tab bar window, tab and
// colours stay as they are.
void TitleSelViewV2::SelectPageTab(int index)
{
    FrameServices* frame = Frame();
    TabWindow* tabs = frame ? frame->GetTabBar() : nullptr;
    if (!tabs || !tabs->GetSafeHwnd())
        return;
    tabs->SelectTab(index);
    // Each page takes the colours of its tab.
    if (QvColorScheme* scheme = GetColorScheme())
        scheme->SetBaseColor(tabs->GetTabColor(tabs->GetSelectedIndex()));
}

void TitleSelViewV2::ShowLocalTitleForm()
{
    if (mMode == kLocalTitles || !mList)
        return;
    // The list stays hidden while it is refilled, laid out and scrolled, and is shown again at the
    // end.
    mList->ShowWindow(SW_HIDE);
    SetFrameTitleSelMode(kLocalTitles);
    if (mOpenButton) {
        mOpenButton->SetCaptionId(kOpenTitleCaption, mButtonFont);
        ColorChildBackground(mOpenButton.get());
    }
    if (FrameServices* frame = Frame())
        frame->EnableMediaCopyItems(true);
    mHeading = kTitleHeading;
    SelectPageTab(0);
    ShowLogo(0);
    UseLocalCatalogue();
    mMode = kLocalTitles;
    mSelectedEntryIndex = 0;
    SetFocus();
    mList->SetSelectedEntryIndex(-1);
    mList->FillFromList(mCurrentList, true);
    LayoutScreen();
    SetOpenButtonState(4);
    SetDescriptionText(u"");
    // The title used last is selected after the layout, because ShowSelection works with the new
    // height of the list and the bar needs its new range before it takes the offset.
    mList->SetSelectedEntryIndex(FindLastTitleIndex());
    const int offset = mList->ShowSelection();
    if (mScrollBar)
        mScrollBar->SetScrollPos(SB_CTL, offset, TRUE);
    mList->ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

// Makes the server's list current; a list set as override goes before the frame's. When there is
// none it returns false with mode and list untouched, so SetMode can fall back to the local titles
// and ShowWebTitleForm can leave the page as it is.
bool TitleSelViewV2::UseServerCatalogue()
{
    FrameServices* frame = Frame();
    TitleList* server = mServerTitlesOverride ? mServerTitlesOverride : frame ? frame->GetServerTitles() : nullptr;
    if (!server)
        return false;
    mCurrentList = server;
    mMode = kWebTitles;
    // Get('F') starts a walk and Get('N') goes on from the list's own position, so two walks over
    // one list must not be nested. Kind 1 is what later makes OpenEntry and OpenTitleEntry treat
    // an entry as a server title.
    for (CTitleListItem* entry = server->Get('F'); entry; entry = server->Get('N')) {
        entry->mItemKind = 1;
        entry->TitleIsOnWeb = true;
        entry->MediaIsOnWeb = true;
    }
    return true;
}

// Has no early return when the server page is already shown, so choosing its tab again marks and
// refills the list from the server's current entries.
void TitleSelViewV2::ShowWebTitleForm()
{
    if (!mList || !UseServerCatalogue())
        return;
    SetFrameTitleSelMode(kWebTitles);
    if (mOpenButton) {
        mOpenButton->SetCaptionId(kOpenTitleCaption, mButtonFont);
        ColorChildBackground(mOpenButton.get());
    }
    SelectPageTab(kServerTitlesTab);
    ShowLogo(0);
    mList->SetSelectedEntryIndex(-1);
    mList->FillFromList(mCurrentList, true);
    LayoutScreen();
    mHeading = kTitleHeading;
    mSelectedEntryIndex = 0;
    SetFocus();
    SetTimer(kIdleTimer, 100);
    SetDescriptionText(u"");
    Invalidate(TRUE);
}

void TitleSelViewV2::OnReferenceForm() { ShowReferenceForm(); }
void TitleSelViewV2::OnLocalTitleForm() { ShowLocalTitleForm(); }
void TitleSelViewV2::OnWebTitleForm() { ShowWebTitleForm(); }

void TitleSelViewV2::OnGettingStarted()
{
    // Posted, not sent, so the main window acts on it after this handler has returned.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_HELP_GETTING_STARTED, 0);
}

int TitleSelViewV2::GetHelpContext(int) { return mMode == kReferenceTools ? kReferenceHelpContext : kTitleHelpContext; }

void TitleSelViewV2::OnHelp()
{
    FrameServices* frame = Frame();
    // The help file is not opened over the introduction video.
    if (!frame || frame->IsIntroVideoPlaying())
        return;
    frame->OpenHelpFile(static_cast<UINT_PTR>(GetHelpContext(1)), HELP_CONTEXT);
}

void TitleSelViewV2::OnAboutText()
{
    std::string text;
    // Joins strings 35600, 35601 and 35602 in that order; a missing one adds nothing. The whole
    // text is converted in one go afterwards.
    for (UINT id = kAboutFirst; id <= kAboutLast; ++id)
        text += LoadResourceString(id);
    SetDescriptionText(InterfaceText(text));
    SetFocus();
}

// `automatic` is true when the help timer asks for the popup and is handed on to it. Without a
// text for the page, no popup appears.
void TitleSelViewV2::ShowHelpPopup(bool automatic)
{
    const IntroPopupText* text = FindIntroPopupText(mMode == kReferenceTools ? "PopupReference" : "PopupOpening");
    if (text)
        RunIntroPopup(text->key, text->body, text->link, automatic);
}

void TitleSelViewV2::OnTimer(UINT_PTR id)
{
    CKestrelView::OnTimer(id);
    if (id == kHelpTimer)
        ShowHelpPopup(true);
}

// ---- Layout and drawing ----

int TitleSelViewV2::LogoBottom() const
{
    // Without a picture this is the logo's top edge, so the headings and the list move up into the
    // free space.
    const ActivityBtnWnd* logo = mLogos[static_cast<size_t>(mVisibleLogo)].get();
    const Image* picture = logo ? logo->GetPicture(0, ActivityBtnWnd::kNormal) : nullptr;
    return kLogoTop + (picture ? picture->GetHeight() : 0);
}

// Places everything from the client size and the logo's bottom. With a client area of 1000 by 700
// and a logo ending at 60, the headings are at 70 and the list and description start at 105; the
// list ends at 650 and the split is at 600. It does nothing until both list and scroll bar exist,
// which is why it can be called early.
void TitleSelViewV2::LayoutScreen()
{
    if (!mScrollBar || !mScrollBar->GetSafeHwnd() || !mList)
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    PlaceLogos();
    const int b = LogoBottom();
    mHeadingY = b + 10;
    mOpeningTextY = b + 10;
    mListTop = b + 45;
    mListBottom = h - 50;
    // Multiplying before dividing keeps the rounding small: a width of 805 gives 483, where 805 /
    // 10 * 6 would give 480.
    const int split = w * 6 / 10;
    // Covers the list and the bar's strip together, whether or not the bar is shown. DrawBoxes
    // frames it, and OnLButtonDblClk tests clicks against it.
    mListRect = RECT{20, mListTop, split + kScrollBarWidth, mListBottom};

    const int content = mList->GetContentBottom();
    // Content exactly as high as the list needs no bar. In the example above the list is 545 high:
    // with content of 900 it ends at 600 and the bar takes 600 to 615; without a bar the list
    // reaches 615.
    mScrollBarShown = (mListBottom - mListTop) < content;
    const int listRight = mScrollBarShown ? split : split + kScrollBarWidth;
    mList->MoveWindow(RECT{20, mListTop, listRight, mListBottom}, TRUE);
    mScrollBar->MoveWindow(RECT{split, mListTop, split + kScrollBarWidth, mListBottom}, TRUE);
    mScrollBar->SetScrollRange(SB_CTL, 0, content, TRUE);
    mScrollBar->ShowWindow(mScrollBarShown ? SW_SHOW : SW_HIDE);

    if (mDescription && mDescription->GetSafeHwnd()) {
        RECT place{split + 45, mListTop, w - 20, h - 108};
        const int line = mDescription->GetLineHeight();
        // Cuts the height to whole lines so that none is shown in part: 487 pixels with lines of
        // 16 become 480. A line height of zero must be kept out of the remainder.
        if (line > 0)
            place.bottom -= (place.bottom - place.top) % line;
        mDescriptionRect = place;
        mDescription->MoveWindow(place, TRUE);
        mDescription->ShowWindow(SW_SHOW);
    }
    if (mOpenButton && mOpenButton->GetSafeHwnd()) {
        // Uses the rectangle just set, so the description has to be placed first. From 645 to 980
        // the centre is 812, and the button, 250 wide, goes from 687 to 937.
        const int centre = (mDescriptionRect.left + mDescriptionRect.right) / 2;
        mOpenButton->MoveWindow(RECT{centre - 125, h - 78, centre + 125, h - 50}, TRUE);
        ColorChildBackground(mOpenButton.get());
        mOpenButton->ShowWindow(SW_SHOW);
    }
}

// Draws one of two pictures. While a title is being opened it is just the title's name in large
// letters; otherwise the two headings and the boxes behind list and description. The background
// colour is loaded first, as the painting and the logo's colours depend on it.
void TitleSelViewV2::OnDraw(CDC* dc)
{
    LoadBackgroundColor();
    PaintBackground(dc);
    ColorLogoBackground();
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = mTextFont ? dc->SelectObject(mTextFont) : nullptr;
    if (mOpening) {
        const TitleSession* session = Session();
        // OpenTitleEntry puts the entry into the session before it sets mOpening, so the name is
        // there by now. Without a session a blank entry is drawn.
        const CTitleListItem current = session ? session->Entry() : CTitleListItem();
        LOGFONT font{};
        if (FontManager* fonts = GetFontManager())
            fonts->ReadStyleLogFont(kTextStyle, font);
        // Ten times the style's height. Multiplying keeps the sign, which tells Windows whether
        // character or cell height is meant.
        font.lfHeight *= 10;
        SetUnicodeDrawFont(&font, 0x1FFFFF, *dc);
        DrawUnicodeTextAt(current.mSecondName.GetData(), 20, mOpeningTextY, *dc);
    } else {
        dc->TextOut(30, mHeadingY, mHeading.c_str(), static_cast<int>(mHeading.size()));
        const std::string heading = LoadResourceString(kDescriptionHeading);
        dc->TextOut(mDescriptionRect.left, mHeadingY, heading.c_str(), static_cast<int>(heading.size()));
        DrawBoxes(dc);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

void TitleSelViewV2::DrawBoxes(CDC* dc)
{
    // Without a colour scheme the boxes are left out, and list and description stand directly on
    // the background.
    QvColorScheme* scheme = GetColorScheme();
    if (!scheme)
        return;
    const COLORREF shadow = GetBackgroundColor();
    scheme->DrawShadowedBox(dc, mListRect, RGB(255, 255, 255), shadow, 6);
    scheme->DrawShadowedBox(dc, mDescriptionRect, RGB(255, 255, 255), shadow, 6);
}

// ---- Scrolling, keys and mouse ----

void TitleSelViewV2::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    if (!mList || !mScrollBar)
        return;
    int offset = mScrollBar->GetScrollPos(SB_CTL);
    switch (static_cast<int>(code)) {
    case SB_LINEUP: offset = mList->ScrollLineUp(); break;
    case SB_LINEDOWN: offset = mList->ScrollLineDown(); break;
    case SB_PAGEUP: offset = mList->ScrollPageUp(); break;
    case SB_PAGEDOWN: offset = mList->ScrollPageDown(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offset = mList->ScrollTo(static_cast<int>(pos)); break;
    case SB_TOP: offset = mList->ScrollTo(0); break;
    case SB_BOTTOM: offset = mList->ScrollTo(mList->GetContentBottom()); break;
    // The end of a scroll moves nothing; the offset was already set by the codes before it.
    case SB_ENDSCROLL: return;
    default: break;
    }
    // The upper bound is raised to at least 0, because std::clamp must not get an upper bound
    // below the lower one.
    offset = std::clamp(offset, 0, std::max(mList->GetContentBottom(), 0));
    mScrollBar->SetScrollPos(SB_CTL, offset, TRUE);
    SetFocus();
}

// Enter opens the selected entry and goes no further. For the arrow and page keys the view first
// scrolls by one line, the page keys included, and SendMessage finishes that before the list gets
// the key itself.
void TitleSelViewV2::OnKeyDown(UINT key, UINT repeatCount, UINT flags)
{
    if (key == VK_RETURN) {
        OpenSelectedEntry();
        return;
    }
    if (key == VK_UP || key == VK_PRIOR)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    else if (key == VK_DOWN || key == VK_NEXT)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    if (mList)
        mList->OnKeyDown(key, repeatCount, flags);
    SetFocus();
}

void TitleSelViewV2::OnLButtonDblClk(UINT, CPoint point)
{
    // Concerns double clicks that reach the view itself; a row reports its own through
    // OnRowChosen. Clicks outside the list's area are ignored.
    if (!mList || !PtInRect(&mListRect, point))
        return;
    OpenSelectedEntry();
}

// Swallows the click: the base class does not get it.
void TitleSelViewV2::OnLButtonDown(UINT, CPoint) {}

// ---- Selection and introductions ----

LRESULT TitleSelViewV2::OnRowSelected(WPARAM, LPARAM)
{
    // The row is asked of the list; the row id in the message is not used. Group headers and an
    // empty selection change nothing.
    TitleDisplayWnd* row = mList ? mList->GetSelectedRow() : nullptr;
    if (!row || !row->IsEntryRow())
        return 1;
    if (mDescription && mDescription->GetSafeHwnd())
        mDescription->ScrollToPosition(0, 0);
    SetOpenButtonState(0);
    if (row->GetKind() == TitleDisplayWnd::kTitleKind) {
        // Paints the new selection before the introduction is fetched, since reading a file or
        // waiting for the web client can take a while.
        mList->UpdateWindow();
        mSelectedEntryIndex = FindEntryIndex(row->GetCode());
        ShowTitleIntroduction();
        return 1;
    }
    // A reference tool has no introduction of its own; its text depends on the row's kind alone.
    SetDescriptionText(InterfaceText(reference::DescriptionOf(row->GetKind())));
    SetFocus();
    return 1;
}

LRESULT TitleSelViewV2::OnRowChosen(WPARAM, LPARAM)
{
    // Stops the help popup from coming up while the entry opens.
    KillTimer(kHelpTimer);
    TitleDisplayWnd* row = mList ? mList->GetSelectedRow() : nullptr;
    if (!row || !row->IsEntryRow())
        return 1;
    mSelectedEntryIndex = FindEntryIndex(row->GetCode());
    // The check matters because OpenEntry takes a negative number as entry 1 and would open
    // something that was not chosen.
    if (mSelectedEntryIndex >= 0)
        OpenEntry(mSelectedEntryIndex);
    return 1;
}

// Turns a row's code into the index GetNth takes, counted from 0, ignoring case. The first of
// several equal codes wins. A blank code gives -1 and can't match an entry that has no code.
int TitleSelViewV2::FindEntryIndex(const char* code) const
{
    if (!code || !*code || !mCurrentList)
        return -1;
    int index = 0;
    for (CTitleListItem* entry = mCurrentList->Get('F'); entry; entry = mCurrentList->Get('N'), ++index)
        if (platform::EqualNamesNoCase(entry->mTitleCode, code))
            return index;
    return -1;
}

// Looks for the learner's last title by file name without folder and extension: a path ending in
// "\SPAN.DAT" matches "span". On the reference page, without a profile or without a match the
// answer is 0, the first entry, so the result needs no check for -1.
int TitleSelViewV2::FindLastTitleIndex() const
{
    if ((mMode != kLocalTitles && mMode != kWebTitles) || !mCurrentList)
        return 0;
    FrameServices* frame = Frame();
    LearnerService* profile = frame ? frame->GetLearnerProfile() : nullptr;
    if (!profile)
        return 0;
    const std::string last = profile->GetLastTitle();
    int index = 0;
    for (CTitleListItem* entry = mCurrentList->Get('F'); entry; entry = mCurrentList->Get('N'), ++index)
        if (platform::EqualNamesNoCase(FileStem(entry->mPath).c_str(), last.c_str()))
            return index;
    return 0;
}

LRESULT TitleSelViewV2::OnShowIntroductionMessage(WPARAM, LPARAM) { return ShowTitleIntroduction(); }

// Shows the introduction of the entry at mSelectedEntryIndex and makes it the session's entry,
// also before it is opened. Returns 0 when the web client does not deliver; the old description
// then stays. In the other cases the answer is 1, even when there was no entry to show.
int TitleSelViewV2::ShowTitleIntroduction()
{
    if (mMode != kLocalTitles && mMode != kWebTitles)
        return 1;
    if (mList)
        mList->SetSelectedEntryIndex(mSelectedEntryIndex);
    CTitleListItem* entry =
        mCurrentList && mSelectedEntryIndex >= 0 ? mCurrentList->GetNth(mSelectedEntryIndex) : nullptr;
    if (!entry)
        return 1;
    if (TitleSession* session = Session())
        session->Entry() = *entry;
    UnicodeString text;
    if (mMode == kWebTitles) {
        const std::string path = GetAppDirectory() + "TempMedia\\Intro.txt";
        // SendMessage waits for the answer, so the path and the entry stay valid for as long as
        // the client uses them. The text itself comes back in the file, which is read after the
        // answer 200.
        const LRESULT answer = ::SendMessage(AuthorIntroWindow(), WM_WEB_GET_AUTHOR_INTRO,
                                             reinterpret_cast<WPARAM>(path.c_str()), reinterpret_cast<LPARAM>(entry));
        if (answer != kAuthorIntroAnswered || !ReadIntroText(path, text))
            return 0;
    } else {
        try {
            QVDoc document;
            document.ReadTitleInfoAndIntro(*entry, text);
        } catch (const std::exception&) {
            // A title that can't be read gets an empty description instead of keeping the text of
            // the title selected before.
            text.Empty();
        }
    }
    SetDescriptionText(std::u16string(text.GetData(), text.GetLength()));
    SetFocus();
    return 1;
}

LRESULT TitleSelViewV2::OnSelectEntry(WPARAM wParam, LPARAM)
{
    // Going through intptr_t keeps the sign of a negative index sent as WPARAM.
    const int n = static_cast<int>(static_cast<intptr_t>(wParam));
    if (n < 0) {
        // A negative index selects nothing new; the list is put back on the entry the screen
        // remembers.
        if (mList)
            mList->SetSelectedEntryIndex(mSelectedEntryIndex);
    } else {
        mSelectedEntryIndex = n;
        ShowTitleIntroduction();
    }
    SetFocus();
    return 1;
}

LRESULT TitleSelViewV2::OnHideListForOpening(WPARAM, LPARAM)
{
    // The reference page keeps its list, because starting a tool leaves this screen in place.
    if (mMode != kReferenceTools && mList) {
        mList->MoveWindow(RECT{0, 0, 0, 0}, FALSE);
        mList->ShowWindow(SW_HIDE);
    }
    Invalidate(TRUE);
    // Paints the change at once, before the caller goes on to the opening.
    UpdateWindow();
    return 1;
}

// ---- Opening ----

void TitleSelViewV2::RefreshEntryCount() { mEntryCount = mCurrentList ? mCurrentList->GetCount() : 0; }

void TitleSelViewV2::OnOpenSelectedCommand() { OpenSelectedEntry(); }

// Used by Enter, the open button and a double click on the view. The selected row is matched to an
// entry by its code; with no row, or a row whose code is not in the list, a warning appears and
// nothing is hidden or opened.
void TitleSelViewV2::OpenSelectedEntry()
{
    KillTimer(kHelpTimer);
    RefreshEntryCount();
    SetOpenButtonState(0);
    TitleDisplayWnd* row = mList ? mList->GetSelectedRow() : nullptr;
    const int index = row ? FindEntryIndex(row->GetCode()) : -1;
    if (index < 0) {
        ShowWarning(mMode == kReferenceTools ? "Please Select a Reference" : "Please Select a Title",
                    "Meridian Tongues");
        return;
    }
    mSelectedEntryIndex = index;
    SendMessage(WM_TITLESEL_HIDE_LIST, 0, 0);
    OpenEntry(index);
}

LRESULT TitleSelViewV2::OnOpenEntryMessage(WPARAM wParam, LPARAM)
{
    return OpenEntry(static_cast<int>(static_cast<intptr_t>(wParam)));
}

// Opens entry `n`, counted from 0, and hands it to the title or the reference path by its kind.
// Returns 0 when there is no such entry. The answer 1 means an entry was found and handed on, not
// that a program or title really started.
int TitleSelViewV2::OpenEntry(int n)
{
    KillTimer(kHelpTimer);
    if (n < 0)
        n = 1;
    RefreshEntryCount();
    // Also covers a missing list: its count is 0, so any index stops here and mCurrentList is not
    // null below.
    if (n >= mEntryCount) {
        const std::string text = LoadResourceString(kNoSuchEntry);
        MessageBox(m_hWnd, text.c_str(), GetProductName(), MB_OK);
        return 0;
    }
    CTitleListItem* entry = mCurrentList->GetNth(n);
    if (!entry)
        return 0;
    if (mMode != kReferenceTools && mList)
        mList->ShowWindow(SW_HIDE);
    // Kind 0 is a title of the local catalogue and kind 1 one of the server's; the other kinds are
    // left to the reference tools.
    if (entry->mItemKind == 0 || entry->mItemKind == 1)
        OpenTitleEntry(*entry);
    else
        OpenReferenceEntry(*entry);
    return 1;
}

void TitleSelViewV2::OpenTitleEntry(CTitleListItem& entry)
{
    CWaitCursor wait;
    // A server entry that would lead outside the program's folders is neither
    // kept nor opened.
    if (entry.mItemKind == 1 && !titlesel::IsServerEntryInside(entry, GetAppDirectory()))
        return;
    // Keeps at most 259 characters: a path of 300 loses its last 41.
    mTitlePath = entry.mPath.substr(0, std::min(entry.mPath.size(), kTitlePathSize - 1));
    TitleSession* session = Session();
    if (session)
        session->Entry() = entry;
    if (entry.mItemKind == 1) {
        // A copy is marked as lying on the web, put back into the session and written to the main
        // INI file. The session's entry is preferred; without a session the list's entry is used.
        CTitleListItem current = session ? session->Entry() : entry;
        current.TitleIsOnWeb = true;
        current.MediaIsOnWeb = true;
        if (session)
            session->Entry() = current;
        current.WriteToIni(GetMainIniPath());
    }
    // The child windows are hidden because the view is about to draw the title's name over the
    // whole area. ActivateScreen makes them anew when the screen returns.
    if (mOpenButton)
        mOpenButton->ShowWindow(SW_HIDE);
    if (mDescription)
        mDescription->ShowWindow(SW_HIDE);
    if (mScrollBar)
        mScrollBar->ShowWindow(SW_HIDE);
    mOpening = 1;
    Invalidate(TRUE);
    // Forces the paint now; otherwise the name would have to wait until Open below has returned.
    UpdateWindow();
    if (FrameServices* frame = Frame())
        frame->GetTitleSession().Open(mTitlePath);
}

// Acts by the entry's kind; an unknown kind does nothing. The results of starting a program or
// opening help are not looked at, so a failure gives no message here.
void TitleSelViewV2::OpenReferenceEntry(const CTitleListItem& entry)
{
    switch (entry.mItemKind) {
    case reference::kStartInFolder: titlesel::StartReferenceProgram(entry, true); break;
    case reference::kServerCommand:
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_KEYBOARD_REFERENCE_B, 0);
        break;
    case reference::kOpenHelp: titlesel::OpenReferenceHelp(entry); break;
    case reference::kStartWaiting:
    case reference::kStartJapanese:
    // The braces give the wait cursor and window their own scope, as a switch may not jump past
    // initialised variables to a later label.
    case reference::kStartChinese: {
        CWaitCursor cursor;
        PleaseWaitWnd wait(this);
        wait.SetTexts("Please Wait", std::string("Loading ") + entry.mTitleCode);
        wait.ShowWindow(SW_SHOW);
        // Paints the wait window before the program start keeps this thread busy.
        wait.UpdateWindow();
        titlesel::StartReferenceProgram(entry, false);
        wait.DestroyWindow();
        break;
    }
    default: break;
    }
}

// ---- Small helpers ----

void TitleSelViewV2::SetDescriptionText(const std::u16string& text)
{
    if (mDescription && mDescription->GetSafeHwnd())
        mDescription->SetText(text.c_str());
}

void TitleSelViewV2::SetOpenButtonState(int state)
{
    if (mOpenButton && mOpenButton->GetSafeHwnd())
        mOpenButton->SetState(state);
}

void TitleSelViewV2::SetFrameTitleSelMode(int page)
{
    if (FrameServices* frame = Frame())
        frame->SetTitleSelMode(page);
}

// The web client is used when it also provides the language pair names; when it doesn't, the cast
// gives null, as it does when there is no client.
LanguagePairNames* TitleSelViewV2::PairNames()
{
    if (mPairNamesOverride)
        return mPairNamesOverride;
    FrameServices* frame = Frame();
    return frame ? dynamic_cast<LanguagePairNames*>(frame->GetWebClient()) : nullptr;
}

// A window set on the view goes before the web client's own. With neither, the handle is null.
HWND TitleSelViewV2::AuthorIntroWindow()
{
    if (mAuthorIntroWindow)
        return mAuthorIntroWindow;
    FrameServices* frame = Frame();
    CWnd* client = frame ? frame->GetWebClient() : nullptr;
    return client ? client->GetSafeHwnd() : HWND();
}
