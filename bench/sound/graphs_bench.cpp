// From the end of a 5-second take to the score on the meter and all eight graph panes drawn: the
// learner's analysis, the comparison score, the meter's paint and the panes showing both
// recordings. Beside it, the drawing's part alone (the eight panes drawing their column values
// into their pictures through the window layer) and QPainter drawing the same column values into
// QImages of the same sizes, in the same run; the ratio is printed after the run. The same road
// is also timed through the sound window itself: the learner palette's take report trimmed,
// analysed, scored on the meter and shown in the eight panes of its graphs window.
#include "platform/fs/Paths.h"
#include "platform/window/WndClass.h"
#include "messages/SoundMessages.h"
#include "sound/SoundWindow.h"
#include "sound/WaveFile.h"
#include "sound/CWave.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/graphs/CompareMeter.h"
#include "sound/graphs/GraphPane.h"

#include "bench/support/BenchRatio.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kPaneWidth = 160;
constexpr int kPaneHeight = 60;

// Five seconds of voiced syllables with noisy consonants between them.
std::unique_ptr<CWave> Speech(double pitch, unsigned seed)
{
    std::vector<int16_t> samples(static_cast<size_t>(kRate) * 5);
    std::srand(seed);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const bool voiced = std::fmod(t, 0.4) < 0.28;
        const double f = pitch * (1.0 + 0.1 * std::sin(t * 3.0));
        samples[i] = voiced ? int16_t(9000 * std::sin(2 * M_PI * f * t) + 2000 * std::sin(2 * M_PI * 3 * f * t))
                            : int16_t((std::rand() % 6000) - 3000);
    }
    WAVEFORMATEX format{};
    format.wFormatTag = 1;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    auto wave = std::make_unique<CWave>(format, static_cast<LONG>(samples.size() * 2), samples.data());
    wave->SetStartMark(0);
    wave->SetEndMark(static_cast<LONG>(samples.size()) - 1);
    return wave;
}

struct Scene {
    Scene()
    {
        host = std::make_unique<CWnd>();
        host->CreateEx(0, AfxRegisterWndClass(0), "host", WS_VISIBLE, RECT{0, 0, 800, 400}, HWND(), 0);
        meter = std::make_unique<CompareMeter>(host->m_hWnd);
        meter->CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "CompareMeter", WS_CHILD | WS_VISIBLE,
                        RECT{0, 0, 240, 90}, host->m_hWnd, 0);
        int x = 0;
        const auto place = [&](GraphPane* pane, const char* name) {
            pane->CreatePane(name, host.get(), RECT{x, 100, x + kPaneWidth + 2, 100 + kPaneHeight + 2},
                             CS_NOCLOSE | CS_PARENTDC);
            panes.push_back(pane);
            x = (x + kPaneWidth + 4) % 700;
        };
        place(&nativeWave, "EnergyDisplayWindow");
        place(&learnerWave, "EnergyDisplayWindow");
        place(&nativePitch, "mNativePitchGraph");
        place(&learnerPitch, "mUserPitchGraph");
        place(&nativeFricatives, "mNativeFricativesGraph");
        place(&learnerFricatives, "mUserFricativesGraph");
        place(&nativeVowels, "mNativeVowelsGraph");
        place(&learnerVowels, "mUserVowelsGraph");
        native = Speech(120, 1);
        take = Speech(150, 2);
        nativeAnalysis = std::make_unique<SpeechAnalysis>(native.get());
    }

    // The take ends: analyse, score, show.
    void TakeEnds()
    {
        learnerAnalysis = std::make_unique<SpeechAnalysis>(take.get());
        const int score = static_cast<int>(ComputeComparisonScore(*nativeAnalysis, *learnerAnalysis) * 100);
        meter->SetScore(score);
        meter->UpdateWindow();
        nativeWave.SetWave(native.get());
        learnerWave.SetWave(take.get());
        nativePitch.ShowPitch(nativeAnalysis.get());
        learnerPitch.ShowPitch(learnerAnalysis.get());
        nativeFricatives.ShowFricatives(nativeAnalysis.get());
        learnerFricatives.ShowFricatives(learnerAnalysis.get());
        nativeVowels.ShowAnalysis(nativeAnalysis.get());
        learnerVowels.ShowAnalysis(learnerAnalysis.get());
    }

    std::unique_ptr<CWnd> host;
    std::unique_ptr<CompareMeter> meter;
    EnergyDisplayWindow nativeWave{nullptr, 0};
    EnergyDisplayWindow learnerWave{nullptr, 1};
    DataGraphPane nativePitch{nullptr, 2, 0};
    DataGraphPane learnerPitch{nullptr, 3, 0};
    DataGraphPane nativeFricatives{nullptr, 6, 2};
    DataGraphPane learnerFricatives{nullptr, 7, 2};
    VowelGraphPane nativeVowels{nullptr, 8};
    VowelGraphPane learnerVowels{nullptr, 9};
    std::vector<GraphPane*> panes;
    std::unique_ptr<CWave> native;
    std::unique_ptr<CWave> take;
    std::unique_ptr<SpeechAnalysis> nativeAnalysis;
    std::unique_ptr<SpeechAnalysis> learnerAnalysis;
};

// Made in main and gone before the window layer's own state is torn down at exit.
std::unique_ptr<Scene> gScene;

Scene& TheScene() { return *gScene; }

