#include "foundation/BufferedFile.h"
#include "foundation/FileStartReader.h"
#include "foundation/RawFile.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class BufferedFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return mFolder / name; }

    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<unsigned char> Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<unsigned char> Utf16(const std::u16string& text)
    {
        std::vector<unsigned char> bytes;
        for (char16_t u : text) {
            bytes.push_back(static_cast<unsigned char>(u & 0xFF));
            bytes.push_back(static_cast<unsigned char>(u >> 8));
        }
        return bytes;
    }

    testsupport::TempFolder mFolder;
};

}  // namespace

TEST_F(BufferedFileTest, ReadsAcrossARefillToTheEnd)
{
    std::vector<unsigned char> bytes(8193);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 13);
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("a.bin", bytes).c_str(), 0), 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(file.GetChar(), bytes[i]) << i;
    EXPECT_EQ(file.GetChar(), -1);
    EXPECT_EQ(file.GetStatusFlags(), BufferedFile::kEndFlag);
    EXPECT_EQ(file.GetChar(), -1);
    EXPECT_EQ(file.Close(), 0);
}

TEST_F(BufferedFileTest, OutputStaysInTheBufferUntilItIsFull)
{
    const std::string path = PathOf("out.bin");
    BufferedFile file;
    ASSERT_EQ(file.Create(path.c_str()), 0);
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ(file.PutChar(i & 0xFF), i & 0xFF);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(file.PutChar(0x41), 0x41);
    EXPECT_EQ(std::filesystem::file_size(path), 8192u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 8193u);
}

TEST_F(BufferedFileTest, PutLineEndsWithCarriageReturnOnly)
{
    const std::string path = PathOf("line.txt");
    BufferedFile file;
    ASSERT_EQ(file.Create(path.c_str()), 0);
    const char* text = "ab";
    EXPECT_EQ(file.PutLine(text), text);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(Read(path), (std::vector<unsigned char>{0x61, 0x62, 0x0D}));
}

TEST_F(BufferedFileTest, BigEndianNumbers)
{
    const std::string path = PathOf("numbers.bin");
    BufferedFile out;
    ASSERT_EQ(out.Create(path.c_str()), 0);
    EXPECT_EQ(out.WriteInt32BE(258), 0);
    EXPECT_EQ(out.WriteInt32BE(-2), 0);
    ASSERT_EQ(out.Close(), 0);
    EXPECT_EQ(Read(path), (std::vector<unsigned char>{0, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFE}));
    BufferedFile in;
    ASSERT_EQ(in.Open(path.c_str(), 0), 0);
    int32_t value = 0;
    EXPECT_EQ(in.ReadInt32BE(value), 0);
    EXPECT_EQ(value, 258);
    int16_t high = 0, low = 0;
    EXPECT_EQ(in.ReadInt16BE(high), 0);
    EXPECT_EQ(in.ReadInt16BE(low), 0);
    EXPECT_EQ(high, -1);
    EXPECT_EQ(low, -2);
}

// Numbers and units cut off by the end of the file report the end, not success.
TEST_F(BufferedFileTest, MultiByteReadsAtTheEndReportTheEnd)
{
    struct Case {
        std::vector<unsigned char> bytes;
        int kind;
    };
    const Case cases[] = {{{1, 2, 3}, 32}, {{1}, 16}, {{0x41}, 1}, {{}, 1}};
    for (const Case& c : cases) {
        BufferedFile file;
        ASSERT_EQ(file.Open(Write("short.bin", c.bytes).c_str(), 0), 0);
        if (c.kind == 32) {
            int32_t v = 77;
            EXPECT_EQ(file.ReadInt32BE(v), -1);
            EXPECT_EQ(v, 0);
        } else if (c.kind == 16) {
            int16_t v = 77;
            EXPECT_EQ(file.ReadInt16BE(v), -1);
        } else {
            char16_t u = 0;
            EXPECT_EQ(file.ReadUnicodeChar(u), -1);
        }
    }
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("units.bin", {0x41, 0x00, 0x42}).c_str(), 0), 0);
    EXPECT_EQ(file.GetUnicodeChar(), u'A');
    EXPECT_EQ(file.GetUnicodeChar(), 0xFFFF);
}

