// The program's four tables as the engine creates them, checked byte for byte: the data file's
// header and records, the memo file, and index files laid out as another FoxPro-compatible
// engine lays them out.
#include "DbaseTestSupport.h"

#include <cstring>

using namespace dbtest;

namespace {

// Each byte is widened to uint32_t before the shift; as a promoted int, a top byte of 0x80 or more
// would shift into the sign bit. The bytes 01 02 00 00 give 513. The caller makes sure that four
// bytes exist at the offset.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// The memo file stores its numbers high byte first, unlike the data file, so the two need separate
// readers.
uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// Checks the header of a data file against the field list it was made from.
void expectHeader(const std::vector<uint8_t>& b, const FIELD4INFO* fields, uint8_t version, uint32_t records)
{
    size_t n = 0;
    // Starts at 1 for the delete flag that precedes the fields in each record.
    unsigned recordLen = 1;
    for (const FIELD4INFO* f = fields; f->name; ++f, ++n)
        recordLen += f->len;
    // 32 bytes of table header, 32 for each field and one closing byte. Fields of 8, 20 and 10
    // bytes give a header of 32 + 96 + 1 = 129 and a record of 39, so with one record the file has
    // 129 + 39 + 1 = 169 bytes.
    size_t headerLen = 32 + 32 * n + 1;
    // Stops before a short file is indexed past its end. The exact size is compared further down,
    // once the header has been checked.
    ASSERT_GE(b.size(), headerLen + records * recordLen + 1);
    EXPECT_EQ(b[0], version);
    EXPECT_GE(b[1], 124);  // the year since 1900: 2024 or later
    EXPECT_TRUE(b[2] >= 1 && b[2] <= 12 && b[3] >= 1 && b[3] <= 31);
    EXPECT_EQ(le32(b, 4), records);
    EXPECT_EQ(le16(b, 8), headerLen);
    EXPECT_EQ(le16(b, 10), recordLen);
    EXPECT_EQ(b[28], 0x01);  // a production index belongs to the table
    unsigned offset = 1;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* d = &b[32 + 32 * i];
        // One byte longer than the 11 copied and zeroed, so the name is terminated even if all 11
        // are in use.
        char name[12] = {};
        std::memcpy(name, d, 11);
        EXPECT_STREQ(name, fields[i].name);
        EXPECT_EQ(d[11], fields[i].type);
        // The field's place within the record, counted from the delete flag at 0. Fields of 8, 20
        // and 10 bytes start at 1, 9 and 29.
        EXPECT_EQ(le32(b, 32 + 32 * i + 12), offset);
        EXPECT_EQ(d[16], fields[i].len);
        EXPECT_EQ(d[17], fields[i].dec);
        for (int k = 18; k < 32; ++k)
            EXPECT_EQ(d[k], 0) << fields[i].name << " byte " << k;
        offset += fields[i].len;
    }
    EXPECT_EQ(b[32 + 32 * n], 0x0D);
    EXPECT_EQ(b.size(), headerLen + records * recordLen + 1);
    EXPECT_EQ(b.back(), 0x1A);
}

// Returns the whole record with its leading delete flag, a blank when the record is live. The
// lengths are taken from the file's own header, so the tests run expectHeader first. recNo counts
// from 1.
std::string recordAt(const std::vector<uint8_t>& b, size_t recNo)
{
    size_t headerLen = le16(b, 8);
    size_t recordLen = le16(b, 10);
    return std::string(reinterpret_cast<const char*>(&b[headerLen + (recNo - 1) * recordLen]), recordLen);
}

// Writes each 16-bit unit low byte first and ends with a zero unit, so U+00E9 becomes E9 00.
std::string utf16z(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    // The zeros are given by count, because appending a literal of two zeros would stop at the
    // first and add nothing.
    out += std::string(2, '\0');
    return out;
}

}  // namespace

// The parameter is the table's name; both tables are made from the same field and tag lists.
class WordTables : public testing::TestWithParam<const char*> {};

