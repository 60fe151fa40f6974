#include "platform/gdi/PixelBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace platform::gdi {

namespace {

// Rows start on cache lines as often as the width allows, and whole-buffer fills and copies run on
// aligned stores.
constexpr size_t kAlignment = 64;
// A window-sized buffer is touched whole by its first fill: starting it on a large page boundary
// and asking for large pages lets each 2 MiB of it come in one page fault instead of 512.
constexpr size_t kLargePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

uint32_t* Allocate(size_t count)
{
    const size_t bytes = RoundUp(std::max<size_t>(count, 1) * 4, kAlignment);
    const bool large = bytes >= kLargePage;
    void* memory =
        large ? std::aligned_alloc(kLargePage, RoundUp(bytes, kLargePage)) : std::aligned_alloc(kAlignment, bytes);
    if (!memory)
        throw std::bad_alloc();
    // Only whole large pages the pixels fill: the rest of the block stays in small pages, untouched.
    // A refusal (no large pages on this system) leaves small pages, which work the same.
    if (large)
        ::madvise(memory, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
    return static_cast<uint32_t*>(memory);
}

}  // namespace

void PixelBuffer::Free::operator()(uint32_t* pixels) const { std::free(pixels); }

PixelBuffer::PixelBuffer(int width, int height, uint32_t fill)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)), mPixels(Allocate(static_cast<size_t>(mWidth) * mHeight))
{
    std::fill(mPixels.get(), mPixels.get() + static_cast<size_t>(mWidth) * mHeight, fill);
}

}  // namespace platform::gdi
