// The sound window on the virtual sound device and clock: takes too short to analyse and long
// enough to score, hold-to-record, the native-take-native playback with its 250 ms pauses and a
// stop in a pause, ranges chosen in the panes, the button layouts, the graph menu, saving and
// loading takes (checked with soxi), stopping everything, and a picture of the window.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/Geometry.h"
#include "platform/window/WndClass.h"
#include "messages/SoundMessages.h"
#include "sound/SoundWindow.h"
#include "sound/WaveFile.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "messages/GraphMessages.h"
#include "tools/soundset/SoundSetWriter.h"
#include "ui/bitmap/Image.h"

#include "GraphTestSupport.h"
#include "SoundDeviceFixture.h"
#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using platform::audio::PlayedSound;

// Speech-like: a voiced part and a hiss, 16-bit at 22050 Hz.
std::vector<int16_t> Speech(double hz, int voiced, int hiss)
{
    // Both lengths are counts of samples and add up: Speech(220, 6000, 3000) has 9000 samples,
    // about 408 ms at 22050 Hz.
    return soundtest::Concat(soundtest::Sine(hz, 9000, 22050, voiced), soundtest::Noise(3000, hiss));
}

// A version-301 segment: signed 8-bit samples at 22050 Hz.
std::vector<uint8_t> Segment(int samples)
{
    const auto s = soundtest::Sine(180, 90, 22050, samples);
    // Copying int16_t into uint8_t keeps the low 8 bits, so a negative sample stays a signed byte
    // in two's complement: -1 becomes 0xFF.
    return std::vector<uint8_t>(s.begin(), s.end());
}

// How long the device takes to play a sound, in milliseconds.
uint64_t LengthMs(const PlayedSound& sound)
{
    // Multiplies before dividing, in 64 bits, to keep whole milliseconds: 4410 bytes at 22050
    // bytes a second are 200 ms. Any remainder is cut off.
    return static_cast<uint64_t>(sound.bytes.size()) * 1000 / sound.format.nAvgBytesPerSec;
}

// A sound window that notes which graph-menu items are checked when its menu opens.
class ProbedSoundWindow : public SoundWindow {
public:
    std::vector<UINT> checkedItems;
    int menuItems = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows sends this message just before a popup menu appears, with the menu's handle in
        // wParam. The marks are read before the base class handles it, so they are the ones
        // already set when the message arrived.
        if (message == WM_INITMENUPOPUP) {
            const HMENU menu(static_cast<uint32_t>(wParam));
            // Cleared at each opening, so the list describes the latest menu and doesn't grow over
            // a test.
            checkedItems.clear();
            menuItems = ::GetMenuItemCount(menu);
            for (UINT id : {ID_GRAPH_KIND_NONE, ID_GRAPH_KIND_PITCH, ID_GRAPH_KIND_VOWELS, ID_GRAPH_KIND_FRICATIVES,
                            ID_SOUND_HELP})
                if (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED)
                    checkedItems.push_back(id);
        }
        return SoundWindow::WindowProc(message, wParam, lParam);
    }
};

