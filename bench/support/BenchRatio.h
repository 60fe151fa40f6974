// Runs the registered benchmarks and then prints, for each pair of names, the ratio of their
// mean real times per iteration, so that both sides are measured in one run, and the machine's
// load average at the end (the library prints it at the start), which a figure taken from the run
// is quoted with.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// "Load Average: 1.00, 0.50, 0.25 (when)" as the library prints it at the start.
inline void PrintLoadAverage(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("Load Average: %.2f, %.2f, %.2f (%s)\n", load[0], load[1], load[2], when);
}

inline int RunAndCompare(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, reference] : pairs) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(reference);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            continue;
        std::printf("ratio %s / %s = %.3f\n", ours.c_str(), reference.c_str(), a->second / b->second);
    }
    PrintLoadAverage("at the end");
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchratio
