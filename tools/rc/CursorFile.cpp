/*
 * Checks a cursor file's bytes step by step, then unpacks one picture into 0xAARRGGBB pixels, top
 * row first. The directory at the start serves to choose the picture and gives its hot spot and
 * place; the picture's own header then gives the size and depth used for decoding. Reader's number
 * reads do not check their range, so each stage first proves it with Has. The cursor is written
 * only after the last check, so a refused file leaves it as it was.
 */
#include "tools/rc/CursorFile.h"

namespace rc {

namespace {

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // The subtraction is reached only when offset is within the bytes, so it cannot go below zero;
    // a sum of offset and count could wrap.
    bool Has(size_t offset, size_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }
    uint8_t U8(size_t o) const { return bytes_[o]; }
    uint16_t U16(size_t o) const { return static_cast<uint16_t>(bytes_[o] | (bytes_[o + 1] << 8)); }
    uint32_t U32(size_t o) const
    {
        return static_cast<uint32_t>(bytes_[o]) | (static_cast<uint32_t>(bytes_[o + 1]) << 8) |
               (static_cast<uint32_t>(bytes_[o + 2]) << 16) | (static_cast<uint32_t>(bytes_[o + 3]) << 24);
    }

private:
    const std::vector<uint8_t>& bytes_;
};

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr size_t kInfoHeader = 40;
constexpr uint32_t kMaxSide = 256;

}  // namespace