TEST_P(WordTables, RecordByteForByte)
{
    ScratchDir dir;
    Engine engine;
    std::string base = dir / GetParam();
    DATA4* d = d4create(&engine.c4, base.c_str(), kWordFields, kWordTags);
    ASSERT_NE(d, nullptr) << code4errorText(&engine.c4);
    EXPECT_EQ(engine.c4.errorCode, 0);
    ASSERT_EQ(appendWord(d, "ABC", "DEFAULT", 7), r4success);
    ASSERT_EQ(d4close(d), r4success);

    // Read after d4close, so the check covers what ended up on disk and not what the engine still
    // holds.
    std::vector<uint8_t> b = readFile(base + ".DBF");
    expectHeader(b, kWordFields, 0x03, 1);
    EXPECT_EQ(recordAt(b, 1), " ABC     DEFAULT" + std::string(13, ' ') + std::string(9, ' ') + "7");
    EXPECT_FALSE(fs::exists(base + ".FPT"));

    // Opened again: the index is sound and keeps each tag's duplicate rule.
    d = d4open(&engine.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(i4open(d, nullptr), nullptr) << code4errorText(&engine.c4);
    // The two rules treat a repeated key differently: r4unique refuses the whole record, while
    // r4uniqueContinue accepts the record and leaves its key out of the tag. The appends below
    // show both.
    EXPECT_EQ(t4unique(d4tag(d, "WITEM")), r4unique);
    EXPECT_EQ(t4unique(d4tag(d, "WLIST")), r4uniqueContinue);
    EXPECT_STREQ(t4filter(d4tag(d, "WITEM")), ".NOT.deleted()");
    d4tagSelect(d, d4tag(d, "WITEM"));
    // The same title, list and number repeat a WITEM key, so the append answers r4unique and the
    // count stays at 1.
    EXPECT_EQ(appendWord(d, "ABC", "DEFAULT", 7), r4unique);
    EXPECT_EQ(d4recCount(d), 1);
    // Item 3 is a new WITEM key, so this becomes record 2, although WLIST already has its title
    // and list.
    EXPECT_EQ(appendWord(d, "ABC", "DEFAULT", 3), r4success);
    d4tagSelect(d, d4tag(d, "WLIST"));
    EXPECT_EQ(tagOrder(d), (std::vector<long>{1}));  // the second item of the list stays out
    d4tagSelect(d, d4tag(d, "WITEM"));
    // Key order, not the order of appending: item 3 in record 2 comes before item 7 in record 1.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{2, 1}));
}

INSTANTIATE_TEST_SUITE_P(ChkwordAndBookmark, WordTables, testing::Values("Chkword", "Bookmark"));

TEST(Schemas, NotesRecordAndMemo)
{
    ScratchDir dir;
    Engine engine;
    std::string base = dir / "NOTES";
    DATA4* d = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
    ASSERT_NE(d, nullptr) << code4errorText(&engine.c4);
    std::string memo = utf16z(u"Hello, \u00e9t\u00e9");
    d4appendStart(d, 0);
    // Blanks the new record before it is filled, so no field depends on what the record buffer
    // held before.
    d4blank(d);
    f4assign(d4field(d, "TITLE"), "ABC");
    f4assign(d4field(d, "LISTNAME"), "DEFAULT");
    f4assignLong(d4field(d, "ITEMNO"), 7);
    // The length is passed because UTF-16 text is full of zero bytes; for the first letter alone
    // the bytes are 48 00.
    f4memoAssignN(d4field(d, "NOTES"), memo.data(), static_cast<unsigned>(memo.size()));
    ASSERT_EQ(d4append(d), r4success);
    ASSERT_EQ(d4close(d), r4success);

    std::vector<uint8_t> b = readFile(base + ".DBF");
    // The version byte differs from the 0x03 of the tables without a memo field.
    expectHeader(b, kNoteFields, 0xF5, 1);
    // The memo starts on block 8: the 512-byte header holds eight 64-byte blocks.
    EXPECT_EQ(recordAt(b, 1), " ABC     DEFAULT" + std::string(13, ' ') + std::string(9, ' ') + "7" + "         8");

    std::vector<uint8_t> m = readFile(base + ".FPT");
    // Rounds up to whole blocks, counting the 8 bytes of type and length before the text. The memo
    // has 10 characters and a closing zero, 22 bytes, so (8 + 22 + 63) / 64 is 1 block and the
    // next free one is 9.
    size_t blocks = (8 + memo.size() + 63) / 64;
    EXPECT_EQ(be32(m, 0), 8 + blocks);  // next free block
    EXPECT_EQ(m[6] << 8 | m[7], 64);    // block size
    // The last block is not padded: the file ends with the text at 542 bytes, not at 576.
    ASSERT_EQ(m.size(), 512 + 8 + memo.size());
    EXPECT_EQ(be32(m, 512), 1u);  // a text memo
    EXPECT_EQ(be32(m, 516), memo.size());
    EXPECT_EQ(std::string(m.begin() + 520, m.end()), memo);

    d = d4open(&engine.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4go(d, 1), r4success);
    FIELD4* notes = d4field(d, "NOTES");
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), memo);
}

