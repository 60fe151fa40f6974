// The listen-and-speak recording screen in the started program, end to end: the real frame makes
// it by its class name on the demo title, the real sound window records from the virtual audio
// device (a WAVE file of the native speaker's segment as the microphone) on the virtual clock, and
// a stand-in graph host, registered as the activities library registers its own, borrows the
// graphs window. Covers a held take and a too-short one, Cancel, the commands handed on to the
// frame, the frame's play, slow sound and word moves on the screen's own story bar, the layout of
// a 1000 x 700 client and of a client too short for one story line, and the meter and graphs going
// back to the sound window when the screen is left.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/WaveFormat.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "screens/ActivityBtnWnd.h"
#include "screens/GraphHostWindow.h"
#include "screens/MMSoundView.h"
#include "screens/PronunciationStoryCtl.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/VideoCtl.h"
#include "messages/ExerciseMessages.h"
#include "shell/resource.h"
#include "messages/SoundMessages.h"
#include "sound/SoundPalette.h"
#include "shell/SoundSession.h"
#include "shell/FrameBars.h"
#include "sound/SoundWindow.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/graphs/CompareMeter.h"
#include "messages/GraphMessages.h"
#include "sound/graphs/GraphPane.h"
#include "sound/graphs/GraphWindowCtrl.h"
#include "tests/screens/StartedProgramSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/WaveFileWriter.h"
#include "ui/controls/GradientBoxBtn.h"
#include "ui/story/StoryWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int kRecordingView = 7;
constexpr int kExercisesView = 11;

using screentest::WindowRectIn;

// A graph host as the activities' one behaves: a child window that borrows the sound window's
// graphs window and lays it over itself. It records what the screen asked of it.
class StandInGraphHost : public GraphHostWindow {
public:
    explicit StandInGraphHost(ActivityExchangeRecord& owner) : mSound(static_cast<uint32_t>(owner.mSoundWindow)) {}
    ~StandInGraphHost() override
    {
        if (mWindow.GetSafeHwnd())
            mWindow.DestroyWindow();
    }
    CWnd* GetHostWindow() override { return &mWindow; }
    bool Create(CWnd* parent, const RECT& rect, CFont* font) override
    {
        if (!mWindow.Create(nullptr, "Z3GraphWindow", WS_CHILD, rect, parent, 1001))
            return false;
        ::SendMessage(mSound, WM_SOUNDWINDOW_GET_GRAPH, 0, reinterpret_cast<LPARAM>(&mGraph));
        ::SendMessage(mGraph, WM_GRAPH_CREATE_PANES, 1, 0);
        ::SendMessage(mSound, WM_SOUNDWINDOW_ADOPT_CHILDREN, 0, 1);
        return true;
    }
    void SetRect(const RECT& rect) override
    {
        placed = rect;
        mWindow.MoveWindow(rect, TRUE);
        ::SetParent(mGraph, mWindow.m_hWnd);
        RECT inside{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        ::SendMessage(mGraph, WM_GRAPH_SET_RECT, 0, reinterpret_cast<LPARAM>(&inside));
    }
    void ShowWithGraph(int show) override
    {
        shown = show == SW_SHOW;
        mWindow.ShowWindow(show);
        ::ShowWindow(mGraph, show);
    }
    void SetSoundWindow(HWND soundWindow) override { toldSound = soundWindow; }

    RECT placed{0, 0, 0, 0};
    bool shown = false;
    HWND toldSound;

private:
    CWnd mWindow;
    HWND mSound;
    HWND mGraph;
};

class RecordingScreen : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
        platform::audio::SetAudioDevice(&audio);
        RegisterGraphHostFactory([this](ActivityExchangeRecord& owner) {
            auto host = std::make_unique<StandInGraphHost>(owner);
            lastHost = host.get();
            return host;
        });
        MakeProgramFolder(true);
        // The demo title's sound set, in the media folder the main INI file names for it.
        std::filesystem::create_directories(programFolder + "/Media");
        for (const char* ext : {"SN4", "in4", "sg4", "si4"})
            std::filesystem::copy_file(programFolder + "/FE01DEMO." + ext, programFolder + "/Media/FE01DEMO." + ext);
        std::ofstream(programFolder + "/MRDT.ini", std::ios::app) << "\r\n[@MediaLocation]\r\nFE01DEMO=Media/\r\n";
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(Running().IsSetUp());
        SetClient(1000, 700);
        Services()->SwitchView(kRecordingView);
        platform::PumpMessages();
        ASSERT_EQ(Services()->GetCurrentViewId(), kRecordingView);
        screen = dynamic_cast<MMSoundView*>(Running().GetScreen(kRecordingView)->GetScreenWindow());
        ASSERT_NE(screen, nullptr);
        sound = dynamic_cast<SoundWindow*>(CWnd::FromHandle(Services()->GetSoundWindow()));
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(Services()->IsSoundAvailable());
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        RegisterGraphHostFactory({});
        platform::audio::SetAudioDevice(nullptr);
        CKestrelView::ResetSharedState();
        TitleBaseView::ResetLayout();
    }

    void SetClient(int width, int height) { screentest::SetClient(*Services(), width, height); }

    void Command(UINT id)
    {
        screen->SendMessage(WM_COMMAND, id, 0);
        platform::PumpMessages();
    }

    // Plays the current segment through the screen's command and makes a WAVE file of what the
    // device played: the microphone of the takes.
    void PlayCurrentSegmentAndListen()
    {
        Command(ID_PLAY_SEGMENT_BUTTON);
        platform::AdvanceTime(8000);
        ASSERT_FALSE(audio.Played().empty());
        const platform::audio::PlayedSound& played = audio.Played().back();
        ASSERT_GT(played.bytes.size(), 1000u);
        const std::string path = programFolder + "/speech.wav";
        testsupport::WriteWaveFile(path, played.format, played.bytes);
        std::string error;
        ASSERT_TRUE(audio.SetInputFile(path, &error)) << error;
    }

    // The record button held for `ms`, then released; the frame's report reaches the screen.
    void HoldRecord(uint64_t ms)
    {
        Command(ID_RECORD_DOWN);
        platform::AdvanceTime(ms);
        Command(ID_RECORD_UP);
        platform::AdvanceTime(500);
    }

    platform::audio::VirtualAudioDevice audio;
    MMSoundView* screen = nullptr;
    SoundWindow* sound = nullptr;
    StandInGraphHost* lastHost = nullptr;
};

