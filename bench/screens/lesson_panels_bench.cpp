// Moves the current word through 1,000 words of a 100,000-word title, as the arrow keys do, and
// refills and repaints the three lesson panels for each: the translation window (segment, word line
// and phrase note), the grammar window (comments and two "See Also" topic links) and the
// check-words window on its check-word tab (the learner's list of 500 check-words, the current word
// looked up in it). The time per word is the panels' share of a key repeat; it must stay under the
// repeat interval of 33 ms ("per_word_ms" beside "key_repeat_ms").
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerPreferences.h"
#include "learner/LearnerProfile.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/TranslationHelpWindow.h"
#include "shell/ColorScheme.h"
#include "shell/LessonPanels.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWords = 100000;
constexpr int kWordsPerSegment = 12;
constexpr int kGroups = 1000;
constexpr int kSteps = 1000;
constexpr int kCheckwords = 500;
constexpr double kKeyRepeatMs = 33.0;

// The frame as the panels ask it: help settings free, the grammar help file found.
class BenchFrame : public CWnd, public LessonPanelHost {
public:
    QVDoc* document = nullptr;
    LearnerProfile* profile = nullptr;
    LearnerPreferences prefs;
    uint8_t folds[25] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    bool MayChangeHelpSettings() override { return true; }
    bool HasGrammarHelpFile() override { return true; }
    uint8_t* GetFoldFlags() override { return folds; }
    QVDoc* GetTitleDocument() override { return document; }
    LearnerProfile* GetLearnerProfile() override { return profile; }
    LearnerPreferences* GetLearnerPreferences() override { return &prefs; }
    void EnableCheckwordNavigation(bool, bool) override {}
    void EnableNoteNavigation(bool, bool) override {}
};

// A title of kWords words with meanings, forms, phrase groups and two grammar topics each.
std::string Description()
{
    std::ostringstream text;
    text << "version 3\nlanguage \"French\"\ntarget \"English\"\n";
    for (int g = 0; g < kGroups; ++g)
        text << "group " << g << " \"phrase note " << g << "\"\n";
    for (int w = 0; w < kWords; ++w) {
        if (w % kWordsPerSegment == 0)
            text << "segment \"the translation of segment " << w / kWordsPerSegment << "\"\n";
        else
            text << "space\n";
        text << "word \"mot" << w << "\" meaning \"word " << w << "\" form \"[mot]\" group " << (w / 3) % kGroups
             << " gram \"noun, masculine\" 12 49\n";
    }
    return text.str();
}

// The program folder's modules, pictures and settings in a temp folder, the title, a profile with
// its check-words and the three panels under an offscreen frame, made once.
struct Fixture {
    Fixture()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::MessageBoxScript::Start();
        folder = fs::temp_directory_path() / ("mt_lesson_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const fs::path program = fs::path(MT_BINARY_DIR) / "program";
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "KestrelBitmaps",
                                 "CfgData", "QVStyleSheet.ini"}) {
            std::error_code error;
            fs::copy(program / name, folder / name, fs::copy_options::recursive, error);
        }
        platform::SetProgramFolder(folder.string());
        ok = InitAppGlobals(folder.string() + "/") && LoadResourceLanguage("English") && CreateColorScheme(0);
        DefaultConversionList::InitializeList(12, 0x1FFFFF, 0);
        const std::string path = (folder / "BENCH.QV6").string();
        ok = ok && titlewriter::WriteTitleFile(titlewriter::ParseDescription(Description()), path);
        if (!ok)
            return;
        SetCurrentTitleCode("BENCH");
        document.Open(path);
        profile = std::make_unique<LearnerProfile>("DEFAULT");
        ok = profile->Open("DEFAULT", "BENCH", frame.prefs);
        WORDLIST* items = profile->GetItems(LearnerProfile::kCheckwordItems);
        for (int i = 0; i < kCheckwords; ++i)
            items->Append(new int32_t(2 * i * (kWords / kCheckwords)));
        frame.document = &document;
        frame.profile = profile.get();
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1000, 700}, HWND(), 0);
        app.m_pMainWnd = &frame;
        translation = std::make_unique<TranslationHelpWindow>();
        grammar = std::make_unique<GrammarHelpWindow>();
        words = std::make_unique<CheckWordsWindow>();
        ok = translation->CreatePanel(&frame) && grammar->CreatePanel(&frame) &&
             words->CreatePanel(&frame, grammar.get());
        if (!ok)
            return;
        LearnerPreferences open;
        open.mSegments = open.mWordMeaning = open.mPhraseInfo = 1;
        translation->ApplyPreferences(open);
        translation->Show(SW_SHOW);
        translation->MoveTo(RECT{10, 400, 610, 690});
        words->SetListMode(0);
        words->Show(SW_SHOW);
        words->SetPlacement(POINT{980, 380}, POINT{640, 20});
        words->ButtonPanel()->OnCheckwordsTab();
    }
    ~Fixture()
    {
        words.reset();
        grammar.reset();
        translation.reset();
        app.m_pMainWnd = nullptr;
        frame.DestroyWindow();
        profile.reset();
        DestroyDefaultConversionList();
        FreeColorScheme();
        FreeResourceLanguage();
        FreeAppGlobals();
        platform::SetProgramFolder("");
        platform::MessageBoxScript::Stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    bool ok = false;
    fs::path folder;
    CWinApp app;
    BenchFrame frame;
    QVDoc document;
    std::unique_ptr<LearnerProfile> profile;
    std::unique_ptr<TranslationHelpWindow> translation;
    std::unique_ptr<GrammarHelpWindow> grammar;
    std::unique_ptr<CheckWordsWindow> words;
};

// Refills the three panels for the current word and repaints them.
void ShowWord(Fixture& f, int32_t word)
{
    f.translation->UpdateForWord(1, word);
    f.grammar->UpdateForWord(word, &f.document);
    f.words->UpdateForWord(word);
    f.translation->UpdateWindow();
    f.words->UpdateWindow();
    f.grammar->UpdateWindow();
}

void BM_CurrentWordThroughTheLessonPanels(benchmark::State& state)
{
    static Fixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("the program folder, the title or the panels could not be made");
        return;
    }
    // From the middle of the title, where a word's lookups are no shortcut.
    int32_t start = fixture.document.GetFirstValidItem() + kWords;
    fixture.document.FindNextWord(start);
    double perWord = 0;
    for (auto _ : state) {
        int32_t item = start;
        const auto begin = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step) {
            fixture.document.SetCurrentItem(item);
            ShowWord(fixture, item);
            fixture.document.FindNextWord(item);
        }
        const auto end = std::chrono::steady_clock::now();
        perWord = std::chrono::duration<double, std::milli>(end - begin).count() / kSteps;
        state.SetIterationTime(perWord * kSteps / 1000.0);
    }
    state.counters["per_word_ms"] = perWord;
    state.counters["key_repeat_ms"] = kKeyRepeatMs;
    state.counters["words"] = kSteps;
    if (perWord >= kKeyRepeatMs)
        state.SkipWithError("refilling and repainting the panels takes longer than a key repeat");
}
BENCHMARK(BM_CurrentWordThroughTheLessonPanels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
