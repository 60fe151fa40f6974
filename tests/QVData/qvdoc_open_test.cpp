/*
 * Checks how a QVDoc opens titles, reads and walks their items, fills catalog entries and reports
 * failures. A test writes a short title description, which a TempFolder turns into a file; that
 * file is then either opened for item reads and navigation or scanned into a CTitleListItem
 * without staying open. Several tests run damaged and good titles through one document to show
 * that a failure does not spoil the next title. The conversion list is shared by the whole
 * process, so the test that takes it down has to build it again for those that follow.
 */
#include "QVData/QVDoc.h"

#include "QVData/CTitleListItem.h"
#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <random>
#include <string>

namespace {

using qvdata_test::TempFolder;

std::string Text(const UnicodeString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.GetLength(); ++i)
        out.push_back(s.GetAt(i) < 0x80 ? static_cast<char>(s.GetAt(i)) : '?');
    return out;
}

// Items: space, ".", word, word, "."
const char* const kPunctuatedTitle = R"(
version 3
name "Punctuated"
name2 "Second name"
language "French"
target "English"
intro "An introduction"
segment "one"
space
punct "."
word "alpha" meaning "first" sound 11
word "beta" meaning "second" sound 12
punct "."
)";

// Three segments of words; segment 1 has three words.
const char* const kThreeSegments = R"(
version 3
language "English"
target "English"
segment "first"
word "a0"
space
word "a1"
punct "."
segment "second"
space
word "b0"
space
word "b1"
space
word "b2"
punct "."
segment "third"
word "c0"
)";

TEST(QVDocOpen, FirstAndLastValidItemsAreTheFirstAndLastWords)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("P.QV6", kPunctuatedTitle));
    EXPECT_TRUE(doc.IsTitleOpen());
    EXPECT_EQ(doc.GetVersion(), 3);
    // Items 0 and 1 are a space and a full stop, so the first word is item 2; the closing full
    // stop is item 4, so the last word is 3. Opening puts the current word on the first one.
    EXPECT_EQ(doc.GetFirstValidItem(), 2);
    EXPECT_EQ(doc.GetLastValidItem(), 3);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 2);
    EXPECT_EQ(doc.GetLastSegment(), 0);
    EXPECT_EQ(doc.GetRangeFirstSegment(), 0);
    EXPECT_EQ(doc.GetRangeLastSegment(), 0);
    EXPECT_EQ(doc.GetTitleLanguage(), 4);
    EXPECT_EQ(doc.GetTargetLanguage(), 3);
    EXPECT_NE(doc.GetConversion(), nullptr);
    EXPECT_EQ(doc.GetTitlePath(), folder / "P.QV6");
    UnicodeString text;
    doc.GetWordText(doc.GetCurrentItem().mItem, text);
    EXPECT_EQ(Text(text), "alpha");
}

TEST(QVDocOpen, ATitleOfOneWord)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(
        folder.WriteTitle("One.QV6", "language \"English\"\ntarget \"English\"\nsegment\nsegment\nword \"solo\"\n"));
    EXPECT_EQ(doc.GetFirstValidItem(), 0);
    EXPECT_EQ(doc.GetLastValidItem(), 0);
    // The first of the two segment lines gets no items before the next begins, yet it counts: the
    // word lies in segment 1 although it is item 0.
    EXPECT_EQ(doc.GetLastSegment(), 1);
    EXPECT_EQ(doc.GetRangeLastSegment(), 1);
}

