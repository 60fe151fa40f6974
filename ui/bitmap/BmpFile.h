// The bytes of a ".BMP" file taken apart: the 14-byte file header, the 40-byte information header,
// the colour table and the pixel rows. Only uncompressed bottom-up bitmaps of 1, 4, 8 or 24 bits a
// pixel are taken. A file whose colour count, pixel offset, width or height disagree with its size
// is refused as damaged, so that nothing afterwards reads past the pixels it holds; its pixel rows
// are padded to 4 bytes as in the file.
#pragma once

#include "platform/gdi/gdidef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmp {

constexpr WORD kFileType = 0x4D42;  // "BM"

enum class ParseResult {
    Ok,
    ShortHeader,  // fewer bytes than the two headers
    NotBitmap,    // the type is not "BM"
    Damaged,      // the headers disagree with the file's size, or a kind that is not taken
};

struct BmpFile {
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER infoHeader;   // biSize is 40 whatever the file's header size was
    int colourCount = 0;           // entries of the colour table (0 for 24-bit images)
    std::vector<RGBQUAD> colours;  // the colour table, when asked for
    std::vector<uint8_t> pixels;   // from the pixel offset to the end of the file
    int stride = 0;                // bytes a row, padded to 4
};

// Bytes a row of `width` pixels of `bitsPerPixel`, padded to 4; 0 for a kind that is not taken.
int RowStride(int width, int bitsPerPixel);

// Takes the file apart; the colour table is read only with `readColourTable`.
ParseResult ParseBmp(const uint8_t* data, size_t size, bool readColourTable, BmpFile& out);
// The same on the whole file's bytes, which become the pixels (the headers taken off the front)
// rather than being copied; on failure they are left as they were.
ParseResult ParseBmp(std::vector<uint8_t>&& bytes, bool readColourTable, BmpFile& out);

}  // namespace bmp
