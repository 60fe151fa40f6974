// The engine's calls as the list and score tables use them: seek answers, skips that honour
// the tag filter, appends, duplicate rules, deletes, pack, fields and memos.
#include "DbaseTestSupport.h"

#include "platform/time/Clock.h"

#include <cstring>

using namespace dbtest;

namespace {

class WordTable : public testing::Test {
protected:
    void SetUp() override
    {
        d_ = d4create(&engine_.c4, path().c_str(), kWordFields, kWordTags);
        ASSERT_NE(d_, nullptr) << code4errorText(&engine_.c4);
        item_ = d4tag(d_, "WITEM");
        list_ = d4tag(d_, "WLIST");
        d4tagSelect(d_, item_);
    }

    std::string path() const { return dir_ / "Chkword"; }

    // Fills records in this order: 1 (A, L1, 5), 2 (A, L1, 2), 3 (A, L2, 9), 4 (B, L1, 1), 5 (A, L1, 8).
    void fill()
    {
        ASSERT_EQ(appendWord(d_, "A", "L1", 5), r4success);
        ASSERT_EQ(appendWord(d_, "A", "L1", 2), r4success);
        ASSERT_EQ(appendWord(d_, "A", "L2", 9), r4success);
        ASSERT_EQ(appendWord(d_, "B", "L1", 1), r4success);
        ASSERT_EQ(appendWord(d_, "A", "L1", 8), r4success);
    }

    std::string key(const char* title, const char* list, long item = -1) const
    {
        std::string k = pad(title, 8) + pad(list, 20);
        return item < 0 ? k : k + rightAlign(item, 10);
    }

    // The index as written must be the one a rebuild makes.
    void expectIndexSound()
    {
        ASSERT_EQ(d4close(d_), r4success);
        d_ = d4open(&engine_.c4, path().c_str());
        ASSERT_NE(d_, nullptr);
        EXPECT_NE(i4open(d_, nullptr), nullptr) << code4errorText(&engine_.c4);
        item_ = d4tag(d_, "WITEM");
        list_ = d4tag(d_, "WLIST");
        d4tagSelect(d_, item_);
    }

    ScratchDir dir_;
    Engine engine_;
    DATA4* d_ = nullptr;
    TAG4* item_ = nullptr;
    TAG4* list_ = nullptr;
};

}  // namespace

TEST_F(WordTable, SeekAnswers)
{
    EXPECT_EQ(d4seek(d_, key("A", "L1").c_str()), r4eof);  // empty table
    fill();
    struct Case {
        std::string key;
        int answer;
        long recNo;
    };
    const Case cases[] = {
        {key("A", "L1", 8), r4success, 5},
        {key("A", "L1"), r4success, 2},  // prefix: the list's first item
        {"A", r4success, 2},
        {key("A", "L1", 3), r4after, 1},
        {key("A", "L3"), r4after, 4},
        {key("C", ""), r4eof, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d4seek(d_, c.key.c_str()), c.answer) << c.key;
        EXPECT_EQ(d4recNo(d_), c.recNo) << c.key;
    }
    EXPECT_EQ(d4eof(d_), 1);
    // A key longer than the tag's is cut to the tag's length.
    EXPECT_EQ(d4seek(d_, (key("A", "L2", 9) + "extra").c_str()), r4success);
    EXPECT_EQ(d4recNo(d_), 3);
}

TEST_F(WordTable, SkipHonoursTheFilterFromAJustDeletedRecord)
{
    fill();
    // As a list is deleted: seek the list, then mark and skip while the records belong to it.
    std::string list = key("A", "L1");
    ASSERT_EQ(d4seek(d_, list.c_str()), r4success);
    int marked = 0;
    while (!d4eof(d_) && field(d_, "TITLE") + field(d_, "LISTNAME") == list) {
        d4delete(d_);
        ++marked;
        if (d4skip(d_, 1) != r4success)
            break;
    }
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(d4recNo(d_), 3);  // the next list, (A, L2, 9)
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{3, 4}));
    d4tagSelect(d_, list_);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{3, 4}));
    expectIndexSound();
}

