// The word-list and note tables on the dBase engine: the stored records and memo bytes, list
// reads in item order, replacing and deleting lists, notes, opening a table whose files are
// missing, stray or damaged, and lists a full disk or a refusing folder could not take.
#include "LearnerTestSupport.h"

#include "foundation/UnicodeString.h"
#include "foundation/WORDLIST.h"
#include "learner/NotesTable.h"
#include "learner/WordListTable.h"
#include "platform/time/Clock.h"
#include "tests/support/FailingFolders.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using learner_test::DbfRecords;
using learner_test::Engine;
using learner_test::ReadBytes;

namespace {

namespace fs = std::filesystem;

// 'F' starts the walk, 'N' moves it on and a null pointer ends it, so the values come out in the
// list's own order. The tests depend on that order being kept: nothing is sorted here.
std::vector<int> Items(WORDLIST& list)
{
    std::vector<int> out;
    for (int32_t* item = list.Get('F'); item; item = list.Get('N'))
        out.push_back(*item);
    return out;
}

// Each value goes in as its own heap object. Nothing here frees them, so that is left to the list.
// Values are passed on unchecked, which lets a test hand the table a -1.
void Fill(WORDLIST& list, const std::vector<int>& items)
{
    for (int item : items)
        list.Append(new int32_t(item));
}

// The length is passed on, so a zero unit inside the text does not cut it short. The test of a
// note with a zero in its middle needs this.
UnicodeString Text(const std::u16string& text) { return UnicodeString(text.data(), static_cast<int>(text.size())); }

std::u16string Units(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// A word-list record as the data file holds it: deletion mark, TITLE 8, LISTNAME 20, ITEMNO 10.
std::string WordRecord(const std::string& title, const std::string& list, int item, char mark = ' ')
{
    // The number is right-aligned in ten places: 7 becomes nine blanks and "7". It must not be
    // longer than ten characters, because the padding is an unsigned subtraction.
    std::string number = std::to_string(item);
    return std::string(1, mark) + DbfTable::PadKey(title, 8) + DbfTable::PadKey(list, 20) +
           std::string(10 - number.size(), ' ') + number;
}

// Gives each test its own temporary folder and engine. The tests work on two levels: through the
// table's methods, and on the closed files, where record order, deletion marks and packing can be
// seen.
class ListTablesTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(mFolder / "CfgData/Default"); }

    // The learner folder written the program's way, in another case than on disk.
    std::string Folder() const { return mFolder.Path() + "/CfgData\\DEFAULT\\"; }
    // The spelling the disk really has, for looking at files past the table. A file that the table
    // made through Folder() and that is found here also shows that the mixed case and slashes led
    // to the same folder.
    std::string OnDisk(const std::string& name) const { return mFolder / ("CfgData/Default/" + name); }

    // Reads into a fresh list, so nothing from an earlier read can slip into the result. The
    // return value is dropped; tests that care about it call ReadListItems themselves.
    std::vector<int> Read(WordListTable& table, const std::string& title, const std::string& list)
    {
        WORDLIST items;
        table.ReadListItems(title, list, items);
        return Items(items);
    }

    // The result of the save is dropped, so this also serves where the table is closed or its
    // folder refuses files. Tests of a failed save call WriteListItems directly.
    void Write(WordListTable& table, const std::string& title, const std::string& list, const std::vector<int>& items)
    {
        WORDLIST words;
        Fill(words, items);
        table.WriteListItems(title, list, words);
    }

    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the engine is gone before the folder is.
    testsupport::TempFolder mFolder;
    Engine mEngine;
};

