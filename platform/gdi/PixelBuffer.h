// The pixels of a bitmap, a window's back buffer or a printed page: 32 bits a pixel, 0xFFRRGGBB
// (the byte order a QImage of format RGB32 reads), rows top-down without padding.
//
// The buffer never changes size. A drawing backend may attach its own state (a painter open on the
// pixels); the attachment is destroyed before the pixels are.
#pragma once

#include "platform/windef.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gdi {

// 0x00BBGGRR colour to pixel and back.
constexpr uint32_t PixelOf(COLORREF c)
{
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}
constexpr COLORREF ColorOf(uint32_t pixel)
{
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

class PixelBuffer {
public:
    struct Attachment {
        virtual ~Attachment() = default;
    };

    // Negative sizes count as 0. New pixels are black.
    PixelBuffer(int width, int height, uint32_t fill = 0xFF000000u);
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    RECT Bounds() const { return RECT{0, 0, mWidth, mHeight}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    uint32_t* Row(int y) { return mPixels.get() + static_cast<size_t>(y) * mWidth; }
    const uint32_t* Row(int y) const { return mPixels.get() + static_cast<size_t>(y) * mWidth; }
    uint32_t* Data() { return mPixels.get(); }
    const uint32_t* Data() const { return mPixels.get(); }
    int StrideBytes() const { return mWidth * 4; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }

    Attachment* GetAttachment() const { return mAttachment.get(); }
    void SetAttachment(std::unique_ptr<Attachment> attachment) { mAttachment = std::move(attachment); }

private:
    struct Free {
        size_t count = 0;  // pixels
        void operator()(uint32_t* pixels) const;
    };

    int mWidth;
    int mHeight;
    std::unique_ptr<uint32_t[], Free> mPixels;  // aligned to a cache line
    std::unique_ptr<Attachment> mAttachment;    // after the pixels: destroyed first
};

}  // namespace platform::gdi