TEST_F(WordTable, SkipFollowsAKeyChangedAndFlushed)
{
    fill();
    ASSERT_EQ(d4seek(d_, key("A", "L1", 2).c_str()), r4success);
    ASSERT_EQ(d4recNo(d_), 2);
    f4assign(d4field(d_, "LISTNAME"), "L3");
    ASSERT_EQ(d4flush(d_), r4success);
    // The record now sits after (A, L2, 9): the skip goes on from its new place.
    ASSERT_EQ(d4skip(d_, 1), r4success);
    EXPECT_EQ(d4recNo(d_), 4);
    ASSERT_EQ(d4skip(d_, -2), r4success);
    EXPECT_EQ(d4recNo(d_), 3);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{1, 5, 3, 2, 4}));
    // A change not yet flushed is written by the skip itself.
    ASSERT_EQ(d4go(d_, 4), r4success);
    f4assign(d4field(d_, "TITLE"), "0");
    ASSERT_EQ(d4skip(d_, 1), r4success);
    EXPECT_EQ(d4recNo(d_), 1);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{4, 1, 5, 3, 2}));
    expectIndexSound();
}

TEST_F(WordTable, SkipAndPositionAnswers)
{
    EXPECT_EQ(d4top(d_), r4eof);
    EXPECT_EQ(d4bottom(d_), r4eof);
    EXPECT_EQ(d4skip(d_, 1), r4eof);
    fill();
    ASSERT_EQ(d4top(d_), r4success);
    EXPECT_EQ(d4recNo(d_), 2);
    EXPECT_EQ(d4skip(d_, 2), r4success);
    EXPECT_EQ(d4recNo(d_), 5);
    EXPECT_EQ(d4skip(d_, 10), r4eof);
    EXPECT_EQ(d4eof(d_), 1);
    EXPECT_EQ(d4recNo(d_), 6);
    EXPECT_EQ(d4skip(d_, -1), r4success);
    EXPECT_EQ(d4recNo(d_), 4);
    EXPECT_EQ(d4skip(d_, -10), r4bof);
    EXPECT_EQ(d4bof(d_), 1);
    EXPECT_EQ(d4recNo(d_), 2);
    ASSERT_EQ(d4bottom(d_), r4success);
    EXPECT_EQ(d4recNo(d_), 4);

    // Record order includes deleted records.
    d4tagSelect(d_, nullptr);
    ASSERT_EQ(d4go(d_, 2), r4success);
    d4delete(d_);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_EQ(d4go(d_, 0), r4entry);
    EXPECT_EQ(d4go(d_, 6), r4entry);
    EXPECT_EQ(d4recNo(d_), 6);  // the position stays where it was (past the end)
}

TEST_F(WordTable, DuplicateRules)
{
    fill();
    // WITEM refuses a duplicate, whether appended or made by a change.
    EXPECT_EQ(appendWord(d_, "A", "L1", 2), r4unique);
    EXPECT_EQ(d4recCount(d_), 5);
    EXPECT_EQ(engine_.c4.errorCode, 0);
    ASSERT_EQ(d4go(d_, 1), r4success);
    f4assignLong(d4field(d_, "ITEMNO"), 8);
    EXPECT_EQ(d4flush(d_), r4unique);
    EXPECT_EQ(f4long(d4field(d_, "ITEMNO")), 5);  // the change is dropped
    ASSERT_EQ(d4go(d_, 1), r4success);
    EXPECT_EQ(f4long(d4field(d_, "ITEMNO")), 5);

    // WLIST keeps the first record of each list; when it goes, the next one of the list holds
    // the key, as a rebuild would give it.
    d4tagSelect(d_, list_);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{1, 3, 4}));
    ASSERT_EQ(d4go(d_, 1), r4success);
    d4delete(d_);
    ASSERT_EQ(d4flush(d_), r4success);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{2, 3, 4}));
    // A record of a lower number moving into a list takes the key over.
    ASSERT_EQ(d4go(d_, 3), r4success);
    f4assign(d4field(d_, "LISTNAME"), "L1");
    ASSERT_EQ(d4flush(d_), r4success);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{2, 4}));
    ASSERT_EQ(d4go(d_, 2), r4success);
    f4assign(d4field(d_, "TITLE"), "Z");
    ASSERT_EQ(d4flush(d_), r4success);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{3, 4, 2}));
    expectIndexSound();
}

TEST_F(WordTable, OverwriteKeepsOneRecord)
{
    fill();
    // As a record is written: seek its key; found, its fields are overwritten and flushed.
    ASSERT_EQ(d4seek(d_, key("A", "L2", 9).c_str()), r4success);
    ASSERT_EQ(d4lockAll(d_), r4success);
    f4assign(d4field(d_, "TITLE"), "A");
    f4assign(d4field(d_, "LISTNAME"), "L2");
    f4assignLong(d4field(d_, "ITEMNO"), 9);
    ASSERT_EQ(d4flush(d_), r4success);
    ASSERT_EQ(d4unlock(d_), r4success);
    EXPECT_EQ(d4recCount(d_), 5);
}