TEST_F(RecordingScreen, AHeldTakeIsScoredShownOnTheMeterAndInTheGraphs)
{
    PlayCurrentSegmentAndListen();
    EXPECT_FALSE(screen->IsPlayButtonShown());
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    HoldRecord(1000);
    ASSERT_TRUE(sound->IsScored());
    EXPECT_TRUE(screen->IsPlayButtonShown());
    EXPECT_TRUE(screen->GetPlayButton()->IsWindowVisible());
    // The meter shows the score x 100 the sound window gave the take.
    CompareMeter* meter = sound->GetMeter();
    ASSERT_EQ(HWND(meter->m_hWnd), screen->GetMeterWindow());
    EXPECT_EQ(::GetParent(meter->m_hWnd), screen->m_hWnd);
    SoundObjects& objects = sound->Objects();
    ASSERT_TRUE(objects.nativeAnalysis && objects.learnerAnalysis);
    const int score = static_cast<int>(ComputeComparisonScore(*objects.nativeAnalysis, *objects.learnerAnalysis) * 100);
    EXPECT_GT(score, 0) << "the native speaker's own segment as the take";
    EXPECT_EQ(meter->GetScore(), score);
    // The graph host shows the graphs window with the native and learner graphs.
    ASSERT_NE(lastHost, nullptr);
    EXPECT_TRUE(lastHost->shown);
    CGraphWindowCtrl* graphs = sound->GetGraphs();
    EXPECT_EQ(::GetParent(graphs->m_hWnd), lastHost->GetHostWindow()->m_hWnd);
    EXPECT_TRUE(graphs->IsWindowVisible());
    for (const int pane : {0, 1})
        ASSERT_TRUE(graphs->PaneById(pane) && graphs->PaneById(pane)->HasData()) << pane;
    // A paint tells the host the sound window.
    screen->Invalidate(TRUE);
    screen->UpdateWindow();
    EXPECT_EQ(lastHost->toldSound, Services()->GetSoundWindow());
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), boxes);
}

