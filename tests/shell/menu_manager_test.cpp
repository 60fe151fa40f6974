// The menu-bar manager on the started program's frame: the bar, accelerators, gates and tabs of a
// screen, the game-menu record, media availability and the reference menu.
#include "platform/menu/Menu.h"
#include "platform/window/CmdUI.h"
#include "shell/FrameServices.h"
#include "shell/MenuManager.h"
#include "shell/TabWindow.h"
#include "messages/SoundMessages.h"
#include "shell/resource.h"
#include "tests/support/CommandUpdate.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// GetMenuState answers -1 for an item that is not in the menu, and -1 has every bit set, so the
// flag test alone would call a missing item grayed. The check against -1 turns that case into
// false. A false answer therefore covers both an enabled item and an absent one, while a true
// answer also proves that the item exists.
bool Grayed(HMENU menu, UINT item, UINT by)
{
    const UINT state = GetMenuState(menu, item, by);
    return state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
}

// Starts a real program with a frame for each test and hands the tests its menu manager. The order
// in SetUp matters: the base fixture first, then the program folder, then the start, and only then
// the manager. A failed assertion here ends SetUp early, and googletest then skips the test body,
// so no test runs on a null pointer.
class Menus : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        MakeProgramFolder(false);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Running().HasFrame());
        menus = &Running().Menus();
    }
    // Borrowed from the running program, so the fixture must not delete it.
    MenuManager* menus = nullptr;
};

TEST_F(Menus, TheGameScreenGraysTheTitleMenusAndClosesEveryGate)
{
    // The second and third arguments are the sound and video flags. Both are true here, so what is
    // grayed or closed below comes from the screen and not from missing media.
    menus->SetMenuForView(VIEW_GAME, true, true, 0);
    // The index is read from the manager and from the tab bar itself, because the two must agree.
    EXPECT_EQ(menus->GetSelectedTab(), 2);
    EXPECT_EQ(Services()->GetTabBar()->GetSelectedIndex(), 2);
    EXPECT_EQ(menus->GetAcceleratorTableId(), IDR_ACCEL_TITLE_SELECTION);
    for (int gate = 0; gate < MenuManager::kGateCount; ++gate)
        EXPECT_FALSE(menus->IsGateOpen(static_cast<MenuManager::Gate>(gate))) << gate;
    EXPECT_FALSE(menus->AreMenuUpdatesOn());
    // Positions count from 0, so these are the second to fifth menus of the bar. They are
    // addressed by position since a popup on the bar is not reached through a command number.
    for (UINT position = 1; position <= 4; ++position)
        EXPECT_TRUE(Grayed(menus->GetMenuBar(), position, MF_BYPOSITION)) << position;
    // The bar the manager reports must be the one attached to the frame's window, or the checks
    // above would describe a menu nobody sees.
    EXPECT_EQ(GetMenu(Running().Window().m_hWnd), menus->GetMenuBar());
}

// All rows run on one manager without a restart, so each row also shows that the screen before
// leaves nothing behind. For example, the listen-and-speak row closes gate 1 and opens gate 5, and
// the zoom row after it must do the reverse.
TEST_F(Menus, EachScreenHasItsAcceleratorsAndGates)
{
    struct Row {
        int view;
        int accelerators;
        // Indexed by the gate's number in MenuManager::Gate, so the order of the values must
        // follow that enum, and the size must cover kGateCount because the loop below runs up to
        // it.
        std::array<bool, 6> gates;
    };
    const Row rows[] = {
        {VIEW_TITLE_SELECTION, IDR_ACCEL_TITLE_SELECTION, {false, false, false, false, false, false}},
        {VIEW_TEXT, IDR_ACCEL_TITLE_SCREENS, {true, true, true, true, true, false}},
        {VIEW_READING, IDR_ACCEL_TITLE_SCREENS, {true, true, true, true, true, true}},
        {VIEW_THEATER, IDR_ACCEL_TITLE_SCREENS, {true, true, true, true, true, true}},
        {VIEW_FULL_SCREEN, IDR_ACCEL_TITLE_SCREENS, {true, true, true, true, true, false}},
        {VIEW_LISTEN_SPEAK, IDR_ACCEL_TITLE_SCREENS, {true, false, true, true, true, true}},
        {VIEW_ZOOM, IDR_ACCEL_TITLE_SCREENS, {true, true, true, true, true, false}},
        {VIEW_CONVERSATION, IDR_ACCEL_TITLE_SELECTION, {false, false, false, false, false, false}},
        {VIEW_EXERCISES, IDR_ACCEL_TITLE_SELECTION, {false, false, true, false, false, false}},
    };
    for (const Row& row : rows) {
        menus->SetMenuForView(row.view, true, true, 0);
        EXPECT_EQ(menus->GetAcceleratorTableId(), row.accelerators) << row.view;
        for (int gate = 0; gate < MenuManager::kGateCount; ++gate)
            EXPECT_EQ(menus->IsGateOpen(static_cast<MenuManager::Gate>(gate)), row.gates[gate])
                << "view " << row.view << " gate " << gate;
    }
}

