/*
 * Runs small text descriptions through the title writer and checks both ends of the path.
 * ParseDescription turns the text into a Title or fails with a message that is compared as a
 * whole, and WriteTitle turns the Title into bytes or throws. The written bytes are read back as
 * big-endian integers at fixed offsets, and the tests share no state.
 */
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TitleWriter, DescriptionsThatCannotBeReadNameTheirLine)
{
    const struct {
        const char* description;
        const char* message;
    } cases[] = {
        {"version 3\nwords \"a\"\n", "line 2: an unknown statement words"},
        {"word \"a\" colour 3\n", "line 1: an unknown word field colour"},
        {"\nword \"unterminated\n", "line 2: a text without its closing quote"},
        {"header 10 \"x\"\n", "line 1: header strings are numbered 0 to 9"},
        {"space extra\n", "line 1: more than the statement takes"},
        {"word \"a\\q\"\n", "line 1: an unknown escape \\q"},
        {"raw 5 1FF\n", "line 1: a hex byte expected, not 1FF"},
    };
    for (const auto& c : cases) {
        try {
            titlewriter::ParseDescription(c.description);
            // Reached only when the parse returned normally, so a wrongly accepted description
            // fails the test.
            ADD_FAILURE() << c.description;
        } catch (const titlewriter::DescriptionError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(TitleWriter, EightBitTitlesTakeOnlyCharactersBelow256)
{
    const titlewriter::Title title = titlewriter::ParseDescription("version 2\nword \"\\u0414\"\n");
    EXPECT_THROW(titlewriter::WriteTitle(title), std::runtime_error);
}

TEST(TitleWriter, PlainestForm)
{
    // Distinct texts once each, in order of first use; absent tables at -1.
    const std::vector<uint8_t> bytes = titlewriter::WriteTitle(
        titlewriter::ParseDescription("version 1\nname \"n\"\nword \"n\" meaning \"m\"\nspace\nword \"m\"\n"));
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, 4), 64);   // items right after the header
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, 8), -1);   // no word groups
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, 12), -1);  // no grammar lists
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, 24), -1);  // no sixth table
    // From the pool's start come 4 bytes of table size, 8 bytes of table and 4 more bytes, so the
    // characters begin at pool + 16. 'm' follows 'n' directly, with no terminator between them.
    const size_t pool = static_cast<size_t>(qvdata_test::GetInt32BE(bytes, 16));
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, pool), 8);  // two strings: "n", "m"
    EXPECT_EQ(qvdata_test::GetInt32BE(bytes, 32), 0);    // header [1] is the first string
    EXPECT_EQ(bytes[pool + 4 + 8 + 4], 'n');
    EXPECT_EQ(bytes[pool + 4 + 8 + 5], 'm');
}

}  // namespace
