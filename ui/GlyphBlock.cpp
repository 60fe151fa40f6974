/*
 * Turns one run of text into glyph codes, measures them, places and draws the result, and maps
 * between caret offsets and x positions. Text, kind and conversion come first, then a direction.
 * Measure sends the text through the conversion's active converter into the strip's glyphs,
 * filters those into draw codes and measures them with the block's font; Place and Draw work from
 * that state. Changing the text alone does not refresh it. The caret code walks glyphs in display
 * order and counts UTF-16 units from the right end when the block runs right to left.
 */
#include "ui/GlyphBlock.h"

#include "foundation/CodeConverter.h"
#include "foundation/GlyphClassTable.h"
#include "foundation/ScriptConversion.h"
#include "foundation/ScriptTable.h"
#include "foundation/UnicodeCharDatabase.h"
#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(GlyphBlock, CObject)

namespace {

// IsDoubleByteScript compares these for equality with the whole script flag, so a flag with
// several bits set would match none of them.
constexpr uint32_t kDoubleByteScriptFlags[] = {0x40, 0x20000, 0x40000};
constexpr char16_t kEllipsis = 0x2026;

// The block's font selected into a context for one scope.
class FontSelection {
public:
    FontSelection(CDC& dc, HFONT font) : mDc(dc)
    {
        // Most blocks of a line share one font: a font already selected is left as it is.
        if (font && ::GetCurrentObject(dc.m_hDC, OBJ_FONT) != font)
            mOld = ::SelectObject(dc.m_hDC, font);
    }
    ~FontSelection()
    {
        if (mOld)
            ::SelectObject(mDc.m_hDC, mOld);
    }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    CDC& mDc;
    HGDIOBJ mOld;
};

// The text as glyph codes of the converter, into `codes`.
void EncodeText(CodeConverter& converter, const UnicodeString& text, std::vector<uint16_t>& codes)
{
    // Two codes per UTF-16 unit plus four spare: 5 units get room for 14. The second resize cuts
    // the vector to the count the converter answers, so its size is the number of codes.
    const uint32_t room = text.GetLength() * 2 + 4;
    codes.resize(room);
    const uint32_t n = converter.UnicodeToCodes(text.GetData(), text.GetLength(), codes.data(), room);
    codes.resize(n);
}

// The unit before it is needed because a vowel or stress mark is judged together with what it
// follows. SplitToFit relies on this to keep marks with their base.
bool IsClusterMark(char16_t unit, char16_t previous)
{
    return UnicodeCharDatabase::IsNonSpacingMark(unit) || UnicodeCharDatabase::IsVowelOrStressMark(unit, previous);
}

}  // namespace

GlyphBlock::GlyphBlock() : mStrip(std::make_unique<GlyphStrip>()) {}

// The strip has to exist before CopyFrom, which assigns into it.
GlyphBlock::GlyphBlock(const GlyphBlock& other) : CObject(other), mStrip(std::make_unique<GlyphStrip>())
{
    CopyFrom(other);
}

GlyphBlock::~GlyphBlock() = default;

void GlyphBlock::Reset()
{
    mText.Empty();
    mStrip->Reset();
    index = -1;
    caret = 0;
    // SplitToFit takes a tail of kind kNone as unused and gives it the attributes of the block
    // being cut.
    kind = kNone;
    level = -1;
    isItem = 0;
    showVowelMarks = 1;
    splitPiece = 0;
    firstPiece = 0;
    bold = italic = underline = 0;
    chosenBefore = nullptr;
    mStyledFont.reset();
}

// The strip's contents are assigned, so each block keeps a strip of its own. The index is copied
// as well, because GlyphLine's assignment finds the copied blocks by it. The styled font has a
// single owner and is built again by the next CreateFont.
void GlyphBlock::CopyFrom(const GlyphBlock& other)
{
    if (this == &other)
        return;
    mText = other.mText;
    *mStrip = *other.mStrip;
    index = other.index;
    caret = other.caret;
    kind = other.kind;
    level = other.level;
    isItem = other.isItem;
    showVowelMarks = other.showVowelMarks;
    splitPiece = other.splitPiece;
    firstPiece = other.firstPiece;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    chosenBefore = other.chosenBefore;
    mStyledFont.reset();
}

