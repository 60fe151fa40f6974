// The web session on a fake host, without a frame: the web client's reports come through
// TakeMessage and reach the frame's matching step; the account commands come through OnCmdMsg
// and act only in a web edition.
#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "platform/ini/PrivateProfile.h"
#include "shell/WebSession.h"
#include "shell/resource.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame's side: records each step the session asks for.
class FakeHost : public WebSessionHost {
public:
    // Each override appends one entry and the tests compare the whole vector, so an extra or
    // repeated step fails as surely as a missing one.
    std::vector<std::string> steps;
    std::string learner = "Anna";

    CWnd* FrameWindow() override { return nullptr; }
    const std::string& GetLearnerName() const override { return learner; }
    TitleList* GetServerTitles() const override { return nullptr; }
    BOOL SetResourceLanguage(const std::string& name) override
    {
        steps.push_back("language " + name);
        return TRUE;
    }
    void QuitProgram() override { steps.push_back("quit"); }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RunDeferredStart(bool loggedOn) override { steps.push_back(loggedOn ? "start online" : "start offline"); }
    void ApplyMediaLevel(int level) override { steps.push_back("level " + std::to_string(level)); }
    void OnLanguagePairsChanged(WebClientLink&) override { steps.push_back("pairs"); }
    void OpenDownloadedTitle(bool withExtension) override
    {
        steps.push_back(withExtension ? "title with extension" : "title");
    }
    void OpenDownloadedMovie() override { steps.push_back("movie"); }
};

// Gives each test its own program folder and a new session. The member order matters: `host` is
// declared before `session`, so it is built first and destroyed last, and the reference handed to
// the session stays good throughout.
class WebSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("MRDT.ini", "[@QvConfig]\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        levelBefore = CurrentMediaLevel;
    }
    void TearDown() override
    {
        // The media level and the edition code are globals that outlive the fixture; left changed,
        // they could alter how the next test's commands act.
        CurrentMediaLevel = levelBefore;
        SetEditionCode(1000);
    }

    testsupport::TempFolder folder;
    FakeHost host;
    WebSession session{host};
    int levelBefore = 0;
};

TEST_F(WebSessionTest, TheWebClientsReportsReachTheFramesSteps)
{
    struct Case {
        UINT message;
        LPARAM lParam;
        const char* step;
    };
    const Case cases[] = {
        {WM_SESSION_READY, 1, "start online"},
        {WM_SESSION_READY, 0, "start offline"},
        {WM_TITLE_FILES_READY, 0, "title with extension"},
        {WM_DOWNLOADED_TITLE_READY, 0, "title"},
        {WM_DOWNLOADED_TITLE_OPEN, 0, "title"},
        {WM_DOWNLOADED_MOVIE_READY, 0, "movie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host.steps.clear();
        // Starts at 0 so that the 1 expected below must have been written by TakeMessage.
        LRESULT answer = 0;
        ASSERT_TRUE(session.TakeMessage(c.message, 0, c.lParam, answer));
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(host.steps, std::vector<std::string>{c.step});
    }
    // Neither the frame's own messages nor commands go this way.
    LRESULT answer = 0;
    EXPECT_FALSE(session.TakeMessage(WM_SIZE, 0, 0, answer));
    // A media level command is refused here although OnCmdMsg takes it, so the two entry points do
    // not overlap.
    EXPECT_FALSE(session.TakeMessage(WM_COMMAND, ID_MEDIA_LEVEL_2, 0, answer));
    EXPECT_FALSE(session.OnCmdMsg(ID_VIEW_TEXT, CN_COMMAND, nullptr, nullptr));
}

TEST_F(WebSessionTest, TheMediaLevelChangesOnlyInAWebEdition)
{
    const std::string userIni = folder / "QVUser.ini";

    SetEditionCode(1000);
    // Under edition 1000 the command still counts as handled, but the level stays at 4 and the
    // host hears nothing.
    ASSERT_TRUE(session.OnCmdMsg(ID_MEDIA_LEVEL_0, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(session.GetMediaLevel(), 4);
    EXPECT_TRUE(host.steps.empty());

    SetEditionCode(400);
    struct Case {
        UINT command;
        int level;
    };
    // The levels go from the 4 seen above to 2, 0, 4 and 3. No level follows itself, so every
    // command has to make a real change.
    for (const Case& c :
         {Case{ID_MEDIA_LEVEL_2, 2}, Case{ID_MEDIA_LEVEL_0, 0}, Case{ID_MEDIA_LEVEL_4, 4}, Case{ID_MEDIA_LEVEL_3, 3}}) {
        SCOPED_TRACE(c.command);
        host.steps.clear();
        ASSERT_TRUE(session.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(session.GetMediaLevel(), c.level);
        EXPECT_EQ(CurrentMediaLevel, c.level);
        // The default of -1 keeps a missing key apart from a stored level 0.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Anna", "MediaLevel", -1, userIni.c_str())), c.level);
        EXPECT_EQ(host.steps, std::vector<std::string>{"level " + std::to_string(c.level)});
    }
}

TEST_F(WebSessionTest, TheAccountCommandsWithoutAWebClientDoNothing)
{
    // Edition 400 lets the level commands act in the test above, so doing nothing here goes with
    // the missing client link and not with the edition.
    SetEditionCode(400);
    ASSERT_TRUE(session.OnCmdMsg(ID_LANGUAGE_PAIRS, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(session.OnCmdMsg(ID_CHANGE_PASSWORD, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(host.steps.empty());
    EXPECT_EQ(session.GetClientLink(), nullptr);
}

}  // namespace
