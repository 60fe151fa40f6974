// One run of text that is measured and drawn in one piece: a word, a number, a punctuation run,
// one whitespace character, a break, or a piece of one of these. It owns the GlyphStrip that holds
// its glyph codes in display order and what the text device draws. The block's script conversion
// gives its codes, classes and font; its level or kind gives its direction.
//
// Carets are offsets in UTF-16 units inside the block's text; caret operations take a direction,
// 1 meaning towards the left in display order and any other value towards the right, and move by
// whole clusters (a base glyph with its combining marks).
#pragma once

#include "ui/GlyphStrip.h"

#include "foundation/UnicodeString.h"
#include "platform/font/CFont.h"
#include "platform/window/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDC;
class ScriptConversion;

class GlyphBlock : public CObject {
    DECLARE_DYNAMIC(GlyphBlock)

public:
    // Block kinds, as the tokeniser sets them.
    enum Kind : uint32_t {
        kNone = 0,
        kParagraphSeparator = 1,
        kLineSeparator = 2,
        kNewline = 3,
        kWhitespace = 4,
        kPunctuation = 5,
        kNumber = 6,
        kWord = 7,
        kControl = 8,
        kOther = 9,
        kEndOfText = 10,
    };

    GlyphBlock();
    GlyphBlock(const GlyphBlock& other);
    GlyphBlock& operator=(const GlyphBlock&) = delete;
    ~GlyphBlock() override;

    // ---- Attributes ----
    void Reset();
    void CopyFrom(const GlyphBlock& other);
    // Takes the other block's attributes with an empty text and no glyphs; the font style flags
    // stay as they are.
    void CopyAttributes(const GlyphBlock& other);

    UnicodeString& Text() { return mText; }
    const UnicodeString& Text() const { return mText; }
    int32_t GetLength() const { return static_cast<int32_t>(mText.GetLength()); }
    GlyphStrip& Strip() { return *mStrip; }
    const GlyphStrip& Strip() const { return *mStrip; }
    DisplayInfo& Info() { return mStrip->Info(); }
    const DisplayInfo& Info() const { return mStrip->Info(); }

    int32_t index = -1;
    uint32_t caret = 0;
    uint32_t kind = kNone;
    int8_t level = -1;
    uint8_t isItem = 0;
    uint8_t showVowelMarks = 1;
    uint8_t splitPiece = 0;
    uint8_t firstPiece = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    // The conversion the layout had last chosen when it came to this block: a line that starts
    // with the block is read again from that state.
    ScriptConversion* chosenBefore = nullptr;

    // ---- Conversion and direction ----
    void SetConversion(ScriptConversion* conversion);
    ScriptConversion* GetConversion() const { return mStrip->GetConversion(); }
    void SetConversionAndLevel(ScriptConversion* conversion, int level);
    int32_t GetDirection() const { return mStrip->GetDirection(); }
    void SetDirection(int32_t direction);
    // A word takes the direction of its paragraph's side: 1 when rightToLeft, else 2.
    void ResolveWordDirection(bool rightToLeft);

    // ---- Measuring ----
    void Measure(CDC& dc);
    // The font the block draws with: the script font, or a font of it with weight 700 when bold,
    // italic and underline applied.
    HFONT CreateFont();
    // The codes the text device draws for `count` glyphs from `first`: the zero-width space
    // dropped and, when vowel marks are hidden, marks dropped and marked letters replaced. Appends
    // to `out` (when given) and answers the number of codes.
    int32_t CodesToDrawCodes(std::vector<uint16_t>* out, int32_t first, int32_t count) const;
    // The same as 8-bit text for export: one byte per code, two (high byte first) for codes above
    // 0xFF in a double-byte script. Writes at most `size` bytes; answers the byte count.
    int32_t CodesToBytes(char* buffer, int32_t size, int32_t first, int32_t count) const;
    int32_t GetWidth() const { return Info().GetWidth(); }
    int32_t GetAscent() const;

    // ---- Text ----
    void AppendText(const GlyphBlock& other);
    // The tail takes the attributes (firstPiece 0, splitPiece 1) and the text from n on.
    void SplitAt(int32_t n, GlyphBlock& tail);
    // Moves clusters from the end to the front of the tail until the block fits `width`; keeps at
    // least one cluster. In a double-byte script Latin words inside CJK text are not cut.
    void SplitToFit(GlyphBlock& tail, CDC& dc, int32_t width);
    void ReplaceWithEllipsis(CDC& dc);

    // ---- Placing and drawing ----
    void Place(int32_t x, int32_t y, int32_t lineHeight, int32_t ascent, CDC& dc);
    void Draw(CDC& dc);

    // ---- Colours ----
    void SetColours(COLORREF text, COLORREF back);
    void SetHighlightColours(COLORREF text, COLORREF back, COLORREF highlightText, COLORREF highlightBack,
                             int32_t start, int32_t count);
    // Runs whose counts are characters of the text.
    void SetColourRuns(const std::vector<ColourRun>& runs);

    // ---- Caret and hit test ----
    void SetCaret(uint32_t offset) { caret = std::min<uint32_t>(offset, mText.GetLength()); }
    void StepCaret(int direction);
    void CaretToEdge(int direction);
    bool CaretAtEdge(int direction) const;
    POINT GetCaretPoint(CDC& dc);
    // The caret offset at the point; the point's x moves to the boundary found.
    uint32_t HitTest(CDC& dc, POINT& point);
    bool ContainsPosition(int32_t pos, int32_t start) const { return start <= pos && pos < start + GetLength(); }

    // ---- Predicates ----
    bool IsWordOrNumber() const { return kind == kNumber || kind == kWord; }
    bool IsBreakOrSpace() const { return kind >= kParagraphSeparator && kind <= kWhitespace; }
    bool IsBreak() const { return kind >= kParagraphSeparator && kind <= kNewline; }
    bool IsTab() const { return kind == kWhitespace && !mText.IsEmpty() && mText.GetAt(0) == u'\t'; }
    bool IsDoubleByteScript() const;
    bool ContainsCJK() const;
    bool SameStyle(const GlyphBlock& other) const;
    bool ScriptShowsVowelMarks() const;

private:
    bool IsStyled() const { return bold || italic || underline; }
    bool RightToLeft() const { return GetDirection() == GlyphStrip::kRightToLeft; }
    // Glyphs of the text in logical order into the strip; then the draw codes.
    void RebuildGlyphs();
    // The codes to draw, from the glyphs.
    void RebuildDrawCodes();
    // UTF-16 units that the glyphs [from, to) of the strip stand for.
    uint32_t UnitsOfGlyphs(int32_t from, int32_t to) const;
    // The display index of the caret's boundary.
    int32_t CaretGlyphIndex() const;
    int32_t PrefixWidth(CDC& dc, int32_t glyphs) const;

    UnicodeString mText;
    std::unique_ptr<GlyphStrip> mStrip;
    std::unique_ptr<CFont> mStyledFont;
};
