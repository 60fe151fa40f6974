// Screen switching, the screen commands, the frame's size, drag, activation and key handling, run
// on the program started in-process with the demo title and recording stand-ins of the sound
// window, the video control and the story window.
#include "platform/ini/PrivateProfile.h"
#include "platform/menu/Menu.h"
#include "platform/window/Input.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WndClass.h"
#include "ui/story/StoryWindow.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TabWindow.h"
#include "shell/resource.h"
#include "shell/MenuManager.h"
#include "shell/ScreenCommands.h"
#include "shell/ScreenTable.h"
#include "shell/SettingsCommands.h"
#include "ui/FontManager.h"
#include "tests/shell/ShellFixture.h"
#include "messages/SoundMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

// A sound window that records the messages it is sent.
class SoundWindow : public CWnd {
    // The runtime class allows creation through CRuntimeClass, so the tests never hold an
    // instance; they read the window through its static member instead.
    DECLARE_DYNCREATE(SoundWindow)

public:
    // Shared by every instance and kept between tests, so SetUp empties it and a test empties it
    // again just before the step it measures.
    static inline std::vector<UINT> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages 5700 to 5799 are recorded in arrival order and answered with 1 without reaching
        // CWnd. The rest get the default handling and leave no trace.
        if (message >= 5700 && message < 5800)
            received.push_back(message);
        return message >= 5700 && message < 5800 ? 1 : CWnd::WindowProc(message, wParam, lParam);
    }
};

IMPLEMENT_DYNCREATE(SoundWindow, CWnd)

// A video control with or without a movie that answers the segment request with `segmentAnswer`.
class CVideoQvX1Ctrl : public CWnd {
    DECLARE_DYNCREATE(CVideoQvX1Ctrl)

public:
    // Tests that need a movie set this before the title is opened, so the control already reports
    // it while the program starts.
    static inline bool movie = false;
    // One switch for two answers: while it is set, both the request to close and the query for the
    // player state return 0.
    static inline bool refuse = false;
    static inline LRESULT segmentAnswer = 0;
    // Counts the requests themselves, whatever answer they get, so a test can tell "not asked"
    // from "asked and failed".
    static inline int segmentRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_VIDEO_IS_OPEN: return movie ? 1 : 0;
        case WM_VIDEO_TRY_CLOSE:
        case WM_VIDEO_GET_PLAYER_STATE: return refuse ? 0 : 1;
        case WM_VIDEO_SHOW_SEGMENT: ++segmentRequests; return segmentAnswer;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

IMPLEMENT_DYNCREATE(CVideoQvX1Ctrl, CWnd)

// A game screen whose activity modules the test decides on.
class GameView : public BlankScreenView {
    DECLARE_DYNCREATE(GameView)

public:
    // Static because the tests never hold the view object; the value is read anew at each
    // HasActivities call, so a change takes effect at once.
    static inline bool activities = false;
    bool HasActivities() const override { return activities; }
};

IMPLEMENT_DYNCREATE(GameView, BlankScreenView)

namespace {

// A story window stand-in: records the keys it is sent.
class RecordingStory : public CWnd {
public:
    // Pairs of message and wParam in arrival order, so comparing the whole vector checks the order
    // and the absence of extra keys as well as the values.
    std::vector<std::pair<UINT, WPARAM>> keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_CHAR)
            keys.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Screens : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        SoundWindow::received.clear();
        CVideoQvX1Ctrl::movie = false;
        CVideoQvX1Ctrl::refuse = false;
        CVideoQvX1Ctrl::segmentAnswer = 0;
        CVideoQvX1Ctrl::segmentRequests = 0;
        GameView::activities = false;
    }
    // The refusal is lifted before the base teardown, so that a close request made there is
    // granted. The system settings are put back last, which keeps a work area set by one of the
    // size tests from reaching later tests.
    void TearDown() override
    {
        CVideoQvX1Ctrl::refuse = false;
        ShellAppTest::TearDown();
        platform::ResetSystemSettings();
    }

