/*
 * Builds the main menu bar from the resource module and keeps its items, the accelerator table and
 * the tab strip in step with the current view, the media found and the word in use. SetUpMenu runs
 * first. SetMenuForView then reloads the bar for every view and applies that view's row of the
 * screen table, so item states set on the old bar are lost and must be applied again. The later
 * updates go through the submenu handles remembered in mMenus and mMenuPositions, and do nothing
 * where a submenu is absent. Two switches filter them: mUpdatesOn, which GrayTitleMenus turns off
 * until the next rebuild, and the mGates flags of the view.
 */
#include "shell/MenuManager.h"

#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "platform/framework/WinApp.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/menu/Menu.h"
#include "platform/module/Module.h"
#include "platform/resource/Accelerators.h"
#include "platform/window/Wnd.h"
#include "shell/ColorScheme.h"
#include "shell/ResourceText.h"
#include "shell/ScreenTable.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "ui/UnicodeTranslate.h"
#include "ui/drawing/GdiHelpers.h"
#include "ui/keyboard/InputServices.h"

#include <string>

namespace {

// COLORREF keeps blue in the high byte, so 0xAA4242 is red 0x42, green 0x42, blue 0xAA, and the
// color below is red 0x92, green 0x92, blue 0x32. ComputeTabColors scales both before use.
constexpr COLORREF kTabColorA = 0xAA4242;
constexpr COLORREF kTabColorB = 0x329292;
constexpr int kTitleSelectionTipDuration = 4000;
constexpr int kTitleScreenTipDuration = 12000;
// Characters of the title list item's text that AddTitleMenu keeps. One more is needed for the
// terminating zero, and the sum must stay within its 64-byte buffer.
constexpr size_t kTitleItemTextLimit = 35;
// A longer code in the ini file is cut to this many characters, because ReadReferenceLinks reads
// into a buffer of this size plus the terminating zero.
constexpr size_t kReferenceCodeLimit = 59;

// The two tab sets: names are the program's own, tips string ids of the resource module.
constexpr const char* kTitleScreenTabNames[] = {"Theater", "Reading", "Activities", "Pronunciation", "Conversation"};
// Names, commands and tips are matched by index, so the three arrays must keep the same order and
// length. The tab numbers in the screen table count in this order too.
constexpr int kTitleScreenTabCommands[] = {ID_VIEW_THEATER, ID_VIEW_READING, ID_VIEW_GAME, ID_VIEW_EXERCISES,
                                           ID_VIEW_CONVERSATION};
constexpr int kTitleScreenTabTips[] = {IDS_TAB_TIP_THEATER, IDS_TAB_TIP_READING, IDS_TAB_TIP_ACTIVITIES,
                                       IDS_TAB_TIP_PRONUNCIATION, IDS_TAB_TIP_CONVERSATION};
// The third tab, the server's titles, is there only while the learner is logged on to the server.
constexpr const char* kTitleSelectionTabNames[] = {"Titles", "Reference Tools", "Server Titles"};
// The server tab has to stay last: InstallTabSet hides it by passing a count of 2 instead of 3,
// which cuts the arrays from the end.
constexpr int kTitleSelectionTabCommands[] = {ID_TAB_TITLES, ID_TAB_REFERENCE_TOOLS, ID_TAB_SERVER_TITLES};
constexpr int kTitleSelectionTabTips[] = {IDS_TAB_TIP_TITLES, IDS_TAB_TIP_REFERENCE, IDS_TAB_TIP_SERVER_TITLES};

// The languages whose titles may show stress marks: Russian, Arabic, Hebrew, Ukrainian, Belorussian.
constexpr int kStressLanguages[] = {1, 8, 13, 42, 48};

bool IsTitleSelection(int viewId) { return viewId == 0 || viewId == VIEW_TITLE_SELECTION; }

// The row of the screen whose menu bar is built; view 0, the first bar, is the title selection's.
const ScreenRow* MenuRowOf(int viewId) { return FindScreen(IsTitleSelection(viewId) ? VIEW_TITLE_SELECTION : viewId); }

// The selected tab of a screen's tab set.
int TabOfView(int viewId, int unchanged)
{
    // The title selection has no fixed tab number, only the marker kTitleSelectionTabs, so for it,
    // as for an unknown view, the caller's value comes back as it was.
    const ScreenRow* row = FindScreen(viewId);
    return row && row->tab != kTitleSelectionTabs ? row->tab : unchanged;
}

UINT EnableFlags(bool enable) { return enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED); }

}  // namespace

// Describes items by their position in the loaded menu bar, so the rows must follow the menu
// resource. Entry 16 is the sound menu's own place on the bar, 4; entries such as 17 to 25 are
// places inside that menu. Command -1 marks rows that carry no command id. SetMenuForView makes a
// new table for each bar, which drops the enabled states ApplyItem had recorded.
MenuItemTable::MenuItemTable()
{
    // {entry, command, position, enabled}; entries 10, 11, 15, 26 and 38 are never set.
    struct Row {
        int entry;
        int command;
        int position;
        uint8_t enabled;
    };
    static constexpr Row kRows[] = {
        {1, -1, 0, 1},
        {2, ID_VIEW_TITLE_SELECTION, 0, 1},
        {3, -1, 2, 1},
        {4, ID_FILE_PRINT_SETUP, 3, 1},
        {5, -1, 4, 1},
        {6, ID_INSTALL_TITLE, 6, 0},
        {7, ID_REMOVE_TITLE, 7, 1},
        {8, ID_APP_EXIT, 9, 1},
        {9, -1, 1, 1},
        {12, -1, 2, 1},
        {13, -1, 3, 1},
        {14, -1, 0, 1},
        {16, -1, 4, 1},
        {17, -1, 0, 1},
        {18, ID_PLAY_WORD_BUTTON, 1, 1},
        {19, ID_PLAY_SEGMENT_BUTTON, 2, 1},
        {20, ID_LESSON_TOGGLE_SLOW_SOUND, 3, 1},
        {21, ID_PLAYBACK_SETTINGS, 11, 1},
        {22, ID_VIDEO_STOP_ALL, 4, 1},
        {23, -1, 6, 1},
        {24, ID_VIDEO_CURRENT_SEGMENT, 7, 1},
        {25, ID_LESSON_STOP, 8, 1},
        {27, ID_VIDEO_SEGMENT_TEXT, 10, 1},
        {28, ID_MEDIA_LOCATION, 12, 1},
        {29, -1, 5, 1},
        {30, -1, 6, 1},
        {31, ID_HELP_USING, 0, 1},
        {32, ID_SHOW_HINT_OF_THE_DAY, 4, 1},
        {33, ID_HELP_POPUP_OF_VIEW, 2, 1},
        {34, ID_HELP_GETTING_STARTED, 1, 1},
        {35, ID_TITLE_INTRODUCTION, 6, 1},
        {36, ID_TITLE_INFORMATION, 7, 1},
        {37, ID_APP_ABOUT, 8, 1},
    };
    for (const Row& row : kRows)
        entries[row.entry] = MenuItemDescriptor{row.command, row.position, row.enabled};
}

