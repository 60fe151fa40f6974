// The commands around the current screen on a fake host, without a frame: the stored tab is
// selected only when one is stored and the tab bar exists; the help popup and the panels' changes
// reach the current screen (the grammar label's state becoming the learner's grammar comments);
// the help popup's item is grayed on a screen without one, the title list item always.
#include "platform/Geometry.h"
#include "shell/LearnerPreferences.h"
#include "shell/LessonPanels.h"
#include "shell/MenuManager.h"
#include "shell/ScreenView.h"
#include "shell/TabAndPanelCommands.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "tests/support/CommandUpdate.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/QuietPanels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// A screen that notes what reaches it.
class FakeScreen : public testsupport::QuietScreen {
public:
    Calls calls;
    bool helpPopup = false;

    // The flag is kept in the text, so the plain "help popup" expected below also proves that the
    // command asks for the popup with automatic false.
    void ShowHelpPopup(bool automatic) override { calls.push_back(automatic ? "automatic help popup" : "help popup"); }
    bool HasHelpPopup() const override { return helpPopup; }
    void OnFrameLayoutChanged() override { calls.push_back("layout changed"); }
    void OnFrameSettingsChanged() override { calls.push_back("settings changed"); }
};

// A grammar panel whose label is open or closed.
class FakeGrammar : public CWnd, public testsupport::QuietGrammarPanel {
public:
    // CloseLabel answers with this number, and the settings command is expected to store it
    // unchanged as mGrammarComments.
    int labelOpen = 1;

    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd*) override { return true; }
    bool UpdateForWord(int32_t, QVDoc*) override { return false; }
    int CloseLabel() override { return labelOpen; }
};

// The tests change these fields between commands on one TabAndPanelCommands object, so the
// commands have to ask the host each time and not keep an earlier answer.
class FakeHost : public TabAndPanelCommandsHost {
public:
    TabWindow* tabs = nullptr;
    FakeScreen screen;
    bool hasScreen = true;
    FakeGrammar grammar;
    LearnerPreferences preferences;
    bool learner = true;
    MenuManager menus;

    TabWindow* GetTabBar() const override { return tabs; }
    // Clearing hasScreen hides the screen but keeps the object, so a test can still check that its
    // calls stayed empty. The cast is needed because the getter is const while its result is not.
    ScreenView* GetCurrentScreen() const override { return hasScreen ? const_cast<FakeScreen*>(&screen) : nullptr; }
    // Only the CWnd side is handed out; the grammar panel's interface is a second base that the
    // commands must reach from it to call CloseLabel.
    CWnd* GetGrammarHelp() const override { return const_cast<FakeGrammar*>(&grammar); }
    LearnerPreferences* GetLearnerPreferences() override { return learner ? &preferences : nullptr; }
    MenuManager& GetMenus() override { return menus; }
};

