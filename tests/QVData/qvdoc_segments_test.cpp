/*
 * Checks how QVDoc divides a title's items into numbered segments and what it derives from them:
 * item ranges, translations, word offsets, texts, the segment range and sections. The fixture
 * opens a four-segment title afresh before each of its tests, and tests that need another
 * language, damaged bytes or more segments write a title of their own. Item ranges are half-open,
 * so an empty segment has equal start and end. The exclusion tests set style runs directly on the
 * open document and then read the same segments again.
 */
#include "QVData/QVDoc.h"

#include "QVData/StyleRunList.h"
#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qvdata_test::TempFolder;

std::u16string Units(const UnicodeString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// Items: 0 ".", 1 "Hello", 2 sp, 3 "world", 4 "again", 5 "!" | 6 para, 7 "Ctrl", 8 sp, 9 "end",
// 10 other "~" | (empty segment) | 11 sp
const char* const kSegments = R"(
version 3
language "English"
target "English"
segment "Hello world again!"
punct "."
word "Hello"
space
word "world"
word "again"
punct "!"
segment "Second"
para
word "Ctrl"
space
word "end"
other "~"
segment none
segment "last"
space
)";

class SegmentsTest : public ::testing::Test {
protected:
    void SetUp() override { mDoc.Open(mFolder.WriteTitle("S.QV6", kSegments)); }

    // The folder is declared before the document so that the document, destroyed first, is gone
    // before the folder that holds its file.
    TempFolder mFolder;
    QVDoc mDoc;
};

TEST_F(SegmentsTest, RangesTranslationsAndOffsets)
{
    int32_t first = -1;
    int32_t end = -1;
    mDoc.GetSegmentStartEnd(1, first, end);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(end, 11);
    // Segment 2 is the one without items: it starts where segment 3 starts, at item 11, and also
    // ends there.
    mDoc.GetSegmentStartEnd(2, first, end);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(end, 11);
    EXPECT_THROW(mDoc.GetSegmentStartEnd(4, first, end), qvdoc_segment_error);
    try {
        mDoc.GetSegmentStartEnd(-1, first, end);
    } catch (const qvdoc_segment_error& e) {
        EXPECT_STREQ(e.what(), "GetSegmentStartEnd failed!");
    }

    UnicodeString s;
    mDoc.GetTheSegmentTranslation(1, s);
    EXPECT_EQ(Units(s), u"Second");
    mDoc.GetTheSegmentTranslation(2, s);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_THROW(mDoc.GetTheSegmentTranslation(9, s), qvdoc_segment_error);

    // Offsets count only words within the segment. Item 4 follows "Hello" (0) and "world" (1), so
    // its offset is 2; item 9 follows "Ctrl" (0), so its offset is 1.
    EXPECT_EQ(mDoc.GetSegmentOfWord(9), 1);
    EXPECT_EQ(mDoc.GetWordOffsetOfItem(1), 0);  // punctuation before the first word
    EXPECT_EQ(mDoc.GetWordOffsetOfItem(4), 2);
    EXPECT_EQ(mDoc.GetWordOffsetOfItem(9), 1);

    // The reverse lookup: segment 0 and offset 2 lead back to item 4. Segment 0 has three words,
    // so offset 3 is already out of range, and segment 2 has no word for even offset 0 to name.
    EXPECT_EQ(mDoc.GetWordFromSegmentAndOffset(0, 0), 1);
    EXPECT_EQ(mDoc.GetWordFromSegmentAndOffset(0, 2), 4);
    EXPECT_EQ(mDoc.GetWordFromSegmentAndOffset(1, 1), 9);
    EXPECT_THROW(mDoc.GetWordFromSegmentAndOffset(0, 3), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.GetWordFromSegmentAndOffset(0, -1), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.GetWordFromSegmentAndOffset(-1, 0), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.GetWordFromSegmentAndOffset(2, 0), qvdoc_current_word_error);
    EXPECT_EQ(mDoc.CountWordsInSegment(0, {}), 3);
    EXPECT_EQ(mDoc.CountWordsInSegment(2, {}), 0);
}