// Position -1 means "not on the bar", so GetTopMenu answers null until the first bar has been
// built.
MenuManager::MenuManager() { mMenuPositions.fill(-1); }

MenuManager::~MenuManager()
{
    // Destroying the bar also destroys the submenus attached to it, so the handles in mMenus need
    // no release of their own.
    if (mMenuBar)
        ::DestroyMenu(mMenuBar);
}

// Judges by the position, not by the stored handle. The item helpers all ask here first, which is
// why a missing submenu makes them do nothing rather than act on a null handle.
HMENU MenuManager::GetTopMenu(Menu menu) const { return mMenuPositions[menu] < 0 ? HMENU() : mMenus[menu]; }

// ---- Building ----

int MenuManager::SetUpMenu()
{
    // Loaded before the old bar is touched, so a failure throws while the window still has its
    // present menu.
    HMENU first = ::LoadMenu(GetResourceDll(), MAKEINTRESOURCE(IDR_FIRST_MENU_BAR));
    if (!first)
        throw MenuResourceError("menu 2 is missing from the resource module");
    // The window must let go of the bar before it is destroyed, or it would be left holding a dead
    // handle.
    if (mMenuWindow && mMenuWindow->m_hWnd)
        ::SetMenu(mMenuWindow->m_hWnd, HMENU());
    if (mMenuBar)
        ::DestroyMenu(mMenuBar);
    mMenuBar = first;
    mMenuSetUp = true;
    // This bar is short-lived: view 0 stands for the title selection, and SetMenuForView destroys
    // the bar just stored and loads the full one in its place. Sound and video count as absent
    // until a title reports them.
    SetMenuForView(0, false, false, 0);
    return 1;
}

// Rebuilds everything for a view. The flags and the item table are reset first because
// BuildMenuForView reads them, and the bar is reloaded rather than repaired because earlier views
// may have deleted or renamed items. Throws MenuResourceError when the resource module has no such
// menu.
void MenuManager::SetMenuForView(int viewId, bool sound, bool video, int /*unused*/)
{
    // Undoes what GrayTitleMenus did for an earlier view; the new view's rules may turn the
    // updates off again.
    mUpdatesOn = true;
    mVideoAvailable = video;
    mSoundAvailable = sound;
    mGates[kRecordItemGate] = false;
    mGates[kVideoItemGate] = false;
    mItems = std::make_unique<MenuItemTable>();
    ComputeTabColors();
    if (mTabWindow)
        mTabWindow->SetColors(mTabColorA, mTabColorB);

    if (mMenuWindow && mMenuWindow->m_hWnd && mMenuBar)
        ::SetMenu(mMenuWindow->m_hWnd, HMENU());
    if (mMenuBar)
        ::DestroyMenu(mMenuBar);
    mMenuBar = ::LoadMenu(GetResourceDll(), MAKEINTRESOURCE(IDR_MENU_BAR));
    if (!mMenuBar)
        throw MenuResourceError("menu 645 is missing from the resource module");
    // The old submenu handles died with the old bar, so they are forgotten before anything can ask
    // for them.
    mMenus.fill(HMENU());
    mMenuPositions.fill(-1);
    mMenuViewId = viewId;

    // An optional function of the language module, looked up by ordinal. A module without it is
    // simply passed over. The call comes after the bar is loaded and before its items are
    // adjusted.
    if (auto menuSet =
            platform::GetProcAddressAs<LanguageModuleMenuSetProc>(GetResourceDll(), MAKEINTRESOURCE(kMenuSetOrdinal)))
        menuSet();

    BuildMenuForView(viewId);
    // Enables the commands inside the Edit menu for every view. Where the view's rules grayed Edit
    // on the bar itself, the menu still cannot be opened.
    EnableEditItems();
    CheckLessonToolsItem();
    ShowMenuBar();
}

void MenuManager::ShowMenuBar()
{
    if (!mMenuWindow || !mMenuWindow->m_hWnd)
        return;
    ::SetMenu(mMenuWindow->m_hWnd, mMenuBar);
    ::DrawMenuBar(mMenuWindow->m_hWnd);
}

// Stores a position only when a submenu really is there; otherwise -1, so that GetTopMenu reports
// the menu as missing.
void MenuManager::TakeTopMenu(Menu menu, int position)
{
    HMENU sub = ::GetSubMenu(mMenuBar, position);
    mMenus[menu] = sub;
    mMenuPositions[menu] = sub ? position : -1;
}

