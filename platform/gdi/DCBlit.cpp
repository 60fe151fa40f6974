// CDC: block transfers between contexts and from device-independent bitmaps. On a page that is no
// pixels (a printer's) the source is drawn as a picture; a raster operation that combines with the
// destination is taken as it works on white paper (Raster.h, OnPaper).
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <optional>

using platform::gdi::BrushObject;
using platform::gdi::Canvas;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;
using platform::gdi::PixelBuffer;
using platform::gdi::Region;

namespace {

// The brush pixel that raster operations use as their pattern.
uint32_t PatternOf(DeviceContext& dc)
{
    auto* brush = dynamic_cast<const BrushObject*>(dc.Attributes().brush.Object());
    return brush && !brush->IsNull() ? dc.PixelOf(brush->Colour()) : 0xFF000000u;
}

// Draws `from` of `source` (null for an operation that reads none: `from` is then the size only)
// through the raster operation onto `to` of a page that is no pixels.
void DrawOnPage(Canvas& page, const RECT& to, const PixelBuffer* source, const RECT& from, DWORD rop, uint32_t pattern,
                const Region* clip)
{
    const int width = from.right - from.left;
    const int height = from.bottom - from.top;
    if (width <= 0 || height <= 0)
        return;
    if (source && rop == SRCCOPY) {
        page.DrawImage(to, *source, from, clip);
        return;
    }
    if (!source) {
        const uint32_t pixel = platform::gdi::OnPaper(rop, pattern, 0);
        if (pixel)
            page.FillRect(to, pixel, clip);
        return;
    }
    PixelBuffer image(width, height, 0);
    const RECT inside = Intersect(from, source->Bounds());
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            image.Row(y - from.top)[x - from.left] = platform::gdi::OnPaper(rop, pattern, source->At(x, y));
    page.DrawImage(to, image, image.Bounds(), clip);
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
    Canvas* canvas = dc->DrawingCanvas();
    PixelBuffer* pixels = dc->Pixels();
    const bool usesSource = platform::gdi::RopUsesSource(rop);
    DeviceContext* from = usesSource && source ? FindDeviceContext(source->m_hDC) : nullptr;
    PixelBuffer* sourcePixels = from ? from->Pixels() : nullptr;
    if (usesSource && (!sourcePixels || sourceWidth <= 0 || sourceHeight <= 0))
        return FALSE;
    if (!canvas || width == 0 || height == 0)
        return TRUE;
    const POINT to = dc->ToBuffer(POINT{x, y});
    const uint32_t pattern = PatternOf(*dc);
    if (!pixels) {
        const POINT origin = sourcePixels ? from->ToBuffer(POINT{sourceX, sourceY}) : POINT{0, 0};
        const RECT part = sourcePixels ? RECT{origin.x, origin.y, origin.x + sourceWidth, origin.y + sourceHeight}
                                       : RECT{0, 0, width, height};
        DrawOnPage(*canvas, RECT{to.x, to.y, to.x + width, to.y + height}, sourcePixels, part, rop, pattern,
                   dc->BufferClip());
        return TRUE;
    }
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
    Canvas* canvas = dc->DrawingCanvas();
    if (!canvas)
        return sourceHeight;
    const auto image = platform::gdi::DecodeDibRows(info, shape, bits, 0, shape.height, usage, dc->Palette());
    // Rows of the source rectangle count from the bottom of a bottom-up bitmap.
    const int top = shape.bottomUp ? shape.height - sourceY - sourceHeight : sourceY;
    const POINT to = dc->ToBuffer(POINT{x, y});
    const RECT target{to.x, to.y, to.x + width, to.y + height};
    const RECT part{sourceX, top, sourceX + sourceWidth, top + sourceHeight};
    if (PixelBuffer* pixels = canvas->Pixels())
        platform::gdi::StretchBlit(*pixels, target, *image, part, rop, PatternOf(*dc), dc->BufferClip());
    else
        DrawOnPage(*canvas, target, image.get(), part, rop, PatternOf(*dc), dc->BufferClip());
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
    Canvas* canvas = dc->DrawingCanvas();
    if (!canvas || rows <= 0 || width == 0 || height == 0)
        return rows;
    // The given rows, top-down on the screen: buffer row 0 is bitmap row first + rows - 1 of a
    // bottom-up bitmap (rows counted from the bottom), bitmap row first of a top-down one.
    const auto image = platform::gdi::DecodeDibRows(info, shape, bits, 0, rows, usage, dc->Palette());
    const int h = static_cast<int>(std::min<DWORD>(height, static_cast<DWORD>(shape.height)));
    const int w = static_cast<int>(std::min<DWORD>(width, static_cast<DWORD>(shape.width)));
    const POINT to = dc->ToBuffer(POINT{x, y});
    // On a page that is no pixels the rows make one picture; rows the bits do not hold stay out.
    PixelBuffer* pixels = canvas->Pixels();
    std::optional<PixelBuffer> picture;
    if (!pixels)
        picture.emplace(std::max(w, 0), std::max(h, 0), 0u);
    for (int row = 0; row < h; ++row) {
        // The source rectangle's corner (sourceX, sourceY) is its lower-left for a bottom-up bitmap.
        const int bitmapRow = shape.bottomUp ? sourceY + (h - 1 - row) : sourceY + row;
        const int imageRow = shape.bottomUp ? first + rows - 1 - bitmapRow : bitmapRow - first;
        if (imageRow < 0 || imageRow >= rows)
            continue;
        if (pixels)
            platform::gdi::Blit(*pixels, POINT{to.x, to.y + row}, SIZE{w, 1}, image.get(), POINT{sourceX, imageRow},
                                SRCCOPY, 0, dc->BufferClip());
        else
            platform::gdi::Blit(*picture, POINT{0, row}, SIZE{w, 1}, image.get(), POINT{sourceX, imageRow}, SRCCOPY, 0,
                                nullptr);
    }
    if (picture && w > 0 && h > 0)
        canvas->DrawImage(RECT{to.x, to.y, to.x + w, to.y + h}, *picture, picture->Bounds(), dc->BufferClip());
    return rows;
}