    void StartWithTitle()
    {
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
    }
    // SendMessage handles the command before it returns; pumping afterwards delivers whatever the
    // handlers posted, so the caller can check the final state straight away.
    void Command(UINT id)
    {
        Running().Window().SendMessage(WM_COMMAND, id, 0);
        platform::PumpMessages();
    }
    // Call it after MakeProgramFolder, because the path is built from the program folder, and
    // before Start if the value is to count during startup.
    void SetMiscValue(const char* key, const char* value)
    {
        const std::string ini = (std::filesystem::path(programFolder) / "MRDT.ini").string();
        ASSERT_TRUE(WritePrivateProfileString("@Misc", key, value, ini.c_str()));
    }
    // Picks four messages out of the recorded range and keeps their order and repeats, so other
    // sound traffic between 5700 and 5799 cannot upset an exact comparison.
    std::vector<UINT> SoundMessages() const
    {
        std::vector<UINT> kept;
        for (UINT m : SoundWindow::received)
            if (m == WM_SOUNDWINDOW_CLEAR_STATE || m == WM_SOUNDWINDOW_LEAVE_VIEW_B ||
                m == WM_SOUNDWINDOW_LEAVE_VIEW_A || m == WM_SOUNDWINDOW_LEAVE_VIEW_C)
                kept.push_back(m);
        return kept;
    }
};

TEST_F(Screens, ZoomAndFullScreenModesPickTheScreen)
{
    CVideoQvX1Ctrl::movie = true;
    StartWithTitle();
    Services()->SwitchView(VIEW_TEXT);
    Command(ID_VIEW_ZOOM_ON);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_ZOOM);
    EXPECT_TRUE(Running().ScreenActions().IsZoomMode());
    // Zoom mode outlives the visit to the text screen: asking for VIEW_READING afterwards still
    // lands on VIEW_ZOOM. The full-screen half below checks the same for VIEW_THEATER.
    Services()->SwitchView(VIEW_TEXT);
    Services()->SwitchView(VIEW_READING);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_ZOOM);

    // The explicit unzoomed command is what leaves zoom mode; without it the plain switch to the
    // reading screen would go on ending in the zoom screen.
    Command(ID_VIEW_READING_UNZOOMED);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    Command(ID_VIEW_FULL_SCREEN_ON);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_FULL_SCREEN);
    Services()->SwitchView(VIEW_TEXT);
    Services()->SwitchView(VIEW_THEATER);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_FULL_SCREEN);
    Command(ID_VIEW_THEATER_BAR);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    EXPECT_FALSE(Running().ScreenActions().IsFullScreenMode());
}

