// The menu-bar manager, the main frame's second base. It owns the main window's menu bar and
// rebuilds it from menu 645 of the interface language's resource module whenever the screen
// changes: items are enabled, grayed, checked, renamed and deleted by the screen's menu set (its
// row of the screen table, ScreenTable.h), by whether the title's sound and video are there, and
// by what a screen or activity asks for in a GameMenuStruct. It also picks the frame's accelerator
// table (the screen's), keeps six gates that say whether certain keyboard commands act, and
// installs the tab set of the screen on the tab bar.
//
// The manager knows items only by command id and by position in the seven top-level menus; an
// item or menu that the resource lacks is skipped. A missing accelerator table is an installation
// fault: MenuResourceError. UI thread only.
#pragma once

#include "foundation/GameMenuStruct.h"
#include "platform/windef.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

class CWnd;
class TabWindow;
class TitleList;
struct ScreenGates;
struct ScreenRow;
enum class ViewMenuFirstItem;

// A menu or accelerator table that the resource module must hold is missing.
class MenuResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One item the manager touches: its command (-1 for a submenu or an item known by position), its
// position in its menu and the enable flag last applied.
#pragma pack(push, 1)
struct MenuItemDescriptor {
    int32_t command = -1;
    int32_t position = 0;
    uint8_t enabled = 1;
};
#pragma pack(pop)
static_assert(sizeof(MenuItemDescriptor) == 9);

// The table rebuilt with every menu bar: the default game-menu record and entries 1 to 38.
struct MenuItemTable {
    static constexpr int kEntryCount = 38;
    MenuItemTable();
    GameMenuStruct defaults;
    std::array<MenuItemDescriptor, kEntryCount + 1> entries{};  // index 0 unused
};

class MenuManager {
public:
    // The top-level menus by position.
    enum Menu { kTitleMenu, kEditMenu, kLessonMenu, kViewMenu, kSoundMenu, kReferenceMenu, kHelpMenu, kMenuCount };
    // The command gates; the frame's handlers of these commands do nothing while theirs is closed.
    enum Gate { kRecordItemGate, kVideoItemGate, kSegmentGate, kPlayGate, kRecordGate, kHelpPanelGate, kGateCount };

    static constexpr int kTitlesPerColumn = 25;
    static constexpr int kReferenceCodeCount = 20;
    // The view menu's "Reset Help Panels" item, by position.
    static constexpr int kResetHelpPanelsPosition = 10;

    MenuManager();
    virtual ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // The window whose menu bar and accelerators these are, and the tab bar (owned by the frame).
    void SetMenuWindow(CWnd* window) { mMenuWindow = window; }
    void SetTabWindow(TabWindow* tabs) { mTabWindow = tabs; }

    // ---- Building ----
    // Start step: menu 2 as a first bar, then the bar of view 0. 1.
    int SetUpMenu();
    void SetMenuForView(int viewId, bool sound, bool video, int unused);
    void SetMediaAvailability(bool sound, bool video);
    void ApplyGameMenuStruct(const GameMenuStruct& record);
    void SetTabsForView(int viewId);
    void AddTitleMenu(TitleList& titles);
    void SetUpReferenceMenu(bool first, bool second, bool third, int serverState);
    // False for an empty name; else whether one of the candidate places holds the file, the first
    // found left in `path`.
    static bool FindReferenceProgram(const std::string& fileName, std::string& path);
    void DestroyMenuBar();

    // ---- Items ----
    void EnableOpenTitleItem(bool on);
    void EnableMediaCopyItems(bool on);
    void EnableEditItems();
    // The check marks of the check-word and bookmark toggles: 1 checked, 0 unchecked, else unchanged.
    void CheckListToggleItems(int checkword, int bookmark);
    // The lesson menu's previous (submenu 7) and next (submenu 8) entries of the check-word (0),
    // bookmark (1) and note (2) lists: grayed at the list's first (A) or last (B) entry.
    int EnableCheckwordStepItems(bool grayA, bool grayB) { return EnableListStepItem(0, grayA, grayB); }
    int EnableBookmarkStepItems(bool grayA, bool grayB) { return EnableListStepItem(1, grayA, grayB); }
    int EnableNoteStepItems(bool grayA, bool grayB) { return EnableListStepItem(2, grayA, grayB); }
    void EnableFindAgainItem(bool on);
    // The text-size menu's smaller and larger items.
    void EnableSmallerTextItem(bool on);
    void EnableLargerTextItem(bool on);
    void CheckKeyboardItem(bool showKeyboard);
    void CheckStressItem(bool on);
    void CheckKeyboardLanguageItem(bool on);
    void CheckHighlightSegmentItem(bool on);
    void CheckHighlightPhraseItem(bool on);
    // Which lists the lists menu shows: the note lists' item checked, or the check-word lists'.
    void CheckShownListsItems(bool noteLists);
    // The zoom toggle enabled and checked together.
    void EnableZoomToggleItem(bool on);
    // The check mark of the zoom toggle.
    void CheckZoomItem(bool on);
    // The lesson tools item's check mark.
    void CheckLessonToolsItem();
    // The open title's language, or -1 without a title (the interface language is taken).
    void UpdateLanguageItems(int titleLanguage);
    void UpdateLanguageItemsFor(int language);
    void UpdateStressItem(int language);
    void UpdateKeyboardLanguageItem(int language);
    void CheckSlowSoundItem(bool on);
    void RefreshVideoItems();
    void UpdateVideoItemsForWord(int videoStateCount);
    void UpdateSoundItemsForWord(bool play, bool record);
    void EnableMenuUpdates(bool on) { mUpdatesOn = on; }
    void AllowRecordItemUpdates(bool on) { mGates[kRecordItemGate] = on; }
    void AllowVideoItemUpdates(bool on) { mGates[kVideoItemGate] = on; }
    void GrayTitleMenus();
    void GrayVideoItems();
    void SetZoomVideoItem();
    void SetFullScreenItems();
    void SetZoomTitleItem();
    void SetTitleSelectionItems();
    void AddOpenReferenceItem();
    void EnableReferenceItem(UINT command, bool found, bool deleteWhenMissing);
    void LoadAccelerators(int tableId);
    void RefreshFirstMenu();

