/*
 * Draws into 32-bit pixel buffers by first cutting a shape down to its visible rectangles and then
 * running a tight loop over what is left. Rectangle fills and Blit go through ForEachVisible,
 * BlockOf and a block kernel; the kernels check no bounds themselves, so the cut must come first.
 * StretchBlit and DrawImage share ForEachStretched, which works pixel by pixel, and a stretch
 * between equal sizes is handed to Blit. Thin lines and the focus border ask IsWritable for single
 * pixels, while FloodFill keeps its own map of closed pixels. No state is kept between calls.
 */
#include "platform/gdi/Raster.h"

#include "platform/Geometry.h"
#include "platform/gdi/gdidef.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::gdi {

namespace {

constexpr uint32_t kAlpha = 0xFF000000u;

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Calls f(RECT) for the parts of `rect` inside the buffer and the clip.
template <typename F>
void ForEachVisible(const PixelBuffer& buffer, const Region* clip, const RECT& rect, F&& f)
{
    // The buffer cut comes before the clip, so f gets rectangles that can be turned into row
    // pointers directly, even if the clip reaches beyond the buffer.
    const RECT inside = Intersect(rect, buffer.Bounds());
    if (IsEmpty(inside))
        return;
    if (!clip) {
        f(inside);
        return;
    }
    clip->ForEachRectIn(inside, f);
}

// The block loops are made for the vector units that the processor has (chosen when the library
// loads), since fills and combinations of whole rows are bound by store width.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MT_BLOCK_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define MT_BLOCK_KERNEL
#endif

// A block of `rows` rows of `count` pixels from `first`, rows `stride` pixels apart.
struct Block {
    uint32_t* first;
    int stride;
    int count;
    int rows;
};

MT_BLOCK_KERNEL void FillBlock(Block block, uint32_t pixel)
{
    for (int y = 0; y < block.rows; ++y) {
        // The row offset is widened before the multiplication, so a large buffer does not overflow
        // int.
        uint32_t* row = block.first + static_cast<ptrdiff_t>(y) * block.stride;
        std::fill(row, row + block.count, pixel);
    }
}

// Combines the source block (null when the operation reads none) into the destination block.
MT_BLOCK_KERNEL void CombineBlock(Block block, const uint32_t* source, int sourceStride, DWORD rop, uint32_t pattern)
{
    const int count = block.count;
    for (int y = 0; y < block.rows; ++y) {
        uint32_t* d = block.first + static_cast<ptrdiff_t>(y) * block.stride;
        const uint32_t* s = source ? source + static_cast<ptrdiff_t>(y) * sourceStride : nullptr;
        // The operation is chosen once per row rather than per pixel, which leaves simple inner
        // loops for the vector units.
        switch (rop) {
        case SRCCOPY: std::memmove(d, s, static_cast<size_t>(count) * 4); break;
        // AND and OR need no repair of the top byte: two opaque pixels give 0xFF there in both
        // cases.
        case SRCAND:
            for (int i = 0; i < count; ++i)
                d[i] &= s[i];
            break;
        case SRCPAINT:
            for (int i = 0; i < count; ++i)
                d[i] |= s[i];
            break;
        // XOR of two opaque pixels would clear the top byte (0xFF ^ 0xFF is 0), so it is set
        // again.
        case SRCINVERT:
            for (int i = 0; i < count; ++i)
                d[i] = (d[i] ^ s[i]) | kAlpha;
            break;
        case PATCOPY: std::fill(d, d + count, pattern); break;
        case BLACKNESS: std::fill(d, d + count, kAlpha); break;
        case WHITENESS: std::fill(d, d + count, 0xFFFFFFFFu); break;
        // The mask leaves the top byte out, so only the colour is inverted.
        case DSTINVERT:
            for (int i = 0; i < count; ++i)
                d[i] ^= 0x00FFFFFFu;
            break;
        default:
            // A missing source reads as 0 here, which does not affect the result of an operation
            // that ignores its source.
            for (int i = 0; i < count; ++i)
                d[i] = ApplyRop(rop, pattern, s ? s[i] : 0, d[i]);
            break;
        }
    }
}

Block BlockOf(PixelBuffer& buffer, const RECT& r)
{
    // Expects a rectangle already cut to the buffer. The stride is the buffer width, counted in
    // pixels and not bytes.
    return Block{buffer.Row(r.top) + r.left, buffer.Width(), static_cast<int>(r.right - r.left),
                 static_cast<int>(r.bottom - r.top)};
}

void Plot(PixelBuffer& buffer, int x, int y, int width, uint32_t pixel, const Region* clip)
{
    if (width <= 1) {
        if (IsWritable(buffer, x, y, clip))
            buffer.Row(y)[x] = pixel;
        return;
    }
    // The square is centred on the point, with the extra pixel of an even width going left and up.
    // At x = 10, width 3 covers 9 to 11 and width 4 covers 8 to 11.
    const int before = width / 2;
    FillRect(buffer, RECT{x - before, y - before, x - before + width, y - before + width}, pixel, clip);
}

}  // namespace

