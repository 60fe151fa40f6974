// The recording screen as a learner meets it from the command line's view code: its Cancel button
// shows and takes the learner back to the listen-and-speak exercises.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"

#include "platform/window/Wnd.h"
#include "screens/MMSoundView.h"
#include "ui/controls/GradientBoxBtn.h"
#include "shell/MainFrame.h"
#include "shell/resource.h"

#include <gtest/gtest.h>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::RunResult;

TEST(RecordingJourney, CancelShowsAndGoesBackToTheExercises)
{
    ProgramFolder folder;
    const RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6,S"}), [](Learner& learner) {
            ASSERT_EQ(learner.Screen(), VIEW_LISTEN_SPEAK);
            auto* screen = dynamic_cast<MMSoundView*>(learner.ScreenWindow());
            ASSERT_NE(screen, nullptr);
            CWnd* cancel = screen->GetCancelButton();
            ASSERT_NE(cancel, nullptr);
            ASSERT_TRUE(cancel->IsWindowVisible());
            const RECT place = Learner::Place(*cancel);
            EXPECT_GT(place.right - place.left, 0);
            EXPECT_GT(place.bottom - place.top, 0);
            EXPECT_EQ(learner.Click(*cancel), cancel);
            EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }, 10000))
                << "the screen is " << learner.Screen();
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

}  // namespace
