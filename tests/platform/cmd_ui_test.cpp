// The command-state update: ON_UPDATE_COMMAND_UI handlers reached along the frame's routing set
// the state of menu items (before a popup opens) and of child controls (on idle), and items no one
// handles are disabled when the caller asks for it.
#include "platform/framework/WinApp.h"
#include "platform/menu/Menu.h"
#include "platform/window/CmdUI.h"
#include "platform/window/Wnd.h"
#include "tests/support/RecordingWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// kNobody appears in none of the message maps below, and kOnlyCommand has a command handler but no
// update handler. The two tell "no handler" apart from "no opinion about the state".
enum : UINT { kPause = 100, kOnlyCommand = 200, kNobody = 300, kSpeed = 400, kHelp = 500 };

class UpdatingApp : public CWinApp {
public:
    void OnHelp() {}
    void OnUpdateHelp(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdatingApp, CWinApp)
ON_COMMAND(kHelp, OnHelp)
ON_UPDATE_COMMAND_UI(kHelp, OnUpdateHelp)
END_MESSAGE_MAP()

class UpdatingFrame : public CFrameWnd {
public:
    void OnPause() {}
    void OnOnlyCommand() {}
    // Sets two states at once, both different from a fresh item's, so a test can see that each
    // call arrived.
    void OnUpdatePause(CCmdUI* ui)
    {
        ui->Enable(FALSE);
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
ON_COMMAND(kPause, OnPause)
ON_COMMAND(kOnlyCommand, OnOnlyCommand)
ON_UPDATE_COMMAND_UI(kPause, OnUpdatePause)
END_MESSAGE_MAP()

// The active view answers first.
class UpdatingView : public CView {
public:
    // The view has no command handler for kSpeed. Its update handler alone is enough to keep the
    // item enabled when the caller asks for unhandled items to be disabled.
    void OnUpdateSpeed(CCmdUI* ui)
    {
        ui->SetText("Slow");
        ui->SetRadio(TRUE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdatingView, CView)
ON_UPDATE_COMMAND_UI(kSpeed, OnUpdateSpeed)
END_MESSAGE_MAP()

// A popup menu's items as the menu layer would show them to the update pass.
struct MenuItem {
    // The defaults are the state before the pass. The text "-" is one that no handler sets, so a
    // changed text shows at once.
    UINT id = 0;
    bool enabled = true;
    bool checked = false;
    bool radio = false;
    std::string text = "-";
};

// Keeps what the pass writes, so a test can compare the result without a real menu. Indexes are
// not checked: the pass must stay between 0 and Count() - 1.
class StandInMenu : public platform::MenuItemsForUpdate {
public:
    std::vector<MenuItem> items;
    int Count() const override { return static_cast<int>(items.size()); }
    UINT CommandId(int i) const override { return items[static_cast<size_t>(i)].id; }
    void EnableItem(int i, bool enabled) override { items[static_cast<size_t>(i)].enabled = enabled; }
    // The radio mark is stored beside the check and does not replace it: after SetRadio(TRUE) the
    // tests expect both to be true.
    void CheckItem(int i, bool checked, bool radio) override
    {
        items[static_cast<size_t>(i)].checked = checked;
        items[static_cast<size_t>(i)].radio = radio;
    }
    void SetItemText(int i, const std::string& text) override { items[static_cast<size_t>(i)].text = text; }
};

class CommandUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame comes first because the view is created as its child. SetActiveView then puts
        // the view on the routing path; being a child window is not what the update pass goes by
        // here.
        ASSERT_TRUE(frame.CreateEx(0, "Frame", "f", 0, RECT{0, 0, 300, 300}, HWND(), 0));
        ASSERT_TRUE(view.Create("View", "v", 0, RECT{0, 0, 300, 300}, &frame, 1));
        frame.SetActiveView(&view);
    }
    UpdatingApp app;
    UpdatingFrame frame;
    UpdatingView view;
};

TEST_F(CommandUpdate, APopupMenusItemsAskTheirHandlersAlongTheRouting)
{
    // Each case gives one item, whether unhandled items are to be disabled, and the state expected
    // afterwards. kNobody is run with both settings: with TRUE it ends disabled, with FALSE it
    // keeps its default. A separator has id 0, so it stays as it is even with TRUE.
    struct Case {
        const char* what;
        UINT id;
        BOOL disableIfNoHandler;
        MenuItem expected;
    } cases[] = {
        {"frame's update handler", kPause, TRUE, {kPause, false, true, false, "-"}},
        {"view's update handler", kSpeed, TRUE, {kSpeed, true, true, true, "Slow"}},
        {"application's update handler", kHelp, TRUE, {kHelp, true, false, false, "-"}},
        {"a command handler only", kOnlyCommand, TRUE, {kOnlyCommand, true, false, false, "-"}},
        {"no handler: grayed", kNobody, TRUE, {kNobody, false, false, false, "-"}},
        {"no handler, not asked to disable", kNobody, FALSE, {kNobody, true, false, false, "-"}},
        {"a separator", 0, TRUE, {0, true, false, false, "-"}},
    };
    for (const Case& c : cases) {
        StandInMenu menu;
        // A fresh menu with one item for each case, so no state carries over from the case before.
        menu.items = {MenuItem{c.id}};
        // The pass is always started at the frame, though the handlers for kSpeed and kHelp belong
        // to the view and the application.
        platform::UpdateMenuItems(&frame, menu, c.disableIfNoHandler);
        const MenuItem& got = menu.items[0];
        EXPECT_EQ(got.enabled, c.expected.enabled) << c.what;
        EXPECT_EQ(got.checked, c.expected.checked) << c.what;
        EXPECT_EQ(got.radio, c.expected.radio) << c.what;
        EXPECT_EQ(got.text, c.expected.text) << c.what;
    }
}

TEST_F(CommandUpdate, ChildControlsAreEnabledCheckedAndRetitledByTheirCommands)
{
    std::vector<testsupport::Sent> log;
    // Makes a child button whose control id is the command it stands for. It records BM_SETCHECK,
    // since check marks reach a control as messages, while its enabled state and text can be read
    // back directly. The returned pointer owns the window object, so the caller has to hold it for
    // the whole test.
    auto control = [&](const char* name, int id) {
        auto w = std::make_unique<testsupport::RecordingWnd>();
        w->name = name;
        w->log = &log;
        w->watched = {BM_SETCHECK};
        EXPECT_TRUE(w->Create("Button", "Fast", WS_VISIBLE, RECT{0, 0, 50, 20}, &frame, static_cast<UINT>(id)));
        return w;
    };
    auto pause = control("pause", kPause);
    auto speed = control("speed", kSpeed);
    auto nobody = control("nobody", kNobody);
    auto label = control("label", -1);  // static text has no command

    // TRUE asks for controls without a handler to be disabled, which is what happens to "nobody"
    // but not to the label.
    frame.UpdateDialogControls(&frame, TRUE);

    EXPECT_FALSE(pause->IsWindowEnabled());
    EXPECT_TRUE(speed->IsWindowEnabled());
    EXPECT_EQ(speed->GetWindowTextString(), "Slow");
    EXPECT_FALSE(nobody->IsWindowEnabled());
    EXPECT_TRUE(label->IsWindowEnabled());
    ASSERT_EQ(log.size(), 2u);  // the check of the pause button and the radio of the speed button
    EXPECT_EQ(log[0].window, "pause");
    EXPECT_EQ(log[0].wParam, 1u);
    EXPECT_EQ(log[1].window, "speed");
    // A control gets its radio mark as an ordinary check, so the value is 1 here as it is for the
    // pause button.
    EXPECT_EQ(log[1].wParam, 1u);
}

// The frame runs the pass itself when one of its popups is about to open: handlers' states land on
// the real menu, an item without an update handler keeps the state the program gave it.
TEST_F(CommandUpdate, TheFrameUpdatesAPopupBeforeItOpens)
{
    // The items are checked by position below: 0 pause, 1 speed, 2 nobody, 3 only a command, 4 the
    // separator, 5 the submenu.
    const HMENU popup = CreatePopupMenu();
    const HMENU submenu = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, kPause, "Pause");
    AppendMenu(popup, MF_STRING, kSpeed, "Fast");
    AppendMenu(popup, MF_STRING | MF_GRAYED, kNobody, "Grayed by the program");
    AppendMenu(popup, MF_STRING, kOnlyCommand, "Plain");
    AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenu(popup, MF_POPUP, submenu.id, "More");

    // The message carries the popup's handle value in wParam. It is sent directly, so the states
    // are settled when the call returns.
    frame.SendMessage(WM_INITMENUPOPUP, popup.id, 0);

    const auto state = [&](UINT position) { return GetMenuState(popup, position, MF_BYPOSITION); };
    EXPECT_TRUE(state(0) & MF_GRAYED);
    EXPECT_TRUE(state(0) & MF_CHECKED);
    EXPECT_FALSE(state(1) & MF_GRAYED);
    EXPECT_TRUE(state(1) & MF_CHECKED);
    char text[32] = {};
    GetMenuString(popup, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Slow");
    // Replacing the text must not cost the item its command id, or choosing "Slow" would no longer
    // send kSpeed.
    EXPECT_EQ(GetMenuItemID(popup, 1), UINT(kSpeed));
    EXPECT_TRUE(state(2) & MF_GRAYED);
    EXPECT_FALSE(state(3) & (MF_GRAYED | MF_CHECKED));
    // The submenu item has no command to ask about, and the pass must leave its link to the
    // submenu intact.
    EXPECT_EQ(GetSubMenu(popup, 5), submenu);
    DestroyMenu(popup);
}

}  // namespace