TEST_F(BufferedFileTest, UnicodeLines)
{
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("lines.uni", Utf16(u"AB\u2029C\r\nD\u2028")).c_str(), 0), 0);
    char16_t line[16];
    ASSERT_NE(file.GetUnicodeLine(line, 16), nullptr);
    EXPECT_EQ(std::u16string(line), u"AB");
    ASSERT_NE(file.GetUnicodeLine(line, 16), nullptr);
    EXPECT_EQ(std::u16string(line), u"C\r\nD");
    EXPECT_EQ(file.GetUnicodeLine(line, 16), nullptr);
}

// A line that exactly fills the buffer takes its separator along: no empty line follows.
TEST_F(BufferedFileTest, LineThatFillsTheBufferConsumesItsSeparator)
{
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("full.uni", Utf16(u"ABC\u2029D\u2029EFGH")).c_str(), 0), 0);
    char16_t line[4];
    ASSERT_NE(file.GetUnicodeLine(line, 4), nullptr);
    EXPECT_EQ(std::u16string(line), u"ABC");
    ASSERT_NE(file.GetUnicodeLine(line, 4), nullptr);
    EXPECT_EQ(std::u16string(line), u"D");
    // A longer line is cut and continues on the next call.
    ASSERT_NE(file.GetUnicodeLine(line, 4), nullptr);
    EXPECT_EQ(std::u16string(line), u"EFG");
    ASSERT_NE(file.GetUnicodeLine(line, 4), nullptr);
    EXPECT_EQ(std::u16string(line), u"H");
    EXPECT_EQ(file.GetUnicodeLine(line, 4), nullptr);
}

TEST_F(BufferedFileTest, LineSplitAcrossARefill)
{
    std::u16string text(4095, u'x');
    text += u"AB\u2029C";
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("refill.uni", Utf16(text)).c_str(), 0), 0);
    std::vector<char16_t> line(4098);
    ASSERT_NE(file.GetUnicodeLine(line.data(), 4097), nullptr);
    EXPECT_EQ(std::u16string(line.data()), std::u16string(4095, u'x') + u"A");
    ASSERT_NE(file.GetUnicodeLine(line.data(), 4097), nullptr);
    EXPECT_EQ(std::u16string(line.data()), u"B");
    ASSERT_NE(file.GetUnicodeLine(line.data(), 4097), nullptr);
    EXPECT_EQ(std::u16string(line.data()), u"C");
}

TEST_F(BufferedFileTest, SeekOnAReadOnlyFile)
{
    BufferedFile file;
    ASSERT_EQ(file.Open(Write("seek.bin", {10, 11, 12, 13, 14}).c_str(), 0), 0);
    while (file.GetChar() != -1) {}
    EXPECT_EQ(file.GetStatusFlags(), BufferedFile::kEndFlag);
    EXPECT_EQ(file.Seek(0, 2), 0);
    EXPECT_EQ(file.GetStatusFlags(), 0);
    EXPECT_EQ(file.GetChar(), 12);
    EXPECT_EQ(file.Seek(1, -2), 0);
    EXPECT_EQ(file.GetChar(), 11);
    EXPECT_EQ(file.Seek(2, -1), 0);
    EXPECT_EQ(file.GetChar(), 14);
}

