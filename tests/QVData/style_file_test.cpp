/*
 * Checks how the text of a style file becomes segment styles and word runs. The fixture installs a
 * test style sheet, writes each text as a UTF-16 file and lets StyleFile read it; Names and
 * Describe then turn the result into short strings that the tables of cases can compare. A file
 * consists of a version line, two header values, the announced numbers of segment and word lines,
 * and then those lines. The later tests cover skipped lines, sorting, comments, rejected files and
 * files that end early.
 */
#include "QVData/StyleFile.h"
#include "tests/QVData/StyleTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts unit by unit, which is enough for the plain ASCII text used in these tests.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Keeps the order of the list, so a comparison also checks how the names are sorted.
std::string Names(const StyleNameList& names)
{
    std::string text;
    for (const StyleName& name : names)
        text += (text.empty() ? "" : " ") + Narrow(name);
    return text;
}

// Writes a run as its half-open range, the aggregate in angle brackets, the primitives and the
// link text after an @. Empty parts are left out, so a run without any style is only its range.
std::string Describe(const StyleRun& run)
{
    std::string text = "[" + std::to_string(run.mStart) + "," + std::to_string(run.mEnd) + ")";
    if (!run.mAggregate.empty())
        text += " <" + Narrow(run.mAggregate) + ">";
    for (const StyleName& name : run.mPrimitives)
        text += " " + Narrow(name);
    if (!run.mLinkText.empty())
        text += " @" + Narrow(run.mLinkText);
    return text;
}

class StyleFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;

    // The style sheet has to be in place before a test body creates its first StyleFile.
    void SetUp() override { style_test::UseTestStyleSheet(); }

    // Each call overwrites the same TITLE.sty in the folder of the test.
    StyleFile Read(const std::string& text, style_test::Encoding encoding = style_test::Encoding::LittleEndian)
    {
        const std::string path = folder / "TITLE.sty";
        style_test::WriteUtf16(path, Widen(text), encoding);
        return StyleFile(path);
    }

    // A file with the given segment and word lines and counts that announce them all.
    StyleFile ReadLines(const std::vector<std::string>& segmentLines, const std::vector<std::string>& wordLines)
    {
        std::string text = "StyleFile 2\r\n11\r\n22\r\n" + std::to_string(segmentLines.size()) + "\r\n" +
                           std::to_string(wordLines.size()) + "\r\n";
        for (const std::string& line : segmentLines)
            text += line + "\r\n";
        for (const std::string& line : wordLines)
            text += line + "\r\n";
        return Read(text);
    }

    // Reads a file with this one segment line; "(none)" means that the line was skipped, while a
    // number with nothing after it means a segment without styles.
    std::string Segment(const std::string& line)
    {
        const StyleFile file = ReadLines({line}, {});
        if (file.mSegmentStyles.empty())
            return "(none)";
        return std::to_string(file.mSegmentStyles.begin()->first) + ": " + Names(file.mSegmentStyles.begin()->second);
    }

    // The same for a single word line, with no segment lines announced.
    std::string Word(const std::string& line)
    {
        const StyleFile file = ReadLines({}, {line});
        return file.mWordRuns.empty() ? "(none)" : Describe(file.mWordRuns.front());
    }
};

TEST_F(StyleFileTest, HeaderFields)
{
    const StyleFile file = ReadLines({}, {});
    EXPECT_EQ(file.mHeaderValue1, 11);
    EXPECT_EQ(file.mHeaderValue2, 22);
    EXPECT_EQ(file.mSegmentLineCount, 0);
    EXPECT_EQ(file.mWordLineCount, 0);
}

