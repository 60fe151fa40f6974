/*
 * Takes title descriptions through the writer and back through the reader. ParseDescription turns
 * text into a Title, WriteStyleFileBeside puts its styles into a .sty file next to the title, and
 * StyleFile reads that file again. The other tests look at the raw UTF-16 bytes of WriteStyleFile
 * and at descriptions that must be refused. SetUp puts the test style sheet in place before each
 * test.
 */
#include "QVData/StyleFile.h"
#include "tests/QVData/StyleTestUtil.h"
#include "tests/support/TempFolder.h"
#include "tools/titlewriter/StyleFileWriter.h"
#include "tools/titlewriter/TitleDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class StyleFileWriterTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    void SetUp() override { style_test::UseTestStyleSheet(); }
};

TEST_F(StyleFileWriterTest, DescriptionsRoundTripThroughTheReader)
{
    const titlewriter::Title title =
        titlewriter::ParseDescription("stylefile 2 7 9\n"
                                      "segstyle 0 heading\n"
                                      "segstyle 3 nosound nogames section narrative\n"
                                      "wordstyle 4 6 bold blue title \"Lesson \\u00e9 2\"\n"
                                      "wordstyle 1 1 italics actor\n"
                                      "wordstyle 100000000 100000002 url \"www.example.org\"\n");
    ASSERT_TRUE(title.styles.present);
    const std::string titlePath = folder / "FRE01.QV6";
    ASSERT_TRUE(titlewriter::WriteStyleFileBeside(title.styles, titlePath));
    EXPECT_EQ(titlewriter::StyleFilePathFor(titlePath), folder / "FRE01.sty");

    const StyleFile file(folder / "FRE01.sty");
    EXPECT_EQ(file.mHeaderValue1, 7);
    EXPECT_EQ(file.mHeaderValue2, 9);
    ASSERT_EQ(file.mSegmentStyles.size(), 2u);
    EXPECT_EQ(file.mSegmentStyles.at(0), (StyleNameList{u"heading"}));
    // The names come back sorted, not in the order of the description.
    EXPECT_EQ(file.mSegmentStyles.at(3), (StyleNameList{u"narrative", u"no_segment_games", u"no_segment_sound"}));
    ASSERT_EQ(file.mWordRuns.size(), 3u);
    // Runs come back ordered by start: the description gives 4 before 1.
    EXPECT_EQ(file.mWordRuns[0].mStart, 1);
    EXPECT_EQ(file.mWordRuns[0].mAggregate, u"actor_name");
    EXPECT_EQ(file.mWordRuns[1].mStart, 4);
    // The description's last word is included, while mEnd is one past it: 4 to 6 becomes [4,7).
    EXPECT_EQ(file.mWordRuns[1].mEnd, 7);
    EXPECT_EQ(file.mWordRuns[1].mAggregate, u"link");
    EXPECT_EQ(file.mWordRuns[1].mPrimitives, (StyleNameList{u"bold", u"title_link"}));
    EXPECT_EQ(file.mWordRuns[1].mLinkText, u"Lesson \u00e9 2");
    EXPECT_EQ(file.mWordRuns[2].mLinkText, u"www.example.org");
}

TEST_F(StyleFileWriterTest, LinkTextsStartInTheFormatsColumn)
{
    titlewriter::StyleFileDescription styles;
    titlewriter::WordStyleLine link;
    link.first = 2;
    link.last = 3;
    link.kind = 2;
    link.linkText = U"T";
    styles.words.push_back(link);
    const std::vector<uint8_t> bytes = titlewriter::WriteStyleFile(styles);
    std::u16string text;
    // Starting at 2 skips the byte-order mark; each unit is stored low byte first.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    const std::size_t start = text.find(u"0 2 3");
    ASSERT_NE(start, std::u16string::npos);
    // The link text begins 34 units after the start of its own line.
    EXPECT_EQ(text.substr(start + 34, 3), u"T\r\n");
    EXPECT_EQ(Narrow(text.substr(0, 13)), "StyleFile 1\r\n");
}

TEST_F(StyleFileWriterTest, UnknownStylesAreDescriptionErrors)
{
    EXPECT_THROW(titlewriter::ParseDescription("segstyle 1 loud\n"), titlewriter::DescriptionError);
    // A title link needs a link text after it.
    EXPECT_THROW(titlewriter::ParseDescription("wordstyle 1 2 title\n"), titlewriter::DescriptionError);
    EXPECT_FALSE(titlewriter::ParseDescription("version 3\n").styles.present);
}

}  // namespace