TEST_F(ListTablesTest, AListIsStoredInListOrderAndReadBackAscending)
{
    WordListTable table("Chkword");
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    // Written out of order on purpose. The data file keeps 7, 3, 9 as they were appended, while
    // the read gives 3, 7, 9, so the ascending order cannot come from the position of the records.
    Write(table, "ABC", "DEFAULT", {7, 3, 9});
    EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{3, 7, 9}));
    // The table is closed before its files are examined, so the checks below see what it left on
    // disk and not what it still holds.
    table.Close();

    EXPECT_TRUE(fs::exists(OnDisk("Chkword.DBF")));
    EXPECT_TRUE(fs::exists(OnDisk("Chkword.CDX")));
    EXPECT_EQ(DbfRecords(OnDisk("Chkword.DBF")),
              (std::vector<std::string>{WordRecord("ABC", "DEFAULT", 7), WordRecord("ABC", "DEFAULT", 3),
                                        WordRecord("ABC", "DEFAULT", 9)}));
    // Spells one record out in full, so that a slip in the helper cannot hide in both sides of the
    // comparison above: mark, "ABC" and 5 blanks, "DEFAULT" and 13 blanks, then 9 blanks and "7".
    EXPECT_EQ(WordRecord("ABC", "DEFAULT", 7), " ABC     DEFAULT                      7");
}

TEST_F(ListTablesTest, ReplacingAListKeepsOtherListsAndTitlesAndPacksTheOldRecords)
{
    WordListTable table("Bookmark");
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "DEFAULT", {1, 2, 3});
    Write(table, "ABC", "Verbs", {10});
    Write(table, "XYZ", "DEFAULT", {5});
    // Replaces 1, 2, 3. The -1 is not stored, so the list reads back as 2 and 8, and item 2, which
    // is in both the old and the new list, appears once.
    Write(table, "ABC", "DEFAULT", {8, -1, 2});
    EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{2, 8}));
    EXPECT_EQ(Read(table, "ABC", "Verbs"), (std::vector<int>{10}));
    EXPECT_EQ(Read(table, "XYZ", "DEFAULT"), (std::vector<int>{5}));
    EXPECT_EQ(Read(table, "ABC", "Nouns"), (std::vector<int>{}));
    table.Close();
    // Two records for the new list, one for "Verbs" and one for the other title make 4. Had the
    // three replaced records only been marked as deleted, the file would hold 7.
    EXPECT_EQ(DbfRecords(OnDisk("Bookmark.DBF")).size(), 4u) << "the replaced records were packed away";
}

TEST_F(ListTablesTest, WritingAnItemThatIsThereOverwritesItAndAddsNoRecord)
{
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "DEFAULT", {4, 6});
    // SetRecord names the title, list and item, and WriteRecord then stores them. As item 6 is
    // there already, the file must still hold 2 records and not 3.
    table.SetRecord("ABC", "DEFAULT", 6);
    table.WriteRecord();
    table.Close();
    EXPECT_EQ(DbfRecords(OnDisk("Chkword.DBF")).size(), 2u);
}

// A seek that stops on the next key (another item, list or title) is no match: the new record
// is appended and the record after it stays as it was.
TEST_F(ListTablesTest, WritingANewItemNeverOverwritesTheRecordAfterIt)
{
    struct Case {
        std::string title;
        std::string list;
        int item;
    };
    // The table holds items 5 and 9 of ABC/DEFAULT. Item 7 falls between them, so the seek stops
    // on 9. List "A" sorts before "DEFAULT", and title "AB", padded with blanks, sorts before
    // "ABC", so both of those seeks stop on 5.
    const std::vector<Case> cases = {{"ABC", "DEFAULT", 7}, {"ABC", "A", 1}, {"AB", "DEFAULT", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + "/" + c.list + "/" + std::to_string(c.item));
        // Each case starts from an empty folder, so the count at the end is exact: two records
        // from the first write and one appended.
        fs::remove_all(mFolder / "CfgData/Default");
        fs::create_directories(mFolder / "CfgData/Default");
        WordListTable table;
        table.SetEngine(&mEngine.c4);
        ASSERT_TRUE(table.Open(Folder()));
        Write(table, "ABC", "DEFAULT", {5, 9});
        table.SetRecord(c.title, c.list, c.item);
        table.WriteRecord();
        // Only the first case adds to the list that is there, which then reads 5, 7, 9. In the
        // other two that list stays 5, 9 and the new item stands alone in its own list.
        const bool sameList = c.title == "ABC" && c.list == "DEFAULT";
        const std::vector<int> list = sameList ? std::vector<int>{5, 7, 9} : std::vector<int>{5, 9};
        const std::vector<int> written = sameList ? list : std::vector<int>{c.item};
        EXPECT_EQ(Read(table, "ABC", "DEFAULT"), list);
        EXPECT_EQ(Read(table, c.title, c.list), written);
        table.Close();
        EXPECT_EQ(DbfRecords(OnDisk("Chkword.DBF")).size(), 3u);
    }
}