void GlyphBlock::CopyAttributes(const GlyphBlock& other)
{
    mText.Empty();
    *mStrip = *other.mStrip;
    // The strip was assigned whole because it carries the conversion and the direction. Its glyphs
    // and draw codes belong to the other block's text and must go, or this empty block would draw
    // them.
    mStrip->ClearGlyphs();
    mStrip->Info().SetCodes(nullptr, 0);
    index = 0;
    caret = 0;
    kind = other.kind;
    level = other.level;
    isItem = other.isItem;
    showVowelMarks = other.showVowelMarks;
    splitPiece = other.splitPiece;
    firstPiece = other.firstPiece;
    chosenBefore = other.chosenBefore;
    mStyledFont.reset();
}

// ---- Conversion and direction ----

void GlyphBlock::SetConversion(ScriptConversion* conversion)
{
    // The styled font is derived from the script font of the old conversion, so it is dropped when
    // the conversion changes and kept when the same one is set again.
    if (conversion != mStrip->GetConversion())
        mStyledFont.reset();
    mStrip->SetConversion(conversion);
}

// An odd level means right to left, an even one left to right: 1 gives right to left, 2 left to
// right. With -1 the kind, script and text decide, so kind and text must be set before the call.
// The direction goes straight to the strip and no glyphs are rebuilt, so Measure belongs after
// this.
void GlyphBlock::SetConversionAndLevel(ScriptConversion* conversion, int newLevel)
{
    SetConversion(conversion);
    level = static_cast<int8_t>(newLevel);
    if (newLevel != -1) {
        mStrip->SetDirection(newLevel % 2 ? GlyphStrip::kRightToLeft : GlyphStrip::kLeftToRight);
        return;
    }
    mStrip->SetDirection(kind == kWord ? GlyphStrip::kLeftToRight : GlyphStrip::kNeutral);
    if (kind != kWord || !conversion)
        return;
    // Words of the right-to-left scripts run right to left: Arabic, Hebrew and Farsi.
    const uint32_t flag = conversion->GetScriptFlag();
    if (flag != kScriptArabic && flag != kScriptHebrew && flag != kScriptFarsi)
        return;
    // One letter is enough to turn the word. A word of these scripts without any letter stays left
    // to right.
    for (uint32_t i = 0; i < mText.GetLength(); ++i) {
        if (UnicodeCharDatabase::IsLetter(mText.GetAt(i))) {
            mStrip->SetDirection(GlyphStrip::kRightToLeft);
            return;
        }
    }
}

// GlyphLine calls this when it resolves pending neutral blocks, after they have been measured. A
// single character has no order to change, so the rebuild starts at two.
void GlyphBlock::SetDirection(int32_t direction)
{
    const int32_t old = mStrip->GetDirection();
    mStrip->SetDirection(direction);
    if (old != GlyphStrip::kNeutral || kind != kPunctuation || mText.GetLength() < 2)
        return;
    // A punctuation run resolved from neutral is put into its new order.
    // The order changed, not the codes: the measured rectangle stays.
    RebuildGlyphs();
    RebuildDrawCodes();
}

void GlyphBlock::ResolveWordDirection(bool rightToLeft)
{
    if (kind != kWord)
        return;
    // SetDirection rebuilds glyphs for punctuation runs alone, so a word gets its direction here
    // without a rebuild; the next Measure builds its glyphs.
    SetDirection(rightToLeft ? GlyphStrip::kRightToLeft : GlyphStrip::kLeftToRight);
}

// ---- Measuring ----

void GlyphBlock::RebuildGlyphs()
{
    ScriptConversion* conversion = GetConversion();
    CodeConverter* converter = conversion ? conversion->GetConverterSet().GetActive() : nullptr;
    if (!converter || mText.IsEmpty()) {
        mStrip->SetGlyphs(nullptr, 0);
        return;
    }
    uint16_t local[64];
    // Texts of up to 30 units need at most 64 codes by this formula and stay on the stack; 31
    // units ask for 66 and take the vector below. The formula must match the one in EncodeText.
    if (mText.GetLength() * 2 + 4 <= std::size(local)) {
        const uint32_t n = converter->UnicodeToCodes(mText.GetData(), mText.GetLength(), local, std::size(local));
        mStrip->SetGlyphs(local, static_cast<int32_t>(n));
        return;
    }
    std::vector<uint16_t> codes;
    EncodeText(*converter, mText, codes);
    mStrip->SetGlyphs(codes.data(), static_cast<int32_t>(codes.size()));
}

