// mt_bitmaps: draws the program's pictures into "<program folder>/KestrelBitmaps": every bitmap file
// the program names (PictureTable.cpp), each an 8-bit BMP on the program's palette, which
// "MissingBitmap.bmp" carries; and the web editions' splash into "Bitmaps" beside it. Symbols come
// from the desktop's icon theme and captions from a font file, both found at configure time.
//
// Usage: mt_bitmaps OUTPUT_FOLDER
#include "tools/bitmaps/BmpWriter.h"
#include "tools/bitmaps/ButtonArt.h"
#include "tools/bitmaps/PictureTable.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool Write(const std::filesystem::path& path, const QImage& image, const std::vector<bmpwriter::Colour>& colours,
           const std::vector<bitmaps::Rgb>& palette)
{
    const std::vector<uint8_t> indexes = bitmaps::ToPaletteIndexes(image, palette);
    const int width = image.width();
    bmpwriter::Picture picture(width, image.height(), 8, colours,
                               [&indexes, width](int x, int y) { return indexes[static_cast<size_t>(y) * width + x]; });
    return bmpwriter::WriteFile(path.string(), bmpwriter::Encode(picture));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::puts("usage: mt_bitmaps OUTPUT_FOLDER\n"
                  "Draws the program's button pictures and MissingBitmap.bmp into OUTPUT_FOLDER,\n"
                  "and the splash Bitmaps/MeridianV2c.BMP beside it, with the symbols of the icon\n"
                  "theme " MT_ICON_THEME_DIR "\nand captions in " MT_CAPTION_FONT ".");
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: mt_bitmaps OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // Captions need Qt's font machinery, which needs an application but no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const bitmaps::ButtonArt art({MT_ICON_THEME_DIR, MT_CAPTION_FONT});
    if (!art.Problem().empty()) {
        std::fprintf(stderr, "mt_bitmaps: %s (scripts/setup.sh installs what is needed)\n", art.Problem().c_str());
        return 1;
    }

    const std::filesystem::path folder(argv[1]);
    const std::filesystem::path splashFolder = folder.parent_path() / "Bitmaps";
    for (const auto& made : {folder, splashFolder}) {
        std::error_code error;
        std::filesystem::create_directories(made, error);
        if (error) {
            std::fprintf(stderr, "mt_bitmaps: cannot make %s: %s\n", made.c_str(), error.message().c_str());
            return 1;
        }
    }
    const std::vector<bitmaps::Rgb> palette = bitmaps::ProgramPalette();
    std::vector<bmpwriter::Colour> colours;
    for (const bitmaps::Rgb& c : palette)
        colours.push_back({static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.blue)});

    int failures = 0;
    for (const bitmaps::Design& design : bitmaps::Designs()) {
        const std::filesystem::path into = design.look == bitmaps::Look::Splash ? splashFolder : folder;
        for (const bitmaps::PictureFile& file : design.files) {
            if (!Write(into / file.name, art.Draw(design, file.state), colours, palette)) {
                std::fprintf(stderr, "mt_bitmaps: cannot write %s\n", (into / file.name).c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
