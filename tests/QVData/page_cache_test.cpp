/*
 * Checks PageCache, which presents a stretch of a file as a stream and loads it page by page when
 * it is read. Tests write a file with a known byte pattern, open a cache on it with a base and a
 * length, and compare what comes back with the same stretch of the pattern. Pages are given back
 * through Release, which chooses by time of last use, so the fixture runs on a virtual clock that
 * the tests move themselves. Changed pages go to a scratch file if there is one. A failure remains
 * in the cache until it is closed and opened again, so most tests use a new cache for each case.
 */
#include "QVData/PageCache.h"

#include "QVDataTestUtil.h"
#include "foundation/BufferedFile.h"
#include "foundation/RawFile.h"
#include "platform/fs/CrtIo.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <vector>

namespace {

using qvdata_test::TempFolder;

// A file of n bytes whose byte i is i * 7 + 3 (mod 256).
std::vector<uint8_t> Pattern(size_t n)
{
    // As 7 is odd, 256 bytes in a row are all different, so a read that is off by 1 to 255 bytes
    // cannot pass the comparisons.
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// Holds one read-only title file and one scratch file, either of which may stay unopened in a
// given test.
class PageCacheTest : public ::testing::Test {
protected:
    // Time stands still at 1000 until a test advances it, so two pages have the same age exactly
    // when the test wants them to.
    void SetUp() override { platform::Clock::UseVirtual(true, 1000); }
    void TearDown() override
    {
        // A test that never opened the file, or failed while opening it, also ends up here, so
        // each file is closed only if it is open.
        if (mFile.mOpen)
            mFile.Close();
        if (mScratch.mOpen)
            mScratch.Close();
        platform::Clock::UseVirtual(false);
    }

    void OpenFile(const std::vector<uint8_t>& bytes)
    {
        // Opened for reading only: whatever a cache changes must end up somewhere other than this
        // file.
        const std::string path = mFolder.WriteBytes("stream.bin", bytes);
        ASSERT_EQ(mFile.Open(path.c_str(), platform::_O_RDONLY), 0);
    }

    // Declared before the two files so that it is destroyed after them.
    TempFolder mFolder;
    RawFile mFile;
    RawFile mScratch;
};

TEST_F(PageCacheTest, PageArithmetic)
{
    OpenFile(Pattern(40000));
    struct Case {
        int16_t exponent;
        int32_t length;
        int32_t pageSize;
        int32_t pageCount;
        int32_t lastPageLength;
    };
    // The page size is 2 to the power of the exponent, and the last page holds what the full ones
    // leave. With exponent 11 and 5000 bytes, pages have 2048 bytes, two full ones make 4096 and
    // the third holds 904. A length of exactly 8192 gives one full page, not a second empty one.
    const Case cases[] = {
        {13, 8193, 8192, 2, 1},   {13, 8192, 8192, 1, 8192},
        {13, 0, 8192, 1, 1},      // an empty stream counts as one byte for the arithmetic
        {10, 100, 8192, 1, 100},  // 10 or less falls back to 8192
        {16, 100, 8192, 1, 100},  // above 15 likewise
        {11, 5000, 2048, 3, 904}, {15, 32769, 32768, 2, 1},
    };
    for (const Case& c : cases) {
        PageCache cache;
        ASSERT_EQ(cache.Open(&mFile, nullptr, c.exponent, 0, c.length), 0);
        EXPECT_EQ(cache.GetPageSize(), c.pageSize) << c.exponent << " " << c.length;
        EXPECT_EQ(cache.GetPageCount(), c.pageCount) << c.exponent << " " << c.length;
        EXPECT_EQ(cache.GetLastPageLength(), c.lastPageLength) << c.exponent << " " << c.length;
        // The one byte assumed for an empty stream is confined to the page arithmetic; the length
        // reported is still 0.
        EXPECT_EQ(cache.GetLength(), c.length);
    }
}

TEST_F(PageCacheTest, ReadsAcrossPagesFromTheBase)
{
    const std::vector<uint8_t> bytes = Pattern(30000);
    OpenFile(bytes);
    PageCache cache;
    // The base is 100, so stream position p is byte p + 100 of the file; the expected values below
    // are shifted by that much.
    ASSERT_EQ(cache.Open(&mFile, nullptr, 11, 100, 20000), 0);
    std::vector<uint8_t> out(5000);
    // Positions 1500 to 6499 touch pages 0 to 3 of 2048 bytes each, beginning and ending in the
    // middle of a page.
    ASSERT_EQ(cache.Read(1500, out.data(), 5000), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + 1600));
    int32_t value = 0;
    // Page 1 begins at 2048, so two of the four bytes come from each page. The most significant
    // byte comes first.
    ASSERT_EQ(cache.ReadInt32BE(2046, value), 0);  // straddles two pages
    const int32_t expected = static_cast<int32_t>((uint32_t{bytes[2146]} << 24) | (uint32_t{bytes[2147]} << 16) |
                                                  (uint32_t{bytes[2148]} << 8) | bytes[2149]);
    EXPECT_EQ(value, expected);
    // Position 19999 is the last one in the stream.
    EXPECT_EQ(*cache.GetBytePointer(19999), bytes[20099]);
}

TEST_F(PageCacheTest, OpenAtReadsTheLengthAndRefusesStreamsPastTheFileEnd)
{
    std::vector<uint8_t> bytes = Pattern(100);
    // A stored stream is a four-byte length, most significant byte first, followed by its data.
    // This one has its length at 10 to 13 and its data from 14 on, which is why its first byte is
    // compared with bytes[14].
    qvdata_test::SetInt32BE(bytes, 10, 50);  // a stream of 50 bytes at offset 10
    qvdata_test::SetInt32BE(bytes, 70, 27);  // 27 bytes claimed at 70, only 26 follow
    qvdata_test::SetInt32BE(bytes, 80, -5);
    OpenFile(bytes);

    PageCache good;
    ASSERT_EQ(good.OpenAt(&mFile, nullptr, 13, 10), 0);
    EXPECT_EQ(good.GetLength(), 50);
    unsigned char first = 0;
    ASSERT_EQ(good.Read(0, &first, 1), 0);
    EXPECT_EQ(first, bytes[14]);

    PageCache pastEnd;
    EXPECT_EQ(pastEnd.OpenAt(&mFile, nullptr, 13, 70), kCacheOutsideStream);
    EXPECT_FALSE(pastEnd.IsOpen());
    PageCache negative;
    EXPECT_EQ(negative.OpenAt(&mFile, nullptr, 13, 80), kCacheOutsideStream);
    // Only two bytes are left at 98, too few for the length itself.
    PageCache beyond;
    EXPECT_NE(beyond.OpenAt(&mFile, nullptr, 13, 98), 0);

    PageCache absent;
    // Offset -1 means that there is no such stream. That is no error: the cache opens with length
    // 0, and so does one without a file.
    ASSERT_EQ(absent.OpenAt(&mFile, nullptr, 13, -1), 0);
    EXPECT_EQ(absent.GetLength(), 0);
    PageCache noFile;
    ASSERT_EQ(noFile.OpenAt(nullptr, nullptr, 13, 10), 0);
    EXPECT_EQ(noFile.GetLength(), 0);
}

TEST_F(PageCacheTest, OpenAtAnswersTheRawFileStatusesAtTheEdgesOfTheFile)
{
    struct Case {
        const char* what;
        int32_t offset;
        int32_t claimed;  // written at offset when it is not -1
        int16_t status;
        int32_t length;
    };
    // The file has 100 bytes. A length at 60 takes four of them, so 36 data bytes fit exactly and
    // 37 do not. A length that cannot be read in full gives the end-of-file status instead, and a
    // negative offset other than -1 gives EINVAL. The cache reports length 0 after every failure.
    const Case cases[] = {
        {"a stream ending at the file end", 60, 36, 0, 36},
        {"a stream one byte past the file end", 60, 37, kCacheOutsideStream, 0},
        {"a length cut by the file end", 98, -1, kFileStatusEnd, 0},
        {"a length at the file end", 100, -1, kFileStatusEnd, 0},
        {"a length past the file end", 500, -1, kFileStatusEnd, 0},
        {"a negative offset", -5, -1, EINVAL, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Pattern(100);
        if (c.claimed != -1)
            qvdata_test::SetInt32BE(bytes, static_cast<size_t>(c.offset), c.claimed);
        // Each case rewrites edges.bin with its own bytes, so the file is opened and closed inside
        // the loop and the fixture's file is not used.
        RawFile file;
        const std::string path = mFolder.WriteBytes("edges.bin", bytes);
        ASSERT_EQ(file.Open(path.c_str(), platform::_O_RDONLY), 0);
        PageCache cache;
        EXPECT_EQ(cache.OpenAt(&file, nullptr, 13, c.offset), c.status) << c.what;
        EXPECT_EQ(cache.GetLength(), c.length) << c.what;
        // The same answers from what an opener read of the file's start: none of it, all of it, or
        // a part that ends just before or just after the length; with the size measured or not.
        const int32_t lengthEnd = std::clamp(c.offset + 4, 0, 100);
        for (const int32_t count : {0, 100, lengthEnd - 1, lengthEnd}) {
            // A size of -1 stands for one that has not been measured. The answers must not depend
            // on which of the two is given.
            for (const int32_t size : {100, -1}) {
                const FileStart start{bytes.data(), std::max(count, 0), size};
                PageCache known;
                EXPECT_EQ(known.OpenAt(&file, nullptr, 13, c.offset, start), c.status)
                    << c.what << ", " << count << " bytes known, size " << size;
                EXPECT_EQ(known.GetLength(), c.length) << c.what << ", " << count << " bytes known";
            }
        }
        file.Close();
    }
}

TEST_F(PageCacheTest, OpenAtOnAPipeAnswersTheSeekError)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    RawFile pipe;
    // A pipe made this way has no path that Open could take, so the descriptor and the open flag
    // are set directly.
    pipe.mDescriptor = ends[0];
    pipe.mOpen = 1;
    PageCache cache;
    // A pipe cannot be positioned, and the system's own error number must come through unchanged
    // rather than as a cache status.
    EXPECT_EQ(cache.OpenAt(&pipe, nullptr, 13, 0), ESPIPE);
    EXPECT_FALSE(cache.IsOpen());
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(PageCacheTest, PagesAreReadWhereverTheDescriptorStands)
{
    const std::vector<uint8_t> bytes = Pattern(40000);
    OpenFile(bytes);
    PageCache cache;
    // Pages of 32,768 bytes take more than one read of the raw file's largest piece.
    ASSERT_EQ(cache.Open(&mFile, nullptr, 15, 5, 39995), 0);
    std::vector<uint8_t> out(39995);
    // Moves the descriptor to the end of the file, where a plain read would give nothing. The
    // cache must find its own position before it loads a page.
    ASSERT_EQ(platform::_lseek(mFile.mDescriptor, 0, 2), 40000);
    ASSERT_EQ(cache.Read(0, out.data(), 39995), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + 5));
    // One page of 32768 bytes and one with the remaining 7227.
    EXPECT_EQ(cache.CountLoadedPages(), 2);
}

// A page that lies wholly within the start the file kept is taken from those bytes, with no read
// of the file: after the file changed under the descriptor it still shows what the start held. A
// page reaching past the kept bytes is read from the file.
TEST_F(PageCacheTest, PagesWithinTheKeptStartAreNotReadAgain)
{
    const std::vector<uint8_t> bytes = Pattern(30000);
    OpenFile(bytes);
    int32_t count = 8192;
    // Makes the file object keep its first 8192 bytes, which the cache can then use in place of a
    // read.
    ASSERT_EQ(mFile.ReadStart(count), 0);
    std::vector<uint8_t> changed(bytes);
    // Inverting the bits changes every byte, so any position tells whether it came from the kept
    // start or from the file.
    for (uint8_t& b : changed)
        b = static_cast<uint8_t>(~b);
    mFolder.WriteBytes("stream.bin", changed);  // rewritten in place: the descriptor sees it
    struct Case {
        const char* what;
        int32_t base;
        int32_t length;
        int16_t exponent;
        bool kept;
    };
    // Each stream fits in one page, so it is taken as a whole from one source or the other. Base
    // 192 plus 8000 ends at 8192, exactly where the start ends; base 193 ends one byte later, and
    // that is enough for the whole page to be read from the file.
    const Case cases[] = {
        {"a small stream inside the start", 300, 500, 13, true},
        {"a stream ending where the start ends", 192, 8000, 13, true},
        {"a stream one byte past the start", 193, 8000, 13, false},
        {"a stream beyond the start", 9000, 100, 13, false},
    };
    for (const Case& c : cases) {
        PageCache cache;
        ASSERT_EQ(cache.Open(&mFile, nullptr, c.exponent, c.base, c.length), 0) << c.what;
        std::vector<uint8_t> out(static_cast<size_t>(c.length));
        ASSERT_EQ(cache.Read(0, out.data(), c.length), 0) << c.what;
        const std::vector<uint8_t>& source = c.kept ? bytes : changed;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), source.begin() + c.base)) << c.what;
    }
    // Each page on its own: of a stream of two pages, the first lies within the start, the
    // second runs past it and is read whole from the file.
    PageCache pages;
    // Page 0 covers file bytes 6000 to 8047 and lies within the start. Page 1 covers 8048 to
    // 10095: its first 144 bytes are among those kept, yet it must show the changed bytes
    // throughout.
    ASSERT_EQ(pages.Open(&mFile, nullptr, 11, 6000, 4096), 0);
    std::vector<uint8_t> out(4096);
    ASSERT_EQ(pages.Read(0, out.data(), 4096), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2048, bytes.begin() + 6000));
    EXPECT_TRUE(std::equal(out.begin() + 2048, out.end(), changed.begin() + 8048));
}

