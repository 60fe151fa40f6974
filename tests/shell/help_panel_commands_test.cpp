// The help panels' commands on a fake host, without a frame: none acts while the learner's help
// settings are forced or the screen has no help panels; the reset opens every part.
#include "shell/LearnerPreferences.h"
#include "shell/HelpPanelCommands.h"
#include "shell/resource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Stands in for the frame and records the calls that matter in order, so a test can compare whole
// sequences and an empty list means that nothing was done.
class FakeHost : public HelpPanelCommandsHost {
public:
    std::vector<std::string> steps;
    // Both conditions are open by default, so a test closes just the one it is about.
    bool mayChange = true;
    bool gateOpen = true;
    LearnerPreferences prefs;
    // Starts with every fold at 0. GetFoldFlags hands out a pointer into this array, so the
    // commands write their changes straight into it.
    std::array<uint8_t, 25> folds{};

    bool MayChangeHelpSettings() override { return mayChange; }
    bool IsHelpPanelGateOpen() const override { return gateOpen; }
    LearnerPreferences* GetLearnerPreferences() override { return &prefs; }
    uint8_t* GetFoldFlags() override { return folds.data(); }
    // The window getters all answer null, so the commands have to work with no panel, screen or
    // tab bar present.
    CWnd* GetTranslationHelp() const override { return nullptr; }
    CWnd* GetCheckWords() const override { return nullptr; }
    ScreenView* GetCurrentScreen() const override { return nullptr; }
    TabWindow* GetTabBar() const override { return nullptr; }
    void UpdateVideoButtons() override { steps.push_back("video buttons"); }
    void StopPlayback(bool) override { steps.push_back("stop"); }
    void RestoreFocus() override { steps.push_back("focus"); }
};

TEST(HelpPanelCommands, NothingActsWhileTheSettingsAreForcedOrTheGateIsClosed)
{
    struct Case {
        bool mayChange;
        bool gateOpen;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {true, true, {"stop", "focus"}},
        {false, true, {}},
        {true, false, {}},
    };
    for (const Case& c : cases) {
        for (UINT command : {UINT{ID_HELP_PANEL_SEGMENTS}, UINT{ID_FOLDS_OPEN_ALL}, UINT{ID_FOLDS_CLOSE_ALL}}) {
            SCOPED_TRACE(command);
            // A new host for each command, so the steps of one do not run into the next.
            FakeHost host;
            host.mayChange = c.mayChange;
            host.gateOpen = c.gateOpen;
            HelpPanelCommands commands(host);
            // The command counts as handled even when a condition blocks it, and true ends the
            // routing to other targets. Only the recorded steps tell whether it acted.
            EXPECT_TRUE(commands.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
            EXPECT_EQ(host.steps, c.steps);
        }
    }
}

TEST(HelpPanelCommands, TheResetOpensEveryHelpPart)
{
    FakeHost host;
    // Three parts are closed beforehand, so the -1 expected below can only come from the reset.
    host.prefs.mSegments = 0;
    host.prefs.mWordMeaning = 0;
    host.prefs.mGrammarComments = 0;
    HelpPanelCommands commands(host);
    ASSERT_TRUE(commands.OnCmdMsg(ID_HELP_PANELS_RESET, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.prefs.mSegments, -1);
    EXPECT_EQ(host.prefs.mWordMeaning, -1);
    EXPECT_EQ(host.prefs.mGrammarComments, -1);
    // The seven help parts open; the other folds stay as they were.
    for (size_t i = 0; i < host.folds.size(); ++i)
        EXPECT_EQ(host.folds[i], i < 7 ? 1 : 0) << i;
    // The order counts: playback stops first and the focus comes back last. The update of the
    // video buttons is a step that the three commands of the test above do not have.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "video buttons", "focus"}));
    // Forced settings: the reset does nothing.
    FakeHost forced;
    forced.mayChange = false;
    HelpPanelCommands none(forced);
    none.OnCmdMsg(ID_HELP_PANELS_RESET, CN_COMMAND, nullptr, nullptr);
    // Compares with a newly made LearnerPreferences, so the test does not depend on what the
    // default value is.
    EXPECT_EQ(forced.prefs.mSegments, LearnerPreferences().mSegments);
    EXPECT_TRUE(forced.steps.empty());
}

}  // namespace
