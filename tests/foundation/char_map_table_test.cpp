/*
 * Builds small character tables as raw 16-bit words, loads them into a CompiledCharMapTable and
 * checks what lookups by code and by Unicode text then return. A lookup that finds nothing yields
 * the table's default entry, so misses are checked by comparing addresses. One derived table skips
 * the word format: its entries are pushed directly and become searchable through SortIndexes. The
 * last tests take the compiled-in data, walk its records by hand and run the same words through
 * the loader.
 */
#include "foundation/CharMapData.h"
#include "foundation/CharMapTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Copies by length, so zero units inside the text survive. The entry is dereferenced unchecked and
// must not be null.
std::u16string Seq(const CharMapEntry* entry)
{
    return std::u16string(entry->unicode.GetData(), entry->unicode.GetLength());
}

// Words of a small table: header flags, P, then records (code, count | flags << 8, units).
struct Words {
    std::vector<uint16_t> w;
    // The low half of the flags goes first: 0x00010002 is stored as 2, 1, followed by the pair
    // word.
    explicit Words(uint32_t flags, uint16_t pair = 256) : w{uint16_t(flags & 0xFFFF), uint16_t(flags >> 16), pair} {}
    // The text must stay under 256 units, because its size shares a word with the flags: flags 2
    // with three units gives 0x0203, while 300 units would spill into the flag bits.
    Words& Add(uint16_t code, std::u16string text, uint16_t flags = 0)
    {
        w.push_back(code);
        w.push_back(static_cast<uint16_t>((flags << 8) | text.size()));
        for (char16_t u : text)
            w.push_back(u);
        return *this;
    }
};

// The caller owns the table, and references taken from it last only as long as the returned
// pointer. A failed load marks the test as failed but still returns the table.
std::unique_ptr<CompiledCharMapTable> Load(const Words& words)
{
    auto table = std::make_unique<CompiledCharMapTable>(static_cast<unsigned>(words.w.size()));
    EXPECT_TRUE(table->Load(words.w.data(), static_cast<uint32_t>(words.w.size())));
    return table;
}

TEST(CharMapTable, ARecordWithCountZeroEndsTheTable)
{
    Words words(charmap::kLinePairs);
    // The one zero unit is built by count, since the literal u"\0" would convert to an empty
    // string, and the resulting count of 0 would end the table at its first record.
    words.Add(0, std::u16string(1, 0)).Add(1, u"\u0001");
    words.w.insert(words.w.end(), {2, 0});  // count 0
    words.Add(3, u"x");
    CompiledCharMapTable table(static_cast<unsigned>(words.w.size()));
    ASSERT_TRUE(table.Load(words.w.data(), static_cast<uint32_t>(words.w.size())));
    // Only codes 0 and 1 are indexed; the record for 3 lies behind the end mark and is not read.
    EXPECT_EQ(table.GetCodeIndexSize(), 2u);
    EXPECT_TRUE(table.IsIdentity());
    EXPECT_EQ(table.FindByCode(3), &table.GetDefaultEntry());
    // The two joiners are appended, encode only, with their own unit as code.
    const char16_t zwj = 0x200D;
    EXPECT_EQ(table.FindLongestUnicode(&zwj, 1)->Code(), 0x200D);
    EXPECT_EQ(table.FindLongestUnicode(&zwj, 1)->Direction(), charmap::kEncodeOnly);
}

TEST(CharMapTable, ARecordCutByTheSizeIsDropped)
{
    Words words(0);
    words.Add(65, u"A").Add(66, u"BCD");
    CompiledCharMapTable table(64);
    // The full table has 3 + 3 + 5 = 11 words. With 10 given, the last record claims three units
    // but has two left.
    ASSERT_TRUE(table.Load(words.w.data(), static_cast<uint32_t>(words.w.size() - 1)));
    EXPECT_EQ(Seq(table.FindByCode(65)), u"A");
    EXPECT_EQ(table.FindByCode(66), &table.GetDefaultEntry());
    // Two words cannot hold the three-word header, so here the load itself fails.
    EXPECT_FALSE(table.Load(words.w.data(), 2));
}