    // ---- State ----
    bool IsGateOpen(Gate gate) const { return mGates[gate]; }
    int GetMenuViewId() const { return mMenuViewId; }
    int GetSelectedTab() const { return mSelectedTab; }
    int GetAcceleratorTableId() const { return mAcceleratorId; }
    HACCEL GetAcceleratorTable() const { return mAccelerators; }
    HMENU GetMenuBar() const { return mMenuBar; }
    // The top-level menu's handle; null before the build or when the bar lacks it.
    HMENU GetTopMenu(Menu menu) const;
    const MenuItemTable* GetItemTable() const { return mItems.get(); }
    bool AreMenuUpdatesOn() const { return mUpdatesOn; }
    void SetExerciseFromActivity(bool on) { mExerciseFromActivity = on; }
    void SetTitleSelectionPage(int page) { mTitleSelectionPage = page; }
    int GetTitleSelectionPage() const { return mTitleSelectionPage; }
    // The tab bar's two colour factors: A (1.5) colours the tabs, B (0.7) is only kept.
    void SetTabColorFactors(double a, double b);
    double GetTabColorFactorA() const { return mColorFactorA; }
    double GetTabColorFactorB() const { return mColorFactorB; }
    const std::array<std::string, kReferenceCodeCount>& GetReferenceCodes() const { return mReferenceCodes; }

protected:
    // While the learner is logged on to the server, the title selection offers its titles.
    virtual bool OffersServerTitles() const { return false; }
    // The web editions keep the account items (language pairs, password) in the help menu.
    virtual bool HasServerAccount() const { return false; }

private:
    void BuildMenuForView(int viewId);
    void ApplyViewRules(int viewId);
    void InstallTabSet(int viewId, int selectedTab, bool titleSelection);
    // The title selection's tab of the frame's page: 1 reference tools, 2 server titles, else 0.
    int TitleSelectionTab() const;
    void RemoveAccountItemsOffline();
    void TakeTopMenu(Menu menu, int position);
    void ApplyItem(HMENU menu, MenuItemDescriptor& descriptor, bool enable, const char* text, int newId);
    void EnableByCommand(Menu menu, UINT command, bool enable);
    void EnableByPosition(Menu menu, UINT position, bool enable);
    void CheckByCommand(Menu menu, UINT command, bool check);
    void SetGates(const ScreenGates& gates);
    // The tab a screen's menu set selects.
    int SelectedTabOf(const ScreenRow& row) const;
    // The sound menu's play and record items (and, with `videoItems`, its video items) as the
    // title's media allow.
    void ApplyMediaItems(bool videoItems);
    void SetFirstViewItem(ViewMenuFirstItem item);
    int EnableListStepItem(int item, bool grayA, bool grayB);
    void ReadReferenceLinks();
    void ComputeTabColors();
    void ApplyBaseColorFromTabs();
    void ShowMenuBar();

    CWnd* mMenuWindow = nullptr;
    TabWindow* mTabWindow = nullptr;
    HMENU mMenuBar;
    std::unique_ptr<MenuItemTable> mItems;
    std::array<HMENU, kMenuCount> mMenus{};
    std::array<int, kMenuCount> mMenuPositions{};
    bool mSoundAvailable = false;
    bool mVideoAvailable = false;
    bool mUpdatesOn = false;
    std::array<bool, kGateCount> mGates{};
    bool mManyVideoStates = false;
    int mSelectedTab = 0;
    bool mExerciseFromActivity = false;
    int mTitleSelectionPage = 0;
    bool mLessonToolsFlag = false;
    COLORREF mTabColorA = 0;
    COLORREF mTabColorB = 0;
    double mColorFactorA = 1.5;
    double mColorFactorB = 0.7;
    std::array<std::string, kReferenceCodeCount> mReferenceCodes;
    std::array<std::string, 2> mReferencePaths;
    int mMenuViewId = -1;
    bool mMenuSetUp = false;
    int mAcceleratorId = 0;
    HACCEL mAccelerators;
};
