// A start for the tests of the compare meter and the graphs window: the window test's clean start,
// a fixed-advance "Arial", and a program folder holding the button pictures they load (plain
// 20 x 14 images with palette index 15 for the background).
#pragma once

#include "platform/font/fake/FakeFontProvider.h"
#include "platform/fs/Paths.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/bitmaps/BmpWriter.h"
#include "ui/bitmap/Image.h"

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

class GraphFixture : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Image::ResetSharedState();
        fonts.AddFace("Arial");
        platform::SetFontProvider(&fonts);
        platform::SetProgramFolder(folder.Path());
        WriteGraphButtonBitmaps(folder.Path());
    }
    void TearDown() override
    {
        platform::SetProgramFolder("");
        platform::SetFontProvider(nullptr);
        Image::ResetSharedState();
        WindowTest::TearDown();
    }

    FakeFontProvider fonts;
    testsupport::TempFolder folder;
};

}  // namespace soundtest