// The order matters: the submenus are taken first since each later step finds them through
// GetTopMenu, the defaults come next, and ApplyViewRules then overrides them. The tab set is
// installed last because the rules choose mSelectedTab.
void MenuManager::BuildMenuForView(int viewId)
{
    TakeTopMenu(kTitleMenu, 0);
    TakeTopMenu(kEditMenu, 1);
    TakeTopMenu(kLessonMenu, 2);
    TakeTopMenu(kViewMenu, 3);
    TakeTopMenu(kSoundMenu, mItems->entries[16].position);

    // The media location command is offered as long as sound or video is missing and grayed only
    // when both are there.
    EnableByCommand(kSoundMenu, ID_MEDIA_LOCATION, !(mSoundAvailable && mVideoAvailable));
    if (!mVideoAvailable)
        GrayVideoItems();

    TakeTopMenu(kReferenceMenu, 5);
    TakeTopMenu(kHelpMenu, 6);
    ReadReferenceLinks();
    // Off by default; SetTitleSelectionItems turns the install and remove commands on again when
    // the view's rules call it.
    EnableMediaCopyItems(false);
    ApplyViewRules(viewId);

    if (HMENU first = GetTopMenu(kTitleMenu))
        ::DeleteMenu(first, ID_SCREEN_HELP, MF_BYCOMMAND);
    RemoveAccountItemsOffline();
    // The higher position is deleted first, since removing item 3 would move item 4 down to its
    // place. Items 0 and 2, which the text size methods use by position, keep their places.
    if (HMENU view = GetTopMenu(kViewMenu))
        if (HMENU lists = ::GetSubMenu(view, 12)) {
            ::DeleteMenu(lists, 4, MF_BYPOSITION);
            ::DeleteMenu(lists, 3, MF_BYPOSITION);
        }
    if (mTabWindow)
        InstallTabSet(viewId, mSelectedTab, IsTitleSelection(viewId));
}

// Applies the view's row of the screen table, overriding the defaults of BuildMenuForView. A view
// without a row keeps those defaults along with the previous tab, accelerators and gates.
void MenuManager::ApplyViewRules(int viewId)
{
    const ScreenRow* row = MenuRowOf(viewId);
    if (!row)
        return;
    const ScreenMenuSet& set = row->menus;
    if (set.titleSelectionItems)
        SetTitleSelectionItems();
    if (set.grayTitleMenus)
        GrayTitleMenus();
    // After GrayTitleMenus this call has no effect, because that method switched off mUpdatesOn,
    // which ApplyGameMenuStruct checks first.
    if (set.soundItems)
        ApplyMediaItems(set.videoItems);
    if (set.grayVideoItems)
        GrayVideoItems();
    SetFirstViewItem(set.firstViewItem);
    if (set.grayScreenHelp)
        EnableByCommand(kHelpMenu, ID_HELP_POPUP_OF_VIEW, false);
    if (set.grayResetHelpPanels)
        EnableByPosition(kViewMenu, static_cast<UINT>(kResetHelpPanelsPosition), false);
    if (set.selectsTab)
        mSelectedTab = SelectedTabOf(*row);
    // Replaces the table that GrayTitleMenus may have loaded a few steps earlier, so the row has
    // the last word.
    LoadAccelerators(set.accelerators);
    // Must come after ApplyMediaItems, which sets the play and record gates from the media state;
    // the row's values replace all six.
    SetGates(set.gates);
}

int MenuManager::SelectedTabOf(const ScreenRow& row) const
{
    if (row.tab == kTitleSelectionTabs)
        return TitleSelectionTab();
    // An exercise opened from an activity keeps the tab of the screen it came from, provided the
    // row names such a screen and it is found; otherwise the row's own tab is used.
    if (mExerciseFromActivity && row.openedFromView >= 0)
        if (const ScreenRow* from = FindScreen(row.openedFromView))
            return from->tab;
    return row.tab;
}

void MenuManager::ApplyMediaItems(bool videoItems)
{
    // Fields not set here keep the defaults of GameMenuStruct. Without videoItems that includes
    // the two video fields.
    GameMenuStruct record;
    record.mEnablePlay = mSoundAvailable;
    record.mEnableRecord = mSoundAvailable;
    record.mEnableRecordMenu = mSoundAvailable;
    if (videoItems) {
        record.mEnableVideoItems = mVideoAvailable;
        record.mEnableVideoMenu = mVideoAvailable;
    }
    ApplyGameMenuStruct(record);
}

void MenuManager::SetFirstViewItem(ViewMenuFirstItem item)
{
    switch (item) {
    case ViewMenuFirstItem::kAsLoaded: return;
    case ViewMenuFirstItem::kZoomVideo: SetZoomVideoItem(); return;
    case ViewMenuFirstItem::kZoomVideoOn: SetFullScreenItems(); return;
    case ViewMenuFirstItem::kZoomTitleOn: SetZoomTitleItem(); return;
    }
}

void MenuManager::SetGates(const ScreenGates& gates)
{
    // Filled by position, so this order has to match the gate indexes such as kRecordItemGate and
    // kPlayGate.
    mGates = {gates.recordItems, gates.videoItems, gates.segment, gates.play, gates.record, gates.helpPanels};
}

void MenuManager::ComputeTabColors()
{
    mTabColorA = ScaleColor(kTabColorA, mColorFactorA);
    mTabColorB = ScaleColor(kTabColorB, mColorFactorA);
}

// The colors are computed even without a tab window, so that SetMenuForView or InstallTabSet can
// hand them over later. With one, the tabs get their colors before the base color is read back
// from them.
void MenuManager::SetTabColorFactors(double a, double b)
{
    mColorFactorA = a;
    mColorFactorB = b;
    ComputeTabColors();
    if (!mTabWindow)
        return;
    mTabWindow->SetColors(mTabColorA, mTabColorB);
    mTabWindow->RelayoutTabs();
    ApplyBaseColorFromTabs();
}

