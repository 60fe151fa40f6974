// The story window on a title of 100,000 words (words of 2 to 9 letters, a segment every 12 words,
// a paragraph every 80) with the installed fonts: the time from creating the window, which lays
// the whole story out into the line table, to the end of its first paint (the segment of the
// current word found, its lines filled, coloured, placed and drawn). The window is 600 by 800
// pixels, in an offscreen top-level window.
#include "ui/story/StoryWindow.h"

#include "QVData/QVDoc.h"
#include "foundation/DefaultConversionList.h"
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"
#include "platform/window/Wnd.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

constexpr int kWords = 100000;
constexpr int kWordsPerSegment = 12;
constexpr int kWordsPerParagraph = 80;

// The title, written once into the temp folder and removed at exit.
class BenchTitle {
public:
    BenchTitle()
        : mPath((std::filesystem::temp_directory_path() / ("mt_story_bench_" + std::to_string(::getpid()) + ".QV6"))
                    .string())
    {
        titlewriter::Title title;
        title.version = 3;
        title.header[6] = titlewriter::TextValue::Utf8("English");
        title.header[7] = titlewriter::TextValue::Utf8("English");
        std::mt19937 gen(21);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(2, 9);
        for (int w = 0; w < kWords; ++w) {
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

void BM_StoryLayoutToFirstPaint(benchmark::State& state)
{
    DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
    static BenchTitle title;
    if (!title.Written()) {
        state.SkipWithError("the title could not be written");
        return;
    }
    // The English module gives the window its meanings dialog.
    HMODULE module = LoadLibrary(ENGRES_PATH);
    if (!module) {
        state.SkipWithError("the English module could not be loaded");
        return;
    }
    AfxSetResourceHandle(module);
    QVDoc doc;
    doc.Open(title.Path());
    CWnd frame;
    frame.CreateEx(0, "Test", "Story bench", WS_VISIBLE, RECT{0, 0, 640, 860}, HWND(), 0);
    StoryDisplaySettings settings;
    settings.phraseHighlight = 1;
    settings.segmentHighlight = 1;
    settings.showMarks = 1;
    settings.colours.background = RGB(255, 255, 255);
    settings.colours.currentWordBackground = RGB(0xEE, 0xEE, 0xEE);
    settings.colours.currentWordText = RGB(255, 0, 0);
    settings.colours.segmentText = RGB(0, 0, 255);
    settings.colours.phraseText = RGB(255, 0, 0);
    int64_t lines = 0;
    for (auto _ : state) {
        StoryWindow story(&doc);
        if (!story.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | 0x8, RECT{0, 0, 600, 800}, &frame, 9747, &settings)) {
            state.SkipWithError("the story window could not be made");
            break;
        }
        story.UpdateWindow();
        lines = story.GetLineCount();
        state.PauseTiming();
        story.DestroyWindow();
        state.ResumeTiming();
    }
    frame.DestroyWindow();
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
    AfxSetResourceHandle(HINSTANCE());
    FreeLibrary(module);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["words"] = kWords;
}
BENCHMARK(BM_StoryLayoutToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
