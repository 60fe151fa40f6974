// The media copy of the install command (35046) beside `cp`: a 300 MB media set (sound data,
// segment and movie files with their small index files) is made once in a temporary folder, then
// each iteration copies it through the command's block copy (2,000,000-byte blocks for the sound
// data and segment files, 1,000,000-byte blocks for the movie, the index files whole) and with
// `cp` of the same files into a fresh folder. The "ratio" counter is the block copy's time over
// `cp`'s (goal: at most 1.5).
#include "shell/MediaManagement.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct MediaFile {
    const char* name;
    size_t bytes;
    size_t block;  // 0: copied whole
};

constexpr MediaFile kSet[] = {
    {"BENCH.in4", 300'000, 0},
    {"BENCH.SN4", 180'000'000, mediacopy::kSoundBlock},
    {"BENCH.sg4", 70'000'000, mediacopy::kSoundBlock},
    {"BENCH.si4", 200'000, 0},
    {"BENCH.MOV", 49'500'000, mediacopy::kVideoBlock},
    {"BENCH.SU8", 100'000, 0},
};

// The media set, made once per run.
const fs::path& SourceFolder()
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("mt_media_copy_bench_" + std::to_string(::getpid()));
        fs::create_directories(made / "source");
        std::vector<char> chunk(1 << 20);
        uint32_t seed = 12345;
        for (char& c : chunk) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        for (const MediaFile& file : kSet) {
            std::ofstream out(made / "source" / file.name, std::ios::binary);
            for (size_t left = file.bytes; left > 0;) {
                const size_t n = std::min(left, chunk.size());
                out.write(chunk.data(), static_cast<std::streamsize>(n));
                left -= n;
            }
        }
        return made;
    }();
    return folder;
}

void RemoveSet()
{
    std::error_code error;
    fs::remove_all(SourceFolder(), error);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool CopyWithCp(const fs::path& target)
{
    std::vector<std::string> arguments{"cp"};
    for (const MediaFile& file : kSet)
        arguments.push_back((SourceFolder() / "source" / file.name).string());
    arguments.push_back(target.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_MediaCopyBesideCp(benchmark::State& state)
{
    const fs::path source = SourceFolder() / "source";
    double blockSeconds = 0;
    double cpSeconds = 0;
    for (auto _ : state) {
        const fs::path blockTarget = SourceFolder() / "block";
        const fs::path cpTarget = SourceFolder() / "cp";
        fs::remove_all(blockTarget);
        fs::remove_all(cpTarget);
        fs::create_directories(blockTarget);
        fs::create_directories(cpTarget);

        const auto blockStart = std::chrono::steady_clock::now();
        for (const MediaFile& file : kSet)
            if (mediacopy::CopyFile((source / file.name).string(), (blockTarget / file.name).string(), file.block,
                                    [](int64_t) {}) != mediacopy::CopyResult::Done) {
                state.SkipWithError("the block copy failed");
                return;
            }
        const double block = Seconds(blockStart);

        const auto cpStart = std::chrono::steady_clock::now();
        if (!CopyWithCp(cpTarget)) {
            state.SkipWithError("cp failed");
            return;
        }
        const double cp = Seconds(cpStart);
        state.SetIterationTime(block);
        blockSeconds += block;
        cpSeconds += cp;
    }
    state.counters["cp_seconds"] = cpSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = cpSeconds > 0 ? blockSeconds / cpSeconds : 0;
    size_t total = 0;
    for (const MediaFile& file : kSet)
        total += file.bytes;
    state.SetBytesProcessed(static_cast<int64_t>(total) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_MediaCopyBesideCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveSet();
    return 0;
}