// With a title that has everything a screen may ask for, each screen's switch command goes to
// that screen and gives it its own menu bar, accelerators, gates and tab.
TEST_F(Screens, EachScreensCommandSwitchesToItWithItsMenuSet)
{
    CVideoQvX1Ctrl::movie = true;
    GameView::activities = true;
    MakeProgramFolder(true);
    // The conversation command is refused when this file is absent, so it is laid beside the
    // title, under the title's name, before the program starts.
    std::ofstream(std::filesystem::path(programFolder) / "FE01DEMO.cnv") << "conversation";
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    // The title selection last: going back to it leaves the title.
    std::vector<const ScreenRow*> rows;
    for (const ScreenRow& row : kScreens)
        rows.push_back(&row);
    // Rows for which the test is true move to the front, and the stable form keeps their table
    // order. Only the pointers move; kScreens itself stays as it is.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const ScreenRow* row) { return row->need != ScreenNeed::kTitleSelection; });
    MenuManager& menus = Running().Menus();
    for (const ScreenRow* row : rows) {
        SCOPED_TRACE(row->className);
        // Each round starts from another screen, so the command has to make a real switch: the
        // text row starts from VIEW_READING, all other rows from VIEW_TEXT.
        Services()->SwitchView(row->viewId == VIEW_TEXT ? VIEW_READING : VIEW_TEXT);
        ASSERT_NE(Services()->GetCurrentViewId(), row->viewId);
        // Cleared after the preparing switch, so that a box found below can only come from the
        // command under test.
        platform::MessageBoxScript::ClearRecord();
        Command(static_cast<UINT>(row->switchCommand));
        EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
        ASSERT_EQ(Services()->GetCurrentViewId(), row->viewId);
        EXPECT_EQ(menus.GetMenuViewId(), row->viewId);
        EXPECT_EQ(GetMenu(Running().Window().m_hWnd), menus.GetMenuBar());
        EXPECT_EQ(menus.GetAcceleratorTableId(), row->menus.accelerators);
        const ScreenGates& gates = row->menus.gates;
        // The entries must stand in the order of MenuManager::Gate, because the loop uses the
        // gate's number as the index. It reads kGateCount entries, so a new gate needs a new entry
        // here.
        const bool expected[] = {gates.recordItems, gates.videoItems, gates.segment,
                                 gates.play,        gates.record,     gates.helpPanels};
        for (int gate = 0; gate < MenuManager::kGateCount; ++gate)
            EXPECT_EQ(menus.IsGateOpen(static_cast<MenuManager::Gate>(gate)), expected[gate]) << "gate " << gate;
        // kTitleSelectionTabs is a marker and not a tab index; for that row the check is that the
        // bar has changed to its two-tab set.
        if (row->tab != kTitleSelectionTabs)
            EXPECT_EQ(Services()->GetTabBar()->GetSelectedIndex(), row->tab);
        else
            EXPECT_EQ(Services()->GetTabBar()->GetTabCount(), 2);
    }
}

TEST_F(Screens, ASwitchAppliesTheLearnersTitleTextSize)
{
    StartWithTitle();
    int minSize = 0;
    int maxSize = 0;
    Running().Settings().GetFontSizeRange(minSize, maxSize);
    // The range must hold at least two sizes, otherwise minSize + 1 would fall outside it and the
    // first half would prove nothing.
    ASSERT_LT(minSize, maxSize);
    app->GetPreferences().mTitleFontSize = minSize + 1;
    // The size is applied in the course of a switch, and switching to the text screen while it is
    // current does nothing, so the target is always a different screen.
    Services()->SwitchView(Services()->GetCurrentViewId() == VIEW_TEXT ? VIEW_READING : VIEW_TEXT);
    // The base size is ten times the preference: if the minimum were 8, the preference would be 9
    // and the expected base size 90.
    EXPECT_EQ(FontManager::GetBaseSize(), (minSize + 1) * 10);
    // A size below the range is left alone.
    app->GetPreferences().mTitleFontSize = minSize - 1;
    // This switch must leave the earlier base size standing, which is why the expectation still
    // uses minSize + 1 and not the new preference.
    Services()->SwitchView(Services()->GetCurrentViewId() == VIEW_TEXT ? VIEW_READING : VIEW_TEXT);
    EXPECT_EQ(FontManager::GetBaseSize(), (minSize + 1) * 10);
}

TEST_F(Screens, TheTitleScreensKeysReachTheFrameThroughItsAccelerators)
{
    CVideoQvX1Ctrl::movie = true;
    StartWithTitle();
    Services()->SwitchView(VIEW_READING);
    ASSERT_EQ(Running().Menus().GetAcceleratorTableId(), IDR_ACCEL_TITLE_SCREENS);
    // The key is handed to PreTranslateMessage directly, as the message loop would do. TRUE means
    // an accelerator consumed it; the resulting screen is checked after pumping.
    MSG key{};
    key.hwnd = Running().Window().m_hWnd;
    key.message = WM_KEYDOWN;
    key.wParam = VK_F2;
    EXPECT_TRUE(Running().Window().PreTranslateMessage(&key));
    platform::PumpMessages();
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    // An unbound key is left to the window.
    key.wParam = VK_F9;
    EXPECT_FALSE(Running().Window().PreTranslateMessage(&key));
}

