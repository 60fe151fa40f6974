// The graphs window on the virtual clock: the three-step sequences with 400 ms from a playback's
// end to the next start, a compare button while the host is busy, the compare buttons without a
// take, a listening aid made once, range reports passed to the host, and the layouts of modes 0,
// 1 and 3 rendered to PNG.
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/Snapshot.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "sound/SegmentPlayer.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "messages/GraphMessages.h"
#include "sound/graphs/GraphWindowCtrl.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/bitmap/Image.h"

#include "GraphTestSupport.h"
#include "SoundTestUtil.h"
#include "messages/SoundMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Stands in for the owner of the sounds and writes down each play request instead of playing it.
// No playback ends by itself here, so a test calls OnPlaybackDone when it wants one to end.
class FakeHost : public GraphHost {
public:
    bool IsBusy() override { return busy; }
    void PlayNativeRecording() override { played.push_back("native"); }
    void PlayLearnerRecording() override { played.push_back("learner"); }
    void PlayRole(int role) override { played.push_back("role " + std::to_string(role)); }
    void OnGraphOptions() override { played.push_back("options"); }
    // Leaves no entry in played, so stopping a sound never disturbs the expected lists.
    void StopSound() override {}
    SoundObjects& GetSoundObjects() override { return objects; }
    CWnd* GetHostWindow() override { return window; }

    // Set by a test to act as a host that has another sound running. The window asks for it
    // through IsBusy.
    bool busy = false;
    std::vector<std::string> played;
    SoundObjects objects;
    CWnd* window = nullptr;
};

class GraphWindowTest : public soundtest::GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        frame = Top("frame", RECT{0, 0, 700, 400});
        hostWindow = Child("host", frame, RECT{0, 0, 700, 400});
        hostWindow->watched = {WM_GRAPH_RANGE_SELECTED};
        host.window = hostWindow;
        auto& o = host.objects;
        o.native = std::make_unique<SoundPalette>(hostWindow, 1);
        o.learner = std::make_unique<SoundPalette>(hostWindow, 2);
        for (size_t k = 0; k < 4; ++k) {
            // The native side palettes get the ids 9 to 12 and the learner ones 5 to 8, so slot k
            // pairs 9 + k with 5 + k. The role numbers expected in the sequences follow the same
            // pairs.
            o.nativeSide[k] = std::make_unique<SoundPalette>(hostWindow, int(9 + k));
            o.learnerSide[k] = std::make_unique<SoundPalette>(hostWindow, int(5 + k));
        }
        o.native->SetWave(Speech(180));
        // The analysis works on the wave held by the palette, so the wave has to be set first. The
        // learner gets neither here, and tests that need a take call GiveLearnerTake.
        o.nativeAnalysis = std::make_unique<SpeechAnalysis>(o.native->GetWave());
        graphs = std::make_unique<CGraphWindowCtrl>();
        graphs->SetHost(&host);
        ASSERT_TRUE(graphs->CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "GraphWindowCtrl",
                                     WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 300}, hostWindow->m_hWnd, 0));
        LOGFONT lf;
        lf.lfHeight = -12;
        SetLogFontFace(lf, "Arial");
        graphs->SetFonts(lf);
        // The panes are made by this message, not by CreateEx, so PaneById is of use only after
        // it.
        graphs->SendMessage(WM_GRAPH_CREATE_PANES, 0, static_cast<LPARAM>(frame->m_hWnd.id));
    }
    void TearDown() override
    {
        // The window holds a pointer to the host, so it goes before the host's sounds are emptied.
        // The palettes were built on hostWindow and in turn go before the base teardown.
        graphs.reset();
        host.objects = SoundObjects{};
        GraphFixture::TearDown();
    }
    // A tone of 8820 samples, 0.4 seconds, gives the pitch graph something to show, and the noise
    // after it does so for the fricatives.
    static std::unique_ptr<CWave> Speech(double hz)
    {
        auto w = soundtest::Wave16(
            soundtest::Concat(soundtest::Sine(hz, 9000, 22050, 8820), soundtest::Noise(3000, 4410)), 22050);
        w->SetStartMark(0);
        // The end mark is the index of the last sample, not the count, so the marks enclose the
        // whole wave.
        w->SetEndMark(w->GetSampleCount() - 1);
        return w;
    }
    void GiveLearnerTake()
    {
        host.objects.learner->SetWave(Speech(220));
        host.objects.learnerAnalysis = std::make_unique<SpeechAnalysis>(host.objects.learner->GetWave());
    }
    void Command(UINT id) { graphs->SendMessage(WM_COMMAND, id, 0); }

    windowtest::RecordingWnd* frame = nullptr;
    windowtest::RecordingWnd* hostWindow = nullptr;
    FakeHost host;
    std::unique_ptr<CGraphWindowCtrl> graphs;
};