TEST(CharMapTable, WithFlag0x40OnlyTheFirstOfSameCodesDecodes)
{
    for (bool firstOnly : {true, false}) {
        Words words(firstOnly ? charmap::kFirstOfSameCodeDecodes : 0);
        words.Add(0x41, u"A").Add(0x50, u"\u064E\u0651").Add(0x50, u"\u0651\u064E").Add(0x60, u"z");
        auto tableOwner = Load(words);
        CompiledCharMapTable& table = *tableOwner;
        // With the flag the second 0x50 is left out of the code index; without it all four records
        // stay, yet the lookup below still returns the first.
        EXPECT_EQ(table.GetCodeIndexSize(), firstOnly ? 3u : 4u);
        EXPECT_EQ(Seq(table.FindByCode(0x50)), u"\u064E\u0651");
        // Both orders still encode to the code.
        const char16_t other[] = {0x0651, 0x064E};
        EXPECT_EQ(table.FindLongestUnicode(other, 2)->Code(), 0x50);
    }
}

TEST(CharMapTable, TheIndexesLeaveOutWhatTheirDirectionForbids)
{
    Words words(0);
    words.Add(0x10, u"a", charmap::kDecodeOnly)
        .Add(0x11, u"b", charmap::kEncodeOnly)
        .Add(0x12, u"c", charmap::kNeverWritten)
        .Add(0x13, u"d", charmap::kInitial)
        .Add(0x14, u"d");
    auto tableOwner = Load(words);
    CompiledCharMapTable& table = *tableOwner;
    const char16_t a = 'a', b = 'b', c = 'c', d = 'd';
    EXPECT_EQ(table.FindLongestUnicode(&a, 1), &table.GetDefaultEntry());
    EXPECT_EQ(table.FindLongestUnicode(&b, 1)->Code(), 0x11);
    EXPECT_EQ(table.FindLongestUnicode(&c, 1), &table.GetDefaultEntry());
    EXPECT_EQ(table.FindLongestUnicode(&d, 1)->Code(), 0x14);  // contextual forms are not encoded directly
    EXPECT_EQ(Seq(table.FindByCode(0x10)), u"a");
    EXPECT_EQ(table.FindByCode(0x11), &table.GetDefaultEntry());
    EXPECT_EQ(Seq(table.FindByCode(0x12)), u"c");
    EXPECT_FALSE(table.IsIdentity());
    // The appended joiners, whose code is 0x200D, do not raise this value.
    EXPECT_EQ(table.GetHighestCode(), 0x14u);
}

TEST(CharMapTable, LongestMatchTakesTheLongestKnownPrefix)
{
    Words words(0);
    words.Add(1, u"a").Add(2, u"ab").Add(3, u"abc").Add(4, u"abd").Add(5, u"b").Add(6, u"bca").Add(7, u"q").Add(8,
                                                                                                                u"q");
    auto tableOwner = Load(words);
    CompiledCharMapTable& table = *tableOwner;
    struct Case {
        std::u16string text;
        int code;  // -1: the default entry
    } cases[] = {
        {u"a", 1},  {u"ab", 2},   {u"abc", 3}, {u"abcz", 3}, {u"abd", 4}, {u"abe", 2}, {u"ax", 1},
        {u"bc", 5}, {u"bcab", 6}, {u"x", -1},  {u"", -1},    {u"q", 7},  // of two equal sequences the first in table order
    };
    // "abe" falls back to "ab", code 2. "bc" is merely the start of "bca" and no record itself, so
    // it falls back to "b", code 5.
    for (const Case& c : cases) {
        const CharMapEntry* entry = table.FindLongestUnicode(c.text.data(), static_cast<uint32_t>(c.text.size()));
        const std::string name(c.text.begin(), c.text.end());
        if (c.code < 0) {
            EXPECT_EQ(entry, &table.GetDefaultEntry()) << name;
            continue;
        }
        EXPECT_EQ(entry->Code(), c.code) << name;
    }
    // Never longer than the text given.
    EXPECT_EQ(table.FindLongestUnicode(u"abc", 2)->Code(), 2);
    EXPECT_EQ(table.GetLongestUnicode(), 3u);
}

