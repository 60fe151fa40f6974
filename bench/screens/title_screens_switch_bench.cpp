// Switching to each title screen (text, reading, theater, full screen, zoom) on a 100,000-word title
// with the demo movie open in the video control, in the started program offscreen at a 1024 x 768
// client. One benchmark per screen; each iteration is kSwitches switches to that screen from another
// one. Counters per switch: "first_paint_ms", the time from the switch until its paints are done,
// split into "switch_ms" (the frame's switch: stopping, lending the windows, activation with its
// layout) and "paint_ms" (the messages and paints it queued); "layout_ms" is one more layout of the
// screen alone (its LayoutScreen), for the layout's share of the switch.
#include "bench/support/BenchProgram.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "screens/IntroPopupDlg.h"
#include "screens/KestrelView.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/MediaLocationDlg.h"
#include "shell/resource.h"
#include "tests/screens/StartedProgramSupport.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWords = 100000;
constexpr int kWordsPerSegment = 12;
constexpr int kSwitches = 5;
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;
const char* const kTitle = "BENCHTTL.QV6";

std::unique_ptr<CKestrelApp> gApp;

// kWords words in segments of kWordsPerSegment, each with a meaning, a form and a grammar entry.
std::string Description()
{
    std::ostringstream text;
    text << "version 3\nshort \"Bench\"\nname \"Bench\"\nlanguage \"French\"\ntarget \"English\"\n";
    for (int w = 0; w < kWords; ++w) {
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
// the 100,000-word title; removed at exit.
const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        const fs::path path =
            benchprogram::MakeFolder("mt_title_screens_bench", MT_PROGRAM_DIR,
                                     {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "QVStyleSheet.ini",
                                      "KestrelBitmaps", "CfgData", "FE01DEMO.mov", "FE01DEMO.Su8"});
        titlewriter::WriteTitleFile(titlewriter::ParseDescription(Description()), (path / kTitle).string());
        return path.string();
    }();
    return folder;
}

// The program started on the bench title with the demo movie open, once for the run.
CMainFrame* StartedFrame()
{
    if (gApp)
        return gApp->IsTitleOpen() ? gApp->GetMainFrame() : nullptr;
    const std::string& folder = ProgramFolder();
    if (!fs::exists(fs::path(folder) / kTitle))
        return nullptr;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    platform::SetProgramFolder(folder);
    platform::MessageBoxScript::Start();
    // Popups met on the way are answered as Escape answers them; the title has no sound.
    IntroPopupDlg::SetAnswerHook([](IntroPopupDlg& popup) { popup.EndDialog(IDCANCEL); });
    MediaLocationDlg::SetAnswerHook([](MediaLocationDlg& dialog) { dialog.EndDialog(IDCANCEL); });
    gApp = std::make_unique<CKestrelApp>();
    gApp->SetCommandLine({"meridian", kTitle});
    if (!gApp->InitInstance())
        return nullptr;
    CMainFrame* frame = gApp->GetMainFrame();
    if (!frame || !frame->PrepareRun())
        return nullptr;
    platform::PumpMessages();
    if (!gApp->IsTitleOpen())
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

void BM_SwitchToTitleScreen(benchmark::State& state)
{
    CMainFrame* frame = StartedFrame();
    if (!frame) {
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
            auto* screen = dynamic_cast<CKestrelView*>(frame->GetActiveView());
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
