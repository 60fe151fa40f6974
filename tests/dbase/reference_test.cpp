// Reads the tables another FoxPro-compatible engine wrote (tests/fixtures/dbase-reference and
// its README): every record and delete flag, every memo, every tag in order both ways, seeks.
#include "DbaseTestSupport.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace dbtest;

namespace {

// Holds the values without padding. expectWordRecords pads title to 8 and list to 20 characters
// and right-aligns item in 10, which is how the fields stand in a record.
struct WordRow {
    const char* title;
    const char* list;
    long item;
};

// The records of small/CHKWORD and small/BOOKMARK, in record order.
const WordRow kWordRows[] = {{"BOOK1", "LESSON 1", 3}, {"BOOK1", "LESSON 1", 1}, {"BOOK1", "LESSON 10", 2},
                             {"BOOK2", "A", 7},        {"BOOK1", "LESSON 1", 2}, {"BOOK1", "LESSON 1", 1},
                             {"BOOK2", "A B", 1},      {"BOOK2", "A", 1},        {"BOOK0", "", 0}};

// Gives each test its own copy of the small tables, so a test can't disturb the fixtures or
// another test.
class ReferenceTables : public testing::Test {
protected:
    void SetUp() override { copyReference("small", dir_); }

    // Returns null if the table can't be opened, so callers check for that first. An index that
    // fails to open is reported as a failure, yet the table is still returned. The checks are
    // EXPECT because gtest's ASSERT macros need a function that returns void.
    DATA4* openWithIndex(const char* name)
    {
        DATA4* d = d4open(&engine_.c4, (dir_ / name).c_str());
        EXPECT_NE(d, nullptr) << code4errorText(&engine_.c4);
        if (!d)
            return nullptr;
        EXPECT_NE(i4open(d, nullptr), nullptr) << code4errorText(&engine_.c4);
        EXPECT_EQ(engine_.c4.errorCode, 0);
        return d;
    }

    // Members are destroyed in reverse order, so engine_ goes before the directory its open tables
    // lie in. Keep dir_ declared first.
    ScratchDir dir_;
    Engine engine_;
};

// Pass 0 as deletedRecord when no record is deleted: record numbers start at 1, so 0 matches none.
// An ASSERT that fails here ends this helper but not the test that called it.
void expectWordRecords(DATA4* d, long deletedRecord)
{
    ASSERT_EQ(d4recCount(d), 9);
    for (long r = 1; r <= 9; ++r) {
        ASSERT_EQ(d4go(d, r), r4success);
        const WordRow& row = kWordRows[r - 1];
        EXPECT_EQ(field(d, "TITLE"), pad(row.title, 8)) << r;
        EXPECT_EQ(field(d, "LISTNAME"), pad(row.list, 20)) << r;
        EXPECT_EQ(f4long(d4field(d, "ITEMNO")), row.item) << r;
        // f4long compares the parsed number; this compares the stored characters, so a value
        // written with the wrong alignment fails here even though it parses to the right number.
        EXPECT_EQ(field(d, "ITEMNO"), rightAlign(row.item, 10)) << r;
        EXPECT_EQ(d4deleted(d), r == deletedRecord ? 1 : 0) << r;
    }
}

}  // namespace

TEST_F(ReferenceTables, ChkwordRecordsTagsAndSeeks)
{
    DATA4* d = openWithIndex("CHKWORD");
    ASSERT_NE(d, nullptr);
    expectWordRecords(d, 4);

    // The tag must be found under a lower case name too; ThreeLevelTreeInOrder asks for WITEM.
    TAG4* item = d4tag(d, "witem");
    TAG4* list = d4tag(d, "WLIST");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(t4expr(item), "TITLE+LISTNAME+STR(ITEMNO,10)");
    EXPECT_STREQ(t4filter(item), "!DELETED()");
    EXPECT_NE(t4unique(item), 0);
    EXPECT_EQ(t4descending(item), 0);

    // Unique tags keep the first record of each key; the deleted record 4 is filtered out.
    d4tagSelect(d, item);
    // Record 6 is missing because it repeats record 2's key (BOOK1, LESSON 1, 1). Record 9 comes
    // first, as BOOK0 sorts before BOOK1.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{9, 2, 5, 1, 3, 8, 7}));
    EXPECT_EQ(tagOrderBackwards(d), (std::vector<long>{9, 2, 5, 1, 3, 8, 7}));
    d4tagSelect(d, list);
    // Without the item number, records 2, 5 and 6 fall under record 1's key. Record 8 stands for
    // the list BOOK2 A, since record 4, which has the same list and a lower number, is deleted.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{9, 1, 3, 8, 7}));

    d4tagSelect(d, item);
    struct Seek {
        std::string key;
        int answer;
        long recNo;
    };
    // A key shorter than the tag's matches as a prefix: BOOK1 with LESSON 1 finds record 2, the
    // lowest item of that list. A miss stops on the next higher key with r4after, as LESSON 2 does
    // on record 8. The full key of deleted record 4 is a miss as well and stops on 7. Past the
    // last key the answer is r4eof and the record number is the count plus one, 10. An empty key
    // matches the first entry, record 9.
    const Seek seeks[] = {
        {"BOOK1   LESSON 1", r4success, 2},
        {pad("BOOK1", 8) + pad("LESSON 1", 20) + rightAlign(2, 10), r4success, 5},
        {"BOOK1   LESSON 2", r4after, 8},
        {"BOOK2   A B", r4success, 7},
        {pad("BOOK2", 8) + pad("A", 20) + rightAlign(7, 10), r4after, 7},
        {"BOOK3", r4eof, 10},
        {"", r4success, 9},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(d4seek(d, s.key.c_str()), s.answer) << s.key;
        EXPECT_EQ(d4recNo(d), s.recNo) << s.key;
    }
    // The loop ended on the empty key, which moved back to record 9, so the failing seek is
    // repeated before d4eof is asked.
    EXPECT_EQ(d4seek(d, "BOOK3"), r4eof);
    EXPECT_EQ(d4eof(d), 1);
}

