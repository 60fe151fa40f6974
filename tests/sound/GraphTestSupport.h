// The button pictures that the compare meter and the graphs window load, written into a test's
// program folder: plain 20 x 14 images with palette index 15 for the background.
#pragma once

#include "tools/bitmaps/BmpWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace soundtest {

inline void WriteGraphButtonBitmaps(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "KestrelBitmaps");
    std::vector<bmpwriter::Colour> colours(16);
    colours[1] = {90, 90, 200};
    colours[15] = {255, 0, 255};
    for (const char* name : {"ID_BTN_SndPal_Compare_RES", "ID_BTN_SndPal_Compare_SEL", "ID_BTN_SndPal_Compare_DIS",
                             "ID_BTN_SMALL_HELP_RES", "ID_BTN_SMALL_HELP_SEL", "ID_BTN_SndPal_GraphOpt_RES",
                             "ID_BTN_SndPal_GraphOpt_SEL", "ID_BTN_SndPal_GraphOpt_DIS"}) {
        bmpwriter::Picture p(20, 14, 8, colours, [](int, int) { return 1u; });
        bmpwriter::WriteFile(folder / (std::string("KestrelBitmaps/") + name + ".BMP"), bmpwriter::Encode(p));
    }
}

}  // namespace soundtest
