// The author introduction file: its text ends at the file's end or its first zero unit, and an
// odd last byte is dropped.
#include "screens/IntroText.h"

#include "foundation/UnicodeString.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes short byte lists to a temporary file and reads them back as UTF-16 text, two bytes a unit
// with the low byte first. The table's rows share one test body, and a separate test covers a file
// that is not there.
struct IntroCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::u16string text;
};

class IntroTextTest : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroTextTest, ReadsTheWholeUnitsBeforeTheFirstZero)
{
    const IntroCase& c = GetParam();
    testsupport::TempFolder folder;
    const std::string path = folder / "Intro.txt";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // ReadIntroText opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    // The old text shows that a read replaces it: the empty file must leave a length of 0.
    UnicodeString text(u"before");
    ASSERT_TRUE(ReadIntroText(path, text));
    EXPECT_EQ(std::u16string(text.GetData(), text.GetLength()), c.text);
}

// The 5 bytes of oddLastByte give the units 0x0048 and 0x0069 with 0x21 left over; 0x29, 0x20 in
// highUnits give 0x2029.
INSTANTIATE_TEST_SUITE_P(Files, IntroTextTest,
                         ::testing::Values(IntroCase{"empty", {}, u""}, IntroCase{"oneByte", {0x41}, u""},
                                           IntroCase{"plain", {0x48, 0, 0x69, 0}, u"Hi"},
                                           IntroCase{"oddLastByte", {0x48, 0, 0x69, 0, 0x21}, u"Hi"},
                                           IntroCase{"zeroInside", {0x48, 0, 0, 0, 0x69, 0}, u"H"},
                                           IntroCase{"highUnits", {0x29, 0x20, 0xAC, 0x20}, u"\u2029\u20AC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntroTextFile, AMissingFileLeavesTheText)
{
    UnicodeString text(u"kept");
    EXPECT_FALSE(ReadIntroText("/nonexistent/folder/Intro.txt", text));
    EXPECT_EQ(std::u16string(text.GetData(), text.GetLength()), u"kept");
}

}  // namespace