// Reads the strip's glyphs and showVowelMarks, so both must be up to date before the call.
void GlyphBlock::RebuildDrawCodes()
{
    std::vector<uint16_t>& codes = mStrip->Info().MutableCodes();
    codes.clear();
    CodesToDrawCodes(&codes, 0, mStrip->GetGlyphCount());
}

void GlyphBlock::Measure(CDC& dc)
{
    (void)dc;  // the block's own font measures, as it would selected into the context
    // Must come before the draw codes are built, since CodesToDrawCodes reads the flag. Measure
    // clears it but does not set it again, so a later change to a script that shows marks leaves
    // them hidden.
    if (!ScriptShowsVowelMarks())
        showVowelMarks = 0;
    RebuildGlyphs();
    RebuildDrawCodes();
    mStrip->MeasureCodes(CreateFont());
}

HFONT GlyphBlock::CreateFont()
{
    ScriptConversion* conversion = GetConversion();
    if (!conversion)
        return HFONT();
    ScriptFont& scriptFont = conversion->GetScriptFont();
    if (!IsStyled())
        return scriptFont.GetFont();
    // The cached font is not compared with the style flags, so these have to be set before the
    // first call that builds it. The handle is checked too, so that a creation that failed is
    // tried again.
    if (mStyledFont && mStyledFont->m_hObject)
        return *mStyledFont;
    LOGFONT styled = scriptFont.GetLogFont();
    if (bold)
        styled.lfWeight = 700;
    if (italic)
        styled.lfItalic = 1;
    if (underline)
        styled.lfUnderline = 1;
    mStyledFont = std::make_unique<CFont>();
    // On failure the block falls back to the plain script font instead of having none.
    if (!mStyledFont->CreateFontIndirect(&styled))
        return scriptFont.GetFont();
    return *mStyledFont;
}

int32_t GlyphBlock::CodesToDrawCodes(std::vector<uint16_t>* out, int32_t first, int32_t count) const
{
    const std::vector<uint16_t>& glyphs = mStrip->GetGlyphs();
    // Both ends are clamped to the strip, so a range that reaches past the glyphs is shortened:
    // with 5 glyphs, first 3 and count 10 cover glyphs 3 and 4.
    first = std::clamp(first, 0, mStrip->GetGlyphCount());
    const int32_t end = std::clamp(first + count, first, mStrip->GetGlyphCount());
    ScriptConversion* conversion = GetConversion();
    CodeConverter* converter = conversion ? conversion->GetConverterSet().GetActive() : nullptr;
    const GlyphClassTable* classes = mStrip->GetClasses();
    int32_t written = 0;
    for (int32_t i = first; i < end; ++i) {
        const uint16_t code = glyphs[static_cast<size_t>(i)];
        if (classes && classes->IsZeroWidthSpace(code))
            continue;
        if (!showVowelMarks && classes && converter) {
            if (classes->IsVowelMark(code))
                continue;
            if (classes->IsLetter(code) && (classes->GetFlags(code) & GlyphClassTable::kVowelOrStressMark)) {
                // A letter with a vowel or stress mark: the same letter without it.
                UnicodeString unit;
                converter->CodesToUnicode(&code, 1, unit);
                unit.RemoveMarks();
                std::vector<uint16_t> plain;
                EncodeText(*converter, unit, plain);
                // The letter without its mark may encode to a different number of codes than one,
                // so the vector's size is counted. The count is kept without an output vector too,
                // as PrefixWidth needs nothing else.
                written += static_cast<int32_t>(plain.size());
                if (out)
                    out->insert(out->end(), plain.begin(), plain.end());
                continue;
            }
        }
        ++written;
        if (out)
            out->push_back(code);
    }
    return written;
}

int32_t GlyphBlock::CodesToBytes(char* buffer, int32_t size, int32_t first, int32_t count) const
{
    std::vector<uint16_t> codes;
    CodesToDrawCodes(&codes, first, count);
    const bool doubleByte = IsDoubleByteScript();
    int32_t written = 0;
    for (const uint16_t code : codes) {
        const int32_t need = doubleByte && code > 0xFF ? 2 : 1;
        // A two-byte code is never cut in half: with size 3, the codes 0x8140 and 0x8141 give the
        // bytes 0x81 0x40 and the answer 2. No terminating zero is written.
        if (written + need > size)
            break;
        if (need == 2)
            buffer[written++] = static_cast<char>(code >> 8);
        buffer[written++] = static_cast<char>(code & 0xFF);
    }
    return written;
}