TEST_F(ReferenceTables, BookmarkHasNoDeletedRecord)
{
    DATA4* d = openWithIndex("BOOKMARK");
    ASSERT_NE(d, nullptr);
    expectWordRecords(d, 0);
    d4tagSelect(d, d4tag(d, "WITEM"));
    // Against CHKWORD, record 4 (BOOK2, A, 7) now appears, after item 1 of the same list in record
    // 8.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{9, 2, 5, 1, 3, 8, 4, 7}));
    d4tagSelect(d, d4tag(d, "WLIST"));
    EXPECT_EQ(tagOrder(d), (std::vector<long>{9, 1, 3, 4, 7}));
    // The blanks after A are part of the key and rule out the list A B. Record 4 is now the first
    // with this list, so record 8's key stays out.
    EXPECT_EQ(d4seek(d, "BOOK2   A   "), r4success);
    EXPECT_EQ(d4recNo(d), 4);
}

TEST_F(ReferenceTables, NotesMemos)
{
    DATA4* d = openWithIndex("NOTES");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4recCount(d), 5);
    FIELD4* notes = d4field(d, "NOTES");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(f4type(notes), 'M');

    ASSERT_EQ(d4go(d, 1), r4success);
    EXPECT_EQ(f4memoLen(notes), 210u);
    EXPECT_EQ(std::string(f4memoPtr(notes), 8), "note one");

    ASSERT_EQ(d4go(d, 2), r4success);
    EXPECT_EQ(f4memoLen(notes), 0u);

    ASSERT_EQ(d4go(d, 3), r4success);
    // The memo is 605 bytes long: 600 letters, a line break of two bytes and three more letters.
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), std::string(600, 'x') + "\r\nend");
    EXPECT_EQ(field(d, "LISTNAME"), pad("LESSON 2", 20));
    EXPECT_EQ(f4long(d4field(d, "ITEMNO")), 5);

    ASSERT_EQ(d4go(d, 4), r4success);
    // A deleted record can still be visited by number, and its memo can still be read.
    EXPECT_EQ(d4deleted(d), 1);
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), "deleted one");

    ASSERT_EQ(d4go(d, 5), r4success);
    // The text has a zero byte inside, so its length comes from sizeof less the closing zero, 10
    // bytes. Building the string from the pointer alone would stop after 8.
    const char second[] = "second \xc8\0x";
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), std::string(second, sizeof second - 1));

    d4tagSelect(d, d4tag(d, "NITEM"));
    EXPECT_EQ(tagOrder(d), (std::vector<long>{1, 2, 3, 5}));
    d4tagSelect(d, d4tag(d, "NLIST"));
    // Record 2 has the same title and list as record 1, so this tag leaves it out, while NITEM
    // keeps both.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{1, 3, 5}));
    EXPECT_EQ(d4seek(d, "BOOK1   LESSON 2"), r4success);
    EXPECT_EQ(d4recNo(d), 3);
}

