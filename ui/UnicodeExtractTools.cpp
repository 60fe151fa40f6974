/*
 * Splits text into blocks by character class, and sets finished lines at their place in the
 * display. ReadToken takes one unit, chooses the block kind from it and lets ReadWord, ReadNumber
 * or ReadPunctuation lengthen the same block. These functions share the current block and the read
 * position: each unit appended moves the position on by one, and each unit given back moves it
 * back by one, so the next token starts just where the block's text ends. PlaceLineAt works apart
 * from this, on lines whose width and index are already known.
 */
#include "ui/ExtractTools.h"

#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"
#include "platform/window/SystemMetrics.h"

#include <array>
#include <utility>

namespace ucd = UnicodeCharDatabase;

namespace {

constexpr char16_t kNextLine = 0x0085;
constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr char16_t kZeroWidthJoiner = 0x200D;

bool IsNewline(char16_t c) { return c == u'\n' || c == u'\r' || c == kNextLine; }

// The character classes the tokeniser asks of every unit, for the first 256 units taken once from
// the character database (most text of most titles is there).
enum ClassBit : uint8_t {
    kLetterBit = 1,
    kSeparatorBit = 2,
    kDigitBit = 4,
    kWhitespaceBit = 8,
    kPunctuationBit = 16,
    kPunctuationOrSymbolBit = 32,
};

const std::array<uint8_t, 256>& Latin1Classes()
{
    // Built on the first call and constant afterwards; a unit can carry several bits, so the
    // classes may overlap.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> made{};
        for (int u = 0; u < 256; ++u) {
            uint8_t bits = 0;
            bits |= ucd::IsLetter(u) ? kLetterBit : 0;
            bits |= ucd::IsWordSeparator(u) ? kSeparatorBit : 0;
            bits |= ucd::IsDecimalDigit(u) ? kDigitBit : 0;
            bits |= ucd::IsWhitespace(u) ? kWhitespaceBit : 0;
            bits |= ucd::IsPunctuation(u) ? kPunctuationBit : 0;
            bits |= ucd::IsPunctuationOrSymbol(u) ? kPunctuationOrSymbolBit : 0;
            made[static_cast<size_t>(u)] = bits;
        }
        return made;
    }();
    return table;
}

// The bit and the function must name the same class, since units below 256 ask the table and all
// others ask the function.
bool Has(char16_t c, ClassBit bit, bool (*test)(int)) { return c < 256 ? (Latin1Classes()[c] & bit) != 0 : test(c); }

bool IsLetter(char16_t c) { return Has(c, kLetterBit, ucd::IsLetter); }
bool IsWordSeparator(char16_t c) { return Has(c, kSeparatorBit, ucd::IsWordSeparator); }
bool IsDecimalDigit(char16_t c) { return Has(c, kDigitBit, ucd::IsDecimalDigit); }
bool IsWhitespace(char16_t c) { return Has(c, kWhitespaceBit, ucd::IsWhitespace); }
bool IsPunctuation(char16_t c) { return Has(c, kPunctuationBit, ucd::IsPunctuation); }
bool IsPunctuationOrSymbol(char16_t c) { return Has(c, kPunctuationOrSymbolBit, ucd::IsPunctuationOrSymbol); }

}  // namespace

// ---- The tokeniser ----

void UnicodeExtractTools::ReadToken()
{
    // The first unit is read without an end test, so the caller must make sure that text is left.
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
    // Tested before whitespace, because line feed, carriage return and U+0085 count as whitespace
    // in Unicode too and would otherwise lose their newline kind.
    if (IsNewline(c)) {
        block.kind = GlyphBlock::kNewline;
        block.SetDirection(GlyphStrip::kNeutral);
        // A CR LF pair becomes one block, so it breaks the line once; a lone CR is a newline by
        // itself.
        if (c == u'\r' && !AtEndOfText() && PeekChar() == u'\n') {
            block.Text().AppendChar(u'\n');
            Advance();
        }
        return;
    }
    if (IsLetter(c)) {
        block.kind = GlyphBlock::kWord;
        ReadWord();
        return;
    }
    // A joiner has no class of its own to go by, so the unit after it decides: a letter makes the
    // whole block a word.
    if (c == kZeroWidthNonJoiner || c == kZeroWidthJoiner) {
        block.kind = GlyphBlock::kOther;
        if (AtEndOfText())
            return;
        const char16_t next = PeekChar();
        block.Text().AppendChar(next);
        Advance();
        if (IsLetter(next)) {
            block.kind = GlyphBlock::kWord;
            ReadWord();
        }
        return;
    }
    if (IsDecimalDigit(c)) {
        block.kind = GlyphBlock::kNumber;
        ReadNumber();
        return;
    }
    // Whitespace is not gathered: three spaces give three blocks.
    if (IsWhitespace(c)) {
        block.kind = GlyphBlock::kWhitespace;
        return;
    }
    if (IsPunctuationOrSymbol(c)) {
        block.kind = GlyphBlock::kPunctuation;
        ReadPunctuation();
        return;
    }
    block.kind = ucd::IsControl(c) || ucd::GetCategory(c) == ucd::kCf ? GlyphBlock::kControl : GlyphBlock::kOther;
}

// Only a word separator or the end of the text stops a word; the separator stays unread and opens
// the next token.
void UnicodeExtractTools::ReadWord()
{
    while (!AtEndOfText()) {
        const char16_t next = PeekChar();
        if (IsWordSeparator(next))
            return;
        CurrentBlock().Text().AppendChar(next);
        Advance();
    }
}

// Whether punctuation belongs to the number shows only from what follows, so it is first taken and
// then trimmed. "3.14, " is read up to "3.14," and ends as "3.14"; "50%." ends as "50%".
void UnicodeExtractTools::ReadNumber()
{
    UnicodeString& text = CurrentBlock().Text();
    while (!AtEndOfText()) {
        const char16_t next = PeekChar();
        if (!IsDecimalDigit(next) && !IsPunctuation(next))
            break;
        text.AppendChar(next);
        Advance();
    }
    // Punctuation that ends the number is given back, except a final per-cent sign.
    while (text.GetLength() > 1) {
        const char16_t last = text.GetAt(text.GetLength() - 1);
        if (last == u'%' || !IsPunctuation(last))
            return;
        text.RemoveLastChar();
        Advance(-1);
    }
}

// A symbol that is not punctuation can open such a block but not extend it.
void UnicodeExtractTools::ReadPunctuation()
{
    while (!AtEndOfText() && IsPunctuation(PeekChar())) {
        CurrentBlock().Text().AppendChar(PeekChar());
        Advance();
    }
}

// ---- Alignment and colours ----

UnicodeDisplayExtractTools::UnicodeDisplayExtractTools(const DefaultConversionList* conversions)
    : UnicodeDisplayExtractTools(SharedConversions::OwnCopyOf(conversions))
{
}

UnicodeDisplayExtractTools::UnicodeDisplayExtractTools(SharedConversions shared)
    : UnicodeExtractTools(std::move(shared)), mTextColour(GetSysColor(COLOR_WINDOWTEXT)),
      mBackgroundColour(GetSysColor(COLOR_WINDOW))
{
}

// The alignment yields an x and the edge it refers to: with fromLeft false, x is the line's right
// end. Values other than 1, 2 and 3 follow the paragraph direction.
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
