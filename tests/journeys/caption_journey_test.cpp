// The main window's caption through one long run of a learner on the demo title: it names the
// product and the open title once, whatever the learner did before (the title opened again and
// again, the media-location dialog, word dictation, a recording, the Title menu), and only the
// product while the title selection shows. Title > Open Title... leads to the title selection from
// every title screen.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"

#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "screens/ActivityBtnWnd.h"
#include "ui/controls/GradientBoxBtn.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/Dialog.h"
#include "platform/ui/DialogScript.h"
#include "platform/window/Wnd.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;

const std::string kProduct = "Meridian Tongues";
const std::string kWithTitle = "Meridian Tongues  Au march\xC3\xA9";

int MediaDialogs()
{
    const auto& shown = platform::DialogScript::Shown();
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const platform::ShownDialog& dialog) {
        return dialog.templateId == IDD_MEDIA_LOCATION;
    }));
}

// The tab of this name clicked; true when its screen came.
bool GoTo(Learner& learner, const std::string& tab, int screen)
{
    CWnd* button = journey::Tab(tab);
    if (!button) {
        ADD_FAILURE() << "no tab \"" << tab << "\" among " << testing::PrintToString(journey::TabNames());
        return false;
    }
    learner.Click(*button);
    const bool came = learner.WaitUntil([&] { return learner.Screen() == screen; }, 10000);
    EXPECT_TRUE(came) << "the tab \"" << tab << "\" led to screen " << learner.Screen();
    return came;
}

TEST(CaptionJourney, NamesTheTitleOnceThroughALongRun)
{
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    // Without its movie the demo title brings the media-location dialog on the theater.
    folder.Remove("FE01DEMO.mov");
    const journey::RunResult run = journey::RunProgram(folder, RunOptions{}, [](Learner& learner) {
        EXPECT_EQ(learner.Caption(), kProduct);
        // Opened from the title selection, three times over.
        for (int open = 0; open < 3; ++open) {
            SCOPED_TRACE("open " + std::to_string(open));
            if (!journey::OpenFromTitleSelection(learner, "At the Market"))
                return;
            EXPECT_EQ(learner.Caption(), kWithTitle);
            ASSERT_TRUE(learner.ChooseMenu({"Title", "Open Title..."}));
            EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TITLE_SELECTION; }, 10000))
                << "Title > Open Title... stayed on screen " << learner.Screen();
            EXPECT_EQ(learner.Caption(), kProduct);
        }
        if (!journey::OpenFromTitleSelection(learner, "At the Market"))
            return;
        ASSERT_EQ(learner.Screen(), VIEW_READING);
        EXPECT_EQ(MediaDialogs(), 0);

        // The media-location dialog, from the theater's tab and from the Sound menu.
        platform::DialogScript::Add({[](CDialog& dialog) { platform::ClickDialogButton(dialog, IDC_MEDIA_CONTINUE); }});
        learner.Click(*journey::Tab("Theater"));
        EXPECT_TRUE(learner.WaitUntil([] { return MediaDialogs() == 1; }, 10000)) << "the theater asked nothing";
        EXPECT_EQ(learner.Caption(), kWithTitle);
        ASSERT_TRUE(learner.ChooseMenu({"Sound", "Media Location..."}));
        EXPECT_TRUE(learner.WaitUntil([] { return MediaDialogs() == 2; }, 10000));
        EXPECT_EQ(learner.Caption(), kWithTitle);

        // Word dictation, as a dictation link of the title's text starts it: a word heard and
        // answered.
        learner.Frame().StartListenSpeakExercise(ID_EXERCISE_DICTATION_WORDS, 1, 50, 0, 100);
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }));
        auto* exercise = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
        ASSERT_NE(exercise, nullptr);
        EXPECT_TRUE(learner.WaitUntil([&] { return exercise->GetEnterAction() == 1; })) << "the word was not said";
        EXPECT_EQ(learner.Caption(), kWithTitle);
        CWnd* exit = learner.Find({"", -1, "mpExitBtn"}, exercise);
        ASSERT_NE(exit, nullptr);
        learner.Click(*exit);
        EXPECT_TRUE(learner.WaitUntil([&] { return !journey::TabNames().empty(); }, 10000))
            << "the exercise's Exit brought no tabs back";
        EXPECT_EQ(learner.Caption(), kWithTitle);

        // A take recorded in word pronunciation with the record button held.
        learner.Frame().StartListenSpeakExercise(ID_EXERCISE_PRONUNCIATION, 1, 50, 0, 100);
        auto* pronunciation = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
        ASSERT_NE(pronunciation, nullptr);
        const HWND sound = learner.Frame().GetSoundWindow();
        auto playing = [&] { return ::SendMessage(sound, WM_SOUND_IS_PLAYING, 0, 0) != 0; };
        learner.Pause(1000);
        EXPECT_TRUE(learner.WaitUntil([&] { return !playing(); })) << "the word did not end";
        ActivityBtnWnd* record = pronunciation->GetButton(ListenSpeakExerciseWnd::kRecord);
        ASSERT_NE(record, nullptr);
        learner.Hold(*record, 1000);
        EXPECT_TRUE(learner.WaitUntil([&] { return pronunciation->IsRecordingAvailable(); }, 10000))
            << "no take was recorded";
        EXPECT_EQ(learner.Caption(), kWithTitle);
        learner.Click(*pronunciation->GetExitButton());
        EXPECT_TRUE(learner.WaitUntil([&] { return !journey::TabNames().empty(); }, 10000));

        // The Title menu from the reading screen: the title's own entry among the titles, then
        // the title selection.
        ASSERT_TRUE(GoTo(learner, "Reading", VIEW_READING));
        ASSERT_TRUE(learner.ChooseMenu({"Title", "Open Title..."}));
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TITLE_SELECTION; }, 10000))
            << "Title > Open Title... on reading stayed on screen " << learner.Screen();
        EXPECT_EQ(learner.Caption(), kProduct);
        if (!journey::OpenFromTitleSelection(learner, "At the Market"))
            return;
        EXPECT_EQ(learner.Caption(), kWithTitle);

        // The open button clicked twice while the program is busy with the first click.
        ASSERT_TRUE(learner.ChooseMenu({"Title", "Open Title..."}));
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_TITLE_SELECTION; }, 10000));
        CWnd* open = learner.Find({"", -1, "mOpenTitleV2Btn"});
        ASSERT_NE(open, nullptr);
        learner.DoubleClick(*open);
        ASSERT_TRUE(learner.WaitForTitleOpened());
        learner.Pause(500);
        EXPECT_EQ(learner.Caption(), kWithTitle);
    });
    EXPECT_TRUE(run.journeyRan) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