TEST(QVDocOpen, VersionOneTitlesReadEightBitText)
{
    TempFolder folder;
    QVDoc doc;
    // The second word's negative reference carries its text in the number itself: 4407873 is
    // 0x434241, whose bytes from the lowest up are 0x41, 0x42 and 0x43, read below as "ABC".
    doc.Open(folder.WriteTitle("V1.QV4", R"(
version 1
language "English"
target "English"
word "caf\xE9" meaning "coffee"
word ref:-4407873
)"));
    EXPECT_EQ(doc.GetVersion(), 1);
    EXPECT_EQ(doc.GetHeaderStrings()[9], -1);
    UnicodeString text;
    doc.GetWordText(0, text);
    // The length is asserted first because GetAt(3) needs a fourth unit. The unit is compared
    // directly, since Text would turn 0xE9 into '?'.
    ASSERT_EQ(text.GetLength(), 4u);
    EXPECT_EQ(text.GetAt(3), 0xE9);
    doc.GetWordText(1, text);
    EXPECT_EQ(Text(text), "ABC");
}

TEST(QVDocOpen, OpeningAgainClosesThePreviousTitle)
{
    TempFolder folder;
    const std::string first = folder.WriteTitle("A.QV6", kThreeSegments);
    const std::string second = folder.WriteTitle("B.QV6", kPunctuatedTitle);
    QVDoc doc;
    doc.Open(first);
    ASSERT_TRUE(doc.GoToNextWord());
    // No Close comes in between. The two titles start at different words, item 2 here and item 0
    // in the first, so a current word kept from the earlier title shows when the first is opened
    // again.
    doc.Open(second);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 2);
    EXPECT_EQ(doc.GetTitleLanguage(), 4);
    UnicodeString text;
    doc.GetWordText(3, text);
    EXPECT_EQ(Text(text), "beta");
    doc.Open(first);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 0);
    EXPECT_EQ(doc.GetTitleLanguage(), 3);
}

TEST(QVDocOpen, CloseKeepsTheNumbersButNotTheFile)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("A.QV6", kThreeSegments));
    doc.Close();
    EXPECT_FALSE(doc.IsTitleOpen());
    // The title language goes back to -1, while the target language, last word and current item
    // keep their numbers, so none of these three tells whether a title is open. IsTitleOpen does,
    // and reading a word throws.
    EXPECT_EQ(doc.GetTitleLanguage(), -1);
    EXPECT_EQ(doc.GetTargetLanguage(), 3);
    EXPECT_EQ(doc.GetLastValidItem(), 11);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 0);
    EXPECT_THROW(doc.CheckCurrentItem(), qvdoc_current_word_error);
    UnicodeString text;
    EXPECT_THROW(doc.GetWordText(0, text), qvdoc_current_word_error);
}

// Damaged files: every one fails to open with a qvdoc_error and leaves the document closed.
TEST(QVDocOpen, DamagedFilesFailToOpen)
{
    TempFolder folder;
    const std::vector<uint8_t> good = titlewriter::WriteTitle(titlewriter::ParseDescription(kThreeSegments));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"zero length", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 68)});
    cases.push_back(
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size()) / 2)});
    std::mt19937 random(1234);
    std::vector<uint8_t> noise(4000);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    cases.push_back({"random bytes", noise});
    // Well-formed files can fail too: this one has no items, and the next has three, a space, a
    // full stop and a space, but no word that could become current.
    std::vector<uint8_t> noItems = titlewriter::WriteTitle(titlewriter::ParseDescription("language \"English\"\n"));
    cases.push_back({"no items", noItems});
    std::vector<uint8_t> noWords = titlewriter::WriteTitle(
        titlewriter::ParseDescription("language \"English\"\ntarget \"English\"\nspace\npunct \".\"\nspace\n"));
    cases.push_back({"no words", noWords});

    for (const auto& [name, bytes] : cases) {
        // Each case has its own document, which first fails on the bad bytes and then opens the
        // good title, so a failed Open that left it unusable would show.
        QVDoc doc;
        const std::string path = folder.WriteBytes("Bad.QV6", bytes);
        EXPECT_THROW(doc.Open(path), qvdoc_error) << name;
        EXPECT_FALSE(doc.IsTitleOpen()) << name;
        // The document still opens a good title afterwards.
        doc.Open(folder.WriteBytes("Good.QV6", good));
        EXPECT_EQ(doc.GetCurrentItem().mItem, 0) << name;
    }
}