// Single units are looked up without a search where the entry's place fits the lookup's slots;
// entries placed beyond that, in a table of more than 65,534 entries, are found by the search,
// with the same answers.
TEST(CharMapTable, SingleUnitsArePlacedPastSixtyFiveThousandEntries)
{
    Words words(0);
    words.Add(1, u"c");
    // The pairs are all distinct: k runs to 65999, giving first units 0x3000 to 0x3101. They push
    // the records added next to positions from 66001 on, while "c" with code 1 keeps position 0
    // and so wins over its later duplicate.
    for (uint32_t k = 0; k < 66000; ++k)
        words.Add(2, std::u16string{char16_t(0x3000 + (k >> 8)), char16_t(0x100 + (k & 0xFF))});
    words.Add(3, u"a").Add(4, u"b").Add(5, u"b").Add(6, u"c");
    auto table = Load(words);
    // Without this many entries the cases below would not reach the search path.
    ASSERT_GT(table->GetEntryCount(), 66000u);
    struct Case {
        std::u16string text;
        int code;
    } cases[] = {
        {u"a", 3}, {u"b", 4}, {u"bb", 4}, {u"c", 1}, {u"\u3000\u0100", 2}, {u"\u3101", -1}, {u"d", -1},
    };
    for (const Case& c : cases) {
        const CharMapEntry* entry = table->FindLongestUnicode(c.text.data(), static_cast<uint32_t>(c.text.size()));
        const std::string name(c.text.begin(), c.text.end());
        if (c.code < 0) {
            EXPECT_EQ(entry, &table->GetDefaultEntry()) << name;
        } else {
            EXPECT_EQ(entry->Code(), c.code) << name;
        }
    }
}

TEST(CharMapTable, PairCodesNeedTheHeaderFlag)
{
    Words with(charmap::kLinePairs, 300);
    with.Add(13, u"\u2029");
    auto aOwner = Load(with);
    CompiledCharMapTable& a = *aOwner;
    // The header's third word is the code for 13, 10, and the next number stands for 10, 13.
    EXPECT_EQ(a.PairCode(13, 10), 300);
    EXPECT_EQ(a.PairCode(10, 13), 301);
    EXPECT_EQ(a.PairCode(13, 13), -1);
    Words without(0, 300);
    without.Add(13, u"\u2029");
    auto bOwner = Load(without);
    CompiledCharMapTable& b = *bOwner;
    EXPECT_EQ(b.PairCode(13, 10), -1);
    int consumed = 0;
    // With no pair codes only the 13 is taken, leaving the 10 for the next lookup.
    EXPECT_EQ(b.LookupByCode(13, 10, consumed)->Code(), 13);
    EXPECT_EQ(consumed, 1);
}

// A table filled entry by entry, as the keyboard layouts do.
class FilledTable : public CharMapTable {
public:
    FilledTable() : CharMapTable(30) {}
    bool Load(const uint16_t*, uint32_t) override { return false; }
    // Appends without sorting, so SortIndexes has to follow the last Put.
    void Put(uint16_t code, std::u16string text)
    {
        CharMapEntry entry;
        entry.codes = UnicodeSequence(static_cast<char16_t>(code));
        entry.unicode = UnicodeSequence(text.data(), static_cast<uint32_t>(text.size()));
        mEntries.push_back(std::move(entry));
    }
};

TEST(CharMapTable, SortIndexesCutsAndSortsFilledEntries)
{
    FilledTable table;
    table.Put(0x30, u"z");
    table.Put(0x10, u"x");
    table.Put(0x20, u"y");
    table.Put(0x40, u"w");
    // 0x40 is last both in filling order and by code, so the three entries kept are 0x10, 0x20 and
    // 0x30.
    table.SortIndexes(3);
    EXPECT_EQ(table.GetCodeIndexSize(), 3u);
    EXPECT_EQ(table.GetEntry(0)->Code(), 0x10);
    EXPECT_EQ(table.GetEntry(2)->Code(), 0x30);
    EXPECT_EQ(Seq(table.FindByCode(0x20)), u"y");
    EXPECT_EQ(table.FindByCode(0x40), &table.GetDefaultEntry());
    const char16_t z = 'z';
    EXPECT_EQ(table.FindLongestUnicode(&z, 1)->Code(), 0x30);
    uint16_t codes[4] = {};
    EXPECT_EQ(table.GetEntry(1)->CopyCodes(codes, 4), 1u);
    EXPECT_EQ(codes[0], 0x20);
    // With no room nothing is copied and the count is 0.
    EXPECT_EQ(table.GetEntry(1)->CopyCodes(codes, 0), 0u);
}

