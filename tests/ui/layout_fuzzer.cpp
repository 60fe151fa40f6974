// Feeds outside text to the layout engine at a width and alignment taken from the first bytes:
// every line start must lie after the one before and within the text, every line must fill and
// place, and a relayout from a middle line, like a layout in steps of one line with lines drawn
// between them, must end with the same line table as a whole layout.
#include "UiFixtures.h"

#include "platform/font/fake/FakeFontProvider.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Setup {
    Setup() { uitest::BuildConversionList(fonts); }
    FakeFontProvider fonts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size < 2)
        return 0;
    const int width = 10 + data[0];
    const int alignment = data[1] & 3;
    std::u16string text;
    for (size_t i = 2; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    uitest::PlainTextTools tools(text);
    tools.SetAlignment(alignment);
    const RECT area{0, 0, width, 200};
    tools.LayoutAll(area, 16);
    const int32_t count = tools.GetLineCount();
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t start = tools.GetLineEntry(i)->start;
        if (start <= previous || start > static_cast<int32_t>(text.size()))
            std::abort();
        previous = start;
    }
    uitest::ScreenContext screen;
    for (int32_t i = 0; i < count; ++i) {
        GlyphLine line;
        tools.FillLine(screen.Dc(), i, line);
        tools.PlaceLine(screen.Dc(), line);
        if (line.GetBlockCount() == 0)
            std::abort();
    }
    {
        uitest::PlainTextTools stepped(text);
        stepped.SetAlignment(alignment);
        stepped.BeginLayoutAll(area, 16, 1);
        while (!stepped.ContinueLayout(1)) {
            GlyphLine line;
            stepped.FillLine(screen.Dc(), stepped.GetLaidOutLineCount() - 1, line);
        }
        if (stepped.GetLineCount() != count)
            std::abort();
        for (int32_t i = 0; i < count; ++i) {
            const LineInfo& a = *tools.GetLineEntry(i);
            const LineInfo& b = *stepped.GetLineEntry(i);
            if (a.start != b.start || a.blockChars != b.blockChars || a.level != b.level ||
                a.paragraphDirection != b.paragraphDirection || a.insideToken != b.insideToken)
                std::abort();
        }
    }
    if (count > 2) {
        tools.LayoutFrom(count / 2, area, 16);
        uitest::PlainTextTools whole(text);
        whole.SetAlignment(alignment);
        whole.LayoutAll(area, 16);
        if (whole.GetLineCount() != tools.GetLineCount())
            std::abort();
        for (int32_t i = 0; i < whole.GetLineCount(); ++i) {
            if (whole.GetLineEntry(i)->start != tools.GetLineEntry(i)->start)
                std::abort();
        }
    }
    return 0;
}