// A title without a word fails to open with the current-word error, whether it has one item or
// several: no item that is not a word becomes the current word.
TEST(QVDocOpen, ATitleWithoutWordsFailsWithTheCurrentWordError)
{
    const struct {
        const char* name;
        const char* items;
    } cases[] = {
        {"only punctuation", "punct \".\"\n"},
        {"only a space", "space\n"},
        {"only a value", "value 3\n"},
        {"punctuation and spaces", "space\npunct \".\"\nspace\n"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        QVDoc doc;
        const std::string path =
            folder.WriteTitle("N.QV6", std::string("language \"English\"\ntarget \"English\"\n") + c.items);
        EXPECT_THROW(doc.Open(path), qvdoc_current_word_error) << c.name;
        EXPECT_FALSE(doc.IsTitleOpen()) << c.name;
    }
}

TEST(QVDocOpen, AMissingFileNamesItsPath)
{
    TempFolder folder;
    QVDoc doc;
    try {
        doc.Open(folder / "Missing.QV6");
        FAIL();
    } catch (const qvdoc_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not open file " + folder / "Missing.QV6");
    }
}

TEST(QVDocOpen, ATitleWhoseLanguageHasNoConversionFailsClearly)
{
    TempFolder folder;
    QVDoc doc;
    const std::string path = folder.WriteTitle("X.QV6", "language \"Klingon\"\ntarget \"English\"\nword \"a\"\n");
    try {
        doc.Open(path);
        // qvdoc_current_word_error is also a qvdoc_error, so its handler must come first; after
        // the general one it would never be reached, and the wrong kind of error would pass on to
        // the text check.
        FAIL();
    } catch (const qvdoc_current_word_error&) {
        FAIL() << "a state error instead of the conversion error";
    } catch (const qvdoc_error& e) {
        EXPECT_NE(std::string(e.what()).find("No text conversion"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(doc.IsTitleOpen());
}

TEST(QVDocOpen, ItemReadsOutsideTheTableFailWithoutHarm)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("A.QV6", kThreeSegments));
    ItemRecord record;
    // A marker value: the title has items 0 to 11, so 77 can only still be there if the failed
    // reads below did not write to the record.
    record.mItem = 77;
    EXPECT_THROW(doc.ExtractItem(-1, record), qvdoc_error);
    EXPECT_THROW(doc.ExtractItem(12, record), qvdoc_error);
    EXPECT_EQ(record.mItem, 77);  // a failed read leaves the record as it was
    EXPECT_THROW(doc.GetTheItemType(1000), qvdoc_error);
    EXPECT_THROW(doc.SetCurrentItem(1000), qvdoc_error);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 0);
    EXPECT_THROW(doc.GetItemTypeChecked(12), qvdoc_current_word_error);
    EXPECT_THROW(doc.GetItemTypeChecked(-2), qvdoc_current_word_error);
    try {
        doc.ExtractItem(99, record);
    } catch (const qvdoc_error& e) {
        EXPECT_STREQ(e.what(), "ExtractItem failed!");
    }
    try {
        doc.GetTheItemType(99);
    } catch (const qvdoc_error& e) {
        EXPECT_STREQ(e.what(), "QVDoc::GetTheItemType failed!");
    }
    // The item table still reads after the bad requests.
    UnicodeString text;
    doc.GetWordText(11, text);
    EXPECT_EQ(Text(text), "c0");
}

TEST(QVDocOpen, AnItemRecordLongerThanTheReadersAreaIsRefused)
{
    TempFolder folder;
    std::string description = "language \"English\"\ntarget \"English\"\nword \"a\"\nraw 9";
    for (int i = 0; i < 120; ++i)
        description += " 00";
    description += "\nword \"b\"\n";
    QVDoc doc;
    doc.Open(folder.WriteTitle("Long.QV6", description));
    ItemRecord record;
    EXPECT_THROW(doc.ExtractItem(1, record), qvdoc_error);
    // Only the full read is refused: the type is still given, and since it is not a word the walk
    // steps over the item, from 0 to 2.
    EXPECT_EQ(doc.GetTheItemType(1), 9);
    EXPECT_TRUE(doc.GoToNextWord());
    EXPECT_EQ(doc.GetCurrentItem().mItem, 2);
}

TEST(QVDocNavigation, WordsAndSegments)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("A.QV6", kThreeSegments));
    // Items: 0 a0, 1 sp, 2 a1, 3 ., 4 sp, 5 b0, 6 sp, 7 b1, 8 sp, 9 b2, 10 ., 11 c0
    EXPECT_EQ(doc.GetLastValidItem(), 11);
    // FindNextWord and FindPreviousWord move the number passed to them and not the document's
    // current word, which is still item 0 when GoToPreviousWord fails further down.
    int32_t item = 0;
    EXPECT_TRUE(doc.FindNextWord(item));
    EXPECT_EQ(item, 2);
    EXPECT_TRUE(doc.FindNextWord(item));
    EXPECT_EQ(item, 5);
    item = 11;
    // After the failed search the number still serves as a starting point: the step back from 11
    // gives 9, past the full stop at 10.
    EXPECT_FALSE(doc.FindNextWord(item));
    EXPECT_TRUE(doc.FindPreviousWord(item));
    EXPECT_EQ(item, 9);
    item = 0;
    EXPECT_FALSE(doc.FindPreviousWord(item));

    EXPECT_FALSE(doc.GoToPreviousWord());
    // Moving forward lands on a segment's first word, not its first item: segment 1 starts with
    // the space at 4, so the current word becomes 5.
    EXPECT_TRUE(doc.GoToNextSegment());
    EXPECT_EQ(doc.GetCurrentItem().mItem, 5);
    EXPECT_TRUE(doc.GoToNextSegment());
    EXPECT_EQ(doc.GetCurrentItem().mItem, 11);
    EXPECT_FALSE(doc.GoToNextSegment());
    // Back from the first word of a segment: the last word of the previous one.
    doc.SetCurrentItem(5);
    EXPECT_TRUE(doc.GoToPreviousSegment());
    EXPECT_EQ(doc.GetCurrentItem().mItem, 2);
    EXPECT_FALSE(doc.GoToPreviousSegment());
    doc.GoToSegment(1);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 5);
    EXPECT_TRUE(doc.GoToNextWord());
    EXPECT_EQ(doc.GetCurrentItem().mItem, 7);
}