void BM_TakeToScoreAndGraphs(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        s.TakeEnds();
}
BENCHMARK(BM_TakeToScoreAndGraphs)->Unit(benchmark::kMillisecond);

// The sound window with all graphs shown and a native recording loaded; the program folder's
// button pictures.
struct WindowScene {
    WindowScene()
    {
        platform::SetProgramFolder(MT_PROGRAM_DIR "/");
        frame = std::make_unique<CWnd>();
        frame->CreateEx(0, AfxRegisterWndClass(0), "frame", WS_VISIBLE, RECT{0, 0, 900, 700}, HWND(), 0);
        sound = std::make_unique<SoundWindow>();
        sound->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "SoundWindow", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                        frame->m_hWnd, 1001);
        sound->SendMessage(WM_SOUNDWINDOW_CREATE_PARTS, 0, static_cast<LPARAM>(frame->m_hWnd.id));
        sound->MoveAndLayout(0, 0, 800, 600, true);
        sound->ShowWindow(SW_SHOW);
        sound->SendMessage(WM_SOUNDWINDOW_ADOPT_CHILDREN, 1, 1);
        nativeFile = (std::filesystem::temp_directory_path() / "mt_graphs_bench_native.wav").string();
        std::unique_ptr<CWave> native = Speech(120, 1);
        WaveFile().WriteWave(*native, nativeFile);
        sound->SendMessage(WM_SOUNDWINDOW_LOAD_RECORDING, 0, reinterpret_cast<LPARAM>(nativeFile.c_str()));
        take = Speech(150, 2);
    }
    ~WindowScene()
    {
        sound.reset();
        frame.reset();
        std::error_code ignored;
        std::filesystem::remove(nativeFile, ignored);
    }

    // The learner palette reports a 5-second take.
    void TakeEnds()
    {
        sound->Objects().learner->SetWave(std::make_unique<CWave>(take->GetFormat(), take->GetSize(), take->GetData()));
        sound->SendMessage(WM_RECORD_DONE, 2, 0);
        sound->GetMeter()->UpdateWindow();
        sound->GetGraphs()->UpdateWindow();
        for (int id : {0, 1, 2, 3, 6, 7, 8, 9})
            sound->GetGraphs()->PaneById(id)->UpdateWindow();
    }

    std::unique_ptr<CWnd> frame;
    std::unique_ptr<SoundWindow> sound;
    std::unique_ptr<CWave> take;
    std::string nativeFile;
};

std::unique_ptr<WindowScene> gWindowScene;

void BM_SoundWindowTakeToScoreAndGraphs(benchmark::State& state)
{
    for (auto _ : state)
        gWindowScene->TakeEnds();
}
BENCHMARK(BM_SoundWindowTakeToScoreAndGraphs)->Unit(benchmark::kMillisecond);

void BM_PaneDrawing(benchmark::State& state)
{
    Scene& s = TheScene();
    s.TakeEnds();
    for (auto _ : state)
        for (GraphPane* pane : s.panes)
            pane->DrawContent(pane->GetPicture());
}
BENCHMARK(BM_PaneDrawing)->Unit(benchmark::kMicrosecond);

// The same column values drawn by QPainter: profiles filled underneath, mirrored envelopes and
// coloured columns.
void BM_QPainterDrawing(benchmark::State& state)
{
    Scene& s = TheScene();
    s.TakeEnds();
    std::vector<QImage> images(s.panes.size(), QImage(kPaneWidth, kPaneHeight, QImage::Format_RGB32));
    for (auto _ : state) {
        for (size_t k = 0; k < s.panes.size(); ++k) {
            QImage& image = images[k];
            QPainter p(&image);
            p.fillRect(image.rect(), Qt::white);
            const int h = kPaneHeight;
            if (auto* wave = dynamic_cast<EnergyDisplayWindow*>(s.panes[k])) {
                const int m = h / 2;
                p.setPen(QColor(68, 68, 68));
                p.drawLine(0, m, kPaneWidth - 1, m);
                const auto& v = wave->GetColumns();
                for (int i = 0; i < int(v.size()); ++i)
                    if (v[i] != 0)
                        p.drawLine(i, m - v[i] - 1, i, m + v[i]);
            } else if (auto* data = dynamic_cast<DataGraphPane*>(s.panes[k])) {
                const auto& v = data->GetColumns();
                QPolygon profile;
                profile << QPoint(0, h);
                for (int i = 0; i < int(v.size()); ++i)
                    profile << QPoint(i + 1, h - 2 - v[i]);
                profile << QPoint(int(v.size()), h);
                p.setPen(QColor(255, 136, 119));
                p.setBrush(QColor(230, 230, 150));
                p.drawPolygon(profile);
            } else if (auto* vowels = dynamic_cast<VowelGraphPane*>(s.panes[k])) {
                const auto& r = vowels->GetRecords();
                for (int i = 0; i < int(r.size()); ++i)
                    p.fillRect(i, h - r[i].height, 1, r[i].height,
                               QColor(r[i].red / 256, r[i].green / 256, r[i].blue / 256));
            }
        }
        benchmark::DoNotOptimize(images.front().constBits());
    }
}
BENCHMARK(BM_QPainterDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    gScene = std::make_unique<Scene>();
    gWindowScene = std::make_unique<WindowScene>();
    const int result = benchratio::RunAndCompare(argc, argv, {{"BM_PaneDrawing", "BM_QPainterDrawing"}});
    gWindowScene.reset();
    gScene.reset();
    return result;
}