// Puts a sound window inside a recording frame, with a second window that gets its notifications.
// Tests drive it by messages and virtual time, then look at the window's objects, the device's
// list of played sounds and the message log. Take() hands over a finished take, Record() goes
// through the device, and ShowNativeSegment() supplies the native side.
class SoundWindowTest : public soundtest::GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        // The virtual device and the scripted message boxes are in place before the window exists,
        // so nothing it does can reach a real device or wait for a click.
        platform::audio::SetAudioDevice(&device);
        platform::MessageBoxScript::Start();
        frame = Top("frame", RECT{0, 0, 800, 700});
        frame->watched = {WM_COMMAND, WM_SET_SLOW_SOUND, 1478, WM_SOUND_PLAY_DONE};
        frame->answers[WM_SOUND_QUERY_SLOW] = 0;
        notify = Top("notify", RECT{0, 0, 10, 10});
        notify->watched = {WM_COMMAND};
        sound = std::make_unique<ProbedSoundWindow>();
        // Created with an empty rectangle. The child parts are made by the messages that follow,
        // and MoveAndLayout gives the window and its parts their places only once those parts
        // exist.
        ASSERT_TRUE(sound->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "SoundWindow", WS_CHILD | WS_VISIBLE,
                                    RECT{0, 0, 0, 0}, frame->m_hWnd, 1001));
        sound->SendMessage(WM_SOUNDWINDOW_SET_COLORS, 0, reinterpret_cast<LPARAM>("folder"));
        ASSERT_EQ(sound->SendMessage(WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(frame->m_hWnd.id)), 1);
        sound->MoveAndLayout(0, 0, 400, 560, true);
        sound->ShowWindow(SW_SHOW);
        // From here on ID_TAKE_SCORED goes to the notify window as well as to the frame, which the
        // tests count separately by window name.
        sound->SendMessage(WM_SOUNDWINDOW_SET_NOTIFY, 0, static_cast<LPARAM>(notify->m_hWnd.id));
    }
    void TearDown() override
    {
        // The window goes first, while its device and parent still exist. The device is a member
        // of this fixture, so the global pointer to it is cleared before the member is destroyed.
        sound.reset();
        platform::MessageBoxScript::Stop();
        platform::audio::SetAudioDevice(nullptr);
        GraphFixture::TearDown();
    }

    // What the learner palette reports after a take of these samples.
    void Take(const std::vector<int16_t>& samples, LPARAM bufferFilled = 0)
    {
        // Skips the device: the wave is set directly and the message a palette sends at the end of
        // a recording follows, with role id 2 in wParam. `bufferFilled` is 0 for a stopped take
        // and 1 for a full buffer.
        sound->Objects().learner->SetWave(soundtest::Wave16(samples, 22050));
        sound->SendMessage(WM_RECORD_DONE, 2, bufferFilled);
    }
    // A take recorded with the record button held for `ms` milliseconds, the device hearing these
    // samples.
    void Record(const std::vector<int16_t>& input, int ms)
    {
        // The device takes raw bytes, two for each 16-bit sample.
        std::vector<BYTE> bytes(input.size() * 2);
        std::memcpy(bytes.data(), input.data(), bytes.size());
        device.SetInputSamples(MakePcmFormat(22050, 16), bytes);
        Command(ID_RECORD_DOWN);
        // The hold time sets the length of the take: 300 ms give 6615 samples. It has to be at
        // least 100 ms, or the take is discarded and the check below fails.
        platform::AdvanceTime(static_cast<uint64_t>(ms));
        Command(ID_RECORD_UP);
        // The end of the recording is handled in the message queue, so the take is scored only
        // once the queue has been pumped.
        platform::PumpMessages();
        ASSERT_TRUE(sound->IsScored());
    }
    // The native speaker's segment 0 of a sound set, played through the frame's request.
    void ShowNativeSegment(int samples)
    {
        // Writes a version-301 set with one segment to the temporary folder, then opens and plays
        // it by the same messages the frame uses. This leaves the window with a native sound and
        // its analysis.
        soundset::SoundSet set = soundset::SoundSet::OfVersion(301);
        set.AddSegment(Segment(samples));
        const auto paths = soundset::WriteSoundSet(set, dir.Path(), "FE01DEMO");
        record.mediaLevel = 1;
        record.command1 = ID_PLAY_SEGMENT_BUTTON;
        record.command2 = ID_SHOW_SLOW_PALETTE;
        record.command3 = ID_PLAY_WORD_BUTTON;
        soundtest::UseSoundSet(record, paths);
        // `record` is a member and not a local, so the address handed to the window stays valid
        // after this helper returns.
        sound->SendMessage(WM_SOUND_OPEN, 0, reinterpret_cast<LPARAM>(&record));
        ASSERT_EQ(record.soundAvailable, 1);
        ASSERT_EQ(sound->SendMessage(WM_SOUND_PLAY_SEGMENTS_POSTED, 0, 0), 1);
        // Longer than the longest segment used here, 22050 samples or one second, so the sound is
        // over and the device idle when the test goes on.
        platform::AdvanceTime(2000);
        ASSERT_EQ(sound->GetPlayKind(), 2);
        // Forgets the segment's first playing, so tests count only the sounds they start
        // themselves.
        device.ClearPlayed();
    }
    // Counts in the log shared by the recording windows, told apart by name. The whole wParam is
    // compared, so a command with a notification code in its high word doesn't count.
    size_t Commands(const testsupport::RecordingWnd* window, UINT id) const
    {
        size_t n = 0;
        for (const auto& s : log)
            if (s.window == window->name && s.message == WM_COMMAND && s.wParam == id)
                ++n;
        return n;
    }
    // SendMessage returns after the command is handled, so direct effects can be checked at once;
    // posted work still needs PumpMessages.
    void Command(UINT id) { sound->SendMessage(WM_COMMAND, id, 0); }

    platform::audio::VirtualAudioDevice device;
    testsupport::RecordingWnd* frame = nullptr;
    testsupport::RecordingWnd* notify = nullptr;
    testsupport::TempFolder dir;
    SoundSessionBlock record{};
    std::unique_ptr<ProbedSoundWindow> sound;
};

