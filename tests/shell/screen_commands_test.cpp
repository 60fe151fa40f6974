// The screen commands on a fake host, without a frame: the video screens open only with the
// title's video (asked of the media prompt for a local title, of the server for a web title), the
// sound screens only with its sound, media the open blocked stay blocked, the zoom toggle goes to
// the zoom screen and back, and the title selection's pages are chosen before it is shown again.
#include "QVData/CTitleListItem.h"
#include "shell/MenuManager.h"
#include "shell/ScreenCommands.h"
#include "shell/resource.h"
#include "tests/shell/FakeTitleSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame's side: no windows or screens; what the commands ask is written down.
class FakeHost : public ScreenCommandsHost {
public:
    std::vector<std::string> steps;
    testsupport::FakeTitleSession title;
    CTitleListItem& entry = title.session.Entry();
    MenuManager menus;
    int currentView = VIEW_TEXT;
    int lastTitleView = VIEW_READING;
    int titleSelPage = 0;
    bool videoNow = false;
    bool videoAfterPrompt = false;
    bool promptDeclined = false;
    bool webOpen = false;
    bool sound = false;
    bool soundAfterLocating = false;
    int mediaLevel = 4;

    FakeHost()
    {
        title.onLocateMedia = [this](int) {
            steps.push_back("locate");
            sound = soundAfterLocating;
            return 0;
        };
    }