TEST(QVDocNavigation, GoToASegmentWithoutWords)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("W.QV6", R"(
language "English"
target "English"
segment
word "a"
segment
punct "-"
segment
word "b"
segment
punct "!"
)"));
    // Items: 0 a, 1 -, 2 b, 3 !
    doc.GoToSegment(1);
    EXPECT_EQ(doc.GetCurrentItem().mItem, 2);  // the item after the segment
    doc.SetCurrentItem(0);
    // Two failures are told apart: segment 3 exists but holds only item 3, the last, so there is
    // no item 4 to go to; segment 4 is past the last segment itself.
    EXPECT_THROW(doc.GoToSegment(3), qvdoc_current_word_error);  // after it lies no item at all
    EXPECT_THROW(doc.GoToSegment(4), qvdoc_segment_error);
}

TEST(QVDocTitleInfo, FillsTheCatalogEntryAndClosesTheFile)
{
    TempFolder folder;
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = folder.WriteTitle("P.QV6", kPunctuatedTitle);
    ASSERT_TRUE(doc.ReadTitleInfo(entry));
    EXPECT_FALSE(doc.IsTitleOpen());
    EXPECT_EQ(Text(entry.mName), "Punctuated");
    EXPECT_EQ(Text(entry.mSecondName), "Second name");
    EXPECT_EQ(entry.TitleLanguage, 4);
    EXPECT_EQ(entry.TargetLanguage, 3);
    EXPECT_EQ(entry.TitleVersion, 3);

    CTitleListItem again;
    again.mPath = entry.mPath;
    UnicodeString intro;
    ASSERT_TRUE(doc.ReadTitleInfoAndIntro(again, intro));
    EXPECT_EQ(Text(intro), "An introduction");
    EXPECT_FALSE(doc.IsTitleOpen());
}