TEST_F(RecordingScreen, AReleaseAfterFiftyMillisecondsWarnsThatNoRecordingWasMade)
{
    PlayCurrentSegmentAndListen();
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    HoldRecord(50);
    EXPECT_FALSE(sound->IsScored());
    EXPECT_FALSE(screen->IsPlayButtonShown());
    EXPECT_FALSE(screen->GetPlayButton()->IsWindowVisible());
    const auto& shown = platform::MessageBoxScript::Shown();
    ASSERT_EQ(shown.size(), boxes + 1);
    EXPECT_EQ(shown.back().caption, "Meridian Tongues");
    EXPECT_EQ(shown.back().text,
              "Warning - No recording was made\n\nPlease check that a microphone is connected and try again.");
}

TEST_F(RecordingScreen, CancelStopsAllSoundAndGoesToTheExercises)
{
    Command(ID_PLAY_SEGMENT_BUTTON);
    platform::AdvanceTime(100);
    ASSERT_EQ(GetSoundDeviceState(), 1);
    // A window in the sound window's place logs what the screen sends and hands it on.
    testsupport::RecordingWnd spy;
    ASSERT_TRUE(spy.Create(nullptr, "SoundSpy", WS_CHILD, RECT{0, 0, 1, 1}, Services()->FrameWindow(), 4711));
    spy.watched = {WM_SOUNDWINDOW_STOP_ALL};
    const HWND real = Services()->GetSoundWindow();
    spy.onMessage = [real](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SOUNDWINDOW_STOP_ALL)
            ::SendMessage(real, message, wParam, lParam);
    };
    const FrameSharedWindows saved = CKestrelView::SharedWindows();
    FrameSharedWindows shared = saved;
    shared.soundWindow = spy.m_hWnd;
    CKestrelView::SetSharedWindows(shared);
    Command(ID_EXERCISE_EXIT);
    CKestrelView::SetSharedWindows(saved);
    ASSERT_EQ(spy.Received().size(), 1u);
    EXPECT_EQ(spy.Received()[0].wParam, static_cast<WPARAM>(-1));
    EXPECT_EQ(spy.Received()[0].lParam, static_cast<LPARAM>(-1));
    EXPECT_EQ(GetSoundDeviceState(), 0);
    EXPECT_EQ(Services()->GetCurrentViewId(), kExercisesView);
    // With nothing playing, Cancel goes to the exercises all the same.
    Services()->SwitchView(kRecordingView);
    platform::PumpMessages();
    ASSERT_EQ(GetSoundDeviceState(), 0);
    Command(ID_EXERCISE_EXIT);
    EXPECT_EQ(Services()->GetCurrentViewId(), kExercisesView);
}

// The tab bar is hidden on this screen: the Cancel button is the learner's way back, so a click
// where it stands at the bottom right has to reach it.
TEST_F(RecordingScreen, AClickOnCancelAtTheBottomRightGoesToTheExercises)
{
    CWnd* cancel = screen->GetCancelButton();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->IsWindowVisible());
    const RECT place = WindowRectIn(cancel->m_hWnd, *screen);
    EXPECT_EQ(place, (RECT{900, 672, 980, 696}));
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    screen->ClientToScreen(&middle);
    platform::DeliverMouse(WM_MOUSEMOVE, middle, 0);
    platform::DeliverMouse(WM_LBUTTONDOWN, middle, MK_LBUTTON);
    platform::DeliverMouse(WM_LBUTTONUP, middle, 0);
    platform::PumpMessages();
    EXPECT_EQ(Services()->GetCurrentViewId(), kExercisesView);
}

// The screen's own story bar counts segment and word from the start, as the shared one does,
// instead of showing the counter's caption cut to its width.
TEST_F(RecordingScreen, TheOwnStoryBarCounterShowsTheCurrentPosition)
{
    ASSERT_NE(screen->GetStoryBar(), nullptr);
    ASSERT_NE(screen->GetStoryBar()->CounterButton(), nullptr);
    EXPECT_EQ(screen->GetStoryBar()->CounterButton()->GetCaptionLine1(), "1 - 1");
}

