// The whole speech analysis and score of two 15 s recordings of speech (made with espeak-ng at
// bench time) against Praat's pitch analysis ("To Pitch", timed inside Praat with its stopwatch)
// of the same files, in one run.
#include "sound/WaveFile.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechAnalysis.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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
        const std::string fit = "sox '" + raw + "' '" + g_files[i] + "' pad 0 15 trim 0 15";
        if (std::system(speak.c_str()) != 0 || std::system(fit.c_str()) != 0)
            return false;
        WaveFile file;
        g_waves[i] = file.ReadWave(g_files[i]);
        if (!g_waves[i])
            return false;
    }
    return true;
}

// Seconds per file of Praat's "To Pitch", as its stopwatch measures it; negative on failure.
double PraatPitchSeconds(const std::string& dir, int repeats)
{
    const std::string script = dir + "/pitch.praat";
    std::ofstream s(script);
    s << "total = 0\n";
    for (const std::string& f : g_files) {
        s << "sound = Read from file: \"" << f << "\"\n";
        s << "for i to " << repeats << "\n";
        s << "  selectObject: sound\n";
        s << "  stopwatch\n";
        s << "  pitch = To Pitch: 0, 75, 600\n";
        s << "  total = total + stopwatch\n";
        s << "  removeObject: pitch\n";
        s << "endfor\n";
        s << "removeObject: sound\n";
    }
    s << "writeInfoLine: fixed$(total / " << repeats * 2 << ", 6)\n";
    s.close();
    const std::string out = dir + "/praat.txt";
    if (std::system(("praat --run '" + script + "' > '" + out + "' 2>&1").c_str()) != 0)
        return -1.0;
    std::ifstream in(out);
    double seconds = -1.0;
    in >> seconds;
    return seconds;
}

void BM_AnalyseAndScore15sSpeech(benchmark::State& state)
{
    for (auto _ : state) {
        SpeechAnalysis native(g_waves[0].get());
        SpeechAnalysis learner(g_waves[1].get());
        for (SpeechAnalysis* a : {&native, &learner}) {
            benchmark::DoNotOptimize(a->GetPitchSegments().size());
            benchmark::DoNotOptimize(a->GetFricativeSegments().size());
            benchmark::DoNotOptimize(a->GetVowelSegments().size());
        }
        // The score itself refuses takes above 10 s; its parts are timed on the whole takes.
        const int64_t dn = AnalysisDuration(native), dl = AnalysisDuration(learner);
        double s = PitchSegmentSimilarity(learner.GetPitchSegments(), dl, native.GetPitchSegments(), dn);
        s += FricativeSegmentSimilarity(learner.GetFricativeSegments(), dl, native.GetFricativeSegments(), dn);
        s += VowelSegmentSimilarity(learner.GetVowelSegments(), native.GetVowelSegments());
        s += ComputeComparisonScore(native, learner);
        benchmark::DoNotOptimize(s);
    }
    state.counters["files"] = 2;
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

    // Ours, timed directly as well, so that the ratio uses one figure per file.
    const int rounds = 10;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (auto& w : g_waves) {
            SpeechAnalysis a(w.get());
            benchmark::DoNotOptimize(a.GetPitchSegments().size());
            benchmark::DoNotOptimize(a.GetFricativeSegments().size());
            benchmark::DoNotOptimize(a.GetVowelSegments().size());
        }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / (rounds * 2);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double praat = PraatPitchSeconds(dir, 5);
    std::printf("analysis and features here: %.2f ms per 15 s file\n", ours * 1000);
    if (praat <= 0) {
        std::printf("Praat's pitch analysis could not be timed (is praat installed?)\n");
        return 0;
    }
    std::printf("Praat To Pitch:             %.2f ms per 15 s file\n", praat * 1000);
    std::printf("ratio Praat / ours = %.2f (at least 5 wanted)\n", praat / ours);
    return 0;
}
