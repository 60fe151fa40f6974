// A learner's first start on a fresh program folder, on screens of the sizes learners have: the title
// selection, the demo title opened from it on the theater with a frame of its movie, then the reading
// screen: its labels, the story laid out for its width beside the movie, a word's meaning, a segment
// played.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "screens/StoryCtl.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "ui/story/StoryWindow.h"

#include <gtest/gtest.h>

namespace {

using journey::Learner;

using journey::ProgramFolder;
using journey::RunOptions;

struct Size {
    int width;
    int height;
};

class FirstStartJourney : public testing::TestWithParam<Size> {};

TEST_P(FirstStartJourney, TheDemoOpensFromTheTitleSelectionAndReads)
{
    const Size size = GetParam();
    ProgramFolder folder;
    RunOptions options;
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    const journey::RunResult run = journey::RunProgram(folder, options, [size](Learner& learner) {
        // The window as large as the screen leaves it (the caption and menu bar take the rest).
        learner.SetClientSize(size.width, size.height - 60);
        EXPECT_EQ(learner.Screen(), VIEW_TITLE_SELECTION);
        EXPECT_EQ(learner.Caption(), "Meridian Tongues");
        if (!journey::OpenFromTitleSelection(learner, "At the Market"))
            return;

        // Theater: the movie beside the title shows, with no question about media.
        EXPECT_EQ(learner.Screen(), VIEW_THEATER);
        EXPECT_EQ(learner.Caption(), "Meridian Tongues  Au march\xC3\xA9");
        CWnd* video = CWnd::FromHandle(learner.Frame().GetVideoControl());
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->IsWindowVisible());
        const RECT moviePlace = Learner::Place(*video);
        EXPECT_GT(moviePlace.right - moviePlace.left, 100);
        EXPECT_GT(moviePlace.bottom - moviePlace.top, 100);
        EXPECT_TRUE(platform::DialogScript::Shown().empty());
        CWnd* movie = learner.Find({"", -1, "mpVideoWindowLocal"}, video);
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return journey::ShowsAPicture(*movie); }, 5000))
            << "no frame of the movie shows";

        // Reading: the tab, the panel's labels with their captions.
        CWnd* readingTab = journey::Tab("Reading");
        ASSERT_NE(readingTab, nullptr) << testing::PrintToString(journey::TabNames());
        learner.Click(*readingTab);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_READING; }));
        const std::vector<std::string> labels = journey::PanelLabels();
        ASSERT_FALSE(labels.empty());
        for (const std::string& caption : labels)
            EXPECT_FALSE(caption.empty()) << "a label of the translation panel has no caption";
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Word and Meaning"), labels.end())
            << testing::PrintToString(labels);

        // The story, beside the movie's column, is laid out for the width it has here.
        StoryWindow* story = journey::Story();
        ASSERT_NE(story, nullptr);
        ASSERT_TRUE(story->IsWindowVisible());
        journey::ExpectTheStoryWrapsAtItsWidth(learner, *story, "the reading screen");

        // A word clicked becomes the current word and its meaning shows under its label.
        const auto word = journey::OtherWordPlace(*story);
        ASSERT_TRUE(word.has_value()) << "no word shows in the story";
        learner.ClickAt(*story, word->point);
        EXPECT_TRUE(learner.WaitUntil([&] { return story->GetCurrentItem() == word->item; }))
            << "current " << story->GetCurrentItem() << ", clicked " << word->item << " at " << word->point.x << ","
            << word->point.y;
        CWnd* meaning = journey::PanelText("Word and Meaning");
        ASSERT_NE(meaning, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return !Learner::Text(*meaning).empty(); }))
            << "the clicked word shows no meaning";
        Learner::Tell("meaning", Learner::Text(*meaning));

        // The current segment's button plays the segment to its end.
        StoryCtl* bar = journey::StoryBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(learner.Click(bar->CurSegButton()), &bar->CurSegButton());
        const HWND sound = learner.Frame().GetSoundWindow();
        auto playing = [&] { return ::SendMessage(sound, WM_SOUND_IS_PLAYING, 0, 0) != 0; };
        EXPECT_TRUE(learner.WaitUntil(playing, 5000)) << "the segment did not start";
        EXPECT_TRUE(learner.WaitUntil([&] { return !playing(); })) << "the segment did not play to its end";
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
    EXPECT_FALSE(run.Seen("meaning").empty());
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, FirstStartJourney,
                         testing::Values(Size{800, 600}, Size{1280, 1024}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
