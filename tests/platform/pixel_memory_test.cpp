// The arena that serves pixel memory: pieces are aligned and apart, freed space is reused and
// merges with its free neighbours, emptied blocks go back to the system (one standard block stays
// as a spare), and a request larger than a block gets a block of its own. A buffer made on reused
// memory shows its own fill, never the pixels of the buffer that had the memory before.
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MT_TEST_ASAN 1
#endif
#endif

namespace {

using platform::gdi::PixelArena;
using platform::gdi::PixelBuffer;

constexpr size_t kBlock = 64 * 1024;

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(PixelArena, PiecesAreAlignedWritableAndApart)
{
    PixelArena arena(kBlock);
    const size_t sizes[] = {0, 1, 63, 64, 65, 4096, 40000, 3 * kBlock};
    std::vector<std::pair<std::byte*, size_t>> pieces;
    for (size_t bytes : sizes) {
        auto* p = static_cast<std::byte*>(arena.Allocate(bytes));
        EXPECT_EQ(Address(p) % PixelArena::kAlignment, 0u) << bytes;
        std::memset(p, static_cast<int>(pieces.size() + 1), bytes);
        pieces.emplace_back(p, bytes);
    }
    // Each piece still holds what was written to it: none overlaps another.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto [p, bytes] = pieces[i];
        EXPECT_EQ(std::count(p, p + bytes, static_cast<std::byte>(i + 1)), static_cast<std::ptrdiff_t>(bytes)) << bytes;
    }
    for (const auto& [p, bytes] : pieces)
        arena.Release(p, bytes);
    EXPECT_EQ(arena.BytesInUse(), 0u);
}

TEST(PixelArena, FreedSpaceIsReusedAndMergesWithItsNeighbours)
{
    PixelArena arena(kBlock);
    void* a = arena.Allocate(1000);
    void* b = arena.Allocate(1000);
    void* c = arena.Allocate(1000);
    void* d = arena.Allocate(1000);
    ASSERT_EQ(arena.BlockCount(), 1u);

    // A freed piece is the first place a piece of its size goes.
    arena.Release(b, 1000);
    EXPECT_EQ(arena.Allocate(1000), b);

    // Freed in the order that merges on the left, then on both sides: a, b and c become one
    // space, which a piece three times as long fits in.
    const uintptr_t piece = Address(b) - Address(a);
    arena.Release(a, 1000);
    arena.Release(c, 1000);
    arena.Release(b, 1000);
    const size_t joined = 2 * piece + 1000;  // needs the space of all three
    void* abc = arena.Allocate(joined);
    EXPECT_EQ(abc, a);
    EXPECT_EQ(arena.BlockCount(), 1u);
    arena.Release(abc, joined);
    arena.Release(d, 1000);
    EXPECT_EQ(arena.BytesInUse(), 0u);

    // The emptied block is whole again: a piece of nearly the block's size fits in it.
    const size_t whole = kBlock - PixelArena::kAlignment;
    EXPECT_EQ(arena.Allocate(whole), a);
    EXPECT_EQ(arena.BlockCount(), 1u);
    arena.Release(a, whole);
}

TEST(PixelArena, EmptiedBlocksGoBackExceptOneStandardSpare)
{
    PixelArena arena(kBlock);
    // Larger than a block: a block of its own, whose spare end serves nothing else.
    const size_t largeBytes = 2 * kBlock + 100;
    auto* large = static_cast<std::byte*>(arena.Allocate(largeBytes));
    void* first = arena.Allocate(kBlock / 2 + 1);
    void* second = arena.Allocate(kBlock / 2 + 1);  // does not fit beside the first
    EXPECT_EQ(arena.BlockCount(), 3u);
    EXPECT_FALSE(Address(first) >= Address(large) && Address(first) < Address(large) + 3 * kBlock);

    arena.Release(large, largeBytes);
    EXPECT_EQ(arena.BlockCount(), 2u);  // never kept, even with no spare yet
    arena.Release(first, kBlock / 2 + 1);
    EXPECT_EQ(arena.BlockCount(), 2u);  // the spare
    arena.Release(second, kBlock / 2 + 1);
    EXPECT_EQ(arena.BlockCount(), 1u);  // a second empty block goes
    EXPECT_EQ(arena.BytesInUse(), 0u);

    // The spare serves the next piece without a new block.
    void* again = arena.Allocate(100);
    EXPECT_EQ(arena.BlockCount(), 1u);
    arena.Release(again, 100);
}

TEST(PixelArena, ANullPieceIsNoPiece)
{
    PixelArena arena(kBlock);
    arena.Release(nullptr, 100);
    EXPECT_EQ(arena.BlockCount(), 0u);
}

#ifdef MT_TEST_ASAN
// Under the address sanitizer a write just past a piece is caught, as past a heap block.
TEST(PixelArenaDeathTest, AWritePastAPieceIsCaught)
{
    PixelArena arena(kBlock);
    auto* p = static_cast<volatile char*>(arena.Allocate(100));
    EXPECT_DEATH(p[100] = 1, "use-after-poison");
}
#endif

// Buffers made where dropped ones were show their own fill in every pixel, black by default.
TEST(PixelArena, AReusedBufferShowsItsFillNotTheOldPixels)
{
    const std::pair<int, int> shapes[] = {{792, 24}, {252, 440}, {10, 10}};
    for (const auto& [width, height] : shapes) {
        const uint32_t* used = nullptr;
        {
            PixelBuffer old(width, height, 0xFFFF0000u);
            old.Row(height - 1)[width - 1] = 0xFF00FF00u;
            used = old.Data();
        }
        const PixelBuffer fresh(width, height);
        EXPECT_EQ(fresh.Data(), used) << width << "x" << height;  // the same memory, reused
        const size_t count = static_cast<size_t>(width) * height;
        EXPECT_EQ(std::count(fresh.Data(), fresh.Data() + count, 0xFF000000u), static_cast<std::ptrdiff_t>(count))
            << width << "x" << height;
    }
}

}  // namespace
