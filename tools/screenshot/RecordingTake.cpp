// The scripted take of the screenshot tool: play, listen, hold the record button, wait for the score.
#include "tools/screenshot/RecordingTake.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/qt/WidgetBridge.h"
#include "screens/MMSoundView.h"
#include "shell/FrameServices.h"
#include "shell/ScreenView.h"
#include "messages/SoundMessages.h"
#include "sound/SoundPalette.h"
#include "sound/SoundWindow.h"
#include "sound/graphs/CompareMeter.h"

#include <QWidget>

#include <cstring>

namespace {

constexpr int kRecordingView = 7;
constexpr UINT kPlaySegment = 1403;
// Time limits for single phases, in milliseconds of the program's clock. Passing the play or score
// limit fails the take; passing the introduction limit only ends the wait.
constexpr uint64_t kPlayLimitMs = 20000;
constexpr uint64_t kScoreLimitMs = 5000;
constexpr uint64_t kIntroductionLimitMs = 10000;

// Null unless view 7 is current and its window really is an MMSoundView; Advance turns that into a
// failure, MeterPlace into false.
MMSoundView* RecordingScreen(FrameServices& frame)
{
    if (frame.GetCurrentViewId() != kRecordingView || !frame.GetCurrentScreen())
        return nullptr;
    return dynamic_cast<MMSoundView*>(frame.GetCurrentScreen()->GetScreenWindow());
}

}  // namespace

RecordingTake::RecordingTake(int holdMs, const char* setting) : mHoldMs(holdMs)
{
    // Only the exact word "virtual" installs the device. From then on a non-null mAudio also tells
    // the other methods which kind of device is in use.
    if (setting && std::strcmp(setting, "virtual") == 0) {
        mAudio = std::make_unique<platform::audio::VirtualAudioDevice>();
        platform::audio::SetAudioDevice(mAudio.get());
    }
}

RecordingTake::~RecordingTake()
{
    // The program must let go of the device before mAudio is freed, which happens after this body.
    if (mAudio)
        platform::audio::SetAudioDevice(nullptr);
}

// Ends the take for good. The text also makes later calls of Advance answer Failed, as the
// finished phase looks at mFailure.
RecordingTake::Step RecordingTake::Fail(const std::string& why)
{
    mFailure = why;
    mPhase = Phase::Finished;
    return Step::Failed;
}