TEST_F(RecordingScreen, TheScreensCommandsReachTheFrameAsItsOwn)
{
    // 1506 and 5219 become the frame's slow-sound toggle.
    const bool slow = Running().Sound().IsSlowSoundOn();
    Command(ID_LESSON_TOGGLE_SLOW_SOUND);
    EXPECT_NE(Running().Sound().IsSlowSoundOn(), slow);
    Command(ID_SLOW_SOUND_BUTTON);
    EXPECT_EQ(Running().Sound().IsSlowSoundOn(), slow);
    // 1388 becomes the frame's slow-palette key (37877): the palette opens, and closes again.
    ASSERT_NE(Running().Windows().bars, nullptr);
    CWnd* palette = Running().Windows().bars->SlowSoundPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_FALSE(palette->IsWindowVisible());
    Command(ID_SHOW_SLOW_PALETTE);
    EXPECT_TRUE(palette->IsWindowVisible());
    Command(ID_SHOW_SLOW_PALETTE);
    EXPECT_FALSE(palette->IsWindowVisible());
    // The word buttons play the current word, the segment button the current segment.
    for (const UINT command : {ID_PLAY_WORD_BUTTON, UINT{ID_LESSON_PLAY_WORD}, ID_PLAY_SEGMENT_BUTTON}) {
        audio.ClearPlayed();
        Command(command);
        platform::AdvanceTime(5000);
        EXPECT_FALSE(audio.Played().empty()) << command;
    }
    audio.ClearPlayed();
    Command(ID_PLAY_WORD_BUTTON);
    platform::AdvanceTime(5000);
    const size_t word = audio.Played().empty() ? 0 : audio.Played().back().bytes.size();
    audio.ClearPlayed();
    Command(ID_PLAY_SEGMENT_BUTTON);
    platform::AdvanceTime(5000);
    const size_t segment = audio.Played().empty() ? 0 : audio.Played().back().bytes.size();
    EXPECT_LT(word, segment);
}

// The frame's play and slow-sound commands show on the screen's own story bar: the frame presses
// the segment button as it hands the segment to the sound window, and the button is normal again
// once the sound window reported the end; the slow toggle follows the frame's slow sound.
TEST_F(RecordingScreen, TheFramesPlayAndSlowSoundShowOnTheOwnStoryBar)
{
    PronunciationStoryCtl* bar = screen->GetStoryBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->CurSegButton().GetState(), 0);
    Running().Window().SendMessage(WM_COMMAND, ID_PLAY_SEGMENT_BUTTON, 0);
    EXPECT_EQ(bar->CurSegButton().GetState(), 1) << "as the frame starts the segment";
    platform::AdvanceTime(8000);
    ASSERT_EQ(GetSoundDeviceState(), 0);
    EXPECT_EQ(bar->CurSegButton().GetState(), 0) << "after the sound window reported the end";

    Command(ID_LESSON_TOGGLE_SLOW_SOUND);
    ASSERT_TRUE(Running().Sound().IsSlowSoundOn());
    EXPECT_EQ(bar->SlowToggle().GetState(), 8);
    Command(ID_LESSON_TOGGLE_SLOW_SOUND);
    EXPECT_EQ(bar->SlowToggle().GetState(), 0);
}

// When the current word moves to another segment, the own story bar counts that segment and the
// play button of the take made on the old one goes.
TEST_F(RecordingScreen, AWordOfTheNextSegmentMovesTheCounterAndHidesTheOldTake)
{
    PlayCurrentSegmentAndListen();
    HoldRecord(1000);
    ASSERT_TRUE(screen->IsPlayButtonShown());
    PronunciationStoryCtl* bar = screen->GetStoryBar();
    const std::string before = bar->GetCounterText();
    QVDoc* document = app->GetTitleSession().Document();
    ASSERT_GE(document->GetLastSegment(), 1);
    const int32_t next = document->GetWordFromSegmentAndOffset(1, 0);
    Running().Sound().SetCurrentWord(next);
    platform::PumpMessages();
    ASSERT_EQ(document->GetCurrentItem().mItem, next) << "the story window made the word current";
    EXPECT_NE(bar->GetCounterText(), before);
    EXPECT_NE(bar->GetCounterText().find('2'), std::string::npos) << bar->GetCounterText();
    EXPECT_FALSE(screen->IsPlayButtonShown());
    EXPECT_FALSE(screen->GetPlayButton()->IsWindowVisible());
}

