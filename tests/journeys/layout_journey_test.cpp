// Every screen of the demo title at the sizes learners' windows have: no two visible sibling
// controls overlap, none reaches outside its parent, none that shows is 0 pixels wide or high.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "platform/window/Wnd.h"
#include "screens/GramCheckNotesCtl.h"
#include "screens/HelpWndToggle.h"
#include "screens/KestrelView.h"
#include "shell/MainFrame.h"

#include <gtest/gtest.h>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::RunResult;

// Windows the screens place so on purpose: the check-words window's button panel reaches 2 pixels
// past its right edge (the window clips them); the phrase label is 27 pixels high while the phrase
// pane starts below the label's 20-pixel strip; the theater's plain bar, which has no background,
// lies over the video area.
bool PlacedByDesign(const CWnd& window)
{
    return dynamic_cast<const GramCheckNotesCtl*>(&window) || dynamic_cast<const PhraseMeaningLabel*>(&window) ||
           &window == CKestrelView::SharedWindows().plainBar;
}

struct Size {
    int width;
    int height;
};

class LayoutJourney : public testing::TestWithParam<Size> {};

TEST_P(LayoutJourney, EveryScreenOfTheDemoLaysOutItsControlsApart)
{
    ProgramFolder folder;
    const Size size = GetParam();
    const RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [size](Learner& learner) {
            learner.SetClientSize(size.width, size.height);
            const std::vector<std::string> tabs = journey::TabNames();
            ASSERT_GE(tabs.size(), 3u);
            for (const std::string& name : tabs) {
                CWnd* tab = journey::Tab(name);
                ASSERT_NE(tab, nullptr) << name;
                const int before = learner.Screen();
                learner.Click(*tab);
                learner.WaitUntil([&] { return learner.Screen() != before; }, 5000);
                learner.Pause(300);
                CWnd* screen = learner.ScreenWindow();
                ASSERT_NE(screen, nullptr) << name;
                Learner::Tell("screen", name + " " + std::to_string(learner.Screen()));
                for (const std::string& fault : learner.LayoutFaults(*screen, PlacedByDesign))
                    ADD_FAILURE() << name << " at " << size.width << "x" << size.height << ": " << fault;
            }
        });
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutJourney,
                         testing::Values(Size{800, 600}, Size{1280, 1024}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