TEST(QVDocTitleInfo, ABadTitleNeverStopsTheNext)
{
    TempFolder folder;
    QVDoc doc;
    std::string longName(300, 'n');  // 600 bytes: more than the name buffer holds
    const struct {
        const char* name;
        std::string path;
    } bad[] = {
        {"missing", folder / "Missing.QV6"},
        {"unknown language", folder.WriteTitle("U.QV6", "language \"Klingon\"\ntarget \"English\"\nword \"a\"\n")},
        {"name too long", folder.WriteTitle("L.QV6", "language \"English\"\ntarget \"English\"\nname \"" + longName +
                                                         "\"\nword \"a\"\n")},
        {"random bytes", folder.WriteBytes("R.QV6", std::vector<uint8_t>(200, 0x5A))},
    };
    const std::string good = folder.WriteTitle("G.QV6", kPunctuatedTitle);
    // One document takes the bad titles in turn, with a good one after each. Anything left from
    // the failure, such as an open file, would spoil the next read.
    for (const auto& b : bad) {
        CTitleListItem entry;
        entry.mPath = b.path;
        EXPECT_FALSE(doc.ReadTitleInfo(entry)) << b.name;
        EXPECT_FALSE(doc.IsTitleOpen()) << b.name;
        CTitleListItem next;
        next.mPath = good;
        EXPECT_TRUE(doc.ReadTitleInfo(next)) << b.name;
        EXPECT_EQ(Text(next.mName), "Punctuated") << b.name;
    }
}

// A title cut short anywhere fails whole: the catalog skips it, opening it throws, and the
// document is left closed for the next title.
TEST(QVDocTitleInfo, ATitleCutShortAnywhereFails)
{
    TempFolder folder;
    const std::string good = folder.WriteTitle("G.QV6", kPunctuatedTitle);
    const std::vector<uint8_t> whole = qvdata_test::ReadBytes(good);
    QVDoc doc;
    // Cuts run from an empty file to one that lacks just its last byte, so even the smallest loss
    // must be noticed. The scan returns false where Open throws, and the message is the one for a
    // missing file.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string path = folder.WriteBytes("C.QV6", {whole.begin(), whole.begin() + cut});
        CTitleListItem entry;
        entry.mPath = path;
        EXPECT_FALSE(doc.ReadTitleInfo(entry)) << "cut at " << cut;
        EXPECT_FALSE(doc.IsTitleOpen()) << "cut at " << cut;
        try {
            doc.Open(path);
            ADD_FAILURE() << "opened a title cut at " << cut;
        } catch (const qvdoc_error& error) {
            EXPECT_EQ(std::string(error.what()), "Could not open file " + path) << "cut at " << cut;
        }
        EXPECT_FALSE(doc.IsTitleOpen()) << "cut at " << cut;
    }
    CTitleListItem entry;
    entry.mPath = good;
    ASSERT_TRUE(doc.ReadTitleInfo(entry));
    EXPECT_EQ(Text(entry.mName), "Punctuated");
}

