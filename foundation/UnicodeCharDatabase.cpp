/*
 * Answers questions about a UTF-16 unit from a packed property word. The first lookup expands the
 * compressed block runs into a flat table of one byte per unit; GetProperties uses that byte to
 * pick the word, and UnitInfo carries the word so that several tests can share one lookup. Most
 * tests then compare the category code with a range, which works because related categories have
 * neighbouring codes. Tests for a few fixed units or ranges do not touch the table at all.
 */
#include "foundation/UnicodeCharDatabase.h"

#include "foundation/UnicodeCharData.h"

#include <algorithm>

namespace UnicodeCharDatabase {

namespace {

constexpr int kLastUnit = 0xFFFD;

bool InRange(int category, int low, int high) { return category >= low && category <= high; }

bool IsNumberCategory(int c) { return InRange(c, 0x148, 0x14F); }

}  // namespace

namespace {

// The property index of every unit up to kLastUnit, taken from the block runs once, on first use:
// a lookup is then one step, where walking a block's runs took up to 128 (Latin Extended-A
// alternates capitals and small letters). Each index is the one the walk finds.
class PropertyIndexTable {
public:
    // FillBlock narrows each index to uint8_t, so more than 256 properties would silently wrap to
    // wrong ones.
    static_assert(unicodedata::kPropertyCount <= 256, "a property index fits in a byte");

    PropertyIndexTable()
    {
        // Rounds up: (65533 + 128) / 128 gives 512 blocks, matching the size of kPageIndex.
        const unsigned blocks = (kLastUnit + unicodedata::kBlockSize) / unicodedata::kBlockSize;
        for (unsigned block = 0; block < blocks; ++block)
            FillBlock(block);
    }

    // Does no range check; GetProperties rejects units outside 0 to kLastUnit beforehand.
    uint8_t operator[](unsigned unit) const { return mIndex[unit]; }

private:
    // The runs from the block's first one, as the walk steps through them, until the block is covered.
    void FillBlock(unsigned block)
    {
        const unsigned blockStart = block * unicodedata::kBlockSize;
        const unsigned blockEnd = blockStart + unicodedata::kBlockSize;
        int pos = unicodedata::kPageIndex[block];
        unsigned start = blockStart;
        while (start < blockEnd) {
            // The word packs two fields: 0x0285 has length 5 in its low seven bits and property
            // index 5 above them. Seven bits reach only 127, so a run filling a whole block needs
            // the length 0 form.
            const uint16_t run = unicodedata::kRunList[pos++];
            const unsigned length = run & 0x7F;
            const unsigned end = length ? std::min(start + length, blockEnd) : blockEnd;
            // The last block extends to 0xFFFF but mIndex ends at 0xFFFD; the second condition
            // prevents writing past it.
            for (unsigned unit = start; unit < end && unit <= kLastUnit; ++unit)
                mIndex[unit] = static_cast<uint8_t>(run >> 7);
            start = end;
        }
    }