// Takes the color of the selected tab as the base of the color scheme, so it has to run after the
// tabs have been given their selection and colors.
void MenuManager::ApplyBaseColorFromTabs()
{
    if (!mTabWindow)
        return;
    if (QvColorScheme* scheme = GetColorScheme())
        scheme->SetBaseColor(mTabWindow->GetTabColor(mTabWindow->GetSelectedIndex()));
}

// Page 4 selects Reference Tools (1). Page 1 selects Server Titles (2) only while those are
// offered; otherwise the answer is 0, since tab 2 is not set up then.
int MenuManager::TitleSelectionTab() const
{
    if (mTitleSelectionPage == 4)
        return 1;
    return mTitleSelectionPage == 1 && OffersServerTitles() ? 2 : 0;
}

void MenuManager::RemoveAccountItemsOffline()
{
    HMENU help = GetTopMenu(kHelpMenu);
    if (!help || HasServerAccount())
        return;
    // The separator above the account items goes with them.
    const int count = ::GetMenuItemCount(help);
    // Starts at 1 because the item above is examined. The loop ends at the first match, as
    // deleting the separator shifts the positions and makes the count stale.
    for (int position = 1; position < count; ++position) {
        if (::GetMenuItemID(help, position) != ID_LANGUAGE_PAIRS)
            continue;
        if ((::GetMenuState(help, static_cast<UINT>(position - 1), MF_BYPOSITION) & MF_SEPARATOR) != 0)
            ::DeleteMenu(help, static_cast<UINT>(position - 1), MF_BYPOSITION);
        break;
    }
    ::DeleteMenu(help, ID_LANGUAGE_PAIRS, MF_BYCOMMAND);
    ::DeleteMenu(help, ID_CHANGE_PASSWORD, MF_BYCOMMAND);
}

// Needs a tab window; both callers check for one. The colors are passed on after SetupTabs and
// before the layout, and ApplyBaseColorFromTabs comes last because it reads the finished tabs.
void MenuManager::InstallTabSet(int viewId, int selectedTab, bool titleSelection)
{
    (void)viewId;
    if (titleSelection) {
        mTabWindow->SetupTabs(OffersServerTitles() ? 3 : 2, selectedTab, kTitleSelectionTabNames,
                              kTitleSelectionTabCommands, kTitleSelectionTabTips, kTitleSelectionTipDuration);
        mTabWindow->ShowGettingStartedButton(true);
        mTabWindow->SetRightReserve(0.3);
    } else {
        mTabWindow->SetupTabs(5, selectedTab, kTitleScreenTabNames, kTitleScreenTabCommands, kTitleScreenTabTips,
                              kTitleScreenTipDuration);
    }
    mTabWindow->SetColors(mTabColorA, mTabColorB);
    mTabWindow->RelayoutTabs();
    ApplyBaseColorFromTabs();
}

// Changes the tabs without rebuilding the menu bar. For a title screen the factors are stored, so
// a later SetMenuForView computes its tab colors from them as well.
void MenuManager::SetTabsForView(int viewId)
{
    if (!mTabWindow)
        return;
    if (IsTitleSelection(viewId)) {
        mSelectedTab = TitleSelectionTab();
        InstallTabSet(viewId, mSelectedTab, true);
        return;
    }
    mSelectedTab = TabOfView(viewId, mSelectedTab);
    mColorFactorA = 1.5;
    mColorFactorB = 0.7;
    ComputeTabColors();
    InstallTabSet(viewId, mSelectedTab, false);
    mTabWindow->ShowGettingStartedButton(false);
}

// Applies one record of wishes to the sound and view menus, the gates and the accelerators. A wish
// is granted only when the medium exists: with mEnablePlay set but no sound, the play item is
// grayed and its gate closed. Ignored entirely while mUpdatesOn is off.
void MenuManager::ApplyGameMenuStruct(const GameMenuStruct& record)
{
    if (!mUpdatesOn)
        return;
    GameMenuStruct r = record;
    r.mEnablePlay = r.mEnablePlay && mSoundAvailable;
    r.mEnableRecord = r.mEnableRecord && mSoundAvailable;
    r.mEnableRecordMenu = r.mEnableRecordMenu && mSoundAvailable;
    r.mEnableVideoItems = r.mEnableVideoItems && mVideoAvailable;
    r.mEnableVideoMenu = r.mEnableVideoMenu && mVideoAvailable;

    if (mMenuBar)
        ::EnableMenuItem(mMenuBar, static_cast<UINT>(mItems->entries[16].position), MF_BYPOSITION | EnableFlags(true));
    if (HMENU sound = GetTopMenu(kSoundMenu)) {
        ApplyItem(sound, mItems->entries[17], r.mEnableRecordMenu != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[23], r.mEnableVideoMenu != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[18], r.mEnablePlay != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[19], r.mEnableRecord != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[22], (r.mEnablePlay || r.mEnableRecord) != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[22], mSoundAvailable, nullptr, -1);
        ApplyItem(sound, mItems->entries[20], mSoundAvailable, nullptr, -1);
        ApplyItem(sound, mItems->entries[24], r.mEnableVideoItems != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[25], r.mEnableVideoItems != 0, nullptr, -1);
        ApplyItem(sound, mItems->entries[27], r.mEnableVideoItems != 0, nullptr, -1);
    }
    mGates[kPlayGate] = r.mEnablePlay != 0;
    mGates[kRecordGate] = r.mEnableRecord != 0;
    // Zero keeps the current accelerator table; for the two gates below, -1 means leave the gate
    // as it is and 0 closes it.
    if (r.mAccelerators != 0)
        LoadAccelerators(r.mAccelerators);
    if (r.mSegmentGate != -1)
        mGates[kSegmentGate] = r.mSegmentGate != 0;
    if (r.mHelpPanelGate != -1)
        mGates[kHelpPanelGate] = r.mHelpPanelGate != 0;

    for (UINT position : {4u, 3u, 2u})
        EnableByPosition(kTitleMenu, position, false);
    if (mMenuBar && mMenuPositions[kViewMenu] >= 0)
        ::EnableMenuItem(mMenuBar, static_cast<UINT>(mMenuPositions[kViewMenu]), MF_BYPOSITION | MF_ENABLED);
    if (r.mGrayViewItems == 0)
        return;
    // Grays items inside the View menu, which itself stays enabled on the bar. Item 12, a submenu,
    // goes gray too unless mKeepListsMenu is set.
    for (UINT position = 0; position <= 7; ++position)
        EnableByPosition(kViewMenu, position, false);
    if (r.mKeepListsMenu == 0)
        EnableByPosition(kViewMenu, 12, false);
}