TEST_F(PageCacheTest, OpeningAnOpenCacheIsRefusedAndChangesNothing)
{
    OpenFile(Pattern(100));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 100), 0);
    // The length and page size read afterwards are those of the first opening. Only Close makes
    // the same request acceptable.
    EXPECT_EQ(cache.Open(&mFile, nullptr, 11, 0, 5000), kCacheRefused);
    EXPECT_EQ(cache.GetLength(), 100);
    EXPECT_EQ(cache.GetPageSize(), 8192);
    EXPECT_EQ(cache.Close(), 0);
    // The file has only 100 bytes. Open takes the length it is told, while OpenAt compares the
    // stored length with the file.
    EXPECT_EQ(cache.Open(&mFile, nullptr, 11, 0, 5000), 0);
}

TEST_F(PageCacheTest, AFailureIsStickyUntilTheCacheIsOpenedAgain)
{
    const std::vector<uint8_t> bytes = Pattern(20000);
    OpenFile(bytes);
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 20000), 0);
    unsigned char b = 0;
    ASSERT_EQ(cache.Read(100, &b, 1), 0);  // the window is page 0
    // Position 20000 is the first one past the end. The caller's byte is set to 0 and does not
    // keep its old value.
    EXPECT_EQ(cache.Read(20000, &b, 1), kCacheOutsideStream);
    EXPECT_EQ(b, 0);
    // A valid position in another page now gives the filler and the standing failure.
    b = 0xAA;
    EXPECT_EQ(cache.Read(9000, &b, 1), kCacheOutsideStream);
    EXPECT_EQ(b, 0);
    // Bytes still inside the window are copied, but the failure is reported.
    EXPECT_EQ(cache.Read(200, &b, 1), kCacheOutsideStream);
    EXPECT_EQ(b, bytes[200]);
    cache.Close();
    // Opening again wipes out the standing failure: the same read at 9000 now succeeds.
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 20000), 0);
    EXPECT_EQ(cache.Read(9000, &b, 1), 0);
    EXPECT_EQ(b, bytes[9000]);
}

