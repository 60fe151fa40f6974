// The story window on titles of 1,000 to 300,000 words (words of 2 to 9 letters, a segment every 12
// words, a paragraph every 80) with the installed fonts, in an offscreen top-level window; the
// window is 600 by 800 pixels.
//
// BM_StoryLayoutToFirstPaint (100,000 words): the time from creating the window, which lays the
// whole story out into the line table, to the end of its first paint (the segment of the current
// word found, its lines filled, coloured, placed and drawn).
//
// BM_StoryLayoutSteps/words: a re-wrap for a new width, as a switch of screens makes it, laid out
// in steps: "first_step_ms" is the re-wrap itself (the lines in view and a margin), then each
// further step (UnicodeDisplay::LayOutStep: kLayoutStepLines lines, or kLayoutStepBudgetMs to the
// next paragraph's start) is timed on its own: "step_median_ms",
// "step_max_ms" (the slowest), and "steps_ms" (all of them: the whole layout in idle time).
#include "ui/story/StoryWindow.h"

#include "QVData/QVDoc.h"
#include "foundation/DefaultConversionList.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/window/Wnd.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWords = 100000;
constexpr int kWordsPerSegment = 12;
constexpr int kWordsPerParagraph = 80;

// The title, written once into the temp folder and removed at exit.
class BenchTitle {
public:
    explicit BenchTitle(int words)
        : mPath((std::filesystem::temp_directory_path() /
                 ("mt_story_bench_" + std::to_string(::getpid()) + "_" + std::to_string(words) + ".QV6"))
                    .string())
    {
        titlewriter::Title title;
        title.version = 3;
        title.header[6] = titlewriter::TextValue::Utf8("English");
        title.header[7] = titlewriter::TextValue::Utf8("English");
        std::mt19937 gen(21);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(2, 9);
        for (int w = 0; w < words; ++w) {
            if (w % kWordsPerSegment == 0)
                title.BeginSegment(titlewriter::TextValue::None());
            else
                title.AddSpace();
            std::string word;
            for (int n = length(gen); n > 0; --n)
                word.push_back(static_cast<char>(letter(gen)));
            title.AddWord(word);
            if (w % kWordsPerParagraph == kWordsPerParagraph - 1)
                title.AddParagraph();
        }
        mWritten = titlewriter::WriteTitleFile(title, mPath);
    }
    ~BenchTitle()
    {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    const std::string& Path() const { return mPath; }
    bool Written() const { return mWritten; }

private:
    std::string mPath;
    bool mWritten = false;
};

// The title of `words` words, written once for the run.
const BenchTitle& TitleOf(int words)
{
    static std::map<int, std::unique_ptr<BenchTitle>> titles;
    std::unique_ptr<BenchTitle>& title = titles[words];
    if (!title)
        title = std::make_unique<BenchTitle>(words);
    return *title;
}

StoryDisplaySettings BenchSettings()
{
    StoryDisplaySettings settings;
    settings.phraseHighlight = 1;
    settings.segmentHighlight = 1;
    settings.showMarks = 1;
    settings.colours.background = RGB(255, 255, 255);
    settings.colours.currentWordBackground = RGB(0xEE, 0xEE, 0xEE);
    settings.colours.currentWordText = RGB(255, 0, 0);
    settings.colours.segmentText = RGB(0, 0, 255);
    settings.colours.phraseText = RGB(255, 0, 0);
    return settings;
}

// The English module, which gives the story window its meanings dialog, for a benchmark's run.
class EnglishModule {
public:
    EnglishModule() : mModule(LoadLibrary(ENGRES_PATH))
    {
        if (mModule)
            AfxSetResourceHandle(mModule);
    }
    ~EnglishModule()
    {
        if (!mModule)
            return;
        AfxSetResourceHandle(HINSTANCE());
        FreeLibrary(mModule);
    }
    EnglishModule(const EnglishModule&) = delete;
    EnglishModule& operator=(const EnglishModule&) = delete;
    bool Loaded() const { return mModule != HMODULE(); }

private:
    HMODULE mModule;
};

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What each benchmark sets up: the global conversion list, the English module, the title of
// `words` words open in a document, and an offscreen frame for the story window.
struct StorySetting {
    explicit StorySetting(int words) : title(TitleOf(words))
    {
        if (!title.Written() || !module.Loaded())
            return;
        doc.Open(title.Path());
        frame.CreateEx(0, "Test", "Story bench", WS_VISIBLE, RECT{0, 0, 640, 860}, HWND(), 0);
        ready = true;
    }
    ~StorySetting()
    {
        if (frame.m_hWnd)
            frame.DestroyWindow();
    }
    StorySetting(const StorySetting&) = delete;
    StorySetting& operator=(const StorySetting&) = delete;
    // The story window, 600 by 800 pixels, laid out whole and painted.
    bool Make(StoryWindow& story)
    {
        const StoryDisplaySettings settings = BenchSettings();
        if (!story.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x8, RECT{0, 0, 600, 800}, &frame, 9747, &settings))
            return false;
        story.UpdateWindow();
        return true;
    }