// Being const, this does not build the styled font; until CreateFont has done so, a styled block
// answers with the ascent of the script font.
int32_t GlyphBlock::GetAscent() const
{
    ScriptConversion* conversion = GetConversion();
    if (!conversion)
        return 0;
    if (IsStyled() && mStyledFont && mStyledFont->m_hObject) {
        TEXTMETRIC metrics;
        if (platform::GetFontTextMetrics(*mStyledFont, &metrics))
            return metrics.tmAscent;
    }
    return conversion->GetScriptFont().GetAscent();
}

// ---- Text ----

void GlyphBlock::AppendText(const GlyphBlock& other) { mText.Append(other.mText); }

// With "hello" and n 2 this block keeps "he" and the tail gets "llo". The style flags are set one
// by one because CopyAttributes leaves them out. Neither part is measured here, so this block
// holds the glyphs of the whole text until its next Measure.
void GlyphBlock::SplitAt(int32_t n, GlyphBlock& tail)
{
    n = std::clamp(n, 0, GetLength());
    tail.CopyAttributes(*this);
    tail.bold = bold;
    tail.italic = italic;
    tail.underline = underline;
    tail.firstPiece = 0;
    tail.splitPiece = 1;
    mText.Mid(n, GetLength() - n, tail.mText);
    UnicodeString head;
    mText.Left(n, head);
    mText = head;
}

void GlyphBlock::SplitToFit(GlyphBlock& tail, CDC& dc, int32_t width)
{
    for (;;) {
        // One cluster from the end: the last character with the marks that belong to it.
        UnicodeString chunk;
        char16_t removed = 0;
        do {
            removed = mText.RemoveLastChar();
            const UnicodeString one(&removed, 1);
            UnicodeString joined = one;
            joined.Append(chunk);
            chunk = joined;
        } while (!mText.IsEmpty() && IsClusterMark(removed, mText.GetAt(mText.GetLength() - 1)));
        // Nothing would be left, so the last cluster goes back and the block stays wider than
        // asked if need be. The text is then the same as at the last measuring, so no new one is
        // needed.
        if (mText.IsEmpty()) {
            mText = chunk;
            return;
        }
        // This happens once, on the first cluster moved, because CopyAttributes would empty the
        // tail's text. A tail that already has a kind keeps its attributes and gets the clusters
        // in front of its text.
        if (tail.kind == kNone)
            tail.CopyAttributes(*this);
        Measure(dc);
        chunk.Append(tail.mText);
        tail.mText = chunk;
        tail.Measure(dc);
        // The width is first tested after one cluster has moved, so the call is meant for a block
        // already known to be too wide.
        if (GetWidth() > width)
            continue;
        // Here fitting is not enough: clusters go on moving until a CJK character stands on one
        // side of the cut or a single cluster remains.
        if (!IsDoubleByteScript())
            return;
        // In CJK text a cut may fall next to a CJK character only, so Latin words stay whole.
        if (UnicodeCharDatabase::IsCJK(chunk.GetAt(0)) ||
            UnicodeCharDatabase::IsCJK(mText.GetAt(mText.GetLength() - 1)))
            return;
    }
}

void GlyphBlock::ReplaceWithEllipsis(CDC& dc)
{
    ScriptConversion* conversion = GetConversion();
    if (conversion && conversion->CanShowCharacter(kEllipsis))
        mText = UnicodeString(&kEllipsis, 1);
    else
        mText = UnicodeString(u"...");
    // Neutral, so that a line it is appended to holds it as pending and gives it the direction of
    // its surroundings. The direction is set before measuring because the glyph order depends on
    // it.
    mStrip->SetDirection(GlyphStrip::kNeutral);
    Measure(dc);
}

// ---- Placing and drawing ----

