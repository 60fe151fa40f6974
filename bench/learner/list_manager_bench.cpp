// Pulls every row of a 5,000-item check-word list through WM_NEXT_CHECKWORD, as the list chooser
// does, beside reading the same entry texts straight from the title document, in one run: the
// manager's share of a row is the difference between the two.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerPreferences.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Two benchmarks share one lazily built fixture: a title file written to a temp folder, opened as
// a document, and a learner profile whose check-word list names every word of it. One benchmark
// asks the list manager's window for row after row by message until it answers something other
// than 1; the other calls the document directly for the same item numbers. Both report time per
// row, so the two figures can be subtracted. If the fixture could not be set up, each benchmark
// skips with an error instead of measuring.
constexpr int32_t kWords = 5000;

// A program folder with a title of kWords words (items 0, 2, 4, ...), an opened profile and the
// manager, made once for both benchmarks.
struct Fixture {
    // The steps build on each other: the globals come before the title, the title file before the
    // document, and the document and profile before the manager that is given pointers to both. An
    // early return leaves profile and manager null, and ok tells the benchmarks not to touch them.
    Fixture()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::MessageBoxScript::Start();
        // The process id keeps runs going on at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("mt_list_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder / "CfgData" / "Default");
        std::ofstream(folder / "MRDT.ini") << "[@Misc]\r\n";
        std::ofstream(folder / "CfgData" / "DefPref.ini") << "[DEFAULT]\r\nTitleFontSize=14\r\n";
        ok = InitAppGlobals(folder.string() + "/");
        qvdata_test::BuildConversionList(fonts);
        titlewriter::Title title;
        title.header[6] = titlewriter::TextValue::Utf8("French");
        title.header[7] = titlewriter::TextValue::Utf8("English");
        for (int32_t i = 0; i < kWords; ++i) {
            if (i % 10 == 0)
                title.BeginSegment(titlewriter::TextValue::Utf8("Segment " + std::to_string(i / 10)));
            title.AddWord("word" + std::to_string(i), "meaning " + std::to_string(i), i);
            title.AddSpace();
        }
        const std::string path = (folder / "BENCH.QV6").string();
        ok = ok && titlewriter::WriteTitleFile(title, path);
        if (!ok)
            return;
        SetCurrentTitleCode("BENCH");
        doc.Open(path);
        profile = std::make_unique<LearnerProfile>("DEFAULT");
        ok = profile->Open("DEFAULT", "BENCH", prefs);
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), HWND(), 0);
        manager = std::make_unique<ListManager>(&frame, &doc, profile.get());
        manager->SetSyncMode(0);
        manager->RefreshCurrentLists();
        manager->UseKind(ListManager::kCheckwords);
        WORDLIST* items = profile->GetItems(LearnerProfile::kCheckwordItems);
        for (int32_t i = 0; i < kWords; ++i)
            items->Append(new int32_t(2 * i));
    }
    ~Fixture()
    {
        // The manager holds on to the frame, document and profile it was given, so it goes first.
        // The resets are explicit because members are destroyed only after this body, which would
        // be after FreeAppGlobals.
        manager.reset();
        frame.DestroyWindow();
        profile.reset();
        FreeAppGlobals();
        platform::MessageBoxScript::Stop();
        fs::remove_all(folder);
    }

    bool ok = false;
    fs::path folder;
    FakeFontProvider fonts;
    QVDoc doc;
    LearnerPreferences prefs;
    std::unique_ptr<LearnerProfile> profile;
    CWnd frame;
    std::unique_ptr<ListManager> manager;
};

Fixture& TheFixture()
{
    // Built on the first call, whichever benchmark runs first, and destroyed at program exit. A
    // failed setup is not retried.
    static Fixture fixture;
    return fixture;
}

void BM_RowsThroughTheManager(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.ok) {
        state.SkipWithError("the program folder or the title could not be made");
        return;
    }
    int64_t rows = 0;
    for (auto _ : state) {
        ListItemQuery query;
        // A fresh query starting at -1 makes each iteration begin again at the first row.
        query.itemNumber = -1;
        while (::SendMessage(f.manager->GetSafeHwnd(), WM_NEXT_CHECKWORD, 1, reinterpret_cast<LPARAM>(&query)) == 1) {
            benchmark::DoNotOptimize(query.texts[0].GetLength());
            ++rows;
        }
    }
    // Three full iterations give 15,000 rows and remainder 0; one row short leaves 4,999 and fails
    // the run.
    if (rows % kWords != 0)
        state.SkipWithError("not every row came");
    // Rate and invert together turn rows per second into seconds per row: 15,000 rows in 0.03 s is
    // 500,000 a second, shown as 2 microseconds.
    state.counters["time_per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowsThroughTheManager)->Unit(benchmark::kMillisecond);

void BM_EntryTextsFromTheDocument(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.ok) {
        state.SkipWithError("the program folder or the title could not be made");
        return;
    }
    int64_t rows = 0;
    for (auto _ : state) {
        UnicodeString entry;
        for (int32_t i = 0; i < kWords; ++i) {
            // Word i is item 2 * i because a space follows each word, matching the numbers put in
            // the check-word list.
            f.doc.GetWordListEntryText(2 * i, entry);
            benchmark::DoNotOptimize(entry.GetLength());
            ++rows;
        }
    }
    state.counters["time_per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntryTextsFromTheDocument)->Unit(benchmark::kMillisecond);

}  // namespace