    uint8_t mIndex[kLastUnit + 1] = {};
};

const PropertyIndexTable& PropertyIndexes()
{
    // Initialisation of a local static runs once even when threads race to it, and the table is
    // constant afterwards, so lookups need no lock.
    static const PropertyIndexTable table;
    return table;
}

}  // namespace

uint32_t GetProperties(int unit)
{
    if (unit < 0 || unit > kLastUnit)
        return 0;
    return unicodedata::kPropertyList[PropertyIndexes()[static_cast<unsigned>(unit)]];
}

UnitInfo GetUnitInfo(int unit) { return UnitInfo{unit, GetProperties(unit)}; }

int GetCategory(int unit) { return GetUnitInfo(unit).Category(); }

// The two bits tested are the top bits of the category code, so codes 0x080 to 0x0FF pass: kCf,
// kZl and kZp answer true as well as kCc.
bool IsControl(int unit) { return GetUnitInfo(unit).IsControl(); }
bool IsSpaceSeparator(int unit) { return GetCategory(unit) == kZs; }
// Reads a separate bit of the word, not the category, so it can differ from IsSpaceSeparator.
bool IsWhitespace(int unit) { return GetUnitInfo(unit).IsWhitespace(); }
bool IsLetter(int unit) { return GetUnitInfo(unit).IsLetter(); }
bool IsUpper(int unit) { return GetUnitInfo(unit).IsUpper(); }
bool IsLower(int unit) { return GetUnitInfo(unit).IsLower(); }
bool IsNumber(int unit) { return IsNumberCategory(GetCategory(unit)); }
bool IsDecimalDigit(int unit) { return GetUnitInfo(unit).IsDecimalDigit(); }
bool IsPunctuation(int unit) { return GetUnitInfo(unit).IsPunctuation(); }
bool IsPunctuationOrSymbol(int unit) { return InRange(GetCategory(unit), 0x150, 0x16F); }
bool IsMark(int unit) { return InRange(GetCategory(unit), 0x170, 0x17F); }
bool IsNonSpacingMark(int unit) { return GetUnitInfo(unit).IsNonSpacingMark(); }

bool IsNonSpacingOrControl(int unit)
{
    const UnitInfo info = GetUnitInfo(unit);
    return info.IsNonSpacingMark() || info.IsControl();
}

bool IsWordSeparator(int unit)
{
    // These two apostrophes and the no-break space hold a word together, so they are settled
    // before the general rules.
    if (unit == 0x0027 || unit == 0x00A0 || unit == 0x02BC)
        return false;
    // Needed because such units have the word 0, which would pass the final test and count as a
    // separator. Unassigned units inside the range do pass it.
    if (unit < 0 || unit > kLastUnit)
        return false;
    const UnitInfo info = GetUnitInfo(unit);
    // Comes before the control test, so that a control with the white space bit still separates
    // words.
    if (info.IsWhitespace())
        return true;
    const int c = info.Category();
    // Letters and numbers (0x140 to 0x14F), non-spacing marks and controls stay inside a word; a
    // dash, kPd 0x154, ends it.
    return !InRange(c, 0x140, 0x14F) && c != kMn && !info.IsControl();
}

bool IsUnassigned(int unit)
{
    if (unit == 0xFFFE || unit == 0xFFFF)
        return true;
    // GetProperties gives 0 for these too, so without this line a negative unit would count as
    // unassigned.
    if (unit < 0 || unit > 0xFFFF)
        return false;
    return GetProperties(unit) == 0;
}

int ToUpper(int unit)
{
    const uint32_t word = GetProperties(unit);
    // The bit has to be tested first: without a mapping the low byte may still be 0, a valid
    // position in kDeltaList.
    if (!(word & unicodedata::kHasUpperBit))
        return unit;
    // One delta serves both directions, subtracted here and added in ToLower: with a delta of 32,
    // U+0061 becomes U+0041 and back. Deltas are signed, so a capital may also lie above its small
    // letter.
    return unit - unicodedata::kDeltaList[word & unicodedata::kDeltaIndexMask];
}

int ToLower(int unit)
{
    const uint32_t word = GetProperties(unit);
    if (!(word & unicodedata::kHasLowerBit))
        return unit;
    return unit + unicodedata::kDeltaList[word & unicodedata::kDeltaIndexMask];
}

// The range first, so that other units need no lookup.
bool IsCyrillic(int unit) { return unit >= 0x0400 && unit <= 0x04FF && GetUnitInfo(unit).IsCyrillic(); }
bool IsArabicBlock(int unit) { return unit >= 0x0600 && unit <= 0x06FF && GetUnitInfo(unit).IsArabicBlock(); }
bool IsHebrewBlock(int unit) { return unit >= 0x0590 && unit <= 0x05FF && GetUnitInfo(unit).IsHebrewBlock(); }

bool IsCJK(int unit)
{
    // Tests ranges only, so unassigned units inside them count too.
    return (unit >= 0x3000 && unit <= 0x33FF) || (unit >= 0x4E00 && unit <= 0x9FFF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE6F) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

bool IsJoinControl(int unit) { return unit == 0x200C || unit == 0x200D; }
bool IsZeroWidthJoiner(int unit) { return unit == 0x200D; }
bool IsZeroWidthNonJoiner(int unit) { return unit == 0x200C; }
bool IsZeroWidthSpace(int unit) { return unit == 0x200B; }

bool IsVowelOrStressMark(const UnitInfo& unit, const UnitInfo& previous)
{
    if (unit.IsNonSpacingMark() && (unit.IsArabicBlock() || unit.IsHebrewBlock()))
        return true;
    // U+0301 after Cyrillic U+0430 is a stress mark; after Latin U+0065 it is an accent and
    // answers false.
    return unit.unit == 0x0301 && previous.IsCyrillic() && previous.IsLetter();
}

bool IsVowelOrStressMark(int unit, int previous)
{
    // The previous unit matters only after U+0301.
    return IsVowelOrStressMark(GetUnitInfo(unit), unit == 0x0301 ? GetUnitInfo(previous) : UnitInfo{});
}

bool IsLineSeparator(int unit) { return unit == 0x2028; }
bool IsParagraphSeparator(int unit) { return unit == 0x2029; }
// CR LF is two units and each answers true, so a caller counting lines has to join them itself.
bool IsNewlineChar(int unit) { return unit == 10 || unit == 13 || unit == 0x0085; }
bool IsLineBreak(int unit) { return unit == 0x2028 || unit == 0x2029 || IsNewlineChar(unit); }

}  // namespace UnicodeCharDatabase