TEST_F(ListTablesTest, LongTitleCodesAndListNamesAreCutInKeysAndFields)
{
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    // Twelve characters, of which the key and the TITLE field keep the first 8, "ABCDEFGH". The
    // list name below has 30 and keeps 20, "A list name longer t".
    const std::string title = "ABCDEFGHIJKL";
    const std::string list = "A list name longer than twenty";
    Write(table, title, list, {4});
    EXPECT_EQ(Read(table, title, list), (std::vector<int>{4}));
    // The cut names find the same list as the full ones. It follows that two lists of a title
    // whose names agree in the first 20 characters are one list to the table.
    EXPECT_EQ(Read(table, "ABCDEFGH", list.substr(0, 20)), (std::vector<int>{4}));
    table.Close();
    EXPECT_EQ(DbfRecords(OnDisk("Chkword.DBF")), (std::vector<std::string>{WordRecord("ABCDEFGH", list, 4)}));
}

TEST_F(ListTablesTest, DeletingAListHidesItsRecordsWithoutPacking)
{
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "DEFAULT", {1, 2});
    Write(table, "ABC", "Verbs", {3});
    // Unlike replacing a list, deleting one leaves its records in the file. They get the mark '*'
    // and no longer show up in reads, so the file still holds 3 records.
    table.DeleteListItems("ABC", "DEFAULT");
    EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{}));
    EXPECT_EQ(Read(table, "ABC", "Verbs"), (std::vector<int>{3}));
    table.Close();
    const std::vector<std::string> records = DbfRecords(OnDisk("Chkword.DBF"));
    ASSERT_EQ(records.size(), 3u);
    // The records are checked by position: the two of the deleted list were written first, the one
    // of "Verbs" last.
    EXPECT_EQ(records[0][0], '*');
    EXPECT_EQ(records[1][0], '*');
    EXPECT_EQ(records[2][0], ' ');
}

TEST_F(ListTablesTest, ListSearchesAndCounts)
{
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "DEFAULT", {12, 4, 30});
    // FindFirstItem takes only a list name, so the title has to be set before it is called.
    table.SetSearchTitle("ABC");
    // The first item is the lowest, 4, and not 12, which was written first.
    EXPECT_EQ(table.FindFirstItem("DEFAULT"), 4);
    EXPECT_EQ(table.GetFirstFound(), 4);
    // A search that fails must not spoil the next one, so the list that exists is looked up again
    // straight after it.
    EXPECT_EQ(table.FindFirstItem("Other"), WordListTable::kNoItem);
    EXPECT_EQ(table.FindFirstItem("DEFAULT"), 4);
    EXPECT_EQ(table.CurrentItemNumber(), 4);

    // CountListItems takes no arguments: it counts the list chosen by the title set above and this
    // name, and leaves the count, the first and the last item to be asked for.
    table.SetListName("DEFAULT");
    table.CountListItems();
    EXPECT_EQ(table.GetCountedItems(), 3);
    EXPECT_EQ(table.GetCountedFirst(), 4);
    EXPECT_EQ(table.GetCountedLast(), 30);
    table.SetListName("Other");
    table.CountListItems();
    // Counting an empty list must clear the 3, 4 and 30 of the count before it. First and last
    // become -1, which cannot be taken for an item, as the table does not store -1.
    EXPECT_EQ(table.GetCountedItems(), 0);
    EXPECT_EQ(table.GetCountedFirst(), -1);
    EXPECT_EQ(table.GetCountedLast(), -1);

    // A true result from Seek means only that it stopped on some record. Title and list without an
    // item number will do, and so will "B", which no list begins with, because "DEFAULT" sorts
    // after it. Only a key past the last record gives false. A caller that needs an exact match
    // must compare the record itself.
    EXPECT_TRUE(table.Seek(DbfTable::PadKey("ABC", 8) + DbfTable::PadKey("DEFAULT", 20)));
    EXPECT_TRUE(table.Seek(DbfTable::PadKey("ABC", 8) + "B")) << "positioned after the key";
    EXPECT_FALSE(table.Seek("ZZZ"));
}

