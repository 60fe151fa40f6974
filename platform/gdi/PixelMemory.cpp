/*
 * Serves pixel memory from mapped blocks, each with a list of free ranges sorted by offset.
 * Allocate turns the request into a footprint and lets Take carve it from a standard block,
 * mapping a new block when none has room. Release recomputes that footprint from the caller's byte
 * count, since no size is kept beside the memory, finds the block by address and returns the range
 * through Give. Take, Give, MapBlock and UnmapBlock do not lock: Allocate and Release call them
 * with the mutex held.
 */
#include "platform/gdi/PixelMemory.h"

#include "platform/Immortal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define MT_PIXEL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MT_PIXEL_ARENA_ASAN 1
#endif
#endif

#ifdef MT_PIXEL_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace platform::gdi {

namespace {

#ifdef MT_PIXEL_ARENA_ASAN
// Under the address sanitizer every byte not handed out is poisoned, and each piece is followed by
// a poisoned gap, so a write past a buffer's end is still caught as it is with the system heap.
constexpr size_t kGap = PixelArena::kAlignment;
void Poison(void* memory, size_t bytes) { ASAN_POISON_MEMORY_REGION(memory, bytes); }
void Unpoison(void* memory, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(memory, bytes); }
#else
constexpr size_t kGap = 0;
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

// Works for a unit that is not a power of two as well: 100 bytes in units of 64 give 163 / 64 * 64
// = 128.
size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

size_t PageBytes() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

// The space a request takes in a block.
size_t Footprint(size_t bytes)
{
    // Keeps the rounding here and the extra large page in MapBlock from wrapping round to a small
    // size.
    if (bytes > std::numeric_limits<size_t>::max() / 2)
        throw std::bad_alloc();
    return RoundUp(std::max<size_t>(bytes, 1), PixelArena::kAlignment) + kGap;
}

}  // namespace

PixelArena::PixelArena(size_t blockBytes) : mBlockBytes(RoundUp(std::max<size_t>(blockBytes, 1), PageBytes())) {}

PixelArena::~PixelArena()
{
    for (const Block& block : mBlocks)
        UnmapBlock(block);
}

void* PixelArena::Allocate(size_t bytes)
{
    const size_t footprint = Footprint(bytes);
    std::lock_guard lock(mMutex);
    void* memory = nullptr;
    // A block of another size belongs to one oversized request, so the search passes over it.
    if (footprint <= mBlockBytes)
        for (Block& block : mBlocks)
            if (block.size == mBlockBytes && (memory = Take(block, footprint)))
                break;
    if (!memory) {
        mBlocks.reserve(mBlocks.size() + 1);  // so that keeping the new block cannot throw
        mBlocks.push_back(MapBlock(std::max(footprint, mBlockBytes)));
        // Cannot fail: the new block is one free range of at least the footprint.
        memory = Take(mBlocks.back(), footprint);
    }
    // Only the bytes asked for, so that under the sanitizer the rounding tail stays poisoned along
    // with the gap.
    Unpoison(memory, bytes);
    return memory;
}

void PixelArena::Release(void* memory, size_t bytes)
{
    if (!memory)
        return;
    const size_t footprint = Footprint(bytes);
    auto* at = static_cast<std::byte*>(memory);
    std::lock_guard lock(mMutex);
    const auto block = std::find_if(mBlocks.begin(), mBlocks.end(),
                                    [&](const Block& b) { return at >= b.base && at < b.base + b.size; });
    if (block == mBlocks.end())
        std::abort();  // not from this arena: the heap is corrupt or the caller confused
    Poison(memory, footprint);
    Give(*block, static_cast<size_t>(at - block->base), footprint);
    if (block->used != 0)
        return;
    // The block just emptied also has used == 0, so it must be left out of the search for a spare.
    const bool spareKept = std::any_of(mBlocks.begin(), mBlocks.end(), [&](const Block& b) {
        return &b != &*block && b.used == 0 && b.size == mBlockBytes;
    });
    if (block->size == mBlockBytes && !spareKept)
        return;
    UnmapBlock(*block);
    mBlocks.erase(block);
}

size_t PixelArena::BlockCount() const
{
    std::lock_guard lock(mMutex);
    return mBlocks.size();
}

// Counts footprints, not requests: a buffer of 100 bytes adds 128, plus the gap under the
// sanitizer.
size_t PixelArena::BytesInUse() const
{
    std::lock_guard lock(mMutex);
    size_t used = 0;
    for (const Block& block : mBlocks)
        used += block.used;
    return used;
}

PixelArena& PixelArena::Shared()
{
    static platform::Immortal<PixelArena> arena;  // buffers in static objects may outlive any other
    return *arena;
}

void* PixelArena::Take(Block& block, size_t bytes)
{
    const auto range =
        std::find_if(block.free.begin(), block.free.end(), [&](const Range& r) { return r.size >= bytes; });
    if (range == block.free.end())
        return nullptr;
    std::byte* memory = block.base + range->offset;
    // Carving from the front leaves the range's end in place, so the list stays sorted.
    range->offset += bytes;
    range->size -= bytes;
    if (range->size == 0)
        block.free.erase(range);
    block.used += bytes;
    return memory;
}

void PixelArena::Give(Block& block, size_t offset, size_t bytes)
{
    block.used -= bytes;
    auto next = std::lower_bound(block.free.begin(), block.free.end(), offset,
                                 [](const Range& r, size_t at) { return r.offset < at; });
    // With free ranges 0..64 and 128..192, giving back 64..128 joins both and leaves the single
    // range 0..192.
    const bool joinsPrevious = next != block.free.begin() && std::prev(next)->offset + std::prev(next)->size == offset;
    const bool joinsNext = next != block.free.end() && offset + bytes == next->offset;
    if (joinsPrevious && joinsNext) {
        // The sizes are added first because erasing invalidates `next`.
        std::prev(next)->size += bytes + next->size;
        block.free.erase(next);
    } else if (joinsPrevious) {
        std::prev(next)->size += bytes;
    } else if (joinsNext) {
        next->offset = offset;
        next->size += bytes;
    } else {
        block.free.insert(next, Range{offset, bytes});
    }
}

PixelArena::Block PixelArena::MapBlock(size_t bytes) const
{
    const size_t size = RoundUp(bytes, PageBytes());
    // Allocated before the mapping, so that a failure here cannot leak mapped memory.
    std::vector<Range> free{Range{0, size}};
    // Mapped a large page longer than asked, then trimmed to start on a large page boundary.
    const size_t mapped = size + kLargePage;
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(memory);
    // For 4 MiB, 6 MiB are mapped; a start 1 MiB past a boundary moves up 1 MiB, and 1 MiB is
    // trimmed at each end.
    auto* base = reinterpret_cast<std::byte*>(RoundUp(reinterpret_cast<uintptr_t>(start), kLargePage));
    if (base != start)
        ::munmap(start, static_cast<size_t>(base - start));
    if (const size_t tail = static_cast<size_t>(start + mapped - (base + size)); tail != 0)
        ::munmap(base + size, tail);
    // Only whole large pages; a refusal (no large pages on this system) leaves small pages.
    if (size >= kLargePage)
        ::madvise(base, size / kLargePage * kLargePage, MADV_HUGEPAGE);
    Poison(base, size);
    return Block{base, size, 0, std::move(free)};
}

void PixelArena::UnmapBlock(const Block& block)
{
    // Otherwise a later mapping at these addresses could still count as poisoned.
    Unpoison(block.base, block.size);
    ::munmap(block.base, block.size);
}

}  // namespace platform::gdi