void MenuManager::SetMediaAvailability(bool sound, bool video)
{
    // Read before the members are overwritten, because the rebuild depends on the change.
    const bool bothBefore = mSoundAvailable && mVideoAvailable;
    mSoundAvailable = sound;
    mVideoAvailable = video;
    // A rebuild happens only when "both present" changes. Going from sound and video to sound
    // alone rebuilds the bar; going from sound alone to nothing only adjusts the three items
    // below, which therefore come after the rebuild and act on the new bar.
    if ((sound && video) != bothBefore)
        SetMenuForView(mMenuViewId, sound, video, 0);
    EnableByCommand(kSoundMenu, ID_MEDIA_LOCATION, !(sound && video));
    EnableByCommand(kSoundMenu, ID_VIDEO_STOP_ALL, sound);
    EnableByCommand(kSoundMenu, ID_LESSON_TOGGLE_SLOW_SOUND, sound);
}

// Turns the title list item into a popup with one entry per title. Nothing is done for edition
// codes from 900 up, and on a view whose title menus are grayed the first item is only disabled.
void MenuManager::AddTitleMenu(TitleList& titles)
{
    if (GetEditionCode() >= 900)
        return;
    HMENU first = GetTopMenu(kTitleMenu);
    if (!first)
        return;
    if (const ScreenRow* row = MenuRowOf(mMenuViewId); row && row->menus.grayTitleMenus) {
        ::EnableMenuItem(first, 0, MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
        return;
    }
    HMENU popup = ::CreatePopupMenu();
    int index = 0;
    // The list keeps its own cursor: 'F' starts it and 'N' moves on until null. The entry's
    // command is ID_TITLE_MENU_FIRST plus its index, so the order here decides which title a
    // command means.
    for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N')) {
        std::string text;
        ConvertUnicodeToCString(entry->mName.GetData(), &text);
        // A new column with a dividing line starts at each multiple of kTitlesPerColumn; index 0
        // is left out, as the first column needs no break.
        UINT flags = MF_STRING;
        if (index > 0 && index % kTitlesPerColumn == 0)
            flags |= MF_MENUBARBREAK;
        ::AppendMenu(popup, flags, static_cast<UINT_PTR>(ID_TITLE_MENU_FIRST + index), text.c_str());
        ++index;
    }
    // The item's present text is fetched first, since ModifyMenu replaces the whole item and would
    // otherwise lose it. Once attached, the popup belongs to the menu and is destroyed with it.
    char own[64] = {};
    ::GetMenuString(first, ID_TITLE_LIST_ITEM, own, static_cast<int>(kTitleItemTextLimit) + 1, MF_BYCOMMAND);
    ::ModifyMenu(first, ID_TITLE_LIST_ITEM, MF_BYCOMMAND | MF_POPUP, static_cast<UINT_PTR>(popup.id), own);
    if (mMenuWindow && mMenuWindow->m_hWnd)
        ::DrawMenuBar(mMenuWindow->m_hWnd);
}

// Adapts the Reference menu to what is installed. On the title selection only its first item is
// rewritten. Elsewhere a false `first` or `second` grays an item, a false `third` deletes one, and
// server state 0 deletes both keyboard references.
void MenuManager::SetUpReferenceMenu(bool first, bool second, bool third, int serverState)
{
    if (mMenuViewId == VIEW_TITLE_SELECTION) {
        AddOpenReferenceItem();
        return;
    }
    if (HMENU reference = GetTopMenu(kReferenceMenu)) {
        if (serverState == 0) {
            ::DeleteMenu(reference, ID_KEYBOARD_REFERENCE_A, MF_BYCOMMAND);
            ::DeleteMenu(reference, ID_KEYBOARD_REFERENCE_B, MF_BYCOMMAND);
        }
        if (!first)
            EnableByCommand(kReferenceMenu, ID_ALPHABET_PROGRAM, false);
        if (!second)
            EnableByCommand(kReferenceMenu, ID_LANGUAGE_HELP_CONTENTS, false);
        if (!third)
            ::DeleteMenu(reference, ID_HELP_CONTENTS_B, MF_BYCOMMAND);
    }
    std::string name;
    GetReferenceProgramName(name);
    EnableReferenceItem(ID_REFERENCE_PROGRAM, FindReferenceProgram(name, mReferencePaths[0]), true);
    // Cleared so that the first program's name cannot pass for the second. An empty name counts as
    // not found, and the item is then deleted.
    name.clear();
    GetOptionalProgramName(name);
    EnableReferenceItem(ID_OPTIONAL_PROGRAM, FindReferenceProgram(name, mReferencePaths[1]), true);
    // Finding grammar is grayed only when both `second` and `third` are false; either one is
    // enough to keep it.
    if (!second && !third)
        EnableByCommand(kLessonMenu, ID_FIND_GRAMMAR, false);
}