TEST_F(Screens, TheZoomToggleActsOnlyOnTitleScreens)
{
    CVideoQvX1Ctrl::movie = true;
    StartWithTitle();
    // From the theater the toggle changes nothing. From the text screen the same command goes to
    // the zoom screen and, given again, back to the text.
    Services()->SwitchView(VIEW_THEATER);
    Command(ID_VIEW_ZOOM_TOGGLE);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_THEATER);
    Services()->SwitchView(VIEW_TEXT);
    Command(ID_VIEW_ZOOM_TOGGLE);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_ZOOM);
    // GetMenuState returns several flags together, so the check mark is masked out before
    // comparing. It has to follow the mode, not just the screen.
    EXPECT_EQ(GetMenuState(Running().Menus().GetTopMenu(MenuManager::kViewMenu), ID_VIEW_ZOOM_TOGGLE, MF_BYCOMMAND) &
                  MF_CHECKED,
              MF_CHECKED);
    Command(ID_VIEW_ZOOM_TOGGLE);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
}

TEST_F(Screens, WithoutAMovieTheTheaterIsRefused)
{
    // No movie is set here: SetUp left the control reporting none, and that alone makes both
    // commands leave the text screen in place.
    StartWithTitle();
    Services()->SwitchView(VIEW_TEXT);
    Command(ID_VIEW_THEATER);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    Command(ID_VIEW_FULL_SCREEN);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
}

TEST_F(Screens, ReenteringTheTitleSelectionRunsTheWholeSwitch)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    // Startup itself may send sound messages, so the record is emptied once the title selection is
    // up.
    SoundWindow::received.clear();
    Services()->SwitchView(VIEW_TITLE_SELECTION);
    // The title selection is not skipped when it is already current. The leave messages for B and
    // A come twice, before and after the one for C, so both order and repeats are part of the
    // expectation.
    EXPECT_EQ(SoundMessages(), (std::vector<UINT>{WM_SOUNDWINDOW_CLEAR_STATE, WM_SOUNDWINDOW_LEAVE_VIEW_B,
                                                  WM_SOUNDWINDOW_LEAVE_VIEW_A, WM_SOUNDWINDOW_LEAVE_VIEW_C,
                                                  WM_SOUNDWINDOW_LEAVE_VIEW_B, WM_SOUNDWINDOW_LEAVE_VIEW_A}));
}

TEST_F(Screens, SwitchingToTheCurrentTitleScreenSendsNothing)
{
    StartWithTitle();
    Services()->SwitchView(VIEW_TEXT);
    SoundWindow::received.clear();
    Services()->SwitchView(VIEW_TEXT);
    EXPECT_TRUE(SoundMessages().empty());
}

TEST_F(Screens, EachScreenSelectsItsTab)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    TabWindow* tabs = Services()->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    // Pairs of view id and expected tab index. Several views share a tab: 3, 4 and 8 all select
    // tab 1. Calling SetTabsForView directly allows this without an open title.
    const std::pair<int, int> table[] = {{3, 1}, {4, 1}, {8, 1}, {5, 0}, {6, 0}, {7, 3}, {11, 3}, {9, 2}, {10, 4}};
    for (const auto& [view, tab] : table) {
        Running().Menus().SetTabsForView(view);
        EXPECT_EQ(tabs->GetSelectedIndex(), tab) << "view " << view;
        EXPECT_EQ(tabs->GetTabCount(), 5);
        EXPECT_FALSE(tabs->IsGettingStartedShown());
    }
    // Going back replaces the five title tabs with the two of the title selection, so the selected
    // index has to start again at 0.
    Running().Menus().SetTabsForView(VIEW_TITLE_SELECTION);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    EXPECT_DOUBLE_EQ(tabs->GetRightReserve(), 0.3);
}

