// What the UI toolkit's tests and fuzz targets share: the global script conversion list built on
// the fake fixed-advance fonts (every face of the script table present; at 15 points on a 96 dpi
// screen every character advances 10 pixels, lines are 20 pixels high with an ascent of 16), and
// layout tools over a plain UTF-16 text.
#pragma once

#include "ui/ExtractTools.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "foundation/ScriptTable.h"
#include "platform/font/FontProvider.h"
#include "platform/font/Fonts.h"
#include "platform/font/fake/FakeFontProvider.h"
#include "platform/gdi/DC.h"
#include "tests/QVData/ConversionListSetup.h"

#include <string>
#include <utility>
#include <vector>

namespace uitest {

constexpr int kPointSize = 15;  // 20-pixel cells: advance 10, ascent 16, line height 20
constexpr int kAdvance = 10;
constexpr int kLineHeight = 20;

// Installs the provider and makes the global list; the provider must outlive the list.
inline void BuildConversionList(FakeFontProvider& fonts) { qvdata_test::BuildConversionList(fonts, kPointSize); }

inline ScriptConversion* Conversion(uint32_t scriptFlag) { return FindConversionByScript(scriptFlag); }

// The glyph codes of a text in a conversion's encoding.
inline std::vector<uint16_t> Codes(ScriptConversion* conversion, const std::u16string& text)
{
    std::vector<uint16_t> codes(text.size() * 2 + 4);
    const uint32_t n = conversion->GetConverterSet().GetActive()->UnicodeToCodes(
        text.data(), static_cast<uint32_t>(text.size()), codes.data(), static_cast<uint32_t>(codes.size()));
    codes.resize(n);
    return codes;
}

inline std::u16string TextOf(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// Layout tools over a plain text: a newline ends a paragraph, there are no styles.
class PlainTextTools : public UnicodeDisplayExtractTools {
public:
    explicit PlainTextTools(std::u16string text = {}, const DefaultConversionList* conversions = nullptr)
        : UnicodeDisplayExtractTools(conversions), mText(std::move(text))
    {
    }
    PlainTextTools(std::u16string text, SharedConversions shared)
        : UnicodeDisplayExtractTools(std::move(shared)), mText(std::move(text))
    {
    }

    void ReplaceText(const char16_t* text, int32_t length) override { mText.assign(text, static_cast<size_t>(length)); }
    char16_t PeekChar() override
    {
        return info.start >= 0 && static_cast<size_t>(info.start) < mText.size()
                   ? mText[static_cast<size_t>(info.start)]
                   : char16_t(0);
    }
    int32_t GetTextLength() override { return static_cast<int32_t>(mText.size()); }
    bool NewlineEndsParagraph() override { return true; }
    void ApplyStyles(int32_t) override {}
    void GetText(UnicodeString& out) override { out = UnicodeString(mText.data(), static_cast<int>(mText.size())); }

    std::u16string& Text() { return mText; }

    // Every block of the text as the tokeniser and the script split give it: (text, kind), a
    // break block's text being the units it took.
    std::vector<std::pair<std::u16string, uint32_t>> Blocks(CDC& dc)
    {
        std::vector<std::pair<std::u16string, uint32_t>> out;
        info.Init(0, nullptr);
        SetTextLimitForTest();
        while (!AtEndOfText()) {
            const int32_t before = info.start;
            NextBlock(dc);
            const std::u16string taken =
                mText.substr(static_cast<size_t>(before), static_cast<size_t>(info.start - before));
            out.emplace_back(CurrentBlock().IsBreak() ? taken : TextOf(CurrentBlock().Text()), CurrentBlock().kind);
            for (auto& piece : PendingBlocks())
                out.emplace_back(TextOf(piece->Text()), piece->kind);
            PendingBlocks().clear();
        }
        return out;
    }

    // The texts of the blocks of line i in logical order.
    std::u16string LineText(CDC& dc, int32_t i)
    {
        GlyphLine line;
        FillLine(dc, i, line);
        std::u16string out;
        for (int32_t b = 0; b < line.GetBlockCount(); ++b)
            out += TextOf(line.GetBlock(b)->Text());
        return out;
    }

    std::vector<std::u16string> Lines(CDC& dc)
    {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < GetLineCount(); ++i)
            out.push_back(LineText(dc, i));
        return out;
    }

private:
    void SetTextLimitForTest() { SetTextLimit(GetTextLength()); }

    std::u16string mText;
};

// The screen's context, for measuring.
class ScreenContext {
public:
    ScreenContext() : mHdc(::GetDC(HWND())) {}
    ~ScreenContext() { ::ReleaseDC(HWND(), mHdc); }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    CDC& Dc() { return *CDC::FromHandle(mHdc); }

private:
    HDC mHdc;
};

}  // namespace uitest
