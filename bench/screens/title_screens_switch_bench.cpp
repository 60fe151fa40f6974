// Switching to each title screen (text, reading, theater, full screen, zoom) on a 100,000-word title
// with the demo movie open in the video control, in the started program offscreen at a 1024 x 768
// client. One benchmark per screen; each iteration is kSwitches switches to that screen from another
// one. Counters per switch: "first_paint_ms", the time from the switch until its paints are done,
// split into "switch_ms" (the frame's switch: stopping, lending the windows, activation with its
// layout) and "paint_ms" (the messages and paints it queued); "layout_ms" is one more layout of the
// screen alone (its LayoutScreen), for the layout's share of the switch.
//
// BM_TitleOpenAndScreenPairs/words compares, in the same run, a title of that many words (100,000
// or 300,000) with the 1,000-word title, the yardstick: the two are opened in turn (kRounds times
// each) from the title selection, each open timed to its first screen, and after each open every
// ordered pair of the five screens is switched twice: once right after the switch before it, while
// the story's layout for that screen is still in steps ("before"), and once after the story's
// layout is whole, as when its idle steps have finished ("after"; the bench completes it at once).
// A switch the frame turns into another, as its full-screen and zoom modes do, counts for the pair
// it made; one it makes no switch of, none. It prints the medians and the ratios: "open_ratio"
// (the long title's median open over the yardstick's), "switch_ms" and "switch_ratio" (the median
// of all the long title's switches before the steps, and that over the yardstick's),
// "switch_after_ms" and "switch_after_ratio" (the same after the steps), and "worst_pair_ms" /
// "worst_pair_ratio" (the pair whose median is slowest before the steps, and the largest ratio of
// a pair's medians).
#include "bench/support/BenchProgram.h"
#include "bench/support/Median.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "screens/IntroPopupDlg.h"
#include "screens/KestrelView.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/StartedProgram.h"
#include "shell/dialogs/MediaLocationDlg.h"
#include "shell/resource.h"
#include "tests/screens/StartedProgramSupport.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"
#include "ui/story/StoryWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <utility>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWords = 100000;
constexpr int kYardstickWords = 1000;
constexpr int kWordsPerSegment = 12;
constexpr int kSwitches = 5;
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;
constexpr int kRounds = 4;
const std::array<int, 3> kTitleWords{kYardstickWords, 100000, 300000};
constexpr std::array<int, 5> kScreens{VIEW_TEXT, VIEW_READING, VIEW_THEATER, VIEW_FULL_SCREEN, VIEW_ZOOM};

std::unique_ptr<CKestrelApp> gApp;

// The file name of the title of `words` words.
std::string TitleName(int words)
{
    char name[16];
    std::snprintf(name, sizeof name, "BT%06d.QV6", words);
    return name;
}

// `words` words in segments of kWordsPerSegment, each with a meaning, a form and a grammar entry.
std::string Description(int words)
{
    std::ostringstream text;
    text << "version 3\nshort \"Bench\"\nname \"Bench\"\nlanguage \"French\"\ntarget \"English\"\n";
    for (int w = 0; w < words; ++w) {
        if (w % kWordsPerSegment == 0)
            text << "segment \"the translation of segment " << w / kWordsPerSegment << "\"\n";
        else
            text << "space\n";
        text << "word \"mot" << w << "\" meaning \"word " << w << "\" form \"[mot]\" gram \"noun, masculine\" 12\n";
        if (w % (kWordsPerSegment * 8) == kWordsPerSegment * 8 - 1)
            text << "para\n";
    }
    return text.str();
}

// A program folder with the built modules, INI files, pictures, the demo movie and its index, and
// the titles of kTitleWords words; removed at exit.
const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        const fs::path path = benchprogram::MakeFolder(
            "mt_title_screens_bench", MT_PROGRAM_DIR,
            {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "QVStyleSheet.ini", "KestrelBitmaps",
             "CfgData", "FE01DEMO.mov", "FE01DEMO.Su8", "FE01DEMO.QV6", "FE01DEMO.SN4", "FE01DEMO.in4", "FE01DEMO.sg4",
             "FE01DEMO.si4", "FE01DEMO.WSN", "FE01DEMO.sty"});
        for (const int words : kTitleWords)
            titlewriter::WriteTitleFile(titlewriter::ParseDescription(Description(words)),
                                        (path / TitleName(words)).string());
        return path.string();
    }();
    return folder;
}

