// The drawing layer against plain QPainter calls, each side drawing the same thing on a 1920 by
// 1080 back buffer of 32-bit pixels in the same run:
// - 1 MB of 8-bit text (16384 strings of 64 characters) through the glyph-level device (TextOut
//   with an 13-pixel "Arial", Liberation Sans here) and through QPainter::drawText with the same
//   family and size;
// - solid fills of 64 by 64 tiles covering the buffer (argument 64) and of the whole buffer (0);
// - block transfers of the same tiles and of the whole buffer, copying (SRCCOPY, second argument
//   0) and combining (SRCAND, 1).
// The ratio printed after the table is ours / QPainter's mean time (below 1: ours is faster).
#include "bench/support/BenchRatio.h"

#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrings = 16384;
constexpr int kLength = 64;
constexpr int kTile = 64;

// Words of 2 to 9 letters and spaces, the same every run.
const std::vector<std::string>& Strings()
{
    static const std::vector<std::string> strings = [] {
        std::mt19937 gen(18);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> word(2, 9);
        std::vector<std::string> made;
        for (int i = 0; i < kStrings; ++i) {
            std::string s;
            while (static_cast<int>(s.size()) < kLength) {
                const int n = word(gen);
                for (int k = 0; k < n; ++k)
                    s += static_cast<char>(letter(gen));
                s += ' ';
            }
            s.resize(kLength);
            made.push_back(std::move(s));
        }
        return made;
    }();
    return strings;
}

// A memory context with a back buffer of its own, white.
class BackBuffer {
public:
    BackBuffer()
    {
        mDc.CreateCompatibleDC(nullptr);
        mBitmap.CreateCompatibleBitmap(&mDc, kWidth, kHeight);
        mOld = mDc.SelectObject(&mBitmap);
        mDc.PatBlt(0, 0, kWidth, kHeight, WHITENESS);
    }
    ~BackBuffer()
    {
        mDc.SelectObject(mOld);
        mDc.DeleteDC();
    }
    CDC& Dc() { return mDc; }

private:
    CDC mDc;
    CBitmap mBitmap;
    CBitmap* mOld = nullptr;
};

// The rectangles a fill or blit benchmark covers the buffer with: tiles of `size` pixels, or the
// whole buffer for size 0.
std::vector<RECT> Tiles(int size)
{
    if (size == 0)
        return {RECT{0, 0, kWidth, kHeight}};
    std::vector<RECT> tiles;
    for (int y = 0; y + size <= kHeight; y += size) {
        for (int x = 0; x + size <= kWidth; x += size)
            tiles.push_back(RECT{x, y, x + size, y + size});
    }
    return tiles;
}

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QImage WhiteImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_TextDevice(benchmark::State& state)
{
    BackBuffer buffer;
    CDC& dc = buffer.Dc();
    LOGFONT lf;
    lf.lfHeight = -13;
    SetLogFontFace(lf, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const auto& strings = Strings();
    for (auto _ : state) {
        for (int i = 0; i < kStrings; ++i)
            dc.TextOut((i % 4) * 480, (i / 4) % 72 * 15, strings[i].data(), kLength);
    }
    state.SetBytesProcessed(state.iterations() * kStrings * kLength);
    dc.SelectStockObject(SYSTEM_FONT);
}

void BM_QPainterDrawText(benchmark::State& state)
{
    // The device's font first, so that the Qt application and its fonts exist.
    LOGFONT lf;
    lf.lfHeight = -13;
    SetLogFontFace(lf, "Arial");
    CFont made;
    made.CreateFontIndirect(&lf);
    QImage image = WhiteImage();
    QPainter painter(&image);
    QFont font(QString::fromStdString(platform::SubstituteFontFace("Arial")));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    std::vector<QString> strings;
    for (const std::string& s : Strings())
        strings.push_back(QString::fromLatin1(s.data(), kLength));
    const int ascent = painter.fontMetrics().ascent();
    for (auto _ : state) {
        for (int i = 0; i < kStrings; ++i)
            painter.drawText(QPointF((i % 4) * 480, (i / 4) % 72 * 15 + ascent), strings[i]);
    }
    state.SetBytesProcessed(state.iterations() * kStrings * kLength);
}

void BM_FillDevice(benchmark::State& state)
{
    const std::vector<RECT> tiles = Tiles(static_cast<int>(state.range(0)));
    BackBuffer buffer;
    CBrush brushes[2] = {CBrush(RGB(200, 100, 50)), CBrush(RGB(20, 40, 60))};
    int n = 0;
    for (auto _ : state) {
        for (const RECT& r : tiles)
            buffer.Dc().FillRect(&r, &brushes[++n & 1]);
    }
}

void BM_FillQPainter(benchmark::State& state)
{
    const std::vector<RECT> tiles = Tiles(static_cast<int>(state.range(0)));
    QImage image = WhiteImage();
    QPainter painter(&image);
    const QColor colours[2] = {QColor(200, 100, 50), QColor(20, 40, 60)};
    int n = 0;
    for (auto _ : state) {
        for (const RECT& r : tiles)
            painter.fillRect(ToQRect(r), colours[++n & 1]);
    }
}

void BM_BlitDevice(benchmark::State& state)
{
    const std::vector<RECT> tiles = Tiles(static_cast<int>(state.range(0)));
    const DWORD rop = state.range(1) ? SRCAND : SRCCOPY;
    BackBuffer source, target;
    CBrush brush(RGB(120, 200, 80));
    const RECT all{0, 0, kWidth, kHeight};
    source.Dc().FillRect(&all, &brush);
    for (auto _ : state) {
        for (const RECT& r : tiles)
            target.Dc().BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &source.Dc(), r.left, r.top, rop);
    }
}

void BM_BlitQPainter(benchmark::State& state)
{
    const std::vector<RECT> tiles = Tiles(static_cast<int>(state.range(0)));
    QImage source(kWidth, kHeight, QImage::Format_RGB32);
    source.fill(QColor(120, 200, 80));
    QImage image = WhiteImage();
    QPainter painter(&image);
    if (state.range(1))
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (auto _ : state) {
        for (const RECT& r : tiles)
            painter.drawImage(QPoint(r.left, r.top), source, ToQRect(r));
    }
}

}  // namespace

BENCHMARK(BM_TextDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDevice)->Arg(kTile)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillQPainter)->Arg(kTile)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlitDevice)->Args({kTile, 0})->Args({kTile, 1})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlitQPainter)
    ->Args({kTile, 0})
    ->Args({kTile, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs = {{"BM_TextDevice", "BM_QPainterDrawText"}};
    for (const char* size : {"64", "0"})
        pairs.emplace_back(std::string("BM_FillDevice/") + size, std::string("BM_FillQPainter/") + size);
    for (const char* size : {"64", "0"}) {
        for (const char* rop : {"0", "1"})
            pairs.emplace_back(std::string("BM_BlitDevice/") + size + "/" + rop,
                               std::string("BM_BlitQPainter/") + size + "/" + rop);
    }
    return benchratio::RunAndCompare(argc, argv, pairs);
}