TEST_F(SoundWindowTest, ATakeUnderATenthOfASecondIsDiscardedAndOneOfATenthIsScored)
{
    ShowNativeSegment(8820);
    // At 22050 Hz a tenth of a second is 2205 samples, the shortest take that is scored; 2000
    // samples are about 91 ms. The last case repeats the short take after a scored one, so the
    // earlier analysis and pane data have to be cleared away.
    const struct {
        int samples;
        bool scored;
    } cases[] = {{2000, false}, {2205, true}, {2000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const size_t framesTold = Commands(frame, ID_TAKE_SCORED);
        const size_t notifyTold = Commands(notify, ID_TAKE_SCORED);
        // Any value other than 0 will do: it makes a meter that was never touched differ from one
        // set back to 0.
        sound->GetMeter()->SetScore(77);
        // Two thirds voiced and the rest hiss, by subtraction so that rounding loses no sample:
        // 2000 becomes 1333 + 667.
        Take(Speech(200, c.samples * 2 / 3, c.samples - c.samples * 2 / 3));
        // Both windows are told of each take, even a discarded one, so a listener has to ask for
        // the state to learn whether it was scored.
        EXPECT_EQ(Commands(frame, ID_TAKE_SCORED), framesTold + 1);
        EXPECT_EQ(Commands(notify, ID_TAKE_SCORED), notifyTold + 1);
        EXPECT_EQ(sound->IsScored(), c.scored);
        if (!c.scored) {
            EXPECT_FALSE(sound->HasTake());
        }
        EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_GET_STATE_B), c.scored ? 1 : 0);
        if (c.scored) {
            EXPECT_TRUE(sound->GetLearnerPane()->HasData());
        }
        EXPECT_EQ(sound->Objects().learnerAnalysis != nullptr, c.scored);
        // The bool counts as 0 or 1, so a discarded take expects 0 whatever lastScore holds.
        EXPECT_EQ(sound->GetMeter()->GetScore(), sound->Objects().lastScore * c.scored);
        // State 4 is the play button's state while there is no take to play, and 0 its normal one.
        EXPECT_EQ(sound->GetButton(SoundWindow::kPlayTake)->GetState(), c.scored ? 0 : 4);
        if (c.scored) {
            // The score is the comparison of the two analyses, shown x 100.
            const double expected =
                ComputeComparisonScore(*sound->Objects().nativeAnalysis, *sound->Objects().learnerAnalysis);
            // The cast cuts off and doesn't round: 0.579 shows as 57.
            EXPECT_EQ(sound->GetMeter()->GetScore(), static_cast<int>(expected * 100));
        } else {
            EXPECT_EQ(sound->GetMeter()->GetScore(), 0);  // the needle back at 0
            EXPECT_FALSE(sound->Objects().learner->HasWave());
        }
    }
}

TEST_F(SoundWindowTest, WithoutANativeSoundATakeIsShownButScoresZero)
{
    // The learner's side is analysed and drawn without a native sound. Only the comparison lacks
    // its other half, so the score stays 0.
    Take(Speech(200, 8000, 2000));
    EXPECT_TRUE(sound->IsScored());
    EXPECT_TRUE(sound->GetLearnerPane()->HasData());
    EXPECT_NE(sound->Objects().learnerAnalysis, nullptr);
    EXPECT_EQ(sound->GetMeter()->GetScore(), 0);
}

TEST_F(SoundWindowTest, HoldingTheRecordButtonRecordsATakeThatIsScoredOnRelease)
{
    const auto input = Speech(150, 11025, 4410);
    std::vector<BYTE> bytes(input.size() * 2);
    std::memcpy(bytes.data(), input.data(), bytes.size());
    device.SetInputSamples(MakePcmFormat(22050, 16), bytes);
    Command(ID_RECORD_DOWN);
    EXPECT_TRUE(sound->IsRecording());
    // The record button has state 8 while it is held, and goes back to 0 on release, before the
    // take itself has been processed.
    EXPECT_EQ(sound->GetButton(SoundWindow::kRecord)->GetState(), 8);
    EXPECT_EQ(GetSoundDeviceState(), 2);
    platform::AdvanceTime(600);
    Command(ID_RECORD_UP);
    EXPECT_FALSE(sound->IsRecording());
    EXPECT_EQ(sound->GetButton(SoundWindow::kRecord)->GetState(), 0);
    platform::PumpMessages();
    EXPECT_TRUE(sound->HasTake());
    EXPECT_TRUE(sound->IsScored());
    EXPECT_EQ(Commands(frame, ID_TAKE_SCORED), 1u);
    const CWave* take = sound->Objects().learner->GetWave();
    ASSERT_NE(take, nullptr);
    // That is 13230 samples, fewer than the 15435 the device was given, so the length follows the
    // hold time and not the input.
    EXPECT_EQ(take->GetSampleCount(), 22050 * 600 / 1000);
    // Trimmed to its spoken part: the silence after the input is left outside the marks.
    EXPECT_LT(take->GetEndMark(), take->GetSampleCount() - 1);
}

TEST_F(SoundWindowTest, APressWhileASoundPlaysStopsItAndRecordsNothing)
{
    // One second long, so that the sound is still playing when the record button is pressed.
    ShowNativeSegment(22050);
    // The helper let the segment play to its end, so it is started again to make the device busy.
    sound->Objects().native->Play();
    ASSERT_EQ(GetSoundDeviceState(), 1);
    Command(ID_RECORD_DOWN);
    EXPECT_EQ(GetSoundDeviceState(), 0);
    EXPECT_FALSE(sound->IsRecording());
    // The release still arrives after a press that recorded nothing, and has to pass without
    // making a take or telling the frame of one.
    Command(ID_RECORD_UP);
    platform::PumpMessages();
    EXPECT_FALSE(sound->HasTake());
    EXPECT_EQ(Commands(frame, ID_TAKE_SCORED), 0u);
}

