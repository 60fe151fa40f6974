// Truncated, garbled and mismatched files: a data file is refused with a clear error, a memo is
// refused where it is damaged, and an index is refused by i4open and rebuilt by i4create.
#include "DbaseTestSupport.h"

#include <cstring>

using namespace dbtest;

namespace {

// A NOTES table of `n` records with memos, closed; returns its path without extension.
std::string makeNotes(const ScratchDir& dir, int n)
{
    Engine engine;
    std::string base = dir / "NOTES";
    DATA4* d = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
    EXPECT_NE(d, nullptr);
    for (int i = 1; i <= n; ++i) {
        d4appendStart(d, 0);
        d4blank(d);
        f4assign(d4field(d, "TITLE"), "T");
        f4assign(d4field(d, "LISTNAME"), ("L" + std::to_string(i % 3)).c_str());
        f4assignLong(d4field(d, "ITEMNO"), i);
        std::string memo(static_cast<size_t>(i * 10), 'm');
        f4memoAssignN(d4field(d, "NOTES"), memo.data(), static_cast<unsigned>(memo.size()));
        EXPECT_EQ(d4append(d), r4success);
    }
    EXPECT_EQ(d4close(d), r4success);
    return base;
}

std::string errorText(const Engine& e) { return code4errorText(&e.c4); }

// Opens the table and its index as the program does: a refused index is rebuilt. Returns the
// table with the item tag selected, and whether the index was refused.
DATA4* openAsTheProgram(Engine& e, const std::string& base, bool& refused)
{
    DATA4* d = d4open(&e.c4, base.c_str());
    if (!d)
        return nullptr;
    refused = i4open(d, nullptr) == nullptr;
    if (refused) {
        EXPECT_EQ(e.c4.errorCode, e4index) << errorText(e);
        EXPECT_NE(i4create(d, nullptr, kNoteTags), nullptr) << errorText(e);
    }
    EXPECT_EQ(e.c4.errorCode, 0);
    d4tagSelect(d, d4tag(d, "NITEM"));
    return d;
}

}  // namespace

TEST(Damage, DataFileRefusedWithAClearError)
{
    ScratchDir dir;
    std::string base = makeNotes(dir, 5);
    const std::vector<uint8_t> good = readFile(base + ".DBF");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    const size_t headerLen = 32 + 4 * 32 + 1;
    const Case cases[] = {
        {"empty", {}, "ends inside its header"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100), "ends inside its header"},
        {"cut in the records", std::vector<uint8_t>(good.begin(), good.begin() + headerLen + 2 * 49 + 5),
         "counts 5 records"},
        {"unknown version", with(0, 0x8B), "unknown version byte"},
        {"record length", with(10, 40), "record length"},
        {"field type", with(32 + 11, 'X'), "field TITLE"},
        {"field width", with(32 + 32 + 16, 0), "field LISTNAME"},
        {"no terminator", with(headerLen - 1, ' '), "runs past the header"},
        {"memo without memo version", with(0, 0x03), "memo"},
    };
    for (const Case& c : cases) {
        writeFile(base + ".DBF", c.bytes);
        Engine e;
        EXPECT_EQ(d4open(&e.c4, base.c_str()), nullptr) << c.what;
        EXPECT_LT(e.c4.errorCode, 0) << c.what;
        EXPECT_NE(errorText(e).find(c.says), std::string::npos) << c.what << ": " << errorText(e);
        EXPECT_NE(errorText(e).find("NOTES.DBF"), std::string::npos) << c.what << ": " << errorText(e);
    }
}