// Each command runs native, learner, native on its own pair of sounds. The next step is timed from
// the end of a playback: after 399 ms the list must be unchanged, and 1 ms later the next entry is
// there.
TEST_F(GraphWindowTest, EachSequencePlaysNativeLearnerNativeWith400msAfterEachEnd)
{
    GiveLearnerTake();
    const struct {
        UINT command;
        std::vector<std::string> steps;
    } cases[] = {
        {205, {"native", "learner", "native"}},
        {5785, {"role 9", "role 5", "role 9"}},
        {5787, {"role 11", "role 7", "role 11"}},
        {5807, {"role 10", "role 6", "role 10"}},
    };
    for (const auto& c : cases) {
        // All cases share one window and one host, so the list has to start empty for the counts
        // to hold.
        host.played.clear();
        Command(c.command);
        // The first step also starts from the clock and not inside the command, so a little time
        // has to pass.
        platform::AdvanceTime(10);
        for (size_t step = 0; step < 3; ++step) {
            ASSERT_EQ(host.played.size(), step + 1) << c.command;
            EXPECT_EQ(host.played.back(), c.steps[step]) << c.command << " step " << step;
            graphs->OnPlaybackDone();
            platform::AdvanceTime(399);
            EXPECT_EQ(host.played.size(), step + 1) << c.command;
            platform::AdvanceTime(1);
        }
        // The third end is followed by the same 400 ms, yet no fourth sound starts and the
        // sequence counts as finished.
        EXPECT_EQ(host.played.size(), 3u) << c.command;
        EXPECT_FALSE(graphs->IsSequenceRunning());
    }
}

TEST_F(GraphWindowTest, ACompareButtonWhileBusyStartsNothingAndBusyAtAStepEndsTheSequence)
{
    GiveLearnerTake();
    host.busy = true;
    Command(205);
    // A click while the host is busy is dropped, not kept for later. The final list, with a single
    // native entry, shows that nothing of it was left over.
    platform::AdvanceTime(1000);
    EXPECT_TRUE(host.played.empty());

    host.busy = false;
    Command(205);
    platform::AdvanceTime(10);
    graphs->OnPlaybackDone();
    host.busy = true;  // the learner started something elsewhere
    // The learner's step falls due while the host is busy, which ends the sequence for good. The
    // further second with a free host must not bring it back.
    platform::AdvanceTime(400);
    host.busy = false;
    platform::AdvanceTime(1000);
    EXPECT_EQ(host.played, std::vector<std::string>{"native"});
    EXPECT_FALSE(graphs->IsSequenceRunning());
}

TEST_F(GraphWindowTest, WithoutATakeTheCompareButtonsAreHiddenAfterEveryPlayback)
{
    // Asks for the buttons to be shown, so that the hiding checked below has to come from the end
    // of a playback with no learner take.
    graphs->SetCompareButtonsState(0);
    graphs->OnPlaybackDone();
    for (int k : {0, 1, 2, 3, 5})
        EXPECT_FALSE(graphs->GetButton(k)->IsWindowVisible()) << k;
    GiveLearnerTake();
    graphs->OnPlaybackDone();
    for (int k : {0, 1, 2, 3})
        EXPECT_TRUE(graphs->GetButton(k)->IsWindowVisible()) << k;
    // With all graphs the mode compare button has no place: it stays hidden, not shown 0 pixels
    // wide; with one graph it shows.
    ASSERT_EQ(graphs->GetMode(), 0);
    EXPECT_FALSE(graphs->GetButton(5)->IsWindowVisible());
    // Buttons are brought up to date when a playback ends, so the new mode is followed by another
    // OnPlaybackDone before the check.
    graphs->SetMode(1);
    graphs->OnPlaybackDone();
    EXPECT_TRUE(graphs->GetButton(5)->IsWindowVisible());
}

TEST_F(GraphWindowTest, AListeningAidIsMadeOnceAndAMissingAnalysisEndsTheSequence)
{
    Command(CGraphWindowCtrl::kPlayNativePitch);
    ASSERT_EQ(host.played, std::vector<std::string>{"role 9"});
    // The first command makes the tone and stores it in slot 0, whose palette has the id 9. The
    // same pointer after the second command shows that it was reused.
    const CWave* tone = host.objects.nativeSide[0]->GetWave();
    ASSERT_NE(tone, nullptr);
    Command(CGraphWindowCtrl::kPlayNativePitch);
    EXPECT_EQ(host.objects.nativeSide[0]->GetWave(), tone);
    EXPECT_EQ(graphs->GetPlayingPane(), graphs->PaneById(2));

    host.played.clear();
    Command(ID_SCORED_PLAYBACK_DONE);
    platform::AdvanceTime(10);  // native tone
    graphs->OnPlaybackDone();
    // The missing analysis does not make the sequence skip to its third step: native is not played
    // again, however long the clock runs.
    platform::AdvanceTime(400);  // no learner analysis: the sequence ends
    graphs->OnPlaybackDone();
    platform::AdvanceTime(1000);
    EXPECT_EQ(host.played, std::vector<std::string>{"role 9"});
}