    CWnd* FrameWindow() override { return nullptr; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    ScreenView* GetScreen(int) const override { return nullptr; }
    int GetCurrentViewId() const override { return currentView; }
    int GetLastTitleViewId() const override { return lastTitleView; }
    void SwitchView(int viewId) override { steps.push_back("switch " + std::to_string(viewId)); }
    void ReturnToTitleSelection() override { steps.push_back("title selection"); }
    int GetTitleSelMode() const override { return titleSelPage; }
    void SetTitleSelMode(int page) override { titleSelPage = page; }
    TitleSession& GetTitleSession() override { return title.session; }
    bool IsSoundAvailable() const override { return sound; }
    bool IsVideoAvailableNow() override { return videoNow; }
    int PromptForMedia() override
    {
        steps.push_back("prompt");
        videoNow = videoAfterPrompt;
        return 0;
    }
    bool IsMediaPromptDeclined() const override { return promptDeclined; }
    void ShowMediaNotice() override { steps.push_back("notice"); }
    bool IsWebSessionOpen() const override { return webOpen; }
    int GetMediaLevel() const override { return mediaLevel; }
    bool HasConversationFile() override { return false; }
    void ForgetResizeAnswer() override {}
    MenuManager& GetMenus() override { return menus; }
    void ShowFrameMessage(UINT stringId) override { steps.push_back("message " + std::to_string(stringId)); }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
};

using Steps = std::vector<std::string>;

class ScreenCommandsTest : public ::testing::Test {
protected:
    void Command(UINT id)
    {
        host.steps.clear();
        EXPECT_TRUE(commands.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    }

    FakeHost host;
    ScreenCommands commands{host};
};

TEST_F(ScreenCommandsTest, TheTheaterOpensOnlyWithTheTitlesVideo)
{
    struct Case {
        const char* name;
        bool videoNow;
        bool onWeb;
        bool webOpen;
        bool webMovie;
        bool declined;
        bool afterPrompt;
        Steps steps;
    };
    const std::string theater = "switch " + std::to_string(VIEW_THEATER);
    const Case cases[] = {
        {"video open", true, false, false, false, false, false, {"stop", theater}},
        {"found at the prompt", false, false, false, false, false, true, {"stop", "prompt", theater}},
        {"not found at the prompt", false, false, false, false, false, false, {"stop", "prompt", "focus"}},
        {"prompt declined", false, false, false, false, true, true, {"stop", "focus"}},
        {"web title offline", false, true, false, true, false, false, {"stop", "notice", "focus"}},
        {"web title with a movie", false, true, true, true, false, false, {"stop", theater}},
        {"web title without a movie", false, true, true, false, false, false, {"stop", "focus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.videoNow = c.videoNow;
        host.entry.MediaIsOnWeb = c.onWeb;
        host.webOpen = c.webOpen;
        host.entry.HasVideoNormal = c.webMovie;
        host.promptDeclined = c.declined;
        host.videoAfterPrompt = c.afterPrompt;
        Command(ID_VIEW_THEATER);
        EXPECT_EQ(host.steps, c.steps);
    }
    // Video the open blocked: the video screens give up at once.
    host.videoNow = true;
    commands.BlockMedia(true);
    for (UINT command : {UINT{ID_VIEW_THEATER}, UINT{ID_VIEW_FULL_SCREEN}, UINT{ID_VIEW_READING}}) {
        SCOPED_TRACE(command);
        Command(command);
        EXPECT_EQ(host.steps, Steps{"focus"});
    }
}

TEST_F(ScreenCommandsTest, TheFullScreenAndZoomModesFollowTheirCommands)
{
    Command(ID_VIEW_FULL_SCREEN_ON);
    EXPECT_TRUE(commands.IsFullScreenMode());
    commands.TakeTheaterScreen(VIEW_THEATER);
    EXPECT_FALSE(commands.IsFullScreenMode());
    commands.TakeTheaterScreen(VIEW_FULL_SCREEN);
    EXPECT_TRUE(commands.IsFullScreenMode());
    Command(ID_VIEW_THEATER_MENU);
    EXPECT_FALSE(commands.IsFullScreenMode());

    // The zoom toggle: from a title screen to the zoom screen, and back to the last title screen.
    Command(ID_VIEW_ZOOM_TOGGLE);
    EXPECT_EQ(host.steps, (Steps{"stop", "switch " + std::to_string(VIEW_ZOOM)}));
    EXPECT_TRUE(commands.IsZoomMode());
    host.currentView = VIEW_ZOOM;
    Command(ID_VIEW_ZOOM_TOGGLE);
    EXPECT_EQ(host.steps, (Steps{"stop", "switch " + std::to_string(VIEW_READING)}));
    EXPECT_FALSE(commands.IsZoomMode());
    // Not from the title selection.
    host.currentView = VIEW_TITLE_SELECTION;
    Command(ID_VIEW_ZOOM_ON);
    EXPECT_EQ(host.steps, Steps{"stop"});
    commands.ResetModes();
    EXPECT_FALSE(commands.IsZoomMode());
}

TEST_F(ScreenCommandsTest, TheSoundScreensOpenOnlyWithTheTitlesSound)
{
    const std::string listen = "switch " + std::to_string(VIEW_LISTEN_SPEAK);
    const std::string missing = "message " + std::to_string(IDS_EXERCISE_SOUND_MISSING);
    struct Case {
        const char* name;
        UINT command;
        bool sound;
        bool afterLocating;
        Steps steps;
    };
    const Case cases[] = {
        {"listen with sound", ID_VIEW_LISTEN_SPEAK, true, false, {"stop", listen}},
        {"listen, sound located", ID_VIEW_LISTEN_SPEAK, false, true, {"stop", "locate", listen}},
        {"listen without sound", ID_VIEW_LISTEN_SPEAK, false, false, {"stop", "locate", "focus"}},
        {"exercises without sound", ID_VIEW_EXERCISES, false, false, {"stop", "locate", "focus", missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sound = c.sound;
        host.soundAfterLocating = c.afterLocating;
        Command(c.command);
        EXPECT_EQ(host.steps, c.steps);
    }
    // No media level on the server: the listening screen is blocked from then on.
    host.sound = true;
    host.mediaLevel = 0;
    Command(ID_VIEW_LISTEN_SPEAK);
    EXPECT_EQ(host.steps, Steps{"focus"});
    host.mediaLevel = 4;
    Command(ID_VIEW_LISTEN_SPEAK);
    EXPECT_EQ(host.steps, Steps{"focus"});
}

TEST_F(ScreenCommandsTest, TheTitleSelectionsPagesAreChosenBeforeItIsShown)
{
    Command(ID_VIEW_REFERENCE_PAGE);
    EXPECT_EQ(host.titleSelPage, 4);
    EXPECT_EQ(host.steps, Steps{"title selection"});
    // Already on the title selection's first page: nothing to do.
    host.currentView = VIEW_TITLE_SELECTION;
    host.titleSelPage = 0;
    Command(ID_VIEW_TITLE_SELECTION);
    EXPECT_TRUE(host.steps.empty());
    // From the reference page the title selection goes back to its first page.
    host.titleSelPage = 4;
    Command(ID_VIEW_TITLE_SELECTION);
    EXPECT_EQ(host.titleSelPage, 0);
    EXPECT_EQ(host.steps, Steps{"title selection"});
}

}  // namespace
