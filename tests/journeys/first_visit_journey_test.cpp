// A learner's first visit on a program folder exactly as shipped: opening the demo shows the hint
// of the day and the screen's introduction by themselves; the hint's OK keeps the hints on and
// moves to the next one, and an introduction closed with Escape comes again on the next visit.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"

#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "screens/IntroPopupDlg.h"
#include "shell/FrameServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

bool IntroductionShown()
{
    const auto& shown = platform::DialogScript::Shown();
    return std::any_of(shown.begin(), shown.end(), [](const platform::ShownDialog& dialog) {
        return dialog.templateId == IntroPopupDlg::kTemplate;
    });
}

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

}  // namespace