TEST_F(ListTablesTest, KeyTexts)
{
    EXPECT_EQ(DbfTable::PadKey("ABC", 5), "ABC  ");
    EXPECT_EQ(DbfTable::PadKey("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(DbfTable::PadKey("", 2), "  ");
    EXPECT_EQ(DbfTable::FormatNumberKey(7, 10), "         7");
    // A number too wide for its key loses its last digits, not its first: 1234567 in 5 places
    // gives "12345".
    EXPECT_EQ(DbfTable::FormatNumberKey(1234567, 5), "12345");
    // The width is capped at 20: asked for 25 places, the result is 19 blanks and "3".
    EXPECT_EQ(DbfTable::FormatNumberKey(3, 25), std::string(19, ' ') + "3");
}

TEST_F(ListTablesTest, AStrayIndexWithoutItsDataFileIsReplaced)
{
    const std::string stray = "not an index";
    {
        // The stream lives in its own block, so the file is written and closed before the table
        // opens.
        std::ofstream out(OnDisk("Chkword.CDX"), std::ios::binary);
        out << stray;
    }
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "DEFAULT", {1});
    EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{1}));
    table.Close();
    EXPECT_TRUE(fs::exists(OnDisk("Chkword.DBF")));
    // The old bytes must be gone. An Open that merely ignored the stray file would pass the checks
    // above and fail here.
    EXPECT_NE(ReadBytes(OnDisk("Chkword.CDX")), stray);
}

TEST_F(ListTablesTest, AMissingDamagedOrForeignIndexIsRebuilt)
{
    enum Damage { kMissing, kGarbage, kForeign };
    for (Damage damage : {kMissing, kGarbage, kForeign}) {
        SCOPED_TRACE(damage);
        fs::remove_all(mFolder / "CfgData/Default");
        fs::create_directories(mFolder / "CfgData/Default");
        {
            // The block ends this table's life before its files are changed. The table opened
            // further down is a new object and has only the files to go by.
            WordListTable table;
            table.SetEngine(&mEngine.c4);
            ASSERT_TRUE(table.Open(Folder()));
            Write(table, "ABC", "DEFAULT", {3, 1});
        }
        if (damage == kMissing)
            fs::remove(OnDisk("Chkword.CDX"));
        // The file still exists but is set to a length of 700 bytes, so the table cannot tell from
        // its presence alone that the index is of use.
        if (damage == kGarbage)
            fs::resize_file(OnDisk("Chkword.CDX"), 700);
        if (damage == kForeign) {
            // A sound index of other tags: the table's own tags are missing from it.
            DATA4* d = d4open(&mEngine.c4, OnDisk("Chkword").c_str());
            ASSERT_NE(d, nullptr);
            // The array of tags ends with a row whose name is null; that is how i4create knows
            // where to stop. The null file name in the call puts the index under the data file's
            // own name, where the table will look for it.
            const TAG4INFO other[] = {{"OTHER", "LISTNAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
            ASSERT_NE(i4create(d, nullptr, other), nullptr);
            d4close(d);
        }
        WordListTable table;
        table.SetEngine(&mEngine.c4);
        ASSERT_TRUE(table.Open(Folder()));
        // Items 3 and 1 come back as 1, 3 in all three cases: the records are still in the data
        // file, and the order comes from the index rebuilt over them.
        EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{1, 3}));
    }
}

