// The layout engine against QTextLayout, in the same run, on a story of 100,000 words (words of 2
// to 9 letters, a paragraph every 80 words) at a text width of 600 pixels with the installed
// fonts that stand for the Roman script's "Arial":
// - ours: the whole text laid out into the line table (every block read, converted, measured and
//   wrapped), then the first screen (800 pixels) filled, coloured, placed and drawn on a back
//   buffer through the drawing layer;
// - QTextLayout: every paragraph laid out into lines of the same width with the same font, and the
//   paragraphs of the first screen drawn with QPainter on a QImage of the same size.
// The ratio printed after the table is ours / QTextLayout's mean time (below 1: ours is faster).
#include "bench/support/BenchRatio.h"

#include "ui/ExtractTools.h"
#include "ui/GlyphLine.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/ScriptTable.h"
#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWords = 100000;
constexpr int kWordsPerParagraph = 80;
constexpr int kTextWidth = 600;
constexpr int kScreenHeight = 800;

const std::u16string& Story()
{
    static const std::u16string story = [] {
        std::mt19937 gen(21);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(2, 9);
        std::u16string text;
        for (int w = 0; w < kWords; ++w) {
            if (w > 0)
                text += (w % kWordsPerParagraph == 0) ? u'\n' : u' ';
            const int n = length(gen);
            for (int k = 0; k < n; ++k)
                text += static_cast<char16_t>(letter(gen));
        }
        return text;
    }();
    return story;
}

DefaultConversionList& Conversions()
{
    static DefaultConversionList* list = DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
    return *list;
}

class StoryTools : public UnicodeDisplayExtractTools {
public:
    explicit StoryTools(const std::u16string& text) : mText(text) {}
    void ReplaceText(const char16_t*, int32_t) override {}
    char16_t PeekChar() override { return mText[static_cast<size_t>(info.start)]; }
    int32_t GetTextLength() override { return static_cast<int32_t>(mText.size()); }
    bool NewlineEndsParagraph() override { return true; }
    void ApplyStyles(int32_t) override {}
    void GetText(UnicodeString& out) override { out = UnicodeString(mText.data(), static_cast<int>(mText.size())); }

private:
    const std::u16string& mText;
};

class BackBuffer {
public:
    BackBuffer()
    {
        mDc.CreateCompatibleDC(nullptr);
        mBitmap.CreateCompatibleBitmap(&mDc, kTextWidth + 4, kScreenHeight);
        mOld = mDc.SelectObject(&mBitmap);
        mDc.PatBlt(0, 0, kTextWidth + 4, kScreenHeight, WHITENESS);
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

void BM_EngineLayoutAndFirstScreen(benchmark::State& state)
{
    Conversions();
    StoryTools tools(Story());
    BackBuffer buffer;
    CDC& dc = buffer.Dc();
    const RECT area{0, 0, kTextWidth + 4, kScreenHeight};
    int64_t lines = 0;
    for (auto _ : state) {
        tools.LayoutAll(area, 0);
        const int32_t visible = std::min(kScreenHeight / tools.GetLineHeight(), tools.GetLineCount());
        for (int32_t i = 0; i < visible; ++i) {
            GlyphLine line;
            tools.FillLine(dc, i, line);
            for (int32_t b = 0; b < line.GetBlockCount(); ++b)
                line.GetBlock(b)->SetColours(RGB(0, 0, 0), RGB(255, 255, 255));
            tools.PlaceLine(dc, line);
            line.Draw(dc);
        }
        lines = tools.GetLineCount();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * kWords);
}

void BM_QTextLayoutLayoutAndFirstScreen(benchmark::State& state)
{
    ScriptConversion* roman = Conversions().FindSelectedByScript(kScriptRoman);
    const LOGFONT& lf = roman->GetScriptFont().GetLogFont();
    QFont font(QString::fromStdString(platform::SubstituteFontFace(LogFontFace(lf))));
    font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    std::vector<QString> paragraphs;
    const std::u16string& story = Story();
    size_t start = 0;
    while (start <= story.size()) {
        size_t end = story.find(u'\n', start);
        if (end == std::u16string::npos)
            end = story.size();
        paragraphs.push_back(QString::fromUtf16(story.data() + start, static_cast<qsizetype>(end - start)));
        start = end + 1;
    }
    QImage image(kTextWidth + 4, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    int64_t lines = 0;
    for (auto _ : state) {
        qreal y = 0;
        lines = 0;
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.beginLayout();
            const qreal top = y;
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(kTextWidth);
                line.setPosition(QPointF(0, y - top));
                y += line.height();
                ++lines;
            }
            layout.endLayout();
            if (top < kScreenHeight)
                layout.draw(&painter, QPointF(2, top));
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * kWords);
}

BENCHMARK(BM_EngineLayoutAndFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayoutLayoutAndFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchratio::RunAndCompare(argc, argv,
                                     {{"BM_EngineLayoutAndFirstScreen", "BM_QTextLayoutLayoutAndFirstScreen"}});
}
