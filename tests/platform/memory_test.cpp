/*
 * Pins down how the Global* functions hand out, lock, resize and free memory blocks, and what they
 * leave in the last error. A handle names a block and GlobalLock turns it into an address, so the
 * tests allocate, lock, touch bytes, unlock and then free. The handle outlives a resize, while an
 * address taken earlier may not, so tests that write or read after a resize lock again.
 * GlobalFree, GlobalReAlloc and GlobalHandle answer with handles, so a false result from
 * GlobalFree means success, whereas from the other two it means failure.
 */
#include "platform/LastError.h"
#include "platform/memory/GlobalMemory.h"
#include "platform/winconst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Stops at the first non-zero byte. A size of 0 gives true without reading anything, so callers
// check the address and size themselves.
bool AllZero(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(GlobalMemory, FlagsKeepTheirWindowsNumbers)
{
    EXPECT_EQ(GMEM_FIXED, 0u);
    EXPECT_EQ(GMEM_MOVEABLE, 2u);
    EXPECT_EQ(GMEM_ZEROINIT, 0x40u);
    // The combined flags follow from the single ones: 0x40 | 2 = 0x42 for GHND, and 0x40 | 0 =
    // 0x40 for GPTR. Fixed is thus the absence of the movable bit.
    EXPECT_EQ(GHND, 0x42u);
    EXPECT_EQ(GPTR, 0x40u);
}

TEST(GlobalMemory, ZeroInitialisedBlocksOfTheSizeAsked)
{
    for (const UINT flags : {GHND, GPTR}) {
        HGLOBAL block = GlobalAlloc(flags, 4096);
        ASSERT_TRUE(block);
        EXPECT_EQ(GlobalSize(block), 4096u);
        void* data = GlobalLock(block);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(AllZero(data, 4096));
        GlobalUnlock(block);
        EXPECT_FALSE(GlobalFree(block));
    }
    // A block of no bytes still has a real handle, so a size of 0 alone does not tell an empty
    // block from a freed one.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_FALSE(GlobalFree(empty));
}

// Large zero-filled blocks get pages of their own; every size, on either side of that line, behaves
// the same: zero-filled though dirty memory was freed just before, writable to its last byte,
// found by its address, growing with its content, and freed.
TEST(GlobalMemory, ZeroFilledBlocksOfEverySizeBehaveAlike)
{
    for (const size_t bytes : {size_t{32767}, size_t{32768}, size_t{65024} * 10, size_t{3} << 20}) {
        SCOPED_TRACE(bytes);
        HGLOBAL dirty = GlobalAlloc(GMEM_FIXED, bytes);
        ASSERT_TRUE(dirty);
        // Leaves non-zero bytes behind, so an allocator that reused this memory without clearing
        // it would fail the AllZero check below.
        std::memset(GlobalLock(dirty), 0xA5, bytes);
        GlobalFree(dirty);

        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        ASSERT_TRUE(block);
        auto* data = static_cast<unsigned char*>(GlobalLock(block));
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(AllZero(data, bytes));
        data[0] = 1;
        data[bytes - 1] = 2;
        EXPECT_EQ(GlobalHandle(data), block);
        GlobalUnlock(block);

        // The block is unlocked first because growing may move it. The handle must stay the same,
        // but the address has to be fetched again.
        ASSERT_EQ(GlobalReAlloc(block, bytes + 4096, GMEM_ZEROINIT), block);
        data = static_cast<unsigned char*>(GlobalLock(block));
        EXPECT_EQ(data[0], 1);
        EXPECT_EQ(data[bytes - 1], 2);
        // The added part starts at the old size: for 32767 bytes it covers offsets 32767 to 36862.
        EXPECT_TRUE(AllZero(data + bytes, 4096));
        EXPECT_EQ(GlobalHandle(data), block);
        GlobalUnlock(block);
        EXPECT_FALSE(GlobalFree(block));
        EXPECT_EQ(GlobalSize(block), 0u);  // the handle is gone
    }
}

// A large zero-filled block takes no memory until it is written: the memory pool makes ten zones of
// 0xFE00 bytes at start-up and writes little of them for a while.
TEST(GlobalMemory, LargeZeroFilledBlocksTakeMemoryOnlyWhereWritten)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    for (const size_t bytes : {size_t{32} << 10, size_t{0xFE00}, size_t{1} << 20}) {
        SCOPED_TRACE(bytes);
        HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes);
        ASSERT_TRUE(block);
        auto* data = static_cast<unsigned char*>(GlobalLock(block));
        // mincore accepts only page-aligned addresses, so a misaligned block ends the test here.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(data) % page, 0u);
        data[0] = 1;
        // Rounds up to whole pages: with 4096-byte pages, 0xFE00 bytes (65024) fill 15.875 pages
        // and count as 16.
        const size_t pages = (bytes + page - 1) / page;
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(::mincore(data, pages * page, resident.data()), 0);
        size_t inMemory = 0;
        // Bit 0 of a mincore entry tells whether the page is resident; the other bits are masked
        // off. Only the page holding data[0] should count.
        for (unsigned char flags : resident)
            inMemory += flags & 1;
        EXPECT_EQ(inMemory, 1u);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(GlobalMemory, MovableBlocksCountLocks)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));  // still locked
    // A made-up error value shows that the last unlock itself sets ERROR_SUCCESS. That code
    // separates reaching zero locks from unlocking a block that had none, since both return false.
    SetLastError(1234);
    EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(block));  // was not locked
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalHandle(first), block);
    GlobalFree(block);
}