// The last number selects heading, subheading, narrative or comment for 1 to 4, and no such name
// for other values. The second, third and fourth numbers, when not zero, stand for
// no_segment_sound, no_segment_games and section_start, but some kinds leave names out: "6 0 1 1
// 2" gives only subheading. Lines with too few numbers or with something else in place of a number
// are skipped.
TEST_F(StyleFileTest, SegmentLines)
{
    struct Case {
        const char* line;
        const char* result;
    };
    const Case cases[] = {
        {"4 0 0 1 1", "4: heading"},
        {"4 1 1 1 1", "4: heading no_segment_sound"},
        {"5 1 1 1 3", "5: narrative no_segment_games no_segment_sound"},
        {"6 0 1 1 2", "6: subheading"},
        {"7 0 1 1 4", "7: comment section_start"},
        {"8 1 0 0 0", "8: no_segment_sound"},
        {"9 2 -1 7 9", "9: no_segment_games no_segment_sound section_start"},
        {"10 0 0 0 0", "10: "},
        {"3 1 1", "(none)"},
        {"x 1 1 1 1", "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segment(c.line), c.result) << c.line;
}

// Segment 2 keeps the heading from its first line and ignores the later narrative. The lines need
// not be in segment order.
TEST_F(StyleFileTest, FirstLineForASegmentWins)
{
    const StyleFile file = ReadLines({"2 0 0 0 1", "2 0 0 0 3", "1 0 0 0 4"}, {});
    ASSERT_EQ(file.mSegmentStyles.size(), 2u);
    EXPECT_EQ(Names(file.mSegmentStyles.at(2)), "heading");
    EXPECT_EQ(Names(file.mSegmentStyles.at(1)), "comment");
}

// The second and third numbers are the first and last position, both included, so 40 and 42 give
// [40,43). The eleventh selects the aggregate and link type: 2 to 5 are links and take the text
// that follows, 1 and 6 are the actor names. The first two cases differ only in the tenth number,
// and with 1 there the link loses its own bold. Since // starts a comment in link text too, the
// address ends at "https:".
TEST_F(StyleFileTest, WordLines)
{
    struct Case {
        const char* line;
        const char* result;
    };
    const Case cases[] = {
        {"0 40 42 0 0 1 0 0 3 0 2 Lesson Two", "[40,43) <link> bold title_link @Lesson Two"},
        {"0 40 42 0 0 1 0 0 3 1 2 Lesson Two", "[40,43) <link> title_link @Lesson Two"},
        {"0 1 1 1 1 1 1 1 1 0 0", "[1,2) bold italics no_word_games no_word_sound red underlined"},
        {"0 1 1 0 1 1 1 0 2 3 1", "[1,2) <actor_name> bold green"},
        {"0 1 1 0 1 1 1 0 0 2 6", "[1,2) <actor_name_no_italics> italics"},
        {"0 1 2 1 1 0 1 1 2 3 3 ConPrac.exe", "[1,3) <link> exe_link @ConPrac.exe"},
        {"0 1 2 0 0 0 0 0 0 0 4 KES 12", "[1,3) <link> kes_link @KES 12"},
        {"0 1 2 0 0 0 0 0 0 0 5 https://example.org/a", "[1,3) <link> url_link @https:"},
        // The link text follows the eleventh number wherever it ends, not a fixed column.
        {"12345 1000000 1000001 0 0 0 0 0 0 0 2 Far", "[1000000,1000002) <link> title_link @Far"},
        {"0     7     7 0 0 0 0 0 0 0 2      Padded", "[7,8) <link> title_link @Padded"},
        {"0 3 4 0 0 0 0 0 7 9 0", "[3,5)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Word(c.line), c.result) << c.line;
}

TEST_F(StyleFileTest, BadWordLinesAreSkippedAndCounted)
{
    // The first line has too few numbers, the second is a link without text, and the third has an
    // end that would overflow when 1 is added. Only the last line gives a run.
    const StyleFile file = ReadLines(
        {}, {"0 1 2 0 0 1", "0 5 5 0 0 0 0 0 0 0 2", "0 5 2147483647 0 0 1 0 0 0 0 0", "0 8 9 0 0 1 0 0 0 0 0"});
    ASSERT_EQ(file.mWordRuns.size(), 1u);
    EXPECT_EQ(Describe(file.mWordRuns.front()), "[8,10) bold");
}

TEST_F(StyleFileTest, RunsComeOutSortedByStart)
{
    const StyleFile file = ReadLines(
        {}, {"0 9 9 0 0 1 0 0 0 0 0", "0 2 3 0 0 0 1 0 0 0 0", "0 2 2 0 0 0 0 0 1 0 0", "0 5 6 0 0 0 0 1 0 0 0"});
    std::vector<std::string> runs;
    for (const StyleRun& run : file.mWordRuns)
        runs.push_back(Describe(run));
    // Of the two runs that start at 2, the one that comes first in the file also comes first here.
    EXPECT_EQ(runs, (std::vector<std::string>{"[2,4) italics", "[2,3) red", "[5,7) underlined", "[9,10) bold"}));
}

TEST_F(StyleFileTest, CommentsAndEmptyLinesDoNotCount)
{
    // One segment line and one word line are announced. If the comment or the blank lines used up
    // those counts, the real lines would not be reached. The last line also shows that no final
    // line break is needed.
    const StyleFile file = Read("// a style file\r\nStyleFile 1 // version\r\n\r\n1\r\n2\r\n1\r\n1\r\n"
                                "// the segment\r\n\r\n3 0 0 1 0\r\n   \r\n0 4 4 0 0 1 0 0 0 0 0");
    EXPECT_EQ(Names(file.mSegmentStyles.at(3)), "section_start");
    ASSERT_EQ(file.mWordRuns.size(), 1u);
    EXPECT_EQ(Describe(file.mWordRuns.front()), "[4,5) bold");
}

TEST_F(StyleFileTest, FilesThatAreNotReadGiveNothing)
{
    // Starts with the line break that ends the version line, so that different first lines can be
    // put in front of it.
    const std::string body = "\r\n0\r\n0\r\n1\r\n1\r\n2 0 0 1 0\r\n0 1 1 0 0 1 0 0 0 0 0\r\n";
    // Versions outside 1 and 2, a keyword in different case, a missing keyword and a version that
    // is no number are all refused, and nothing after them is read.
    for (const char* first : {"StyleFile 0", "StyleFile 3", "Stylefile 1", "1", "StyleFile x"}) {
        const StyleFile file = Read(first + body);
        EXPECT_TRUE(file.mSegmentStyles.empty()) << first;
        EXPECT_TRUE(file.mWordRuns.empty()) << first;
    }
    // Both byte orders are accepted, but only with a byte order mark; the same text without one
    // gives no styles.
    const StyleFile big = Read("StyleFile 1" + body, style_test::Encoding::BigEndian);
    EXPECT_EQ(big.mSegmentStyles.size(), 1u);
    EXPECT_EQ(big.mWordRuns.size(), 1u);
    const StyleFile unmarked = Read("StyleFile 1" + body, style_test::Encoding::NoMark);
    EXPECT_TRUE(unmarked.mSegmentStyles.empty());
    const StyleFile missing(folder / "missing.sty");
    EXPECT_TRUE(missing.mWordRuns.empty());
    // The path is kept even if there is no such file.
    EXPECT_EQ(missing.mPath, folder / "missing.sty");
}

TEST_F(StyleFileTest, FewerLinesThanAnnounced)
{
    const StyleFile file = Read("StyleFile 1\r\n0\r\n0\r\n100\r\n100\r\n1 0 0 1 0\r\n");
    // The field holds the announced number, not the number of lines found; reading just stops at
    // the end of the file.
    EXPECT_EQ(file.mSegmentLineCount, 100);
    EXPECT_EQ(file.mSegmentStyles.size(), 1u);
    EXPECT_TRUE(file.mWordRuns.empty());

    // The header ends early: the last header line read stands in for the missing ones.
    const StyleFile shortHeader = Read("StyleFile 1\r\n7\r\n5");
    EXPECT_EQ(shortHeader.mHeaderValue1, 7);
    EXPECT_EQ(shortHeader.mHeaderValue2, 5);
    // Both counts are missing, so each takes the 5 from the line of the second header value.
    EXPECT_EQ(shortHeader.mSegmentLineCount, 5);
    EXPECT_EQ(shortHeader.mWordLineCount, 5);
}

}  // namespace
