// The whole speech analysis and score of two 15 s recordings of speech (made with espeak-ng at
// bench time) against Praat's pitch analysis ("To Pitch", timed inside Praat with its stopwatch)
// of the same files, in one run.
//
// Our side is end to end: both recordings analysed (frames, pitch, spectra) with every feature
// the score needs built, and the score's terms computed. Praat's side is its pitch analysis
// alone, as its own stopwatch times it, once as Praat runs by default (it spreads the analysis
// over several threads, so its time depends on the free cores) and once held to one core as our
// analysis is. The two sides are timed in alternating blocks so that both see the same load;
// the ratios use the minimum and the median times of each side.
#include "bench/support/Median.h"
#include "sound/WaveFile.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechAnalysis.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kTexts[2] = {
    "The north wind and the sun were disputing which was the stronger, when a traveller came along wrapped in "
    "a warm cloak. They agreed that the one who first succeeded in making the traveller take his cloak off "
    "should be considered stronger than the other.",
    "Then the north wind blew as hard as he could, but the more he blew the more closely did the traveller fold "
    "his cloak around him; and at last the north wind gave up the attempt. Then the sun shone out warmly.",
};

std::string g_files[2];
std::unique_ptr<CWave> g_waves[2];

bool MakeInputs(const std::string& dir)
{
    for (int i = 0; i < 2; ++i) {
        const std::string raw = dir + "/speech" + std::to_string(i) + "_raw.wav";
        g_files[i] = dir + "/speech" + std::to_string(i) + ".wav";
        const std::string speak = "espeak-ng -s 140 -w '" + raw + "' \"" + kTexts[i] + "\"";
        // Exactly 15 s: padded with silence and cut.
        const std::string fit = "sox '" + raw + "' '" + g_files[i] + "' pad 0 15 trim 0 15 2>/dev/null";
        if (std::system(speak.c_str()) != 0 || std::system(fit.c_str()) != 0)
            return false;
        WaveFile file;
        g_waves[i] = file.ReadWave(g_files[i]);
        if (!g_waves[i])
            return false;
    }
    return true;
}

// Both recordings analysed as the learner's take and the native speaker's, every feature of the
// score built and the score formed. The score itself refuses takes above 10 s, so its terms are
// computed here on the whole takes, weighted as the score weights them.
double AnalyseAndScore()
{
    SpeechAnalysis native(g_waves[0].get());
    SpeechAnalysis learner(g_waves[1].get());
    const int64_t dn = AnalysisDuration(native), dl = AnalysisDuration(learner);
    const double p = PitchSegmentSimilarity(learner.GetPitchSegments(), dl, native.GetPitchSegments(), dn);
    const double f = FricativeSegmentSimilarity(learner.GetFricativeSegments(), dl, native.GetFricativeSegments(), dn);
    const double v = VowelSegmentSimilarity(learner.GetVowelSegments(), native.GetVowelSegments());
    return (4 * v + 3 * f + 2 * p + 0.8 * DurationTerm(dn, dl)) * 0.10204082;
}

void BM_AnalyseAndScore15sSpeech(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseAndScore());
    state.counters["files"] = 2;
}

// Seconds of each of `count` runs of the analysis and score of both recordings.
std::vector<double> TimeOurs(int count)
{
    std::vector<double> t;
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(AnalyseAndScore());
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return t;
}

// Seconds of each of `count` runs of Praat's "To Pitch" on both recordings, as Praat's stopwatch
// measures them; empty when Praat cannot be run. `prefix` goes before the command (a core pin).
std::vector<double> TimePraat(const std::string& dir, int count, const std::string& prefix)
{
    const std::string script = dir + "/pitch.praat";
    std::ofstream s(script);
    s << "sound1 = Read from file: \"" << g_files[0] << "\"\n";
    s << "sound2 = Read from file: \"" << g_files[1] << "\"\n";
    s << "writeInfo: \"\"\n";
    s << "for i to " << count << "\n";
    s << "  t = 0\n";
    for (const char* sound : {"sound1", "sound2"}) {
        s << "  selectObject: " << sound << "\n";
        s << "  stopwatch\n";
        s << "  pitch = To Pitch: 0, 75, 600\n";
        s << "  t = t + stopwatch\n";
        s << "  removeObject: pitch\n";
    }
    s << "  appendInfoLine: fixed$(t, 6)\n";
    s << "endfor\n";
    s.close();
    const std::string out = dir + "/praat.txt";
    std::vector<double> t;
    if (std::system((prefix + "praat --run '" + script + "' > '" + out + "' 2>&1").c_str()) != 0)
        return t;
    std::ifstream in(out);
    for (double seconds; in >> seconds;)
        t.push_back(seconds);
    return t;
}

// The one-minute load average: Praat's default run is faster the more cores are free.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string load;
    in >> load;
    return load.empty() ? "unknown" : load;
}

double Minimum(const std::vector<double>& t) { return *std::min_element(t.begin(), t.end()); }

using benchsupport::Median;

void Report(const char* name, const std::vector<double>& praat, const std::vector<double>& ours)
{
    if (praat.empty()) {
        std::printf("%-28s could not be timed (is praat installed?)\n", name);
        return;
    }
    std::printf("%-28s min %7.2f ms  median %7.2f ms   ratio to ours: min %5.2f  median %5.2f\n", name,
                Minimum(praat) * 1000, Median(praat) * 1000, Minimum(praat) / Minimum(ours),
                Median(praat) / Median(ours));
}

}  // namespace

BENCHMARK(BM_AnalyseAndScore15sSpeech)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dir = (std::filesystem::temp_directory_path() / "mt_sound_bench").string();
    std::filesystem::create_directories(dir);
    if (!MakeInputs(dir)) {
        std::fprintf(stderr, "cannot make the speech inputs (espeak-ng and sox are needed)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Alternating blocks of both sides.
    std::vector<double> ours, praat, praatOneCore;
    for (int block = 0; block < 3; ++block) {
        const auto o = TimeOurs(10);
        ours.insert(ours.end(), o.begin(), o.end());
        const auto p = TimePraat(dir, 10, "");
        praat.insert(praat.end(), p.begin(), p.end());
        const auto q = TimePraat(dir, 4, "taskset -c 0 ");
        praatOneCore.insert(praatOneCore.end(), q.begin(), q.end());
    }

    std::printf("\nTimes for both 15 s recordings (%d runs of ours, %zu and %zu of Praat), %u cores, load %s:\n",
                static_cast<int>(ours.size()), praat.size(), praatOneCore.size(), std::thread::hardware_concurrency(),
                LoadAverage().c_str());
    std::printf("%-28s min %7.2f ms  median %7.2f ms\n", "ours: analysis and score", Minimum(ours) * 1000,
                Median(ours) * 1000);
    Report("Praat To Pitch (default)", praat, ours);
    Report("Praat To Pitch (one core)", praatOneCore, ours);
    std::printf("wanted: Praat / ours at least 5\n");
    return 0;
}
