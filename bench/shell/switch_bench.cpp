// Screen switching: the demo title switched between the text and reading screens 1,000 times in
// one run, beside a QStackedWidget switching between two pages as often. Both run offscreen in
// this process on one QApplication; each iteration is 1,000 switches with the messages they post
// dispatched. The "ms_per_switch" counter is the time of one switch (goal: below 16 ms), "ratio"
// the program's time over the stacked widget's.
#include "bench/support/BenchProgram.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/StartedProgram.h"
#include "shell/resource.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSwitches = 1000;
double gStackedSeconds = 0;
std::unique_ptr<CKestrelApp> gApp;

// A program folder with the built modules, INI files, pictures and the demo title; removed at exit.
const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        std::vector<std::string> names = benchprogram::CommonFiles();
        for (const char* ext : {"QV6", "SN4", "in4", "sg4", "si4", "WSN", "sty"})
            names.push_back(std::string("FE01DEMO.") + ext);
        return benchprogram::MakeFolder("mt_switch_bench", MT_PROGRAM_DIR, names).string();
    }();
    return folder;
}

// The program started on the demo title, once for the run.
FrameServices* StartedFrame()
{
    auto& app = gApp;
    if (app)
        return app->GetMainFrame() ? &StartedProgram(*app).Frame() : nullptr;
    const std::string& folder = ProgramFolder();
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    platform::SetProgramFolder(folder);
    platform::MessageBoxScript::Start();
    app = std::make_unique<CKestrelApp>();
    app->SetCommandLine({"meridian", "FE01DEMO.QV6"});
    if (!app->InitInstance())
        return nullptr;
    const StartedProgram program(*app);
    if (!program.HasFrame() || !program.PrepareRun())
        return nullptr;
    platform::PumpMessages();
    return app->GetTitleSession().IsOpen() ? &program.Frame() : nullptr;
}

void BM_StackedWidgetTwoPages(benchmark::State& state)
{
    QStackedWidget stack;
    stack.resize(1024, 768);
    auto* first = new QLabel("Text");
    auto* second = new QLabel("Reading");
    stack.addWidget(first);
    stack.addWidget(second);
    stack.show();
    QApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSwitches; ++i) {
            stack.setCurrentIndex(i % 2);
            QApplication::processEvents();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    gStackedSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms_per_switch"] = gStackedSeconds * 1000.0 / kSwitches;
}

void BM_TextAndReadingScreens(benchmark::State& state)
{
    FrameServices* frame = StartedFrame();
    if (!frame) {
        state.SkipWithError("the program did not open the demo title");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSwitches; ++i) {
            frame->SwitchView(i % 2 == 0 ? VIEW_READING : VIEW_TEXT);
            platform::PumpMessages();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["ms_per_switch"] = mean * 1000.0 / kSwitches;
    if (gStackedSeconds > 0)
        state.counters["ratio"] = mean / gStackedSeconds;
}

BENCHMARK(BM_StackedWidgetTwoPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextAndReadingScreens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