TEST(Schemas, GameScoreRow)
{
    ScratchDir dir;
    Engine engine;
    std::string base = dir / "GAMESC";
    DATA4* d = d4create(&engine.c4, base.c_str(), kGameFields, kGameTags);
    ASSERT_NE(d, nullptr) << code4errorText(&engine.c4);
    // As the program fills an empty table: a blank row appended, then filled and flushed.
    ASSERT_EQ(d4appendBlank(d), r4success);
    f4assign(d4field(d, "GAME"), "SPELL");
    f4assign(d4field(d, "TITLE"), "ABC");
    f4assign(d4field(d, "USERNAME"), "DEFAULT");
    f4assignLong(d4field(d, "LEVEL"), 0);
    f4assign(d4field(d, "DATE"), "20061105");
    f4assign(d4field(d, "TIME"), "1162684800");
    f4assignLong(d4field(d, "SCORE"), 120);
    f4assignLong(d4field(d, "CORRECTNO"), 12);
    f4assignLong(d4field(d, "PLAYON"), 1);
    f4assignLong(d4field(d, "FROMSEG"), 3);
    f4assignLong(d4field(d, "TOSEG"), 17);
    f4assign(d4field(d, "LISTNAME"), "LESSON 1");
    f4assign(d4field(d, "OTHERLABEL"), "OTHER");
    f4assign(d4field(d, "LEFTOPTION"), "LEFT");
    ASSERT_EQ(d4flush(d), r4success);
    ASSERT_EQ(d4close(d), r4success);

    std::vector<uint8_t> b = readFile(base + ".DBF");
    expectHeader(b, kGameFields, 0x03, 1);
    // Text is padded on the right and numbers on the left. With the delete flag the widths add up
    // to 215 bytes.
    std::string want = " " + pad("SPELL", 20) + pad("ABC", 8) + pad("DEFAULT", 31) + "    0" + "20061105" +
                       pad("1162684800", 12) + "   120" + "  12" + "   1" + "   3" + "  17" + pad("LESSON 1", 36) +
                       pad("OTHER", 36) + pad("LEFT", 36);
    EXPECT_EQ(recordAt(b, 1), want);

    d = d4open(&engine.c4, base.c_str());
    ASSERT_NE(i4open(d, nullptr), nullptr) << code4errorText(&engine.c4);
    TAG4* level = d4tag(d, "GLEVEL");
    EXPECT_EQ(t4descending(level), r4descending);
    EXPECT_EQ(t4unique(level), r4uniqueContinue);
    d4tagSelect(d, level);
    // The key stops after the title, so the user name and level take no part and a prefix is
    // enough to find the row.
    EXPECT_EQ(d4seek(d, (pad("SPELL", 20) + pad("ABC", 8)).c_str()), r4success);
    EXPECT_EQ(d4recNo(d), 1);
}

// An index the engine builds over the reference tables, with the reference's tags, is the
// reference index byte for byte, apart from bytes other engines leave to the writer: the
// directory header's private signature and the engine's note of each tag's duplicate rule.
class SameLayout : public testing::TestWithParam<const char*> {};