// The host is declared before the commands because they are built on a reference to it and must be
// destroyed first.
class TabAndPanelCommandsTest : public ::testing::Test {
protected:
    // Each command must be reported as handled even when it finds no tab bar, screen or learner to
    // act on.
    void Command(UINT id) { EXPECT_TRUE(commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }
    bool Enabled(UINT id) { return testsupport::CommandEnabled(&commands, id); }

    FakeHost host;
    TabAndPanelCommands commands{host};
};

TEST_F(TabAndPanelCommandsTest, TheStoredTabIsSelectedOnlyWhenThereIsOneAndABar)
{
    testsupport::RecordingWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, CRect(0, 0, 800, 600), HWND(), 0));
    TabWindow tabs(nullptr);
    ASSERT_TRUE(tabs.Create(&frame, &frame));
    const char* const names[] = {"Theater", "Reading", "Activities"};
    const int tabCommands[] = {1483, 1463, 35034};
    const int tips[] = {35783, 35784, 35785};
    // Tab 0 starts selected, so index 2 later can come only from the stored tab.
    tabs.SetupTabs(3, 0, names, tabCommands, tips, 0);

    // Nothing stored: nothing selected.
    host.tabs = &tabs;
    Command(ID_SELECT_STORED_TAB);
    EXPECT_EQ(tabs.GetSelectedIndex(), 0);
    EXPECT_EQ(commands.GetCurrentTab(), -1);
    // Stored, but no tab bar yet.
    commands.SetStoredTab(2);
    // The command without a bar leaves the current tab at -1 and keeps the stored 2, so the next
    // command selects it without storing it again.
    host.tabs = nullptr;
    Command(ID_SELECT_STORED_TAB);
    EXPECT_EQ(commands.GetCurrentTab(), -1);
    host.tabs = &tabs;
    Command(ID_SELECT_STORED_TAB);
    EXPECT_EQ(tabs.GetSelectedIndex(), 2);
    EXPECT_EQ(commands.GetCurrentTab(), 2);
    // The bar goes before the frame that is its parent.
    tabs.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(TabAndPanelCommandsTest, TheHelpPopupAndThePanelsChangesReachTheCurrentScreen)
{
    Command(ID_HELP_POPUP_OF_VIEW);
    Command(ID_PANEL_LAYOUT_CHANGED);
    EXPECT_EQ(host.screen.calls, (Calls{"help popup", "layout changed"}));
    // Without a screen they go nowhere.
    host.hasScreen = false;
    // Drops the two calls noted above, which would otherwise hide whether anything new arrived.
    host.screen.calls.clear();
    Command(ID_HELP_POPUP_OF_VIEW);
    Command(ID_PANEL_LAYOUT_CHANGED);
    Command(ID_PANEL_SETTINGS_CHANGED);
    EXPECT_TRUE(host.screen.calls.empty());
}

TEST_F(TabAndPanelCommandsTest, ThePanelSettingsKeepTheGrammarLabelsState)
{
    struct Case {
        const char* name;
        bool learner;
        int labelOpen;
        // The expected mGrammarComments after the command. With no learner it stays 7 although the
        // label answers 1.
        int comments;
    };
    const Case cases[] = {{"label open", true, 1, 1}, {"label closed", true, 0, 0}, {"no learner", false, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.screen.calls.clear();
        host.learner = c.learner;
        host.grammar.labelOpen = c.labelOpen;
        // 7 is neither label state, so a value left alone can be told from a stored 0 or 1.
        host.preferences.mGrammarComments = 7;
        Command(ID_PANEL_SETTINGS_CHANGED);
        EXPECT_EQ(host.preferences.mGrammarComments, c.comments);
        // The screen is told once in every case, with or without a learner.
        EXPECT_EQ(host.screen.calls, Calls{"settings changed"});
    }
}

TEST_F(TabAndPanelCommandsTest, TheHelpPopupItemIsGrayedOnAScreenWithoutOneAndTheTitleListItemAlways)
{
    EXPECT_FALSE(Enabled(ID_HELP_POPUP_OF_VIEW));
    host.screen.helpPopup = true;
    EXPECT_TRUE(Enabled(ID_HELP_POPUP_OF_VIEW));
    // helpPopup is still true here, so the item is grayed by the missing screen alone.
    host.hasScreen = false;
    EXPECT_FALSE(Enabled(ID_HELP_POPUP_OF_VIEW));
    EXPECT_FALSE(Enabled(ID_TITLE_LIST_ITEM));
}

TEST_F(TabAndPanelCommandsTest, TheOpenTitleItemsMessageIsTakenAndAnswered)
{
    // Both values get the same answer; result starts at 0, so the 1 must come from TakeMessage.
    for (WPARAM on : {WPARAM{0}, WPARAM{1}}) {
        LRESULT result = 0;
        EXPECT_TRUE(commands.TakeMessage(WM_ENABLE_OPEN_TITLE_ITEM, on, 0, result));
        EXPECT_EQ(result, 1);
    }
}

}  // namespace
