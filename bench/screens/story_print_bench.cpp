// Printing the story of a 100,000-word title as the learner prints it: the program started
// offscreen on the title, its print command for the screen's text (35063) sent to the main window,
// the print dialog answered with printing into a PDF file (A4 at 300 dots per inch), timed from the
// command to its end. Beside it, QTextDocument prints the same words in the same paragraphs, in the
// font the story prints in, at the same size, on the same sheet, to a PDF.
//
// Counters: "program_s" and "qtextdocument_s" (the medians of kRounds prints each), "ratio" (the
// program's median over QTextDocument's), "pages" (the program's PDF). Every page of the program's
// PDF must hold text (`pdftotext`, from poppler-utils); a page without it, or a print that failed,
// ends the benchmark with an error.
#include "bench/support/BenchProgram.h"
#include "bench/support/Median.h"
#include "platform/dialog/CommonDialogs.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "shell/FrameServices.h"
#include "shell/KestrelApp.h"
#include "shell/StartedProgram.h"
#include "shell/resource.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWords = 100000;
constexpr int kWordsPerSegment = 12;
constexpr int kWordsPerParagraph = kWordsPerSegment * 8;
constexpr int kRounds = 3;
const char* const kTitle = "BENCHPRT.QV6";
// The face the story's French text prints in (the Roman script's font, Arial, as installed).
const char* const kStoryFace = "Liberation Sans";
constexpr int kStoryPoints = 12;

std::unique_ptr<CKestrelApp> gApp;

std::string Word(int w) { return "mot" + std::to_string(w); }

// kWords words in segments of kWordsPerSegment and paragraphs of kWordsPerParagraph.
std::string Description()
{
    std::ostringstream text;
    text << "version 3\nshort \"Bench\"\nname \"Bench\"\nlanguage \"French\"\ntarget \"English\"\n";
    for (int w = 0; w < kWords; ++w) {
        if (w % kWordsPerSegment == 0)
            text << "segment \"the translation of segment " << w / kWordsPerSegment << "\"\n";
        else
            text << "space\n";
        text << "word \"" << Word(w) << "\" meaning \"word " << w << "\"\n";
        if (w % kWordsPerParagraph == kWordsPerParagraph - 1)
            text << "para\n";
    }
    return text.str();
}

// The same words and paragraphs as plain text.
QString StoryText()
{
    QString text;
    for (int w = 0; w < kWords; ++w) {
        text += QString::fromStdString(Word(w));
        text += w % kWordsPerParagraph == kWordsPerParagraph - 1 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        const fs::path path =
            benchprogram::MakeFolder("mt_story_print_bench", MT_PROGRAM_DIR, benchprogram::CommonFiles());
        titlewriter::WriteTitleFile(titlewriter::ParseDescription(Description()), (path / kTitle).string());
        return path.string();
    }();
    return folder;
}

// The program started on the bench title, once for the run.
FrameServices* StartedFrame()
{
    if (gApp)
        return gApp->GetTitleSession().IsOpen() && gApp->GetMainFrame() ? &StartedProgram(*gApp).Frame() : nullptr;
    return benchprogram::StartOnTitle(gApp, ProgramFolder(), kTitle);
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The program prints the screen's text into `path`, as the learner does from the Title menu with
// printing to a file chosen in the print dialog; the seconds it took.
double ProgramPrint(FrameServices& frame, const std::string& path)
{
    platform::DialogScript::Add({[path](CDialog& dialog) {
        auto& print = dynamic_cast<CPrintDialog&>(dialog);
        print.SetOutputFile(path);
        print.EndDialog(IDOK);
    }});
    const Clock::time_point start = Clock::now();
    frame.FrameWindow()->SendMessage(WM_COMMAND, ID_PRINT_TEXT, 0);
    platform::PumpMessages();
    return SecondsSince(start);
}

// QTextDocument prints the same text on the same sheet into `path`; the seconds it took.
double ReferencePrint(const QString& text, const std::string& path)
{
    const Clock::time_point start = Clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    QTextDocument document;
    document.setDefaultFont(QFont(kStoryFace, kStoryPoints));
    document.setPlainText(text);
    document.print(&printer);
    return SecondsSince(start);
}

// The output of a command, "" when it cannot be run.
std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// The pages of the PDF as `pdftotext` reads them (each ended by a form feed), and how many of them
// hold none of the story's words.
std::pair<int, int> PagesAndEmptyPages(const std::string& path)
{
    const std::string text = Output("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null");
    int pages = 0;
    int empty = 0;
    for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        ++pages;
        if (text.substr(start, end - start).find("mot") == std::string::npos)
            ++empty;
    }
    return {pages, empty};
}

void BM_StoryPrintAgainstQTextDocument(benchmark::State& state)
{
    FrameServices* frame = StartedFrame();
    if (!frame) {
        state.SkipWithError("the program did not start on the bench title");
        return;
    }
    const std::string program = ProgramFolder() + "/story.pdf";
    const std::string reference = ProgramFolder() + "/reference.pdf";
    const QString text = StoryText();
    std::vector<double> programSeconds;
    std::vector<double> referenceSeconds;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            fs::remove(program);
            programSeconds.push_back(ProgramPrint(*frame, program));
            referenceSeconds.push_back(ReferencePrint(text, reference));
        }
        state.SetIterationTime(benchsupport::Median(programSeconds));
    }
    if (!platform::MessageBoxScript::Shown().empty()) {
        state.SkipWithError(("the program reported: " + platform::MessageBoxScript::Shown().back().text).c_str());
        return;
    }
    const auto [pages, empty] = PagesAndEmptyPages(program);
    if (pages == 0 || empty > 0) {
        state.SkipWithError(pages == 0 ? "the program printed no page" : "a printed page holds no text");
        return;
    }
    const double programMedian = benchsupport::Median(programSeconds);
    const double referenceMedian = benchsupport::Median(referenceSeconds);
    state.counters["program_s"] = programMedian;
    state.counters["qtextdocument_s"] = referenceMedian;
    state.counters["ratio"] = referenceMedian > 0 ? programMedian / referenceMedian : 0;
    state.counters["pages"] = pages;
    state.counters["qtextdocument_pages"] = PagesAndEmptyPages(reference).first;
}

BENCHMARK(BM_StoryPrintAgainstQTextDocument)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchprogram::Stop(gApp);
    return 0;
}
