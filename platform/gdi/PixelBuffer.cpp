#include "platform/gdi/PixelBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace platform::gdi {

namespace {

// Rows start on cache lines as often as the width allows, and whole-buffer fills and copies run on
// aligned stores.
constexpr size_t kAlignment = 64;

uint32_t* Allocate(size_t count)
{
    const size_t bytes = (std::max<size_t>(count, 1) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    void* memory = std::aligned_alloc(kAlignment, bytes);
    if (!memory)
        throw std::bad_alloc();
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
