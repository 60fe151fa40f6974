#include "platform/gdi/PixelBuffer.h"

#include "platform/gdi/PixelMemory.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// The pixels come from the shared arena: rows start on cache lines as often as the width allows,
// whole-buffer fills and copies run on aligned stores, and a window-sized buffer does not fault
// in page by page.
uint32_t* Allocate(size_t count) { return static_cast<uint32_t*>(PixelArena::Shared().Allocate(count * 4)); }

}  // namespace

void PixelBuffer::Free::operator()(uint32_t* pixels) const { PixelArena::Shared().Release(pixels, count * 4); }

PixelBuffer::PixelBuffer(int width, int height, uint32_t fill)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)),
      mPixels(Allocate(static_cast<size_t>(mWidth) * mHeight), Free{static_cast<size_t>(mWidth) * mHeight})
{
    std::fill(mPixels.get(), mPixels.get() + static_cast<size_t>(mWidth) * mHeight, fill);
}

}  // namespace platform::gdi
