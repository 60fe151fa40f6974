// The title list of the title selection screen with 2,000 titles under 40 language-pair headers
// (2,040 row windows, each a Unicode static), beside a QListWidget holding the same 2,040 texts:
// filling each, and paging each from top to bottom in steps of its own visible height with every
// page painted. Both run in one offscreen Qt application with the program folder's English
// module, fonts file and installed fonts; each list is 400 by 400 pixels. A paging benchmark's
// time is that of one page: the first time through the list (the title list makes each row's
// window as it first comes into view) and, once the windows are made, again. The run ends with
// the ratios to the QListWidget.
#include "bench/support/BenchRatio.h"
#include "screens/LanguagePairNames.h"
#include "screens/TitleSelWnd.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/LanguageTable.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/UnicodeString.h"
#include "platform/fs/Paths.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "ui/FontManager.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTitles = 2000;
constexpr int kPairs = 40;
constexpr int kSide = 400;

struct Pair {
    int target;
    int native;
    std::string code;
};

// Forty language pairs that have codes of their own.
std::vector<Pair> FortyPairs()
{
    const LanguageTable& table = GetLanguageTable();
    std::vector<Pair> pairs;
    std::map<std::string, bool> seen{{table.GetPairCode(-1, -1), true}};
    for (int target = 0; target < LanguageTable::kLanguageCount && pairs.size() < kPairs; ++target)
        for (int native = 0; native < LanguageTable::kLanguageCount && pairs.size() < kPairs; ++native) {
            const std::string code = table.GetPairCode(target, native);
            if (!seen[code]) {
                seen[code] = true;
                pairs.push_back({target, native, code});
            }
        }
    return pairs;
}

class PairNames : public LanguagePairNames {
public:
    bool FindUserClassName(std::string_view, UnicodeString&) override { return false; }
    bool GetLanguagePairDescription(std::string_view code, UnicodeString& name) const override
    {
        const std::u16string text = u"Language pair " + std::u16string(code.begin(), code.end());
        name = UnicodeString(text.c_str());
        return true;
    }
};

// The program folder copied to a temp folder, its module and fonts loaded, the texts made: once.
struct World {
    World()
    {
        namespace fs = std::filesystem;
        static int argc = 1;
        static char name[] = "screens_title_list_bench";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = new QApplication(argc, argv);
        folder = fs::temp_directory_path() / ("mt_title_list_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (const char* part : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "CfgData"}) {
            std::error_code error;
            fs::copy(fs::path(MT_PROGRAM_DIR) / part, folder / part, fs::copy_options::recursive, error);
        }
        platform::SetProgramFolder(folder.string());
        DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
        ready = InitAppGlobals(folder.string() + "/");
        InstallFontManager();
        ready = ready && LoadResourceLanguage("English");
        const std::vector<Pair> pairs = FortyPairs();
        ready = ready && pairs.size() == kPairs;
        PairNames names;
        for (int i = 0; i < kTitles && ready; ++i) {
            const Pair& pair = pairs[static_cast<size_t>(i * kPairs / kTitles)];
            auto* entry = new CTitleListItem;
            entry->SetTitleCode("T" + std::to_string(i));
            const std::u16string text =
                u"Title number " + std::u16string(1, char16_t(u'0' + i % 10)) + u" of a story read slowly";
            entry->mSecondName = UnicodeString(text.c_str());
            entry->TitleLanguage = pair.target;
            entry->TargetLanguage = pair.native;
            titles.Append(entry);
            if (i * kPairs % kTitles == 0) {
                UnicodeString header;
                names.GetLanguagePairDescription(pair.code, header);
                texts.push_back(QString::fromUtf16(header.GetData(), header.GetLength()));
            }
            texts.push_back(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
    ~World()
    {
        titles.DeleteAll();
        FreeResourceLanguage();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    QApplication* app = nullptr;
    std::filesystem::path folder;
    bool ready = false;
    TitleList titles;
    QStringList texts;
};

World& TheWorld()
{
    static World* world = new World;
    return *world;
}

struct ListWindow {
    ListWindow()
    {
        frame.CreateEx(0, "Test", "Title list bench", WS_VISIBLE, RECT{0, 0, kSide + 40, kSide + 40}, HWND(), 0);
        list.CreateList(&frame);
        list.MoveWindow(RECT{0, 0, kSide, kSide}, FALSE);
        list.ShowWindow(SW_SHOW);
        list.SetWebClient(&names);
    }
    ~ListWindow()
    {
        list.DestroyWindow();
        frame.DestroyWindow();
    }
    PairNames names;
    CWnd frame;
    TitleSelWnd list;
};

void BM_TitleListFill(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError("the program folder could not be loaded");
        return;
    }
    ListWindow window;
    for (auto _ : state) {
        window.list.FillFromList(&world.titles, true);
        platform::PumpMessages();
    }
    state.counters["rows"] = window.list.GetRowCount();
}
BENCHMARK(BM_TitleListFill)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QListWidgetFill(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError("the program folder could not be loaded");
        return;
    }
    QListWidget widget;
    widget.resize(kSide, kSide);
    widget.show();
    for (auto _ : state) {
        widget.clear();
        widget.addItems(world.texts);
        widget.repaint();
    }
    state.counters["rows"] = widget.count();
}
BENCHMARK(BM_QListWidgetFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pages from the top to the end; the number of pages.
int PageThrough(TitleSelWnd& list)
{
    int pages = 0;
    list.ScrollTo(0);
    platform::PumpMessages();
    for (int last = -1; list.GetScrollOffset() != last; ++pages) {
        last = list.GetScrollOffset();
        list.ScrollPageDown();
        platform::PumpMessages();
    }
    return pages;
}

// Range(0): 1 times each page once the rows' windows are made (a first time through, untimed,
// makes them), 0 the first time through a freshly filled list.
void BM_TitleListPage(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError("the program folder could not be loaded");
        return;
    }
    const bool made = state.range(0) != 0;
    ListWindow window;
    window.list.FillFromList(&world.titles, true);
    platform::PumpMessages();
    if (made)
        PageThrough(window.list);
    int pages = 0;
    for (auto _ : state) {
        if (!made) {
            state.PauseTiming();
            window.list.FillFromList(&world.titles, true);
            platform::PumpMessages();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        pages = PageThrough(window.list);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TitleListPage)
    ->ArgName("windows_made")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_QListWidgetPage(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError("the program folder could not be loaded");
        return;
    }
    QListWidget widget;
    widget.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    widget.resize(kSide, kSide);
    widget.addItems(world.texts);
    widget.show();
    widget.repaint();
    QScrollBar* bar = widget.verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pages = 0;
        bar->setValue(0);
        widget.viewport()->repaint();
        for (int last = -1; bar->value() != last; ++pages) {
            last = bar->value();
            bar->setValue(last + widget.viewport()->height());
            widget.viewport()->repaint();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QListWidgetPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return benchratio::RunAndCompare(
        argc, argv,
        {{"BM_TitleListFill/iterations:3", "BM_QListWidgetFill/iterations:3"},
         {"BM_TitleListPage/windows_made:0/iterations:3/manual_time", "BM_QListWidgetPage/iterations:3/manual_time"},
         {"BM_TitleListPage/windows_made:1/iterations:3/manual_time", "BM_QListWidgetPage/iterations:3/manual_time"}});
}