bool DecodeCursorFile(const std::vector<uint8_t>& bytes, Cursor& cursor, std::string& error)
{
    Reader r(bytes);
    if (!r.Has(0, kDirHeader) || r.U16(0) != 0 || r.U16(2) != 2) {
        error = "not a cursor file";
        return false;
    }
    uint16_t count = r.U16(4);
    if (count == 0 || !r.Has(kDirHeader, size_t{count} * kDirEntry)) {
        error = "cursor file without pictures";
        return false;
    }
    // The largest picture is the one taken.
    size_t best = 0;
    uint32_t bestArea = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t e = kDirHeader + i * kDirEntry;
        // A side stored as 0 means 256, which one byte cannot hold. Of pictures with equal areas
        // the earlier one stays chosen.
        uint32_t w = r.U8(e) ? r.U8(e) : 256;
        uint32_t h = r.U8(e + 1) ? r.U8(e + 1) : 256;
        if (w * h > bestArea) {
            bestArea = w * h;
            best = e;
        }
    }
    uint16_t hotX = r.U16(best + 4);
    uint16_t hotY = r.U16(best + 6);
    uint32_t size = r.U32(best + 8);
    uint32_t offset = r.U32(best + 12);
    if (!r.Has(offset, size) || size < kInfoHeader) {
        error = "cursor picture lies outside the file";
        return false;
    }
    if (size >= 8 && r.U32(offset) == 0x474E5089u) {
        error = "PNG cursor pictures are not supported";
        return false;
    }
    if (r.U32(offset) < kInfoHeader) {
        error = "unknown cursor picture header";
        return false;
    }
    uint32_t headerSize = r.U32(offset);
    int32_t width = static_cast<int32_t>(r.U32(offset + 4));
    // The stored height counts the colour rows and the mask rows together: 64 stands for a picture
    // 32 high.
    int32_t doubledHeight = static_cast<int32_t>(r.U32(offset + 8));
    uint16_t bitCount = r.U16(offset + 14);
    uint32_t compression = r.U32(offset + 16);
    uint32_t colorsUsed = r.U32(offset + 32);
    if (width <= 0 || doubledHeight <= 0 || doubledHeight % 2 != 0 || static_cast<uint32_t>(width) > kMaxSide ||
        static_cast<uint32_t>(doubledHeight / 2) > kMaxSide) {
        error = "cursor picture has an unusable size";
        return false;
    }
    if (compression != 0 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        error = "cursor picture format not supported (" + std::to_string(bitCount) + " bits)";
        return false;
    }
    uint32_t height = static_cast<uint32_t>(doubledHeight / 2);
    uint32_t w = static_cast<uint32_t>(width);
    // A count of 0 means every colour the depth allows, 16 at 4 bits. At 24 and 32 bits the pixels
    // hold their colours themselves and the count is ignored.
    uint32_t paletteSize = bitCount <= 8 ? (colorsUsed ? colorsUsed : (1u << bitCount)) : 0;
    if (paletteSize > 256) {
        error = "cursor palette too large";
        return false;
    }
    size_t palette = offset + headerSize;
    // Rows fill whole 4-byte units: 33 pixels at 1 bit take (33 + 31) / 32 = 2 units, so 8 bytes.
    size_t xorRow = ((size_t{w} * bitCount + 31) / 32) * 4;
    size_t andRow = ((size_t{w} + 31) / 32) * 4;
    size_t xorBits = palette + size_t{paletteSize} * 4;
    size_t andBits = xorBits + xorRow * height;
    size_t end = andBits + andRow * height;
    // The sum offset + headerSize is made in 32 bits and could wrap for a huge header, so
    // headerSize is held to size as well. The mask rows count towards end, so a 32-bit picture
    // must have them too.
    if (headerSize > size || end - offset > size || !r.Has(offset, end - offset)) {
        error = "cursor picture is cut short";
        return false;
    }

    cursor.width = static_cast<uint16_t>(w);
    cursor.height = static_cast<uint16_t>(height);
    // A hot spot outside the picture falls back to 0, each axis on its own.
    cursor.hotX = hotX < w ? hotX : 0;
    cursor.hotY = hotY < height ? hotY : 0;
    cursor.systemId = 0;
    cursor.pixels.assign(size_t{w} * height, 0);
    bool anyAlpha = false;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        size_t row = xorBits + xorRow * (height - 1 - y);
        size_t maskRow = andBits + andRow * (height - 1 - y);
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t argb = 0;
            if (bitCount <= 8) {
                size_t bit = size_t{x} * bitCount;
                uint8_t byte = r.U8(row + bit / 8);
                // The leftmost pixel sits in the high bits: at 4 bits, x = 1 gives bit 4, a shift
                // of 8 - 4 - 4 = 0 and so the low half of the byte. An index past the palette
                // leaves the pixel clear.
                uint32_t index = (byte >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                if (index < paletteSize) {
                    size_t p = palette + index * 4;
                    argb = 0xFF000000u | (uint32_t{r.U8(p + 2)} << 16) | (uint32_t{r.U8(p + 1)} << 8) | r.U8(p);
                }
            } else {
                size_t p = row + size_t{x} * (bitCount / 8);
                argb = (uint32_t{r.U8(p + 2)} << 16) | (uint32_t{r.U8(p + 1)} << 8) | r.U8(p);
                if (bitCount == 32) {
                    argb |= uint32_t{r.U8(p + 3)} << 24;
                    // One alpha value other than 0 makes the whole picture keep its own alpha, so
                    // the choice has to wait until all rows are read.
                    anyAlpha = anyAlpha || r.U8(p + 3) != 0;
                } else {
                    argb |= 0xFF000000u;
                }
            }
            bool masked = (r.U8(maskRow + x / 8) >> (7 - x % 8)) & 1;
            // A set mask bit shows the screen through (or inverts it, which is shown as clear).
            if (masked && bitCount != 32)
                argb = 0;
            cursor.pixels[size_t{y} * w + x] = argb;
        }
    }
    // A 32-bit picture without alpha values takes its transparency from the mask.
    if (bitCount == 32 && !anyAlpha) {
        for (uint32_t y = 0; y < height; ++y) {
            size_t maskRow = andBits + andRow * (height - 1 - y);
            for (uint32_t x = 0; x < w; ++x) {
                bool masked = (r.U8(maskRow + x / 8) >> (7 - x % 8)) & 1;
                uint32_t& px = cursor.pixels[size_t{y} * w + x];
                px = masked ? 0 : (px | 0xFF000000u);
            }
        }
    }
    return true;
}

}  // namespace rc