    bool conversions = (DefaultConversionList::InitializeList(10, 0x1FFFFF, 0), true);
    const BenchTitle& title;
    EnglishModule module;
    QVDoc doc;
    CWnd frame;
    bool ready = false;
};

void BM_StoryLayoutToFirstPaint(benchmark::State& state)
{
    StorySetting setting(kWords);
    if (!setting.ready) {
        state.SkipWithError("the title could not be written or the English module loaded");
        return;
    }
    QVDoc& doc = setting.doc;
    int64_t lines = 0;
    for (auto _ : state) {
        StoryWindow story(&doc);
        if (!setting.Make(story)) {
            state.SkipWithError("the story window could not be made");
            break;
        }
        lines = story.GetLineCount();
        state.PauseTiming();
        story.DestroyWindow();
        state.ResumeTiming();
    }
    // A story whose words stopped coming part-way would be timed short: the document must still
    // read the title's last word.
    UnicodeString last;
    try {
        doc.GetWordText(doc.GetLastValidItem(), last);
    } catch (const qvdoc_error&) {
        last.Empty();
    }
    if (last.IsEmpty())
        state.SkipWithError("the title document stopped reading the title part-way");
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["words"] = kWords;
}
BENCHMARK(BM_StoryLayoutToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StoryLayoutSteps(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int words = static_cast<int>(state.range(0));
    StorySetting setting(words);
    StoryWindow story(&setting.doc);
    if (!setting.ready || !setting.Make(story)) {
        state.SkipWithError("the title, the English module or the story window could not be made");
        return;
    }
    std::vector<double> steps;
    double first = 0;
    int width = 600;
    for (auto _ : state) {
        // A new width, re-wrapped at once as the resize timer would: the first step.
        width = width == 600 ? 560 : 600;
        story.MoveWindow(RECT{0, 0, width, 800}, FALSE);
        const auto start = Clock::now();
        story.FlushResizeTimers();
        first = MsBetween(start, Clock::now());
        steps.clear();
        while (!story.IsLayoutComplete()) {
            const auto stepStart = Clock::now();
            story.LayOutStep();
            steps.push_back(MsBetween(stepStart, Clock::now()));
        }
    }
    story.DestroyWindow();
    if (steps.empty()) {
        state.SkipWithError("the re-wrap was not laid out in steps");
        return;
    }
    double total = 0;
    for (const double ms : steps)
        total += ms;
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    state.counters["words"] = words;
    state.counters["first_step_ms"] = first;
    state.counters["steps"] = static_cast<double>(steps.size());
    state.counters["step_median_ms"] = sorted[sorted.size() / 2];
    state.counters["step_max_ms"] = sorted.back();
    state.counters["steps_ms"] = total;
}
BENCHMARK(BM_StoryLayoutSteps)
    ->ArgName("words")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