TEST_F(SoundWindowTest, ComparePlaysNativeTakeNativeWith250msPauses)
{
    ShowNativeSegment(4410);
    Record(Speech(220, 6000, 3000), 300);
    // Showing the segment may already have sent this command, so the test compares with the count
    // taken here.
    const size_t ended = Commands(notify, ID_LESSON_STOP_ACTIVITY);
    device.ClearPlayed();
    Command(ID_COMPARE_PLAY);
    EXPECT_EQ(sound->GetCompareStep(), 1);
    // The whole sequence takes 200 + 250 + 300 + 250 + 200 = 1200 ms, well inside this time.
    platform::AdvanceTime(3000);
    const auto& played = device.Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].bytes.size(), 4410u);  // the native segment
    EXPECT_EQ(LengthMs(played[1]), 300u);      // the take
    // The third sound is the native segment again, byte for byte.
    EXPECT_EQ(played[2].bytes, played[0].bytes);
    for (size_t k = 1; k < 3; ++k)
        EXPECT_EQ(played[k].startMs - (played[k - 1].startMs + LengthMs(played[k - 1])), 250u) << k;
    EXPECT_EQ(sound->GetCompareStep(), 0);
    // A scored take's playback end is told, and the compare button shows again.
    EXPECT_EQ(Commands(notify, ID_SCORED_PLAYBACK_DONE), 1u);
    // One command for each of the three sounds that ended, while the scored playback's end is told
    // once for the whole sequence.
    EXPECT_EQ(Commands(notify, ID_LESSON_STOP_ACTIVITY), ended + 3);
    EXPECT_EQ(sound->GetButton(SoundWindow::kPlayTake)->GetState(), 0);
}

TEST_F(SoundWindowTest, AStopInAPauseCancelsTheRestOfTheComparison)
{
    ShowNativeSegment(4410);
    Record(Speech(220, 6000, 3000), 300);
    for (bool asMessage : {false, true}) {  // the stop command, or the frame's message of its number
        SCOPED_TRACE(asMessage);
        device.ClearPlayed();
        Command(ID_COMPARE_PLAY);
        // The native segment's 4410 samples last 200 ms, so 100 ms more lie inside the 250 ms
        // pause. The device is idle then, and the stop has to cancel the waiting step, not a
        // sound.
        platform::AdvanceTime(200 + 100);  // the native sound has ended; the pause runs
        ASSERT_EQ(device.Played().size(), 1u);
        if (asMessage)
            sound->SendMessage(ID_SOUND_STOP);
        else
            Command(ID_SOUND_STOP);
        EXPECT_EQ(sound->GetCompareStep(), 0);
        // Enough for the take and the second native sound, had either still been due.
        platform::AdvanceTime(3000);
        EXPECT_EQ(device.Played().size(), 1u);
    }
}

TEST_F(SoundWindowTest, CompareWithoutANativeSoundPlaysTheTakeAloneAndABusyCompareStops)
{
    // 4410 samples, or 200 ms. With no native sound there is no sequence to step through, so the
    // compare step stays 0 although the device is playing.
    Take(Speech(220, 3000, 1410));
    Command(ID_COMPARE_PLAY);
    EXPECT_EQ(sound->GetCompareStep(), 0);
    ASSERT_EQ(GetSoundDeviceState(), 1);
    Command(ID_COMPARE_PLAY);  // busy: stops
    EXPECT_EQ(GetSoundDeviceState(), 0);
    platform::AdvanceTime(3000);
    ASSERT_EQ(device.Played().size(), 1u);
    // The flag marks a sound cut short by the stop, as opposed to one that ran to its end.
    EXPECT_TRUE(device.Played()[0].reset);
}

