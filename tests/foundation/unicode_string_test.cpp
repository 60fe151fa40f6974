/*
 * Checks two holders of UTF-16 units: UnicodeString, a growing, terminated text, and
 * UnicodeSequence, which keeps short runs inline and orders them by their units. The string tests
 * read mBuffer, mLength and mCapacity directly, so they fix the storage rules as well as the text:
 * capacity comes in steps of sixteen, and new empty strings share one buffer. Text() turns a
 * string into a std::u16string for comparison, and CountingString counts the change hook through
 * its override. The sequence tests end by comparing every pair of a set with the order the
 * standard library gives.
 */
#include "foundation/UnicodeSequence.h"
#include "foundation/UnicodeString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <string>
#include <vector>

namespace {

// Copies by mLength and not up to the terminator, so a wrong length shows up in the comparison.
std::u16string Text(const UnicodeString& s) { return std::u16string(s.mBuffer, s.mLength); }

// Counts calls of the change hook.
class CountingString : public UnicodeString {
public:
    using UnicodeString::UnicodeString;
    void OnChanged(int change) override
    {
        EXPECT_EQ(change, 1);
        ++changes;
    }
    // Set after the base constructor has finished, and virtual calls made by that constructor do
    // not reach the override, so construction counts nothing.
    int changes = 0;
};

}  // namespace

TEST(UnicodeString, NewStringIsEmptyOnTheSharedBuffer)
{
    UnicodeString a, b;
    EXPECT_EQ(a.mLength, 0u);
    EXPECT_EQ(a.mCapacity, 0u);
    // Both strings point at the same zero unit and report capacity 0. A write through mBuffer of
    // such a string would therefore show in the other one.
    EXPECT_EQ(a.mBuffer, b.mBuffer);
    EXPECT_EQ(a.mBuffer[0], 0);
    EXPECT_EQ(a.Find(u'a'), -1);
    // Removing from an empty text returns 0 instead of touching the shared buffer's neighbourhood.
    EXPECT_EQ(a.RemoveLastChar(), 0);
    a.TrimRight();
    EXPECT_EQ(a.mCapacity, 0u);
    UnicodeString fromNull(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(fromNull.mLength, 0u);
    EXPECT_EQ(fromNull.mBuffer, a.mBuffer);
}

TEST(UnicodeString, AppendingGrowsCapacityInStepsOfSixteen)
{
    UnicodeString s;
    const uint32_t expected[] = {16, 16, 32, 32, 48};
    const uint32_t lengths[] = {1, 16, 17, 32, 33};
    int step = 0;
    for (uint32_t n = 1; n <= 33; ++n) {
        s.AppendChar(static_cast<char16_t>(u'a' + n % 26));
        if (step < 5 && n == lengths[step]) {
            EXPECT_EQ(s.mCapacity, expected[step]) << n;
            ++step;
        }
        ASSERT_EQ(s.mLength, n);
        // At n = 16 the capacity is 16 and mBuffer[16] must still be a readable zero: the buffer
        // holds one unit more than mCapacity, for the terminator.
        ASSERT_EQ(s.mBuffer[n], 0);
    }
    // Long runs of single appends keep every unit.
    UnicodeString big;
    for (int i = 0; i < 100000; ++i)
        big.AppendChar(static_cast<char16_t>(i));
    // 100000 is 6250 times 16, so rounding up adds nothing. Values of i above 0xFFFF wrap in the
    // cast, and zero units inside the text count like others.
    EXPECT_EQ(big.mCapacity, 100000u);
    for (int i = 0; i < 100000; i += 997)
        ASSERT_EQ(big.GetAt(i), static_cast<char16_t>(i));
}

TEST(UnicodeString, AssignRoundsUpAndNeverShrinks)
{
    struct Case {
        uint32_t count, capacity;
    };
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{33, 48}}) {
        UnicodeString s;
        s.Fill(u'x', c.count);
        EXPECT_EQ(s.mCapacity, c.capacity) << c.count;
    }
    UnicodeString s;
    const std::u16string seventeen(17, u'q');
    s.AssignCopy(seventeen.data(), 17);
    EXPECT_EQ(s.mCapacity, 32u);
    s.AssignCopy(u"hello", 5);
    EXPECT_EQ(s.mCapacity, 32u);
    EXPECT_EQ(Text(s), u"hello");
    s.Empty();
    EXPECT_EQ(s.mCapacity, 32u);
    EXPECT_EQ(s.mLength, 0u);
    EXPECT_EQ(s.mBuffer[0], 0);
    // Direct access for fewer units than the capacity keeps it.
    s.AssignCopy(u"abc", 3);
    // The length becomes 20 at once, although only three units are text. The old units and their
    // terminator stay in place because 32 units of capacity suffice.
    char16_t* buffer = s.GetBuffer(20);
    EXPECT_EQ(s.mCapacity, 32u);
    EXPECT_EQ(s.mLength, 20u);
    EXPECT_EQ(buffer[2], u'c');
    EXPECT_EQ(buffer[3], 0);
}