// Reading a file opened for reading and writing leaves its bytes alone; output goes where the
// reading stopped.
TEST_F(BufferedFileTest, ReadingAWritableFileDoesNotWriteItBack)
{
    const std::vector<unsigned char> original = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const std::string path = Write("rw.bin", original);
    {
        BufferedFile file;
        ASSERT_EQ(file.Open(path.c_str(), 2), 0);
        EXPECT_EQ(file.GetChar(), '0');
        EXPECT_EQ(file.GetChar(), '1');
        EXPECT_EQ(file.GetChar(), '2');
        EXPECT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(Read(path), original);
    {
        BufferedFile file;
        ASSERT_EQ(file.Open(path.c_str(), 2), 0);
        EXPECT_EQ(file.GetChar(), '0');
        EXPECT_EQ(file.GetChar(), '1');
        EXPECT_EQ(file.PutChar('X'), 'X');
        EXPECT_EQ(file.GetChar(), '3');
        EXPECT_EQ(file.Close(), 0);
    }
    EXPECT_EQ(Read(path), (std::vector<unsigned char>{'0', '1', 'X', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST_F(BufferedFileTest, OpenAndCloseStates)
{
    const std::string first = Write("first.bin", {1});
    const std::string second = Write("second.bin", {2});
    BufferedFile file;
    EXPECT_EQ(file.GetChar(), -1);
    EXPECT_EQ(file.PutChar(1), -1);
    ASSERT_EQ(file.Open(first.c_str(), 0), 0);
    EXPECT_EQ(file.Open(second.c_str(), 0), kFileStatusWrongState);
    EXPECT_EQ(file.GetChar(), 1);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Open(PathOf("missing.bin").c_str(), 0), ENOENT);

    BufferedFile never;
    EXPECT_EQ(never.Close(), kFileStatusRefused);
    EXPECT_NE(never.GetStatusFlags() & BufferedFile::kErrorFlag, 0);
    EXPECT_EQ(never.Seek(0, 0), kFileStatusRefused);
}

TEST_F(BufferedFileTest, ByteBlocks)
{
    const std::string path = PathOf("block.bin");
    BufferedFile out;
    ASSERT_EQ(out.Create(path.c_str()), 0);
    const unsigned char data[5] = {5, 4, 3, 2, 1};
    int32_t count = 5;
    EXPECT_EQ(out.WriteBytes(data, count), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(out.PutUnicodeChar(u'\u0416'), 0);
    ASSERT_EQ(out.Close(), 0);
    BufferedFile in;
    ASSERT_EQ(in.Open(path.c_str(), 0), 0);
    unsigned char back[16] = {};
    count = 16;
    EXPECT_EQ(in.ReadBytes(back, count), 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(back[5], 0x16);
    EXPECT_EQ(back[6], 0x04);
}

TEST_F(BufferedFileTest, GivesItsBufferBackInPassThree)
{
    const std::string path = PathOf("release.bin");
    BufferedFile out;
    ASSERT_EQ(out.Create(path.c_str()), 0);
    out.PutChar('a');
    out.PutChar('b');
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(out.Release(100000, nullptr, pass), 0);
    EXPECT_EQ(out.Release(100000, nullptr, 3), BufferedFile::kBufferSize);
    EXPECT_EQ(std::filesystem::file_size(path), 2u);
    EXPECT_EQ(out.Release(100000, nullptr, 3), 0);
    out.PutChar('c');
    ASSERT_EQ(out.Close(), 0);
    EXPECT_EQ(Read(path), (std::vector<unsigned char>{'a', 'b', 'c'}));

    BufferedFile in;
    ASSERT_EQ(in.Open(path.c_str(), 0), 0);
    EXPECT_EQ(in.GetChar(), 'a');
    EXPECT_EQ(in.Release(100000, nullptr, 3), BufferedFile::kBufferSize);
    EXPECT_EQ(in.GetChar(), 'b');
    EXPECT_EQ(in.GetChar(), 'c');
}

TEST_F(BufferedFileTest, RawFileHoldsAnyDescriptor)
{
    RawFile raw;
    raw.mDescriptor = 65536 + 5;  // 16 bits would make this descriptor 5
    EXPECT_EQ(raw.mDescriptor, 65536 + 5);
}

// A descriptor above 32767 reads its own file and closes only itself.
TEST_F(BufferedFileTest, RawFileReadsAndClosesAHighDescriptor)
{
    const int low = ::open(Write("low.bin", {'L', 'L', 'L', 'L'}).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(low, 0);
    const int high = 65536 + low;  // its low 16 bits name the other file
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const struct rlimit saved = limit;
    if (limit.rlim_cur <= static_cast<rlim_t>(high)) {
        limit.rlim_cur = static_cast<rlim_t>(high) + 1;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < limit.rlim_cur)
            limit.rlim_max = limit.rlim_cur;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            ::close(low);
            GTEST_SKIP() << "the descriptor limit cannot be raised above " << high;
        }
    }
    const int other = ::open(Write("high.bin", {'H', 'H', 'H', 'H'}).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::dup2(other, high), high);
    ::close(other);

    RawFile raw;
    raw.mDescriptor = high;
    raw.mOpen = 1;
    int32_t value = 0;
    EXPECT_EQ(raw.ReadInt32BE(value), kFileStatusOk);
    EXPECT_EQ(value, 0x48484848);
    EXPECT_EQ(raw.Close(), kFileStatusOk);
    EXPECT_EQ(::fcntl(high, F_GETFD), -1);
    EXPECT_NE(::fcntl(low, F_GETFD), -1);  // the other file stays open
    ::close(low);
    ::setrlimit(RLIMIT_NOFILE, &saved);
}

// Positioned reads take their bytes where asked, in pieces, and leave the descriptor where it stood.
TEST_F(BufferedFileTest, RawFileReadsAtAPosition)
{
    std::vector<unsigned char> bytes(40000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    RawFile raw;
    ASSERT_EQ(raw.Open(Write("at.bin", bytes).c_str(), 0), 0);
    ASSERT_EQ(RawFileSeek(raw.mDescriptor, 0, 3), 0);
    struct Case {
        const char* what;
        int64_t position;
        int32_t wanted;
        int16_t status;
        int32_t count;
    };
    const Case cases[] = {
        {"inside the file", 10, 100, kFileStatusOk, 100}, {"more than one piece", 100, 39000, kFileStatusOk, 39000},
        {"cut by the end", 39990, 20, kFileStatusOk, 10}, {"at the end", 40000, 4, kFileStatusEnd, 0},
        {"past the end", 50000, 4, kFileStatusEnd, 0},    {"before the start", -4, 4, EINVAL, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out(static_cast<size_t>(c.wanted));
        int32_t count = c.wanted;
        EXPECT_EQ(RawFileReadAt(raw.mDescriptor, c.position, count, out.data()), c.status) << c.what;
        ASSERT_EQ(count, c.count) << c.what;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + count, bytes.begin() + (c.position < 0 ? 0 : c.position)))
            << c.what;
    }
    int32_t value = 0;
    EXPECT_EQ(RawFileReadInt32BEAt(raw.mDescriptor, 4, value), kFileStatusOk);
    EXPECT_EQ(value, static_cast<int32_t>((uint32_t{bytes[4]} << 24) | (uint32_t{bytes[5]} << 16) |
                                          (uint32_t{bytes[6]} << 8) | bytes[7]));
    EXPECT_EQ(RawFileReadInt32BEAt(raw.mDescriptor, 39998, value), kFileStatusEnd);  // 2 of its 4 bytes
    int32_t position = 0;
    ASSERT_EQ(RawFileTell(raw.mDescriptor, position), 0);
    EXPECT_EQ(position, 3);
    raw.Close();
}

// A read-only file keeps the start it read: reads wholly within it are served from those bytes (so
// they still give them after the file changed under the descriptor), all others read the file and
// answer as RawFileReadAt does. Closing drops the kept bytes.
TEST_F(BufferedFileTest, RawFileServesReadsWithinItsKeptStart)
{
    std::vector<unsigned char> bytes(40000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    const std::string path = Write("start.bin", bytes);
    RawFile raw;
    ASSERT_EQ(raw.Open(path.c_str(), 0), 0);
    int32_t count = 8192;
    ASSERT_EQ(raw.ReadStart(count), kFileStatusOk);
    EXPECT_EQ(count, 8192);
    ASSERT_EQ(raw.StartCount(), 8192);
    EXPECT_TRUE(std::equal(raw.StartBytes(), raw.StartBytes() + 8192, bytes.begin()));
    std::vector<unsigned char> changed(bytes);
    for (unsigned char& b : changed)
        b = static_cast<unsigned char>(~b);
    Write("start.bin", changed);  // the same file, rewritten in place

    struct Case {
        const char* what;
        int64_t position;
        int32_t wanted;
        int16_t status;
        int32_t count;
        bool kept;  // served from the kept start
    };
    const Case cases[] = {
        {"inside the start", 10, 100, kFileStatusOk, 100, true},
        {"the whole start", 0, 8192, kFileStatusOk, 8192, true},
        {"ending where the start ends", 8092, 100, kFileStatusOk, 100, true},
        {"crossing the end of the start", 8100, 200, kFileStatusOk, 200, false},
        {"beyond the start", 20000, 10, kFileStatusOk, 10, false},
        {"cut by the end of the file", 39990, 20, kFileStatusOk, 10, false},
        {"past the end of the file", 50000, 4, kFileStatusEnd, 0, false},
        {"before the start of the file", -4, 4, EINVAL, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out(static_cast<size_t>(c.wanted));
        int32_t got = c.wanted;
        EXPECT_EQ(raw.ReadAt(c.position, got, out.data()), c.status) << c.what;
        ASSERT_EQ(got, c.count) << c.what;
        const std::vector<unsigned char>& source = c.kept ? bytes : changed;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, source.begin() + (c.position < 0 ? 0 : c.position)))
            << c.what;
    }

    raw.Close();
    EXPECT_EQ(raw.StartCount(), 0);
    ASSERT_EQ(raw.Open(path.c_str(), 0), 0);
    unsigned char first = 0;
    int32_t one = 1;
    ASSERT_EQ(raw.ReadAt(0, one, &first), kFileStatusOk);
    EXPECT_EQ(first, changed[0]);
    raw.Close();
}

// The start of a short or empty file is what it holds, with the statuses of RawFileReadAt; a file
// open for writing may change under the bytes, so it keeps none.
TEST_F(BufferedFileTest, RawFileKeepsOnlyWhatAReadOnlyFileHeld)
{
    struct Case {
        const char* what;
        size_t size;
        int mode;
        int16_t status;
        int32_t kept;
    };
    const Case cases[] = {
        {"a short file", 100, 0, kFileStatusOk, 100},
        {"an empty file", 0, 0, kFileStatusEnd, 0},
        {"a file open for reading and writing", 100, 2, kFileStatusOk, 0},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes(c.size, 'k');
        RawFile raw;
        ASSERT_EQ(raw.Open(Write("short.bin", bytes).c_str(), c.mode), 0) << c.what;
        int32_t count = 8192;
        EXPECT_EQ(raw.ReadStart(count), c.status) << c.what;
        EXPECT_EQ(count, static_cast<int32_t>(c.size)) << c.what;
        EXPECT_EQ(raw.StartCount(), c.kept) << c.what;
        // A read reaching past what the file held reads the file and is cut as before.
        unsigned char out[20] = {};
        int32_t got = 20;
        EXPECT_EQ(raw.ReadAt(90, got, out), c.size > 90 ? kFileStatusOk : kFileStatusEnd) << c.what;
        EXPECT_EQ(got, c.size > 90 ? static_cast<int32_t>(c.size) - 90 : 0) << c.what;
        raw.Close();
    }
}

// A read-only open tries the path as spelt before resolving it, and opens what resolving opened:
// the exact spelling wins, another case finds the first match in byte order, links are followed.
TEST_F(BufferedFileTest, RawFileOpensWhatTheResolvedPathNames)
{
    Write("Case.bin", {'a'});
    Write("CASE.BIN", {'b'});
    std::filesystem::create_symlink(PathOf("Case.bin"), PathOf("link.bin"));
    std::filesystem::create_symlink(PathOf("gone.bin"), PathOf("dangling.bin"));
    struct Case {
        const char* name;
        int mode;
        int16_t status;
        unsigned char first;
    };
    const Case cases[] = {
        {"Case.bin", 0, kFileStatusOk, 'a'}, {"CASE.BIN", 0, kFileStatusOk, 'b'},
        {"case.bin", 0, kFileStatusOk, 'b'}, {"CASE.bin", 0x8000, kFileStatusOk, 'b'},
        {"link.bin", 0, kFileStatusOk, 'a'}, {"LINK.BIN", 0, kFileStatusOk, 'a'},
        {"case.bin", 2, kFileStatusOk, 'b'}, {"missing.bin", 0, ENOENT, 0},
        {"dangling.bin", 0, ENOENT, 0},
    };
    for (const Case& c : cases) {
        RawFile raw;
        EXPECT_EQ(raw.Open(PathOf(c.name).c_str(), c.mode), c.status) << c.name;
        if (c.status != kFileStatusOk)
            continue;
        EXPECT_EQ(raw.mMode, c.mode & 3) << c.name;
        unsigned char first = 0;
        int32_t one = 1;
        EXPECT_EQ(RawFileRead(raw.mDescriptor, one, &first), kFileStatusOk) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_NE(::fcntl(raw.mDescriptor, F_GETFD) & FD_CLOEXEC, 0) << c.name;
        raw.Close();
    }
}

// One look at an open file or a path gives the size and the time of the last change; the size
// taken from it is the one RawFileGetSize measures.
TEST_F(BufferedFileTest, RawFileStatusGivesSizeAndTime)
{
    const std::string path = Write("status.bin", std::vector<unsigned char>(1234, 's'));
    const struct timespec times[2] = {{1234567890, 0}, {1234567890, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    std::filesystem::create_symlink(path, PathOf("status.link"));
    RawFile raw;
    ASSERT_EQ(raw.Open(path.c_str(), 0), 0);
    RawFileStatus status;
    ASSERT_EQ(RawFileGetStatus(raw.mDescriptor, status), kFileStatusOk);
    EXPECT_EQ(status.size, 1234);
    EXPECT_EQ(status.modified, 1234567890);
    EXPECT_TRUE(status.regular);
    int32_t size = 0;
    EXPECT_EQ(RawFileGetSize(raw.mDescriptor, status, size), kFileStatusOk);
    EXPECT_EQ(size, 1234);
    raw.Close();

    RawFileStatus linked;
    ASSERT_EQ(RawFileGetPathStatus(PathOf("status.link").c_str(), linked), kFileStatusOk);
    EXPECT_EQ(linked.size, 1234);
    EXPECT_EQ(linked.modified, 1234567890);
    EXPECT_EQ(RawFileGetPathStatus(PathOf("missing.bin").c_str(), linked), ENOENT);
    EXPECT_EQ(RawFileGetStatus(-1, status), EBADF);
    // A regular file beyond the 32-bit range has no size here, as the measure gives none.
    status.size = int64_t{INT32_MAX} + 1;
    size = -7;
    EXPECT_EQ(RawFileGetSize(-1, status, size), EINVAL);
    EXPECT_EQ(size, -7);
}

// The size of a regular file and of a pipe, which has none: either way the position stays.
TEST_F(BufferedFileTest, RawFileSizeLeavesThePositionAlone)
{
    RawFile raw;
    ASSERT_EQ(raw.Open(Write("size.bin", std::vector<unsigned char>(1234, 'x')).c_str(), 0), 0);
    ASSERT_EQ(RawFileSeek(raw.mDescriptor, 0, 17), 0);
    int32_t size = 0;
    EXPECT_EQ(RawFileGetSize(raw.mDescriptor, size), kFileStatusOk);
    EXPECT_EQ(size, 1234);
    int32_t position = 0;
    ASSERT_EQ(RawFileTell(raw.mDescriptor, position), 0);
    EXPECT_EQ(position, 17);
    raw.Close();

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    size = -7;
    EXPECT_EQ(RawFileGetSize(ends[0], size), ESPIPE);
    EXPECT_EQ(size, -7);
    EXPECT_EQ(RawFileGetSize(-1, size), EBADF);
    ::close(ends[0]);
    ::close(ends[1]);
}

namespace {

// The descriptors the process holds open.
int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

}  // namespace

// Each start read ahead is the file's start as it was when read, with that read's status and the
// file's look, whatever the file's length; a file that does not open comes without descriptor.
// Taken in order, skipping some: the starts taken are what RawFile::Open and ReadStart would have
// read, a file skipped or never taken is closed.
TEST_F(BufferedFileTest, FilesReadAheadGiveTheirStartsInOrder)
{
    struct Case {
        const char* what;
        const char* name;
        size_t size;  // SIZE_MAX: no such file
        bool taken;
    };
    const Case cases[] = {
        {"a short file", "a.bin", 100, true},
        {"an empty file", "b.bin", 0, true},
        {"a file longer than the start", "c.bin", 10000, true},
        {"a missing file", "d.bin", SIZE_MAX, true},
        {"a skipped file", "e.bin", 50, false},
        {"a file after a skipped one", "f.bin", 8192, true},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.size == SIZE_MAX ? 0 : c.size);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 31 + c.size);
        paths.push_back(c.size == SIZE_MAX ? PathOf(c.name) : Write(c.name, bytes));
    }
    const int before = OpenDescriptorCount();
    {
        FileStartReader ahead(paths, 8192, 2, std::size(cases));
        for (size_t n = 0; n < std::size(cases); ++n)
            while (!ahead.IsRead(n))
                std::this_thread::yield();
        for (size_t n = 0; n < std::size(cases); ++n) {
            const Case& c = cases[n];
            SCOPED_TRACE(c.what);
            if (!c.taken)
                continue;
            RawFileStart start = ahead.Take(n);
            if (c.size == SIZE_MAX) {
                EXPECT_EQ(start.descriptor, -1);
                continue;
            }
            ASSERT_GE(start.descriptor, 0);
            // Rewritten after the read ahead: the adopted start still answers with what was read.
            const std::vector<unsigned char> original = Read(paths[n]);
            Write(c.name, std::vector<unsigned char>(c.size + 7, 'x'));
            RawFile raw;
            ASSERT_EQ(raw.Adopt(std::move(start)), kFileStatusOk);
            EXPECT_EQ(start.descriptor, -1);
            int32_t count = 8192;
            EXPECT_EQ(raw.ReadStart(count), c.size == 0 ? kFileStatusEnd : kFileStatusOk);
            const size_t kept = std::min<size_t>(c.size, 8192);
            ASSERT_EQ(count, static_cast<int32_t>(kept));
            EXPECT_TRUE(std::equal(raw.StartBytes(), raw.StartBytes() + kept, original.begin()));
            RawFileStatus status;
            ASSERT_EQ(raw.GetStatus(status), kFileStatusOk);
            EXPECT_EQ(status.size, static_cast<int64_t>(c.size));
            EXPECT_TRUE(status.regular);
            // The descriptor is the file's: a second look and reads past the start go to it.
            ASSERT_EQ(raw.GetStatus(status), kFileStatusOk);
            EXPECT_EQ(status.size, static_cast<int64_t>(c.size + 7));
            unsigned char last = 0;
            int32_t one = 1;
            EXPECT_EQ(raw.ReadAt(static_cast<int64_t>(c.size + 6), one, &last), kFileStatusOk);
            EXPECT_EQ(last, 'x');
            EXPECT_EQ(raw.Close(), kFileStatusOk);
        }
        EXPECT_EQ(ahead.Take(0).descriptor, -1);  // below one taken
        EXPECT_EQ(ahead.Take(std::size(cases)).descriptor, -1);
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// However many files there are, no more than the window is held open ahead of the taker, and
// leaving early closes every file read and not taken.
TEST_F(BufferedFileTest, FilesReadAheadStayWithinTheWindowAndCloseWhenLeft)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i)
        paths.push_back(Write("w" + std::to_string(i) + ".bin", std::vector<unsigned char>(10, 'w')));
    const int before = OpenDescriptorCount();
    {
        FileStartReader ahead(paths, 16, 3, 8);
        for (size_t n = 0; n < 60; n += 3) {
            while (!ahead.IsRead(n))
                std::this_thread::yield();
            const RawFileStart start = ahead.Take(n);
            EXPECT_GE(start.descriptor, 0);
            // At most 8 files past the one taken, this one, and for a moment those the 3 threads
            // were reading when the taker skipped them.
            EXPECT_LE(OpenDescriptorCount() - before, 8 + 1 + 3);
        }
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// A file taken from the reader and closed by its RawFile is closed by the reader's threads, which
// wait for such closes once every file is begun; one closed after the reader is gone closes at once.
TEST_F(BufferedFileTest, FilesTakenAreClosedForTheTaker)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(Write("c" + std::to_string(i) + ".bin", std::vector<unsigned char>(10, 'c')));
    const int before = OpenDescriptorCount();
    RawFile last;
    {
        FileStartReader ahead(paths, 16, 2, paths.size());
        for (size_t n = 0; n < paths.size(); ++n)
            while (!ahead.IsRead(n))
                std::this_thread::yield();
        for (size_t n = 0; n + 1 < paths.size(); ++n) {
            RawFile raw;
            ASSERT_EQ(raw.Adopt(ahead.Take(n)), kFileStatusOk);
            EXPECT_EQ(raw.Close(), kFileStatusOk);
            EXPECT_EQ(raw.mDescriptor, -1);
            EXPECT_EQ(raw.Close(), kFileStatusWrongState);
        }
        // The threads, with every file begun, close what was handed back in batches: all but the
        // last batch's remainder and the file still held go while the reader lives.
        while (OpenDescriptorCount() - before > 16)
            std::this_thread::yield();
        ASSERT_EQ(last.Adopt(ahead.Take(paths.size() - 1)), kFileStatusOk);
    }
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    EXPECT_EQ(last.Close(), kFileStatusOk);
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// A RawFile whose adopted start names a closer hands its descriptor to it instead of closing it;
// one opened afterwards closes its own.
TEST_F(BufferedFileTest, ARawFileHandsAnAdoptedDescriptorToItsCloser)
{
    struct Recorder : DescriptorCloser {
        std::vector<int> closed;
        void Close(int descriptor) override { closed.push_back(descriptor); }
    };
    const auto recorder = std::make_shared<Recorder>();
    const std::string path = Write("closer.bin", std::vector<unsigned char>(30, 'k'));
    RawFileStart start;
    start.count = 16;
    std::vector<unsigned char> bytes(16);
    start.descriptor = RawFileOpenAndReadStart(path.c_str(), start.count, bytes.data(), start.readStatus, start.status);
    ASSERT_GE(start.descriptor, 0);
    const int descriptor = start.descriptor;
    start.requested = 16;
    start.bytes = bytes;
    start.closer = recorder;
    RawFile raw;
    ASSERT_EQ(raw.Adopt(std::move(start)), kFileStatusOk);
    EXPECT_EQ(raw.Close(), kFileStatusOk);
    ASSERT_EQ(recorder->closed, std::vector<int>{descriptor});
    EXPECT_NE(::fcntl(descriptor, F_GETFD), -1);  // still open: the closer's to close
    ::close(descriptor);

    ASSERT_EQ(raw.Open(path.c_str(), 0), kFileStatusOk);
    const int own = raw.mDescriptor;
    EXPECT_EQ(raw.Close(), kFileStatusOk);
    EXPECT_EQ(recorder->closed.size(), 1u);
    EXPECT_EQ(::fcntl(own, F_GETFD), -1);
}

// A RawFile adopts only a start that holds a file, and only while it has none open; a start read
// ahead with another length than ReadStart asks for is read again.
TEST_F(BufferedFileTest, ARawFileAdoptsAStartOnlyWhenItCan)
{
    const std::string path = Write("adopt.bin", std::vector<unsigned char>(300, 'a'));
    RawFile raw;
    EXPECT_EQ(raw.Adopt(RawFileStart()), kFileStatusRefused);
    EXPECT_EQ(raw.mOpen, 0);

    RawFileStart start;
    start.count = 100;
    std::vector<unsigned char> bytes(100);
    start.descriptor = RawFileOpenAndReadStart(path.c_str(), start.count, bytes.data(), start.readStatus, start.status);
    ASSERT_GE(start.descriptor, 0);
    start.requested = 100;
    start.bytes = bytes;
    ASSERT_EQ(raw.Open(path.c_str(), 0), kFileStatusOk);
    EXPECT_EQ(raw.Adopt(std::move(start)), kFileStatusWrongState);
    EXPECT_GE(start.descriptor, 0);  // still the start's, closed with it
    raw.Close();

    ASSERT_EQ(raw.Adopt(std::move(start)), kFileStatusOk);
    int32_t count = 8192;
    EXPECT_EQ(raw.ReadStart(count), kFileStatusOk);
    EXPECT_EQ(count, 300);
    EXPECT_EQ(raw.Close(), kFileStatusOk);
}
