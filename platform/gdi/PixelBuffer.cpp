#include "platform/gdi/PixelBuffer.h"

#include <algorithm>

namespace platform::gdi {

PixelBuffer::PixelBuffer(int width, int height, uint32_t fill)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)), mPixels(static_cast<size_t>(mWidth) * mHeight, fill)
{
}

}  // namespace platform::gdi