TEST(UnicodeString, ConcatenatingGrowsToTheNeededLengthRoundedUp)
{
    UnicodeString s;
    for (uint32_t i = 1; i <= 40; ++i) {
        s.ConcatInPlace(u"abcde", 5);
        // Integer division rounds up to a multiple of 16: for i = 4, 20 units give 35 / 16 = 2
        // steps, a capacity of 32; for i = 16, 80 units stay at 80.
        ASSERT_EQ(s.mCapacity, (5 * i + 15) / 16 * 16) << i;
        ASSERT_EQ(s.mBuffer[s.mLength], 0);
    }
    UnicodeString t(u"xy");
    t.Append(s);
    // 2 + 40 * 5 = 202 units, which rounds up to 13 steps of 16.
    EXPECT_EQ(t.mLength, 202u);
    EXPECT_EQ(t.mCapacity, 208u);
    EXPECT_EQ(t.GetAt(201), u'e');
}

TEST(UnicodeString, ConstructionAndCopies)
{
    UnicodeString a(u"abcdef");
    UnicodeString b(u"abcdef", 3);
    UnicodeString c(u'z', 4);
    UnicodeString d(a);
    EXPECT_EQ(Text(a), u"abcdef");
    EXPECT_EQ(Text(b), u"abc");
    EXPECT_EQ(Text(c), u"zzzz");
    EXPECT_TRUE(d == a);
    // A copy owns its buffer; otherwise the SetAt below would change both strings.
    EXPECT_NE(d.mBuffer, a.mBuffer);
    d.SetAt(0, u'X');
    EXPECT_EQ(Text(a), u"abcdef");
    EXPECT_TRUE(d != a);
    b = a;
    EXPECT_EQ(Text(b), u"abcdef");
    // Source and target are the same object, so clearing the target first would lose the text.
    b.Copy(b);
    EXPECT_EQ(Text(b), u"abcdef");
    UnicodeString empty;
    b = empty;
    EXPECT_EQ(b.mLength, 0u);
    // Copying an empty string empties the target but leaves its own buffer in place; it does not
    // go back to the shared one with capacity 0.
    EXPECT_EQ(b.mCapacity, 16u);
    EXPECT_EQ(UnicodeStrLen(u"abc"), 3u);
    EXPECT_EQ(UnicodeStrLen(nullptr), 0u);
}

TEST(UnicodeString, AppendingToItselfDoublesTheText)
{
    UnicodeString s(u"abc");
    // The source grows along with the target here, so the number of units to copy has to be
    // settled before the length changes.
    s.Append(s);
    EXPECT_EQ(Text(s), u"abcabc");
    s += s;
    EXPECT_EQ(Text(s), u"abcabcabcabc");
    // A piece of its own buffer that forces a new buffer.
    UnicodeString t(u"0123456789abcdef");
    // The piece is units 4 to 11, which lie in the buffer being replaced. That buffer may be given
    // up only after they have been copied.
    t.ConcatInPlace(t.mBuffer + 4, 8);
    EXPECT_EQ(Text(t), u"0123456789abcdef456789ab");
}

TEST(UnicodeString, ChangeHookCalls)
{
    CountingString s(u"ab");
    s.changes = 0;
    // Calls that change nothing must not reach the hook: zero units appended, and no white space
    // to trim at either end.
    s.ConcatInPlace(u"x", 0);
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s.changes, 0);
    s.AppendChar(u'c');
    s.SetAt(0, u'A');
    s.ElementAt(1);
    s.MakeUpper();
    s.RemoveLastChar();
    s.Empty();
    // One change for each of the six calls above. ElementAt counts as well, even though its result
    // is not used.
    EXPECT_EQ(s.changes, 6);
}

TEST(UnicodeString, Trimming)
{
    UnicodeString spaces(u"   \t\u3000");
    spaces.TrimRight();
    EXPECT_EQ(spaces.mLength, 0u);
    EXPECT_EQ(spaces.mBuffer[0], 0);
    UnicodeString left(u"  ab");
    left.TrimLeft();
    EXPECT_EQ(Text(left), u"ab");
    // The no-break space and the paragraph separator are trimmed like spaces, while the space
    // between the letters stays.
    UnicodeString both(u"\u00A0 x y \u2029");
    both.TrimLeft();
    both.TrimRight();
    EXPECT_EQ(Text(both), u"x y");
}