TEST_F(ListTablesTest, ATableThatCannotBeOpenedIsRetriedThenStaysClosedAndEmpty)
{
    {
        std::ofstream out(OnDisk("Chkword.DBF"), std::ios::binary);
        // Forty equal bytes do not make a table the engine can open. The same bytes are compared
        // at the end, to show that none of the tries replaced the file with a new, empty one.
        out << std::string(40, '\x7f');
    }
    // With the virtual clock starting at 0, the waits between tries take no real time and can be
    // read off exactly: 25 times 500 is 12500 ms.
    platform::Clock::UseVirtual(true, 0);
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    EXPECT_FALSE(table.Open(Folder()));
    EXPECT_EQ(platform::Clock::NowMs(), 25u * 500u) << "25 more tries, half a second apart";
    // The clock is shared by the whole program, so it must be set back for the tests that follow.
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one of them
    // fails.
    platform::Clock::UseVirtual(false);

    EXPECT_FALSE(table.IsOpen());
    WORDLIST items;
    // From here on, each call on the closed table must come back without harm: reads and searches
    // find nothing, and writes leave the file alone.
    EXPECT_EQ(table.ReadListItems("ABC", "DEFAULT", items), 0);
    Write(table, "ABC", "DEFAULT", {1});
    table.SetRecord("ABC", "DEFAULT", 2);
    table.WriteRecord();
    EXPECT_EQ(table.FindFirstItem("DEFAULT"), WordListTable::kNoItem);
    EXPECT_EQ(ReadBytes(OnDisk("Chkword.DBF")), std::string(40, '\x7f'));
}

TEST_F(ListTablesTest, AnEmptyTableReadsNoItemsAndAnswersZero)
{
    WordListTable table;
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    WORDLIST items;
    EXPECT_EQ(table.ReadListItems("ABC", "DEFAULT", items), 0);
    Write(table, "ABC", "DEFAULT", {1});
    // The result is not the number of items. It is 1 here although the list "Other" has none, and
    // was 0 while the table held no records, so the count has to come from the list itself.
    EXPECT_EQ(table.ReadListItems("ABC", "Other", items), 1);
    EXPECT_EQ(items.GetCount(), 0);
}

// Adds an open notes table to the folder and engine of the base fixture. The base SetUp has to run
// first, because it makes the folder the table is opened in. If Open fails, the ASSERT in SetUp
// keeps the test body from running.
class NotesTableTest : public ListTablesTest {
protected:
    void SetUp() override
    {
        ListTablesTest::SetUp();
        mNotes.SetEngine(&mEngine.c4);
        ASSERT_TRUE(mNotes.Open(Folder()));
    }

    // The memo bytes of (title, list, item) as the engine gives them.
    std::string MemoBytes(const std::string& title, const std::string& list, int item)
    {
        // The notes table is closed while the engine opens the same files directly, and opened
        // again at the end so that the test can go on with it.
        mNotes.Close();
        DATA4* d = d4open(&mEngine.c4, OnDisk("NOTES").c_str());
        EXPECT_NE(d, nullptr);
        EXPECT_NE(i4open(d, nullptr), nullptr);
        d4tagSelect(d, d4tag(d, "NITEM"));
        std::string bytes;
        // The key is title, list and item in 8, 20 and 10 places, 38 characters in all. Only
        // r4success is an exact match; a seek that stops on a later key leaves the result empty.
        if (d4seek(d, (DbfTable::PadKey(title, 8) + DbfTable::PadKey(list, 20) + DbfTable::FormatNumberKey(item, 10))
                          .c_str()) == r4success) {
            FIELD4* memo = d4field(d, "NOTES");
            // Copied by length, as UTF-16 text is full of zero bytes, and copied before d4close,
            // as the pointer leads into the engine's own memory.
            bytes.assign(f4memoPtr(memo), f4memoLen(memo));
        }
        d4close(d);
        EXPECT_TRUE(mNotes.Open(Folder()));
        return bytes;
    }

    // Without a list name the choice of list is left to the table. The result of GetNote is
    // dropped, so a missing note shows up as an empty text.
    UnicodeString Note(int item, const std::string* list = nullptr)
    {
        UnicodeString text;
        mNotes.GetNote(item, text, list);
        return text;
    }

    NotesTable mNotes;
};

