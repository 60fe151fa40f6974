/*
 * Checks how a title file is read: its header and table offsets, the records of its stores, and
 * the string references that lead from a record into the pool. Most tests write a title into a
 * temporary folder, from a short text description or from bytes changed on purpose, and open it
 * through OpenTitle. Opening runs from the raw file to the directory, which reads the header and
 * sets up the stores over their caches, and the record reads rely on that. Many expected numbers
 * come from kEightBitTitle, so adding or moving a line there shifts them.
 */
#include "QVData/TitleFileDirectory.h"
#include "QVData/TitleTables.h"

#include "QVDataTestUtil.h"
#include "foundation/RawFile.h"
#include "platform/fs/CrtIo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvdata_test::TempFolder;

// The caches, stores and directory of one title file, as the title document holds them.
struct OpenTitle {
    // Four of the six tables take two caches, the index first and the record data second; the
    // segment and extra tables take one each. The tables are built on these caches, so the array
    // has to be declared before them.
    PageCache caches[10];
    ItemTable items{caches[0], caches[1]};
    WordGroupTable groups{caches[2], caches[3]};
    GrammarListTable grammar{caches[4], caches[5]};
    StringPool strings{caches[6], caches[7]};
    SegmentTable segments{caches[8]};
    ExtraFixedTable extra{caches[9]};
    // The leading 0 accepts a title of any kind. The tables are passed in the order of their
    // numbers in the header, from items as 0 to extra as 5.
    TitleFileDirectory directory{0, items, groups, grammar, strings, segments, extra};
    RawFile tables;

    // Gives the status of the raw file if that cannot be opened, otherwise the status of the
    // directory. After a failure the directory fields can still be inspected, which the header
    // tests do.
    int16_t Open(const std::string& path)
    {
        const int16_t status = tables.Open(path.c_str(), platform::_O_RDONLY);
        if (status != 0)
            return status;
        return directory.Open(&tables, nullptr);
    }
    // Members are destroyed in reverse order, so the raw file would go before the stores that read
    // from it. Closing the six stores here, and the file after them, keeps the file open for as
    // long as a store uses it.
    ~OpenTitle()
    {
        for (int t = 0; t < 6; ++t)
            directory.Store(t).Close();
        // The destructor also runs when Open failed, and then there may be no open file to close.
        if (tables.mOpen)
            tables.Close();
    }

    // Turns a reference into its bytes, whether the text is stored in the pool or packed into a
    // negative reference. The size is asked for first so that the buffer can be fitted to it. A
    // failure becomes the text "<error>", which makes the comparison in the calling test fail
    // visibly.
    std::string PoolText(int32_t ref)
    {
        int32_t length = 0;
        int32_t position = 0;
        if (GetPoolStringSize(strings, ref, length, position) != 0)
            return "<error>";
        // The extra byte leaves room for the terminator that a packed string needs, and keeps the
        // buffer from being empty when the length is 0.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        if (ReadPoolString(strings, ref, buffer.data(), length + 1) != 0)
            return "<error>";
        // Built from the length and not from a terminator, so zero bytes inside the text survive,
        // as the 16-bit text of a version 3 title requires.
        return std::string(buffer.data(), static_cast<size_t>(length));
    }
};

// Items are numbered from 0 in the order of their lines: the punctuation is 0, "Hello" 1, the
// space 2, the word with packed references 3, "end" 4, the value 5 and the raw records 6 to 8. The
// first segment therefore covers items 0 to 3 and the second items 4 to 8. The number after "raw"
// is the item type, and the bytes after it follow the two type bytes.
const char* const kEightBitTitle = R"(
version 1
name "Title"
language "English"
target "English"
segment "First"
punct "."
word "Hello" meaning "greeting" form "[hello]" sound 7 group 0 flag 1 gram "A" 49 12 gram "B" 49
space
word ref:-4407873 meaning ref:-2147483648
segment "Second"
word "end" sound 9
value -3
raw 8 00 00 00 05 00 00 00 06 AA
raw 9 00 00 00 01 00 00 00 02 00 00 00 03
raw 11 01 02 03
group 0 "a note"
)";

// The 64 bytes are two 16-bit fields, six table offsets and nine string references: 2 + 2 + 24 +
// 36. The tenth reference is not in the file, so its field keeps the default -1.
TEST(TitleFileDirectory, VersionOneHasA64ByteHeaderAndNoTenthReference)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    EXPECT_EQ(t.directory.mVersion, 1);
    EXPECT_EQ(t.directory.mKind, 0);
    EXPECT_EQ(t.directory.mHeaderStrings[9], -1);
    EXPECT_EQ(t.directory.mTableOffsets[0], 64);  // the first table follows the header
    EXPECT_EQ(t.directory.mTableOffsets[5], -1);  // no table 5 in this title
    EXPECT_EQ(t.PoolText(t.directory.mHeaderStrings[1]), "Title");
    EXPECT_EQ(t.PoolText(t.directory.mHeaderStrings[6]), "English");
}

