// Reading the pixels of a device-independent bitmap (uncompressed, 1, 4, 8, 24 or 32 bits a pixel)
// into a PixelBuffer.
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/gdidef.h"

#include <memory>

namespace platform::gdi {

class PaletteObject;

struct DibShape {
    int width = 0;
    int height = 0;        // rows, always positive
    bool bottomUp = true;  // row 0 of the bits is the bottom row
    int bitsPerPixel = 0;
    int stride = 0;  // bytes a row, padded to 4
};

// The shape of a bitmap the drawing calls accept; false for another kind.
bool ReadDibShape(const BITMAPINFO* info, DibShape* shape);

// `rowCount` rows of the bits, from the bits' row `firstRow` on (rows in the order they are
// stored), turned into a buffer whose rows are top-down on the screen. Colours come from the
// bitmap's colour table, or with DIB_PAL_COLORS from `palette` through the table's 16-bit indexes.
std::unique_ptr<PixelBuffer> DecodeDibRows(const BITMAPINFO* info, const DibShape& shape, const void* bits,
                                           int firstRow, int rowCount, UINT usage, const PaletteObject* palette);

}  // namespace platform::gdi