TEST_F(NotesTableTest, ANoteIsStoredAsUtf16WithOneZeroUnit)
{
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 5, Text(u"hi")), 1);
    // Two units and the closing zero unit make 6 bytes, low byte first. The literal needs its
    // explicit length, because it would otherwise end at the first zero byte.
    EXPECT_EQ(MemoBytes("ABC", "DEFAULT", 5), std::string("h\0i\0\0\0", 6));
    EXPECT_TRUE(fs::exists(OnDisk("NOTES.FPT")));
    mNotes.SetSearchTitle("ABC");
    EXPECT_EQ(Units(Note(5)), u"hi");
}

TEST_F(NotesTableTest, NotesRoundTripWhateverTheirUnits)
{
    // A line break, letters outside Latin, a surrogate pair, a text of 3000 units and a single
    // unit. The position in the list is the item number, so item 0 is covered as well.
    const std::vector<std::u16string> notes = {u"a\r\nb", u"\u05e9\u05dc\u05d5\u05dd", u"\xd83d\xde00 pair",
                                               std::u16string(3000, u'n'), u"x"};
    int item = 0;
    for (const std::u16string& note : notes)
        EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", item++, Text(note)), 1);
    mNotes.SetSearchTitle("ABC");
    item = 0;
    for (const std::u16string& note : notes)
        EXPECT_EQ(Units(Note(item++)), note);
    // Overwritten in place, shorter.
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 3, Text(u"short")), 1);
    // Item 3 held the 3000 units, so nothing of the longer text may be left behind the shorter
    // one. The list of items below shows that no second record was added.
    EXPECT_EQ(Units(Note(3)), u"short");
    WORDLIST items;
    mNotes.ReadNoteItems("ABC", "DEFAULT", items);
    EXPECT_EQ(Items(items), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(NotesTableTest, ANoteEndsAtItsFirstZeroUnit)
{
    // The 5 makes the string hold both letters after the zero. Without it the text would already
    // end at "ab" and the test would show nothing.
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 1, Text(std::u16string(u"ab\0cd", 5))), 1);
    mNotes.SetSearchTitle("ABC");
    EXPECT_EQ(Units(Note(1)), u"ab");
}

// A learner's first note: the note list is read while the table is empty, then a note is
// written and read back.
TEST_F(NotesTableTest, TheFirstNoteWrittenAfterReadingAnEmptyTableIsFound)
{
    WORDLIST items;
    EXPECT_EQ(mNotes.ReadNoteItems("ABC", "DEFAULT", items), 0);
    mNotes.SetListName("DEFAULT");
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 7, Text(u"first")), 1);
    // The title was named only in the calls above, with no SetSearchTitle in between, so those
    // calls must leave the table ready to find the note.
    EXPECT_EQ(Units(Note(7)), u"first");
}

TEST_F(NotesTableTest, AnItemWithoutANoteHasNoneEvenWhenALaterItemHasOne)
{
    mNotes.SetNote("ABC", "DEFAULT", 9, Text(u"later"));
    mNotes.SetSearchTitle("ABC");
    mNotes.SetListName("DEFAULT");
    // Filled beforehand to show that a failed GetNote empties the text and does not leave the
    // previous note in it.
    UnicodeString text = Text(u"stale");
    // The seek for item 5 stops on item 9, the next key, and that note must not be given out as
    // the note of 5.
    EXPECT_EQ(mNotes.GetNote(5, text), 0);
    EXPECT_TRUE(text.IsEmpty());
    const std::string other = "Other";
    EXPECT_EQ(mNotes.GetNote(9, text, &other), 0);
    // The list passed in the call before counted for that call alone; the search is back on
    // "DEFAULT" and finds item 9.
    EXPECT_EQ(mNotes.GetNote(9, text), 1);
}