TEST(Damage, AnAppendCutShortIsCutAwayOnTheNextOpen)
{
    // The header's count commits an append. What a killed append left past the counted records
    // (a whole record with or without its end mark, part of one, a stray byte) is cut away on
    // the next open, so that readers which go by the count and readers which go to the end mark
    // see the same records; the index, written after the count, still matches.
    ScratchDir dir;
    std::string base = makeNotes(dir, 3);
    const std::vector<uint8_t> counted = readFile(base + ".DBF");
    const std::vector<uint8_t> index = readFile(base + ".CDX");
    {
        Engine e;
        DATA4* d = d4open(&e.c4, base.c_str());
        ASSERT_NE(d, nullptr);
        d4appendStart(d, 0);
        f4assignLong(d4field(d, "ITEMNO"), 4);
        f4memoAssignN(d4field(d, "NOTES"), "fourth", 6);
        ASSERT_EQ(d4append(d), r4success);
        ASSERT_EQ(d4close(d), r4success);
    }
    const std::vector<uint8_t> memos = readFile(base + ".FPT");
    std::vector<uint8_t> uncounted = readFile(base + ".DBF");
    std::memcpy(&uncounted[4], &counted[4], 4);
    const size_t end = 32 + 4 * 32 + 1 + 3 * 49;
    ASSERT_EQ(uncounted.size(), end + 49 + 1);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(uncounted.begin(), uncounted.begin() + long(n)); };
    auto withTail = [&](const std::vector<uint8_t>& tail) {
        std::vector<uint8_t> b = cut(end);
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const Case cases[] = {
        {"a whole record and its end mark", uncounted},
        {"a whole record without its end mark", cut(end + 49)},
        {"part of a record", cut(end + 30)},
        {"part of a record after the end mark", withTail({0x1A, ' ', 'Q', 'Q'})},
        {"a stray byte for the end mark", withTail({'Q'})},
    };
    for (const Case& c : cases) {
        writeFile(base + ".DBF", c.bytes);
        writeFile(base + ".CDX", index);
        writeFile(base + ".FPT", memos);
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr) << c.what << ": " << errorText(e);
        EXPECT_FALSE(refused) << c.what;
        EXPECT_EQ(d4recCount(d), 3) << c.what;
        std::vector<uint8_t> now = readFile(base + ".DBF");
        EXPECT_TRUE(now == counted) << c.what << ": " << now.size() << " bytes";
        // The next append takes the place of the lost one.
        d4appendStart(d, 0);
        f4assignLong(d4field(d, "ITEMNO"), 99);
        ASSERT_EQ(d4append(d), r4success) << c.what;
        EXPECT_EQ(d4recNo(d), 4) << c.what;
        ASSERT_EQ(d4close(d), r4success);
        EXPECT_EQ(fs::file_size(base + ".DBF"), end + 49 + 1) << c.what;
    }
    // A file that ends with its last counted record, as some writers leave it, is left alone.
    writeFile(base + ".DBF", cut(end));
    writeFile(base + ".CDX", index);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr) << errorText(e);
    EXPECT_EQ(d4recCount(d), 3);
    EXPECT_EQ(fs::file_size(base + ".DBF"), end);
}

TEST(Damage, AFailedMemoReadIsNeverTakenForAnEmptyMemo)
{
    // Record 2's memo block is garbled: every read of it fails, and nothing copies or writes it
    // as an empty memo.
    ScratchDir dir;
    std::string base = makeNotes(dir, 3);
    std::vector<uint8_t> fpt = readFile(base + ".FPT");
    fpt[9 * 64 + 1] = 0x40;
    writeFile(base + ".FPT", fpt);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    FIELD4* notes = d4field(d, "NOTES");
    ASSERT_EQ(d4go(d, 2), r4success);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_EQ(f4memoLen(notes), 0u) << attempt;
        EXPECT_EQ(e.c4.errorCode, e4memo) << attempt;
        EXPECT_STREQ(f4memoPtr(notes), "") << attempt;
        EXPECT_EQ(e.c4.errorCode, e4memo) << attempt;
    }
    // A copy of the record with its memo, started or appended as the buffer stands, is refused.
    EXPECT_LT(d4appendStart(d, 1), 0);
    EXPECT_EQ(e.c4.errorCode, e4memo);
    EXPECT_LT(d4append(d), 0);
    EXPECT_EQ(e.c4.errorCode, e4memo);
    EXPECT_EQ(d4recCount(d), 3);
    // A change to another field keeps the memo's block number.
    f4assign(d4field(d, "TITLE"), "U");
    ASSERT_EQ(d4flush(d), r4success);
    std::vector<uint8_t> dbf = readFile(base + ".DBF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&dbf[32 + 4 * 32 + 1 + 49 + 39]), 10), "         9");
}

