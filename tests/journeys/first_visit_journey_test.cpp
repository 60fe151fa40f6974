// A learner's first visit on a program folder exactly as shipped: opening the demo shows the hint
// of the day and the screen's introduction by themselves; the hint's OK keeps the hints on and
// moves to the next one, and an introduction closed with Escape comes again on the next visit.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "platform/framework/WinApp.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "screens/IntroPopupDlg.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

// How many introductions have opened so far.
size_t IntroductionsShown()
{
    const auto& shown = platform::DialogScript::Shown();
    return static_cast<size_t>(std::count_if(shown.begin(), shown.end(), [](const platform::ShownDialog& dialog) {
        return dialog.templateId == IntroPopupDlg::kTemplate;
    }));
}

bool IntroductionShown() { return IntroductionsShown() > 0; }

TEST(FirstVisitJourney, TheHintAndTheScreensIntroductionOpenByThemselves)
{
    ProgramFolder folder(true);
    ASSERT_EQ(folder.Ini("Hints", "ShowHint"), "1");
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        // The introduction of the screen the title opened on, closed as Escape closes it.
        EXPECT_TRUE(learner.WaitUntil([] { return IntroductionShown(); }, 10000)) << "no introduction opened by itself";
        // The hint of the day, shown over the screen, closed with its OK button.
        CWnd* hint = learner.WaitFor({"HintsDlg"});
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->IsWindowVisible());
        CWnd* ok = learner.Find({"", IDOK}, hint);
        ASSERT_NE(ok, nullptr);
        learner.Click(*ok);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Find({"HintsDlg"}) == nullptr; }));
        Learner::Tell("screen", std::to_string(learner.Screen()));
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    // The hints stay on and the next run shows the next one.
    EXPECT_EQ(folder.Ini("Hints", "ShowHint"), "1");
    EXPECT_NE(folder.Ini("Hints", "NextHint"), "0");
    const std::string key = run.Seen("screen") == "4" ? "PopupReading" : "PopupTheater";
    EXPECT_EQ(folder.Ini("ShowPopup", key), "1") << run.Seen("screen");
}

// The activities screen and the pronunciation chooser gray the title's menus (Edit, Lesson, View,
// Sound) and keep them gray once the screen's introduction, which disables the window while it
// shows, is closed.
TEST(FirstVisitJourney, TheTitleMenusStayGrayOnTheActivitiesAndPronunciationScreensAfterTheIntroduction)
{
    ProgramFolder folder(true);
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options;
    options.arguments = {"FE01DEMO.QV6"};
    const journey::RunResult run = journey::RunProgram(folder, options, [](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        EXPECT_TRUE(learner.WaitUntil([] { return IntroductionShown(); }, 10000)) << "no introduction opened by itself";
        const struct {
            const char* tabName;
            int view;
        } screens[] = {{"Activities", VIEW_GAME}, {"Pronunciation", VIEW_EXERCISES}};
        for (const auto& screen : screens) {
            const std::string tabName = screen.tabName;
            const int view = screen.view;
            const size_t before = IntroductionsShown();
            learner.WaitUntil([&] { return learner.Program().Window().IsWindowEnabled() != FALSE; });
            CWnd* tab = journey::Tab(tabName);
            ASSERT_NE(tab, nullptr) << testing::PrintToString(journey::TabNames());
            learner.Click(*tab);
            ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == view; }, 10000))
                << tabName << ": the screen is " << learner.Screen() << "; " << testing::PrintToString(learner.Boxes());
            // The screen's introduction opens and is closed as Escape closes it.
            EXPECT_TRUE(learner.WaitUntil([&] { return IntroductionsShown() > before; }, 10000))
                << tabName << ": no introduction opened";
            EXPECT_TRUE(learner.WaitUntil([&] { return learner.Program().Window().IsWindowEnabled() != FALSE; }));
            learner.Pause(300);
            const std::vector<journey::MenuItem> menus = learner.MenuBarMenus();
            ASSERT_EQ(menus.size(), 7u) << tabName;
            for (const journey::MenuItem& menu : menus) {
                const bool titleMenu =
                    menu.Name() == "Edit" || menu.Name() == "Lesson" || menu.Name() == "View" || menu.Name() == "Sound";
                EXPECT_EQ(menu.enabled, !titleMenu) << tabName << ": the menu " << menu.Name();
            }
        }
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