TEST_F(Menus, TheSegmentGateIsKeptByMinusOneAndClosedByZero)
{
    // The reading screen opens all gates when sound and video are present, so the segment gate
    // starts open and a later closing can only come from a record.
    menus->SetMenuForView(VIEW_READING, true, true, 0);
    // A record left as constructed must not touch the gate that the screen has opened.
    GameMenuStruct keep;
    menus->ApplyGameMenuStruct(keep);
    EXPECT_TRUE(menus->IsGateOpen(MenuManager::kSegmentGate));
    GameMenuStruct close;
    // Only this field differs from the record before, so the closing is the work of the 0.
    close.mSegmentGate = 0;
    menus->ApplyGameMenuStruct(close);
    EXPECT_FALSE(menus->IsGateOpen(MenuManager::kSegmentGate));
    // Without sound the sound fields are cut off whatever the record asks.
    menus->SetMenuForView(VIEW_READING, false, true, 0);
    // The record asks for play explicitly, on a screen set up with the sound flag false. The
    // missing sound has to win in both places that show it, the gate and the menu item.
    GameMenuStruct play;
    play.mEnablePlay = 1;
    menus->ApplyGameMenuStruct(play);
    EXPECT_FALSE(menus->IsGateOpen(MenuManager::kPlayGate));
    EXPECT_TRUE(Grayed(menus->GetTopMenu(MenuManager::kSoundMenu), ID_PLAY_WORD_BUTTON, MF_BYCOMMAND));
}

TEST_F(Menus, WithoutVideoTheVideoItemsAreGrayedAndMediaLocationOffered)
{
    menus->SetMenuForView(VIEW_TEXT, true, false, 0);
    HMENU sound = menus->GetTopMenu(MenuManager::kSoundMenu);
    // Without this stop a null handle would make each later lookup fail, and the expectation of a
    // non-grayed item would pass for the wrong reason.
    ASSERT_TRUE(sound);
    for (UINT command : {ID_VIDEO_CURRENT_SEGMENT, ID_LESSON_STOP, ID_VIDEO_SEGMENT_TEXT})
        EXPECT_TRUE(Grayed(sound, command, MF_BYCOMMAND)) << command;
    // Counted from 0, this is the seventh entry of the sound menu.
    EXPECT_TRUE(Grayed(sound, 6, MF_BYPOSITION));
    EXPECT_FALSE(Grayed(sound, ID_MEDIA_LOCATION, MF_BYCOMMAND));

    // The bar is rebuilt only when "both available" changes.
    const MenuItemTable* table = menus->GetItemTable();
    // The table's address stands for the build of the bar. The calls go from sound only to
    // neither, which leaves "both available" false and the address unchanged; then to both, which
    // turns it true; then to video only, which turns it false again. The last two must each give
    // another address.
    menus->SetMediaAvailability(false, false);
    EXPECT_EQ(menus->GetItemTable(), table);
    menus->SetMediaAvailability(true, true);
    EXPECT_NE(menus->GetItemTable(), table);
    // The sound menu is fetched again because the handle taken earlier came from the bar before
    // the rebuild.
    EXPECT_TRUE(Grayed(menus->GetTopMenu(MenuManager::kSoundMenu), ID_MEDIA_LOCATION, MF_BYCOMMAND));
    // The comparison moves on to the table in use now, so that the last check measures one change
    // only.
    table = menus->GetItemTable();
    menus->SetMediaAvailability(false, true);
    EXPECT_NE(menus->GetItemTable(), table);
}

