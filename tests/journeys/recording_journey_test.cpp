// The recording screen as a learner meets it: from the pronunciation chooser's "Listen & Speak" the
// learner hears the current segment, holds the record button while repeating it, sees the score on
// the meter, and Cancel takes them back to the chooser; from the command line's view code, the
// Cancel button shows and goes back as well. The take is recorded on screens of the sizes learners
// have. The microphone is the virtual sound device's, which records from a WAVE file: what the
// learner heard. In the word and sentence pronunciation exercises each item is said, drawn and
// counted.
#include "tests/journeys/support/Learner.h"
#include "tests/journeys/support/ProgramRun.h"
#include "tests/journeys/support/ScreenParts.h"
#include "tests/support/WaveFileWriter.h"

#include "QVData/QVDoc.h"
#include "activities/screens/ListenSpeakExerciseWnd.h"
#include "activities/screens/ListenSpeakView.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/fs/Paths.h"
#include "platform/window/Wnd.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/MMSoundView.h"
#include "screens/PronunciationStoryCtl.h"
#include "screens/TransparentBtn.h"
#include "shell/FrameServices.h"
#include "shell/LessonPanels.h"
#include "shell/resource.h"
#include "sound/SoundPalette.h"
#include "sound/SoundWindow.h"
#include "sound/graphs/CompareMeter.h"
#include "sound/graphs/GraphPane.h"
#include "sound/graphs/GraphWindowCtrl.h"
#include "ui/controls/GradientBoxBtn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using journey::Learner;
using journey::ProgramFolder;
using journey::RunOptions;
using journey::RunResult;

SoundWindow* Sound(Learner& learner)
{
    return dynamic_cast<SoundWindow*>(CWnd::FromHandle(learner.Frame().GetSoundWindow()));
}

struct Size {
    int width;
    int height;
};

class ScreenRecordingJourney : public testing::TestWithParam<Size> {};

