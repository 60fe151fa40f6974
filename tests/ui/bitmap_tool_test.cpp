// The button pictures the build draws: every one loads, they share the fallback's palette with
// index 15 as their background, and the states of one button are different pictures.
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "ui/bitmap/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

const std::filesystem::path kFolder = MT_BINARY_DIR "/tests/ui/fixtures/KestrelBitmaps";

class BitmapTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        Image::ResetSharedState();
        platform::MessageBoxScript::Start();
        fallback = std::make_unique<Image>((kFolder / "MissingBitmap.bmp").string(), &palette);
    }
    void TearDown() override
    {
        fallback.reset();
        platform::MessageBoxScript::Stop();
        Image::ResetSharedState();
    }

    CPalette palette;
    std::unique_ptr<Image> fallback;
};

TEST_F(BitmapTool, TheFallbackCarriesTheProgramPalette)
{
    ASSERT_TRUE(fallback->IsLoaded());
    EXPECT_EQ(fallback->GetColourCount(), 256);
    EXPECT_EQ(palette.GetEntryCount(), 256);
    PALETTEENTRY entry;
    palette.GetPaletteEntries(15, 1, &entry);
    EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), RGB(255, 255, 255));
}

// Pictures drawn to their edges by design: the introduction popup's map and the lesson panel's
// tab strips, whose outline reaches the bottom-left corner.
const std::set<std::string> kOpaqueToTheEdge = {"WorldMapNeon.BMP", "newGrammarTab1.bmp", "newGrammarTab2.bmp",
                                                "newGrammarTab3.bmp"};

TEST_F(BitmapTool, EveryPictureLoadsAsAPaletteImageWithItsBackgroundAtIndex15)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        Image image(entry.path().string(), nullptr);
        ASSERT_TRUE(image.IsLoaded()) << entry.path();
        EXPECT_EQ(image.GetBitsPerPixel(), 8) << entry.path();
        if (!kOpaqueToTheEdge.contains(entry.path().filename().string()))
            EXPECT_EQ(image.Pixels().front(), 15) << entry.path();  // the bottom-left corner
        ++count;
    }
    EXPECT_GT(count, 150);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(BitmapTool, TheStatesOfAButtonAreDistinctPictures)
{
    for (const std::string group : {"ID_BTN_SLO_TOGGLE", "ID_CHECKWORD", "ID_RADIO"}) {
        std::set<std::vector<uint8_t>> pictures;
        int states = 0;
        for (const char* state : {"RES", "SEL", "GRY", "DIS", "CHK", "FOC"}) {
            const std::filesystem::path path = kFolder / (group + "_" + state + ".BMP");
            if (!std::filesystem::exists(path))
                continue;
            Image image(path.string(), nullptr);
            pictures.insert(image.Pixels());
            ++states;
        }
        EXPECT_GE(states, 5) << group;
        EXPECT_EQ(static_cast<int>(pictures.size()), states) << group;
    }
}

}  // namespace
