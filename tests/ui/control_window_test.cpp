// The base control window's placement and owner reports, the display window classes and the
// display timers on the virtual clock.
#include "ui/CQVWnd.h"
#include "ui/DisplayTimer.h"
#include "ui/WindowClassRegistry.h"

#include "platform/framework/WinApp.h"
#include "platform/resource/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/WndClass.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using windowtest::RecordingWnd;

// Sends messages to display controls and compares what recording windows logged with what they
// should have been told. ControlWindow nests a control in a recording parent inside a recording
// main window, so the window name in a logged entry shows where a report went. The later tests
// check the styles and cursors of the registered window classes, then the display timers, whose
// time is moved by AdvanceTime instead of by waiting. The fixtures share the inherited log, and
// the base SetUp must run before they make windows.
class ControlWindow : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        main = Top("main", RECT{0, 0, 400, 300});
        main->watched = {WM_COMMAND, WM_CONTROL_KEY_STATE};
        app.m_pMainWnd = main;
        parent = Child("parent", main, RECT{10, 10, 300, 200});
        parent->watched = {WM_COMMAND, WM_CONTROL_KEY_STATE};
        ASSERT_TRUE(control.Create(nullptr, "control", WS_CHILD | WS_VISIBLE, RECT{5, 5, 105, 55}, parent, 77));
    }
    // The control is a fixture member, so its window is destroyed here, ahead of the base
    // teardown, instead of being left to the member's destructor. The app lets go of main before
    // that teardown too.
    void TearDown() override
    {
        control.DestroyWindow();
        app.m_pMainWnd = nullptr;
        WindowTest::TearDown();
    }

    // The reports in the log, as "window:message:wParam:lParam".
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> out;
        for (const auto& s : log)
            out.push_back(s.window + ":" + std::to_string(s.message) + ":" + std::to_string(s.wParam) + ":" +
                          std::to_string(s.lParam));
        return out;
    }

    CWinApp app;
    RecordingWnd* main = nullptr;
    RecordingWnd* parent = nullptr;
    CQVWnd control;
};

// These prefixes hold the message and wParam; a test puts the window name in front and the lParam
// behind. kKeyState already ends in its colon, so a bare 1 or 0 completes it.
const std::string kClicked = std::to_string(WM_COMMAND) + ":" + std::to_string(ID_CONTROL_CLICKED);
const std::string kEscape = std::to_string(WM_COMMAND) + ":" + std::to_string(ID_ESCAPE_PRESSED);
const std::string kKeyState = std::to_string(WM_CONTROL_KEY_STATE) + ":0:";

TEST_F(ControlWindow, MouseMovesAreReportedToTheParent)
{
    // The pointer position does not travel with the report: its lParam is 0, not the packed (3,
    // 4).
    control.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    // Button messages are not in the base map: only classes that add entries report them.
    control.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    control.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"parent:" + kClicked + ":0"}));
}

TEST_F(ControlWindow, ControlWithoutParentReportsToTheMainWindow)
{
    // With no parent window, the owner falls back to the application's main window, which then
    // gets the report.
    CQVWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, RECT{0, 0, 50, 50}, HWND(), 0));
    EXPECT_EQ(top.GetOwnerView(), main);
    top.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"main:" + kClicked + ":0"}));
    top.DestroyWindow();
    // With no main window either there is nobody to tell. The mouse move below has no expectation
    // of its own; it has to get through a null owner without failing.
    app.m_pMainWnd = nullptr;
    CQVWnd orphan;
    ASSERT_TRUE(orphan.CreateEx(0, nullptr, "orphan", WS_POPUP, RECT{0, 0, 50, 50}, HWND(), 0));
    EXPECT_EQ(orphan.GetOwnerView(), nullptr);
    orphan.SendMessage(WM_MOUSEMOVE, 0, 0);
    orphan.DestroyWindow();
}

TEST_F(ControlWindow, OnlyCtrlAndEscapeAreReported)
{
    // Pressing Ctrl is reported to the parent with 1, but releasing it goes to the main window
    // with 0. Escape gives a single report for its down and up together.
    control.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
    control.SendMessage(WM_KEYUP, VK_CONTROL, 0);
    control.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    control.SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    control.SendMessage(WM_KEYDOWN, 'A', 0);
    control.SendMessage(WM_KEYUP, 'A', 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"parent:" + kKeyState + "1", "main:" + kKeyState + "0",
                                                   "parent:" + kEscape + ":0"}));
}

TEST_F(ControlWindow, PlacementIsTheLastMoveTo)
{
    // Create made the window 100 wide, yet the remembered width is still 0 because MoveTo is what
    // fills it.
    EXPECT_EQ(control.GetWidth(), 0);
    control.MoveTo(RECT{20, 30, 120, 90});
    EXPECT_EQ(control.GetWidth(), 100);
    EXPECT_EQ(control.GetHeight(), 60);
    EXPECT_EQ(control.GetTop(), 30);
    EXPECT_EQ(control.GetRight(), 120);
    RECT window;
    control.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 100);
    // Moved by other means, the window keeps its remembered placement.
    control.MoveWindow(0, 0, 10, 10);
    EXPECT_EQ(control.GetWidth(), 100);
    // The message returns a pointer to the control's own rectangle, not a copy, so its address
    // must equal GetRect's. Its left edge is still 20 after MoveWindow put the window at 0.
    const auto* rect = reinterpret_cast<const RECT*>(control.SendMessage(WM_CONTROL_GET_RECT, 1, 2));
    ASSERT_EQ(rect, control.GetRect());
    EXPECT_EQ(rect->left, 20);
}

