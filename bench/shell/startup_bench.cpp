// Start-up of the program to the title selection, offscreen, with 200, 2,000 and 10,000 titles in
// its folder (the benchmark's argument),
// beside a bare Qt Widgets program that shows one window: each iteration starts a fresh process
// (the program, linked as `meridian` is, or the bare program, linked with Qt Widgets alone) and
// times it until the child says, through a pipe, that its window is shown; what the child does
// afterwards (closing down) is not timed. The "ratio" counter of the program's row is the median,
// over its starts, of its time over that of the bare program started right after it; one start of
// each, untimed, goes first, so that no pair meets files and libraries the machine has not read yet.
#include "bench/support/BenchProgram.h"
#include "bench/support/Median.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kReadyVariable = "MT_BENCH_READY_FD";

// A program folder with the built modules and INI files and `titles` written titles.
const std::string& ProgramFolder(int titles)
{
    static std::map<int, std::string> folders;
    auto found = folders.find(titles);
    if (found != folders.end())
        return found->second;
    const std::string folder = [titles] {
        const std::filesystem::path path = benchprogram::MakeFolder("mt_startup_bench_" + std::to_string(titles),
                                                                    MT_PROGRAM_DIR, benchprogram::CommonFiles());
        // Each title a name of its own, in the order of the file names, as a series of lessons has.
        for (int i = 0; i < titles; ++i) {
            char name[32];
            char code[16];
            std::snprintf(name, sizeof name, "Bench title %04d", i);
            std::snprintf(code, sizeof code, "BE%04dBN.QV6", i);
            titlewriter::Title title;
            title.header[1] = titlewriter::TextValue::Utf8(name);
            title.header[2] = titlewriter::TextValue::Utf8(name);
            title.header[6] = titlewriter::TextValue::Utf8("French");
            title.header[7] = titlewriter::TextValue::Utf8("English");
            title.BeginSegment(titlewriter::TextValue::Utf8("A short segment"));
            title.AddText("Un petit texte pour le banc.");
            if (!titlewriter::WriteTitleFile(title, (path / code).string()))
                return std::string();
        }
        return path.string();
    }();
    return folders.emplace(titles, folder).first->second;
}

// Runs `executable` on the program folder `folder` and answers the wall-clock seconds until it said its window is
// shown, or -1 when it did not or did not end well.
double TimeChild(const char* executable, const std::string& folder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv(kReadyVariable, std::to_string(ready[1]).c_str(), 1);
        execl(executable, executable, folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(ready[1]);
    char signal = 0;
    const bool said = child > 0 && ::read(ready[0], &signal, 1) == 1;
    const auto shown = std::chrono::steady_clock::now();
    ::close(ready[0]);
    int status = 1;
    if (!said || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(shown - start).count();
}

double TimeBare(const std::string& folder) { return TimeChild(MT_BARE_PROGRAM, folder); }

void BM_BareQtWindow(benchmark::State& state)
{
    const std::string& folder = ProgramFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const double seconds = TimeBare(folder);
        if (seconds < 0) {
            state.SkipWithError("the bare Qt program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ProgramToTitleSelection(benchmark::State& state)
{
    const int titles = static_cast<int>(state.range(0));
    const std::string& folder = ProgramFolder(titles);
    if (folder.empty()) {
        state.SkipWithError("the titles could not be written");
        return;
    }
    if (TimeChild(MT_PROGRAM_START, folder) < 0 || TimeBare(folder) < 0) {
        state.SkipWithError("the untimed first starts failed");
        return;
    }
    // A bare program runs right after each start of the program, so that each ratio compares runs
    // made under the same load of the machine; the median keeps one slow start from deciding.
    std::vector<double> ratios;
    for (auto _ : state) {
        const double seconds = TimeChild(MT_PROGRAM_START, folder);
        if (seconds < 0) {
            state.SkipWithError("the program did not reach the title selection");
            return;
        }
        state.SetIterationTime(seconds);
        const double bare = TimeBare(folder);
        if (bare <= 0) {
            state.SkipWithError("the bare Qt program failed");
            return;
        }
        ratios.push_back(seconds / bare);
    }
    state.counters["titles"] = titles;
    if (!ratios.empty())
        state.counters["ratio"] = benchsupport::Median(ratios);
}

BENCHMARK(BM_BareQtWindow)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramToTitleSelection)
    ->ArgName("titles")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
