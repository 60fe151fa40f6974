/*
 * Takes glyph codes in logical order, keeps them in display order and answers questions about
 * clusters and widths. The class table from the conversion tells marks, digits and punctuation
 * apart, and the same two settings, direction and marks-first font, steer both the ordering and
 * the cluster search. Conversion and direction must therefore be in place before the glyphs are
 * set. The measuring methods work on the codes stored in the DisplayInfo, not on the glyph array.
 */
#include "ui/GlyphStrip.h"

#include "foundation/GlyphClassTable.h"
#include "foundation/ScriptConversion.h"
#include "platform/font/Fonts.h"
#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(GlyphStrip, CObject)

bool ScriptMarksPrecedeBase(const ScriptConversion* conversion)
{
    return conversion && conversion->GetScriptFont().GetThirdByte() != 0;
}

void GlyphStrip::SetConversion(ScriptConversion* conversion)
{
    mConversion = conversion;
    // Without a class table no code counts as a mark, digit or punctuation, so every glyph is then
    // a cluster of its own.
    mClasses = conversion ? conversion->GetConverterSet().GetGlyphClasses() : nullptr;
}

bool GlyphStrip::MarksPrecedeBase() const { return ScriptMarksPrecedeBase(mConversion); }
bool GlyphStrip::IsMark(uint16_t code) const { return mClasses && mClasses->IsMark(code); }
bool GlyphStrip::IsDigit(uint16_t code) const { return mClasses && mClasses->IsDigit(code); }
bool GlyphStrip::IsPunctuation(uint16_t code) const { return mClasses && mClasses->IsPunctuation(code); }

void GlyphStrip::SetGlyphs(const uint16_t* codes, int32_t count)
{
    // A negative count gives an empty strip.
    mGlyphs.assign(codes, codes + std::max(count, 0));
    ApplyOrder();
}

// Works on the stored glyphs in place, so it is meant to run once for each new set: a second run
// would reverse a right-to-left strip back. With both steps, base B and marks m1 m2 become m1 m2 B
// and then B m2 m1.
void GlyphStrip::ApplyOrder()
{
    if (MarksPrecedeBase())
        MoveBasesBehindMarks();
    if (mDirection == kRightToLeft)
        ReverseKeepingNumbers();
}

void GlyphStrip::MoveBasesBehindMarks()
{
    const size_t n = mGlyphs.size();
    size_t i = 0;
    while (i < n) {
        // Marks at the very start have no base to move and stay where they are.
        if (IsMark(mGlyphs[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < n && IsMark(mGlyphs[end]))
            ++end;
        // Rotating left by one carries the base past its marks: B m1 m2 becomes m1 m2 B.
        std::rotate(mGlyphs.begin() + i, mGlyphs.begin() + i + 1, mGlyphs.begin() + end);
        i = end;
    }
}

void GlyphStrip::ReverseKeepingNumbers()
{
    const int32_t n = GetGlyphCount();
    std::vector<uint16_t> out(mGlyphs.size());
    // The output is filled from its end, one unit at a time: A 1 2 B puts A in place 3, the unit 1
    // 2 in places 1 and 2, and B in place 0.
    int32_t write = n;
    int32_t i = 0;
    while (i < n) {
        int32_t end = i + 1;
        if (IsDigit(mGlyphs[i])) {
            // Digits, and punctuation that more digits follow, stay one unit in their own order.
            while (end < n) {
                if (IsDigit(mGlyphs[end])) {
                    ++end;
                    continue;
                }
                int32_t look = end;
                while (look < n && IsPunctuation(mGlyphs[look]) && !IsDigit(mGlyphs[look]))
                    ++look;
                // Punctuation joins the number only when a digit follows it, so in "1,2." the
                // comma stays inside and the full stop becomes a unit of its own.
                if (look == end || look >= n || !IsDigit(mGlyphs[look]))
                    break;
                end = look;
            }
        }
        write -= end - i;
        std::copy(mGlyphs.begin() + i, mGlyphs.begin() + end, out.begin() + write);
        i = end;
    }
    mGlyphs.swap(out);
}

int32_t GlyphStrip::PreviousClusterStart(int32_t index) const
{
    index = std::clamp(index, 0, GetGlyphCount());
    if (index == 0)
        return 0;
    // In a reversed strip or a marks-first font the marks stand before their base in display order.
    const bool marksBefore = (mDirection == kRightToLeft) != MarksPrecedeBase();
    int32_t at = index - 1;
    if (marksBefore) {
        // The glyph before `index` is a base (or a lone mark); its marks stand before it.
        while (at > 0 && IsMark(mGlyphs[at - 1]))
            --at;
        return at;
    }
    while (at > 0 && IsMark(mGlyphs[at]))
        --at;
    return at;
}

int32_t GlyphStrip::NextClusterEnd(int32_t index) const
{
    const int32_t n = GetGlyphCount();
    index = std::clamp(index, 0, n);
    if (index == n)
        return n;
    const bool marksBefore = (mDirection == kRightToLeft) != MarksPrecedeBase();
    int32_t at = index;
    // Stopping at the last glyph keeps the answer within the strip when marks have no base after
    // them.
    if (marksBefore) {
        while (at < n - 1 && IsMark(mGlyphs[at]))
            ++at;
        return at + 1;
    }
    ++at;
    while (at < n && IsMark(mGlyphs[at]))
        ++at;
    return at;
}

std::string GlyphStrip::CodesToLowBytes(int32_t from, int32_t to) const
{
    // The end is clamped against the start, so a reversed range gives an empty string.
    from = std::clamp(from, 0, GetGlyphCount());
    to = std::clamp(to, from, GetGlyphCount());
    std::string out;
    out.reserve(static_cast<size_t>(to - from));
    for (int32_t i = from; i < to; ++i)
        out.push_back(static_cast<char>(mGlyphs[static_cast<size_t>(i)] & 0xFF));
    return out;
}

void GlyphStrip::MeasureCodes(HFONT font)
{
    const std::vector<uint16_t>& codes = mInfo.GetCodes();
    const SIZE size = platform::GetFontCodesExtent(font, codes.data(), static_cast<int>(codes.size()));
    mInfo.SetRect(0, 0, size.cx, size.cy);
    mInfo.SetNegativeLeftIsReal(false);
}

// The width depends on the font selected into the context, which the caller must have chosen
// beforehand.
int32_t GlyphStrip::MeasurePrefix(CDC& dc, int32_t codeCount) const
{
    codeCount = std::clamp(codeCount, 0, mInfo.GetCodeCount());
    if (codeCount == 0)
        return 0;
    return dc.GetTextExtent(reinterpret_cast<const WCHAR*>(mInfo.GetCodes().data()), codeCount).cx;
}