TEST_F(PageCacheTest, AnEmptyStreamHasOnePageOfOneByte)
{
    OpenFile(Pattern(10));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 0), 0);
    unsigned char b = 0;
    // Position 1 lies past the single byte that the page arithmetic grants an empty stream.
    EXPECT_EQ(cache.Read(1, &b, 1), kCacheOutsideStream);
}

TEST_F(PageCacheTest, LengthChangingOperationsAreRefused)
{
    OpenFile(Pattern(10));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 10), 0);
    const char data[2] = {1, 2};
    // The refusal arrives in two ways. Inserting and deleting return the status itself, while
    // appending and setting the length return -1 and leave the reason to GetStatus.
    EXPECT_EQ(cache.InsertBytes(0, data, 2), kCacheRefused);
    EXPECT_EQ(cache.DeleteBytes(0, 2), kCacheRefused);
    EXPECT_EQ(cache.AppendBytes(data, 2), -1);
    EXPECT_EQ(cache.SetLength(20), -1);
    EXPECT_EQ(cache.GetStatus(), kCacheRefused);
}

TEST_F(PageCacheTest, ReleaseGivesTheLeastRecentlyUsedPageFromItsPriorityOn)
{
    OpenFile(Pattern(40000));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 40000), 0);
    unsigned char b;
    // The reads are 5 ms apart, so the pages age in the order 2, 0, 3, 1. Release must give them
    // back in that order, except that page 1, as the window, is held until pass 3. The stream has
    // five pages, of which four are loaded.
    for (int32_t page : {2, 0, 3, 1}) {  // page 1 ends up as the window
        ASSERT_EQ(cache.Read(page * 8192, &b, 1), 0);
        platform::Clock::AdvanceVirtual(5);
    }
    EXPECT_EQ(cache.CountLoadedPages(), 4);
    EXPECT_EQ(cache.Release(8192, nullptr, 0), 0);  // priority 1: nothing in pass 0
    // The result is the number of bytes given back, here one full page.
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 8192);
    EXPECT_EQ(cache.CountLoadedPages(), 3);
    // Page 2 went; reading it again loads it anew, then page 0 is the oldest.
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 8192);
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 8192);
    EXPECT_EQ(cache.CountLoadedPages(), 1);
    // Only the window is left: spared except in pass 3.
    EXPECT_EQ(cache.Release(8192, nullptr, 2), 0);
    EXPECT_EQ(cache.Release(8192, nullptr, 3), 8192);
    EXPECT_EQ(cache.CountLoadedPages(), 0);
    // Giving back the window must not leave the cache pointing at freed memory: this read of page
    // 1 has to load it again.
    ASSERT_EQ(cache.Read(8192 + 5, &b, 1), 0);
    EXPECT_EQ(b, Pattern(40000)[8197]);
}