TEST(UnicodeString, CaseAndMarks)
{
    UnicodeString s(u"aÿßİ\u0430");
    s.MakeUpper();
    EXPECT_EQ(Text(s), u"AŸßİ\u0410");
    s.MakeLower();
    // The result differs from the starting text: İ has become a plain i. Units are mapped one for
    // one, so the length stays the same.
    EXPECT_EQ(Text(s), u"aÿßi\u0430");
    UnicodeString m(u"e\u0301x\u0903\u20DDy");
    m.RemoveMarks();
    EXPECT_EQ(Text(m), u"exy");
}

TEST(UnicodeString, RemoveVowelMarks)
{
    struct Case {
        std::u16string in, out;
    };
    // An accent goes only after a Cyrillic letter, so the one after Latin a and the one that
    // starts a text stay. Hebrew and Arabic points go whatever precedes them.
    const Case cases[] = {
        {u"\u0430\u0301", u"\u0430"},
        {u"a\u0301", u"a\u0301"},
        // The second accent follows a mark that was removed: it is judged against that mark.
        {u"\u0430\u0301\u0301", u"\u0430\u0301"},
        {u"\u05E9\u05B8\u05DC\u05D5\u05B9\u05DD", u"\u05E9\u05DC\u05D5\u05DD"},
        {u"\u0643\u064E\u062A\u064E\u0628\u064E", u"\u0643\u062A\u0628"},
        {u"\u0301", u"\u0301"},
    };
    for (const Case& c : cases) {
        UnicodeString s(c.in.c_str(), static_cast<int>(c.in.size()));
        s.RemoveVowelMarks();
        EXPECT_EQ(Text(s), c.out);
    }
}

TEST(UnicodeString, SubstringsAreLimitedToTheText)
{
    const UnicodeString s(u"abcd");
    UnicodeString r;
    struct Case {
        // The kind picks the call: 0 is Left(a), 1 is Right(a) and 2 is Mid(a, b). The first two
        // ignore b.
        int kind, a, b;
        std::u16string expected;
    };
    // Counts are cut at the end of the text, and a start beyond it gives an empty result. A
    // negative start is taken as 0 without shortening the count: Mid(-3, 2) gives two units.
    const Case cases[] = {
        {0, 2, 0, u"ab"}, {0, 10, 0, u"abcd"}, {0, 0, 0, u""},   {1, 10, 0, u"abcd"}, {1, 1, 0, u"d"},
        {2, 7, 3, u""},   {2, 2, 10, u"cd"},   {2, 1, 2, u"bc"}, {2, -3, 2, u"ab"},
    };
    for (const Case& c : cases) {
        if (c.kind == 0) {
            EXPECT_EQ(Text(s.Left(c.a, r)), c.expected);
        } else if (c.kind == 1) {
            EXPECT_EQ(Text(s.Right(c.a, r)), c.expected);
        } else {
            EXPECT_EQ(Text(s.Mid(c.a, c.b, r)), c.expected);
        }
    }
    UnicodeString self(u"hello world");
    // The result goes into the string being read, so its units must survive until they are moved
    // to the front.
    self.Right(5, self);
    EXPECT_EQ(Text(self), u"world");
}

TEST(UnicodeString, Search)
{
    const UnicodeString s(u"hello");
    EXPECT_EQ(s.Find(u'l'), 2);
    EXPECT_EQ(s.Find(u'z'), -1);
    // The answer is the first place in the text, not the first match in the set: l at 2 wins over
    // o at 4, although o is listed earlier.
    EXPECT_EQ(s.FindOneOf(u"xol"), 2);
    EXPECT_EQ(s.FindOneOf(u"xyz"), -1);
    EXPECT_EQ(s.FindOneOf(u""), -1);
    EXPECT_EQ(s.FindOneOf(nullptr), -1);
    EXPECT_TRUE(UnicodeString(u"ab") == UnicodeString(u"ab"));
    EXPECT_FALSE(UnicodeString(u"ab") == UnicodeString(u"abc"));
    EXPECT_TRUE(UnicodeString() == UnicodeString(u""));
}

TEST(UnicodeString, DirectBufferAccess)
{
    UnicodeString s;
    char16_t* b = s.GetBuffer(5);
    EXPECT_EQ(s.mLength, 5u);
    EXPECT_EQ(s.mCapacity, 16u);
    b[0] = u'h';
    b[1] = u'i';
    // Without an argument the length is found from the first zero. The test never writes b[2], so
    // GetBuffer must have left a zero there.
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), u"hi");
    s.GetBuffer(1)[1] = u'o';
    s.ReleaseBuffer(2);
    EXPECT_EQ(Text(s), u"ho");
    EXPECT_EQ(s.GetBuffer(1), s.mBuffer);
    // Asking for fewer units than the text has does not shorten it.
    EXPECT_EQ(s.mLength, 2u);
    EXPECT_EQ(s.GetAt(2), 0);
}