// The tenth string reference adds four bytes to the 64 of version 1.
TEST(TitleFileDirectory, VersionThreeHasA68ByteHeader)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V3.QV6", "version 3\nheader 9 \"Ninth\"\nword \"a\"\n")), 0);
    EXPECT_EQ(t.directory.mVersion, 3);
    EXPECT_EQ(t.directory.mTableOffsets[0], 68);
    ASSERT_GE(t.directory.mHeaderStrings[9], 0);
    // Text in this version is stored with two bytes per character, low byte first. The explicit
    // length 10 is needed because the literal contains zero bytes and would otherwise end after
    // "N".
    EXPECT_EQ(t.PoolText(t.directory.mHeaderStrings[9]), std::string("N\0i\0n\0t\0h\0", 10));
}

// The same file of kind 2 opens with an expected kind of 0 and is refused with an expected kind of
// 1.
TEST(TitleFileDirectory, KindOneIsCheckedOnlyWhenExpected)
{
    TempFolder folder;
    const std::string path = folder.WriteTitle("K.QV6", "kind 2\nword \"a\"\n");
    OpenTitle any;
    EXPECT_EQ(any.Open(path), 0);

    // OpenTitle has the expected kind 0 built in, so this directory needs its own set of caches
    // and tables.
    PageCache caches[10];
    ItemTable items{caches[0], caches[1]};
    WordGroupTable groups{caches[2], caches[3]};
    GrammarListTable grammar{caches[4], caches[5]};
    StringPool strings{caches[6], caches[7]};
    SegmentTable segments{caches[8]};
    ExtraFixedTable extra{caches[9]};
    TitleFileDirectory kindOne(1, items, groups, grammar, strings, segments, extra);
    RawFile tables;
    ASSERT_EQ(tables.Open(path.c_str(), platform::_O_RDONLY), 0);
    EXPECT_EQ(kindOne.Open(&tables, nullptr), kDirectoryWrongKind);
    tables.Close();
}

TEST(TitleFileDirectory, ATruncatedHeaderFailsToOpen)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription("word \"a\"\n"));
    // The cut falls inside the tenth reference, which occupies bytes 64 to 67.
    bytes.resize(66);  // version 3 needs 68 header bytes
    OpenTitle t;
    EXPECT_NE(t.Open(folder.WriteBytes("T.QV6", bytes)), 0);
}

// Cut anywhere in its header, a title fails with -1: the fields wholly before the cut are read,
// the cut field reads as 0 and the fields after it keep their defaults.
TEST(TitleFileDirectory, AHeaderCutAnywhereFailsAtTheCutField)
{
    TempFolder folder;
    for (const char* description : {kEightBitTitle, "version 3\nkind 2\nword \"a\"\n"}) {
        const std::vector<uint8_t> whole = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
        // The version is a big-endian 16-bit number at the start of the file, so its low byte is
        // enough for these small values.
        const int version = whole[1];
        const size_t headerBytes = version > 1 ? 68 : 64;
        for (size_t cut = 0; cut < headerBytes; ++cut) {
            OpenTitle t;
            ASSERT_EQ(t.Open(folder.WriteBytes("C.QV6", {whole.begin(), whole.begin() + cut})), kFileStatusEnd)
                << "version " << version << " cut at " << cut;
            // The fields in file order: where each stands, its width, what it holds, its default.
            struct Field {
                size_t at;
                size_t width;
                int32_t value;
                int32_t unread;
            };
            std::vector<Field> fields = {{0, 2, t.directory.mVersion, 0}, {2, 2, t.directory.mKind, 0}};
            for (size_t i = 0; i < 6; ++i)
                fields.push_back({4 + 4 * i, 4, t.directory.mTableOffsets[i], -1});
            for (size_t i = 0; i < 10; ++i)
                fields.push_back({28 + 4 * i, 4, t.directory.mHeaderStrings[i], -1});
            // True until the first field that is not wholly inside the cut file. With a cut at 30,
            // the fields ending at 28 or earlier have their values, the reference at 28 is
            // expected as 0, and the ones from 32 on as -1. A cut exactly between two fields makes
            // the next field the cut one.
            bool beforeCut = true;
            for (const Field& f : fields) {
                int32_t expected = f.unread;
                // The 16-bit value is cast to int16_t so that its sign matches what the directory
                // holds.
                if (f.at + f.width <= cut)
                    expected = f.width == 2 ? static_cast<int16_t>((whole[f.at] << 8) | whole[f.at + 1])
                                            : qvdata_test::GetInt32BE(whole, f.at);
                else if (beforeCut)
                    expected = 0;
                if (f.at + f.width > cut)
                    beforeCut = false;
                EXPECT_EQ(f.value, expected) << "version " << version << " cut at " << cut << ", field at " << f.at;
            }
        }
    }
}