TEST_F(SoundWindowTest, ARangeInAPanePlaysThatFractionOfTheSpeakersRecording)
{
    ShowNativeSegment(8820);
    Take(Speech(220, 6000, 2820));
    const float range[2] = {0.25f, 0.75f};
    // Panes 0 and 8 play the native segment and panes 1 and 9 the take. The sample width tells the
    // two apart: the native sound has 8 bits, the take 16.
    const struct {
        int pane;
        size_t bytes;  // of the recording played
        WORD bits;
    } cases[] = {{0, 8820, 8}, {8, 8820, 8}, {1, 8820 * 2, 16}, {9, 8820 * 2, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        device.ClearPlayed();
        EXPECT_EQ(sound->SendMessage(WM_GRAPH_RANGE_SELECTED, c.pane, reinterpret_cast<LPARAM>(range)), 1);
        platform::AdvanceTime(1000);
        ASSERT_EQ(device.Played().size(), 1u);
        EXPECT_EQ(device.Played()[0].format.wBitsPerSample, c.bits);
        // From 0.25 to 0.75 is half the recording: 4410 bytes of the native sound or 8820 of the
        // take. The tolerance is two samples, 2 bytes at 8 bits and 4 at 16, for rounding at both
        // ends.
        EXPECT_NEAR(static_cast<double>(device.Played()[0].bytes.size()), c.bytes / 2.0, 2.0 * c.bits / 8);
    }
    // Panes 4 and 5 and roles 8 and 12 have no sound.
    device.ClearPlayed();
    // -1 for both ends means that no range is chosen, so the pane's whole sound is asked for.
    const float none[2] = {-1.0f, -1.0f};
    EXPECT_EQ(sound->SendMessage(WM_GRAPH_RANGE_SELECTED, 4, reinterpret_cast<LPARAM>(none)), 0);
    sound->PlayRole(8);
    sound->PlayRole(12);
    platform::AdvanceTime(1000);
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(SoundWindowTest, AListeningAidIsMadeFromTheAnalysisOnceAndNeedsOne)
{
    const float none[2] = {-1.0f, -1.0f};
    // Without a take there is no analysis to make the sound from, so the request answers 0; after
    // the take below the same request answers 1.
    EXPECT_EQ(sound->SendMessage(WM_GRAPH_RANGE_SELECTED, 3, reinterpret_cast<LPARAM>(none)), 0);
    Take(Speech(220, 8000, 2000));
    EXPECT_EQ(sound->SendMessage(WM_GRAPH_RANGE_SELECTED, 3, reinterpret_cast<LPARAM>(none)), 1);
    const CWave* hum = sound->Objects().learnerSide[0]->GetWave();
    ASSERT_NE(hum, nullptr);
    // Lets the first sound end, because a play request during a sound would stop it and start
    // nothing.
    platform::AdvanceTime(3000);
    sound->PlayRole(5);
    // The same address as before shows that the second request used the wave already made and
    // didn't build another.
    EXPECT_EQ(sound->Objects().learnerSide[0]->GetWave(), hum);
    platform::AdvanceTime(3000);
    EXPECT_EQ(device.Played().size(), 2u);
}

TEST_F(SoundWindowTest, TheSameLayoutChangesNothingAndLayoutTwoGivesTheWordButtonTheSegmentCommand)
{
    Take(Speech(220, 8000, 2000));
    ASSERT_TRUE(sound->GetLearnerPane()->HasData());
    // Layout 0 is already in force, so asking for it again has to keep the take and the pane's
    // data, which a real change throws away.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SET_LAYOUT, 0, 0), 1);
    EXPECT_TRUE(sound->GetLearnerPane()->HasData());
    EXPECT_EQ(sound->GetButton(SoundWindow::kPlayTake)->GetState(), 0);
    sound->GetButton(SoundWindow::kWord)->Click();
    EXPECT_EQ(Commands(frame, ID_PLAY_WORD_BUTTON), 1u);

    // A real change of layout empties the learner's pane and puts the play button back to state 4,
    // its state without a take.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SET_LAYOUT, 0, 2), 1);
    EXPECT_FALSE(sound->GetLearnerPane()->HasData());
    EXPECT_EQ(sound->GetButton(SoundWindow::kPlayTake)->GetState(), 4);
    // The click goes straight to the button object, so it works although layout 2 hides this
    // button, and it now sends the segment's command.
    sound->GetButton(SoundWindow::kWord)->Click();
    EXPECT_EQ(Commands(frame, ID_PLAY_SEGMENT_BUTTON), 1u);
    // Layout 2 puts the current-segment button in the current-word button's place.
    RECT segment;
    sound->GetButton(SoundWindow::kSegment)->GetWindowRect(&segment);
    RECT word;
    sound->GetButton(SoundWindow::kWord)->GetWindowRect(&word);
    EXPECT_EQ(segment.top, word.top);
    EXPECT_FALSE(sound->GetButton(SoundWindow::kWord)->IsWindowVisible());
    RECT meter;
    sound->GetMeter()->GetWindowRect(&meter);
    EXPECT_EQ(meter.right - meter.left, 0);  // the meter is emptied

    // Layout 3 leaves the native pane alone on the full width; the learner's pane and the record
    // button are hidden.
    sound->SendMessage(WM_SOUNDWINDOW_SET_LAYOUT, 0, 3);
    RECT client;
    sound->GetClientRect(&client);
    RECT pane;
    sound->GetNativePane()->GetWindowRect(&pane);
    EXPECT_EQ(pane.right - pane.left, client.right);
    EXPECT_FALSE(sound->GetLearnerPane()->IsWindowVisible());
    EXPECT_FALSE(sound->GetButton(SoundWindow::kRecord)->IsWindowVisible());
}

TEST_F(SoundWindowTest, TheGraphMenuChecksTheCurrentKindAndItsVowelItemShowsTheVowels)
{
    // The choice is queued before the menu opens, because the command below shows the menu and
    // needs its answer there and then.
    platform::DialogScript::AddMenuChoice(ID_GRAPH_KIND_VOWELS);
    Command(ID_GRAPH_OPTIONS);
    ASSERT_EQ(platform::DialogScript::ShownMenus().size(), 1u);
    EXPECT_EQ(sound->menuItems, 7);
    // Read while the menu was opening, so it shows the kind before the choice took effect.
    EXPECT_EQ(sound->checkedItems, std::vector<UINT>{ID_GRAPH_KIND_NONE});
    // The menu opens at a fixed point of the window's client area, while the script notes screen
    // coordinates.
    POINT at{35, 200};
    sound->ClientToScreen(&at);
    EXPECT_EQ(platform::DialogScript::ShownMenus()[0].point.x, at.x);
    EXPECT_EQ(platform::DialogScript::ShownMenus()[0].point.y, at.y);
    // The chosen item's command is looked for only after the queue is pumped; the graphs then take
    // the place of the meter.
    platform::PumpMessages();
    EXPECT_EQ(sound->GetGraphKind(), 4);
    EXPECT_EQ(sound->GetGraphs()->GetMode(), 4);
    EXPECT_TRUE(sound->GetGraphs()->IsWindowVisible());
    EXPECT_FALSE(sound->GetMeter()->IsWindowVisible());

    const struct {
        UINT command;
        int kind;
    } kinds[] = {
        {ID_GRAPH_KIND_PITCH, 1}, {ID_GRAPH_KIND_EMPTY, 2}, {ID_GRAPH_KIND_FRICATIVES, 3}, {ID_GRAPH_KIND_NONE, -1}};
    for (const auto& k : kinds) {
        Command(k.command);
        EXPECT_EQ(sound->GetGraphKind(), k.kind) << k.command;
        // No choice is queued this time: the menu is opened only so that the probe can read its
        // marks.
        Command(ID_GRAPH_OPTIONS);  // the menu checks the kind now shown (none for kind 2)
        EXPECT_EQ(sound->checkedItems.size(), k.kind == 2 ? 0u : 1u) << k.command;
        // EXPECT doesn't end the test, so an unexpectedly empty list has to be kept from being
        // indexed.
        if (k.kind != 2 && !sound->checkedItems.empty()) {
            EXPECT_EQ(sound->checkedItems[0], k.command);
        }
        EXPECT_EQ(sound->GetGraphs()->GetMode(), k.kind) << k.command;
        // Kind -1 is no graph, so the graph window is hidden for it and shown for the others, kind
        // 2 included.
        EXPECT_EQ(sound->GetGraphs()->IsWindowVisible(), k.kind != -1) << k.command;
    }
}

TEST_F(SoundWindowTest, ATakeSavedWith5726IsReadBySoxiAndLoadedBackSampleForSample)
{
    const std::string path = dir.Path() + "/take.wav";
    // Saving before there is a take answers 0. wParam 1 names the learner's side and 0 the native
    // speaker's, for saving and loading alike.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SAVE_RECORDING, 1, reinterpret_cast<LPARAM>(path.c_str())), 0);
    const auto samples = Speech(220, 8000, 3025);
    Take(samples);
    ASSERT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SAVE_RECORDING, 1, reinterpret_cast<LPARAM>(path.c_str())), 1);
    // A take that cannot be written answers 0.
    const std::string nowhere = dir.Path() + "/missing/take.wav";
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SAVE_RECORDING, 1, reinterpret_cast<LPARAM>(nowhere.c_str())), 0);

    ASSERT_TRUE(soundtest::HaveTool("soxi")) << "scripts/setup.sh installs sox";
    // Runs soxi through the shell with the path in single quotes and returns its output with the
    // newline, which is why the expected texts end in one. If the pipe can't be opened the result
    // is empty and the comparison fails.
    const auto soxi = [&](const char* option) {
        std::string out;
        FILE* pipe = popen(("soxi " + std::string(option) + " '" + path + "'").c_str(), "r");
        char buffer[64] = {};
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        if (pipe)
            pclose(pipe);
        return out;
    };
    EXPECT_EQ(soxi("-r"), "22050\n");
    EXPECT_EQ(soxi("-s"), std::to_string(samples.size()) + "\n");
    EXPECT_EQ(soxi("-b"), "16\n");

    // Clears the take from memory, so the samples compared below can only come from the file.
    sound->SendMessage(WM_SOUNDWINDOW_STOP_ALL, 1, 0);
    ASSERT_FALSE(sound->Objects().learner->HasWave());
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_LOAD_RECORDING, 1, reinterpret_cast<LPARAM>(path.c_str())), 1);
    ASSERT_TRUE(sound->Objects().learner->HasWave());
    EXPECT_EQ(soundtest::Samples16(*sound->Objects().learner->GetWave()), samples);
    EXPECT_TRUE(sound->HasTake());
    EXPECT_TRUE(sound->GetLearnerPane()->HasData());

    // Loaded as the native speaker's: shown as a segment.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_LOAD_RECORDING, 0, reinterpret_cast<LPARAM>(path.c_str())), 1);
    // Play kind 2 is the same answer a segment from a sound set gives.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_GET_PLAY_KIND), 2);
    EXPECT_EQ(soundtest::Samples16(*sound->Objects().native->GetWave()), samples);
    // A file that cannot be read changes nothing.
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_LOAD_RECORDING, 1, reinterpret_cast<LPARAM>(nowhere.c_str())), 1);
    // The load above answers 1 even for an unreadable file, so the samples and not the answer show
    // that the old take was kept.
    EXPECT_EQ(soundtest::Samples16(*sound->Objects().learner->GetWave()), samples);
}

