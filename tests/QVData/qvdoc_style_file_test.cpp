/*
 * Checks that styles stored in a file beside a title reach the document when the title is opened.
 * Each test describes a title and its styles as text, writes both files through the fixture and
 * then looks at the style runs, segment styles or texts that QVDoc gives. The style file has its
 * own item numbering and inclusive ends, while the document's runs use item numbers and exclusive
 * ends, so most expected values are the result of that conversion.
 */
#include "QVData/QVDoc.h"
#include "QVData/StyleRunList.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/QVData/QVDataTestUtil.h"
#include "tests/QVData/StyleTestUtil.h"
#include "tools/titlewriter/StyleFileWriter.h"
#include "tools/titlewriter/TitleDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Items: 0 "a", 1 space, 2 "b", 3 "c", 4 value, 5 "d", 6 "e", 7 "f", 8 value, 9 "g", 10 "h".
// The style file counts items of types 0 to 4 only: the values are not counted.
const char* const kTitle = R"(
version 3
language "English"
target "English"
segment "one"
word "a"
space
word "b"
word "c"
value 7
word "d"
word "e"
word "f"
value 1
word "g"
word "h"
)";

// Puts the runs into one line that a test can compare whole, in list order: a bold run over items
// 3 to 6 reads "[3,7) bold". An empty list gives an empty string.
std::string Describe(const StyleRunList& list)
{
    std::string text;
    for (const StyleRun& run : list.GetRuns()) {
        text += (text.empty() ? "[" : " [") + std::to_string(run.mStart) + "," + std::to_string(run.mEnd) + ")";
        for (const StyleName& name : run.mPrimitives)
            text += " " + std::string(name.begin(), name.end());
    }
    return text;
}

class QVDocStyleFileTest : public ::testing::Test {
protected:
    qvdata_test::TempFolder folder;
    QVDoc doc;

    void SetUp() override { style_test::UseTestStyleSheet(); }

    // Writes a title and, when styles are given, its style file with the given extension.
    std::string Write(const std::string& name, const std::string& title, const std::string& styles,
                      const std::string& extension = "sty")
    {
        // The title is written first because the style file's path is derived from its path. With
        // no styles given, no style file is made.
        const std::string path = folder.WriteTitle(name, title);
        if (!styles.empty()) {
            const titlewriter::Title described = titlewriter::ParseDescription(styles);
            std::string stylePath = titlewriter::StyleFilePathFor(path);
            // Replaces the last three characters of the path, which lets a test choose the letter
            // case of the extension.
            stylePath.replace(stylePath.size() - 3, 3, extension);
            // The stream closes at the end of this block, so the file is complete before the
            // caller opens the title.
            std::ofstream out(stylePath, std::ios::binary | std::ios::trunc);
            const std::vector<uint8_t> bytes = titlewriter::WriteStyleFile(described.styles);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        return path;
    }
};

TEST_F(QVDocStyleFileTest, RunsMoveOverItemsTheFileDoesNotCount)
{
    // File positions 4 to 6 are items 5 to 7 because the value at item 4 is skipped, and positions
    // 7 and 8 are items 9 and 10 after the second value. So 3 to 5 becomes [3,7), which takes in
    // the value inside it, and 7 to 8 becomes [9,11). The italics run is described last but comes
    // first in the list.
    doc.Open(Write("T.QV6", kTitle, "wordstyle 3 5 bold\nwordstyle 7 8 red\nwordstyle 0 0 italics\n"));
    EXPECT_EQ(Describe(doc.GetStyleRuns()), "[0,1) italics [3,7) bold [9,11) red");
}

TEST_F(QVDocStyleFileTest, RunsThatOverlapDoNotHoldUpTheOthers)
{
    // Two runs start at position 2. The third must still be moved past both values, from 7 to 8 to
    // [9,11).
    doc.Open(Write("T.QV6", kTitle, "wordstyle 2 3 bold\nwordstyle 2 2 red\nwordstyle 7 8 italics\n"));
    const std::vector<StyleRun>& runs = doc.GetStyleRuns().GetRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs.back().mStart, 9);
    EXPECT_EQ(runs.back().mEnd, 11);
}

TEST_F(QVDocStyleFileTest, PositionsNearTheLimitDoNotOverflow)
{
    doc.Open(Write("T.QV6", kTitle, "wordstyle 0 0 bold\nwordstyle 2147483640 2147483646 red\n"));
    const std::vector<StyleRun>& runs = doc.GetStyleRuns().GetRuns();
    ASSERT_EQ(runs.size(), 2u);
    // Moving the end past two values and making it exclusive would exceed the 32-bit range; it
    // stops at the largest value instead.
    EXPECT_EQ(runs.back().mEnd, 2147483647);
}

TEST_F(QVDocStyleFileTest, SegmentStylesGiveSections)
{
    std::string title = "version 3\nlanguage \"English\"\ntarget \"English\"\n";
    for (int s = 0; s <= 12; ++s)
        title += "segment\nword \"w" + std::to_string(s) + "\"\n";
    doc.Open(Write("S.QV6", title, "segstyle 0 section\nsegstyle 5 heading\nsegstyle 7 nosound\nsegstyle 9 section\n"));
    ASSERT_EQ(doc.GetLastSegment(), 12);
    EXPECT_EQ(doc.GetSegmentStyles().at(5), (StyleNameList{u"heading"}));
    struct Case {
        int32_t segment;
        int32_t start;
        int32_t next;
    };
    // The last section has no start after it, so its bound is the last segment, 12.
    for (const Case& c : {Case{7, 5, 9}, Case{9, 9, 12}, Case{10, 9, 12}, Case{3, 0, 5}}) {
        int32_t start = -1;
        int32_t next = -1;
        doc.GetSectionBounds(c.segment, start, next);
        EXPECT_EQ(start, c.start) << c.segment;
        EXPECT_EQ(next, c.next) << c.segment;
    }
}

TEST_F(QVDocStyleFileTest, StyleFilesAreFoundWithoutRegardToCase)
{
    doc.Open(Write("T.QV6", kTitle, "wordstyle 0 0 bold\n", "STY"));
    EXPECT_EQ(Describe(doc.GetStyleRuns()), "[0,1) bold");
}

TEST_F(QVDocStyleFileTest, ATitleLinkFirstWordEmptiesTheSegmentText)
{
    doc.Open(Write("T.QV6", kTitle, "wordstyle 0 0 title \"Other\"\n"));
    UnicodeString text;
    doc.GetSegmentText(0, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(QVDocStyleFileTest, StylesAreReplacedOrNotReadAtAll)
{
    const std::string styled = Write("T.QV6", kTitle, "segstyle 0 heading\nwordstyle 0 0 bold\n");
    doc.Open(styled);
    EXPECT_FALSE(doc.GetStyleRuns().IsEmpty());
    EXPECT_FALSE(doc.GetSegmentStyles().empty());

    // The same document is used again: a title without a style file must not keep the runs and
    // segment styles of the title before it.
    doc.Open(Write("U.QV6", kTitle, ""));
    EXPECT_TRUE(doc.GetStyleRuns().IsEmpty());
    EXPECT_TRUE(doc.GetSegmentStyles().empty());

    // Reading is switched off before the open, so the style file that gave styles above is now
    // left unread.
    doc.SetReadStyleFile(false);
    doc.Open(styled);
    EXPECT_TRUE(doc.GetStyleRuns().IsEmpty());
    EXPECT_TRUE(doc.GetSegmentStyles().empty());
}

}  // namespace