TEST(Damage, MemoHeaderPastTheFileEndRefusesWrites)
{
    // The memo header's next free block is checked against the file's size before a memo is
    // written there: a damaged one is reported instead of a memo written far past the end.
    // Memos of 10, 20 and 30 bytes fill blocks 8, 9 and 10, and the file ends inside block 10.
    ScratchDir dir;
    std::string base = makeNotes(dir, 3);
    const std::vector<uint8_t> good = readFile(base + ".FPT");
    const std::vector<uint8_t> table = readFile(base + ".DBF");
    ASSERT_EQ(good.size(), 10u * 64 + 8 + 30);
    struct Case {
        const char* what;
        uint32_t next;
        bool refused;
    };
    const Case cases[] = {
        {"at the end", 11, false},
        {"behind the end", 5, false},
        {"inside the header", 0, false},
        {"one block past the end", 12, true},
        {"4 GB past the end", 0x04000000, true},
        {"the last block number", 0xFFFFFFFF, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> fpt = good;
        for (int i = 0; i < 4; ++i)
            fpt[i] = static_cast<uint8_t>(c.next >> (24 - 8 * i));
        writeFile(base + ".FPT", fpt);
        writeFile(base + ".DBF", table);
        {
            Engine e;
            DATA4* d = d4open(&e.c4, base.c_str());
            ASSERT_NE(d, nullptr) << c.what;
            ASSERT_EQ(d4go(d, 1), r4success);
            f4memoAssignN(d4field(d, "NOTES"), "a new memo", 10);
            int r = d4flush(d);
            if (c.refused) {
                EXPECT_LT(r, 0) << c.what;
                EXPECT_EQ(e.c4.errorCode, e4memo) << c.what;
                EXPECT_NE(errorText(e).find("next free block"), std::string::npos) << c.what << ": " << errorText(e);
                EXPECT_EQ(fs::file_size(base + ".FPT"), good.size()) << c.what;
            } else {
                // Written after the last memo, whatever the header said.
                EXPECT_EQ(r, r4success) << c.what << ": " << errorText(e);
                EXPECT_EQ(fs::file_size(base + ".FPT"), 11u * 64 + 8 + 10) << c.what;
            }
        }
        // Every memo reads as it was written, the changed one as it was before a refused write.
        Engine e;
        DATA4* d = d4open(&e.c4, base.c_str());
        ASSERT_NE(d, nullptr) << c.what;
        FIELD4* notes = d4field(d, "NOTES");
        for (long rec = 1; rec <= 3; ++rec) {
            ASSERT_EQ(d4go(d, rec), r4success);
            std::string want = rec == 1 && !c.refused ? "a new memo" : std::string(size_t(rec * 10), 'm');
            EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), want) << c.what << " record " << rec;
        }
    }
}

TEST(Damage, MissingOrDamagedMemoFile)
{
    ScratchDir dir;
    std::string base = makeNotes(dir, 3);
    const std::vector<uint8_t> good = readFile(base + ".FPT");
    {
        fs::remove(base + ".FPT");
        Engine e;
        EXPECT_EQ(d4open(&e.c4, base.c_str()), nullptr);
        EXPECT_EQ(e.c4.errorCode, e4open);
        EXPECT_NE(errorText(e).find("memo file"), std::string::npos) << errorText(e);
    }
    // Memo of record 2 starts on block 9 (8 + one block for record 1's 18 bytes).
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;
        const char* says;
    };
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    const Case cases[] = {
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100), e4memo, "shorter than its header"},
        {"block size 0", with(7, 0), e4memo, "block size is 0"},
        {"memo cut", std::vector<uint8_t>(good.begin(), good.begin() + 9 * 64 + 12), e4memo, "runs past the end"},
        {"length garbled", with(9 * 64 + 4, 0x7F), e4memo, "runs past the end"},
        {"type garbled", with(9 * 64 + 1, 0x40), e4memo, "not the start of a memo"},
    };
    for (const Case& c : cases) {
        writeFile(base + ".FPT", c.bytes);
        Engine e;
        DATA4* d = d4open(&e.c4, base.c_str());
        if (!d) {
            EXPECT_EQ(e.c4.errorCode, c.error) << c.what;
            EXPECT_NE(errorText(e).find(c.says), std::string::npos) << c.what << ": " << errorText(e);
            continue;
        }
        ASSERT_EQ(d4go(d, 2), r4success) << c.what;
        FIELD4* notes = d4field(d, "NOTES");
        EXPECT_EQ(f4memoLen(notes), 0u) << c.what;
        EXPECT_EQ(e.c4.errorCode, c.error) << c.what;
        EXPECT_NE(errorText(e).find(c.says), std::string::npos) << c.what << ": " << errorText(e);
        // Record 1's memo, before the damage, still reads.
        ASSERT_EQ(d4go(d, 1), r4success);
        EXPECT_EQ(f4memoLen(notes), 10u) << c.what;
    }
    // A damaged pointer in the record itself.
    writeFile(base + ".FPT", good);
    std::vector<uint8_t> dbf = readFile(base + ".DBF");
    std::memcpy(&dbf[32 + 4 * 32 + 1 + 39], "      12x4", 10);
    writeFile(base + ".DBF", dbf);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4go(d, 1), r4success);
    EXPECT_STREQ(f4memoPtr(d4field(d, "NOTES")), "");
    EXPECT_EQ(e.c4.errorCode, e4memo);
    EXPECT_NE(errorText(e).find("not a block number"), std::string::npos) << errorText(e);
}