TEST_F(NotesTableTest, AnEmptyNoteDeletesOnlyThatItemsRecord)
{
    mNotes.SetNote("ABC", "DEFAULT", 4, Text(u"four"));
    mNotes.SetNote("ABC", "DEFAULT", 6, Text(u"six"));
    // Item 5 has no note, so there is nothing to delete and the answer is -2. The seek stops on
    // item 6, which must survive.
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 5, UnicodeString()), -2);
    mNotes.SetSearchTitle("ABC");
    EXPECT_EQ(Units(Note(4)), u"four");
    EXPECT_EQ(Units(Note(6)), u"six");
    EXPECT_EQ(mNotes.SetNote("ABC", "DEFAULT", 4, UnicodeString()), 1);
    WORDLIST items;
    mNotes.ReadNoteItems("ABC", "DEFAULT", items);
    EXPECT_EQ(Items(items), (std::vector<int>{6}));
    EXPECT_EQ(mNotes.FirstItem(), 6);
}

TEST_F(NotesTableTest, CopyingRenamingAndDeletingNoteLists)
{
    mNotes.SetNote("ABC", "Src", 1, Text(u"one"));
    mNotes.SetNote("ABC", "Src", 2, Text(u"two"));
    mNotes.SetNote("ABC", "Dst", 2, Text(u"old two"));
    mNotes.SetNote("ABC", "Dst", 3, Text(u"three"));
    WORDLIST items;
    Fill(items, {1, 2});
    // Item 1 is new in "Dst", item 2 replaces "old two", and item 3 stays as it was because it is
    // not among the items to copy.
    EXPECT_EQ(mNotes.CopyNotes("ABC", "Src", "Dst", items), 1);
    const std::string dst = "Dst";
    EXPECT_EQ(Units(Note(1, &dst)), u"one");
    EXPECT_EQ(Units(Note(2, &dst)), u"two");
    EXPECT_EQ(Units(Note(3, &dst)), u"three");

    // RenameList takes no title and works on the one set here.
    mNotes.SetSearchTitle("ABC");
    mNotes.RenameList("Src", "New");
    // The search follows the list to its new name, held padded to the 20 places of the key.
    EXPECT_EQ(mNotes.GetSearchListName(), DbfTable::PadKey("New", 20));
    WORDLIST renamed;
    mNotes.ReadNoteItems("ABC", "New", renamed);
    EXPECT_EQ(Items(renamed), (std::vector<int>{1, 2}));
    WORDLIST source;
    mNotes.ReadNoteItems("ABC", "Src", source);
    EXPECT_EQ(source.GetCount(), 0);

    mNotes.DeleteNotes("ABC", "New");
    WORDLIST gone;
    mNotes.ReadNoteItems("ABC", "New", gone);
    EXPECT_EQ(gone.GetCount(), 0);
    WORDLIST kept;
    mNotes.ReadNoteItems("ABC", "Dst", kept);
    EXPECT_EQ(Items(kept), (std::vector<int>{1, 2, 3}));
}

// Renaming into a list that already holds one of the items leaves that record under the old name
// (the item tag refuses a second record of the key) and ends.
TEST_F(NotesTableTest, RenamingIntoAListThatHoldsAnItemEnds)
{
    mNotes.SetNote("ABC", "Src", 1, Text(u"one"));
    mNotes.SetNote("ABC", "Src", 2, Text(u"two"));
    mNotes.SetNote("ABC", "Dst", 2, Text(u"kept"));
    mNotes.SetSearchTitle("ABC");
    mNotes.RenameList("Src", "Dst");
    WORDLIST target;
    mNotes.ReadNoteItems("ABC", "Dst", target);
    // Item 1 has moved and item 2 is the record that was there before, as its text "kept" shows.
    // The old name still has a record afterwards, so the renaming cannot wait for the old list to
    // become empty.
    EXPECT_EQ(Items(target), (std::vector<int>{1, 2}));
    const std::string dst = "Dst";
    EXPECT_EQ(Units(Note(2, &dst)), u"kept");
    WORDLIST left;
    mNotes.ReadNoteItems("ABC", "Src", left);
    EXPECT_EQ(Items(left), (std::vector<int>{2}));
}

}  // namespace

