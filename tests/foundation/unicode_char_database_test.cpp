/*
 * Pins the answers of the UnicodeCharDatabase functions for single UTF-16 units: case mapping,
 * general category, group tests, script blocks, marks and line breaks. Most tests walk a table of
 * units with the expected answers; the white-space test sweeps the whole 16-bit range instead.
 * Units are passed as int, so the tables can also hold -1 and 0x10000, which lie outside that
 * range. The expected values follow Unicode 2.1: a character assigned later must come out as
 * unassigned. One test asks the same questions through a single GetUnitInfo lookup and holds both
 * forms against each other.
 */
#include "foundation/UnicodeCharDatabase.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace db = UnicodeCharDatabase;

TEST(UnicodeCharDatabase, CaseMappingOfSingleUnits)
{
    struct Case {
        int unit, upper, lower;
    };
    // Mappings need not lead back: 0x0130 lowers to 0x0069, but 0x0069 would rise to 0x0049.
    // 0x01C5 is a titlecase letter, so both directions change it. 0x00DF keeps its value because
    // its capital form is two letters, which one returned unit cannot hold. A unit without a
    // mapping, and a value outside 16 bits, comes back unchanged.
    const Case cases[] = {
        {0x0041, 0x0041, 0x0061},
        {0x0061, 0x0041, 0x0061},
        {0x00FF, 0x0178, 0x00FF},
        {0x0178, 0x0178, 0x00FF},
        {0x0130, 0x0130, 0x0069},
        {0x00DF, 0x00DF, 0x00DF},
        {0x0131, 0x0049, 0x0131},
        {0x01C5, 0x01C4, 0x01C6},
        {0x0430, 0x0410, 0x0430},
        {0x0410, 0x0410, 0x0430},
        {0x03C3, 0x03A3, 0x03C3},
        {0x00B5, 0x039C, 0x00B5},
        {0xFF21, 0xFF21, 0xFF41},
        {0x0031, 0x0031, 0x0031},
        // Latin Extended-A alternates capitals and small letters unit by unit, up to its block's end.
        {0x0100, 0x0100, 0x0101},
        {0x0101, 0x0100, 0x0101},
        {0x017D, 0x017D, 0x017E},
        {0x017E, 0x017D, 0x017E},
        {0x017F, 0x0053, 0x017F},
        // Mappings whose other side came after 2.1 are absent: U+0180's capital is U+0243 (5.0).
        {0x0180, 0x0180, 0x0180},
        {0x10D0, 0x10D0, 0x10D0},
        {0xFFFE, 0xFFFE, 0xFFFE},
        {0x10000, 0x10000, 0x10000},
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::ToUpper(c.unit), c.upper) << std::hex << c.unit;
        EXPECT_EQ(db::ToLower(c.unit), c.lower) << std::hex << c.unit;
    }
}

