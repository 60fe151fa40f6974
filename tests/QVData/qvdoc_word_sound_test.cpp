/*
 * Checks the word sound file that QVDoc writes for an open title: one four-byte little-endian
 * number for each item up to the last word, with 0 for items that have no sound. The tests compare
 * the bytes, then look at what happens to files already in the folder when writing succeeds, is
 * refused, throws or breaks off part-way. An older file is either replaced as a whole or left as
 * it was, and no temporary file of the writer's may remain.
 */
#include "QVData/QVDoc.h"

#include "ConversionListEnvironment.h"
#include "QVDataTestUtil.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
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
    // Item 1, the space, takes a zero entry so that an item's number times four is its place in
    // the file. The full stop comes after the last word and gets no entry: three items, 12 bytes.
    const std::vector<uint8_t> expected = {7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(WordSoundFile, ReplacesAnOlderFileCompletely)
{
    TempFolder folder;
    // The older file is longer than the new one, 1000 bytes against 396, so any part of it left
    // behind would show in the size.
    const std::string path = folder.WriteBytes("T.WSN", std::vector<uint8_t>(1000, 0xEE));
    std::string description = "language \"English\"\ntarget \"English\"\n";
    for (int i = 0; i < 50; ++i)
        description += "word \"w\" sound " + std::to_string(0x01020304 + i) + "\nspace\n";
    QVDoc doc;
    doc.Open(folder.WriteTitle("T.QV6", description));
    // Words and spaces alternate, so the 50th word is item 98 and the space after it is item 99.
    EXPECT_EQ(doc.GetLastValidItem(), 98);
    ASSERT_TRUE(doc.WriteWordSoundFile(path));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u * 99);  // items after the last word are left out
    // 0x01020304 is stored low byte first: 04, 03, 02, 01. Byte 4 belongs to the space at item 1,
    // and byte 392 is the low byte of item 98, the word numbered 49.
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
    // The overlong item stands between two words, so the writer has to read it before it reaches
    // the last word.
    padded.items[1].rawBody.resize(128, 0);
    doc.Open(folder.WriteBytes("L.QV6", titlewriter::WriteTitle(padded)));
    const std::string longPath = folder / "L.WSN";
    // Unlike the two failures above, which return false, this one reaches the caller as an
    // exception.
    EXPECT_THROW(doc.WriteWordSoundFile(longPath), qvdoc_error);
    EXPECT_FALSE(std::filesystem::exists(longPath));
    EXPECT_FALSE(std::filesystem::exists(longPath + ".tmp"));
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare the whole content of the
    // folder, where a stray temporary file of any name would show.
    std::sort(names.begin(), names.end());
    return names;
}

// The sounds run from 100 to 149, each fitting in one byte. The last word is item 98, so the sound
// file takes 396 bytes.
std::string FiftyWords()
{
    std::string description = "language \"English\"\ntarget \"English\"\n";
    for (int i = 0; i < 50; ++i)
        description += "word \"w\" sound " + std::to_string(100 + i) + "\nspace\n";
    return description;
}

// Links planted at the name the temporary file used to have and at the file itself: neither file
// they name is written.
TEST(WordSoundFile, LinksPlantedBesideOrAtTheFileAreNotFollowed)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("S.QV6", FiftyWords()));
    const std::vector<uint8_t> precious = {'k', 'e', 'e', 'p'};
    const std::string victim = folder.WriteBytes("victim", precious);
    const std::string other = folder.WriteBytes("other", precious);
    const std::string path = folder / "S.WSN";
    std::filesystem::create_symlink(victim, path + ".tmp");
    std::filesystem::create_symlink(other, path);
    ASSERT_TRUE(doc.WriteWordSoundFile(path));
    EXPECT_EQ(ReadBytes(victim), precious);
    EXPECT_EQ(ReadBytes(other), precious);
    // The link at the file's own name has been replaced by a regular file, not written through.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u * 99);
    EXPECT_EQ(bytes[8 * 49], 100 + 49);
    // The planted ".tmp" link is still in place, and the writer has left nothing of its own under
    // another name.
    EXPECT_EQ(FolderNames(folder / ""), (std::vector<std::string>{"S.QV6", "S.WSN", "S.WSN.tmp", "other", "victim"}));
}

// A write that fails part-way (here a file-size limit) leaves the older file whole and no
// temporary file behind.
TEST(WordSoundFile, AFailedWriteLeavesTheOlderFileWhole)
{
    TempFolder folder;
    QVDoc doc;
    doc.Open(folder.WriteTitle("S.QV6", FiftyWords()));
    const std::vector<uint8_t> old(300, 0xEE);
    const std::string path = folder.WriteBytes("S.WSN", old);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write itself fails, and the code under test can report it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. 100 bytes is less than
    // the 396 needed, which makes the write fail after it has begun.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = doc.WriteWordSoundFile(path);
    // The limit applies to the whole process, so it is restored before the results are checked.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FolderNames(folder / ""), (std::vector<std::string>{"S.QV6", "S.WSN"}));
}

}  // namespace
