// Opens a generated title of 200,000 words and reads every word's text and meaning through the
// title document: the time per word, and the peak memory of the process (which must stay small,
// since pages come and go through the memory pool). And the catalog's reading of 2,000 small
// titles through one document, as the title folder's scan reads them: one file after another, and
// with their starts read ahead on other threads; the "cpu_per_title" counter is the reading
// thread's own processor time, which the machine's load sways less than the wall time.
#include "QVData/CTitleListItem.h"
#include "QVData/QVDoc.h"
#include "foundation/FileStartReader.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

constexpr int kCatalogTitles = 2000;

// A folder of kCatalogTitles one-segment titles, each a name of its own; written once, removed at exit.
const std::vector<std::string>& CatalogPaths()
{
    static const std::vector<std::string> paths = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("mt_catalog_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        static const struct Remover {
            fs::path folder;
            ~Remover() { fs::remove_all(folder); }
        } remover{folder};
        std::vector<std::string> made;
        for (int i = 0; i < kCatalogTitles; ++i) {
            titlewriter::Title title;
            title.header[1] = titlewriter::TextValue::Utf8("Bench title " + std::to_string(i));
            title.header[2] = title.header[1];
            title.header[6] = titlewriter::TextValue::Utf8("French");
            title.header[7] = titlewriter::TextValue::Utf8("English");
            title.BeginSegment(titlewriter::TextValue::Utf8("A short segment"));
            title.AddText("Un petit texte pour le banc.");
            const std::string file = (folder / ("BE" + std::to_string(10000 + i) + ".QV6")).string();
            if (!titlewriter::WriteTitleFile(title, file))
                return std::vector<std::string>();
            made.push_back(file);
        }
        return made;
    }();
    return paths;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reads every title's catalog facts, with starts read ahead by `threads` threads (none: each file
// opened here). Range(0) is the number of threads.
void BM_ReadCatalogFacts(benchmark::State& state)
{
    static FakeFontProvider fonts;
    static const bool listBuilt = (qvdata_test::BuildConversionList(fonts), true);
    (void)listBuilt;
    const std::vector<std::string>& paths = CatalogPaths();
    if (paths.empty()) {
        state.SkipWithError("the titles could not be written");
        return;
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    QVDoc doc;
    double cpu = 0;
    double wall = 0;
    int64_t titles = 0;
    int64_t readAhead = 0;
    for (auto _ : state) {
        const double before = ThreadSeconds();
        const auto started = std::chrono::steady_clock::now();
        std::optional<FileStartReader> ahead;
        if (threads > 0)
            ahead.emplace(paths, TitleFileDirectory::kStartBytes, threads, 256);
        for (size_t i = 0; i < paths.size(); ++i) {
            CTitleListItem entry;
            entry.mPath = paths[i];
            std::optional<RawFileStatus> status;
            RawFileStart start = ahead ? ahead->Take(i) : RawFileStart();
            readAhead += start.descriptor >= 0 ? 1 : 0;
            if (!doc.ReadTitleInfo(entry, &status, &start) || !status) {
                state.SkipWithError("a title could not be read");
                return;
            }
        }
        ahead.reset();
        cpu += ThreadSeconds() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        titles += static_cast<int64_t>(paths.size());
    }
    state.counters["wall_per_title"] = titles ? wall / static_cast<double>(titles) : 0;
    state.counters["cpu_per_title"] = titles ? cpu / static_cast<double>(titles) : 0;
    // The share of the titles whose start the threads had read when it was taken.
    state.counters["read_ahead"] = titles ? static_cast<double>(readAhead) / static_cast<double>(titles) : 0;
}
BENCHMARK(BM_ReadCatalogFacts)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