TEST_P(SameLayout, AsTheReferenceIndex)
{
    ScratchDir dir;
    copyReference("small", dir);
    Engine engine;
    std::string table = GetParam();
    std::string base = dir / table;
    // Must be read before i4create, which writes its index to this same path.
    std::vector<uint8_t> reference = readFile(base + ".cdx");
    DATA4* d = d4open(&engine.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    // NOTES has the same key expressions as the word tables but its own tag names, and names are
    // part of the bytes compared.
    const char* item = table == "NOTES" ? "NITEM" : "WITEM";
    const char* list = table == "NOTES" ? "NLIST" : "WLIST";
    const TAG4INFO words[] = {{item, "TITLE+LISTNAME+STR(ITEMNO,10)", "!DELETED()", r4unique, 0},
                              {list, "TITLE+LISTNAME", "!DELETED()", r4uniqueContinue, 0},
                              {nullptr, nullptr, nullptr, 0, 0}};
    const TAG4INFO games[] = {
        {"GLEVEL", "GAME+TITLE+USERNAME+STR(LEVEL,5)", "!DELETED()", r4uniqueContinue, r4descending},
        {nullptr, nullptr, nullptr, 0, 0}};
    ASSERT_NE(i4create(d, nullptr, table == "GAMESC" ? games : words), nullptr) << code4errorText(&engine.c4);
    ASSERT_EQ(d4close(d), r4success);

    std::vector<uint8_t> ours = readFile(base + ".cdx");
    // Equal sizes are required first, as the loop uses one index for both files.
    ASSERT_EQ(ours.size(), reference.size());
    size_t tagHeaders[] = {0x600, 0xC00};
    for (size_t i = 0; i < ours.size(); ++i) {
        // The bytes left out are 20 to 23 and, 480 bytes into each offset in tagHeaders, 2016 to
        // 2019 and 3552 to 3555.
        bool privateBytes = i >= 20 && i < 24;
        for (size_t h : tagHeaders)
            privateBytes = privateBytes || (i >= h + 480 && i < h + 484);
        if (!privateBytes) {
            // Stops at the first difference; one shifted byte would otherwise report nearly the
            // whole rest of the file.
            ASSERT_EQ(ours[i], reference[i]) << table << " differs at offset " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, SameLayout, testing::Values("CHKWORD", "BOOKMARK", "NOTES", "GAMESC"));

TEST(Schemas, CreateRefusesWhatItCannotWrite)
{
    ScratchDir dir;
    Engine engine;
    const FIELD4INFO badType[] = {{"TITLE", 'X', 8, 0}, {nullptr, 0, 0, 0}};
    // The name has 13 characters, while a field's entry in the header has 11 bytes for it.
    const FIELD4INFO badName[] = {{"TOO_LONG_NAME", r4str, 8, 0}, {nullptr, 0, 0, 0}};
    const TAG4INFO badKey[] = {{"T", "UPPER(TITLE)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    const TAG4INFO badFilter[] = {{"T", "TITLE", "ITEMNO > 3", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    const TAG4INFO numberKey[] = {{"T", "ITEMNO", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    struct Case {
        const char* name;
        const FIELD4INFO* fields;
        const TAG4INFO* tags;
        int error;
        const char* says;
    };
    // The first two cases pass no tags, so the refusal must come from the fields. The others use
    // good fields, so it must come from the tag's key or filter. The error text has to contain the
    // given words, such as the expression that was refused.
    const Case cases[] = {
        {"a", badType, nullptr, e4fieldType, "not C, N, D or M"},
        {"b", badName, nullptr, e4fieldName, "TOO_LONG_NAME"},
        {"c", kWordFields, badKey, e4expression, "UPPER(TITLE)"},
        {"d", kWordFields, badFilter, e4expression, ".NOT."},
        {"e", kWordFields, numberKey, e4expression, "needs STR()"},
    };
    // All cases share one engine, so each call has to report its own error and not the one before
    // it.
    for (const Case& c : cases) {
        EXPECT_EQ(d4create(&engine.c4, (dir / c.name).c_str(), c.fields, c.tags), nullptr) << c.name;
        EXPECT_EQ(engine.c4.errorCode, c.error) << c.name;
        EXPECT_NE(std::string(code4errorText(&engine.c4)).find(c.says), std::string::npos)
            << c.name << ": " << code4errorText(&engine.c4);
        // The directory is shared as well, so this holds only while no case has left a file, even
        // one begun before its tags were found to be bad.
        EXPECT_TRUE(fs::is_empty(dir.path())) << c.name << " left files behind";
    }
    // An existing table is never overwritten.
    ASSERT_NE(d4create(&engine.c4, (dir / "t").c_str(), kWordFields, kWordTags), nullptr);
    // Nothing has closed the first table, so the refusal is met with that table still open in the
    // same engine.
    EXPECT_EQ(d4create(&engine.c4, (dir / "t").c_str(), kWordFields, kWordTags), nullptr);
    EXPECT_EQ(engine.c4.errorCode, e4create);
}