TEST(CharMapTable, HebrewShinWithDageshAndSinDotIsOneEntry)
{
    const CompiledCharMap* data = FindCompiledCharMap(24);
    ASSERT_NE(data, nullptr);
    CompiledCharMapTable table(data->size);
    ASSERT_TRUE(table.Load(data->words, data->size));
    const char16_t text[] = {0x05E9, 0x05BC, 0x05C2, 0x05D0};
    // The fourth unit, 0x05D0, belongs to no longer match, so the result covers three units.
    const CharMapEntry* entry = table.FindLongestUnicode(text, 4);
    EXPECT_EQ(entry->unicode.GetLength(), 3u);
    EXPECT_EQ(entry->Code(), 0xFB2D);
    // The marks in the other order reach the same glyph.
    const char16_t swapped[] = {0x05E9, 0x05C2, 0x05BC};
    EXPECT_EQ(table.FindLongestUnicode(swapped, 3)->Code(), 0xFB2D);
    // Shin and dagesh alone give the two-unit glyph.
    EXPECT_EQ(table.FindLongestUnicode(text, 2)->Code(), 0xFB49);
}

TEST(CharMapData, ThirtyNumbersWithoutNineAndTen)
{
    // The range runs past both ends, so -1, 0, 31 and 32 must give null too.
    for (int n = -1; n <= 32; ++n) {
        const bool expected = n >= 1 && n <= 30 && n != 9 && n != 10;
        EXPECT_EQ(FindCompiledCharMap(n) != nullptr, expected) << n;
    }
}

// Every compiled-in table is well formed: the header is followed by whole records, decoding records
// come in code order, and the single-byte ones hold every byte.
TEST(CharMapData, EveryTableIsWellFormed)
{
    for (int n = 1; n <= 30; ++n) {
        const CompiledCharMap* data = FindCompiledCharMap(n);
        if (!data)
            continue;
        uint32_t at = 3;
        int previous = -1;
        uint32_t records = 0;
        while (at < data->size) {
            ASSERT_LE(at + 2, data->size) << n;
            const uint16_t code = data->words[at];
            const uint16_t countAndFlags = data->words[at + 1];
            // A zero count would make the loader stop early and silently lose the records behind
            // it.
            ASSERT_NE(countAndFlags & 0xFF, 0) << n;
            // Encode-only records may stand anywhere. The others may repeat a code but not go
            // below the previous one; starting at -1 lets code 0 pass.
            if (((countAndFlags >> 8) & 3) != charmap::kEncodeOnly) {
                EXPECT_GE(code, previous) << "table " << n << " code " << code;
                previous = code;
            }
            at += 2 + (countAndFlags & 0xFF);
            ++records;
        }
        // A last record cut short would carry the position beyond the size.
        EXPECT_EQ(at, data->size) << n;
        CompiledCharMapTable table(data->size);
        ASSERT_TRUE(table.Load(data->words, data->size));
        // The loader adds the two joiners to the records counted here.
        EXPECT_EQ(table.GetEntryCount(), records + 2) << n;
        const bool doubleByte = table.IsDoubleByte();
        EXPECT_EQ(table.GetPairCodeBase(), doubleByte ? 128 : 256) << n;
        if (doubleByte)
            continue;
        // Controls, the pair codes and the placeholder everywhere; every byte in the code pages.
        const bool codePage = n == 1 || n == 3 || n == 4 || n == 5 || n == 7 || n == 15 || n == 17 || n == 30;
        // Codes 256 and 257 are the line pairs and 258 the placeholder, hence the bound of 259.
        for (uint32_t code = 0; code < 259; ++code) {
            if (!codePage && code >= 32 && code < 256)
                continue;
            EXPECT_NE(table.FindByCode(code), &table.GetDefaultEntry()) << "table " << n << " code " << code;
        }
    }
}

}  // namespace