TEST_F(SoundWindowTest, NativeSegmentsAreSavedFromTheSoundSet)
{
    ShowNativeSegment(4410);
    SoundRangeRecord range{};
    const std::string path = dir.Path() + "/segment.wav";
    // The record holds the path in a fixed array; snprintf cuts a longer one off and always ends
    // it with a zero.
    std::snprintf(range.path, sizeof range.path, "%s", path.c_str());
    // Both ends are included, so 0 to 0 is one segment and the file holds its 4410 samples.
    range.firstSegment = 0;
    range.lastSegment = 0;
    ASSERT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SAVE_RECORDING, 0, reinterpret_cast<LPARAM>(&range)), 1);
    std::unique_ptr<CWave> saved = WaveFile().ReadWave(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetSampleCount(), 4410);
    range.firstSegment = range.lastSegment = 5;  // no such segment
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_SAVE_RECORDING, 0, reinterpret_cast<LPARAM>(&range)), 0);
}

TEST_F(SoundWindowTest, StopAllKeepsAShownSegmentUnlessAskedAndOtherwiseClearsEverything)
{
    ShowNativeSegment(4410);
    Record(Speech(220, 6000, 3000), 300);
    // With wParam 0 a shown segment, the take and the pane data stay.
    sound->SendMessage(WM_SOUNDWINDOW_STOP_ALL, 0, 0);
    EXPECT_TRUE(sound->Objects().native->HasWave());
    EXPECT_TRUE(sound->HasTake());
    EXPECT_TRUE(sound->GetLearnerPane()->HasData());

    // With wParam 1 the waves, the native analysis, the pane data, the play kind and the score all
    // go back to the state without sounds.
    sound->SendMessage(WM_SOUNDWINDOW_STOP_ALL, 1, 0);
    EXPECT_FALSE(sound->Objects().native->HasWave());
    EXPECT_FALSE(sound->Objects().learner->HasWave());
    EXPECT_EQ(sound->Objects().nativeAnalysis, nullptr);
    EXPECT_FALSE(sound->HasTake());
    EXPECT_FALSE(sound->GetNativePane()->HasData());
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_GET_PLAY_KIND), 0);
    EXPECT_EQ(sound->GetMeter()->GetScore(), 0);
}