// A folder in place of the title: it opens as a descriptor, but the header cannot be read.
TEST(TitleFileDirectory, AnUnreadableHeaderFailsAsAFailedRead)
{
    TempFolder folder;
    const std::string path = folder / "Folder.QV6";
    ASSERT_TRUE(std::filesystem::create_directory(path));
    OpenTitle t;
    // The status differs from the one for a header that ends early, so callers can tell a failed
    // read from a short file.
    EXPECT_EQ(t.Open(path), kFileStatusErrorFlag);
    EXPECT_EQ(t.directory.mVersion, 0);
    EXPECT_EQ(t.directory.mTableOffsets[0], -1);
}

TEST(TitleFileDirectory, ATableRunningPastTheFileEndFailsToOpen)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(kEightBitTitle));
    bytes.resize(bytes.size() - 3);  // the last table loses its end
    OpenTitle t;
    // The header is whole here, so the failure is that of a table whose stream does not fit in the
    // file, not that of a short header.
    EXPECT_EQ(t.Open(folder.WriteBytes("T.QV4", bytes)), kCacheOutsideStream);
}

// A word record is 32 bytes: two 16-bit fields, then seven 32-bit fields from +4 on. The values
// are compared after conversion from the big-endian form of the file.
TEST(ItemTable, WordRecordsConvertEveryField)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    EXPECT_EQ(t.items.GetCount(), 9);
    unsigned char r[100];
    int32_t length = 0;
    ASSERT_EQ(t.items.ReadRecord(1, r, sizeof(r), length), 0);
    EXPECT_EQ(length, 32);
    EXPECT_EQ(RecordInt16(r, 0), kItemWord);
    EXPECT_EQ(RecordInt16(r, 2), 1);
    EXPECT_EQ(t.PoolText(RecordInt32(r, 4)), "Hello");
    EXPECT_EQ(t.PoolText(RecordInt32(r, 8)), "greeting");
    EXPECT_EQ(t.PoolText(RecordInt32(r, 12)), "[hello]");
    EXPECT_EQ(RecordInt32(r, 16), 7);
    EXPECT_EQ(RecordInt32(r, 20), 0);
    EXPECT_EQ(RecordInt32(r, 24), 0);
    EXPECT_EQ(RecordInt32(r, 28), 0);
    int16_t type = -1;
    ASSERT_EQ(t.items.GetItemType(0, type), 0);
    EXPECT_EQ(type, kItemPunctuation);
    ASSERT_EQ(t.items.GetItemType(2, type), 0);
    EXPECT_EQ(type, kItemSpace);
}

TEST(ItemTable, OtherTypesConvertWhatTheirLengthAllows)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    unsigned char r[100];
    int32_t length = 0;
    // A value item is just the 16-bit type and a signed 16-bit value, hence 4 bytes.
    ASSERT_EQ(t.items.ReadRecord(5, r, sizeof(r), length), 0);  // value item
    EXPECT_EQ(length, 4);
    EXPECT_EQ(RecordInt16(r, 0), kItemValue);
    EXPECT_EQ(RecordInt16(r, 2), -3);

    // Type 8 of 11 bytes: 11 / 4 = 2 values from +2; the last byte stays as stored.
    ASSERT_EQ(t.items.ReadRecord(6, r, sizeof(r), length), 0);
    EXPECT_EQ(length, 11);
    EXPECT_EQ(RecordInt16(r, 0), 8);
    EXPECT_EQ(RecordInt32(r, 2), 5);
    EXPECT_EQ(RecordInt32(r, 6), 6);
    EXPECT_EQ(r[10], 0xAA);

    // Type 9: +2, then (14 - 6) / 4 values from +6.
    ASSERT_EQ(t.items.ReadRecord(7, r, sizeof(r), length), 0);
    EXPECT_EQ(length, 14);
    EXPECT_EQ(RecordInt32(r, 2), 1);
    EXPECT_EQ(RecordInt32(r, 6), 2);
    EXPECT_EQ(RecordInt32(r, 10), 3);

    // A type above 10: only the type is read; the rest is as stored.
    ASSERT_EQ(t.items.ReadRecord(8, r, sizeof(r), length), 0);
    EXPECT_EQ(RecordInt16(r, 0), 11);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 2);
    EXPECT_EQ(r[4], 3);
}