void GlyphBlock::Place(int32_t x, int32_t y, int32_t lineHeight, int32_t ascent, CDC& dc)
{
    CreateFont();  // the styled font gives the block's own ascent
    (void)dc;
    const int32_t width = GetWidth();
    DisplayInfo& info = Info();
    // Moves the text down so that baselines meet: with a line ascent of 20 and a block ascent of
    // 14 the offset is 6.
    info.SetTextOffset(ascent - GetAscent());
    info.SetRect(x, y, x + width, y + lineHeight);
    info.SetNegativeLeftIsReal(false);
}

void GlyphBlock::Draw(CDC& dc)
{
    FontSelection selection(dc, CreateFont());
    if (IsTab()) {
        Info().FillTab(dc);
        return;
    }
    Info().Draw(dc);
}

// ---- Colours ----

void GlyphBlock::SetColours(COLORREF text, COLORREF back)
{
    std::vector<ColourRun>& runs = Info().Runs();
    runs.assign(1, ColourRun{Info().GetCodeCount(), text, back});
}

// The selection is clamped to the text: for length 10, start 7 and count 5 the runs are 7, 3 and 0
// characters.
void GlyphBlock::SetHighlightColours(COLORREF text, COLORREF back, COLORREF highlightText, COLORREF highlightBack,
                                     int32_t start, int32_t count)
{
    const int32_t length = GetLength();
    start = std::clamp(start, 0, length);
    count = std::clamp(count, 0, length - start);
    SetColourRuns({ColourRun{start, text, back}, ColourRun{count, highlightText, highlightBack},
                   ColourRun{length - start - count, text, back}});
}

// Turns character counts into counts of draw codes. The last run takes all codes that are left and
// its own count is not read, so the runs always add up to the total. An empty list just clears the
// runs.
void GlyphBlock::SetColourRuns(const std::vector<ColourRun>& runs)
{
    std::vector<ColourRun>& out = Info().Runs();
    out.clear();
    if (runs.empty())
        return;
    ScriptConversion* conversion = GetConversion();
    CodeConverter* converter = conversion ? conversion->GetConverterSet().GetActive() : nullptr;
    const int32_t total = Info().GetCodeCount();
    int32_t position = 0;
    int32_t codes = 0;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        const int32_t count = std::clamp(runs[i].count, 0, GetLength() - position);
        int32_t runCodes = count;
        if (converter && count > 0)
            runCodes = static_cast<int32_t>(converter->CountCodesFromUnicode(mText.GetData() + position, count));
        // Hidden marks and zero-width spaces can leave fewer draw codes than the converter counts,
        // so a run is cut to what remains.
        runCodes = std::min(runCodes, total - codes);
        out.push_back(ColourRun{runCodes, runs[i].text, runs[i].back});
        position += count;
        codes += runCodes;
    }
    out.push_back(ColourRun{total - codes, runs.back().text, runs.back().back});
    // The draw codes are in display order while the runs were given in text order.
    if (RightToLeft())
        std::reverse(out.begin(), out.end());
}

// ---- Caret and hit test ----

uint32_t GlyphBlock::UnitsOfGlyphs(int32_t from, int32_t to) const
{
    if (to <= from)
        return 0;
    ScriptConversion* conversion = GetConversion();
    const CodeConverter* converter = conversion ? conversion->GetConverterSet().GetActive() : nullptr;
    // Without a converter one glyph stands for one unit.
    if (!converter)
        return static_cast<uint32_t>(to - from);
    return converter->CountUnicodeFromCodes(mStrip->GetGlyphs().data() + from, static_cast<uint32_t>(to - from));
}

// Finds the nearest boundary with at least `caret` units before it in reading order. Five one-unit
// glyphs and caret 2 give 2 left to right, but 3 right to left, where units are counted from the
// right end. A caret inside a glyph of several units lands after that glyph.
int32_t GlyphBlock::CaretGlyphIndex() const
{
    const int32_t n = mStrip->GetGlyphCount();
    if (RightToLeft()) {
        int32_t g = n;
        while (g > 0 && UnitsOfGlyphs(g, n) < caret)
            --g;
        return g;
    }
    int32_t g = 0;
    while (g < n && UnitsOfGlyphs(0, g) < caret)
        ++g;
    return g;
}