TEST_F(Screens, ATabClickPostsItsCommandToTheFrame)
{
    StartWithTitle();
    Services()->SwitchView(VIEW_TEXT);
    OneTab* theater = Services()->GetTabBar()->GetTab(0);
    ASSERT_NE(theater, nullptr);
    EXPECT_EQ(theater->GetCommand(), ID_VIEW_THEATER);
    OneTab* activities = Services()->GetTabBar()->GetTab(2);
    ASSERT_NE(activities, nullptr);
    platform::MessageBoxScript::ClearRecord();
    platform::DeliverClick(activities->m_hWnd, POINT{5, 20});
    // The click only posts the tab's command, so the frame does not act on it until the queue is
    // pumped.
    platform::PumpMessages();
    // The stand-in game screen found no activities: the frame says so and stays.
    ASSERT_FALSE(platform::MessageBoxScript::Shown().empty());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
}

TEST_F(Screens, AMissingConversationFileKeepsTheScreenAndSaysWhy)
{
    StartWithTitle();
    // With sound known to be available, the box below can only be about the conversation file.
    ASSERT_TRUE(Services()->IsSoundAvailable());
    Services()->SwitchView(VIEW_TEXT);
    platform::MessageBoxScript::ClearRecord();
    Command(ID_VIEW_CONVERSATION);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_CONVERSATION_FILE_MISSING));
    // The exercises need only the sound, which the title has.
    Command(ID_VIEW_EXERCISES);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_EXERCISES);
    EXPECT_EQ(Services()->GetTabBar()->GetSelectedIndex(), 3);
}

TEST_F(Screens, LockSizeFixesTheWindowAt800By600)
{
    platform::SetWorkArea(RECT{0, 0, 1920, 1080});
    MakeProgramFolder(false);
    SetMiscValue("LockSize", "1");
    ASSERT_TRUE(Start());
    CRect window;
    Running().Window().GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 800);
    EXPECT_EQ(window.Height(), 600);
    // The first screen switch frees the size; the minimum stays 800 by 600.
    MINMAXINFO info{};
    // The frame fills in the limits while handling this message, so they are asked for after
    // startup, when the fixed size has already been released.
    Running().Window().SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
    EXPECT_EQ(info.ptMinTrackSize.y, 600);
    // A maximum above the locked width of 800 shows that the lock no longer holds the window.
    EXPECT_EQ(info.ptMaxTrackSize.x, 1024);
}

TEST_F(Screens, MaxXLimitsTheWidthAndCentresTheWindow)
{
    platform::SetWorkArea(RECT{0, 0, 1920, 1080});
    MakeProgramFolder(false);
    SetMiscValue("maxX", "900");
    ASSERT_TRUE(Start());
    CRect window;
    Running().Window().GetWindowRect(&window);
    // Centred in the 1920 by 1080 work area: (1920 - 900) / 2 = 510 from the left and (1080 - 768)
    // / 2 = 156 from the top.
    EXPECT_EQ(window.left, 510);
    EXPECT_EQ(window.top, 156);
    EXPECT_EQ(window.Width(), 900);
    EXPECT_EQ(window.Height(), 768);
    MINMAXINFO info{};
    Running().Window().SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // maxX narrows only the width; the maximum height stays at 768 and the minimum width at 800.
    EXPECT_EQ(info.ptMaxTrackSize.x, 900);
    EXPECT_EQ(info.ptMaxTrackSize.y, 768);
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
}

TEST_F(Screens, TheFirstBorderDragAsksAndCancelAsksAgain)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    platform::MessageBoxScript::ClearRecord();
    // The box opens inside the SendMessage call, so its answer has to be queued beforehand.
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    Running().Window().SendMessage(WM_NCLBUTTONDOWN, HTLEFT, 0);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_RESIZE_QUESTION));
    // Cancel stores no answer, which is why the next press on a border asks again.
    EXPECT_FALSE(Running().HasResizeAnswer());
    EXPECT_FALSE(Running().IsDragActive());

    platform::MessageBoxScript::AddAnswer(IDOK);
    Running().Window().SendMessage(WM_NCLBUTTONDOWN, HTRIGHT, 0);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_TRUE(Running().HasResizeAnswer());
    // OK is remembered, but the press that brought up the question does not itself start a drag;
    // only the next one does.
    EXPECT_FALSE(Running().IsDragActive());

    Running().Window().SendMessage(WM_NCLBUTTONDOWN, HTBOTTOM, 0);
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 2u);
    EXPECT_TRUE(Running().IsDragActive());
    // The drag mark is not cleared by a button release here: it goes once a little time has passed
    // and the queue has been pumped.
    platform::AdvanceTime(10);
    platform::PumpMessages();
    EXPECT_FALSE(Running().IsDragActive());
}