// Tries four places in order and stops at the first hit. For "Dict.exe" the stem is "Dict", giving
// "Dict\Dict.exe" in the program folder, the same beside that folder, "Dict.exe" directly in the
// parent, then the fixed Program Files path. `path` is changed only on success. GetAppDirectory
// has to end in a backslash, as the parts are simply joined.
bool MenuManager::FindReferenceProgram(const std::string& fileName, std::string& path)
{
    if (fileName.empty())
        return false;
    const size_t dot = fileName.find_last_of('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string folder = GetAppDirectory();
    for (const std::string& candidate :
         {folder + stem + "\\" + fileName, folder + "..\\" + stem + "\\" + fileName, folder + "..\\" + fileName,
          std::string("C:\\Program Files\\QVI\\") + stem + "\\" + fileName}) {
        if (FileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

void MenuManager::ReadReferenceLinks()
{
    if (!GetTopMenu(kHelpMenu))
        return;
    const std::string file = GetAppDirectory() + "KESZ3Reslinks.ini";
    if (!FileExists(file))
        return;
    // The old codes are dropped only once the file is known to exist; without it they stay as they
    // were.
    for (auto& code : mReferenceCodes)
        code.clear();
    for (int i = 0; i < kReferenceCodeCount; ++i) {
        char value[kReferenceCodeLimit + 1] = {};
        const std::string key = "Code" + std::to_string(i);
        ::GetPrivateProfileString("MenuItem", key.c_str(), "", value, sizeof value, file.c_str());
        // The first empty key ends the list, so the numbering must have no gaps: with Code0 and
        // Code2 but no Code1, only Code0 is read.
        if (value[0] == 0)
            break;
        mReferenceCodes[i] = value;
    }
}

void MenuManager::DestroyMenuBar()
{
    if (mMenuWindow && mMenuWindow->m_hWnd)
        ::SetMenu(mMenuWindow->m_hWnd, HMENU());
    if (mMenuBar)
        ::DestroyMenu(mMenuBar);
    // With the handles and positions reset, later item updates find no submenu and do nothing.
    mMenuBar = HMENU();
    mMenus.fill(HMENU());
    mMenuPositions.fill(-1);
}

// ---- Items ----

void MenuManager::ApplyItem(HMENU menu, MenuItemDescriptor& descriptor, bool enable, const char* text, int newId)
{
    // The state is recorded even when there is no menu to show it.
    descriptor.enabled = enable ? 1 : 0;
    if (!menu)
        return;
    const UINT position = static_cast<UINT>(descriptor.position);
    // A new text replaces the whole item, including its state, so enabling or graying has to
    // follow. A positive newId goes to the menu only; the descriptor keeps its command.
    if (text) {
        const int id = newId > 0 ? newId : descriptor.command;
        ::ModifyMenu(menu, position, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(id), text);
    }
    ::EnableMenuItem(menu, position, MF_BYPOSITION | EnableFlags(enable));
}

void MenuManager::EnableByCommand(Menu menu, UINT command, bool enable)
{
    if (HMENU m = GetTopMenu(menu))
        ::EnableMenuItem(m, command, MF_BYCOMMAND | EnableFlags(enable));
}

void MenuManager::EnableByPosition(Menu menu, UINT position, bool enable)
{
    if (HMENU m = GetTopMenu(menu))
        ::EnableMenuItem(m, position, MF_BYPOSITION | EnableFlags(enable));
}

void MenuManager::CheckByCommand(Menu menu, UINT command, bool check)
{
    if (HMENU m = GetTopMenu(menu))
        ::CheckMenuItem(m, command, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

void MenuManager::EnableOpenTitleItem(bool on) { EnableByCommand(kTitleMenu, ID_VIEW_TITLE_SELECTION, on); }

void MenuManager::EnableMediaCopyItems(bool on)
{
    EnableByCommand(kTitleMenu, ID_REMOVE_TITLE, on);
    EnableByCommand(kTitleMenu, ID_INSTALL_TITLE, on);
}

void MenuManager::EnableEditItems()
{
    for (UINT command : {ID_TOGGLE_CHECKWORD, ID_EDIT_COPY, ID_PASTE_TO_NOTE, ID_COPY_WORD, ID_COPY_SEGMENT,
                         ID_COPY_NOTE, ID_APPEND_WORD, ID_APPEND_SEGMENT})
        EnableByCommand(kEditMenu, command, true);
}

// Values other than 0 and 1 leave the matching check mark alone, so one item can be updated
// without knowing the other's state.
void MenuManager::CheckListToggleItems(int checkword, int bookmark)
{
    if (checkword == 0 || checkword == 1)
        CheckByCommand(kEditMenu, ID_TOGGLE_CHECKWORD, checkword == 1);
    if (bookmark == 0 || bookmark == 1)
        CheckByCommand(kEditMenu, ID_TOGGLE_BOOKMARK_MENU, bookmark == 1);
}

// `item` is a position that applies to both the submenu at 7 and the one at 8. The flags are
// negative: true grays. Returns 0 only without a Lesson menu; a missing submenu is skipped and
// still gives 1.
int MenuManager::EnableListStepItem(int item, bool grayA, bool grayB)
{
    HMENU lesson = GetTopMenu(kLessonMenu);
    if (!lesson)
        return 0;
    if (HMENU previous = ::GetSubMenu(lesson, 7))
        ::EnableMenuItem(previous, static_cast<UINT>(item), MF_BYPOSITION | EnableFlags(!grayA));
    if (HMENU next = ::GetSubMenu(lesson, 8))
        ::EnableMenuItem(next, static_cast<UINT>(item), MF_BYPOSITION | EnableFlags(!grayB));
    return 1;
}

void MenuManager::EnableFindAgainItem(bool on) { EnableByCommand(kLessonMenu, ID_FIND_AGAIN, on); }

void MenuManager::EnableSmallerTextItem(bool on)
{
    if (HMENU view = GetTopMenu(kViewMenu))
        if (HMENU textSize = ::GetSubMenu(view, 12))
            ::EnableMenuItem(textSize, 0, MF_BYPOSITION | EnableFlags(on));
}

void MenuManager::EnableLargerTextItem(bool on)
{
    if (HMENU view = GetTopMenu(kViewMenu))
        if (HMENU textSize = ::GetSubMenu(view, 12))
            ::EnableMenuItem(textSize, 2, MF_BYPOSITION | EnableFlags(on));
}

void MenuManager::CheckKeyboardItem(bool showKeyboard) { CheckByCommand(kViewMenu, ID_TOGGLE_KEYBOARD, showKeyboard); }

void MenuManager::CheckStressItem(bool on) { CheckByCommand(kViewMenu, ID_TOGGLE_STRESS, on); }

void MenuManager::CheckKeyboardLanguageItem(bool on) { CheckByCommand(kViewMenu, ID_TOGGLE_KEYBOARD_LANGUAGE_A, on); }

void MenuManager::CheckHighlightSegmentItem(bool on) { CheckByCommand(kViewMenu, ID_HIGHLIGHT_SEGMENT, on); }

void MenuManager::CheckHighlightPhraseItem(bool on) { CheckByCommand(kViewMenu, ID_HIGHLIGHT_PHRASE, on); }

// The two items exclude each other, so both marks are set from the one flag.
void MenuManager::CheckShownListsItems(bool noteLists)
{
    CheckByCommand(kViewMenu, ID_SHOW_NOTE_LISTS, noteLists);
    CheckByCommand(kViewMenu, ID_SHOW_CHECKWORD_LISTS, !noteLists);
}

void MenuManager::EnableZoomToggleItem(bool on)
{
    EnableByPosition(kViewMenu, 2, on);
    CheckByCommand(kViewMenu, ID_VIEW_ZOOM_TOGGLE, on);
}

void MenuManager::CheckZoomItem(bool on) { CheckByCommand(kViewMenu, ID_VIEW_ZOOM_TOGGLE, on); }

// A reloaded bar has lost its check marks, so SetMenuForView calls this to restore the mark from
// the flag.
void MenuManager::CheckLessonToolsItem() { CheckByCommand(kViewMenu, ID_LESSON_TOOLS, mLessonToolsFlag); }

// A negative language means that no title language is given, and the language of the resource
// module is used instead.
void MenuManager::UpdateLanguageItems(int titleLanguage)
{
    UpdateLanguageItemsFor(titleLanguage >= 0 ? titleLanguage : GetResourceLanguageId());
}

void MenuManager::UpdateLanguageItemsFor(int language)
{
    UpdateStressItem(language);
    UpdateKeyboardLanguageItem(language);
}

void MenuManager::UpdateStressItem(int language)
{
    bool stress = false;
    for (int id : kStressLanguages)
        stress = stress || id == language;
    EnableByCommand(kViewMenu, ID_TOGGLE_STRESS, stress);
    // The mark is cleared for every language, even those with stress marks, so a caller that wants
    // it shown has to use CheckStressItem afterwards.
    CheckByCommand(kViewMenu, ID_TOGGLE_STRESS, false);
}

void MenuManager::UpdateKeyboardLanguageItem(int language)
{
    HMENU view = GetTopMenu(kViewMenu);
    if (!view)
        return;
    // The text holds a "%1" that is replaced by the language's display name; a text without it is
    // used as it stands. Since ModifyMenu resets the item's state, the enabling comes last, and a
    // check mark has to be set again by CheckKeyboardLanguageItem.
    std::string text = ResourceText(IDS_KEYBOARD_LANGUAGE_ITEM);
    const size_t mark = text.find("%1");
    if (mark != std::string::npos)
        text.replace(mark, 2, GetLanguageTable().LoadDisplayName(language));
    ::ModifyMenu(view, ID_TOGGLE_KEYBOARD_LANGUAGE_A, MF_BYCOMMAND | MF_STRING, ID_TOGGLE_KEYBOARD_LANGUAGE_A,
                 text.c_str());
    EnableByCommand(kViewMenu, ID_TOGGLE_KEYBOARD_LANGUAGE_A, CanToggleKeyboardLanguage());
}

void MenuManager::CheckSlowSoundItem(bool on) { CheckByCommand(kSoundMenu, ID_LESSON_TOGGLE_SLOW_SOUND, on); }

// Repeats the item states from the count last seen by UpdateVideoItemsForWord, without needing the
// word again.
void MenuManager::RefreshVideoItems()
{
    if (!mUpdatesOn || !mVideoAvailable)
        return;
    EnableByCommand(kSoundMenu, ID_VIDEO_CURRENT_SEGMENT, mManyVideoStates);
    EnableByCommand(kSoundMenu, ID_LESSON_STOP, mManyVideoStates);
    EnableByCommand(kSoundMenu, ID_VIDEO_SEGMENT_TEXT, mVideoAvailable);
}

void MenuManager::UpdateVideoItemsForWord(int videoStateCount)
{
    if (!mUpdatesOn || !mVideoAvailable || !mGates[kVideoItemGate])
        return;
    // Stepping between segments needs at least two: a count of 1 grays the items, 2 enables them.
    // The answer is remembered for RefreshVideoItems.
    mManyVideoStates = videoStateCount > 1;
    EnableByPosition(kSoundMenu, 6, mManyVideoStates);
    EnableByCommand(kSoundMenu, ID_VIDEO_CURRENT_SEGMENT, mManyVideoStates);
    EnableByCommand(kSoundMenu, ID_LESSON_STOP, mManyVideoStates);
    EnableByCommand(kSoundMenu, ID_VIDEO_SEGMENT_TEXT, mVideoAvailable);
}

void MenuManager::UpdateSoundItemsForWord(bool play, bool record)
{
    if (!mMenuBar || !mGates[kRecordItemGate])
        return;
    // The submenu at the top is enabled only when the word has both; the single commands below
    // follow their own flag.
    EnableByPosition(kSoundMenu, 0, play && record);
    EnableByCommand(kSoundMenu, ID_PLAY_WORD_BUTTON, play);
    EnableByCommand(kSoundMenu, ID_PLAY_SEGMENT_BUTTON, record);
    for (UINT command : {ID_VIDEO_STOP_ALL, ID_LESSON_TOGGLE_SLOW_SOUND, ID_PLAYBACK_SETTINGS})
        EnableByCommand(kSoundMenu, command, mSoundAvailable);
}

void MenuManager::GrayTitleMenus()
{
    // Stops ApplyGameMenuStruct and the video updates from enabling items again behind the grayed
    // menus. It stays off until SetMenuForView runs.
    mUpdatesOn = false;
    EnableByCommand(kTitleMenu, ID_VIEW_TITLE_SELECTION, false);
    for (UINT position : {2u, 3u, 4u})
        EnableByPosition(kTitleMenu, position, false);
    // Positions 1 to 4 are Edit, Lesson, View and Sound; the title, reference and help menus stay
    // usable.
    if (mMenuBar)
        for (UINT position = 1; position <= 4; ++position)
            ::EnableMenuItem(mMenuBar, position, MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
    if (mMenuWindow && mMenuWindow->m_hWnd)
        mMenuWindow->Invalidate();
    LoadAccelerators(IDR_ACCEL_TITLE_SELECTION);
}

void MenuManager::GrayVideoItems()
{
    EnableByPosition(kSoundMenu, 6, false);
    for (UINT command : {ID_VIDEO_CURRENT_SEGMENT, ID_LESSON_STOP, ID_VIDEO_SEGMENT_TEXT})
        EnableByCommand(kSoundMenu, command, false);
}

// Works by position because the first View item changes its command from view to view. The
// enabling and check mark follow ModifyMenu, which resets them. SetFullScreenItems and
// SetZoomTitleItem do the same with another command and the mark set.
void MenuManager::SetZoomVideoItem()
{
    if (HMENU view = GetTopMenu(kViewMenu)) {
        ::ModifyMenu(view, 0, MF_BYPOSITION | MF_STRING, ID_VIEW_FULL_SCREEN, "&Zoom Video");
        ::EnableMenuItem(view, 0, MF_BYPOSITION | MF_ENABLED);
        ::CheckMenuItem(view, 0, MF_BYPOSITION | MF_UNCHECKED);
    }
}

void MenuManager::SetFullScreenItems()
{
    if (HMENU view = GetTopMenu(kViewMenu)) {
        ::ModifyMenu(view, 0, MF_BYPOSITION | MF_STRING, ID_VIEW_THEATER_MENU, "&Zoom Video");
        ::EnableMenuItem(view, 0, MF_BYPOSITION | MF_ENABLED);
        ::CheckMenuItem(view, 0, MF_BYPOSITION | MF_CHECKED);
    }
    EnableByCommand(kHelpMenu, ID_HELP_POPUP_OF_VIEW, false);
}

void MenuManager::SetZoomTitleItem()
{
    if (HMENU view = GetTopMenu(kViewMenu)) {
        ::ModifyMenu(view, 0, MF_BYPOSITION | MF_STRING, ID_VIEW_READING_UNZOOMED, "&Zoom Title");
        ::EnableMenuItem(view, 0, MF_BYPOSITION | MF_ENABLED);
        ::CheckMenuItem(view, 0, MF_BYPOSITION | MF_CHECKED);
    }
}

// Leaves only what makes sense without an open title, and enables install and remove. The
// Reference items are deleted at position 2 each time because the rest move up after every
// deletion; up to eight go, and once none is left there the call has nothing to delete.
void MenuManager::SetTitleSelectionItems()
{
    if (mMenuBar)
        for (UINT position = 1; position <= 4; ++position)
            ::EnableMenuItem(mMenuBar, position, MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
    EnableByCommand(kTitleMenu, ID_VIEW_TITLE_SELECTION, true);
    for (UINT position : {2u, 3u, 4u})
        EnableByPosition(kTitleMenu, position, false);
    EnableMediaCopyItems(true);
    EnableByCommand(kHelpMenu, ID_TITLE_INTRODUCTION, false);
    EnableByCommand(kHelpMenu, ID_TITLE_INFORMATION, false);
    // The reference menu's title items go: what follows its first two.
    if (HMENU reference = GetTopMenu(kReferenceMenu))
        for (int i = 0; i < 8; ++i)
            ::DeleteMenu(reference, 2, MF_BYPOSITION);
}

void MenuManager::AddOpenReferenceItem()
{
    if (HMENU reference = GetTopMenu(kReferenceMenu))
        ::ModifyMenu(reference, 0, MF_BYPOSITION | MF_STRING, ID_TAB_REFERENCE_TOOLS, "&Open a Reference");
}

// With deleteWhenMissing set, a program that was not found loses its item altogether; otherwise
// the item stays and is grayed.
void MenuManager::EnableReferenceItem(UINT command, bool found, bool deleteWhenMissing)
{
    HMENU reference = GetTopMenu(kReferenceMenu);
    if (!reference)
        return;
    if (!found && deleteWhenMissing) {
        ::DeleteMenu(reference, command, MF_BYCOMMAND);
        return;
    }
    ::EnableMenuItem(reference, command, MF_BYCOMMAND | EnableFlags(found));
}

void MenuManager::LoadAccelerators(int tableId)
{
    // The members change only after a successful load, so when this throws the previous table
    // stays in force. Tables loaded from a resource are released by the system, so the old one
    // needs no destroying.
    HACCEL table = ::LoadAccelerators(GetResourceDll(), MAKEINTRESOURCE(tableId));
    if (!table)
        throw MenuResourceError("accelerator table " + std::to_string(tableId) +
                                " is missing from the resource module");
    mAccelerators = table;
    mAcceleratorId = tableId;
}

// Fetches the title submenu's handle from the bar again at its remembered position, for use after
// the item there was changed.
void MenuManager::RefreshFirstMenu()
{
    if (mMenuBar && mMenuPositions[kTitleMenu] >= 0)
        mMenus[kTitleMenu] = ::GetSubMenu(mMenuBar, mMenuPositions[kTitleMenu]);
}
