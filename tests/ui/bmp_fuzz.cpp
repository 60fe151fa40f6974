// Reads arbitrary bytes as a ".BMP" file, with and without a palette to fill, and uses what loads
// as the buttons do: draws it whole, cropped, stretched and transparent, and replaces colours.
// Parsing a copy of the bytes and taking them over must agree.
#include "platform/gdi/DC.h"
#include "platform/ui/MessageBox.h"
#include "ui/bitmap/BmpFile.h"
#include "ui/bitmap/Image.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& FilePath()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("mt_bmp_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);  // the colour replacement's dump file lands here
        platform::MessageBoxScript::Start();
        return (folder / "fuzz.bmp").string();
    }();
    return path;
}

void Use(Image& image)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 16, 16);
    CBitmap* old = dc.SelectObject(&bitmap);
    image.Draw(&dc, RECT{0, 0, 16, 16});
    image.DrawUnscaled(&dc, RECT{2, 2, 9, 9});
    image.StretchDraw(&dc, RECT{0, 0, 16, 16}, RECT{0, 0, image.GetWidth(), image.GetHeight()}, SRCCOPY);
    if (image.GetWidth() * image.GetHeight() <= 4096)
        image.DrawTransparent(15, &dc, 0, 0);
    image.ReplaceColorIndex(15, 3);
    image.ReplaceColorIndexTwoTone(3, 1, 2);
    dc.SelectObject(old);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bmp::BmpFile parsed;
    const bmp::ParseResult result = bmp::ParseBmp(data, size, true, parsed);
    // Taking the bytes as the pixels must agree with copying them.
    bmp::BmpFile taken;
    if (bmp::ParseBmp(std::vector<uint8_t>(data, data + size), true, taken) != result ||
        (result == bmp::ParseResult::Ok &&
         (taken.pixels != parsed.pixels || taken.stride != parsed.stride || taken.colourCount != parsed.colourCount)))
        std::abort();

    const std::string& path = FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Image::ResetSharedState();
    CPalette palette;
    Image withPalette(path, &palette);
    withPalette.SetPalette(&palette);
    Use(withPalette);
    Image without(path, nullptr);
    Use(without);
    Image::ResetSharedState();
    platform::MessageBoxScript::ClearRecord();
    return 0;
}