TEST_F(PageCacheTest, PagesUsedThisVeryMomentAreNotReleased)
{
    OpenFile(Pattern(40000));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 40000), 0);
    unsigned char b;
    ASSERT_EQ(cache.Read(0, &b, 1), 0);
    ASSERT_EQ(cache.Read(8192, &b, 1), 0);
    // Both pages were last used at the present clock value, and page 1 is also the window. A
    // single millisecond later page 0 counts as old and can go.
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 0);
    platform::Clock::AdvanceVirtual(1);
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 8192);
}

TEST_F(PageCacheTest, InTheLastPassAPageUsedThisVeryMomentGoes)
{
    OpenFile(Pattern(40000));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 40000), 0);
    unsigned char b;
    ASSERT_EQ(cache.Read(0, &b, 1), 0);
    ASSERT_EQ(cache.Read(8192, &b, 1), 0);
    ASSERT_EQ(cache.Read(16384, &b, 1), 0);
    // Pass 2 still spares pages used at this moment; pass 3 no longer does, so one of the three
    // goes.
    EXPECT_EQ(cache.Release(8192, nullptr, 2), 0);
    EXPECT_EQ(cache.Release(8192, nullptr, 3), 8192);
    EXPECT_EQ(cache.CountLoadedPages(), 2);
    // An older page still goes first.
    platform::Clock::AdvanceVirtual(1);
    ASSERT_EQ(cache.Read(0, &b, 1), 0);
    EXPECT_EQ(cache.Release(8192, nullptr, 3), 8192);
    ASSERT_EQ(cache.Read(0, &b, 1), 0);
    // Two pages remain only if page 0 went first, was loaded again by the read after the clock
    // moved, and then stayed while one of the two older pages went. Had page 0 been given back the
    // second time, this read would have made the count 3.
    EXPECT_EQ(cache.CountLoadedPages(), 2);
}