// A full disk or a folder that refuses new files: the save says it failed, the table's files stay
// as they were, the lists wait in the table and read as saved, and the next save that can stores
// them with its own.
TEST_F(ListTablesTest, ListsAFailedSaveCouldNotStoreWaitForTheNextSave)
{
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a folder that refuses new files");
        testsupport::SmallDisk disk;
        if (fullDisk && !disk.Mounted())
            GTEST_SKIP() << "no file system of the test's own can be mounted here";
        const std::string folder = fullDisk ? disk.Path() + "/" : Folder();
        const std::string data = fullDisk ? disk.Path() + "/Chkword.DBF" : OnDisk("Chkword.DBF");
        WordListTable table("Chkword");
        table.SetEngine(&mEngine.c4);
        ASSERT_TRUE(table.Open(folder));
        Write(table, "ABC", "DEFAULT", {1, 2});
        // The file as the last good save left it, to compare with after the two failed ones.
        const std::string stored = ReadBytes(data);
        {
            // Held by pointer, as only one of the two rounds needs it. The refusal lasts until the
            // end of this block, so the save after it can succeed.
            std::unique_ptr<testsupport::RefusingFolder> refusing;
            if (fullDisk) {
                ASSERT_TRUE(disk.Fill());
            } else {
                refusing = std::make_unique<testsupport::RefusingFolder>(mFolder / "CfgData/Default");
                // Makes sure the refusal is in force; otherwise the saves below would go through
                // and the round would test nothing.
                ASSERT_TRUE(refusing->Refuses());
            }
            WORDLIST more;
            Fill(more, {5, 1, 2});
            EXPECT_FALSE(table.WriteListItems("ABC", "DEFAULT", more));
            WORDLIST verbs;
            Fill(verbs, {7});
            EXPECT_FALSE(table.WriteListItems("ABC", "Verbs", verbs));
            EXPECT_EQ(ReadBytes(data), stored);
            EXPECT_TRUE(table.HasUnsaved());
            // The file has not changed, so these items can only come from the lists waiting in
            // memory. They are given in ascending order, just as from disk: 5, 1, 2 reads as 1, 2,
            // 5.
            EXPECT_EQ(Read(table, "ABC", "DEFAULT"), (std::vector<int>{1, 2, 5}));
            EXPECT_EQ(Read(table, "ABC", "Verbs"), (std::vector<int>{7}));
            if (fullDisk)
                disk.Free();
        }
        WORDLIST other;
        Fill(other, {4});
        // Saving a third list, of another title, also stores the two that were waiting, and
        // HasUnsaved turns false.
        EXPECT_TRUE(table.WriteListItems("XYZ", "DEFAULT", other));
        EXPECT_FALSE(table.HasUnsaved());
        table.Close();
        // A second table object has no waiting lists of its own, so what it reads must have come
        // from the files.
        WordListTable reopened("Chkword");
        reopened.SetEngine(&mEngine.c4);
        ASSERT_TRUE(reopened.Open(folder));
        EXPECT_EQ(Read(reopened, "ABC", "DEFAULT"), (std::vector<int>{1, 2, 5}));
        EXPECT_EQ(Read(reopened, "ABC", "Verbs"), (std::vector<int>{7}));
        EXPECT_EQ(Read(reopened, "XYZ", "DEFAULT"), (std::vector<int>{4}));
    }
}

TEST_F(ListTablesTest, AWaitingListThatIsDeletedWaitsNoMore)
{
    WordListTable table("Chkword");
    table.SetEngine(&mEngine.c4);
    ASSERT_TRUE(table.Open(Folder()));
    Write(table, "ABC", "Verbs", {3});
    {
        testsupport::RefusingFolder refusing(mFolder / "CfgData/Default");
        ASSERT_TRUE(refusing.Refuses());
        Write(table, "ABC", "Verbs", {3, 4});
        // Deleted while the folder still refuses files. Both the waiting 3, 4 and the stored 3
        // must go: if the waiting list stayed, a later save would bring the deleted list back.
        table.DeleteListItems("ABC", "Verbs");
    }
    EXPECT_FALSE(table.HasUnsaved());
    EXPECT_EQ(Read(table, "ABC", "Verbs"), (std::vector<int>{}));
}