TEST_P(ScreenRecordingJourney, ATakeOfTheHeardSegmentIsScoredAndCancelGoesBackToTheChooser)
{
    const Size size = GetParam();
    ProgramFolder folder;
    // No hint of the day over the screen.
    folder.SetIni("Hints", "ShowHint", "0");
    RunOptions options = RunOptions::CommandLine({"FE01DEMO.QV6"});
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    const RunResult run = journey::RunProgram(folder, options, [size](Learner& learner) {
        ASSERT_TRUE(learner.WaitForTitleOpened());
        // The window as large as the screen leaves it (the caption and menu bar take the rest).
        learner.SetClientSize(size.width, size.height - 60);
        journey::StartExerciseFromTheChooser(learner, 0);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_LISTEN_SPEAK; }, 10000))
            << "the screen is " << learner.Screen();
        auto* screen = dynamic_cast<MMSoundView*>(learner.ScreenWindow());
        ASSERT_NE(screen, nullptr);

        // The learner hears the current segment.
        auto* device = dynamic_cast<platform::audio::VirtualAudioDevice*>(&platform::audio::GetAudioDevice());
        ASSERT_NE(device, nullptr) << "the run's sound device is the virtual one";
        ASSERT_NE(screen->GetStoryBar(), nullptr);
        CWnd& currentSegment = screen->GetStoryBar()->CurSegButton();
        ASSERT_TRUE(currentSegment.IsWindowVisible());
        learner.Click(currentSegment);
        ASSERT_TRUE(learner.WaitUntil([&] { return !device->Played().empty() && GetSoundDeviceState() == 0; }, 20000))
            << "the current segment did not play to its end";
        const platform::audio::PlayedSound heard = device->Played().back();
        ASSERT_GT(heard.bytes.size(), 1000u);

        // ... and says it again into the microphone while holding the record button.
        const std::string take = (std::filesystem::path(platform::ProgramFolder()) / "take.wav").string();
        testsupport::WriteWaveFile(take, heard.format, heard.bytes);
        std::string error;
        ASSERT_TRUE(device->SetInputFile(take, &error)) << error;
        ASSERT_NE(screen->GetRecordButton(), nullptr);
        TransparentBtn* record = screen->GetRecordButton()->GetButton(0);
        ASSERT_NE(record, nullptr);
        const int seconds = static_cast<int>(heard.bytes.size() / std::max<DWORD>(1, heard.format.nAvgBytesPerSec));
        learner.Hold(*record, 1000 * std::clamp(seconds + 1, 1, 5));
        SoundWindow* sound = Sound(learner);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(learner.WaitUntil([&] { return sound->IsScored(); }, 10000)) << "the take was not scored";
        EXPECT_TRUE(learner.Boxes().empty()) << testing::PrintToString(learner.Boxes());

        // The score shows on the meter of the screen, with the play button for the take.
        CompareMeter* meter = sound->GetMeter();
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(HWND(meter->m_hWnd), screen->GetMeterWindow());
        EXPECT_TRUE(meter->IsWindowVisible());
        EXPECT_GT(meter->GetScore(), 0) << "the native speaker's own words as the take";
        EXPECT_TRUE(learner.WaitUntil([&] { return screen->IsPlayButtonShown(); }, 5000));
        for (const std::string& fault : learner.LayoutFaults(*screen))
            ADD_FAILURE() << "after the take: " << fault;

        // Cancel: back to the chooser.
        CWnd* cancel = screen->GetCancelButton();
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(cancel->IsWindowVisible());
        EXPECT_EQ(learner.Click(*cancel), cancel);
        EXPECT_TRUE(learner.WaitUntil([&] { return learner.Screen() == VIEW_EXERCISES; }, 10000))
            << "the screen is " << learner.Screen();
        auto* back = dynamic_cast<ListenSpeakView*>(learner.ScreenWindow());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsChooserShown());
        EXPECT_TRUE(back->GetSelector() && back->GetSelector()->IsWindowVisible());
    });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, ScreenRecordingJourney,
                         testing::Values(Size{800, 600}, Size{1280, 1024}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- The pronunciation exercises ----

// The counter of the exercise's story bar for the title's current word: its segment and, in a word
// exercise, the word's place in the segment (the first word's for a sentence).
std::string CounterOfTheCurrentWord(Learner& learner, bool wordKind)
{
    QVDoc* document = learner.Program().Panels().GetTitleDocument();
    if (!document)
        return {};
    const int32_t item = document->GetCurrentItem().mItem;
    const int segment = document->GetSegmentOfWord(item);
    const int word = wordKind ? document->GetWordOffsetOfItem(item) : 0;
    return std::to_string(segment + 1) + " - " + std::to_string(word + 1);
}

struct ExerciseCase {
    const char* name;
    int choice;  // the chooser's button
    bool wordKind;
};

class PronunciationJourney : public testing::TestWithParam<ExerciseCase> {};

// Each item of a pronunciation exercise starts with the native speaker: the word or sentence is said
// on the sound device and drawn in the native graph, and the counter shows where it stands.
TEST_P(PronunciationJourney, EachItemIsSaidDrawnAndCountedWhereItStands)
{
    const ExerciseCase exercise = GetParam();
    ProgramFolder folder;
    folder.SetIni("Hints", "ShowHint", "0");
    const RunResult run =
        journey::RunProgram(folder, RunOptions::CommandLine({"FE01DEMO.QV6"}), [exercise](Learner& learner) {
            ASSERT_TRUE(learner.WaitForTitleOpened());
            auto* device = dynamic_cast<platform::audio::VirtualAudioDevice*>(&platform::audio::GetAudioDevice());
            ASSERT_NE(device, nullptr) << "the run's sound device is the virtual one";
            journey::StartExerciseFromTheChooser(learner, exercise.choice);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            auto* window = dynamic_cast<ListenSpeakExerciseWnd*>(learner.WaitFor({"CQVWnd", -1, "ListSpk"}));
            ASSERT_NE(window, nullptr);
            SoundWindow* sound = Sound(learner);
            ASSERT_NE(sound, nullptr);
            for (int item = 1; item <= 3; ++item) {
                SCOPED_TRACE(std::string(exercise.name) + ", item " + std::to_string(item));
                const size_t said = device->Played().size();
                if (item > 1) {
                    ActivityBtnWnd* next = window->GetButton(ListenSpeakExerciseWnd::kContinue);
                    ASSERT_NE(next, nullptr);
                    learner.Click(*next);
                }
                ASSERT_TRUE(learner.WaitUntil([&] { return window->GetItemCount() == item; }, 10000))
                    << "the item did not start";
                EXPECT_TRUE(learner.WaitUntil(
                    [&] { return device->Played().size() > said && GetSoundDeviceState() == 0; }, 20000))
                    << "the native speaker did not say the item";
                EXPECT_FALSE(device->Played().empty() || device->Played().back().reset)
                    << "the native speaker was cut off";
                CGraphWindowCtrl* graphs = sound->GetGraphs();
                ASSERT_NE(graphs, nullptr);
                GraphPane* native = graphs->PaneById(0);
                EXPECT_TRUE(native && learner.WaitUntil([&] { return native->HasData(); }, 5000))
                    << "the native graph is empty";
                ASSERT_NE(window->GetStoryBar(), nullptr);
                EXPECT_EQ(window->GetStoryBar()->GetCounterText(), CounterOfTheCurrentWord(learner, exercise.wordKind));
            }
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.journeyRan) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PronunciationJourney,
                         testing::Values(ExerciseCase{"word pronunciation", 1, true},
                                         ExerciseCase{"sentence pronunciation", 2, false}),
                         [](const testing::TestParamInfo<ExerciseCase>& info) {
                             return std::string(info.param.wordKind ? "Words" : "Sentences");
                         });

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