// A state machine that never blocks: each call looks at the present phase, moves on by one phase
// at most and returns. The order is Play, Listen, Hold, Score, Finished, and every move up to
// Score restarts mPhaseStart, so `elapsed` counts from the start of the phase and not of the take.
RecordingTake::Step RecordingTake::Advance(FrameServices& frame)
{
    MMSoundView* screen = RecordingScreen(frame);
    if (!screen)
        return Fail("the recording screen (view 7) is not shown");
    const uint64_t now = platform::Clock::NowMs();
    // The clock starts at the first call and not in the constructor, so time spent before it does
    // not count against the introduction limit.
    if (!mStarted) {
        mStarted = true;
        mPhaseStart = now;
    }
    const uint64_t elapsed = now - mPhaseStart;
    switch (mPhase) {
    case Phase::Play:
        // The screen's introduction comes first (its popup's modal loop disables the main window),
        // and its end would stop a segment already playing: the take waits until it is done.
        if ((!screen->IsIntroductionDone() || !frame.FrameWindow()->IsWindowEnabled()) &&
            elapsed < kIntroductionLimitMs)
            return Step::Waiting;
        screen->SendMessage(WM_COMMAND, kPlaySegment, 0);
        mPhase = Phase::Listen;
        mPhaseStart = now;
        return Step::Waiting;
    case Phase::Listen: {
        // Played sets this to Failed only when a message box came up. Otherwise a false result
        // means not finished yet, and the play limit decides between waiting and failing.
        Step failed = Step::Waiting;
        if (!Played(failed))
            return failed == Step::Failed   ? failed
                   : elapsed > kPlayLimitMs ? Fail("the current segment did not play")
                                            : Step::Waiting;
        // On the virtual device, what the native speaker said is what the microphone hears.
        if (mAudio) {
            // back() needs at least one sound; on the virtual device Played returns true only when
            // there is one.
            const platform::audio::PlayedSound& played = mAudio->Played().back();
            mAudio->SetInputSamples(played.format, played.bytes);
        }
        screen->SendMessage(WM_COMMAND, ID_RECORD_DOWN, 0);
        mPhase = Phase::Hold;
        mPhaseStart = now;
        return Step::Waiting;
    }
    case Phase::Hold:
        if (!platform::MessageBoxScript::Shown().empty())
            return Fail("the program reported: " + platform::MessageBoxScript::Shown().back().text);
        // The button is released at the first call after the time is up: with a hold of 3000 begun
        // at 10000, that is the first call at 13000 or later. mHoldMs must not be negative, as the
        // cast would turn it into a huge wait.
        if (elapsed < static_cast<uint64_t>(mHoldMs))
            return Step::Waiting;
        screen->SendMessage(WM_COMMAND, ID_RECORD_UP, 0);
        mPhase = Phase::Score;
        mPhaseStart = now;
        return Step::Waiting;
    case Phase::Score: {
        auto* sound = dynamic_cast<SoundWindow*>(CWnd::FromHandle(frame.GetSoundWindow()));
        // The score is looked for before the limit, so one that is there at a late call still
        // counts.
        if (sound && sound->IsScored()) {
            mPhase = Phase::Finished;
            return Step::Done;
        }
        return elapsed > kScoreLimitMs ? Fail("the take was not scored") : Step::Waiting;
    }
    case Phase::Finished: break;
    }
    return mFailure.empty() ? Step::Done : Step::Failed;
}

bool RecordingTake::Played(Step& failed)
{
    if (!platform::MessageBoxScript::Shown().empty()) {
        failed = Fail("the program reported: " + platform::MessageBoxScript::Shown().back().text);
        return false;
    }
    const int state = GetSoundDeviceState();
    // The virtual device keeps a record of what it played, so a record together with state 0 is
    // enough, and the running state need not be caught by a call.
    if (mAudio)
        return state == 0 && !mAudio->Played().empty();
    // The play command may reach the sound window through a posted message: the playback must
    // have been seen running before its end counts.
    mSawPlaying = mSawPlaying || state == 1;
    // With states 0, 1, 1, 0 on four calls the answers are false, false, false, true; the first 0
    // does not count because nothing has been seen running.
    return mSawPlaying && state == 0;
}

// Fills `rect` with left, top, right and bottom, and leaves `rect` and `score` untouched when it
// returns false.
bool RecordingTake::MeterPlace(FrameServices& frame, long (&rect)[4], int& score) const
{
    MMSoundView* screen = RecordingScreen(frame);
    const HWND meter = screen ? screen->GetMeterWindow() : HWND();
    auto* window = meter ? CWnd::FromHandle(meter) : nullptr;
    auto* sound = dynamic_cast<SoundWindow*>(CWnd::FromHandle(frame.GetSoundWindow()));
    if (!window || !sound || !sound->GetMeter())
        return false;
    // The picture is the frame's widget: place the meter's widget within it.
    QWidget* frameWidget = platform::WidgetOf(frame.FrameWindow());
    QWidget* meterWidget = platform::WidgetOf(window);
    if (!frameWidget || !meterWidget)
        return false;
    // mapTo requires the frame's widget to be an ancestor of the meter's. An origin of (300, 200)
    // and a size of 120 by 80 give 300, 200, 420, 280.
    const QPoint origin = meterWidget->mapTo(frameWidget, QPoint(0, 0));
    rect[0] = origin.x();
    rect[1] = origin.y();
    rect[2] = origin.x() + meterWidget->width();
    rect[3] = origin.y() + meterWidget->height();
    score = sound->GetMeter()->GetScore();
    return true;
}