TEST_F(PageCacheTest, AChangedPageWithoutScratchFileIsNeverGivenBack)
{
    OpenFile(Pattern(40000));
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, 40000), 0);
    unsigned char b;
    // Loads page 1, which stays unchanged and becomes the older of the two.
    ASSERT_EQ(cache.Read(9000, &b, 1), 0);
    platform::Clock::AdvanceVirtual(10);
    const unsigned char data[3] = {9, 8, 7};
    ASSERT_EQ(cache.Write(10, data, 3), 0);  // page 0 is changed and the window
    platform::Clock::AdvanceVirtual(10);
    EXPECT_EQ(cache.Release(8192, nullptr, 1), 8192);  // the clean page goes
    // Without a scratch file the changed bytes exist only in memory, so page 0 is kept even in
    // pass 3, which would otherwise take the window.
    EXPECT_EQ(cache.Release(8192, nullptr, 3), 0);
    EXPECT_EQ(cache.CountLoadedPages(), 1);
    ASSERT_EQ(cache.Read(10, &b, 1), 0);
    EXPECT_EQ(b, 9);
}

TEST_F(PageCacheTest, ChangedPagesGoToTheScratchFileAndComeBackFromIt)
{
    const std::vector<uint8_t> bytes = Pattern(40000);
    OpenFile(bytes);
    const std::string scratchPath = mFolder / "scratch.bin";
    ASSERT_EQ(mScratch.Create(scratchPath.c_str()), 0);
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, &mScratch, 13, 0, 40000), 0);
    const unsigned char data[3] = {9, 8, 7};
    // Bytes 8190 and 8191 belong to page 0 and byte 8192 to page 1, so one write changes two
    // pages.
    ASSERT_EQ(cache.Write(8190, data, 3), 0);  // spans pages 0 and 1
    unsigned char b;
    // Moves the window to page 3. Both changed pages can then be given back in pass 1, and they
    // are also the ones whose content has to be saved.
    ASSERT_EQ(cache.Read(30000, &b, 1), 0);
    platform::Clock::AdvanceVirtual(10);
    EXPECT_GT(cache.Release(8192, nullptr, 1), 0);
    EXPECT_GT(cache.Release(8192, nullptr, 1), 0);
    EXPECT_EQ(cache.CountLoadedPages(), 1);
    unsigned char out[5];
    // Both pages are loaded again here. The title file still has the old bytes, so 9, 8 and 7 can
    // only come from the scratch file.
    ASSERT_EQ(cache.Read(8188, out, 5), 0);
    const unsigned char expected[5] = {bytes[8188], bytes[8189], 9, 8, 7};
    EXPECT_TRUE(std::equal(out, out + 5, expected));
    // The title file itself is unchanged.
    EXPECT_EQ(qvdata_test::ReadBytes(mFolder / "stream.bin"), bytes);
}

