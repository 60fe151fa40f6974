#include "ui/ExtractTools.h"

#include "foundation/UnicodeCharDatabase.h"
#include "platform/window/SystemMetrics.h"

namespace ucd = UnicodeCharDatabase;

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kNextLine = 0x0085;
constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr char16_t kZeroWidthJoiner = 0x200D;

bool IsNewline(char16_t c) { return c == u'\n' || c == u'\r' || c == kNextLine; }

}  // namespace

// ---- The tokeniser ----

void UnicodeExtractTools::ReadToken()
{
    GlyphBlock& block = CurrentBlock();
    const char16_t c = PeekChar();
    block.Text().AppendChar(c);
    Advance();
    if (c == kLineSeparator) {
        block.kind = GlyphBlock::kLineSeparator;
        block.SetDirection(GlyphStrip::kNeutral);
        return;
    }
    if (c == kParagraphSeparator) {
        block.kind = GlyphBlock::kParagraphSeparator;
        block.SetDirection(GlyphStrip::kNeutral);
        return;
    }
    if (IsNewline(c)) {
        block.kind = GlyphBlock::kNewline;
        block.SetDirection(GlyphStrip::kNeutral);
        if (c == u'\r' && !AtEndOfText() && PeekChar() == u'\n') {
            block.Text().AppendChar(u'\n');
            Advance();
        }
        return;
    }
    if (ucd::IsLetter(c)) {
        block.kind = GlyphBlock::kWord;
        ReadWord();
        return;
    }
    if (c == kZeroWidthNonJoiner || c == kZeroWidthJoiner) {
        block.kind = GlyphBlock::kOther;
        if (AtEndOfText())
            return;
        const char16_t next = PeekChar();
        block.Text().AppendChar(next);
        Advance();
        if (ucd::IsLetter(next)) {
            block.kind = GlyphBlock::kWord;
            ReadWord();
        }
        return;
    }
    if (ucd::IsDecimalDigit(c)) {
        block.kind = GlyphBlock::kNumber;
        ReadNumber();
        return;
    }
    if (ucd::IsWhitespace(c)) {
        block.kind = GlyphBlock::kWhitespace;
        return;
    }
    if (ucd::IsPunctuationOrSymbol(c)) {
        block.kind = GlyphBlock::kPunctuation;
        ReadPunctuation();
        return;
    }
    block.kind = ucd::IsControl(c) || ucd::GetCategory(c) == ucd::kCf ? GlyphBlock::kControl : GlyphBlock::kOther;
}

void UnicodeExtractTools::ReadWord()
{
    while (!AtEndOfText()) {
        const char16_t next = PeekChar();
        if (ucd::IsWordSeparator(next))
            return;
        CurrentBlock().Text().AppendChar(next);
        Advance();
    }
}

void UnicodeExtractTools::ReadNumber()
{
    UnicodeString& text = CurrentBlock().Text();
    while (!AtEndOfText()) {
        const char16_t next = PeekChar();
        if (!ucd::IsDecimalDigit(next) && !ucd::IsPunctuation(next))
            break;
        text.AppendChar(next);
        Advance();
    }
    // Punctuation that ends the number is given back, except a final per-cent sign.
    while (text.GetLength() > 1) {
        const char16_t last = text.GetAt(text.GetLength() - 1);
        if (last == u'%' || !ucd::IsPunctuation(last))
            return;
        text.RemoveLastChar();
        Advance(-1);
    }
}

void UnicodeExtractTools::ReadPunctuation()
{
    while (!AtEndOfText() && ucd::IsPunctuation(PeekChar())) {
        CurrentBlock().Text().AppendChar(PeekChar());
        Advance();
    }
}

// ---- Alignment and colours ----

UnicodeDisplayExtractTools::UnicodeDisplayExtractTools(const DefaultConversionList* conversions)
    : UnicodeExtractTools(conversions), mTextColour(GetSysColor(COLOR_WINDOWTEXT)),
      mBackgroundColour(GetSysColor(COLOR_WINDOW))
{
}

void UnicodeDisplayExtractTools::PlaceLineAt(int32_t x0, int32_t y0, CDC& dc, GlyphLine& line)
{
    const bool rightToLeft = line.info.paragraphDirection == GlyphStrip::kRightToLeft;
    const int32_t width = GetLayoutWidth();
    int32_t x = kMargin;
    bool fromLeft = true;
    switch (mAlignment) {
    case 1: break;
    case 2: x = (width - line.width) / 2; break;
    case 3:
        x = width - kMargin;
        fromLeft = false;
        break;
    default:
        if (rightToLeft) {
            x = width - kMargin;
            fromLeft = false;
        }
        break;
    }
    line.Place(fromLeft, x0 + x, y0 + GetLineHeight() * line.info.lineIndex, GetLineHeight(), GetMaxAscent(), dc);
}