TEST_F(Screens, ACaptionClickLeavesNoDragMarked)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    Running().Window().SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_FALSE(Running().IsDragActive());
    // A press on the top border whose question is cancelled must leave no mark either, the same
    // result as the caption press above.
    platform::MessageBoxScript::AddAnswer(IDCANCEL);
    Running().Window().SendMessage(WM_NCLBUTTONDOWN, HTTOP, 0);
    EXPECT_FALSE(Running().IsDragActive());
}

TEST_F(Screens, ALostConnectionIsToldOnceAndFallsBackToTheText)
{
    CVideoQvX1Ctrl::movie = true;
    // An answer of -1 to the segment request is what the frame takes for a lost connection.
    CVideoQvX1Ctrl::segmentAnswer = -1;
    StartWithTitle();
    Services()->SwitchView(VIEW_READING);
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    platform::MessageBoxScript::ClearRecord();
    // Opening the title and switching screens may already have asked for segments; zeroing the
    // count here ties the single request below to the activation.
    CVideoQvX1Ctrl::segmentRequests = 0;
    Running().Window().SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    // Activation does not ask at once but through a timer, so the clock has to move and the queue
    // has to be pumped before the request is made.
    platform::AdvanceTime(100);
    platform::PumpMessages();
    EXPECT_EQ(CVideoQvX1Ctrl::segmentRequests, 1);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_NE(platform::MessageBoxScript::Shown()[0].text.find("has been lost"), std::string::npos);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
    // Another full second with the same failing answer must bring no second box; the fallback to
    // the text screen has ended the asking.
    platform::AdvanceTime(1000);
    platform::PumpMessages();
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
}

TEST_F(Screens, ActivatingOnTheTitleSelectionSetsNoVideoTimer)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    CVideoQvX1Ctrl::segmentRequests = 0;
    Running().Window().SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    // Twice the 100 that the lost-connection test waits, so a timer set by this activation would
    // have fired by now.
    platform::AdvanceTime(200);
    platform::PumpMessages();
    EXPECT_EQ(CVideoQvX1Ctrl::segmentRequests, 0);
}