TEST_F(ReferenceTables, GameScoresDescendingTag)
{
    DATA4* d = openWithIndex("GAMESC");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d4recCount(d), 6);
    struct Row {
        const char* game;
        const char* title;
        const char* user;
        long level;
        long score;
    };
    const Row rows[] = {{"SPELL", "BOOK1", "ANNA", 1, 120}, {"SPELL", "BOOK1", "ANNA", 2, 80},
                        {"SPELL", "BOOK1", "BEN", 1, 95},   {"MATCH", "BOOK1", "ANNA", 1, 50},
                        {"SPELL", "BOOK1", "ANNA", 1, 130}, {"SPELL", "BOOK2", "ANNA", 10, 10}};
    for (long r = 1; r <= 6; ++r) {
        ASSERT_EQ(d4go(d, r), r4success);
        const Row& row = rows[r - 1];
        EXPECT_EQ(field(d, "GAME"), pad(row.game, 20));
        EXPECT_EQ(field(d, "TITLE"), pad(row.title, 8));
        EXPECT_EQ(field(d, "USERNAME"), pad(row.user, 31));
        EXPECT_EQ(f4long(d4field(d, "LEVEL")), row.level);
        EXPECT_EQ(f4long(d4field(d, "SCORE")), row.score);
        EXPECT_EQ(field(d, "DATE"), "20240131");
        EXPECT_EQ(field(d, "TIME"), pad("12:34:56", 12));
        EXPECT_EQ(field(d, "LISTNAME"), pad("LESSON 1", 36));
        EXPECT_EQ(d4deleted(d), r == 2 ? 1 : 0);
    }

    TAG4* level = d4tag(d, "GLEVEL");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(t4descending(level), r4descending);
    EXPECT_STREQ(t4expr(level), "GAME+TITLE+USERNAME+STR(LEVEL,5)");
    d4tagSelect(d, level);
    // Stored ascending (4, 1, 3, 6) and read backwards.
    EXPECT_EQ(tagOrder(d), (std::vector<long>{6, 3, 1, 4}));
    EXPECT_EQ(tagOrderBackwards(d), (std::vector<long>{6, 3, 1, 4}));

    std::string spell = pad("SPELL", 20);
    struct Seek {
        std::string key;
        int answer;
        long recNo;
    };
    // In a descending tag a miss stops on the next lower key. AZZZ lies between BEN and ANNA, so
    // it stops on ANNA's record 1. ZZZ is above every key and stops on the first entry, record 6.
    // A is below them all, so it runs off the end to 7, one past the six records.
    const Seek seeks[] = {
        {spell + pad("BOOK1", 8), r4success, 3},  // a prefix lands on the first key in tag order
        {spell + pad("BOOK1", 8) + pad("ANNA", 31), r4success, 1},
        {spell + pad("BOOK1", 8) + "AZZZ", r4after, 1},
        {"ZZZ", r4after, 6},
        {"A", r4eof, 7},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(d4seek(d, s.key.c_str()), s.answer) << s.key;
        EXPECT_EQ(d4recNo(d), s.recNo) << s.key;
    }
}

TEST(ReferenceLarge, ThreeLevelTreeInOrder)
{
    ScratchDir dir;
    copyReference("large", dir);
    Engine engine;
    DATA4* d = d4open(&engine.c4, (dir / "CHKWORD").c_str());
    ASSERT_NE(d, nullptr) << code4errorText(&engine.c4);
    ASSERT_NE(i4open(d, nullptr), nullptr) << code4errorText(&engine.c4);
    ASSERT_EQ(d4recCount(d), 3000);

    const std::set<long> deleted{10, 11, 12, 500, 2999};
    using Key = std::tuple<std::string, long>;
    // These maps work out the expected order independently of the index: std::map sorts the padded
    // keys byte by byte, and emplace leaves an existing entry alone, so the lowest record number
    // wins.
    std::map<Key, long> itemFirst;
    std::map<std::string, long> listFirst;
    for (long i = 1; i <= 3000; ++i) {
        ASSERT_EQ(d4go(d, i), r4success);
        std::string title = pad("BOOK" + std::to_string(i % 7), 8);
        std::string list = pad("LIST " + std::to_string(i % 53), 20);
        ASSERT_EQ(field(d, "TITLE"), title);
        ASSERT_EQ(field(d, "LISTNAME"), list);
        ASSERT_EQ(f4long(d4field(d, "ITEMNO")), i % 311);
        ASSERT_EQ(d4deleted(d), deleted.count(i) ? 1 : 0) << i;
        // A deleted record must not claim a key. Titles and lists repeat together every 7 * 53 =
        // 371 records, so with record 10 deleted its list is first held by record 381.
        if (deleted.count(i))
            continue;
        // No two records share an item key, as 7 * 53 * 311 is far above 3000. The second part of
        // the tuple is always 0 and has no effect on the order.
        itemFirst.emplace(Key{title + list + rightAlign(i % 311, 10), 0}, i);
        listFirst.emplace(title + list, i);
    }
    std::vector<long> wantItems;
    for (const auto& [k, r] : itemFirst)
        wantItems.push_back(r);
    std::vector<long> wantLists;
    for (const auto& [k, r] : listFirst)
        wantLists.push_back(r);

    d4tagSelect(d, d4tag(d, "WITEM"));
    EXPECT_EQ(tagOrder(d), wantItems);
    EXPECT_EQ(tagOrderBackwards(d), wantItems);
    d4tagSelect(d, d4tag(d, "WLIST"));
    EXPECT_EQ(tagOrder(d), wantLists);

    // Seeks through all three levels: every list's first item.
    d4tagSelect(d, d4tag(d, "WITEM"));
    for (const auto& [key, first] : listFirst) {
        // The key is the 28 characters of title and list without the item number, so each seek is
        // a prefix match and the record's own fields are compared with it.
        ASSERT_EQ(d4seek(d, key.c_str()), r4success) << key;
        EXPECT_EQ(field(d, "TITLE") + field(d, "LISTNAME"), key);
    }
}