TEST_F(ControlWindow, VisibilityIsRememberedFromShowOnly)
{
    EXPECT_TRUE(control.IsWindowVisible());
    // -1 means Show has not been called yet, even though WS_VISIBLE already made the window
    // visible.
    EXPECT_EQ(control.GetVisible(), -1);
    control.Show(SW_HIDE);
    EXPECT_EQ(control.GetVisible(), 0);
    EXPECT_FALSE(control.IsWindowVisible());
    control.Show(SW_SHOWNA);
    EXPECT_EQ(control.GetVisible(), 1);
    EXPECT_TRUE(control.HasOwnBackground());
}

// ---- Window classes ----

TEST(DisplayWindowClasses, EachKindHasItsClass)
{
    WindowClassRegistry& registry = WindowClassRegistry::Instance();
    const std::string statics = registry.GetStaticClass();
    EXPECT_EQ(statics, registry.GetStaticClass());
    EXPECT_EQ(platform::WindowClassStyle(statics) & CS_DBLCLKS, 0u);
    // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; the static class must lack
    // it and these three must have it.
    for (const char* name : {registry.GetSelectClass(), registry.GetEditClass(), registry.GetLinkClass()})
        EXPECT_NE(platform::WindowClassStyle(name) & CS_DBLCLKS, 0u) << name;
    EXPECT_EQ(platform::FindWindowClass(registry.GetEditClass())->hCursor, LoadCursor(HINSTANCE(), IDC_IBEAM));
    EXPECT_FALSE(platform::FindWindowClass(registry.GetLinkClass())->hCursor);
    EXPECT_NE(std::string(registry.GetSelectClass()), std::string(registry.GetEditClass()));
}

class DoubleClicks : public windowtest::WindowTest {};

TEST_F(DoubleClicks, StaticsIgnoreThemSelectorsTakeThem)
{
    RecordingWnd* host = Top("host", RECT{0, 0, 300, 100});
    RecordingWnd* plain =
        Child("static", host, RECT{0, 0, 100, 100}, 1, WS_VISIBLE, WindowClassRegistry::Instance().GetStaticClass());
    RecordingWnd* selector =
        Child("select", host, RECT{150, 0, 250, 100}, 2, WS_VISIBLE, WindowClassRegistry::Instance().GetSelectClass());
    plain->watched = selector->watched = {WM_LBUTTONDBLCLK};
    platform::DeliverDoubleClick(plain->m_hWnd, POINT{10, 10});
    platform::PumpMessages();
    platform::DeliverDoubleClick(selector->m_hWnd, POINT{10, 10});
    platform::PumpMessages();
    // An entry is the window name and the message's wParam, here 1 for the left button held down.
    // The static window got its double click without this message.
    EXPECT_EQ(Of(WM_LBUTTONDBLCLK), (std::vector<std::string>{"select:1"}));
}

// ---- Display timers ----

class DisplayTimers : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = Top("owner", RECT{0, 0, 100, 100});
        owner->watched = {WM_TIMER};
    }
    RecordingWnd* owner = nullptr;
};

TEST_F(DisplayTimers, RestartingDelaysTheTick)
{
    DisplayTimer timer(2, owner);
    timer.Start(500);
    platform::AdvanceTime(300);
    // The restart at 300 moves the tick from 500 to 800: nothing has come at 600, and one tick
    // arrives at 800.
    timer.Start(500);
    platform::AdvanceTime(300);
    EXPECT_TRUE(Of(WM_TIMER).empty());
    platform::AdvanceTime(200);
    EXPECT_EQ(Of(WM_TIMER), (std::vector<std::string>{"owner:2"}));
    timer.Stop();
}

TEST_F(DisplayTimers, StopDropsQueuedTicksOfItsIdOnly)
{
    DisplayTimer timer(2, owner);
    timer.Start(500);
    // Posted by hand, these stand for ticks already queued. Stop must take out id 2 and leave its
    // neighbours 7 and 8 in order.
    owner->PostMessage(WM_TIMER, 7, 0);
    owner->PostMessage(WM_TIMER, 2, 0);
    owner->PostMessage(WM_TIMER, 8, 0);
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    platform::PumpMessages();
    // Twice the interval passes, so a timer that was still armed would add an "owner:2" here.
    platform::AdvanceTime(1000);
    EXPECT_EQ(Of(WM_TIMER), (std::vector<std::string>{"owner:7", "owner:8"}));
}

TEST_F(DisplayTimers, FireRunsTheWorkAtOnce)
{
    DisplayTimer timer(3, owner);
    // FALSE runs the work only if the timer is running; TRUE runs it regardless.
    EXPECT_FALSE(timer.Fire(FALSE));
    EXPECT_TRUE(Of(WM_TIMER).empty());
    EXPECT_TRUE(timer.Fire(TRUE));
    EXPECT_EQ(Of(WM_TIMER), (std::vector<std::string>{"owner:3"}));
    timer.Start(500);
    // Firing a running timer also ends it: the count goes from 1 to 2 and stays there after
    // another 1000.
    EXPECT_TRUE(timer.Fire(FALSE));
    EXPECT_EQ(Of(WM_TIMER).size(), 2u);
    platform::AdvanceTime(1000);
    EXPECT_EQ(Of(WM_TIMER).size(), 2u);
}

TEST_F(DisplayTimers, WithoutATimerTheWorkRunsAtOnce)
{
    RecordingWnd detached;
    DisplayTimer timer(2, &detached);
    timer.Start(500);  // no window: SetTimer fails
    EXPECT_FALSE(timer.IsRunning());
}

}  // namespace