TEST_F(GraphWindowTest, ARangeInAPaneMakesItThePlayingPaneAndGoesToTheHost)
{
    float range[2] = {0.2f, 0.4f};
    // The host window's answer has to come back through the graphs window, so the 1 expected below
    // is the host's and shows that the message was passed on.
    hostWindow->answers[WM_GRAPH_RANGE_SELECTED] = 1;
    EXPECT_EQ(graphs->SendMessage(WM_GRAPH_RANGE_SELECTED, 8, reinterpret_cast<LPARAM>(range)), 1);
    EXPECT_EQ(graphs->GetPlayingPane(), graphs->PaneById(8));
    EXPECT_EQ(Of(WM_GRAPH_RANGE_SELECTED), std::vector<std::string>{"host:8"});
    // Pane 4 does not become the playing pane, so the choice of pane 8 stays.
    graphs->SendMessage(WM_GRAPH_RANGE_SELECTED, 4, reinterpret_cast<LPARAM>(range));
    EXPECT_EQ(graphs->GetPlayingPane(), graphs->PaneById(8));
}

// With all graphs the headings are bold and 4 pixels larger than the text font, also when its
// height is a (negative) character height: the -12 font of the fixture gives headings of cell
// height 16, whose glyph boxes (the test font's) are 13 pixels high, not the 7 of a cell of 8.
TEST_F(GraphWindowTest, AllGraphsHeadingsAreFourPixelsLargerThanTheTextFont)
{
    graphs->SetMode(0);
    RECT r{0, 0, 600, 300};
    graphs->SendMessage(WM_GRAPH_SET_RECT, 0, reinterpret_cast<LPARAM>(&r));
    graphs->UpdateWindow();
    RECT first;
    RECT second;
    graphs->GetButton(0)->GetWindowRect(&first);
    graphs->GetButton(1)->GetWindowRect(&second);
    // GetWindowRect gives screen coordinates, while the pixel buffer is addressed from the
    // window's own corner.
    graphs->ScreenToClient(&first);
    graphs->ScreenToClient(&second);
    // The "Wave Form" heading stands right of the first compare button, before the second.
    const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(graphs->m_hWnd);
    ASSERT_NE(pixels, nullptr);
    // Taken just right of the button in row 1, which has to be free of letters for the comparison
    // to work.
    const uint32_t background = pixels->At(first.right + 1, 1);
    // Counts the rows between the two buttons that hold at least one pixel unlike the background.
    // For one line of text that is the height of its glyph boxes.
    int inkRows = 0;
    for (int y = 0; y < pixels->Height(); ++y) {
        bool ink = false;
        for (int x = first.right + 1; x < second.left; ++x)
            ink = ink || pixels->At(x, y) != background;
        inkRows += ink ? 1 : 0;
    }
    EXPECT_EQ(inkRows, 13);
}

TEST_F(GraphWindowTest, ModesZeroOneAndThreeRenderTheirPanes)
{
    GiveLearnerTake();
    const std::filesystem::path out = std::filesystem::path(MT_BINARY_DIR) / "tests" / "sound";
    std::filesystem::create_directories(out);
    // Mode 0 shows panes 0, 3 and 7 together, mode 1 shows 3 without 0 and 7, and mode 3 shows 7
    // without 0 and 3. The data check therefore looks at pane 7 in mode 3 and at pane 3 otherwise.
    for (int mode : {0, 1, 3}) {
        graphs->SetMode(mode);
        RECT r{0, 0, 600, 300};
        graphs->SendMessage(WM_GRAPH_SET_RECT, 0, reinterpret_cast<LPARAM>(&r));
        EXPECT_TRUE(graphs->IsWindowVisible());
        const bool pitchShown = graphs->PaneById(3)->IsWindowVisible();
        const bool fricativesShown = graphs->PaneById(7)->IsWindowVisible();
        EXPECT_EQ(pitchShown, mode != 3) << mode;
        EXPECT_EQ(fricativesShown, mode != 1) << mode;
        EXPECT_EQ(graphs->PaneById(0)->IsWindowVisible(), mode == 0) << mode;
        EXPECT_TRUE(graphs->PaneById(mode == 3 ? 7 : 3)->HasData()) << mode;
        // The picture is for viewing and is not compared with a stored one.
        soundtest::WriteTreePng(graphs.get(), (out / ("graphs_mode" + std::to_string(mode) + ".png")).string());
    }
    graphs->SetMode(-1);
    // Mode -1 means no graphs at all, and laying out in that mode hides the whole window.
    graphs->Layout();
    EXPECT_FALSE(graphs->IsWindowVisible());
}

}  // namespace