// What the catalog reads of a title is what opening it shows, and one document reading titles of
// different versions in turn gives each the facts a fresh document gives it.
TEST(QVDocTitleInfo, TheCatalogsFactsAreThoseOfTheOpenTitle)
{
    TempFolder folder;
    const std::string titles[] = {
        folder.WriteTitle("P.QV6", kPunctuatedTitle),
        folder.WriteTitle("E.QV4", "version 1\nname \"Eight\"\nname2 \"Bit\"\nlanguage \"English\"\n"
                                   "target \"English\"\nintro \"Old\"\nword \"a\"\n"),
        folder.WriteTitle("T.QV6", kThreeSegments),
    };
    struct Facts {
        std::string name, secondName, intro;
        int32_t titleLanguage, targetLanguage, version;
        bool operator==(const Facts&) const = default;
    };
    auto scan = [](QVDoc& doc, const std::string& path) {
        CTitleListItem entry;
        entry.mPath = path;
        UnicodeString intro;
        EXPECT_TRUE(doc.ReadTitleInfoAndIntro(entry, intro)) << path;
        return Facts{Text(entry.mName),   Text(entry.mSecondName), Text(intro),
                     entry.TitleLanguage, entry.TargetLanguage,    entry.TitleVersion};
    };
    std::vector<Facts> fresh;
    for (const std::string& path : titles) {
        QVDoc scanner;
        fresh.push_back(scan(scanner, path));
        QVDoc doc;
        doc.Open(path);
        UnicodeString name, secondName, intro;
        // Header strings 1, 2 and 8 lead to the name, the second name and the intro in the pool;
        // they are read here through the open title to compare with the scan.
        doc.GetPoolString(doc.GetHeaderStrings()[1], name);
        doc.GetPoolString(doc.GetHeaderStrings()[2], secondName);
        doc.GetPoolString(doc.GetHeaderStrings()[8], intro);
        EXPECT_EQ(fresh.back(), (Facts{Text(name), Text(secondName), Text(intro), doc.GetTitleLanguage(),
                                       doc.GetTargetLanguage(), doc.GetVersion()}))
            << path;
    }
    // Matching alone would pass if the scan and the open title were wrong in the same way, so the
    // version 1 title is also checked against fixed values.
    EXPECT_EQ(fresh[1].name, "Eight");
    EXPECT_EQ(fresh[1].version, 1);
    // The version 1 title sits between two of version 3. The last, kThreeSegments, gives no names
    // and no intro, so text left over from "Eight" and "Old" would show there; the second round
    // lets the first title follow another too.
    QVDoc shared;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(titles); ++i)
            EXPECT_EQ(scan(shared, titles[i]), fresh[i]) << titles[i];
}

// The names lie in the string pool, which follows the words: the more words, the further the pool
// from the start that opening reads. A pool within that start, one running past its end and one
// wholly beyond it all give the names, as the open title does.
TEST(QVDocTitleInfo, TheNamesAreReadWhereverThePoolLies)
{
    constexpr int32_t kStartRead = 8192;
    TempFolder folder;
    enum Place { kWithin, kAcross, kBeyond };
    // The map keeps the first title found for each place, since emplace does not replace an entry,
    // and the loop stops once three are there. Seven more words per try move the pool in small
    // steps, so that one is found which straddles the limit.
    std::map<Place, std::string> titles;
    for (int words = 1; titles.size() < 3 && words < 2000; words += 7) {
        std::string description = "version 3\nname \"Far name\"\nname2 \"Second far\"\n"
                                  "language \"French\"\ntarget \"English\"\n";
        for (int i = 0; i < words; ++i)
            description += "word \"w" + std::to_string(i) + "\"\n";
        const std::string path = folder.WriteTitle("W" + std::to_string(words) + ".QV6", description);
        const std::vector<uint8_t> bytes = qvdata_test::ReadBytes(path);
        const int32_t pool = qvdata_test::GetInt32BE(bytes, 16);  // the offset of table 3
        ASSERT_GT(pool, 0);
        // The pool is read as two blocks, each led by its own big-endian length of four bytes.
        // With pool 1000 and a first length of 40, data is 1044; a second length of 200 puts end
        // at 1248, which counts as kWithin.
        const int32_t data = pool + 4 + qvdata_test::GetInt32BE(bytes, static_cast<size_t>(pool));
        const int32_t end = data + 4 + qvdata_test::GetInt32BE(bytes, static_cast<size_t>(data));
        // A pool at 8000 that ends at 8300 is kAcross. A pool at 8192 is already kBeyond, because
        // the start that opening reads covers bytes 0 to 8191.
        const Place place = end <= kStartRead ? kWithin : pool < kStartRead ? kAcross : kBeyond;
        titles.emplace(place, path);
    }
    ASSERT_EQ(titles.size(), 3u);
    QVDoc doc;
    for (const auto& [place, path] : titles) {
        CTitleListItem entry;
        entry.mPath = path;
        ASSERT_TRUE(doc.ReadTitleInfo(entry)) << path;
        EXPECT_EQ(Text(entry.mName), "Far name") << path;
        EXPECT_EQ(Text(entry.mSecondName), "Second far") << path;
        EXPECT_EQ(entry.TitleLanguage, 4) << path;
        EXPECT_EQ(entry.TargetLanguage, 3) << path;
        QVDoc open;
        open.Open(path);
        UnicodeString name;
        open.GetPoolString(open.GetHeaderStrings()[1], name);
        EXPECT_EQ(Text(name), "Far name") << path;
    }
}