TEST_F(WordTable, PackRemovesDeletedRecordsAndRebuildsTheIndex)
{
    fill();
    for (long r : {2, 4}) {
        ASSERT_EQ(d4go(d_, r), r4success);
        d4delete(d_);
    }
    ASSERT_EQ(d4pack(d_), r4success);
    EXPECT_EQ(d4recCount(d_), 3);
    d4tagSelect(d_, nullptr);
    std::vector<std::string> titles;
    for (int r = d4top(d_); r == r4success; r = d4skip(d_, 1))
        titles.push_back(field(d_, "TITLE") + field(d_, "ITEMNO"));
    EXPECT_EQ(titles, (std::vector<std::string>{pad("A", 8) + rightAlign(5, 10), pad("A", 8) + rightAlign(9, 10),
                                                pad("A", 8) + rightAlign(8, 10)}));
    d4tagSelect(d_, item_);
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{1, 3, 2}));
    EXPECT_EQ(appendWord(d_, "A", "L1", 2), r4success);
    EXPECT_EQ(d4recNo(d_), 4);
    expectIndexSound();
    EXPECT_EQ(tagOrder(d_), (std::vector<long>{4, 1, 3, 2}));
    // A table with nothing left packs to an empty one.
    d4tagSelect(d_, nullptr);
    for (int r = d4top(d_); r == r4success; r = d4skip(d_, 1))
        d4delete(d_);
    ASSERT_EQ(d4pack(d_), r4success);
    EXPECT_EQ(d4recCount(d_), 0);
    EXPECT_EQ(fs::file_size(path() + ".DBF"), 32u + 3 * 32 + 1 + 1);
    expectIndexSound();
}

TEST_F(WordTable, AppendBlankIntoAnEmptyTable)
{
    ASSERT_EQ(d4appendBlank(d_), r4success);
    EXPECT_EQ(d4recNo(d_), 1);
    EXPECT_EQ(field(d_, "TITLE"), pad("", 8));
    EXPECT_EQ(f4long(d4field(d_, "ITEMNO")), 0);
    f4assign(d4field(d_, "TITLE"), "T");
    ASSERT_EQ(d4flush(d_), r4success);
    EXPECT_EQ(d4seek(d_, "T"), r4success);
    // A second blank record would repeat the blank item key.
    ASSERT_EQ(d4appendBlank(d_), r4success);
    EXPECT_EQ(d4appendBlank(d_), r4unique);
    expectIndexSound();
}

TEST_F(WordTable, FieldsPadCutAndAlign)
{
    FIELD4* title = d4field(d_, "title");
    FIELD4* item = d4field(d_, "ITEMNO");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(d4field(d_, "NOPE"), nullptr);
    EXPECT_EQ(engine_.c4.errorCode, e4fieldName);
    ASSERT_EQ(d4appendStart(d_, 0), r4success);
    f4assign(title, "TITLE LONGER THAN EIGHT");
    f4assignLong(item, -42);
    EXPECT_STREQ(f4str(title), "TITLE LO");
    EXPECT_STREQ(f4str(item), "       -42");
    EXPECT_EQ(f4long(item), -42);
    EXPECT_EQ(f4int(item), -42);
    f4assign(item, " 17 ");
    EXPECT_STREQ(f4str(item), "        17");
    f4assignLong(item, 12345678901L);
    EXPECT_STREQ(f4str(item), "**********");
    EXPECT_EQ(f4len(item), 10u);
    EXPECT_EQ(f4type(item), 'N');
    EXPECT_STREQ(f4name(item), "ITEMNO");
}