TEST_F(PageCacheTest, WritesTheStreamOutAsItsLengthAndBytes)
{
    const std::vector<uint8_t> bytes = Pattern(10000);
    OpenFile(bytes);
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 100, 9000), 0);
    const unsigned char change = 0xEE;
    // Position 8500 is in page 1, so the output has to combine changed and unchanged pages.
    ASSERT_EQ(cache.Write(8500, &change, 1), 0);
    BufferedFile out;
    const std::string path = mFolder / "out.bin";
    ASSERT_EQ(out.Create(path.c_str()), 0);
    // One byte ahead of the stream shows that it is written at the current place in the output,
    // not at its beginning.
    ASSERT_EQ(out.PutChar('H'), 'H');
    int32_t written = 0;
    ASSERT_EQ(cache.WriteStreamToFile(out, written), 0);
    ASSERT_EQ(out.Close(), 0);
    // The count covers the four length bytes and the 9000 data bytes, but not the 'H' written
    // before them, so the file has 9005 bytes.
    EXPECT_EQ(written, 9004);
    const std::vector<uint8_t> file = qvdata_test::ReadBytes(path);
    ASSERT_EQ(file.size(), 9005u);
    EXPECT_EQ(file[0], 'H');
    EXPECT_EQ(qvdata_test::GetInt32BE(file, 1), 9000);
    // The data starts at 5: one byte for the 'H' and four for the length. Stream position 0 is
    // byte 100 of the title file.
    EXPECT_TRUE(std::equal(file.begin() + 5, file.begin() + 5 + 8500, bytes.begin() + 100));
    EXPECT_EQ(file[5 + 8500], 0xEE);
    EXPECT_EQ(file.back(), bytes[100 + 8999]);
}