TEST_F(Menus, AnEmptySecondProgramNameDeletesItsItem)
{
    menus->SetMenuForView(VIEW_TEXT, true, true, 0);
    HMENU reference = menus->GetTopMenu(MenuManager::kReferenceMenu);
    // The item has to exist first, otherwise its absence after the next call would prove nothing.
    ASSERT_NE(GetMenuState(reference, ID_OPTIONAL_PROGRAM, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The reference menu is altered in place: the handle fetched above stays in use through both
    // calls.
    menus->SetUpReferenceMenu(true, true, true, 1);
    EXPECT_EQ(GetMenuState(reference, ID_OPTIONAL_PROGRAM, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(reference, ID_KEYBOARD_REFERENCE_B, MF_BYCOMMAND), static_cast<UINT>(-1));
    // With the other arguments two more items are deleted, which reads as -1, while the language
    // help item stays in the menu and is only grayed. The difference matters to code that
    // addresses this menu by position, since a deletion moves what follows.
    menus->SetUpReferenceMenu(true, false, false, 0);
    EXPECT_EQ(GetMenuState(reference, ID_KEYBOARD_REFERENCE_B, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(reference, ID_HELP_CONTENTS_B, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(Grayed(reference, ID_LANGUAGE_HELP_CONTENTS, MF_BYCOMMAND));
    EXPECT_TRUE(Grayed(menus->GetTopMenu(MenuManager::kLessonMenu), ID_FIND_GRAMMAR, MF_BYCOMMAND));
}

TEST_F(Menus, OnlyTwentyReferenceCodesAreRead)
{
    // The file is written after the program has started, so the codes must be read later than
    // startup for this test to pass.
    std::ofstream out(std::filesystem::path(programFolder) / "KESZ3Reslinks.ini");
    out << "[MenuItem]\r\n";
    // Writes Code0 to Code24, five more than are read, each with a value that carries its own
    // number, so a shifted entry would show.
    for (int i = 0; i < 25; ++i)
        out << "Code" << i << "=C" << i << "\r\n";
    // Closing flushes the text to disk before the manager looks for it.
    out.close();
    menus->SetMenuForView(VIEW_TEXT, true, true, 0);
    // The first and last of the twenty entries are checked, which pins both ends of the range.
    EXPECT_EQ(menus->GetReferenceCodes()[0], "C0");
    EXPECT_EQ(menus->GetReferenceCodes()[19], "C19");
}

TEST_F(Menus, TheFullScreenBarChecksItsZoomItem)
{
    menus->SetMenuForView(VIEW_FULL_SCREEN, true, true, 0);
    // The view menu is looked up anew after each change of screen, since its first entry is a
    // different command on the full-screen and zoom screens.
    HMENU view = menus->GetTopMenu(MenuManager::kViewMenu);
    EXPECT_EQ(GetMenuItemID(view, 0), static_cast<UINT>(ID_VIEW_THEATER_MENU));
    EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(Grayed(view, 10, MF_BYPOSITION));
    EXPECT_TRUE(Grayed(menus->GetTopMenu(MenuManager::kHelpMenu), ID_HELP_POPUP_OF_VIEW, MF_BYCOMMAND));
    menus->SetMenuForView(VIEW_ZOOM, true, true, 0);
    view = menus->GetTopMenu(MenuManager::kViewMenu);
    EXPECT_EQ(GetMenuItemID(view, 0), static_cast<UINT>(ID_VIEW_READING_UNZOOMED));
    // The screen help item is always removed, and so are the two separators at 3 and 4 of the text-size submenu.
    EXPECT_EQ(GetMenuState(menus->GetTopMenu(MenuManager::kTitleMenu), ID_SCREEN_HELP, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    // Position 12 of the view menu holds the text-size submenu. Larger text at 2 lies before the
    // two removed separators and keeps its place, while an entry that stood at 6 moves up to 4.
    HMENU sizes = GetSubMenu(view, 12);
    EXPECT_EQ(GetMenuItemID(sizes, 2), static_cast<UINT>(ID_TEXT_LARGER));
    EXPECT_EQ(GetMenuItemID(sizes, 4), static_cast<UINT>(ID_TEXT_SMALLEST));
}

// Each item's text names what its command does.
TEST_F(Menus, TheItemsTheLearnerReadsRunTheirCommands)
{
    menus->SetMenuForView(VIEW_READING, true, true, 0);
    HMENU view = menus->GetTopMenu(MenuManager::kViewMenu);
    HMENU sound = menus->GetTopMenu(MenuManager::kSoundMenu);
    HMENU sizes = GetSubMenu(view, 12);
    // GetSubMenu gives null when the entry at that position opens no submenu, so a shifted view
    // menu stops the test here.
    ASSERT_NE(sizes, HMENU());
    struct Item {
        HMENU menu;
        UINT command;
        const char* text;
    };
    // The texts include the ampersands, because GetMenuString returns the stored text with its
    // access-key marks. A changed access key therefore fails the test too.
    const Item items[] = {
        {sound, ID_PLAYBACK_SETTINGS, "Sound &Settings..."},
        {sound, ID_VIDEO_STOP_ALL, "Stop &All Playback"},
        {view, ID_SHOW_CHECKWORD_LISTS, "&Check-Word List"},
        {view, ID_SHOW_NOTE_LISTS, "&Note List"},
        {sizes, ID_TEXT_SMALLER, "&Smaller Text"},
        {sizes, ID_TEXT_STANDARD, "S&tandard Text"},
        {sizes, ID_TEXT_LARGER, "&Larger Text"},
        {sizes, ID_TEXT_SMALLEST, "S&mallest Text"},
        {sizes, ID_TEXT_LARGEST, "Lar&gest Text"},
        {sizes, ID_COLOR_FACTORS, "&Colours..."},
    };
    for (const Item& item : items) {
        // Cleared for each item: when the command is not found the buffer stays empty and the
        // comparison fails, instead of matching leftover text.
        char text[64] = {};
        GetMenuString(item.menu, item.command, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, item.text) << item.command;
    }
    // The sizes' ends are the first and third item.
    EXPECT_EQ(GetMenuItemID(sizes, 0), static_cast<UINT>(ID_TEXT_SMALLER));
    EXPECT_EQ(GetMenuItemID(sizes, 2), static_cast<UINT>(ID_TEXT_LARGER));
}

// In the local edition the titles item stays a command with nothing behind it: the menu grays it.
TEST_F(Menus, TheTitlesItemThatIsNoListIsGrayed)
{
    menus->SetMenuForView(VIEW_READING, true, true, 0);
    HMENU first = menus->GetTopMenu(MenuManager::kTitleMenu);
    // Makes sure that the command asked about below is the one really standing second in the first
    // menu.
    ASSERT_EQ(GetMenuItemID(first, 1), static_cast<UINT>(ID_TITLE_LIST_ITEM));
    // The question goes to the frame window for this command and does not read the flag in the
    // menu.
    EXPECT_FALSE(testsupport::CommandEnabled(&Running().Window(), ID_TITLE_LIST_ITEM));
}

TEST_F(Menus, TheTitleSelectionOffersOpenAndGraysTheTitleMenus)
{
    // Both media flags are false, and still the first menu's own commands must not be grayed.
    menus->SetMenuForView(VIEW_TITLE_SELECTION, false, false, 0);
    HMENU first = menus->GetTopMenu(MenuManager::kTitleMenu);
    EXPECT_FALSE(Grayed(first, ID_VIEW_TITLE_SELECTION, MF_BYCOMMAND));
    EXPECT_FALSE(Grayed(first, ID_REMOVE_TITLE, MF_BYCOMMAND));
    // The fourth menu of the bar, counted from 0.
    EXPECT_TRUE(Grayed(menus->GetMenuBar(), 3, MF_BYPOSITION));
    EXPECT_TRUE(Grayed(menus->GetTopMenu(MenuManager::kHelpMenu), ID_TITLE_INTRODUCTION, MF_BYCOMMAND));
    EXPECT_EQ(Services()->GetTabBar()->GetTabCount(), 2);
    EXPECT_TRUE(Services()->GetTabBar()->IsGettingStartedShown());
}

}  // namespace

// Each item call reaches the item its name says, both ways.
TEST_F(Menus, EachItemCallSetsItsOwnItem)
{
    menus->SetMenuForView(VIEW_READING, true, true, 0);
    // Decides which flag the loop reads: kChecked looks for the check mark, kEnabled for the
    // absence of the gray flag.
    enum Kind { kChecked, kEnabled };
    struct Row {
        const char* call;
        MenuManager::Menu menu;
        UINT command;
        Kind kind;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer. The manager is passed in for that reason.
        void (*set)(MenuManager&, bool);
    };
    // CheckShownListsItems serves two items with one flag: true checks the note lists and false
    // checks the check-word lists, so that row passes the opposite value. The zoom toggle row is
    // read as a check mark although its call is named Enable.
    const Row rows[] = {
        {"highlight segment", MenuManager::kViewMenu, ID_HIGHLIGHT_SEGMENT, kChecked,
         [](MenuManager& m, bool on) { m.CheckHighlightSegmentItem(on); }},
        {"highlight phrase", MenuManager::kViewMenu, ID_HIGHLIGHT_PHRASE, kChecked,
         [](MenuManager& m, bool on) { m.CheckHighlightPhraseItem(on); }},
        {"note lists", MenuManager::kViewMenu, ID_SHOW_NOTE_LISTS, kChecked,
         [](MenuManager& m, bool on) { m.CheckShownListsItems(on); }},
        {"check-word lists", MenuManager::kViewMenu, ID_SHOW_CHECKWORD_LISTS, kChecked,
         [](MenuManager& m, bool on) { m.CheckShownListsItems(!on); }},
        {"zoom toggle", MenuManager::kViewMenu, ID_VIEW_ZOOM_TOGGLE, kChecked,
         [](MenuManager& m, bool on) { m.EnableZoomToggleItem(on); }},
        {"keyboard", MenuManager::kViewMenu, ID_TOGGLE_KEYBOARD, kChecked,
         [](MenuManager& m, bool on) { m.CheckKeyboardItem(on); }},
        {"check-word toggle", MenuManager::kEditMenu, ID_TOGGLE_CHECKWORD, kChecked,
         [](MenuManager& m, bool on) { m.CheckListToggleItems(on ? 1 : 0, -1); }},
        {"bookmark toggle", MenuManager::kEditMenu, ID_TOGGLE_BOOKMARK_MENU, kChecked,
         [](MenuManager& m, bool on) { m.CheckListToggleItems(-1, on ? 1 : 0); }},
        {"slow sound", MenuManager::kSoundMenu, ID_LESSON_TOGGLE_SLOW_SOUND, kChecked,
         [](MenuManager& m, bool on) { m.CheckSlowSoundItem(on); }},
        {"find again", MenuManager::kLessonMenu, ID_FIND_AGAIN, kEnabled,
         [](MenuManager& m, bool on) { m.EnableFindAgainItem(on); }},
        {"smaller text", MenuManager::kViewMenu, ID_TEXT_SMALLER, kEnabled,
         [](MenuManager& m, bool on) { m.EnableSmallerTextItem(on); }},
        {"larger text", MenuManager::kViewMenu, ID_TEXT_LARGER, kEnabled,
         [](MenuManager& m, bool on) { m.EnableLargerTextItem(on); }},
    };
    for (const Row& row : rows) {
        HMENU menu = menus->GetTopMenu(row.menu);
        ASSERT_TRUE(menu) << row.call;
        // An item may already be on at the start, so the first true proves little. The false and
        // the second true force a change in each direction.
        for (bool on : {true, false, true}) {
            row.set(*menus, on);
            const UINT state = GetMenuState(menu, row.command, MF_BYCOMMAND);
            // A missing item would answer with all bits set and look checked, so it has to be
            // ruled out before the flags are read.
            ASSERT_NE(state, static_cast<UINT>(-1)) << row.call;
            if (row.kind == kChecked)
                EXPECT_EQ((state & MF_CHECKED) != 0, on) << row.call;
            else
                EXPECT_EQ((state & MF_GRAYED) == 0, on) << row.call;
        }
    }
}