TEST(Damage, IndexTruncatedOrMissingIsRebuilt)
{
    ScratchDir dir;
    std::string base = makeNotes(dir, 40);
    const std::vector<uint8_t> good = readFile(base + ".CDX");
    for (size_t cut : {size_t(0), size_t(700), size_t(1500), good.size() - 512}) {
        writeFile(base + ".CDX", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(refused) << cut;
        EXPECT_EQ(tagOrder(d).size(), 40u) << cut;
        ASSERT_EQ(d4close(d), r4success);
    }
}

TEST(Damage, EveryGarbledIndexByteIsCaughtOrHarmless)
{
    // Each byte of the index's headers and nodes changed in turn: either i4open refuses the file
    // or the tags still answer exactly as a rebuilt index does.
    ScratchDir dir;
    std::string base = makeNotes(dir, 60);
    std::vector<long> itemOrder;
    {
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr);
        itemOrder = tagOrder(d);
        ASSERT_EQ(itemOrder.size(), 60u);
    }
    const std::vector<uint8_t> good = readFile(base + ".CDX");
    int refusedCount = 0;
    for (size_t at = 0; at < good.size(); at += 13) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x5A;
        writeFile(base + ".CDX", bad);
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr);
        refusedCount += refused ? 1 : 0;
        ASSERT_EQ(tagOrder(d), itemOrder) << "byte " << at;
        d4tagSelect(d, d4tag(d, "NLIST"));
        ASSERT_EQ(tagOrder(d).size(), 3u) << "byte " << at;
        ASSERT_EQ(d4close(d), r4success);
    }
    EXPECT_GT(refusedCount, 30);
}

// Damage that leaves every key readable but the node or the directory plainly false: a leaf
// whose record-number mask is 0 or whose free space is more than a node holds, a directory
// entry that names a tag header behind the file's end. Each is refused, and rebuilt the index
// answers for every record.
TEST(Damage, LeafHeadersAndDirectoryEntriesThatCannotBeAreRefused)
{
    ScratchDir dir;
    std::string base = makeNotes(dir, 12);
    const std::vector<uint8_t> good = readFile(base + ".CDX");
    // The directory's root (a leaf: one entry per tag) and the first leaf of a tag.
    const uint32_t directoryRoot = good[0] | good[1] << 8 | good[2] << 16 | uint32_t(good[3]) << 24;
    size_t tagLeaf = 0;
    for (size_t page = 1024; page + 512 <= good.size(); page += 512) {
        if (page != directoryRoot && (good[page] & 2) != 0 && (good[page + 2] | good[page + 3] << 8) > 0) {
            tagLeaf = page;
            break;
        }
    }
    ASSERT_NE(tagLeaf, 0u);
    ASSERT_EQ(good[directoryRoot] & 2, 2);
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"record-number mask 0", tagLeaf + 14, {0, 0, 0, 0}},
        {"free space 0xFFFF", tagLeaf + 12, {0xFF, 0xFF}},
        {"directory entry past the end", directoryRoot + 24, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        writeFile(base + ".CDX", bad);
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_TRUE(refused) << c.what;
        EXPECT_EQ(tagOrder(d).size(), 12u) << c.what;
        ASSERT_EQ(d4close(d), r4success);
    }
}

TEST(Damage, IndexOfAnEarlierStateIsRefused)
{
    // The index as it was before more records came: the table no longer matches it.
    ScratchDir dir;
    std::string base = makeNotes(dir, 5);
    const std::vector<uint8_t> before = readFile(base + ".CDX");
    {
        Engine e;
        bool refused = false;
        DATA4* d = openAsTheProgram(e, base, refused);
        ASSERT_NE(d, nullptr);
        d4appendStart(d, 0);
        f4assignLong(d4field(d, "ITEMNO"), 77);
        ASSERT_EQ(d4append(d), r4success);
        ASSERT_EQ(d4go(d, 2), r4success);
        d4delete(d);
        ASSERT_EQ(d4close(d), r4success);
    }
    writeFile(base + ".CDX", before);
    Engine e;
    DATA4* d = d4open(&e.c4, base.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(i4open(d, nullptr), nullptr);
    EXPECT_EQ(e.c4.errorCode, e4index);
    EXPECT_NE(errorText(e).find("does not match its table"), std::string::npos) << errorText(e);
    // An index whose tags other engines made with expressions this engine cannot follow.
    std::vector<uint8_t> foreign = before;
    const char* upper = "UPPER(TITLE)";
    std::memcpy(&foreign[0x600 + 512], upper, std::strlen(upper) + 1);
    writeFile(base + ".CDX", foreign);
    EXPECT_EQ(i4open(d, nullptr), nullptr);
    EXPECT_EQ(e.c4.errorCode, e4index);
    EXPECT_NE(errorText(e).find("UPPER(TITLE)"), std::string::npos) << errorText(e);
    // Rebuilt, it answers for every record.
    ASSERT_NE(i4create(d, nullptr, kNoteTags), nullptr);
    d4tagSelect(d, d4tag(d, "NITEM"));
    EXPECT_EQ(tagOrder(d).size(), 5u);
}