TEST_F(SegmentsTest, SegmentTexts)
{
    UnicodeString s;
    mDoc.GetSegmentText(0, s);
    EXPECT_EQ(Units(s), u".Hello world again!");  // words stored without a space get a blank
    mDoc.GetSegmentText(1, s);
    EXPECT_EQ(Units(s), u"Ctrl end~");  // the paragraph break's blank is trimmed
    // With 1 as the third argument the leading paragraph break stays in the text as U+2029; with 0
    // the text begins at "Ctrl".
    mDoc.BuildSegmentText(1, -1, 1, false, false, s);
    EXPECT_EQ(Units(s), u"\u2029Ctrl end~");
    mDoc.BuildSegmentText(1, -1, 0, false, false, s);
    EXPECT_EQ(Units(s), u"Ctrl end~");
    // The marked word keeps its length: the five letters of "world" become five asterisks, and the
    // blank supplied before "again" is still there.
    mDoc.GetSegmentTextMarkingWord(3, false, s);
    EXPECT_EQ(Units(s), u".Hello ***** again!");
    mDoc.GetSegmentText(2, s);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(SegmentRecords, ARecordWhoseItemsRunPastTheItemNumbersIsDamaged)
{
    TempFolder folder;
    const char* const description =
        "language \"English\"\ntarget \"English\"\nsegment\nword \"a\"\nsegment\nword \"b\"\n";
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
    // The segment table's file position is read from byte 20 of the title. Segment 1's record
    // begins 14 bytes into that table, with a four-byte first item followed by a two-byte item
    // count, both big-endian.
    const int32_t segmentTable = qvdata_test::GetInt32BE(bytes, 4 + 4 * 4);
    // Segment 1 starts at 2147483647 - 5 and holds 100 items; nothing may add them up.
    qvdata_test::SetInt32BE(bytes, static_cast<size_t>(segmentTable) + 4 + 10, INT32_MAX - 5);
    bytes[static_cast<size_t>(segmentTable) + 4 + 14] = 0;
    bytes[static_cast<size_t>(segmentTable) + 4 + 15] = 100;
    QVDoc doc;
    doc.Open(folder.WriteBytes("D.QV6", bytes));
    int32_t first = 0;
    int32_t end = 0;
    EXPECT_THROW(doc.GetSegmentStartEnd(1, first, end), qvdoc_segment_error);
    UnicodeString text;
    EXPECT_THROW(doc.GetSegmentText(1, text), qvdoc_segment_error);
    EXPECT_THROW(doc.GetWordFromSegmentAndOffset(1, 0), qvdoc_segment_error);
    // The damage is confined to one record: segment 0 still gives its text.
    doc.GetSegmentText(0, text);
    EXPECT_EQ(Units(text), u"a");
}

TEST_F(SegmentsTest, SegmentRange)
{
    // The last segment is that of the last word, segment 1.
    EXPECT_EQ(mDoc.GetLastSegment(), 1);
    EXPECT_EQ(mDoc.GetRangeLastSegment(), 1);
    mDoc.SetSegmentRange(1, 1);
    EXPECT_EQ(mDoc.GetRangeFirstSegment(), 1);
    EXPECT_EQ(mDoc.GetRangeLastSegment(), 1);
    // Each rejected call must leave the range at (1, 1). The four calls try a start past the end,
    // a reversed pair, a negative start and an end beyond the last segment that has a word,
    // although the title has segments 2 and 3.
    EXPECT_THROW(mDoc.SetSegmentRange(3, 2), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.SetSegmentRange(1, 0), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.SetSegmentRange(-1, 1), qvdoc_current_word_error);
    EXPECT_THROW(mDoc.SetSegmentRange(0, 2), qvdoc_current_word_error);
    EXPECT_EQ(mDoc.GetRangeFirstSegment(), 1);
    EXPECT_EQ(mDoc.GetRangeLastSegment(), 1);
    mDoc.SetSegmentRange(0, 1);
    EXPECT_EQ(mDoc.GetRangeFirstSegment(), 0);
    mDoc.Close();
    // Without an open title even a range that was valid a moment ago is refused.
    EXPECT_THROW(mDoc.SetSegmentRange(0, 1), qvdoc_current_word_error);
}

TEST_F(SegmentsTest, WordStylesExcludeWordsAndEndSegmentTexts)
{
    // A title link over "world" and a run over "again" marked to stay out of games.
    std::vector<StyleRun> runs(2, StyleRun(0, 0));
    runs[0].mStart = 3;
    runs[0].mEnd = 4;
    runs[0].mPrimitives = {u"title_link"};
    runs[1].mStart = 7;
    runs[1].mEnd = 8;
    runs[1].mPrimitives = {u"bold"};
    mDoc.SetStyleRuns(runs);
    // Exclusion depends on the names passed in as well as on the run: the same word is excluded
    // for "title_link" but not for an empty list. One shared name is enough, as "bold" shows for
    // item 7.
    EXPECT_TRUE(mDoc.IsWordExcluded(3, {u"title_link"}));
    EXPECT_FALSE(mDoc.IsWordExcluded(3, {}));
    EXPECT_FALSE(mDoc.IsWordExcluded(4, {u"title_link"}));
    EXPECT_TRUE(mDoc.IsWordExcluded(7, {u"bold", u"red"}));
    EXPECT_EQ(mDoc.CountWordsInSegment(0, {u"title_link"}), 2);
    UnicodeString s;
    // The text ends before the excluded "world", and the space left at its end is trimmed.
    mDoc.GetSegmentText(0, s);
    EXPECT_EQ(Units(s), u".Hello");
    // With these arguments the linked word no longer ends the text, so the whole segment comes
    // out.
    mDoc.BuildSegmentText(0, -1, 2, true, false, s);
    EXPECT_EQ(Units(s), u".Hello world again!");
}

TEST_F(SegmentsTest, WordsMarkedOutOfGamesAndUnderlinedAreExcludedUnlessBlack)
{
    std::vector<StyleRun> runs(2, StyleRun(0, 0));
    runs[0].mStart = 1;
    runs[0].mEnd = 2;
    runs[0].mPrimitives = {u"no_word_games", u"underlined"};
    runs[1].mStart = 3;
    runs[1].mEnd = 5;
    runs[1].mPrimitives = {u"black", u"no_word_games", u"underlined"};
    mDoc.SetStyleRuns(runs);
    // The first run holds no style named in the list {red}, yet its word is excluded because it is
    // both "no_word_games" and "underlined". Adding "black", as in the second run, lifts that, and
    // an empty list excludes nothing.
    EXPECT_TRUE(mDoc.IsWordExcluded(1, {u"red"}));
    EXPECT_FALSE(mDoc.IsWordExcluded(3, {u"red"}));
    EXPECT_FALSE(mDoc.IsWordExcluded(1, {}));
    // The segment's first word is excluded, so its text is empty up to the punctuation.
    UnicodeString s;
    mDoc.GetSegmentText(0, s);
    EXPECT_EQ(Units(s), u".");
}

TEST(SegmentTexts, AFirstWordLinkedToATitleGivesAnEmptyText)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(
        folder.WriteTitle("L.QV6", "language \"English\"\ntarget \"English\"\nword \"See\"\nspace\nword \"more\"\n"));
    // The run covers item 0 alone, the word that opens the segment, so nothing precedes it that
    // could be kept.
    std::vector<StyleRun> runs(1, StyleRun(0, 1));
    runs[0].mPrimitives = {u"link", u"title_link"};
    doc.SetStyleRuns(runs);
    UnicodeString s;
    doc.GetSegmentText(0, s);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(SegmentTexts, MaskingAWordWithVowelMarks)
{
    TempFolder folder;
    QVDoc doc;
    // Four Hebrew letters with two points: six units.
    doc.Open(folder.WriteTitle("H.QV6", "language \"Hebrew\"\ntarget \"English\"\n"
                                        "word \"\\u05E9\\u05B8\\u05DC\\u05B9\\u05D5\\u05DD\" meaning \"peace\"\n"
                                        "punct \".\"\n"));
    UnicodeString s;
    // With true the two vowel points are not counted and four letters give four asterisks; with
    // false each of the six units gets one.
    doc.GetSegmentTextMarkingWord(0, true, s);
    EXPECT_EQ(Units(s), u"****.");
    doc.GetSegmentTextMarkingWord(0, false, s);
    EXPECT_EQ(Units(s), u"******.");
}

TEST_F(SegmentsTest, SectionBounds)
{
    struct Case {
        int32_t segment;
        int32_t start;
        int32_t next;
    };
    // With no section starts at all, every segment lies in (0, last segment).
    int32_t start = -1;
    int32_t next = -1;
    mDoc.GetSectionBounds(1, start, next);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(next, 1);

    // Thirteen segments; sections start at 0, 5 and 9.
    std::string description = "language \"English\"\ntarget \"English\"\n";
    for (int segment = 0; segment <= 12; ++segment)
        description += "segment\nword \"w" + std::to_string(segment) + "\"\n";
    description += "segstyle 0 section\nsegstyle 3 heading\nsegstyle 5 nosound section\nsegstyle 7 narrative\n"
                   "segstyle 9 section\n";
    QVDoc doc;
    doc.Open(mFolder.WriteTitleAndStyles("Sections.QV6", description));
    ASSERT_EQ(doc.GetLastSegment(), 12);
    // One segment may carry several styles; segment 5 has two, and the second makes it a section
    // start.
    ASSERT_EQ(doc.GetSegmentStyles().at(5), (StyleNameList{u"no_segment_sound", u"section_start"}));
    // The bounds are the nearest section start at or before the segment and the next start after
    // it. Segment 4 gives (0, 5), while segment 5 opens its own section and gives (5, 9). No
    // section starts after 9, so the last segment, 12, stands in as the bound, even for segment 12
    // itself.
    const Case cases[] = {
        {0, 0, 5}, {4, 0, 5}, {5, 5, 9}, {7, 5, 9}, {8, 5, 9}, {9, 9, 12}, {10, 9, 12}, {12, 9, 12},
    };
    for (const Case& c : cases) {
        doc.GetSectionBounds(c.segment, start, next);
        EXPECT_EQ(start, c.start) << c.segment;
        EXPECT_EQ(next, c.next) << c.segment;
    }
    // The answer depends on the given style names, and "section_start" counts wherever it stands
    // in the list.
    EXPECT_TRUE(mDoc.IsSectionStart({u"x", u"section_start"}));
    EXPECT_FALSE(mDoc.IsSectionStart({u"heading"}));
}

}  // namespace