TEST_F(RecordingScreen, AThousandBySevenHundredClientPlacesTheMeterAndTheGraphs)
{
    EXPECT_EQ(WindowRectIn(screen->GetMeterWindow(), *screen), (RECT{18, 16, 318, 166}));
    ASSERT_NE(lastHost, nullptr);
    EXPECT_EQ(lastHost->placed, (RECT{18, 460, 982, 654}));
    EXPECT_EQ(WindowRectIn(lastHost->GetHostWindow()->m_hWnd, *screen), (RECT{18, 460, 982, 654}));
    // Cancel at the bottom right, the record button right of the play button below the meter.
    const RECT cancel = WindowRectIn(screen->GetCancelButton()->m_hWnd, *screen);
    EXPECT_EQ(cancel.right, 980);
    EXPECT_EQ(cancel.bottom, 696);
    const RECT record = WindowRectIn(screen->GetRecordButton()->m_hWnd, *screen);
    EXPECT_EQ(record.top, 166 + 12);
    EXPECT_GT(record.left, WindowRectIn(screen->GetPlayButton()->m_hWnd, *screen).right);
    auto* translation = dynamic_cast<TranslationHelpWindow*>(CKestrelView::SharedWindows().translationHelp);
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->GetArrangement(), 2);
    EXPECT_EQ(translation->GetLineCount(), 2);
    EXPECT_EQ(screen->GetHelpContext(1), 670);
    EXPECT_TRUE(CKestrelView::IsRecordingLayout());
}

TEST_F(RecordingScreen, AClientTooShortForOneStoryLineTakesTheSecondPass)
{
    SetClient(1000, 260);
    auto* translation = dynamic_cast<TranslationHelpWindow*>(CKestrelView::SharedWindows().translationHelp);
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->GetLineCount(), 1);
    SetClient(1000, 700);
    EXPECT_EQ(translation->GetLineCount(), 2);
}

TEST_F(RecordingScreen, LeavingGivesTheMeterAndTheGraphsBackToTheSoundWindow)
{
    EXPECT_EQ(sound->GetGraphKind(), 0);
    Services()->SwitchView(3);
    platform::PumpMessages();
    EXPECT_EQ(::GetParent(sound->GetMeter()->m_hWnd), sound->m_hWnd);
    EXPECT_EQ(::GetParent(sound->GetGraphs()->m_hWnd), sound->m_hWnd);
    EXPECT_EQ(sound->GetGraphKind(), -1);
    EXPECT_EQ(screen->GetGraphHost(), nullptr);
    EXPECT_EQ(screen->GetRecordButton(), nullptr);
    EXPECT_FALSE(CKestrelView::IsRecordingLayout());
}

TEST_F(RecordingScreen, TheVideoBarBroughtFromTheReadingScreenStaysHidden)
{
    VideoCtl* bar = CKestrelView::SharedVideoBar();
    ASSERT_NE(bar, nullptr);
    Services()->SwitchView(4);
    platform::PumpMessages();
    ASSERT_TRUE(bar->IsWindowVisible()) << "the reading screen shows its video bar";
    Services()->SwitchView(kRecordingView);
    platform::PumpMessages();
    EXPECT_EQ(bar->GetParent(), screen);
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(RecordingScreen, WithoutAGraphHostTheScreenStillRecords)
{
    Services()->SwitchView(3);
    RegisterGraphHostFactory({});
    Services()->SwitchView(kRecordingView);
    platform::PumpMessages();
    EXPECT_EQ(screen->GetGraphHost(), nullptr);
    PlayCurrentSegmentAndListen();
    HoldRecord(1000);
    EXPECT_TRUE(screen->IsPlayButtonShown());
}

}  // namespace