// The program started on the bench title with the demo movie open, once for the run.
FrameServices* StartedFrame()
{
    if (gApp)
        return gApp->GetTitleSession().IsOpen() && gApp->GetMainFrame() ? &StartedProgram(*gApp).Frame() : nullptr;
    const std::string& folder = ProgramFolder();
    // The title has no sound: the media prompt is cancelled.
    FrameServices* frame = benchprogram::StartOnTitle(gApp, folder, TitleName(kWords));
    if (!frame)
        return nullptr;
    const std::string index = folder + "/FE01DEMO.Su8";
    const HWND video = frame->GetVideoControl();
    if (!video || ::SendMessage(video, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(index.c_str())) == 0)
        return nullptr;
    screentest::SetClient(*frame, kClientWidth, kClientHeight);
    return frame;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Opens the title in the folder from the title selection and shows the demo movie in the video
// control; the milliseconds to its first screen (the open and the messages and paints it queued),
// or -1.
double OpenTitle(FrameServices& frame, const std::string& name)
{
    const std::string path = ProgramFolder() + "/" + name;
    // From the title selection: closing the title before (saving the learner's state) is not
    // part of the open.
    StartedProgram(*gApp).ReturnToTitleSelection();
    platform::PumpMessages();
    const auto start = Clock::now();
    frame.GetTitleSession().Open(path);
    platform::PumpMessages();
    const double ms = MsSince(start);
    if (!gApp->GetTitleSession().IsOpen())
        return -1;
    const std::string index = ProgramFolder() + "/FE01DEMO.Su8";
    const HWND video = frame.GetVideoControl();
    if (video && ::SendMessage(video, WM_VIDEO_IS_OPEN, 0, 0) == 0)
        ::SendMessage(video, WM_VIDEO_OPEN_MOVIE, 0, reinterpret_cast<LPARAM>(index.c_str()));
    screentest::SetClient(frame, kClientWidth, kClientHeight);
    platform::PumpMessages();
    return ms;
}

void BM_SwitchToTitleScreen(benchmark::State& state)
{
    FrameServices* frame = StartedFrame();
    // Another benchmark may have left the demo title open, or the frame in its full-screen or zoom
    // mode; an open starts again on the bench title with no mode.
    if (!frame || OpenTitle(*frame, TitleName(kWords)) < 0) {
        state.SkipWithError("the program did not open the bench title with the demo movie");
        return;
    }
    const int view = static_cast<int>(state.range(0));
    const int from = view == VIEW_TEXT ? VIEW_READING : VIEW_TEXT;
    double switchMs = 0;
    double paintMs = 0;
    double layoutMs = 0;
    for (auto _ : state) {
        switchMs = paintMs = layoutMs = 0;
        for (int i = 0; i < kSwitches; ++i) {
            frame->SwitchView(from);
            platform::PumpMessages();
            const auto start = Clock::now();
            frame->SwitchView(view);
            const auto switched = Clock::now();
            platform::PumpMessages();
            switchMs += std::chrono::duration<double, std::milli>(switched - start).count();
            paintMs += MsSince(switched);
            auto* screen = dynamic_cast<CKestrelView*>(StartedProgram(*gApp).Window().GetActiveView());
            if (!screen || frame->GetCurrentViewId() != view) {
                state.SkipWithError("the frame did not switch to the screen");
                return;
            }
            const auto layoutStart = Clock::now();
            screen->LayoutScreen();
            layoutMs += MsSince(layoutStart);
            platform::PumpMessages();
        }
        state.SetIterationTime((switchMs + paintMs) / 1000.0);
    }
    state.counters["first_paint_ms"] = (switchMs + paintMs) / kSwitches;
    state.counters["switch_ms"] = switchMs / kSwitches;
    state.counters["paint_ms"] = paintMs / kSwitches;
    state.counters["layout_ms"] = layoutMs / kSwitches;
}

struct TitleTimes {
    std::vector<double> opens;
    std::vector<double> switches;
    std::vector<double> switchesAfter;
    std::map<std::pair<int, int>, std::vector<double>> pairs;
};

// The story window, wherever the screens have it.
StoryWindow* FindStory(CWnd* window)
{
    for (CWnd* child = window ? window->GetTopWindow() : nullptr; child; child = child->GetNextWindow()) {
        if (auto* story = dynamic_cast<StoryWindow*>(child); story && child->GetDlgCtrlID() == IDC_STORY_WINDOW)
            return story;
        if (StoryWindow* found = FindStory(child))
            return found;
    }
    return nullptr;
}

// Switches to `to`, timed to the end of the messages and paints it queued; the milliseconds, or -1
// when the frame stayed on the screen it was on. `whole`: the story's layout is made whole first,
// as its idle steps make it.
double TimedSwitch(FrameServices& frame, int from, int to, bool whole, std::pair<int, int>& shownPair)
{
    frame.SwitchView(from);
    platform::PumpMessages();
    if (whole) {
        if (StoryWindow* story = FindStory(&StartedProgram(*gApp).Window()))
            story->CompleteLayout();
        platform::PumpMessages();
    }
    const int before = frame.GetCurrentViewId();
    const auto start = Clock::now();
    frame.SwitchView(to);
    platform::PumpMessages();
    const double ms = MsSince(start);
    // The frame keeps the full-screen and zoom modes: asked for the theater or the reading screen
    // in one of them, it shows the mode's screen.
    const int shown = frame.GetCurrentViewId();
    shownPair = {before, shown};
    return shown == before ? -1 : ms;
}

void BM_TitleOpenAndScreenPairs(benchmark::State& state)
{
    FrameServices* frame = StartedFrame();
    if (!frame) {
        state.SkipWithError("the program did not open the bench title with the demo movie");
        return;
    }
    const int words = static_cast<int>(state.range(0));
    TitleTimes bench;
    TitleTimes yardstick;
    for (auto _ : state) {
        double total = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (TitleTimes* times : {&bench, &yardstick}) {
                const std::string name = TitleName(times == &bench ? words : kYardstickWords);
                const double open = OpenTitle(*frame, name);
                if (open < 0) {
                    state.SkipWithError(
                        ("the title did not open: " + name + " round " + std::to_string(round)).c_str());
                    return;
                }
                times->opens.push_back(open);
                total += open;
                for (int from : kScreens) {
                    for (int to : kScreens) {
                        if (from == to)
                            continue;
                        std::pair<int, int> pair;
                        const double ms = TimedSwitch(*frame, from, to, false, pair);
                        if (ms >= 0) {
                            times->switches.push_back(ms);
                            times->pairs[pair].push_back(ms);
                            total += ms;
                        }
                        const double after = TimedSwitch(*frame, from, to, true, pair);
                        if (after >= 0) {
                            times->switchesAfter.push_back(after);
                            total += after;
                        }
                    }
                }
            }
        }
        state.SetIterationTime(total / 1000.0);
    }
    if (bench.switches.empty() || yardstick.switches.empty() || bench.switchesAfter.empty() ||
        yardstick.switchesAfter.empty()) {
        state.SkipWithError("the frame made no switch");
        return;
    }
    using benchsupport::Median;
    double worstPair = 0;
    double worstPairRatio = 0;
    for (const auto& [pair, times] : bench.pairs) {
        const double median = Median(times);
        worstPair = std::max(worstPair, median);
        const double yardstickMedian = Median(yardstick.pairs[pair]);
        if (yardstickMedian > 0)
            worstPairRatio = std::max(worstPairRatio, median / yardstickMedian);
    }
    state.counters["words"] = words;
    state.counters["open_ms"] = Median(bench.opens);
    state.counters["yardstick_open_ms"] = Median(yardstick.opens);
    state.counters["open_ratio"] = Median(bench.opens) / Median(yardstick.opens);
    state.counters["switch_ms"] = Median(bench.switches);
    state.counters["yardstick_switch_ms"] = Median(yardstick.switches);
    state.counters["switch_ratio"] = Median(bench.switches) / Median(yardstick.switches);
    state.counters["switch_after_ms"] = Median(bench.switchesAfter);
    state.counters["yardstick_switch_after_ms"] = Median(yardstick.switchesAfter);
    state.counters["switch_after_ratio"] = Median(bench.switchesAfter) / Median(yardstick.switchesAfter);
    state.counters["worst_pair_ms"] = worstPair;
    state.counters["worst_pair_ratio"] = worstPairRatio;
}

BENCHMARK(BM_TitleOpenAndScreenPairs)
    ->ArgName("words")
    ->Arg(100000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_SwitchToTitleScreen)
    ->ArgName("view")
    ->Arg(VIEW_TEXT)
    ->Arg(VIEW_READING)
    ->Arg(VIEW_THEATER)
    ->Arg(VIEW_FULL_SCREEN)
    ->Arg(VIEW_ZOOM)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchprogram::Stop(gApp);
    return 0;
}