TEST_F(SoundWindowTest, TheSmallMessagesAnswerWhatTheWindowHolds)
{
    // For these messages lParam is the address of a variable that the window fills in, and the
    // answer doesn't come back as the return value.
    HWND graphs;
    sound->SendMessage(WM_SOUNDWINDOW_GET_GRAPH, 0, reinterpret_cast<LPARAM>(&graphs));
    EXPECT_EQ(graphs, sound->GetGraphs()->m_hWnd);
    HWND meter;
    sound->SendMessage(WM_SOUNDWINDOW_GET_METER, 0, reinterpret_cast<LPARAM>(&meter));
    EXPECT_EQ(meter, sound->GetMeter()->m_hWnd);
    RECT client{};
    sound->SendMessage(WM_SOUNDWINDOW_GET_CLIENT_RECT, 0, reinterpret_cast<LPARAM>(&client));
    // The size set by MoveAndLayout in SetUp.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 560);
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_TAKE_FORMAT), 1);  // compare mode after creation
    Command(ID_TOGGLE_COMPARE_MODE);
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_TAKE_FORMAT), 0);
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_GET_ZERO), 0);
    EXPECT_EQ(sound->SendMessage(WM_SOUNDWINDOW_REPLAY_NATIVE), 0);  // nothing to replay

    // lParam tells whether the current word has a sound: 0 puts the word button in state 4, 1
    // brings it back to 0.
    sound->SendMessage(WM_SOUND_WORD_SOUND_STATE, 0, 0);
    EXPECT_EQ(sound->GetButton(SoundWindow::kWord)->GetState(), 4);
    sound->SendMessage(WM_SOUND_WORD_SOUND_STATE, 0, 1);
    EXPECT_EQ(sound->GetButton(SoundWindow::kWord)->GetState(), 0);

    // Help isn't shown by the window itself: it sends message 1478 to the frame, which is on the
    // frame's watch list for this reason.
    Command(ID_SOUND_HELP);
    ASSERT_EQ(Of(1478).size(), 1u);
    sound->GetButton(SoundWindow::kSlow)->Click();
    // Searches the shared log for the first such message, and the check for end() comes before the
    // iterator is read.
    const auto slow =
        std::find_if(log.begin(), log.end(), [](const auto& s) { return s.message == WM_SET_SLOW_SOUND; });
    ASSERT_NE(slow, log.end());
    EXPECT_EQ(slow->lParam, 8);

    sound->SendMessage(WM_SOUNDWINDOW_SET_BACKGROUND, 0, RGB(10, 20, 30));
    // Leaves graph kind 0, in which the graphs are shown together, and the graph window still has
    // the sound window as its parent.
    sound->SendMessage(WM_SOUNDWINDOW_ADOPT_CHILDREN, 1, 1);
    EXPECT_EQ(sound->GetGraphKind(), 0);
    EXPECT_EQ(sound->GetGraphs()->GetParent(), sound.get());
}

TEST_F(SoundWindowTest, TheWindowIsMadeByItsClassNameAsTheFrameDoes)
{
    // The class is looked up by its name in the MFC runtime class list, so the name has to stay
    // registered as it is written here. The caller owns the new object and deletes it; no window
    // is created for it.
    CObject* made = CRuntimeClass::CreateObject("SoundWindow");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<SoundWindow*>(made), nullptr);
    EXPECT_NE(dynamic_cast<SoundWindowPlacement*>(made), nullptr);
    delete made;
}

