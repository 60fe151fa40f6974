// Opens a generated title of 200,000 words and reads every word's text and meaning through the
// title document: the time per word, and the peak memory of the process (which must stay small,
// since pages come and go through the memory pool).
#include "QVData/QVDoc.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int32_t kWords = 200000;

bool WriteBenchTitle(const std::string& file);
long PeakKilobytes();

// The process's peak memory before the first title is read.
long gBaselineKilobytes = 0;

// A title of kWords words in segments of ten, with distinct texts and meanings.
const std::string& TitlePath()
{
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("mt_title_bench_" + std::to_string(::getpid()) + ".QV6"))
                .string();
        // The title is built in a child process, so that the peak memory measured here is the
        // reading's alone.
        const pid_t child = fork();
        if (child == 0)
            _exit(WriteBenchTitle(file) ? 0 : 1);
        int status = 1;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::string();
        gBaselineKilobytes = PeakKilobytes();
        static const struct Remover {
            std::string file;
            ~Remover() { std::filesystem::remove(file); }
        } remover{file};
        return file;
    }();
    return path;
}

bool WriteBenchTitle(const std::string& file)
{
    titlewriter::Title title;
    title.header[6] = titlewriter::TextValue::Utf8("English");
    title.header[7] = titlewriter::TextValue::Utf8("French");
    for (int32_t i = 0; i < kWords; ++i) {
        if (i % 10 == 0)
            title.BeginSegment(titlewriter::TextValue::Utf8("Translation of segment " + std::to_string(i / 10)));
        title.AddWord("word" + std::to_string(i), "meaning of word " + std::to_string(i), i);
        title.AddPunctuation(i % 10 == 9 ? "." : ",");
        title.AddSpace();
    }
    return titlewriter::WriteTitleFile(title, file);
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ReadEveryWord(benchmark::State& state)
{
    static FakeFontProvider fonts;
    static const bool listBuilt = (qvdata_test::BuildConversionList(fonts), true);
    (void)listBuilt;
    const std::string& path = TitlePath();
    if (path.empty()) {
        state.SkipWithError("the title could not be written");
        return;
    }
    int64_t words = 0;
    for (auto _ : state) {
        QVDoc doc;
        doc.Open(path);
        UnicodeString text;
        UnicodeString meaning;
        int32_t item = doc.GetFirstValidItem();
        do {
            doc.GetWordText(item, text);
            doc.GetWordMeaning(item, meaning);
            benchmark::DoNotOptimize(text.GetLength() + meaning.GetLength());
            ++words;
        } while (doc.FindNextWord(item));
        if (words % kWords != 0)
            state.SkipWithError("not every word was read");
    }
    // Seconds per word, printed with its unit prefix (for example 1.2u).
    state.counters["time_per_word"] =
        benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["words"] = static_cast<double>(kWords);
    state.counters["peak_rss_kb"] = static_cast<double>(PeakKilobytes());
    state.counters["peak_rss_growth_kb"] = static_cast<double>(PeakKilobytes() - gBaselineKilobytes);
    state.counters["title_file_kb"] = static_cast<double>(std::filesystem::file_size(path) / 1024);
}
BENCHMARK(BM_ReadEveryWord)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
