// Writes uncompressed ".BMP" files (1, 4, 8 or 24 bits a pixel, bottom-up rows padded to 4 bytes)
// field by field in little-endian order. The bitmap tool draws the program's button pictures with
// it and the tests make their fixtures with it; `clrUsed` and the other header fields can be set
// to anything, so that a test can make a file that disagrees with itself.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bmpwriter {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct Picture {
    Picture() = default;
    Picture(int w, int h, int bits, std::vector<Colour> colours = {}, std::function<uint32_t(int x, int y)> pixels = {})
        : width(w), height(h), bitsPerPixel(bits), palette(std::move(colours)), pixel(std::move(pixels))
    {
    }

    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    std::vector<Colour> palette;  // written as the colour table (none for 24 bits)
    // The pixel at (x, y), y counted from the top: a palette index, or 0x00RRGGBB for 24 bits.
    std::function<uint32_t(int x, int y)> pixel;
    uint32_t clrUsed = 0;      // written as biClrUsed; 0: the palette's size when shorter than full
    int64_t offsetAdjust = 0;  // added to the pixel offset written in the header
    int64_t truncateBy = 0;    // bytes left off the end of the file
    uint32_t compression = 0;
};

inline int Stride(int width, int bits) { return (width * bits + 31) / 32 * 4; }

inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline std::vector<uint8_t> Encode(const Picture& p)
{
    const int stride = Stride(p.width, p.bitsPerPixel);
    const uint32_t tableBytes = static_cast<uint32_t>(p.palette.size() * 4);
    const uint32_t offset = static_cast<uint32_t>(14 + 40 + tableBytes + p.offsetAdjust);
    const uint32_t fileSize = 14 + 40 + tableBytes + static_cast<uint32_t>(stride * p.height);
    std::vector<uint8_t> out;
    out.reserve(fileSize);
    Put16(out, 0x4D42);
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(p.width));
    Put32(out, static_cast<uint32_t>(p.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(p.bitsPerPixel));
    Put32(out, p.compression);
    Put32(out, static_cast<uint32_t>(stride * p.height));
    Put32(out, 2835);
    Put32(out, 2835);
    const size_t fullTable = p.bitsPerPixel <= 8 ? size_t{1} << p.bitsPerPixel : 0;
    Put32(out, p.clrUsed ? p.clrUsed : static_cast<uint32_t>(p.palette.size() < fullTable ? p.palette.size() : 0));
    Put32(out, 0);
    for (const Colour& c : p.palette) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    for (int row = p.height - 1; row >= 0; --row) {
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.pixel ? p.pixel(x, row) : 0;
            switch (p.bitsPerPixel) {
            case 1: line[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
            case 4: line[x / 2] |= static_cast<uint8_t>(x % 2 ? (v & 0x0F) : (v & 0x0F) << 4); break;
            case 8: line[x] = static_cast<uint8_t>(v); break;
            default:
                line[x * 3] = static_cast<uint8_t>(v);
                line[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
                line[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
                break;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    if (p.truncateBy > 0)
        out.resize(out.size() > static_cast<size_t>(p.truncateBy) ? out.size() - p.truncateBy : 0);
    return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace bmpwriter