TEST_F(SoundWindowTest, AScoredTakeTheMeterAndTheGraphsRenderToPng)
{
    ShowNativeSegment(8820);
    Take(Speech(200, 6000, 2820));
    ASSERT_TRUE(sound->IsScored());
    // The pictures go to the build folder, where they can be looked at after the run. The test
    // compares no pixels.
    const std::filesystem::path out = std::filesystem::path(MT_BINARY_DIR) / "tests" / "sound";
    std::filesystem::create_directories(out);
    soundtest::WriteTreePng(sound.get(), (out / "sound_window_meter.png").string());
    const struct {
        UINT command;
        int kind;
        const char* name;
    } kinds[] = {{ID_GRAPH_KIND_PITCH, 1, "pitch"}, {ID_GRAPH_KIND_FRICATIVES, 3, "fricatives"}};
    for (const auto& k : kinds) {
        Command(k.command);
        platform::AdvanceTime(200);
        EXPECT_TRUE(sound->GetGraphs()->IsWindowVisible());
        soundtest::WriteTreePng(sound.get(), (out / (std::string("sound_window_") + k.name + ".png")).string());
    }
    // Switches to mode 0 after the single graphs, and pane 3 has to hold data there too.
    sound->SendMessage(WM_SOUNDWINDOW_ADOPT_CHILDREN, 1, 1);
    EXPECT_EQ(sound->GetGraphs()->GetMode(), 0);
    EXPECT_TRUE(sound->GetGraphs()->PaneById(3)->HasData());
    soundtest::WriteTreePng(sound.get(), (out / "sound_window_all_graphs.png").string());
    EXPECT_TRUE(std::filesystem::exists(out / "sound_window_all_graphs.png"));
}

}  // namespace

// ---- The bands beside the button column ----

class SoundWindowColumn : public SoundWindowTest, public ::testing::WithParamInterface<SIZE> {};

// The bands and the graphs start right of the column of record, play-take, current-segment and
// current-word buttons and hold two of them each, whatever the pictures' size: with the program's
// pictures the native graph used to lie over the segment and word buttons.
TEST_P(SoundWindowColumn, TheBandsStandClearOfTheButtonColumn)
{
    // The size of the button pictures, the one thing that differs between the runs.
    const SIZE size = GetParam();
    std::vector<bmpwriter::Colour> colours(16);
    colours[1] = {90, 90, 200};
    for (const char* name :
         {"ID_BTN_STY_CURSEG", "ID_BTN_STY_CURWORD", "ID_BTN_SndPal_Record", "ID_BTN_SndPal_PlayUser"})
        for (const char* state : {"_RES", "_SEL", "_DIS", "_CHK"}) {
            // Each pixel is colour 1, as only the size matters. Four buttons with four states each
            // make 16 files.
            bmpwriter::Picture p(size.cx, size.cy, 8, colours, [](int, int) { return 1u; });
            bmpwriter::WriteFile(folder / (std::string("KestrelBitmaps/") + name + state + ".BMP"),
                                 bmpwriter::Encode(p));
        }
    // SetUp has already built a window with the pictures there were before, so the shared image
    // state is dropped and a second window is made to pick up the new ones.
    Image::ResetSharedState();
    auto wide = std::make_unique<ProbedSoundWindow>();
    ASSERT_TRUE(wide->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "SoundWindow", WS_CHILD | WS_VISIBLE,
                               RECT{0, 0, 0, 0}, frame->m_hWnd, 1002));
    ASSERT_EQ(wide->SendMessage(WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(frame->m_hWnd.id)), 1);
    wide->MoveAndLayout(0, 0, 400, 560, true);
    // Shows the graph window, so that it counts among the visible bands below.
    wide->SendMessage(WM_COMMAND, ID_GRAPH_KIND_EMPTY, 0);
    std::vector<RECT> bands;
    for (CWnd* band : {static_cast<CWnd*>(wide->GetLearnerPane()), static_cast<CWnd*>(wide->GetNativePane()),
                       static_cast<CWnd*>(wide->GetGraphs()), static_cast<CWnd*>(wide->GetMeter())}) {
        RECT r;
        band->GetWindowRect(&r);
        // Looks at the band's own visible style, which doesn't depend on its parents, and leaves
        // out bands of no width because they can't cover anything.
        if ((band->GetStyle() & WS_VISIBLE) && r.right > r.left)
            bands.push_back(r);
    }
    // Without this the overlap checks would pass with nothing to compare.
    ASSERT_GE(bands.size(), 3u);
    for (SoundWindow::Button b :
         {SoundWindow::kRecord, SoundWindow::kPlayTake, SoundWindow::kSegment, SoundWindow::kWord}) {
        RECT button;
        wide->GetButton(b)->GetWindowRect(&button);
        // Shows that the button took its size from the picture just written; otherwise the run
        // would test the wrong column width.
        ASSERT_EQ(button.right - button.left, size.cx) << b;
        for (const RECT& band : bands) {
            // IntersectRect answers non-zero only when the two share some area, so a band may
            // touch a button's edge.
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &button, &band)) << b;
        }
    }
    // Narrow pictures keep the places the bands were drawn for.
    if (size.cx <= 28) {
        // Moved from screen to frame coordinates, which are also the window's own, since it lies
        // at 0, 0 in the frame.
        RECT learner;
        wide->GetLearnerPane()->GetWindowRect(&learner);
        frame->ScreenToClient(&learner);
        EXPECT_EQ(learner, (RECT{37, 21, 373, 54}));
    }
}

// Only the 20 pixel wide pictures reach the check of the fixed places; 51 and 60 make the bands
// move to the right.
INSTANTIATE_TEST_SUITE_P(Pictures, SoundWindowColumn, ::testing::Values(SIZE{20, 14}, SIZE{51, 20}, SIZE{60, 24}));