TEST(UnicodeCharDatabase, CategoriesOfTheTwoOneData)
{
    struct Case {
        int unit, category;
    };
    // Neighbours pin the ends of ranges: 0x9FA5 is the last ideograph of the 2.1 data and 0x9FA6
    // right after it must be kNone, so a range that is one unit too long fails here.
    const Case cases[] = {
        {0x0000, db::kCc},
        {0x200E, db::kCf},
        {0x2028, db::kZl},
        {0x2029, db::kZp},
        {0x0020, db::kZs},
        {0x05D0, db::kLo},
        {0x0041, db::kLu},
        {0x0061, db::kLl},
        {0x01C5, db::kLt},
        {0x02B0, db::kLm},
        {0x0030, db::kNd},
        {0x2160, db::kNl},
        {0x00B2, db::kNo},
        {0x0021, db::kPo},
        {0x0028, db::kPs},
        {0x0029, db::kPe},
        {0x005F, db::kPc},
        {0x002D, db::kPd},
        {0x00A9, db::kSo},
        {0x002B, db::kSm},
        {0x20AC, db::kSc},
        {0x005E, db::kSk},
        {0x0301, db::kMn},
        {0x0903, db::kMc},
        {0x20DD, db::kMe},
        {0xE000, db::kCo},
        {0xD800, db::kCs},
        {0x4E00, db::kLo},
        {0x9FA5, db::kLo},
        {0xAC00, db::kLo},
        // Quotation marks: initial and final quotes are opening and closing punctuation here.
        {0x00AB, db::kPs},
        {0x00BB, db::kPe},
        // Later than 2.1: Ethiopic (3.0), CJK extension A (3.0), U+9FA6 (4.1), the last units.
        {0x1200, db::kNone},
        {0x3400, db::kNone},
        {0x9FA6, db::kNone},
        {0x0378, db::kNone},
        {0xFFFE, db::kNone},
        {0xFFFF, db::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::GetCategory(c.unit), c.category) << std::hex << c.unit;
}

TEST(UnicodeCharDatabase, WhiteSpaceIsExactlyTheListedUnits)
{
    // Restates the rule apart from the database. It is wider than the space separators: tab to
    // carriage return, some units from 0x84 to 0x8D and the zero width space 0x200B count too.
    auto listed = [](int u) {
        return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x84 || u == 0x85 || (u >= 0x8B && u <= 0x8D) ||
               u == 0xA0 || (u >= 0x2000 && u <= 0x200B) || u == 0x2028 || u == 0x2029 || u == 0x3000;
    };
    // The sweep runs one step past 0xFFFF, so 0x10000 must also be answered, with false. ASSERT
    // stops at the first mismatch instead of reporting thousands.
    for (int u = 0; u <= 0x10000; ++u)
        ASSERT_EQ(db::IsWhitespace(u), listed(u)) << std::hex << u;
}

TEST(UnicodeCharDatabase, GroupTests)
{
    // Control is a wider group than category kCc: the paragraph separator 0x2029 (kZp) and the
    // joiner 0x200D belong to it, while the plain space does not.
    EXPECT_TRUE(db::IsControl(0x2029));
    EXPECT_TRUE(db::IsControl(0x0009));
    EXPECT_TRUE(db::IsControl(0x200D));
    EXPECT_FALSE(db::IsControl(0x0020));
    EXPECT_TRUE(db::IsSpaceSeparator(0x3000));
    EXPECT_TRUE(db::IsLetter(0x01C5));
    EXPECT_FALSE(db::IsLetter(0x1200));
    EXPECT_TRUE(db::IsUnassigned(0x1200));
    EXPECT_TRUE(db::IsUpper(0x0410));
    EXPECT_TRUE(db::IsLower(0x0430));
    // Letter numbers (0x2160) and superscripts (0x00B2) are numbers but not decimal digits; 0x0663
    // shows that digits of other scripts are.
    EXPECT_TRUE(db::IsNumber(0x2160));
    EXPECT_TRUE(db::IsNumber(0x00B2));
    EXPECT_FALSE(db::IsDecimalDigit(0x00B2));
    EXPECT_TRUE(db::IsDecimalDigit(0x0663));
    EXPECT_TRUE(db::IsPunctuation(0x002D));
    EXPECT_FALSE(db::IsPunctuation(0x20AC));
    // The currency sign is a symbol, so only the combined test accepts it.
    EXPECT_TRUE(db::IsPunctuationOrSymbol(0x20AC));
    EXPECT_TRUE(db::IsMark(0x0903));
    EXPECT_TRUE(db::IsNonSpacingMark(0x05B8));
    // 0x0903 is a spacing mark: IsMark accepts it, but both non-spacing tests must refuse it.
    EXPECT_FALSE(db::IsNonSpacingMark(0x0903));
    EXPECT_TRUE(db::IsNonSpacingOrControl(0x0301));
    EXPECT_TRUE(db::IsNonSpacingOrControl(0x2029));
    EXPECT_FALSE(db::IsNonSpacingOrControl(0x0903));
}

TEST(UnicodeCharDatabase, WordSeparators)
{
    struct Case {
        int unit;
        bool separator;
    };
    // Category alone does not decide. Of the marks, the non-spacing 0x0301 stays inside a word
    // while 0x0903 and 0x20DD split it. The apostrophe 0x0027 and the no-break space 0x00A0 do not
    // separate, although a comma and a plain space do. Unassigned 0x1200 separates, yet 0xFFFE and
    // 0xFFFF, which have category kNone as well, do not.
    const Case cases[] = {
        {0x0020, true},  {0x002C, true},  {0x20AC, true},  {0x0903, true},  {0x20DD, true},  {0x1200, true},
        {0x2028, true},  {0x3000, true},  {0x0041, false}, {0x0031, false}, {0x0301, false}, {0x200D, false},
        {0x0000, false}, {0x0027, false}, {0x00A0, false}, {0x02BC, false}, {0xFFFE, false}, {0xFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::IsWordSeparator(c.unit), c.separator) << std::hex << c.unit;
}

TEST(UnicodeCharDatabase, LastTwoUnitsAreOnlyUnassigned)
{
    for (int u : {0xFFFE, 0xFFFF}) {
        EXPECT_TRUE(db::IsUnassigned(u));
        EXPECT_FALSE(db::IsControl(u));
        EXPECT_FALSE(db::IsWhitespace(u));
        EXPECT_FALSE(db::IsLetter(u));
        EXPECT_FALSE(db::IsPunctuationOrSymbol(u));
        EXPECT_FALSE(db::IsNonSpacingOrControl(u));
        EXPECT_FALSE(db::IsWordSeparator(u));
        EXPECT_FALSE(db::IsMark(u));
        EXPECT_FALSE(db::IsCJK(u));
    }
    // A value beyond 16 bits is not reported as unassigned, so IsUnassigned cannot stand in for a
    // range check.
    EXPECT_FALSE(db::IsUnassigned(0x10000));
    EXPECT_FALSE(db::IsUnassigned(0x0041));
}

TEST(UnicodeCharDatabase, ScriptBlocks)
{
    EXPECT_TRUE(db::IsCyrillic(0x0430));
    // Lying inside the block is not enough for the Cyrillic, Arabic and Hebrew tests: the unit
    // must also be assigned.
    EXPECT_FALSE(db::IsCyrillic(0x04FF));  // not assigned in 2.1
    EXPECT_TRUE(db::IsArabicBlock(0x064E));
    EXPECT_FALSE(db::IsArabicBlock(0x0600));  // unassigned then
    EXPECT_TRUE(db::IsHebrewBlock(0x05D0));
    EXPECT_FALSE(db::IsHebrewBlock(0x0590));
    // IsCJK goes by ranges instead: 0xFFEF has no character and still counts. Each upper end is
    // checked together with the unit after it, such as 0xD7A3 and 0xD7A4.
    EXPECT_TRUE(db::IsCJK(0x3000));
    EXPECT_TRUE(db::IsCJK(0x33FF));
    EXPECT_FALSE(db::IsCJK(0x3400));
    EXPECT_TRUE(db::IsCJK(0xD7A3));
    EXPECT_FALSE(db::IsCJK(0xD7A4));
    EXPECT_TRUE(db::IsCJK(0xFFEF));
    EXPECT_FALSE(db::IsCJK(0xFFF0));
}

TEST(UnicodeCharDatabase, VowelAndStressMarks)
{
    // The second argument is the unit before the mark. The acute accent 0x0301 counts only after a
    // Cyrillic unit, whereas Hebrew and Arabic points count after anything, even after 0 for no
    // unit.
    EXPECT_TRUE(db::IsVowelOrStressMark(0x0301, 0x0430));
    EXPECT_FALSE(db::IsVowelOrStressMark(0x0301, 0x0061));
    EXPECT_FALSE(db::IsVowelOrStressMark(0x0301, 0x0301));
    EXPECT_TRUE(db::IsVowelOrStressMark(0x05B8, 0));
    EXPECT_TRUE(db::IsVowelOrStressMark(0x064E, 0x0041));
    EXPECT_FALSE(db::IsVowelOrStressMark(0x0300, 0x0430));
    EXPECT_FALSE(db::IsVowelOrStressMark(0x05D0, 0));  // a Hebrew letter, not a point
}

// Callers that ask several questions about one unit look its properties up once; the answers
// must be those of the single questions, also at the ends of the range and outside it.
TEST(UnicodeCharDatabase, OneLookupAnswersEveryQuestionOfAUnit)
{
    // The bit positions must follow the order of the answers array below, because the loop
    // compares bit n with answers[n]: kDigit is bit 5 and IsDecimalDigit is element 5. A new
    // question has to go to the same place in both.
    enum : unsigned {
        kControl = 1 << 0,
        kWhite = 1 << 1,
        kLetter = 1 << 2,
        kUpper = 1 << 3,
        kLower = 1 << 4,
        kDigit = 1 << 5,
        kPunct = 1 << 6,
        kMn = 1 << 7,
        kCyrillic = 1 << 8,
        kArabic = 1 << 9,
        kHebrew = 1 << 10,
    };
    struct Case {
        int unit;
        unsigned answers;
    };
    // Zero means that none of the eleven questions is answered with yes, as for the spacing mark
    // 0x0903, the surrogates and values outside the range.
    const Case cases[] = {
        {0x0000, kControl},
        {0x0009, kControl | kWhite},
        {0x0037, kDigit},
        {0x0041, kLetter | kUpper},
        {0x0061, kLetter | kLower},
        {0x002D, kPunct},
        {0x00A0, kWhite},
        {0x200B, kControl | kWhite},
        {0x2028, kControl | kWhite},
        {0x0301, kMn},
        {0x0430, kLetter | kLower | kCyrillic},
        {0x05B8, kMn | kHebrew},
        {0x05D0, kLetter | kHebrew},
        {0x064E, kMn | kArabic},
        {0x0663, kDigit | kArabic},
        {0x0903, 0},
        {0xD800, 0},
        {0xDFFF, 0},
        {0xE000, 0},
        {0xFFFD, 0},
        {0xFFFE, 0},
        {0xFFFF, 0},
        {0x10000, 0},
        {-1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const db::UnitInfo info = db::GetUnitInfo(c.unit);
        // The lookup keeps the unit it was given even when that is out of range, so -1 stays -1.
        EXPECT_EQ(info.unit, c.unit);
        EXPECT_EQ(info.properties, db::GetProperties(c.unit));
        EXPECT_EQ(info.Category(), db::GetCategory(c.unit));
        const std::pair<bool, bool> answers[] = {
            {info.IsControl(), db::IsControl(c.unit)},
            {info.IsWhitespace(), db::IsWhitespace(c.unit)},
            {info.IsLetter(), db::IsLetter(c.unit)},
            {info.IsUpper(), db::IsUpper(c.unit)},
            {info.IsLower(), db::IsLower(c.unit)},
            {info.IsDecimalDigit(), db::IsDecimalDigit(c.unit)},
            {info.IsPunctuation(), db::IsPunctuation(c.unit)},
            {info.IsNonSpacingMark(), db::IsNonSpacingMark(c.unit)},
            {info.IsCyrillic(), db::IsCyrillic(c.unit)},
            {info.IsArabicBlock(), db::IsArabicBlock(c.unit)},
            {info.IsHebrewBlock(), db::IsHebrewBlock(c.unit)},
        };
        for (size_t bit = 0; bit < std::size(answers); ++bit) {
            SCOPED_TRACE(bit);
            EXPECT_EQ(answers[bit].first, answers[bit].second);
            // Agreement of the two forms would not reveal an error they share, so the answer is
            // also held against the table. For 0x0009 the mask is binary 11: bits 0 and 1 must be
            // true and the other nine false.
            EXPECT_EQ(answers[bit].first, (c.answers >> bit) & 1);
        }
    }
    // The pair form of the vowel and stress mark test answers as the one of units does.
    for (int unit : {0x0300, 0x0301, 0x05B8, 0x05D0, 0x064E, 0x0041}) {
        // The previous units include 0x04FF, which lies in the Cyrillic block but is unassigned,
        // and 0 for no unit, so the pair form must treat both as the plain one does.
        for (int previous : {0, 0x0041, 0x0430, 0x04FF, 0x0301, 0x05D0}) {
            EXPECT_EQ(db::IsVowelOrStressMark(db::GetUnitInfo(unit), db::GetUnitInfo(previous)),
                      db::IsVowelOrStressMark(unit, previous))
                << std::hex << unit << " " << previous;
        }
    }
}

TEST(UnicodeCharDatabase, SeparatorsAndJoiners)
{
    EXPECT_TRUE(db::IsJoinControl(0x200C));
    EXPECT_TRUE(db::IsJoinControl(0x200D));
    // 0x200B sits directly before the two joiners, so a range starting one unit early would fail
    // here.
    EXPECT_FALSE(db::IsJoinControl(0x200B));
    EXPECT_TRUE(db::IsZeroWidthJoiner(0x200D));
    EXPECT_TRUE(db::IsZeroWidthNonJoiner(0x200C));
    EXPECT_TRUE(db::IsZeroWidthSpace(0x200B));
    EXPECT_TRUE(db::IsLineSeparator(0x2028));
    EXPECT_TRUE(db::IsParagraphSeparator(0x2029));
    for (int u : {10, 13, 0x85})
        EXPECT_TRUE(db::IsNewlineChar(u) && db::IsLineBreak(u));
    EXPECT_TRUE(db::IsLineBreak(0x2028));
    EXPECT_TRUE(db::IsLineBreak(0x2029));
    // Newline characters are the narrower group: the separators 0x2028 and 0x2029 break a line,
    // but 0x2029 is no newline character. The vertical tab 0x0B is white space and still breaks no
    // line.
    EXPECT_FALSE(db::IsNewlineChar(0x2029));
    EXPECT_FALSE(db::IsLineBreak(0x0B));
}