TEST(GlobalMemory, FixedBlocksHaveNoLockCount)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    // Locking a fixed block adds nothing to the count, so false here does not mean that a lock was
    // released.
    EXPECT_FALSE(GlobalUnlock(block));
    GlobalFree(block);
}

TEST(GlobalMemory, ReAllocKeepsContentHandleAndZeroFillsTheNewPart)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 16, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 1u << 16);
    char* data = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
    EXPECT_TRUE(AllZero(data + 4, (1 << 16) - 4));
    GlobalUnlock(block);
    // Shrinking to 2 bytes keeps "ab"; the "cd" cut off here must not reappear when the block
    // grows back.
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    // Growing again within the old room zero-fills what had been cut off.
    EXPECT_EQ(GlobalReAlloc(block, 4, GMEM_ZEROINIT), block);
    data = static_cast<char*>(GlobalLock(block));
    // Both strings are given a length of 4, so the two null bytes are compared too instead of
    // ending the text.
    EXPECT_EQ(std::string(data, 4), std::string("ab\0\0", 4));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, LockedOrFixedBlocksMoveOnlyWhenAllowed)
{
    HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* address = GlobalLock(locked);
    EXPECT_FALSE(GlobalReAlloc(locked, 1 << 20, 0));  // must not move under its locker
    EXPECT_EQ(GlobalSize(locked), 8u);
    // GMEM_MOVEABLE permits the move despite the lock. The lock count stays at 1, but the address
    // taken before may be stale and is not used again.
    EXPECT_EQ(GlobalReAlloc(locked, 1 << 20, GMEM_MOVEABLE), locked);
    EXPECT_EQ(GlobalSize(locked), 1u << 20);
    EXPECT_EQ(GlobalFlags(locked) & GMEM_LOCKCOUNT, 1u);
    (void)address;
    GlobalFree(locked);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_FALSE(GlobalReAlloc(fixed, 1 << 20, 0));
    // GMEM_MODIFY changes the block's attributes and ignores the size, so the 0 does not shrink
    // it. The same growth that failed above then succeeds.
    EXPECT_EQ(GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE), fixed);
    EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), fixed);  // movable now, and unlocked
    GlobalFree(fixed);
}

TEST(GlobalMemory, StaleHandlesFailCleanlyAndAreNeverReused)
{
    HGLOBAL block = GlobalAlloc(GHND, 32);
    ASSERT_TRUE(block);
    EXPECT_FALSE(GlobalFree(block));
    // Clears the error so that ERROR_INVALID_HANDLE must come from the GlobalLock call.
    SetLastError(0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalReAlloc(block, 64, 0));
    EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(block), block);  // the handle back on failure
    EXPECT_EQ(GlobalFree(HGLOBAL()), HGLOBAL());
    // Equal flags and sizes make reuse of the freed slot likely, yet no new handle may equal the
    // old one.
    for (int i = 0; i < 100; ++i) {
        HGLOBAL other = GlobalAlloc(GHND, 32);
        EXPECT_NE(other, block);
        GlobalFree(other);
    }
    EXPECT_EQ(GlobalLock(HGLOBAL()), nullptr);
}

TEST(GlobalMemory, AFreedAddressNoLongerNamesABlock)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    void* address = GlobalLock(block);
    GlobalFree(block);
    // The address serves merely as a lookup key here; its memory is gone and must not be read.
    EXPECT_FALSE(GlobalHandle(address));
}

}  // namespace
