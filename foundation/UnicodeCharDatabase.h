// Properties of single UTF-16 units: general category, white space, simple case mapping and the
// script and control tests that text layout, word selection and the code converters need.
// Units above U+FFFD have no properties: the tests answer false and the mappings return the unit.
#pragma once

#include "foundation/UnicodeCharData.h"

#include <cstdint>

namespace UnicodeCharDatabase {

// General category codes as stored in the property words (0 for unassigned).
enum Category : int {
    kNone = 0x000,
    kCc = 0x080,
    kCf = 0x081,
    kZl = 0x082,
    kZp = 0x083,
    kZs = 0x100,
    kLo = 0x140,
    kLu = 0x141,
    kLl = 0x142,
    kLt = 0x143,
    kLm = 0x144,
    kNd = 0x148,
    kNl = 0x149,
    kNo = 0x14A,
    kPo = 0x150,
    kPs = 0x151,
    kPe = 0x152,
    kPc = 0x153,
    kPd = 0x154,
    kSo = 0x160,
    kSm = 0x161,
    kSc = 0x162,
    kSk = 0x163,
    kMn = 0x170,
    kMc = 0x171,
    kMe = 0x172,
    kCo = 0x180,
    kCs = 0x181,
};

// The unit's property word (0 for unassigned units and for anything outside 0..U+FFFD).
uint32_t GetProperties(int unit);
// The unit's general category code.
int GetCategory(int unit);

// A unit with its property word, looked up once, for callers that ask several questions about
// the same unit; each answer is that of the function of the same name below.
struct UnitInfo {
    int unit = 0;
    uint32_t properties = 0;

    int Category() const
    {
        return static_cast<int>((properties >> unicodedata::kCategoryShift) & unicodedata::kCategoryMask);
    }
    bool IsControl() const { return ((properties >> unicodedata::kClassShift) & 3) == 1; }
    bool IsWhitespace() const { return (properties & unicodedata::kWhiteSpaceBit) != 0; }
    bool IsLetter() const { return Category() >= 0x140 && Category() <= 0x147; }
    bool IsUpper() const { return Category() == kLu; }
    bool IsLower() const { return Category() == kLl; }
    bool IsDecimalDigit() const { return Category() == kNd; }
    bool IsPunctuation() const { return Category() >= 0x150 && Category() <= 0x15F; }
    bool IsNonSpacingMark() const { return Category() == kMn; }
    bool IsCyrillic() const { return unit >= 0x0400 && unit <= 0x04FF && properties != 0; }
    bool IsArabicBlock() const { return unit >= 0x0600 && unit <= 0x06FF && properties != 0; }
    bool IsHebrewBlock() const { return unit >= 0x0590 && unit <= 0x05FF && properties != 0; }
};
UnitInfo GetUnitInfo(int unit);

bool IsControl(int unit);
bool IsSpaceSeparator(int unit);
bool IsWhitespace(int unit);
bool IsLetter(int unit);
bool IsUpper(int unit);
bool IsLower(int unit);
bool IsNumber(int unit);
bool IsDecimalDigit(int unit);
bool IsPunctuation(int unit);
bool IsPunctuationOrSymbol(int unit);
bool IsNonSpacingOrControl(int unit);
bool IsWordSeparator(int unit);
bool IsMark(int unit);
bool IsNonSpacingMark(int unit);
bool IsUnassigned(int unit);
int ToUpper(int unit);
int ToLower(int unit);
bool IsCyrillic(int unit);
bool IsArabicBlock(int unit);
bool IsHebrewBlock(int unit);
bool IsCJK(int unit);
bool IsJoinControl(int unit);
bool IsZeroWidthJoiner(int unit);
bool IsZeroWidthNonJoiner(int unit);
bool IsZeroWidthSpace(int unit);
// A vowel point or stress mark: a non-spacing mark of the Arabic or Hebrew block, or U+0301 after
// a Cyrillic letter.
bool IsVowelOrStressMark(int unit, int previous);
bool IsVowelOrStressMark(const UnitInfo& unit, const UnitInfo& previous);
bool IsLineSeparator(int unit);
bool IsParagraphSeparator(int unit);
bool IsNewlineChar(int unit);
bool IsLineBreak(int unit);

}  // namespace UnicodeCharDatabase