uint32_t ApplyRop(DWORD rop, uint32_t pattern, uint32_t source, uint32_t destination)
{
    // The operation code is a truth table: bit i holds the result for pattern bit i & 4, source
    // bit i & 2 and destination bit i & 1. Each set bit adds the positions where the three inputs
    // have that combination. SRCCOPY has code 0xCC, bits 2, 3, 6 and 7, which are the entries with
    // i & 2 set, so the result is the source.
    const unsigned code = (rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        result |=
            ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? destination : ~destination);
    }
    // The table was applied to the top byte as well; that result is dropped and the pixel made
    // opaque.
    return (result & 0x00FFFFFFu) | kAlpha;
}

bool RopUsesSource(DWORD rop)
{
    // The shift lays the entries for source 1 (bits 2, 3, 6, 7) over those for source 0 (bits 0,
    // 1, 4, 5), which 0x33 selects. For PATCOPY, code 0xF0, both sides give 0x30, so the source is
    // not read; for SRCCOPY, 0xCC, they give 0x33 and 0.
    const unsigned code = (rop >> 16) & 0xFF;
    // The source matters when some result bit differs between source 0 and source 1.
    return ((code >> 2) & 0x33) != (code & 0x33);
}

bool RopUsesPattern(DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    // The high four entries are for pattern 1 and the low four for pattern 0. Code 0xCC has the
    // same half twice, so it ignores the pattern; 0xF0 does not.
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

bool IsWritable(const PixelBuffer& buffer, int x, int y, const Region* clip)
{
    return buffer.Contains(x, y) && (!clip || clip->Contains(x, y));
}

void FillRect(PixelBuffer& buffer, const RECT& rect, uint32_t pixel, const Region* clip)
{
    ForEachVisible(buffer, clip, rect, [&](const RECT& r) { FillBlock(BlockOf(buffer, r), pixel); });
}

void FillRegion(PixelBuffer& buffer, const Region& area, uint32_t pixel, const Region* clip)
{
    const Region* shape = &area;
    // Declared outside the if because shape may point to it until the fill is done.
    Region clipped;
    if (clip) {
        clipped = Region::Combine(area, *clip, RGN_AND);
        shape = &clipped;
    }
    shape->ForEachRectIn(buffer.Bounds(), [&](const RECT& r) { FillBlock(BlockOf(buffer, r), pixel); });
}

void DrawLine(PixelBuffer& buffer, POINT from, POINT to, int width, uint32_t pixel, const Region* clip)
{
    int x = from.x;
    int y = from.y;
    const int dx = std::abs(static_cast<int>(to.x) - x);
    const int dy = -std::abs(static_cast<int>(to.y) - y);
    const int sx = x < to.x ? 1 : -1;
    const int sy = y < to.y ? 1 : -1;
    // Integer line stepping: dy is held negative, and error tracks how far the stepped pixels
    // stray from the true line. From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2; the
    // pixels drawn are (0,0), (1,0) and (2,1).
    int error = dx + dy;
    while (x != to.x || y != to.y) {
        Plot(buffer, x, y, width, pixel, clip);
        // Taken before either step, so both tests judge the same error. When both pass, the line
        // moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    // The loop stops before plotting the end point. This adds it for wide lines, so a wide line of
    // zero length still leaves one square, while a thin one leaves nothing.
    if (width > 1)
        Plot(buffer, x, y, width, pixel, clip);
}

void Blit(PixelBuffer& destination, POINT to, SIZE size, const PixelBuffer* source, POINT from, DWORD rop,
          uint32_t pattern, const Region* clip)
{
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // Dropping an unread source also keeps its bounds from cutting the area, so a pattern fill
    // covers the full size asked for.
    if (!RopUsesSource(rop))
        source = nullptr;
    RECT area{to.x, to.y, to.x + size.cx, to.y + size.cy};
    if (source) {
        // Only where the source has pixels.
        RECT reach = source->Bounds();
        // Moves the source bounds into destination coordinates. With a source 10 wide, to.x 50 and
        // from.x 4, reach spans 46 to 56, so a request for 20 columns from 50 is cut to 50 to 56,
        // which reads source columns 4 to 9.
        reach.left += to.x - from.x;
        reach.right += to.x - from.x;
        reach.top += to.y - from.y;
        reach.bottom += to.y - from.y;
        area = Intersect(area, reach);
        if (IsEmpty(area))
            return;
        if (source == &destination) {
            // Overlapping copy within one buffer: read from a copy of the source part.
            const int w = area.right - area.left;
            const int h = area.bottom - area.top;
            // The source position of the cut area's corner. The area already lies within reach, so
            // the rows copied below stay inside the buffer.
            const POINT start{from.x + (area.left - to.x), from.y + (area.top - to.y)};
            PixelBuffer copy(w, h);
            for (int row = 0; row < h; ++row)
                std::memcpy(copy.Row(row), source->Row(start.y + row) + start.x, static_cast<size_t>(w) * 4);
            // The copy is a different buffer from the destination, so this call does not come back
            // to this branch. Its source starts at (0, 0) because the copy holds just the cut
            // area.
            Blit(destination, POINT{area.left, area.top}, SIZE{w, h}, &copy, POINT{0, 0}, rop, pattern, clip);
            return;
        }
    }
    ForEachVisible(destination, clip, area, [&](const RECT& r) {
        // The visible part may start further in than the requested area, so the source start moves
        // by the same distance.
        const uint32_t* in = source ? source->Row(from.y + (r.top - to.y)) + from.x + (r.left - to.x) : nullptr;
        CombineBlock(BlockOf(destination, r), in, source ? source->Width() : 0, rop, pattern);
    });
}

namespace {

// Calls f(destination pixel, source pixel) for each pixel of `to` inside the buffer and the clip,
// with the source pixel that `from` scaled to `to` puts there (nearest pixel). Both rectangles must
// have positive sizes.
template <typename F>
void ForEachStretched(PixelBuffer& destination, const RECT& to, const PixelBuffer& source, const RECT& from,
                      const Region* clip, F&& f)
{
    const int64_t dw = to.right - to.left;
    const int64_t dh = to.bottom - to.top;
    const int64_t sw = from.right - from.left;
    const int64_t sh = from.bottom - from.top;
    // The source column for each destination column is worked out once and reused by all rows.
    // Stretching 4 columns to 8 gives 0, 0, 1, 1, 2, 2, 3, 3. The products are 64-bit so that
    // large sizes do not overflow.
    std::vector<int> columns(static_cast<size_t>(dw));
    for (int64_t i = 0; i < dw; ++i)
        columns[static_cast<size_t>(i)] = static_cast<int>(from.left + i * sw / dw);
    ForEachVisible(destination, clip, to, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            const int sy = static_cast<int>(from.top + (y - to.top) * sh / dh);
            // The source rectangle may reach beyond the source; destination pixels that map there
            // keep their value.
            if (sy < 0 || sy >= source.Height())
                continue;
            const uint32_t* in = source.Row(sy);
            uint32_t* out = destination.Row(y);
            for (int x = r.left; x < r.right; ++x) {
                // The table counts from to.left, not from the visible part, so clipping does not
                // shift the image.
                const int sx = columns[static_cast<size_t>(x - to.left)];
                if (sx >= 0 && sx < source.Width())
                    f(out[x], in[sx]);
            }
        }
    });
}

bool HasPositiveSize(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

void StretchBlit(PixelBuffer& destination, const RECT& to, const PixelBuffer& source, const RECT& from, DWORD rop,
                 uint32_t pattern, const Region* clip)
{
    if (!HasPositiveSize(to) || !HasPositiveSize(from))
        return;
    // Without scaling, the faster block path gives the same mapping, and it also copes with
    // overlap inside one buffer.
    if (to.right - to.left == from.right - from.left && to.bottom - to.top == from.bottom - from.top) {
        Blit(destination, POINT{to.left, to.top}, SIZE{to.right - to.left, to.bottom - to.top}, &source,
             POINT{from.left, from.top}, rop, pattern, clip);
        return;
    }
    ForEachStretched(destination, to, source, from, clip,
                     [&](uint32_t& out, uint32_t in) { out = rop == SRCCOPY ? in : ApplyRop(rop, pattern, in, out); });
}

void DrawImage(PixelBuffer& destination, const RECT& to, const PixelBuffer& image, const RECT& from, const Region* clip)
{
    if (!HasPositiveSize(to) || !HasPositiveSize(from))
        return;
    ForEachStretched(destination, to, image, from, clip, [](uint32_t& out, uint32_t in) {
        if (in & kAlpha)
            out = in | kAlpha;
    });
}

uint32_t OnPaper(DWORD rop, uint32_t pattern, uint32_t source)
{
    // The operation works bit by bit, so results over black and over white show what happens to a
    // destination bit of 0 and of 1. If both come back unchanged, any destination would. SRCPAINT
    // with a black source is such a case; DSTINVERT is not, and gives black.
    const uint32_t onBlack = ApplyRop(rop, pattern, source, kAlpha);
    const uint32_t onWhite = ApplyRop(rop, pattern, source, 0xFFFFFFFFu);
    if (onBlack == kAlpha && onWhite == 0xFFFFFFFFu)
        return 0;  // leaves what is there as it is
    return onWhite;
}

bool FloodFill(PixelBuffer& buffer, POINT start, uint32_t colour, UINT kind, uint32_t fill, const Region* clip)
{
    if (!IsWritable(buffer, start.x, start.y, clip))
        return false;
    const int width = buffer.Width();
    const int height = buffer.Height();
    // The pixels the fill may not take (outside the clip) or has taken, marked once up front so
    // that no pixel looks the clip up as the runs are followed.
    std::vector<uint8_t> closed(static_cast<size_t>(width) * height, clip ? 1 : 0);
    if (clip) {
        clip->ForEachRectIn(buffer.Bounds(), [&](const RECT& r) {
            for (int y = r.top; y < r.bottom; ++y)
                std::fill_n(closed.begin() + static_cast<ptrdiff_t>(y) * width + r.left, r.right - r.left, uint8_t{0});
        });
    }
    // Colours are compared without the top byte, so opacity does not decide where the fill stops.
    const uint32_t key = colour & 0x00FFFFFFu;
    auto qualifies = [&](int x, int y) {
        // The range tests must come before the lookup in closed, since the run searches ask for x
        // = -1 or x = width and the neighbour rows may lie outside as well.
        if (x < 0 || y < 0 || x >= width || y >= height || closed[static_cast<size_t>(y) * width + x])
            return false;
        const bool same = (buffer.Row(y)[x] & 0x00FFFFFFu) == key;
        return kind == FLOODFILLSURFACE ? same : !same;
    };
    if (!qualifies(start.x, start.y))
        return false;
    std::vector<POINT> seeds{start};
    while (!seeds.empty()) {
        const POINT seed = seeds.back();
        seeds.pop_back();
        // An earlier run may have taken this pixel after it was put on the stack.
        if (!qualifies(seed.x, seed.y))
            continue;
        int left = seed.x;
        while (qualifies(left - 1, seed.y))
            --left;
        int right = seed.x;
        while (qualifies(right + 1, seed.y))
            ++right;
        uint32_t* row = buffer.Row(seed.y);
        std::fill(row + left, row + right + 1, fill);
        // Marking is what ends the fill: a filled pixel can still qualify by colour, as when
        // filling up to a border with a colour that is not the border's.
        std::fill_n(closed.begin() + static_cast<ptrdiff_t>(seed.y) * width + left, right - left + 1, uint8_t{1});
        // Puts one seed on the stack for each run of qualifying pixels above and below. If those
        // are at x 3 to 5 and 8 to 9, the seeds are 3 and 8. A run that reaches beyond left or
        // right is followed to its ends when its seed is taken.
        for (int y : {seed.y - 1, seed.y + 1}) {
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool q = qualifies(x, y);
                if (q && !inRun)
                    seeds.push_back(POINT{x, y});
                inRun = q;
            }
        }
    }
    return true;
}

void InvertFocusRect(PixelBuffer& buffer, const RECT& rect, const Region* clip)
{
    if (IsEmpty(rect))
        return;
    auto invert = [&](int x, int y) {
        // The parity comes from buffer coordinates, not from the rectangle's corner, so the same
        // pixels are chosen whichever rectangle they belong to.
        if (((x + y) & 1) == 0 && IsWritable(buffer, x, y, clip))
            buffer.Row(y)[x] ^= 0x00FFFFFFu;
    };
    for (int x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        // In a rectangle one row high, top and bottom are the same row, and a second inversion
        // would undo the first.
        if (rect.bottom - 1 > rect.top)
            invert(x, rect.bottom - 1);
    }
    // The corners belong to the rows done above, so the sides leave them out; inverting them twice
    // would restore them.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 > rect.left)
            invert(rect.right - 1, y);
    }
}

}  // namespace platform::gdi
