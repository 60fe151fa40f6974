// The lesson-complete button on a fake host, without a frame: only the one-language editions make
// it, under a visible story window that gives up its bottom 30 pixels; its command counts only once
// the half second is up, then marks the title done and gives the title up; it goes with its screen.
#include "foundation/AppGlobals.h"
#include "platform/Geometry.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/window/MessageLoop.h"
#include "shell/LessonCompleteButton.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/GradientBoxBtn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame's side: a frame window with a screen and a story window on it; what the button asks
// of the frame is written down.
class FakeHost : public LessonCompleteButtonHost {
public:
    std::vector<std::string> steps;
    testsupport::RecordingWnd frame;
    CWnd screen;
    CWnd story;
    bool hasScreen = true;

    CWnd* FrameWindow() override { return &frame; }
    CWnd* GetCurrentScreenWindow() const override { return hasScreen ? const_cast<CWnd*>(&screen) : nullptr; }
    CWnd* GetStoryPane() const override { return const_cast<CWnd*>(&story); }
    CFont* GetPanelFont(bool) const override { return nullptr; }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    std::string TitleSectionName() const override { return "@FE01DEMO"; }
    TitleSession& GetTitleSession() override { return title.session; }

    testsupport::FakeTitleSession title;
    FakeHost()
    {
        title.onGiveUp = [this] { steps.push_back("give up"); };
    }
};

using Steps = std::vector<std::string>;

class LessonCompleteButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::UseVirtual(true, 0);
        platform::Scheduler::Clear();
        folder.Write("MRDT.ini", "[@FE01DEMO]\nTitleType=1\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        SetEditionCode(200);
        // The frame's ready timer reaches the helper as the frame's OnTimer passes it on.
        host.frame.onMessage = [this](UINT message, WPARAM id, LPARAM) {
            if (message == WM_TIMER && id == TIMER_LESSON_BUTTON_READY) {
                host.frame.KillTimer(id);
                button.OnReadyTimer();
            }
        };
        ASSERT_TRUE(
            host.frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 800, 600), HWND(), 0));
        ASSERT_TRUE(host.screen.CreateEx(0, nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 30, 800, 600),
                                         host.frame.GetSafeHwnd(), 1));
        ASSERT_TRUE(host.story.CreateEx(0, nullptr, "story", WS_CHILD | WS_VISIBLE, CRect(20, 60, 620, 360),
                                        host.screen.GetSafeHwnd(), 2));
    }
    void TearDown() override
    {
        button.Destroy();
        host.story.DestroyWindow();
        host.screen.DestroyWindow();
        host.frame.DestroyWindow();
        SetEditionCode(1000);
        platform::Scheduler::Clear();
    }
    void Command()
    {
        host.steps.clear();
        EXPECT_TRUE(button.OnCmdMsg(ID_LESSON_COMPLETE, CN_COMMAND, nullptr, nullptr));
    }
    std::string Done() const
    {
        char value[8] = {};
        ReadMainIniString("@FE01DEMO", "Done", value, sizeof value);
        return value;
    }

    testsupport::TempFolder folder;
    FakeHost host;
    LessonCompleteButton button{host};
};

TEST_F(LessonCompleteButtonTest, OnlyTheOneLanguageEditionsMakeItUnderAVisibleStory)
{
    struct Case {
        const char* name;
        int edition;
        bool screen;
        bool storyVisible;
        bool made;
    };
    const Case cases[] = {
        {"local edition", 1000, true, true, false},     {"web edition", 400, true, true, false},
        {"edition 200", 200, true, true, true},         {"edition 800", 800, true, true, true},
        {"no current screen", 200, false, true, false}, {"story hidden", 200, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEditionCode(c.edition);
        host.hasScreen = c.screen;
        host.story.MoveWindow(CRect(20, 60, 620, 360), TRUE);
        host.story.ShowWindow(c.storyVisible ? SW_SHOW : SW_HIDE);
        button.Show();
        EXPECT_EQ(button.GetButton() != nullptr, c.made);
        EXPECT_EQ(button.HasReserve(), c.made);
        CRect story;
        host.story.GetWindowRect(&story);
        EXPECT_EQ(story.Height(), c.made ? 270 : 300);
        button.Destroy();
    }
}

TEST_F(LessonCompleteButtonTest, TheButtonSitsUnderTheStoryAndCountsOnlyOnceReady)
{
    button.Show();
    GameButton* made = button.GetButton();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), &host.screen);
    CRect story;
    host.story.GetWindowRect(&story);
    CRect place;
    made->GetWindowRect(&place);
    EXPECT_EQ(place.Width(), 300);
    EXPECT_EQ(place.Height(), 26);
    EXPECT_EQ(place.top, story.bottom + 2);
    EXPECT_EQ(place.left - story.left, (story.Width() - 300) / 2);
    // A second request while it is shown makes no second button and takes no more of the story.
    button.Show();
    EXPECT_EQ(button.GetButton(), made);
    host.story.GetWindowRect(&story);
    EXPECT_EQ(story.Height(), 270);

    // The click that reached the last segment does not count.
    Command();
    EXPECT_EQ(host.steps, Steps{});
    EXPECT_EQ(Done(), "");
    platform::AdvanceTime(500);
    ASSERT_TRUE(button.IsReady());
    Command();
    EXPECT_EQ(host.steps, (Steps{"stop", "give up"}));
    EXPECT_EQ(Done(), "2");
    EXPECT_FALSE(made->IsWindowVisible());
}

TEST_F(LessonCompleteButtonTest, TheButtonGoesWithItsScreenAndItsTimerThen)
{
    button.Show();
    ASSERT_NE(button.GetButton(), nullptr);
    button.Destroy();
    EXPECT_EQ(button.GetButton(), nullptr);
    EXPECT_FALSE(button.HasReserve());
    // Its timer went with it: the half second brings the frame no tick.
    host.frame.watched = {WM_TIMER};
    platform::AdvanceTime(500);
    EXPECT_TRUE(host.frame.Messages().empty());
    EXPECT_FALSE(button.IsReady());
    // Without a button the command (from the menu) completes the lesson at once.
    Command();
    EXPECT_EQ(host.steps, (Steps{"stop", "give up"}));
    EXPECT_EQ(Done(), "2");
}

}  // namespace
