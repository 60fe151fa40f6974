// CDC: block transfers between contexts and from device-independent bitmaps.
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Raster.h"

#include <algorithm>

using platform::gdi::BrushObject;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::PixelBuffer;

namespace {

// The brush pixel that raster operations use as their pattern.
uint32_t PatternOf(DeviceContext& dc)
{
    auto* brush = dynamic_cast<const BrushObject*>(dc.Attributes().brush.Object());
    return brush && !brush->IsNull() ? dc.PixelOf(brush->Colour()) : 0xFF000000u;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    if (!dc || width < 0 || height < 0)
        return FALSE;
    PixelBuffer* pixels = dc->Pixels();
    const bool usesSource = platform::gdi::RopUsesSource(rop);
    DeviceContext* from = usesSource && source ? FindDeviceContext(source->m_hDC) : nullptr;
    PixelBuffer* sourcePixels = from ? from->Pixels() : nullptr;
    if (usesSource && (!sourcePixels || sourceWidth <= 0 || sourceHeight <= 0))
        return FALSE;
    if (!pixels || width == 0 || height == 0)
        return TRUE;
    const POINT to = dc->ToBuffer(POINT{x, y});
    const uint32_t pattern = PatternOf(*dc);
    if (!usesSource) {
        platform::gdi::Blit(*pixels, to, SIZE{width, height}, nullptr, POINT{}, rop, pattern, dc->BufferClip());
        return TRUE;
    }
    const POINT origin = from->ToBuffer(POINT{sourceX, sourceY});
    platform::gdi::StretchBlit(*pixels, RECT{to.x, to.y, to.x + width, to.y + height}, *sourcePixels,
                               RECT{origin.x, origin.y, origin.x + sourceWidth, origin.y + sourceHeight}, rop, pattern,
                               dc->BufferClip());
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (platform::gdi::RopUsesSource(rop))
        return FALSE;
    return StretchBlt(x, y, width, height, nullptr, 0, 0, width, height, rop);
}

int CDC::StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    platform::gdi::DibShape shape;
    if (!dc || !bits || !platform::gdi::ReadDibShape(info, &shape) || width <= 0 || height <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return 0;
    PixelBuffer* pixels = dc->Pixels();
    if (!pixels)
        return sourceHeight;
    const auto image = platform::gdi::DecodeDibRows(info, shape, bits, 0, shape.height, usage, dc->Palette());
    // Rows of the source rectangle count from the bottom of a bottom-up bitmap.
    const int top = shape.bottomUp ? shape.height - sourceY - sourceHeight : sourceY;
    const POINT to = dc->ToBuffer(POINT{x, y});
    platform::gdi::StretchBlit(*pixels, RECT{to.x, to.y, to.x + width, to.y + height}, *image,
                               RECT{sourceX, top, sourceX + sourceWidth, top + sourceHeight}, rop, PatternOf(*dc),
                               dc->BufferClip());
    return sourceHeight;
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT firstScan,
                           UINT scanCount, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = FindDeviceContext(m_hDC);
    platform::gdi::DibShape shape;
    if (!dc || !bits || !platform::gdi::ReadDibShape(info, &shape))
        return 0;
    const int first = static_cast<int>(std::min<UINT>(firstScan, shape.height));
    const int rows = static_cast<int>(std::min<UINT>(scanCount, shape.height - first));
    PixelBuffer* pixels = dc->Pixels();
    if (!pixels || rows <= 0 || width == 0 || height == 0)
        return rows;
    // The given rows, top-down on the screen: buffer row 0 is bitmap row first + rows - 1 of a
    // bottom-up bitmap (rows counted from the bottom), bitmap row first of a top-down one.
    const auto image = platform::gdi::DecodeDibRows(info, shape, bits, 0, rows, usage, dc->Palette());
    const int h = static_cast<int>(std::min<DWORD>(height, static_cast<DWORD>(shape.height)));
    const int w = static_cast<int>(std::min<DWORD>(width, static_cast<DWORD>(shape.width)));
    const POINT to = dc->ToBuffer(POINT{x, y});
    for (int row = 0; row < h; ++row) {
        // The source rectangle's corner (sourceX, sourceY) is its lower-left for a bottom-up bitmap.
        const int bitmapRow = shape.bottomUp ? sourceY + (h - 1 - row) : sourceY + row;
        const int imageRow = shape.bottomUp ? first + rows - 1 - bitmapRow : bitmapRow - first;
        if (imageRow < 0 || imageRow >= rows)
            continue;
        platform::gdi::Blit(*pixels, POINT{to.x, to.y + row}, SIZE{w, 1}, image.get(), POINT{sourceX, imageRow},
                            SRCCOPY, 0, dc->BufferClip());
    }
    return rows;
}