TEST_F(Screens, KeysPassedToTheStoryWindowCarryTheirCharacterOnly)
{
    MakeProgramFolder(false);
    ASSERT_TRUE(Start());
    // The recording window stands in for the frame's own story window.
    if (CWnd* own = Running().Windows().storyWindow)
        own->DestroyWindow();
    RecordingStory story;
    // The frame is given no pointer to this window; being its child with the id IDC_STORY_WINDOW
    // is all that connects them, so the frame's own story window has to be gone first.
    ASSERT_TRUE(story.CreateEx(0, AfxRegisterWndClass(0), "Story", WS_CHILD | WS_VISIBLE, RECT{0, 40, 200, 200},
                               Running().Window().m_hWnd, IDC_STORY_WINDOW));
    struct Row {
        UINT key;
        std::vector<std::pair<UINT, WPARAM>> expected;
    };
    // Arrow keys have no character and arrive as WM_KEYDOWN alone. 'A' without Shift is followed
    // by WM_CHAR 'a', in lower case, and the space bar by ' '.
    const Row rows[] = {
        {VK_LEFT, {{WM_KEYDOWN, VK_LEFT}}},
        {VK_DOWN, {{WM_KEYDOWN, VK_DOWN}}},
        {'A', {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
        {VK_SPACE, {{WM_KEYDOWN, VK_SPACE}, {WM_CHAR, ' '}}},
    };
    for (const Row& row : rows) {
        story.keys.clear();
        // Focus goes back to the frame before each key, so every row starts from the same state
        // whatever the previous key did to it.
        Running().Window().SetFocus();
        Running().Window().SendMessage(WM_KEYDOWN, row.key, 1);
        EXPECT_EQ(story.keys, row.expected) << row.key;
    }
    story.keys.clear();
    Running().Window().SetFocus();
    // Control on its own is not passed on at all, not even as a WM_KEYDOWN.
    Running().Window().SendMessage(WM_KEYDOWN, VK_CONTROL, 1);
    EXPECT_TRUE(story.keys.empty());
}

TEST_F(Screens, AQuitAfterARefusedCloseStillClosesTheTitle)
{
    CVideoQvX1Ctrl::movie = true;
    StartWithTitle();
    // Set only after the title is open, so that the refusal meets the closing and not the opening.
    CVideoQvX1Ctrl::refuse = true;
    Running().Window().PostMessage(WM_CLOSE);
    platform::PumpMessages();
    // The first pump handles the close, which the control refuses. The quit must then come through
    // within the simulated second, with the title closed although the control never agreed.
    platform::AdvanceTime(1000);
    platform::PumpMessages();
    int code = -1;
    EXPECT_TRUE(platform::QuitPosted(&code));
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    CVideoQvX1Ctrl::refuse = false;
}

}  // namespace

// Open-and-go: the title named by the message opens and the screen asked for comes straight up,
// or the frame says why not and goes back to the screen before.
TEST_F(Screens, OpenAndGoOpensTheTitleAndGoesToTheScreenOrSaysWhy)
{
    MakeProgramFolder(true);
    // The program folder holds the title, but none is named at the start, so the message under
    // test has to open it.
    ASSERT_TRUE(Start({}));
    ASSERT_FALSE(app->GetTitleSession().IsOpen());
    const std::string title = (std::filesystem::path(programFolder) / "FE01DEMO.QV6").string();
    // A null path sends lParam 0, which goes to the screen with the title already open.
    // SendMessage returns only when the frame is done, so the string outlives its use; the pump
    // then delivers posted work before the checks.
    const auto send = [&](UINT message, const std::string* path) {
        const LRESULT result =
            Running().Window().SendMessage(message, 0, path ? reinterpret_cast<LPARAM>(path->c_str()) : 0);
        platform::PumpMessages();
        return result;
    };

    const std::string missing = (std::filesystem::path(programFolder) / "NOSUCH.QV6").string();
    // The results differ by outcome: -1 when the title cannot be opened, here with the title
    // selection left in place, and 1 when it opens and the screen comes up.
    EXPECT_EQ(send(WM_OPEN_AND_GO_EXERCISES, &missing), -1);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);

    EXPECT_EQ(send(WM_OPEN_AND_GO_EXERCISES, &title), 1);
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_EXERCISES);
    EXPECT_TRUE(Running().Window().GetActiveView()->IsWindowVisible());

    // Text first and then reading, so the text is the screen before the current one. The refused
    // conversation must end there and not on the reading screen it was asked from.
    Services()->SwitchView(VIEW_TEXT);
    Services()->SwitchView(VIEW_READING);
    platform::MessageBoxScript::ClearRecord();
    // The demo title has sound but no conversation file: the box, and back to the text screen.
    EXPECT_EQ(send(WM_OPEN_AND_GO_CONVERSATION, nullptr), 0);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_CONVERSATION_FILE_MISSING));
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);

    // The stand-in activities screen has no activities.
    platform::MessageBoxScript::ClearRecord();
    // The result is 1 although the screen is refused, so it does not tell whether the game screen
    // stayed up; the box and the current view id do.
    EXPECT_EQ(send(WM_OPEN_AND_GO_GAME, nullptr), 1);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_NO_ACTIVITIES));
    EXPECT_NE(Services()->GetCurrentViewId(), VIEW_GAME);
}
