/*
 * Turns uncompressed device-independent bitmaps into 32-bit pixel buffers. ReadDibShape checks the
 * header and derives the row layout; DecodeDibRows relies on that shape, builds the colour table
 * for 8 bits or fewer, and converts the chosen rows.
 */
#include "platform/gdi/Dib.h"

#include "platform/gdi/GdiObjects.h"

#include <cstdlib>
#include <vector>

namespace platform::gdi {

bool ReadDibShape(const BITMAPINFO* info, DibShape* shape)
{
    if (!info || !shape)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bits = h.biBitCount;
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    shape->width = h.biWidth;
    shape->height = std::abs(h.biHeight);
    shape->bottomUp = h.biHeight > 0;
    shape->bitsPerPixel = bits;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes. The product is taken in 64 bits so that it cannot overflow an int.
    shape->stride = static_cast<int>((static_cast<int64_t>(h.biWidth) * bits + 31) / 32 * 4);
    return true;
}

namespace {

// The colours of the table as pixels.
std::vector<uint32_t> ColourTable(const BITMAPINFO* info, const DibShape& shape, UINT usage,
                                  const PaletteObject* palette)
{
    std::vector<uint32_t> table;
    if (shape.bitsPerPixel > 8)
        return table;
    // A count of zero means a full table, such as 16 colours for 4 bits.
    const int count = info->bmiHeader.biClrUsed ? static_cast<int>(info->bmiHeader.biClrUsed) : 1 << shape.bitsPerPixel;
    const BYTE* start = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize;
    for (int i = 0; i < count; ++i) {
        if (usage == DIB_PAL_COLORS) {
            const WORD index = static_cast<WORD>(start[2 * i] | (start[2 * i + 1] << 8));
            // With a null palette the index is looked up in the default palette.
            table.push_back(PixelOf(ResolveColour(PALETTEINDEX(index), palette)));
            continue;
        }
        const BYTE* quad = start + 4 * i;
        // Table entries are stored blue, green, red, with a fourth byte that is ignored.
        table.push_back(PixelOf(RGB(quad[2], quad[1], quad[0])));
    }
    return table;
}

}  // namespace

std::unique_ptr<PixelBuffer> DecodeDibRows(const BITMAPINFO* info, const DibShape& shape, const void* bits,
                                           int firstRow, int rowCount, UINT usage, const PaletteObject* palette)
{
    auto buffer = std::make_unique<PixelBuffer>(shape.width, rowCount);
    const std::vector<uint32_t> table = ColourTable(info, shape, usage, palette);
    // A pixel index past a short table gives a fixed value instead of reading beyond the table.
    auto colour = [&](unsigned index) { return index < table.size() ? table[index] : 0xFF000000u; };
    const BYTE* data = static_cast<const BYTE*>(bits);
    // The bits must cover firstRow + rowCount stored rows. For four bottom-up rows, the first one
    // read lands in buffer row 3.
    for (int i = 0; i < rowCount; ++i) {
        const BYTE* in = data + static_cast<size_t>(firstRow + i) * shape.stride;
        // Stored rows of a bottom-up bitmap run upwards on the screen.
        uint32_t* out = buffer->Row(shape.bottomUp ? rowCount - 1 - i : i);
        for (int x = 0; x < shape.width; ++x) {
            switch (shape.bitsPerPixel) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: out[x] = colour((in[x / 8] >> (7 - x % 8)) & 1); break;
            // Even pixels take the high half of the byte, odd ones the low half.
            case 4: out[x] = colour(x % 2 ? in[x / 2] & 0x0F : in[x / 2] >> 4); break;
            case 8: out[x] = colour(in[x]); break;
            case 24: out[x] = PixelOf(RGB(in[3 * x + 2], in[3 * x + 1], in[3 * x])); break;
            default: out[x] = PixelOf(RGB(in[4 * x + 2], in[4 * x + 1], in[4 * x])); break;
            }
        }
    }
    return buffer;
}

}  // namespace platform::gdi
