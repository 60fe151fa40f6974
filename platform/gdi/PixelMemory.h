// Memory for pixel buffers, served from large blocks the kernel is asked to back with large pages.
//
// A fresh buffer is filled whole at once, so each 4 KiB page of it costs a page fault of its own
// (dear on a virtual machine); a window's back buffer of a few hundred KiB costs hundreds. Blocks
// start on a large page boundary and are advised for large pages, so a block comes in with one
// fault per 2 MiB, and freed space is reused by the next buffer without faulting again. A system
// without large pages gives small ones, which work the same.
//
// A request is rounded up to whole cache lines and placed at the lowest free offset of the first
// block where it fits. A request larger than a block gets a block of its own, which serves nothing
// else, so that its memory goes back to the system with it. Freed space merges with its free
// neighbours. A block whose space is all free is given back to the system, except that one block
// of the standard size stays as a spare, so that a buffer made and dropped over and over does not
// map a block each time.
//
// The contents of served memory are undefined: the buffer fills its pixels itself. Thread-safe.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform::gdi {

class PixelArena {
public:
    static constexpr size_t kAlignment = 64;
    static constexpr size_t kLargePage = size_t{2} << 20;

    // `blockBytes`: the standard block size, rounded up to whole pages of memory.
    explicit PixelArena(size_t blockBytes = 2 * kLargePage);
    // Gives all blocks back; the memory served must not be used after.
    ~PixelArena();
    PixelArena(const PixelArena&) = delete;
    PixelArena& operator=(const PixelArena&) = delete;

    // At least `bytes` (0 counts as 1), aligned to kAlignment. Throws std::bad_alloc.
    void* Allocate(size_t bytes);
    // Gives back what Allocate(bytes) returned, with the same `bytes`.
    void Release(void* memory, size_t bytes);

    // Blocks mapped now, the spare included, and the bytes in use in them.
    size_t BlockCount() const;
    size_t BytesInUse() const;

    // The arena of all pixel buffers; lives until the process ends.
    static PixelArena& Shared();

private:
    struct Range {
        size_t offset;
        size_t size;
    };
    struct Block {
        std::byte* base;
        size_t size;
        size_t used;
        std::vector<Range> free;  // by offset, none adjacent to another
    };

    static void* Take(Block& block, size_t bytes);
    static void Give(Block& block, size_t offset, size_t bytes);
    Block MapBlock(size_t bytes) const;
    static void UnmapBlock(const Block& block);

    size_t mBlockBytes;
    mutable std::mutex mMutex;
    std::vector<Block> mBlocks;
};

}  // namespace platform::gdi
