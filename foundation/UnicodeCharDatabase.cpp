#include "foundation/UnicodeCharDatabase.h"

#include "foundation/UnicodeCharData.h"

namespace UnicodeCharDatabase {

namespace {

constexpr int kLastUnit = 0xFFFD;

bool InRange(int category, int low, int high) { return category >= low && category <= high; }

int ClassOf(uint32_t word) { return static_cast<int>((word >> unicodedata::kClassShift) & 3); }

int CategoryOf(uint32_t word)
{
    return static_cast<int>((word >> unicodedata::kCategoryShift) & unicodedata::kCategoryMask);
}

bool IsLetterCategory(int c) { return InRange(c, 0x140, 0x147); }
bool IsNumberCategory(int c) { return InRange(c, 0x148, 0x14F); }

}  // namespace

uint32_t GetProperties(int unit)
{
    if (unit < 0 || unit > kLastUnit)
        return 0;
    const unsigned u = static_cast<unsigned>(unit);
    const unsigned blockStart = u & ~(unicodedata::kBlockSize - 1);
    const unsigned blockEnd = blockStart + unicodedata::kBlockSize;
    int pos = unicodedata::kPageIndex[u / unicodedata::kBlockSize];
    uint16_t run = unicodedata::kRunList[pos];
    unsigned length = run & 0x7F;
    unsigned end = length ? blockStart + length : blockEnd;
    while (u >= end) {
        run = unicodedata::kRunList[++pos];
        length = run & 0x7F;
        end = length ? end + length : blockEnd;
    }
    return unicodedata::kPropertyList[run >> 7];
}

int GetCategory(int unit) { return CategoryOf(GetProperties(unit)); }

bool IsControl(int unit) { return ClassOf(GetProperties(unit)) == 1; }
bool IsSpaceSeparator(int unit) { return GetCategory(unit) == kZs; }
bool IsWhitespace(int unit) { return (GetProperties(unit) & unicodedata::kWhiteSpaceBit) != 0; }
bool IsLetter(int unit) { return IsLetterCategory(GetCategory(unit)); }
bool IsUpper(int unit) { return GetCategory(unit) == kLu; }
bool IsLower(int unit) { return GetCategory(unit) == kLl; }
bool IsNumber(int unit) { return IsNumberCategory(GetCategory(unit)); }
bool IsDecimalDigit(int unit) { return GetCategory(unit) == kNd; }
bool IsPunctuation(int unit) { return InRange(GetCategory(unit), 0x150, 0x15F); }
bool IsPunctuationOrSymbol(int unit) { return InRange(GetCategory(unit), 0x150, 0x16F); }
bool IsMark(int unit) { return InRange(GetCategory(unit), 0x170, 0x17F); }
bool IsNonSpacingMark(int unit) { return GetCategory(unit) == kMn; }

bool IsNonSpacingOrControl(int unit)
{
    const uint32_t word = GetProperties(unit);
    return CategoryOf(word) == kMn || ClassOf(word) == 1;
}

bool IsWordSeparator(int unit)
{
    if (unit == 0x0027 || unit == 0x00A0 || unit == 0x02BC)
        return false;
    if (unit < 0 || unit > kLastUnit)
        return false;
    const uint32_t word = GetProperties(unit);
    if (word & unicodedata::kWhiteSpaceBit)
        return true;
    const int c = CategoryOf(word);
    return !InRange(c, 0x140, 0x14F) && c != kMn && ClassOf(word) != 1;
}

bool IsUnassigned(int unit)
{
    if (unit == 0xFFFE || unit == 0xFFFF)
        return true;
    if (unit < 0 || unit > 0xFFFF)
        return false;
    return GetProperties(unit) == 0;
}

int ToUpper(int unit)
{
    const uint32_t word = GetProperties(unit);
    if (!(word & unicodedata::kHasUpperBit))
        return unit;
    return unit - unicodedata::kDeltaList[word & unicodedata::kDeltaIndexMask];
}

int ToLower(int unit)
{
    const uint32_t word = GetProperties(unit);
    if (!(word & unicodedata::kHasLowerBit))
        return unit;
    return unit + unicodedata::kDeltaList[word & unicodedata::kDeltaIndexMask];
}

bool IsCyrillic(int unit) { return unit >= 0x0400 && unit <= 0x04FF && GetProperties(unit) != 0; }
bool IsArabicBlock(int unit) { return unit >= 0x0600 && unit <= 0x06FF && GetProperties(unit) != 0; }
bool IsHebrewBlock(int unit) { return unit >= 0x0590 && unit <= 0x05FF && GetProperties(unit) != 0; }

bool IsCJK(int unit)
{
    return (unit >= 0x3000 && unit <= 0x33FF) || (unit >= 0x4E00 && unit <= 0x9FFF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE6F) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

bool IsJoinControl(int unit) { return unit == 0x200C || unit == 0x200D; }
bool IsZeroWidthJoiner(int unit) { return unit == 0x200D; }
bool IsZeroWidthNonJoiner(int unit) { return unit == 0x200C; }
bool IsZeroWidthSpace(int unit) { return unit == 0x200B; }

bool IsVowelOrStressMark(int unit, int previous)
{
    if (IsNonSpacingMark(unit) && (IsArabicBlock(unit) || IsHebrewBlock(unit)))
        return true;
    return unit == 0x0301 && IsCyrillic(previous) && IsLetter(previous);
}

bool IsLineSeparator(int unit) { return unit == 0x2028; }
bool IsParagraphSeparator(int unit) { return unit == 0x2029; }
bool IsNewlineChar(int unit) { return unit == 10 || unit == 13 || unit == 0x0085; }
bool IsLineBreak(int unit) { return unit == 0x2028 || unit == 0x2029 || IsNewlineChar(unit); }

}  // namespace UnicodeCharDatabase
