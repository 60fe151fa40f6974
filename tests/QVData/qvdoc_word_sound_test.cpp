#include "QVData/QVDoc.h"

#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvdata_test::ReadBytes;
using qvdata_test::TempFolder;

TEST(WordSoundFile, OneLittleEndianNumberPerItemUpToTheLastWord)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("S.QV6", R"(
language "English"
target "English"
word "a" sound 7
space
word "b" sound 9
punct "."
)"));
    const std::string path = folder / "S.WSN";
    ASSERT_TRUE(doc.WriteWordSoundFile(path));
    const std::vector<uint8_t> expected = {7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(WordSoundFile, ReplacesAnOlderFileCompletely)
{
    TempFolder folder;
    const std::string path = folder.WriteBytes("T.WSN", std::vector<uint8_t>(1000, 0xEE));
    std::string description = "language \"English\"\ntarget \"English\"\n";
    for (int i = 0; i < 50; ++i)
        description += "word \"w\" sound " + std::to_string(0x01020304 + i) + "\nspace\n";
    QVDoc doc;
    doc.Open(folder.WriteTitle("T.QV6", description));
    EXPECT_EQ(doc.mLastValidItem, 98);
    ASSERT_TRUE(doc.WriteWordSoundFile(path));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u * 99);  // items after the last word are left out
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[8 * 49], 0x04 + 49);
}

TEST(WordSoundFile, FailuresLeaveNoFileBehind)
{
    TempFolder folder;
    QVDoc doc;
    // No title open.
    const std::string path = folder / "N.WSN";
    EXPECT_FALSE(doc.WriteWordSoundFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A folder that does not exist.
    doc.Open(folder.WriteTitle("S.QV6", "language \"English\"\ntarget \"English\"\nword \"a\" sound 3\n"));
    EXPECT_FALSE(doc.WriteWordSoundFile(folder / "missing/X.WSN"));
    // An item that cannot be read throws to the caller, and no file is left.
    std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(
        "language \"English\"\ntarget \"English\"\nword \"a\"\nraw 9 00 00 00 00 00 00 00 00\nword \"b\"\n"));
    const int32_t itemTable = qvdata_test::GetInt32BE(bytes, 4);
    const size_t index = static_cast<size_t>(itemTable) + 4;
    // Item 1 grows to 130 bytes: more than an item record may hold.
    const int32_t start1 = qvdata_test::GetInt32BE(bytes, index + 4);
    qvdata_test::SetInt32BE(bytes, index + 8, start1 + 130);
    titlewriter::Title padded = titlewriter::ParseDescription(
        "language \"English\"\ntarget \"English\"\nword \"a\"\nraw 9 00 00 00 00 00 00 00 00\nword \"b\"\n");
    padded.items[1].rawBody.resize(128, 0);
    doc.Open(folder.WriteBytes("L.QV6", titlewriter::WriteTitle(padded)));
    const std::string longPath = folder / "L.WSN";
    EXPECT_THROW(doc.WriteWordSoundFile(longPath), qvdoc_error);
    EXPECT_FALSE(std::filesystem::exists(longPath));
    EXPECT_FALSE(std::filesystem::exists(longPath + ".tmp"));
}

}  // namespace
