/*
 * Checks file access at two levels, the TextFile wrapper and the CFile class, and the splitting
 * and joining of Windows paths. The file tests write through the class under test into a temporary
 * folder and then compare the raw bytes on disk, so line end translation cannot hide in a matching
 * read. Files are closed before their bytes are read back or they are opened again. The path test
 * needs no files: it splits each path and joins the parts again.
 */
#include "platform/framework/File.h"
#include "platform/fs/SplitPath.h"
#include "platform/fs/TextFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Opens in binary mode so that the bytes come back untranslated. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TextFile, TextModeWritesCrLfAndReadsItBackAsLineEnds)
{
    testsupport::TempFolder dir;
    const std::string path = (dir / "TimeStats.txt");
    platform::TextFile out;
    ASSERT_TRUE(out.Open(path.c_str(), "wt"));
    ASSERT_TRUE(out.Printf("%s %d\n", "title", 42));
    ASSERT_TRUE(out.Write("second\nthird"));
    out.Close();
    // Each \n became \r\n on the way out, and the last line has no end because none was written.
    EXPECT_EQ(ReadAll(path), "title 42\r\nsecond\r\nthird");

    ASSERT_TRUE(out.Open(path.c_str(), "at"));
    // The file still ends in "third" without a line end, so the leading \n closes that line before
    // the new one starts.
    out.Write("\nfourth\n");
    out.Close();

    platform::TextFile in;
    ASSERT_TRUE(in.Open(path.c_str(), "rt"));
    std::vector<std::string> lines;
    std::string line;
    while (in.ReadLine(line))
        lines.push_back(line);
    // The line end after "fourth" closes that line and does not yield an empty fifth one.
    EXPECT_EQ(lines, (std::vector<std::string>{"title 42", "second", "third", "fourth"}));
}

TEST(TextFile, BinaryModeKeepsBytesAndMissingFilesFail)
{
    testsupport::TempFolder dir;
    const std::string path = (dir / "raw.bin");
    platform::TextFile out;
    ASSERT_TRUE(out.Open(path.c_str(), "wb"));
    out.Write("a\nb");
    out.Close();
    EXPECT_EQ(ReadAll(path), "a\nb");
    platform::TextFile missing;
    EXPECT_FALSE(missing.Open((dir / "none.txt").c_str(), "rt"));
}

TEST(TextFile, AnExclusiveWriterShutsOutASecond)
{
    testsupport::TempFolder dir;
    const std::string path = (dir / "log.txt");
    platform::TextFile first;
    ASSERT_TRUE(first.Open(path.c_str(), "at", true));
    platform::TextFile second;
    EXPECT_FALSE(second.Open(path.c_str(), "at", true));
    first.Close();
    // Closing the first writer gives up its claim, so the same object that was refused can now
    // open the file.
    EXPECT_TRUE(second.Open(path.c_str(), "at", true));
}

TEST(CFileTest, WritesReadsSeeksAndFindsNamesWithoutRegardToCase)
{
    testsupport::TempFolder dir;
    {
        // The temporary stream is closed at the end of the statement, leaving an empty file with a
        // lower-case name.
        std::ofstream(dir / "word.wsn") << "";
    }
    const std::string winName = (dir / "WORD.WSN");
    CFile f;
    ASSERT_TRUE(f.Open(winName.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("abcdef", 6);
    EXPECT_EQ(f.GetLength(), 6);
    f.Seek(2, CFile::begin);
    char buf[8] = {};
    // Six bytes less the two skipped leave four, so asking for 8 gives a short count and no error.
    // The zeroed buffer ends the string.
    EXPECT_EQ(f.Read(buf, 8), 4u);
    EXPECT_STREQ(buf, "cdef");
    f.Close();
    EXPECT_EQ(ReadAll(dir / "word.wsn"), "abcdef");  // the existing spelling was reused
}

TEST(CFileTest, FailuresReportTheirCause)
{
    testsupport::TempFolder dir;
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open((dir / "missing.bin").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // The constructor has no way to return a failure, so it throws where Open returns false and
    // fills in the exception it was given.
    EXPECT_THROW(CFile((dir / "missing.bin").c_str(), CFile::modeRead), CFileException);
    CFile closed;
    char b;
    EXPECT_THROW(closed.Read(&b, 1), CFileException);
}

TEST(SplitPath, SplitsAndJoinsWindowsPaths)
{
    struct Case {
        std::string path, drive, dir, fname, ext;
    };
    // The extension starts at the last dot of the file name, so "y.tar.gz" splits into "y.tar" and
    // ".gz", while the dot in the folder "a.b" is left alone. Both kinds of slash end a folder.
    const Case cases[] = {
        {"C:\\program files\\qvi\\Lesson.qv4", "C:", "\\program files\\qvi\\", "Lesson", ".qv4"},
        {"Lesson.sty", "", "", "Lesson", ".sty"},
        {"a.b\\name", "", "a.b\\", "name", ""},
        {"~~~.~~~", "", "", "~~~", ".~~~"},
        {"/tmp/x/y.tar.gz", "", "/tmp/x/", "y.tar", ".gz"},
    };
    for (const Case& c : cases) {
        const platform::PathParts p = platform::SplitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.fname, c.fname) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
        EXPECT_EQ(platform::MakePath(p.drive, p.dir, p.fname, p.ext), c.path);
    }
    // Missing separators are added: the colon after the drive, the backslash after the folder and
    // the dot before the extension.
    EXPECT_EQ(platform::MakePath("D", "Common", "Cd", "Snd"), "D:Common\\Cd.Snd");
}

}  // namespace
