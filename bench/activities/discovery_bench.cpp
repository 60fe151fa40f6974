// The discovery of the activities over a folder of 13 activity modules (the sample module copied
// 13 times), beside loading and unloading the same 13 files alone: what the probe adds to the
// loader's own cost (the exports, the requirements, the names, the sort). One run reports both.
#include "activities/ActivityDiscovery.h"
#include "activities/ActivityModule.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A temp folder with 13 copies of the sample module, made once.
class ModuleFolder {
public:
    ModuleFolder()
    {
        mPath = std::filesystem::temp_directory_path() / "mt_discovery_bench";
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
        const std::filesystem::path sample = std::filesystem::path(MT_PROGRAM_DIR) / "QVGSample.dll";
        for (int i = 0; i < ActivityTable::kMaxModules; ++i) {
            const std::string name = "QVGBench" + std::to_string(10 + i) + ".dll";
            std::filesystem::copy_file(sample, mPath / name, std::filesystem::copy_options::overwrite_existing);
            mFiles.push_back((mPath / name).string());
        }
    }
    ~ModuleFolder() { std::filesystem::remove_all(mPath); }
    std::string Folder() const { return mPath.string() + "/"; }
    const std::vector<std::string>& Files() const { return mFiles; }

private:
    std::filesystem::path mPath;
    std::vector<std::string> mFiles;
};

const ModuleFolder& Folder()
{
    static const ModuleFolder folder;
    return folder;
}

void BM_DiscoveryOf13Modules(benchmark::State& state)
{
    const ModuleFolder& folder = Folder();
    ActivityModule module;
    ActivityExchangeRecord host;
    ActivityTable table;
    ActivityProbeServices services;
    services.fillHostRecord = [](ActivityExchangeRecord& record) { record.mCanRun = 1; };
    services.loadString = [](int id) { return "activity " + std::to_string(id); };
    for (auto _ : state) {
        activity_discovery::FindActivities(module, folder.Folder(), host, table, services);
        benchmark::DoNotOptimize(table.Count());
    }
    state.counters["listed"] = table.Count();
}
BENCHMARK(BM_DiscoveryOf13Modules)->Unit(benchmark::kMillisecond);

void BM_LoadAndUnload13Modules(benchmark::State& state)
{
    const ModuleFolder& folder = Folder();
    for (auto _ : state) {
        for (const std::string& file : folder.Files()) {
            HMODULE module = LoadLibrary(file.c_str());
            benchmark::DoNotOptimize(module);
            FreeLibrary(module);
        }
    }
}
BENCHMARK(BM_LoadAndUnload13Modules)->Unit(benchmark::kMillisecond);

}  // namespace