// The catalog's size and time of a title come from the one look its open took at the file.
TEST(QVDocTitleInfo, GivesTheSizeAndTimeOfTheFileItRead)
{
    TempFolder folder;
    const std::string path = folder.WriteTitle("P.QV6", kPunctuatedTitle);
    // The first entry is the access time and the second the modification time. A fixed past second
    // differs from the moment of writing, so a scan that gave the current time would fail.
    const struct timespec times[2] = {{1300000000, 0}, {1300000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = path;
    std::optional<RawFileStatus> status;
    ASSERT_TRUE(doc.ReadTitleInfo(entry, &status));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->size, static_cast<int64_t>(qvdata_test::ReadBytes(path).size()));
    EXPECT_EQ(status->modified, 1300000000);
    // A file that does not open tells nothing, whatever an earlier read told.
    entry.mPath = folder / "Missing.QV6";
    // The optional still holds the values of the first scan here, so the failed one has to clear
    // it.
    EXPECT_FALSE(doc.ReadTitleInfo(entry, &status));
    EXPECT_FALSE(status.has_value());
}

// Titles whose language is drawn with the system font in place of its own: the catalog shows the
// name that the other language's font can draw.
TEST(QVDocTitleInfo, ANameThatAFallbackFontCannotShowIsReplaced)
{
    TempFolder folder;
    const std::string hebrew =
        folder.WriteTitle("H.QV6", "language \"Hebrew\"\ntarget \"English\"\n"
                                   "name \"\\u05E9\\u05DC\\u05D5\\u05DD\"\nname2 \"Peace\"\nword \"a\"\n");
    const std::string english =
        folder.WriteTitle("E.QV6", "language \"English\"\ntarget \"Hebrew\"\n"
                                   "name \"Peace\"\nname2 \"\\u05E9\\u05DC\\u05D5\\u05DD\"\nword \"a\"\n");
    // The conversion list is process-wide, so trying other fonts means taking down the existing
    // one and building a new one from the provider below.
    DestroyDefaultConversionList();
    {
        FakeFontProvider fonts;  // without the Hebrew script's face
        fonts.AddFace("Arial", {ANSI_CHARSET, EASTEUROPE_CHARSET});
        fonts.AddFace("System", {ANSI_CHARSET});
        fonts.SetDefaultFace("System");
        platform::SetFontProvider(&fonts);
        DefaultConversionList::InitializeList(10, 0x1FFFFF, 0);
        // 13 is Hebrew. The checks below mean something only if its conversion fell back to
        // another font, so this is asserted first.
        ASSERT_TRUE(FindConversionByLanguage(13)->IsFallback());
        {
            QVDoc doc;
            CTitleListItem entry;
            entry.mPath = hebrew;
            ASSERT_TRUE(doc.ReadTitleInfo(entry));
            // Here the name is the Hebrew one and gives way to the second; in the other title it
            // is the second that gives way to the name. Both entries end with "Peace" twice.
            EXPECT_EQ(Text(entry.mName), "Peace");
            EXPECT_EQ(Text(entry.mSecondName), "Peace");
            entry.mPath = english;
            ASSERT_TRUE(doc.ReadTitleInfo(entry));
            EXPECT_EQ(Text(entry.mName), "Peace");
            EXPECT_EQ(Text(entry.mSecondName), "Peace");
        }
        // The list goes while the local fonts it was built from still exist; they end with this
        // block.
        DestroyDefaultConversionList();
    }
    // These fonts are static because the rebuilt list stays in place after this test has returned.
    static FakeFontProvider allFaces;
    qvdata_test::BuildConversionList(allFaces);
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = hebrew;
    ASSERT_TRUE(doc.ReadTitleInfo(entry));
    EXPECT_EQ(entry.mName.GetLength(), 4u);
    EXPECT_EQ(Text(entry.mSecondName), "Peace");
}

TEST(QVDocTitleInfo, AnEightBitTitleWithoutAConversionForItsLanguagePair)
{
    TempFolder folder;
    // No conversion serves Hebrew titles stored as 8-bit text for English speakers.
    const std::string path = folder.WriteTitle("H.QV4", "version 1\nlanguage \"Hebrew\"\ntarget \"English\"\n"
                                                        "name \"n\"\nword \"a\"\n");
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = path;
    EXPECT_FALSE(doc.ReadTitleInfo(entry));
    EXPECT_THROW(doc.Open(path), qvdoc_error);
    EXPECT_FALSE(doc.IsTitleOpen());
    // The same languages in a UTF-16 title open.
    doc.Open(folder.WriteTitle("H.QV6", "language \"Hebrew\"\ntarget \"English\"\nword \"a\"\n"));
    EXPECT_EQ(doc.GetTitleLanguage(), 13);
}

TEST(QVDocTitleInfo, AnOpenTitleIsLeftAlone)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("A.QV6", kThreeSegments));
    CTitleListItem entry;
    entry.mPath = folder.WriteTitle("P.QV6", kPunctuatedTitle);
    // A scan refuses while a title is open. Item 11, read below, exists only in the open title,
    // since the other has items 0 to 4, so reading it proves that the file was not swapped.
    EXPECT_FALSE(doc.ReadTitleInfo(entry));
    EXPECT_TRUE(doc.IsTitleOpen());
    UnicodeString text;
    doc.GetWordText(11, text);
    EXPECT_EQ(Text(text), "c0");
}