TEST(UnicodeStringDeathTest, CapacityBeyondThirtyTwoBitsIsFatal)
{
    UnicodeString s(u"ab");
    // 2 + 0xFFFFFFFF would wrap to 1 in 32 bits and look like a small request. The process has to
    // stop before it copies, since the count reaches far beyond the source buffer.
    EXPECT_DEATH(s.ConcatInPlace(s.mBuffer, 0xFFFFFFFFu), "does not fit 32 bits");
}

TEST(UnicodeSequence, InlineAndHeapStorage)
{
    const UnicodeSequence empty;
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_EQ(empty.GetData(), empty.GetEnd());
    const UnicodeSequence one(u'A');
    EXPECT_EQ(one.GetLength(), 1u);
    EXPECT_EQ(one.GetData()[0], u'A');
    const char16_t units[] = {1, 2, 3};
    const UnicodeSequence two(units, 2);
    // Two units are the most that fit inline; the third moves the data to the heap.
    EXPECT_TRUE(two.IsInline());
    const UnicodeSequence three(units, 3);
    EXPECT_FALSE(three.IsInline());
    EXPECT_EQ(three.GetEnd() - three.GetData(), 3);
    UnicodeSequence copy(three);
    EXPECT_NE(copy.GetData(), three.GetData());
    EXPECT_TRUE(copy == three);
    const UnicodeSequence& self = copy;
    // The reference hides that this is self-assignment. The heap units must not be released before
    // they are copied.
    copy = self;
    EXPECT_TRUE(copy == three);
    // From here the same object goes from heap to inline storage, back to the heap, and then to
    // empty.
    copy = two;
    EXPECT_TRUE(copy == two);
    copy.Set(units, 3);
    copy.Clear();
    EXPECT_TRUE(copy == empty);
    UnicodeSequence moved(std::move(copy = three));
    EXPECT_TRUE(moved == three);
}

TEST(UnicodeSequence, OrderIsByUnitsWithPrefixFirst)
{
    const char16_t ab[] = {0x41, 0x42};
    const UnicodeSequence a(u'A'), aB(ab, 2), b(u'B'), high(char16_t{0xFFFF});
    EXPECT_LT(a, aB);
    // The first differing unit decides before the length does, so the longer AB still comes before
    // B.
    EXPECT_LT(aB, b);
    EXPECT_LT(b, high);
    EXPECT_LT(UnicodeSequence(), a);
    EXPECT_EQ(UnicodeSequence(), UnicodeSequence());
    EXPECT_FALSE(aB < a);
}

// Short sequences compare by a key of their first two units and longer ones by their units: every
// pair of a set with the extreme units, prefixes and inline and heap storage orders as the units
// do, and is equal exactly when the units are.
TEST(UnicodeSequence, EveryPairOrdersAsItsUnits)
{
    // The texts of zero units differ only in length, so a key that pads with zeros must also tell
    // lengths apart. 0x7FFF and 0x8000 would swap places if units were compared as signed.
    const std::vector<std::u16string> texts = {
        u"",
        std::u16string(1, u'\0'),
        std::u16string(2, u'\0'),
        std::u16string(3, u'\0'),
        u"A",
        u"AB",
        u"ABC",
        u"ABD",
        u"ABCD",
        u"AC",
        u"B",
        std::u16string(1, char16_t{0x7FFF}),
        std::u16string(1, char16_t{0x8000}),
        std::u16string(1, char16_t{0xFFFE}),
        std::u16string(1, char16_t{0xFFFF}),
        std::u16string(2, char16_t{0xFFFF}),
        std::u16string(3, char16_t{0xFFFF}),
        std::u16string({u'A', char16_t{0xFFFF}}),
        std::u16string({char16_t{0xFFFF}, u'\0'}),
        std::u16string({char16_t{0xFFFF}, u'\0', u'\0'}),
    };
    // Twenty texts give 400 ordered pairs, so each pair is tried in both directions and each text
    // also against an equal one.
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::u16string& left = texts[i];
        const UnicodeSequence a(left.data(), static_cast<uint32_t>(left.size()));
        for (size_t j = 0; j < texts.size(); ++j) {
            const std::u16string& right = texts[j];
            const UnicodeSequence b(right.data(), static_cast<uint32_t>(right.size()));
            SCOPED_TRACE(std::to_string(i) + " against " + std::to_string(j));
            const auto expected =
                std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end());
            EXPECT_EQ(a <=> b, expected);
            EXPECT_EQ(a == b, left == right);
        }
    }
}
