// Fills a word pool over a generated title of 200,000 words, beside reading every word's text and
// meaning through the title document in the same run: the fill does those reads and the checks on
// them, so it should cost about as much (the goal is within twice the reads). The run ends with
// the ratio of the two.
#include "QVData/QVDoc.h"
#include "bench/support/BenchRatio.h"
#include "activities/ElementPool.h"
#include "platform/window/Wnd.h"
#include "messages/SoundMessages.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int32_t kWords = 200000;

// A title of kWords words in segments of ten (English read by French speakers, so the meanings
// are checked), written once for the run and removed at exit.
const std::string& TitlePath()
{
    static FakeFontProvider fonts;
    static const std::string path = [] {
        qvdata_test::BuildConversionList(fonts);
        const std::string file =
            (std::filesystem::temp_directory_path() / ("mt_pool_bench_" + std::to_string(::getpid()) + ".QV6"))
                .string();
        titlewriter::Title title;
        title.header[6] = titlewriter::TextValue::Utf8("English");
        title.header[7] = titlewriter::TextValue::Utf8("French");
        for (int32_t i = 0; i < kWords; ++i) {
            if (i % 10 == 0)
                title.BeginSegment(titlewriter::TextValue::Utf8("Segment " + std::to_string(i / 10)));
            title.AddWord("word" + std::string(1, static_cast<char>('a' + i % 26)), "meaning " + std::to_string(i), i);
            title.AddSpace();
        }
        if (!titlewriter::WriteTitleFile(title, file))
            return std::string();
        static const struct Remover {
            std::string file;
            ~Remover() { std::filesystem::remove(file); }
        } remover{file};
        return file;
    }();
    return path;
}

// The sound window of the fill: every word has a recording.
class AllSounds : public CWnd {
protected:
    LRESULT OnHasSound(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AllSounds, CWnd)
ON_MESSAGE(WM_SOUND_HAS_WORD_SOUND, OnHasSound)
END_MESSAGE_MAP()

void BM_ReadEveryWordTextAndMeaning(benchmark::State& state)
{
    const std::string& path = TitlePath();
    if (path.empty()) {
        state.SkipWithError("the title could not be written");
        return;
    }
    QVDoc doc;
    doc.Open(path);
    UnicodeString text;
    UnicodeString meaning;
    for (auto _ : state) {
        int32_t item = doc.GetFirstValidItem();
        do {
            doc.GetWordText(item, text);
            doc.GetWordMeaning(item, meaning);
            benchmark::DoNotOptimize(text.GetLength() + meaning.GetLength());
        } while (doc.FindNextWord(item));
    }
    state.counters["words"] = kWords;
}
BENCHMARK(BM_ReadEveryWordTextAndMeaning)->Unit(benchmark::kMillisecond);

void BM_FillWordPool(benchmark::State& state)
{
    const std::string& path = TitlePath();
    if (path.empty()) {
        state.SkipWithError("the title could not be written");
        return;
    }
    QVDoc doc;
    doc.Open(path);
    doc.SetSegmentRange(0, doc.GetLastSegment());
    AllSounds sound;
    sound.CreateEx(0, "Bench", "sound", 0, RECT{0, 0, 1, 1}, HWND(), 0);
    WordPool pool(doc, sound.m_hWnd);
    for (auto _ : state) {
        pool.Fill();
        if (pool.Size() != kWords)
            state.SkipWithError("the pool missed words");
    }
    sound.DestroyWindow();
    state.counters["words"] = kWords;
}
BENCHMARK(BM_FillWordPool)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchratio::RunAndCompare(argc, argv, {{"BM_FillWordPool", "BM_ReadEveryWordTextAndMeaning"}});
}