TEST(Engine, MemosGoToFreshBlocksAndSurvivePack)
{
    ScratchDir dir;
    Engine engine;
    std::string base = dir / "NOTES";
    DATA4* d = d4create(&engine.c4, base.c_str(), kNoteFields, kNoteTags);
    ASSERT_NE(d, nullptr);
    FIELD4* notes = d4field(d, "NOTES");
    for (long i = 1; i <= 3; ++i) {
        ASSERT_EQ(d4appendStart(d, 0), r4success);
        d4blank(d);
        f4assign(d4field(d, "TITLE"), "T");
        f4assignLong(d4field(d, "ITEMNO"), i);
        std::string text(static_cast<size_t>(100 * i), static_cast<char>('a' + i));
        f4memoAssignN(notes, text.data(), static_cast<unsigned>(text.size()));
        ASSERT_EQ(d4append(d), r4success);
    }
    // A longer note for record 1 goes to new blocks; record 2's memo is untouched.
    ASSERT_EQ(d4go(d, 1), r4success);
    std::string longer(1000, 'z');
    f4memoAssignN(notes, longer.data(), static_cast<unsigned>(longer.size()));
    ASSERT_EQ(d4flush(d), r4success);
    // An emptied note leaves the field blank.
    ASSERT_EQ(d4go(d, 3), r4success);
    f4memoAssignN(notes, "", 0);
    ASSERT_EQ(d4flush(d), r4success);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&readFile(base + ".DBF")[32 + 4 * 32 + 1 + 2 * 49 + 39]), 10),
              std::string(10, ' '));
    ASSERT_EQ(d4go(d, 2), r4success);
    d4delete(d);
    ASSERT_EQ(d4pack(d), r4success);
    ASSERT_EQ(d4go(d, 1), r4success);
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), longer);
    ASSERT_EQ(d4go(d, 2), r4success);
    EXPECT_EQ(f4memoLen(notes), 0u);
    // Appending a copy with its memo gives the copy blocks of its own.
    ASSERT_EQ(d4go(d, 1), r4success);
    ASSERT_EQ(d4appendStart(d, 1), r4success);
    f4assignLong(d4field(d, "ITEMNO"), 9);
    ASSERT_EQ(d4append(d), r4success);
    ASSERT_EQ(d4go(d, 3), r4success);
    EXPECT_EQ(std::string(f4memoPtr(notes), f4memoLen(notes)), longer);
    std::string first = field(d, "NOTES");
    ASSERT_EQ(d4go(d, 1), r4success);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(&readFile(base + ".DBF")[32 + 4 * 32 + 1 + 2 * 49 + 39]), 10),
              std::string(reinterpret_cast<const char*>(&readFile(base + ".DBF")[32 + 4 * 32 + 1 + 39]), 10));
}

TEST(Engine, ErrorCodeTellsHowTheLastCallWent)
{
    ScratchDir dir;
    Engine engine;
    EXPECT_EQ(d4open(&engine.c4, (dir / "missing").c_str()), nullptr);
    EXPECT_EQ(engine.c4.errorCode, e4open);
    EXPECT_NE(std::string(code4errorText(&engine.c4)).find("missing.DBF"), std::string::npos);
    DATA4* d = d4create(&engine.c4, (dir / "t").c_str(), kWordFields, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(engine.c4.errorCode, 0);
    // No index: the seek has no order to follow.
    EXPECT_LT(d4seek(d, "x"), 0);
    EXPECT_EQ(engine.c4.errorCode, e4tagName);
    EXPECT_EQ(d4tag(d, "WITEM"), nullptr);
    EXPECT_EQ(i4open(d, nullptr), nullptr);
    EXPECT_EQ(engine.c4.errorCode, e4open);
    ASSERT_NE(i4create(d, nullptr, kWordTags), nullptr);
    EXPECT_EQ(engine.c4.errorCode, 0);
    EXPECT_NE(d4tag(d, "WITEM"), nullptr);
    EXPECT_NE(readFile(dir / "t.DBF")[28] & 1, 0);  // the table now names its index
}

TEST(Engine, Utilities)
{
    char buf[8] = "xxxxxxx";
    struct Case {
        long value;
        int digits;
        const char* want;
    };
    const Case cases[] = {{5, -2, "05"}, {12, -2, "12"}, {7, 3, "  7"}, {-3, -4, "-003"}, {123, -2, "**"}};
    for (const Case& c : cases) {
        std::memset(buf, 'x', sizeof buf - 1);
        c4ltoa45(c.value, buf, c.digits);
        size_t n = std::strlen(c.want);
        EXPECT_EQ(std::string(buf, n), c.want) << c.value;
        EXPECT_EQ(buf[n], 'x') << "no terminator is written";
    }
    platform::Clock::UseVirtual(true, 1000);
    u4delayHundredth(50);
    EXPECT_EQ(platform::Clock::NowMs(), 1500u);
    platform::Clock::UseVirtual(false);
}