TEST(DemoTitle, TheProgramFoldersDemoTitleOpens)
{
    const std::string path = std::string(MT_PROGRAM_DIR) + "/FE01DEMO.QV6";
    QVDoc doc;
    CTitleListItem entry;
    entry.mPath = path;
    ASSERT_TRUE(doc.ReadTitleInfo(entry)) << path;
    EXPECT_EQ(entry.TitleLanguage, 4);
    EXPECT_EQ(entry.TargetLanguage, 3);
    EXPECT_EQ(entry.mName.GetLength(), 9u);  // "Au marché"
    doc.Open(path);
    // The count starts at 1 because GetFirstValidItem is a word already; each successful
    // FindNextWord moves item on and adds one, until it returns false after the last word.
    int words = 1;
    for (int32_t item = doc.GetFirstValidItem(); doc.FindNextWord(item);)
        ++words;
    EXPECT_EQ(words, 16);
    EXPECT_EQ(doc.GetLastSegment(), 2);
    UnicodeString text;
    doc.GetWordListEntryText(0, text);
    EXPECT_EQ(std::u16string(text.GetData(), text.GetLength()), u"[1-1]\tAu march\u00E9\tto the...market\u2029");
}

TEST(QVDocExceptions, TextsAndFamily)
{
    const qvdoc_current_word_error state = CurrentWordError();
    // The expected text holds a file name and line as plain literals, so a change to what
    // CurrentWordError reports, even of the line alone, has to be repeated here.
    EXPECT_EQ(std::string(state.what()), "Current word not valid!\nFile: QVData/QVDoc.h\nLine: 50");
    EXPECT_EQ(ErrorTextWithLocation("Boom", "x.h", 7), "Boom\nFile: x.h\nLine: 7");
    // The auto parameter keeps the exact type passed in, so throw raises that type and not a base
    // of it; which handler matches then depends on the class hierarchy alone.
    auto catchesAsError = [](auto thrown) {
        try {
            throw thrown;
        } catch (const qvdoc_error&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    auto catchesAsAssertion = [](auto thrown) {
        try {
            throw thrown;
        } catch (const qvdoc_assertion&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    EXPECT_TRUE(catchesAsError(qvdoc_segment_error("s")));
    EXPECT_TRUE(catchesAsError(state));
    EXPECT_TRUE(catchesAsAssertion(state));
    EXPECT_FALSE(catchesAsAssertion(qvdoc_segment_error("s")));
    EXPECT_FALSE(catchesAsAssertion(qvdoc_error("e")));
    static_assert(std::is_base_of_v<std::runtime_error, qvdoc_error>);
}

}  // namespace