TEST_F(PageCacheTest, AStreamLargerThanThePoolIsReadThroughReleasedPages)
{
    // 2 MB is about three times what the pool holds.
    const std::vector<uint8_t> bytes = Pattern(2 * 1024 * 1024);
    OpenFile(bytes);
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, static_cast<int32_t>(bytes.size())), 0);
    std::vector<uint8_t> page(8192);
    // The stream has 256 pages, and each step reads exactly one.
    for (int32_t at = 0; at < static_cast<int32_t>(bytes.size()); at += 8192) {
        ASSERT_EQ(cache.Read(at, page.data(), 8192), 0) << at;
        ASSERT_TRUE(std::equal(page.begin(), page.end(), bytes.begin() + at)) << at;
        // Makes the page just read older than the next one, so that there are pages old enough to
        // be given up when room is needed.
        platform::Clock::AdvanceVirtual(1);
    }
    // A smaller count than the 256 pages of the stream proves that pages were given back on the
    // way, without any call to Release by the test.
    EXPECT_LT(cache.CountLoadedPages(), cache.GetPageCount());
    // Going back to the start loads the first pages again.
    ASSERT_EQ(cache.Read(0, page.data(), 8192), 0);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), bytes.begin()));
}

TEST_F(PageCacheTest, AStreamLargerThanThePoolIsReadWithinOneMillisecond)
{
    const std::vector<uint8_t> bytes = Pattern(2 * 1024 * 1024);
    OpenFile(bytes);
    PageCache cache;
    ASSERT_EQ(cache.Open(&mFile, nullptr, 13, 0, static_cast<int32_t>(bytes.size())), 0);
    std::vector<uint8_t> page(8192);
    // The clock is not advanced in this loop, so all loaded pages carry the same time of use. The
    // reads can go on past the size of the pool only because a page used at this very moment may
    // be given up in the last resort.
    for (int32_t at = 0; at < static_cast<int32_t>(bytes.size()); at += 8192) {
        ASSERT_EQ(cache.Read(at, page.data(), 8192), 0) << at;
        ASSERT_TRUE(std::equal(page.begin(), page.end(), bytes.begin() + at)) << at;
    }
}

}  // namespace
