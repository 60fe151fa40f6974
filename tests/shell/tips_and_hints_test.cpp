// The tips on a fake host, without a frame: a tip shows only for a live owner while tips are on
// and nothing plays; a new owner or a close tells the owner before; the switch flips the tips and
// reaches the game screen only.
#include "foundation/AppGlobals.h"
#include "messages/GraphMessages.h"
#include "platform/window/WndClass.h"
#include "shell/TipsAndHints.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/ButtonMessages.h"
#include "ui/controls/HintWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the frame. The state the tips ask about is held in plain fields a test can set,
// and the requests they make are logged in steps as text, in call order, so comparing the whole
// list also proves that nothing else was asked for.
class FakeHost : public TipsAndHintsHost {
public:
    std::vector<std::string> steps;
    CWnd frame;
    bool busy = false;
    int viewId = VIEW_TEXT;

    // The frame is a real window because the owners are created as its children; without
    // WS_VISIBLE it stays hidden.
    FakeHost() { frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, CRect(0, 0, 800, 600), HWND(), 0); }
    ~FakeHost() override { frame.DestroyWindow(); }

    CWnd* FrameWindow() override { return &frame; }
    bool IsPlaybackBusy() const override { return busy; }
    int GetCurrentViewId() const override { return viewId; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    TabWindow* GetTabBar() const override { return nullptr; }
    void RestoreFocus() override { steps.push_back("focus"); }
    void ShowFrameMessage(UINT stringId) override { steps.push_back("message " + std::to_string(stringId)); }
};

// A control that owns tips: records what the tip machinery tells it.
class Owner : public testsupport::RecordingWnd {
public:
    explicit Owner(CWnd& parent)
    {
        // A loss to another owner and a close are told by different messages, so both are watched
        // to tell them apart.
        watched = {WM_HINT_OWNER_LOST, WM_HINT_CLOSED};
        Create(nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 77);
    }
    ~Owner() override { DestroyWindow(); }
};

class TipsAndHintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The section has no keys, so each test begins with the default settings; the switch test
        // counts on tips being on at the start.
        folder.Write("MRDT.ini", "[@QvConfig]\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        tips.CreateHintWindow();
    }
    void TearDown() override { tips.Destroy(); }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // TakeMessage reports whether it handled the message through its return value and gives
        // the message's own result through the last argument, so an unhandled message fails the
        // test here.
        LRESULT result = 0;
        EXPECT_TRUE(tips.TakeMessage(message, wParam, lParam, result));
        return result;
    }
    void TakeOwner(CWnd& owner) { Message(WM_HINT_OWNER, 0, static_cast<LPARAM>(owner.m_hWnd.id)); }
    void ShowTip(const char* text) { Message(WM_SHOW_TIP, 0, reinterpret_cast<LPARAM>(text)); }

    testsupport::TempFolder folder;
    FakeHost host;
    // Declared after host, whose reference it keeps, so it is built later and destroyed earlier.
    TipsAndHints tips{host};
};

TEST_F(TipsAndHintsTest, ATipShowsOnlyForALiveOwnerWhileTipsAreOnAndNothingPlays)
{
    struct Case {
        const char* name;
        bool owner;
        bool busy;
        bool hintsOff;
        const char* text;
        bool shown;
    };
    // Each row after the first changes one condition of the "shown" row, so a failure points at
    // that condition.
    const Case cases[] = {
        {"shown", true, false, false, "Play", true},   {"no owner", false, false, false, "Play", false},
        {"playing", true, true, false, "Play", false}, {"tips off", true, false, true, "Play", false},
        {"no text", true, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner(host.frame);
        if (c.owner)
            TakeOwner(owner);
        host.busy = c.busy;
        if (c.hintsOff)
            tips.OnCmdMsg(ID_LESSON_TOOLS, CN_COMMAND, nullptr, nullptr);
        ShowTip(c.text);
        EXPECT_EQ(tips.IsHintShown(), c.shown);
        EXPECT_EQ(tips.GetHintWindow()->IsWindowVisible() != FALSE, c.shown);
        // Closing also drops the owner; otherwise the "no owner" row would inherit the one taken
        // by the "shown" row.
        tips.CloseHint();
        // The command is a toggle and tips outlives the row, so a second one turns tips on again.
        // Left off, they would hide the tip in the "no text" row whatever its text.
        if (c.hintsOff)
            tips.OnCmdMsg(ID_LESSON_TOOLS, CN_COMMAND, nullptr, nullptr);
    }
}

TEST_F(TipsAndHintsTest, AnOwnerIsToldWhenItLosesTheTipOrTheTipCloses)
{
    Owner first(host.frame);
    Owner second(host.frame);
    TakeOwner(first);
    ShowTip("Play");
    ASSERT_TRUE(tips.IsHintShown());
    TakeOwner(second);
    EXPECT_FALSE(tips.IsHintShown());
    // Comparing the full list also shows that the takeover sent no WM_HINT_CLOSED to the first
    // owner.
    EXPECT_EQ(first.Messages(), std::vector<UINT>{WM_HINT_OWNER_LOST});
    // The same owner again changes nothing.
    TakeOwner(second);
    EXPECT_TRUE(second.Messages().empty());
    Message(WM_CLOSE_HINT, 0, 0);
    EXPECT_EQ(second.Messages(), std::vector<UINT>{WM_HINT_CLOSED});
    // Closed: no owner is left to show a tip for.
    ShowTip("Play");
    EXPECT_FALSE(tips.IsHintShown());
    // A forgotten owner is not told.
    TakeOwner(first);
    tips.ForgetHintOwner();
    tips.CloseHint();
    // The single entry is the one from the earlier takeover by second; the close after
    // ForgetHintOwner added nothing.
    EXPECT_EQ(first.Messages(), std::vector<UINT>{WM_HINT_OWNER_LOST});
}

TEST_F(TipsAndHintsTest, TheSwitchFlipsTheTipsAndGivesTheFocusBack)
{
    EXPECT_TRUE(tips.AreHintsOn());
    ASSERT_TRUE(tips.OnCmdMsg(ID_LESSON_TOOLS, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(tips.AreHintsOn());
    // One flip asks the host for the focus once and shows no frame message, which would appear
    // here as a "message" step.
    EXPECT_EQ(host.steps, std::vector<std::string>{"focus"});
    ASSERT_TRUE(tips.OnCmdMsg(ID_LESSON_TOOLS, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(tips.AreHintsOn());
}

}  // namespace