void GlyphBlock::StepCaret(int direction)
{
    const int32_t at = CaretGlyphIndex();
    const bool left = direction == 1;
    const int32_t to = left ? mStrip->PreviousClusterStart(at) : mStrip->NextClusterEnd(at);
    const uint32_t units = UnitsOfGlyphs(std::min(at, to), std::max(at, to));
    // Moving left goes forward in right-to-left text and back otherwise. With five one-unit glyphs
    // running right to left, caret 2 is at display index 3; a step left reaches index 2 and caret
    // 3.
    const bool grows = left ? RightToLeft() : !RightToLeft();
    if (grows)
        caret = std::min<uint32_t>(caret + units, mText.GetLength());
    else
        caret = caret >= units ? caret - units : 0;
}

// Gives the edge at which a caret moving in `direction` enters the block: moving left, it starts
// at the right edge, which is the text's length in a left-to-right block.
void GlyphBlock::CaretToEdge(int direction)
{
    const bool atLength = (direction == 1) != RightToLeft();
    caret = atLength ? mText.GetLength() : 0;
}

// Tests the edge at which a caret moving in `direction` leaves the block, the opposite of the one
// CaretToEdge sets. That is why the comparison here is == and there !=.
bool GlyphBlock::CaretAtEdge(int direction) const
{
    const bool atLength = (direction == 1) == RightToLeft();
    return caret == (atLength ? mText.GetLength() : 0u);
}

int32_t GlyphBlock::PrefixWidth(CDC& dc, int32_t glyphs) const
{
    // The glyph count is turned into draw codes first, since dropped or replaced marks make the
    // two differ.
    return mStrip->MeasurePrefix(dc, CodesToDrawCodes(nullptr, 0, glyphs));
}

POINT GlyphBlock::GetCaretPoint(CDC& dc)
{
    const int32_t glyphs = CaretGlyphIndex();
    if (glyphs == 0)
        return POINT{0, 0};
    FontSelection selection(dc, CreateFont());
    return POINT{Info().GetLeft() + PrefixWidth(dc, glyphs), Info().StoredRect().top};
}

uint32_t GlyphBlock::HitTest(CDC& dc, POINT& point)
{
    FontSelection selection(dc, CreateFont());
    const int32_t left = Info().GetLeft();
    const int32_t x = point.x - left;
    int32_t accepted = 0;
    int32_t acceptedWidth = 0;
    for (int32_t d = 1; d <= mStrip->GetGlyphCount(); ++d) {
        const int32_t width = PrefixWidth(dc, d);
        // The boundary moves on once x reaches the middle of the next glyph: with prefix widths 10
        // and 20, x 14 stays at 10 and x 15 goes to 20. A glyph that adds no width, such as a
        // hidden mark, is taken along with the one before it.
        const bool take = x >= width || width == acceptedWidth || x >= (acceptedWidth + width) / 2;
        if (!take)
            break;
        accepted = d;
        acceptedWidth = width;
    }
    point.x = left + acceptedWidth;
    const uint32_t units = UnitsOfGlyphs(0, accepted);
    // The units were counted from the left edge, but right-to-left text starts at the right: one
    // unit accepted out of five is offset 4.
    return RightToLeft() ? mText.GetLength() - std::min<uint32_t>(units, mText.GetLength()) : units;
}

// ---- Predicates ----

bool GlyphBlock::IsDoubleByteScript() const
{
    ScriptConversion* conversion = GetConversion();
    if (!conversion)
        return false;
    const uint32_t flag = conversion->GetScriptFlag();
    return std::find(std::begin(kDoubleByteScriptFlags), std::end(kDoubleByteScriptFlags), flag) !=
           std::end(kDoubleByteScriptFlags);
}

bool GlyphBlock::ContainsCJK() const
{
    if (!IsDoubleByteScript())
        return false;
    for (uint32_t i = 0; i < mText.GetLength(); ++i) {
        if (UnicodeCharDatabase::IsCJK(mText.GetAt(i)))
            return true;
    }
    return false;
}

bool GlyphBlock::SameStyle(const GlyphBlock& other) const
{
    return GetConversion() == other.GetConversion() && bold == other.bold && italic == other.italic &&
           underline == other.underline;
}

bool GlyphBlock::ScriptShowsVowelMarks() const
{
    ScriptConversion* conversion = GetConversion();
    // A second byte of 0 in the script font means that marks are hidden. Without a conversion they
    // count as shown.
    return !conversion || conversion->GetScriptFont().GetSecondByte() != 0;
}
