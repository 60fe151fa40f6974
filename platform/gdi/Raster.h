// Pixel-exact drawing on a PixelBuffer, in device coordinates: fills, lines, pixels, block
// transfers with raster operations, stretching, flood fill and the focus rectangle.
//
// Every call is clipped to the buffer and to `clip` (null: no clip beyond the buffer), so nothing
// is ever written outside the pixels, whatever the rectangles asked for.
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Region.h"
#include "platform/windef.h"

namespace platform::gdi {

// The result of a ternary raster operation (bits 16-23 of `rop`) on pattern, source and
// destination pixels.
uint32_t ApplyRop(DWORD rop, uint32_t pattern, uint32_t source, uint32_t destination);
// Whether the operation reads the source, the pattern.
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

void FillRect(PixelBuffer& buffer, const RECT& rect, uint32_t pixel, const Region* clip);
void FillRegion(PixelBuffer& buffer, const Region& area, uint32_t pixel, const Region* clip);
// Whether (x, y) can be written: inside the buffer and the clip.
bool IsWritable(const PixelBuffer& buffer, int x, int y, const Region* clip);

// A line from `from` to `to`. One pixel wide it leaves out `to` (so polylines meet without
// doubling a pixel); wider, each point is a square of the width and both ends are drawn.
void DrawLine(PixelBuffer& buffer, POINT from, POINT to, int width, uint32_t pixel, const Region* clip);

// Combines `source` (may be null when the operation reads none) into `destination` at `to`,
// `size` pixels, reading the source from `from`; `pattern` is the brush pixel. Parts outside either
// buffer are left out. The source may be the destination itself.
void Blit(PixelBuffer& destination, POINT to, SIZE size, const PixelBuffer* source, POINT from, DWORD rop,
          uint32_t pattern, const Region* clip);
// The same with the source rectangle scaled to the destination rectangle (nearest pixel). Both
// rectangles must have positive sizes.
void StretchBlit(PixelBuffer& destination, const RECT& to, const PixelBuffer& source, const RECT& from, DWORD rop,
                 uint32_t pattern, const Region* clip);

// `from` of the image scaled to `to` (nearest pixel); image pixels whose top byte is 0 are left
// out, the others drawn opaque.
void DrawImage(PixelBuffer& destination, const RECT& to, const PixelBuffer& image, const RECT& from,
               const Region* clip);
// What a raster operation gives on white paper, for a page that keeps no pixels to combine with:
// 0 (a transparent pixel) where it leaves the destination as it is whatever that is, else its
// result over white.
uint32_t OnPaper(DWORD rop, uint32_t pattern, uint32_t source);

// Fills the area connected to `start` with `fill`: the pixels that differ from `colour`
// (FLOODFILLBORDER) or that equal it (FLOODFILLSURFACE). False when the start pixel does not
// qualify or cannot be written.
bool FloodFill(PixelBuffer& buffer, POINT start, uint32_t colour, UINT kind, uint32_t fill, const Region* clip);

// Inverts every other pixel of the rectangle's one-pixel border (those where x + y is even), as
// the focus rectangle is drawn; drawing it twice restores the pixels.
void InvertFocusRect(PixelBuffer& buffer, const RECT& rect, const Region* clip);

}  // namespace platform::gdi
