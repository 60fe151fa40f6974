/*
 * Takes a bitmap apart from bytes already in memory. Both ParseBmp overloads run ParseHeaders,
 * which decodes the headers, checks them against the byte count and yields the pixel offset; one
 * then copies the pixels, the other reuses the caller's buffer. Pixels are set only on Ok, but a
 * failed parse may already have overwritten the output's headers.
 */
#include "ui/bitmap/BmpFile.h"

#include <cstddef>
#include <utility>

namespace bmp {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p)
{
    // Widened before shifting, since a top byte of 0x80 or more would not fit a signed int after
    // the shift by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void ReadFileHeader(const uint8_t* p, BITMAPFILEHEADER& h)
{
    // Read field by field because bfSize lies at offset 2, where a struct with natural alignment
    // would have padding.
    h.bfType = Word(p);
    h.bfSize = Dword(p + 2);
    h.bfReserved1 = Word(p + 6);
    h.bfReserved2 = Word(p + 8);
    h.bfOffBits = Dword(p + 10);
}

void ReadInfoHeader(const uint8_t* p, BITMAPINFOHEADER& h)
{
    h.biSize = Dword(p);
    h.biWidth = static_cast<LONG>(Dword(p + 4));
    h.biHeight = static_cast<LONG>(Dword(p + 8));
    h.biPlanes = Word(p + 12);
    h.biBitCount = Word(p + 14);
    h.biCompression = Dword(p + 16);
    h.biSizeImage = Dword(p + 20);
    h.biXPelsPerMeter = static_cast<LONG>(Dword(p + 24));
    h.biYPelsPerMeter = static_cast<LONG>(Dword(p + 28));
    h.biClrUsed = Dword(p + 32);
    h.biClrImportant = Dword(p + 36);
}

int DefaultColourCount(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

}  // namespace

int RowStride(int width, int bitsPerPixel)
{
    if (width <= 0)
        return 0;
    const int64_t bits = static_cast<int64_t>(width) * bitsPerPixel;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    const int64_t stride = (bits + 31) / 32 * 4;
    return stride > INT32_MAX ? 0 : static_cast<int>(stride);
}

namespace {

// Everything but the pixels; on success `offset` is where they start.
ParseResult ParseHeaders(const uint8_t* data, size_t size, bool readColourTable, BmpFile& out, size_t& offset)
{
    if (!data || size < kFileHeaderSize + kInfoHeaderSize)
        return ParseResult::ShortHeader;
    ReadFileHeader(data, out.fileHeader);
    ReadInfoHeader(data + kFileHeaderSize, out.infoHeader);
    if (out.fileHeader.bfType != kFileType)
        return ParseResult::NotBitmap;

    const BITMAPINFOHEADER& info = out.infoHeader;
    const int bits = info.biBitCount;
    if (info.biSize < kInfoHeaderSize || info.biCompression != BI_RGB)
        return ParseResult::Damaged;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return ParseResult::Damaged;
    // Rows are taken bottom-up, as the drawing and colour replacement walk them.
    if (info.biWidth <= 0 || info.biHeight <= 0)
        return ParseResult::Damaged;

    const uint64_t headerEnd = kFileHeaderSize + static_cast<uint64_t>(info.biSize);
    const uint64_t colourCount = info.biClrUsed ? info.biClrUsed : DefaultColourCount(bits);
    // A 24-bit file needs no table but may carry one of up to 256 entries; a 4-bit file may have
    // at most 16.
    const uint64_t tableLimit = bits <= 8 ? (1u << bits) : 256u;
    if (colourCount > tableLimit)
        return ParseResult::Damaged;
    const uint64_t tableEnd = headerEnd + colourCount * 4;
    const uint64_t pixelOffset = out.fileHeader.bfOffBits;
    // A gap between table and pixels is accepted. An offset equal to the size passes here and
    // fails below, where no bytes are left for a row.
    if (tableEnd > size || pixelOffset < tableEnd || pixelOffset > size)
        return ParseResult::Damaged;

    const int stride = RowStride(info.biWidth, bits);
    const uint64_t pixelBytes = size - pixelOffset;
    // Divides rather than multiplies, so a huge height cannot overflow: with 100 bytes and a
    // stride of 16, 6 rows fit and a height of 7 is refused.
    if (stride == 0 || static_cast<uint64_t>(stride) > pixelBytes ||
        static_cast<uint64_t>(info.biHeight) > pixelBytes / static_cast<uint64_t>(stride))
        return ParseResult::Damaged;

    out.colourCount = static_cast<int>(colourCount);
    out.stride = stride;
    // The file's own header size is already in headerEnd, which still locates the colour table
    // below.
    out.infoHeader.biSize = kInfoHeaderSize;
    out.colours.clear();
    if (readColourTable) {
        out.colours.resize(out.colourCount);
        for (int i = 0; i < out.colourCount; ++i) {
            const uint8_t* entry = data + headerEnd + static_cast<size_t>(i) * 4;
            out.colours[i] = RGBQUAD{entry[0], entry[1], entry[2], entry[3]};
        }
    }
    offset = static_cast<size_t>(pixelOffset);
    return ParseResult::Ok;
}

}  // namespace

ParseResult ParseBmp(const uint8_t* data, size_t size, bool readColourTable, BmpFile& out)
{
    size_t offset = 0;
    const ParseResult result = ParseHeaders(data, size, readColourTable, out, offset);
    if (result == ParseResult::Ok)
        out.pixels.assign(data + offset, data + size);
    return result;
}

ParseResult ParseBmp(std::vector<uint8_t>&& bytes, bool readColourTable, BmpFile& out)
{
    size_t offset = 0;
    const ParseResult result = ParseHeaders(bytes.data(), bytes.size(), readColourTable, out, offset);
    if (result != ParseResult::Ok)
        return result;
    // Shifts the pixels to the front of the same buffer; ParseHeaders has ensured that the offset
    // is not past the end.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    out.pixels = std::move(bytes);
    return result;
}

}  // namespace bmp
