// The button pictures the build draws: every picture the program names is there in each of its
// states at the size of its place, the states of a button are different pictures, captions fit
// inside their pictures at a legible size, and all share the fallback's palette with index 15 as
// their background.
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "tools/bitmaps/ButtonArt.h"
#include "tools/bitmaps/PictureTable.h"
#include "ui/bitmap/Image.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

    // Where the table puts a file: the splash goes into "Bitmaps" beside "KestrelBitmaps".
    static std::filesystem::path PathOf(const bitmaps::Design& design, const bitmaps::PictureFile& file)
    {
        if (design.look == bitmaps::Look::Splash)
            return kFolder.parent_path() / "Bitmaps" / file.name;
        return kFolder / file.name;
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

TEST_F(BitmapTool, EveryPictureOfTheTableIsThereInEachStateAtItsPlacesSize)
{
    for (const bitmaps::Design& design : bitmaps::Designs()) {
        for (const bitmaps::PictureFile& file : design.files) {
            const std::filesystem::path path = PathOf(design, file);
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            Image image(path.string(), nullptr);
            ASSERT_TRUE(image.IsLoaded()) << path;
            EXPECT_EQ(image.GetBitsPerPixel(), 8) << path;
            EXPECT_EQ(image.GetWidth(), design.width) << path;
            EXPECT_EQ(image.GetHeight(), design.height) << path;
        }
    }
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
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
        if (!kOpaqueToTheEdge.contains(entry.path().filename().string())) {
            EXPECT_EQ(image.Pixels().front(), 15) << entry.path();  // the bottom-left corner
        }
        ++count;
    }
    EXPECT_GT(count, 150);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
}

TEST_F(BitmapTool, TheStatesOfEveryButtonAreDistinctPictures)
{
    for (const bitmaps::Design& design : bitmaps::Designs()) {
        std::map<std::vector<uint8_t>, std::string> pictures;
        for (const bitmaps::PictureFile& file : design.files) {
            Image image(PathOf(design, file).string(), nullptr);
            const auto [at, added] = pictures.emplace(image.Pixels(), file.name);
            EXPECT_TRUE(added) << file.name << " looks like " << at->second;
        }
    }
}

// The file names of the pictures the program's sources name: string literals that end in a
// picture's file name ("KestrelBitmaps\\ID_BTN_NEXT_RES.BMP", "ID_RecordUser_RES.BMP"), in the code
// and the resource scripts. Names made from parts (a stem and "_RES.BMP") are not seen here.
std::set<std::string> NamedPictures()
{
    const auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '&'; };
    std::set<std::string> names;
    const std::filesystem::path source(MT_SOURCE_DIR);
    for (const char* dir : {"platform", "foundation", "QVData", "ui", "shell", "screens", "sound", "video",
                            "activities", "learner", "web", "modules"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / dir)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h" && extension != ".rc")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string all = text.str();
            std::string lower = all;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (size_t at = lower.find(".bmp\""); at != std::string::npos; at = lower.find(".bmp\"", at + 1)) {
                size_t start = at;
                while (start > 0 && nameChar(all[start - 1]))
                    --start;
                const bool quoted = start > 0 && (all[start - 1] == '"' || all[start - 1] == '\\');
                if (start < at && quoted && all[start] != '_')
                    names.insert(all.substr(start, at + 4 - start));
            }
        }
    }
    return names;
}

TEST_F(BitmapTool, EveryPictureTheProgramNamesIsDrawn)
{
    std::set<std::string> drawn;
    for (const bitmaps::Design& design : bitmaps::Designs())
        for (const bitmaps::PictureFile& file : design.files)
            drawn.insert(file.name);
    const std::set<std::string> named = NamedPictures();
    EXPECT_GT(named.size(), 60u);  // the scan found the program's pictures
    for (const std::string& name : named)
        EXPECT_TRUE(drawn.contains(name)) << name << " is named by the program but not drawn";
}

// The art as the tool runs it, with the application Qt's font machinery needs.
class BitmapArt : public BitmapTool {
protected:
    void SetUp() override
    {
        BitmapTool::SetUp();
        if (!QGuiApplication::instance())
            application = std::make_unique<QGuiApplication>(argc, argv);
    }

    int argc = 1;
    char name[20] = "ui_bitmap_tool_test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
};

TEST_F(BitmapArt, CaptionsFitInsideTheirPicturesWithCapitalsAtLeastNinePixelsHigh)
{
    const bitmaps::ButtonArt art({MT_ICON_THEME_DIR, MT_CAPTION_FONT});
    ASSERT_EQ(art.Problem(), "");
    int captions = 0;
    for (const bitmaps::Design& design : bitmaps::Designs()) {
        if (design.caption.empty())
            continue;
        ++captions;
        const bitmaps::CaptionFit fit = art.FitCaption(design);
        EXPECT_GE(fit.capHeight, bitmaps::kMinimumCapHeight) << design.caption;
        EXPECT_FALSE(fit.text.isEmpty()) << design.caption;
        EXPECT_TRUE(fit.face.contains(fit.text))
            << design.caption << " reaches past the face of " << design.files.front().name;
    }
    EXPECT_GT(captions, 0);
}

// The program's name on the logo and the splash: its white letters keep clear of the sides, not
// cut off by them.
TEST_F(BitmapArt, TheTitlesOfTheLogoAndTheSplashKeepClearOfTheirSides)
{
    const bitmaps::ButtonArt art({MT_ICON_THEME_DIR, MT_CAPTION_FONT});
    ASSERT_EQ(art.Problem(), "");
    int titles = 0;
    for (const bitmaps::Design& design : bitmaps::Designs()) {
        if (design.look != bitmaps::Look::Logo && design.look != bitmaps::Look::Splash)
            continue;
        ++titles;
        const QImage image = art.Draw(design, bitmaps::State::Normal).convertToFormat(QImage::Format_ARGB32);
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, 0) << design.files.front().name << " has no title";
        EXPECT_GE(left, 6) << design.files.front().name;
        EXPECT_LT(right, image.width() - 6) << design.files.front().name;
    }
    EXPECT_EQ(titles, 2);
}

// The introduction popup writes black texts on its map: "You Are Here." in the top 50 rows and its
// check box's label near the bottom. Black must stand out there on every pixel (a contrast of at
// least 4.5 to 1, a relative luminance of at least 0.175).
TEST_F(BitmapArt, BlackTextsStandOutOnTheIntroductionMap)
{
    const bitmaps::ButtonArt art({MT_ICON_THEME_DIR, MT_CAPTION_FONT});
    ASSERT_EQ(art.Problem(), "");
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto map = std::find_if(bitmaps::Designs().begin(), bitmaps::Designs().end(),
                                  [](const bitmaps::Design& d) { return d.look == bitmaps::Look::WorldMap; });
    ASSERT_NE(map, bitmaps::Designs().end());
    const QImage image = art.Draw(*map, bitmaps::State::Normal).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        if (y >= 50 && y < image.height() - 25)
            continue;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double luminance =
                0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
            ASSERT_GE(luminance, 0.175) << "at " << x << "," << y;
        }
    }
}

}  // namespace