// A refused request must not leave an error behind in the caches, or later valid reads would fail
// too.
TEST(ItemTable, BadRequestsDoNotLeaveTheTableFailed)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    unsigned char r[100];
    int32_t length = 0;
    EXPECT_EQ(t.items.ReadRecord(-1, r, sizeof(r), length), kCacheOutsideStream);
    // The title has nine items, so 9 is the first number past the end.
    EXPECT_EQ(t.items.ReadRecord(9, r, sizeof(r), length), kCacheOutsideStream);
    // The record takes 32 bytes, one more than the buffer is said to hold.
    EXPECT_EQ(t.items.ReadRecord(1, r, 31, length), kStoreRecordTooLong);
    int16_t type = 0;
    EXPECT_EQ(t.items.GetItemType(1000, type), kCacheOutsideStream);
    // The table still reads.
    ASSERT_EQ(t.items.ReadRecord(1, r, sizeof(r), length), 0);
    EXPECT_EQ(RecordInt32(r, 16), 7);
    EXPECT_EQ(t.caches[0].GetStatus(), 0);
    EXPECT_EQ(t.caches[1].GetStatus(), 0);
}

TEST(ItemTable, AnIndexThatPlacesARecordOutsideItsDataIsRefused)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(kEightBitTitle));
    const int32_t itemTable = qvdata_test::GetInt32BE(bytes, 4);
    // Record 2 starts after record 3 (a negative length); record 4 starts past the data.
    const int32_t start3 = qvdata_test::GetInt32BE(bytes, static_cast<size_t>(itemTable) + 4 + 12);
    qvdata_test::SetInt32BE(bytes, static_cast<size_t>(itemTable) + 4 + 8, start3 + 1);
    qvdata_test::SetInt32BE(bytes, static_cast<size_t>(itemTable) + 4 + 16, 0x7FFFFF00);
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteBytes("Bad.QV4", bytes)), 0);
    unsigned char r[100];
    int32_t length = 0;
    EXPECT_EQ(t.items.ReadRecord(2, r, sizeof(r), length), kCacheOutsideStream);
    // The start of record 3 is untouched, but it ends where record 4 starts, and that is now far
    // outside the data.
    EXPECT_EQ(t.items.ReadRecord(3, r, sizeof(r), length), kCacheOutsideStream);
    EXPECT_EQ(t.items.ReadRecord(4, r, sizeof(r), length), kCacheOutsideStream);
    // Record 1 now runs up to the changed start of record 2. That makes it longer, but it still
    // lies inside the data and fits the buffer, so it is read.
    ASSERT_EQ(t.items.ReadRecord(1, r, sizeof(r), length), 0);
    EXPECT_EQ(RecordInt32(r, 16), 7);
}

TEST(KeyedStores, GroupsGrammarAndAbsentTables)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    int32_t values[8];
    int32_t length = 0;
    ASSERT_EQ(t.groups.ReadRecord(0, values, sizeof(values), length), 0);
    ASSERT_EQ(length, 8);
    EXPECT_EQ(t.PoolText(values[0]), "a note");
    EXPECT_EQ(values[1], 1);

    ASSERT_EQ(t.grammar.ReadRecord(0, values, sizeof(values), length), 0);
    ASSERT_EQ(length, 8);
    int32_t size = 0;
    int32_t position = 0;
    ASSERT_EQ(GetPoolStringSize(t.strings, values[0], size, position), 0);
    std::vector<unsigned char> entry(static_cast<size_t>(size));
    ASSERT_EQ(ReadPoolString(t.strings, values[0], entry.data(), size), 0);
    // The entry comes back as stored: the text with its zero byte, then 49 and 12 as big-endian
    // 32-bit numbers. The buffer has exactly the stored size, since a string kept in the pool
    // needs no room for a terminator.
    const std::vector<unsigned char> expected = {'A', 0, 0, 0, 0, 49, 0, 0, 0, 12};
    EXPECT_EQ(entry, expected);

    // Table 5 is absent: no records, and reading one fails with 1001.
    EXPECT_EQ(t.extra.GetCount(), 0);
    unsigned char r[10];
    EXPECT_EQ(t.extra.ReadRecord(0, r, sizeof(r), length), kCacheOutsideStream);
}

// A record normally ends where the next one starts. The last has no successor, so its end is the
// length of the data cache.
TEST(KeyedStores, TheLastRecordRunsToTheEndOfTheData)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    const int32_t last = t.strings.GetCount() - 1;
    int32_t length = 0;
    int32_t position = 0;
    ASSERT_EQ(t.strings.GetRecordPlace(last, length, position), 0);
    EXPECT_EQ(position + length, t.caches[7].GetLength());
    EXPECT_EQ(t.strings.GetDataSize(), t.caches[6].GetLength() + t.caches[7].GetLength());
    // Each of the two streams has a 4-byte length in front of it, which adds 8 bytes.
    EXPECT_EQ(t.strings.GetFileSize(), t.strings.GetDataSize() + 8);
    // Two records of 10 bytes and the length of the single stream: 20 + 4.
    EXPECT_EQ(t.segments.GetFileSize(), 24);
}

TEST(KeyedStores, FindRecordComparesStoredBytes)
{
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    // Starts as -2 so that the -1 for "not found" cannot be mistaken for an untouched variable.
    // Finding nothing is not an error: the status stays 0.
    int32_t number = -2;
    ASSERT_EQ(t.strings.FindRecord("greeting", 8, number), 0);
    EXPECT_EQ(t.PoolText(number), "greeting");
    // Neither a beginning of a stored string nor a longer text counts as a match; the whole record
    // must be equal.
    ASSERT_EQ(t.strings.FindRecord("greet", 5, number), 0);
    EXPECT_EQ(number, -1);
    ASSERT_EQ(t.strings.FindRecord("greetings", 9, number), 0);
    EXPECT_EQ(number, -1);
}

// A negative reference holds up to four characters itself: its negated value is read from the
// lowest byte upwards until a zero byte. For -4407873 that is 0x434241, giving 0x41, 0x42, 0x43,
// or "ABC".
TEST(StringPool, ImmediateStrings)
{
    struct Case {
        int32_t reference;
        std::string text;
    };
    const Case cases[] = {
        {-4407873, "ABC"},                                      // 0x434241
        {-2147483648, ""},     {-65, "A"}, {-0x00420041, "A"},  // a zero byte ends the text
        {-0x44434241, "ABCD"}, {-256, ""},                      // the lowest byte is zero
    };
    for (const Case& c : cases) {
        unsigned char bytes[5];
        const int32_t length = DecodeImmediateString(c.reference, bytes);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(length)), c.text) << c.reference;
    }
    TempFolder folder;
    OpenTitle t;
    ASSERT_EQ(t.Open(folder.WriteTitle("V1.QV4", kEightBitTitle)), 0);
    unsigned char r[100];
    int32_t length = 0;
    ASSERT_EQ(t.items.ReadRecord(3, r, sizeof(r), length), 0);
    EXPECT_EQ(t.PoolText(RecordInt32(r, 4)), "ABC");
    EXPECT_EQ(t.PoolText(RecordInt32(r, 8)), "");
    char small[3];
    // Three characters do not fit in three bytes here, because a packed string also needs room for
    // its terminator.
    EXPECT_EQ(ReadPoolString(t.strings, -4407873, small, sizeof(small)), kStoreRecordTooLong);
}

TEST(SegmentTable, RecordsAndPartialLengths)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(kEightBitTitle));
    OpenTitle t;
    const std::string path = folder.WriteBytes("S.QV4", bytes);
    {
        OpenTitle whole;
        ASSERT_EQ(whole.Open(path), 0);
        ASSERT_EQ(whole.segments.GetCount(), 2);
        SegmentRecord s;
        ASSERT_EQ(ReadSegmentRecord(whole.segments, 1, s), 0);
        EXPECT_EQ(s.firstItem, 4);
        EXPECT_EQ(s.itemCount, 5);
        EXPECT_EQ(whole.PoolText(s.translation), "Second");
    }
    // A stream of 19 bytes holds one whole record.
    const int32_t segmentTable = qvdata_test::GetInt32BE(bytes, 4 + 4 * 4);
    // Only the length in front of the stream changes, so everything else stays in its place. 19 /
    // 10 leaves one whole record, and the 9 bytes after it are not counted.
    qvdata_test::SetInt32BE(bytes, static_cast<size_t>(segmentTable), 19);
    ASSERT_EQ(t.Open(folder.WriteBytes("S2.QV4", bytes)), 0);
    EXPECT_EQ(t.segments.GetCount(), 1);
}

}  // namespace
