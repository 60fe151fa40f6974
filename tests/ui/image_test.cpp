// The bitmap image: loading 1, 4, 8 and 24-bit files with and without palettes, the shared colour
// table, refusal of files that disagree with their size, the fallback and folder prefix, loading a
// file again (unchanged, changed, removed), prefetching a folder's files (also beside loads on
// another thread), colour replacement on padded rows, and transparent
// drawing (into memory and window contexts, moved, clipped and off their edges).
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/RasterTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/bitmaps/BmpWriter.h"
#include "ui/bitmap/BmpFile.h"
#include "ui/bitmap/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using bmpwriter::Colour;
using bmpwriter::Picture;
using testsupport::MemoryCanvas;

const std::vector<Colour> kFour = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

std::vector<Colour> Palette(int count)
{
    std::vector<Colour> colours(count);
    for (int i = 0; i < count && i < static_cast<int>(kFour.size()); ++i)
        colours[i] = kFour[i];
    for (int i = static_cast<int>(kFour.size()); i < count; ++i)
        colours[i] = Colour{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    return colours;
}

COLORREF Rgb(const Colour& c) { return RGB(c.red, c.green, c.blue); }

class ImageTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Image::ResetSharedState();
        platform::MessageBoxScript::Start();
        mOldFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override
    {
        std::filesystem::current_path(mOldFolder);
        platform::MessageBoxScript::Stop();
        Image::ResetSharedState();
        WindowTest::TearDown();
    }

    std::string Write(const std::string& name, const Picture& picture)
    {
        const std::string path = folder / name;
        bmpwriter::WriteFile(path, bmpwriter::Encode(picture));
        return path;
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::MessageBoxScript::Shown())
            texts.push_back(box.text);
        return texts;
    }

    testsupport::TempFolder folder;
    std::filesystem::path mOldFolder;
};

// Pixel (x, y) of a 5 by 3 test picture: distinct per row and column.
uint32_t Index(int x, int y) { return static_cast<uint32_t>((x + y) % 4); }

struct DepthCase {
    int bits;
    int paletteSize;
};

class ImageDepths : public ImageTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ImageDepths, DrawsEveryPixelWithItsPaletteColour)
{
    const DepthCase c = GetParam();
    Picture picture{5, 3, c.bits, Palette(c.paletteSize)};
    picture.pixel = c.bits == 1 ? [](int x, int y) { return static_cast<uint32_t>((x + y) % 2); } : Index;
    CPalette palette;
    Image image(Write("depth.bmp", picture), &palette);
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(palette.GetEntryCount(), c.paletteSize);
    EXPECT_TRUE(Shown().empty());

    MemoryCanvas canvas(10, 10);
    image.Draw(&canvas.Dc(), RECT{2, 1, 9, 9});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(canvas->GetPixel(2 + x, 1 + y), Rgb(picture.palette[picture.pixel(x, y)])) << x << "," << y;
    }
    EXPECT_EQ(canvas->GetPixel(7, 1), testsupport::kWhite);
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageDepths,
                         ::testing::Values(DepthCase{1, 2}, DepthCase{4, 16}, DepthCase{8, 256}, DepthCase{8, 4}));

TEST_F(ImageTest, TrueColourRowsOfOddWidthAreNotSheared)
{
    Picture picture{5, 3, 24};
    picture.pixel = [](int x, int y) { return static_cast<uint32_t>(0x102030 * (x + 1) + 0x000008 * y); };
    Image image(Write("true.bmp", picture), nullptr);
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetColourCount(), 0);
    MemoryCanvas canvas(6, 4);
    image.Draw(&canvas.Dc(), RECT{0, 0, 6, 4});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uint32_t v = picture.pixel(x, y);
            EXPECT_EQ(canvas->GetPixel(x, y), RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF)) << x << "," << y;
        }
    }
}

TEST_F(ImageTest, AnImageWithoutPaletteDrawsWithTheColoursOfTheLastOneLoadedWithOne)
{
    Picture first{2, 1, 8, Palette(4), [](int x, int) { return static_cast<uint32_t>(x + 1); }};
    Picture second = first;
    second.palette[1] = Colour{9, 9, 9};
    second.palette[2] = Colour{7, 7, 7};
    CPalette palette;
    Image a(Write("a.bmp", first), &palette);
    Image without(Write("b.bmp", second), nullptr);
    MemoryCanvas canvas(2, 1);
    without.Draw(&canvas.Dc(), RECT{0, 0, 2, 1});
    EXPECT_EQ(canvas->GetPixel(0, 0), RGB(255, 0, 0));  // the first file's table, not its own
    EXPECT_EQ(canvas->GetPixel(1, 0), RGB(0, 255, 0));

    CPalette other;
    Image b(Write("b.bmp", second), &other);
    without.Draw(&canvas.Dc(), RECT{0, 0, 2, 1});
    EXPECT_EQ(canvas->GetPixel(0, 0), RGB(9, 9, 9));
}

TEST_F(ImageTest, DrawUnscaledCropsToTheSmallerSize)
{
    Picture picture{4, 4, 8, Palette(4), [](int x, int y) { return static_cast<uint32_t>(y < 2 ? 1 : 2); }};
    CPalette palette;
    Image image(Write("crop.bmp", picture), &palette);
    MemoryCanvas canvas(6, 6);
    image.DrawUnscaled(&canvas.Dc(), RECT{1, 1, 4, 3});
    EXPECT_TRUE(
        testsupport::PixelsMatch(canvas.Dc(), 0, 0, {"......", ".rrr..", ".rrr..", "......"}, testsupport::kLegend));
}

// A damaged file is refused with its own text and never read past its bytes.
struct DamageCase {
    const char* name;
    std::function<void(Picture&)> damage;
};

class ImageDamage : public ImageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ImageDamage, IsRefusedAsCorrupt)
{
    Picture picture{6, 4, 8, Palette(16), Index};
    GetParam().damage(picture);
    const std::string path = Write("damaged.bmp", picture);
    CPalette palette;
    Image image(path, &palette);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 0);
    const std::vector<std::string> expected{path + "\n MAY BE CORRUPT", "Can't Load Bitmap", "No Bitmap\n" + path};
    EXPECT_EQ(Shown(), expected);
    MemoryCanvas canvas(4, 4);
    image.Draw(&canvas.Dc(), RECT{0, 0, 4, 4});
    EXPECT_EQ(canvas->GetPixel(0, 0), testsupport::kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImageDamage,
    ::testing::Values(DamageCase{"PixelsCutShort", [](Picture& p) { p.truncateBy = 3; }},
                      DamageCase{"OffsetPastTheEnd", [](Picture& p) { p.offsetAdjust = 10000; }},
                      DamageCase{"OffsetInsideTheColourTable", [](Picture& p) { p.offsetAdjust = -8; }},
                      DamageCase{"MoreColoursThanTheDepthHolds", [](Picture& p) { p.clrUsed = 300; }},
                      DamageCase{"ColourCountBeyondTheColourTable",
                                 [](Picture& p) {
                                     p.clrUsed = 16;
                                     p.palette.resize(2);
                                 }},
                      DamageCase{"LastPaddingByteMissing", [](Picture& p) { p.truncateBy = 1; }},
                      DamageCase{"HeightZero", [](Picture& p) { p.height = 0; }},
                      DamageCase{"Compressed", [](Picture& p) { p.compression = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, AWidthOrHeightBeyondTheFileIsRefused)
{
    for (const auto& [width, height] : {std::pair{0x7FFFFFF0, 2}, std::pair{2, 0x7FFFFFF0}, std::pair{-4, 2}}) {
        Picture picture{6, 4, 8, Palette(4), Index};
        std::vector<uint8_t> bytes = bmpwriter::Encode(picture);
        for (int k = 0; k < 4; ++k) {
            bytes[18 + k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * k));
            bytes[22 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * k));
        }
        const std::string path = folder / "big.bmp";
        bmpwriter::WriteFile(path, bytes);
        platform::MessageBoxScript::ClearRecord();
        Image image(path, nullptr);
        EXPECT_FALSE(image.IsLoaded()) << width << " x " << height;
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown().front(), path + "\n MAY BE CORRUPT");
    }
}

TEST_F(ImageTest, AShortFileOrAnotherKindIsNotLoaded)
{
    const std::string shortPath = folder.Write("short.bmp", "BM1234");
    const std::string otherPath = folder.Write("other.bmp", std::string(80, 'x'));
    Image shortImage(shortPath, nullptr);
    Image other(otherPath, nullptr);
    EXPECT_FALSE(shortImage.IsLoaded());
    EXPECT_FALSE(other.IsLoaded());
    const std::vector<std::string> expected{"Can't Load Bitmap", "No Bitmap\n" + shortPath, "Can't Load Bitmap",
                                            "No Bitmap\n" + otherPath};
    EXPECT_EQ(Shown(), expected);
}

TEST_F(ImageTest, AMissingFileGivesTheFallbackWithoutFurtherMessage)
{
    Picture fallback{3, 2, 8, Palette(4), Index};
    Image::SetFallbackImage(Write("Missing.bmp", fallback));
    const std::string missing = folder / "nothere.bmp";
    Image image(missing, nullptr);
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(Shown(), std::vector<std::string>{missing + "\n NOT FOUND"});

    Image::SetFallbackImage("");
    platform::MessageBoxScript::ClearRecord();
    Image empty(missing, nullptr);
    EXPECT_FALSE(empty.IsLoaded());
    const std::vector<std::string> expected{missing + "\n NOT FOUND", "No Bitmap\n" + missing};
    EXPECT_EQ(Shown(), expected);
}

TEST_F(ImageTest, APathThatDoesNotOpenIsTriedBehindTheFolderPrefix)
{
    std::filesystem::create_directories(folder / "prog/KestrelBitmaps");
    Picture picture{2, 2, 8, Palette(4), Index};
    bmpwriter::WriteFile(folder / "prog/KestrelBitmaps/ID_X_RES.BMP", bmpwriter::Encode(picture));
    Image::SetFolderPrefix(folder / "prog/");
    Image image("KestrelBitmaps\\id_x_res.bmp", nullptr);
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ImageTest, AFolderOfThatNameOpensButHoldsNoBitmap)
{
    const std::string path = folder / "folder.bmp";
    std::filesystem::create_directories(path);
    Image image(path, nullptr);
    EXPECT_FALSE(image.IsLoaded());
    const std::vector<std::string> expected{"Can't Load Bitmap", "No Bitmap\n" + path};
    EXPECT_EQ(Shown(), expected);
}

// Every load reads the file as it is now: a file written again with another picture, even of the
// same size, gives the new pixels; and a file larger than any read buffer comes in whole.
TEST_F(ImageTest, EachLoadReadsTheFileAsItIsNow)
{
    const auto stripes = [](uint32_t shift) {
        return [shift](int x, int y) { return static_cast<uint32_t>((x * 7 + y * 3 + shift) & 0xFFFFFF); };
    };
    Picture first{700, 300, 24, {}, stripes(0)};
    const std::string path = Write("again.bmp", first);
    Image before(path, nullptr);
    ASSERT_TRUE(before.IsLoaded());
    EXPECT_EQ(before.Pixels().size(), 700u * 3 * 300);

    Picture second{700, 300, 24, {}, stripes(0x010101)};
    Write("again.bmp", second);
    Image after(path, nullptr);
    ASSERT_TRUE(after.IsLoaded());
    ASSERT_EQ(after.Pixels().size(), before.Pixels().size());
    EXPECT_NE(after.Pixels(), before.Pixels());
    MemoryCanvas canvas(700, 300);
    after.Draw(&canvas.Dc(), RECT{0, 0, 700, 300});
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{699, 0}, std::pair{350, 150}, std::pair{699, 299}}) {
        const uint32_t v = second.pixel(x, y);
        EXPECT_EQ(canvas->GetPixel(x, y), RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF)) << x << "," << y;
    }
    EXPECT_TRUE(Shown().empty());
}

// Files written by a test are seconds old at most; one dated an hour back counts as settled, so
// that a load keeps its decoded copy for the next.
void Age(const std::string& path)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// The palette's entries as colours.
std::vector<COLORREF> Colours(const CPalette& palette)
{
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(palette.GetEntryCount()));
    palette.GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
    std::vector<COLORREF> colours;
    for (const PALETTEENTRY& e : entries)
        colours.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
    return colours;
}

// A second picture of the same size and depth as `first`, other in every pixel and palette entry.
Picture Other(const Picture& first)
{
    Picture other = first;
    for (Colour& c : other.palette)
        c = Colour{static_cast<uint8_t>(c.red ^ 0x55), static_cast<uint8_t>(c.green ^ 0x33), c.blue};
    other.pixel = [pixel = first.pixel](int x, int y) { return (pixel(x, y) + 1) % 16; };
    return other;
}

const Picture kSixteen{5, 3, 8, Palette(16), Index};

// A load after one without a palette still fills the palette and the shared colour table.
TEST_F(ImageTest, LoadingAnUnchangedFileAgainGivesTheSamePixelsAndPalette)
{
    const std::string path = Write("same.bmp", kSixteen);
    Age(path);
    Image first(path, nullptr);
    CPalette palette;
    Image second(path, &palette);
    CPalette again;
    Image third(path, &again);
    ASSERT_TRUE(first.IsLoaded());
    for (const Image* image : {&second, &third}) {
        EXPECT_EQ(image->Pixels(), first.Pixels());
        EXPECT_EQ(image->GetWidth(), 5);
        EXPECT_EQ(image->GetHeight(), 3);
        EXPECT_EQ(image->GetBitsPerPixel(), 8);
        EXPECT_EQ(image->GetColourCount(), 16);
    }
    std::vector<COLORREF> fileColours;
    for (const Colour& c : kSixteen.palette)
        fileColours.push_back(Rgb(c));
    EXPECT_EQ(Colours(palette), fileColours);
    EXPECT_EQ(Colours(again), fileColours);
    for (int i = 0; i < 16; ++i) {
        const RGBQUAD& shared = Image::SharedColourTable()[i];
        EXPECT_EQ(RGB(shared.rgbRed, shared.rgbGreen, shared.rgbBlue), fileColours[i]) << i;
    }
    EXPECT_TRUE(Shown().empty());
}

// A file changed between loads, keeping its size, is read again: written over in place (a new
// modification time) or replaced by another file with the old modification time (another inode).
struct ChangeCase {
    const char* name;
    std::function<void(const std::string& path, const std::vector<uint8_t>& bytes)> change;
};

class ImageChange : public ImageTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ImageChange, GivesTheNewPixelsAndPalette)
{
    const std::string path = Write("change.bmp", kSixteen);
    Age(path);
    CPalette palette;
    Image before(path, &palette);
    ASSERT_TRUE(before.IsLoaded());

    const Picture other = Other(kSixteen);
    const std::vector<uint8_t> bytes = bmpwriter::Encode(other);
    ASSERT_EQ(bytes.size(), std::filesystem::file_size(path));
    GetParam().change(path, bytes);
    CPalette newPalette;
    Image after(path, &newPalette);
    ASSERT_TRUE(after.IsLoaded());
    EXPECT_NE(after.Pixels(), before.Pixels());
    MemoryCanvas canvas(5, 3);
    after.Draw(&canvas.Dc(), RECT{0, 0, 5, 3});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(canvas->GetPixel(x, y), Rgb(other.palette[other.pixel(x, y)])) << x << "," << y;
    }
    ASSERT_EQ(newPalette.GetEntryCount(), 16);
    EXPECT_EQ(Colours(newPalette)[1], Rgb(other.palette[1]));
    EXPECT_TRUE(Shown().empty());
}

const std::vector<ChangeCase> kChanges = {
    ChangeCase{"WrittenOverInPlace",
               [](const std::string& path, const std::vector<uint8_t>& bytes) { bmpwriter::WriteFile(path, bytes); }},
    ChangeCase{"ReplacedWithTheSameTime",
               [](const std::string& path, const std::vector<uint8_t>& bytes) {
                   const std::string temporary = path + ".new";
                   bmpwriter::WriteFile(temporary, bytes);
                   std::filesystem::last_write_time(temporary, std::filesystem::last_write_time(path));
                   std::filesystem::rename(temporary, path);
               }},
};

std::string ChangeName(const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Files, ImageChange, ::testing::ValuesIn(kChanges), ChangeName);

// A file damaged after a good load is refused, a removed one is missing, and one written again
// afterwards loads.
TEST_F(ImageTest, AFileDamagedOrRemovedAfterALoadIsReportedAndOneWrittenAgainLoads)
{
    const std::string path = Write("gone.bmp", kSixteen);
    Age(path);
    Image first(path, nullptr);
    ASSERT_TRUE(first.IsLoaded());

    std::vector<uint8_t> damaged = bmpwriter::Encode(kSixteen);
    damaged[10] = 0xFF;  // the pixel offset beyond the end
    bmpwriter::WriteFile(path, damaged);
    Image corrupt(path, nullptr);
    EXPECT_FALSE(corrupt.IsLoaded());
    const std::vector<std::string> refused{path + "\n MAY BE CORRUPT", "Can't Load Bitmap", "No Bitmap\n" + path};
    EXPECT_EQ(Shown(), refused);

    Write("gone.bmp", kSixteen);
    Age(path);
    Image good(path, nullptr);
    ASSERT_TRUE(good.IsLoaded());
    std::filesystem::remove(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::MessageBoxScript::ClearRecord();
        Image missing(path, nullptr);
        EXPECT_FALSE(missing.IsLoaded());
        const std::vector<std::string> notFound{path + "\n NOT FOUND", "No Bitmap\n" + path};
        EXPECT_EQ(Shown(), notFound);
    }

    const Picture other = Other(kSixteen);
    Write("gone.bmp", other);
    Image back(path, nullptr);
    ASSERT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.Pixels()[0], other.pixel(0, 2));  // the first byte is the bottom row's
}

// A path spelt in another case than the file's finds the file; once a file of the exact spelling
// appears beside it, that one loads, and when it goes the other is found again, however the loads
// before were kept.
TEST_F(ImageTest, AFileOfTheExactSpellingWinsOverOneOfAnotherCase)
{
    Write("pic.bmp", kSixteen);
    Age(folder / "pic.bmp");
    const std::string asked = folder / "PIC.BMP";
    const Picture other = Other(kSixteen);
    const uint8_t lowerFirst = static_cast<uint8_t>(kSixteen.pixel(0, 2));  // the bottom row's first
    const uint8_t exactFirst = static_cast<uint8_t>(other.pixel(0, 2));
    ASSERT_NE(lowerFirst, exactFirst);
    for (int pass = 0; pass < 2; ++pass) {
        Image image(asked, nullptr);
        ASSERT_TRUE(image.IsLoaded()) << pass;
        EXPECT_EQ(image.Pixels()[0], lowerFirst) << pass;
    }

    Write("PIC.BMP", other);
    Age(asked);
    for (int pass = 0; pass < 2; ++pass) {
        Image exact(asked, nullptr);
        ASSERT_TRUE(exact.IsLoaded()) << pass;
        EXPECT_EQ(exact.Pixels()[0], exactFirst) << pass;
        Image lower(folder / "pic.bmp", nullptr);
        EXPECT_EQ(lower.Pixels()[0], lowerFirst) << pass;
    }

    std::filesystem::remove(asked);
    Image again(asked, nullptr);
    ASSERT_TRUE(again.IsLoaded());
    EXPECT_EQ(again.Pixels()[0], lowerFirst);
    EXPECT_TRUE(Shown().empty());
}

// ---- Prefetching a folder ----

// What a load gives, to compare a load served by a prefetch with one that read the file itself.
struct Loaded {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<COLORREF> palette;
    bool operator==(const Loaded&) const = default;
};

Loaded LoadWithPalette(const std::string& path)
{
    CPalette palette;
    Image image(path, &palette);
    Loaded loaded{image.Pixels(), image.GetWidth(), image.GetHeight(), image.GetBitsPerPixel(), {}};
    if (image.IsLoaded() && image.GetColourCount() > 0)
        loaded.palette = Colours(palette);
    return loaded;
}

// Only settled bitmap files (".bmp" in any case) that decode are kept; the prefetch says nothing
// and leaves the palette and colour table alone; loads it serves give what reading the files gives.
TEST_F(ImageTest, APrefetchKeepsTheFolderBitmapsAndServesTheSamePictures)
{
    const Picture trueColour{7, 3, 24, {}, [](int x, int y) { return 0x102030u * (x + y + 1); }};
    struct FileCase {
        const char* name;
        Picture picture;
        bool age;
        bool damage;
        bool kept;
    };
    const std::vector<FileCase> files = {
        {"lower.bmp", kSixteen, true, false, true},
        {"UPPER.BMP", Other(kSixteen), true, false, true},
        {"Mixed.Bmp", trueColour, true, false, true},
        {"four.bmp", Picture{7, 3, 4, Palette(16), Index}, true, false, true},
        {"fresh.bmp", kSixteen, false, false, false},
        {"damaged.bmp", kSixteen, true, true, false},
        {"other.txt", kSixteen, true, false, false},
        {"bmp", kSixteen, true, false, false},
    };
    std::filesystem::create_directories(folder / "sub");
    const std::string inside = Write("sub/inside.bmp", kSixteen);
    Age(inside);
    std::filesystem::create_directories(folder / "folder.bmp");
    for (const FileCase& file : files) {
        std::vector<uint8_t> bytes = bmpwriter::Encode(file.picture);
        if (file.damage)
            bytes[10] = 0xFF;  // the pixel offset beyond the end
        bmpwriter::WriteFile(folder / file.name, bytes);
        if (file.age)
            Age(folder / file.name);
    }

    Image::PrefetchFolder(folder.Path());
    for (const FileCase& file : files)
        EXPECT_EQ(Image::HasKeptCopy(folder / file.name), file.kept) << file.name;
    EXPECT_FALSE(Image::HasKeptCopy(inside));
    EXPECT_FALSE(Image::HasKeptCopy(folder / "folder.bmp"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Image::GetImagePalette(), nullptr);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = Image::SharedColourTable()[i];
        EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), COLORREF{0}) << i;
    }

    for (const FileCase& file : files) {
        if (!file.kept)
            continue;
        const Loaded served = LoadWithPalette(folder / file.name);
        Image::ResetSharedState();
        const Loaded read = LoadWithPalette(folder / file.name);
        EXPECT_FALSE(served.pixels.empty()) << file.name;
        EXPECT_EQ(served, read) << file.name;
        Image::PrefetchFolder(folder.Path());
    }
    EXPECT_TRUE(Shown().empty());
}

// The folder is found as a load finds a path: without regard to case, the bitmap names as spelt.
TEST_F(ImageTest, APrefetchFindsTheFolderWithoutRegardToCase)
{
    std::filesystem::create_directories(folder / "Pictures");
    const std::string path = Write("Pictures/Button.BMP", kSixteen);
    Age(path);
    Image::PrefetchFolder(folder / "PICTURES/");
    EXPECT_TRUE(Image::HasKeptCopy(path));
    EXPECT_TRUE(Image::HasKeptCopy(folder / "pictures/button.bmp"));
}

TEST_F(ImageTest, APrefetchOfAMissingFolderDoesNothing)
{
    Image::PrefetchFolder(folder / "missing");
    Image::PrefetchFolder("");
    EXPECT_TRUE(Shown().empty());
}

// A prefetch asked to stop keeps nothing more.
TEST_F(ImageTest, APrefetchAskedToStopKeepsNothing)
{
    const std::string path = Write("one.bmp", kSixteen);
    Age(path);
    std::stop_source stop;
    stop.request_stop();
    Image::PrefetchFolder(folder.Path(), stop.get_token());
    EXPECT_FALSE(Image::HasKeptCopy(path));
    Image::PrefetchFolder(folder.Path(), std::stop_source().get_token());
    EXPECT_TRUE(Image::HasKeptCopy(path));
}

// A file changed after a prefetch kept it is read again.
class ImagePrefetchChange : public ImageTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ImagePrefetchChange, GivesTheNewPicture)
{
    const std::string path = Write("change.bmp", kSixteen);
    Age(path);
    Image::PrefetchFolder(folder.Path());
    ASSERT_TRUE(Image::HasKeptCopy(path));

    const Picture other = Other(kSixteen);
    GetParam().change(path, bmpwriter::Encode(other));
    EXPECT_FALSE(Image::HasKeptCopy(path));
    const Loaded after = LoadWithPalette(path);
    ASSERT_EQ(after.pixels.size(), 8u * 3);  // rows padded to 4 bytes
    EXPECT_EQ(after.pixels[0], other.pixel(0, 2));
    ASSERT_EQ(after.palette.size(), 16u);
    EXPECT_EQ(after.palette[1], Rgb(other.palette[1]));
    EXPECT_TRUE(Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ImagePrefetchChange, ::testing::ValuesIn(kChanges), ChangeName);

// A prefetch on another thread while this one loads the same files: every load gives the file's
// picture, and once both are done each file is kept once, its loads sharing one copy.
TEST_F(ImageTest, APrefetchBesideLoadsOfTheSameFilesGivesTheirPictures)
{
    constexpr int kFiles = 24;
    std::vector<std::string> paths;
    std::vector<std::vector<uint8_t>> expected;
    for (int n = 0; n < kFiles; ++n) {
        const Picture picture{9 + n, 5, 8, Palette(256),
                              [n](int x, int y) { return static_cast<uint32_t>((x * 3 + y * 5 + n * 7) % 256); }};
        paths.push_back(Write("file" + std::to_string(n) + ".bmp", picture));
        Age(paths.back());
        expected.push_back(Image(paths.back(), nullptr).Pixels());
    }
    for (int round = 0; round < 8; ++round) {
        Image::ResetSharedState();
        std::jthread prefetch([this] { Image::PrefetchFolder(folder.Path()); });
        // Half the rounds from the other end, so that the threads meet in the middle.
        for (int i = 0; i < kFiles; ++i) {
            const int n = round % 2 ? kFiles - 1 - i : i;
            Image image(paths[n], nullptr);
            EXPECT_EQ(image.Pixels(), expected[n]) << round << ": " << n;
        }
        prefetch.join();
        for (int n = 0; n < kFiles; ++n) {
            Image first(paths[n], nullptr);
            Image second(paths[n], nullptr);
            EXPECT_EQ(first.Pixels(), expected[n]) << round << ": " << n;
            EXPECT_EQ(first.Pixels().data(), second.Pixels().data()) << round << ": " << n;
        }
    }
    EXPECT_TRUE(Shown().empty());
}

// Taking the file's bytes as the pixels gives what copying them gives, for files that load and
// files that are refused (whose bytes are left alone).
TEST(BmpParse, TakingTheBytesMatchesCopyingThem)
{
    const std::vector<uint8_t> good8 = bmpwriter::Encode(kSixteen);
    std::vector<uint8_t> damaged = good8;
    damaged[10] = 0xFF;  // the pixel offset beyond the end
    std::vector<uint8_t> notBitmap = good8;
    notBitmap[0] = 'X';
    const std::vector<std::vector<uint8_t>> files = {
        good8,
        bmpwriter::Encode(Picture{9, 2, 1, Palette(2), [](int x, int y) { return (x + y) % 2u; }}),
        bmpwriter::Encode(Picture{7, 3, 4, Palette(16), Index}),
        bmpwriter::Encode(Picture{5, 3, 24, {}, [](int x, int y) { return 0x102030u * (x + y + 1); }}),
        damaged,
        notBitmap,
        std::vector<uint8_t>(good8.begin(), good8.begin() + 30),
        {},
    };
    for (size_t i = 0; i < files.size(); ++i) {
        bmp::BmpFile copied;
        const bmp::ParseResult copiedResult = bmp::ParseBmp(files[i].data(), files[i].size(), true, copied);
        std::vector<uint8_t> bytes = files[i];
        bmp::BmpFile taken;
        const bmp::ParseResult takenResult = bmp::ParseBmp(std::move(bytes), true, taken);
        EXPECT_EQ(takenResult, copiedResult) << i;
        if (copiedResult != bmp::ParseResult::Ok) {
            EXPECT_EQ(bytes, files[i]) << i;
            continue;
        }
        EXPECT_EQ(taken.pixels, copied.pixels) << i;
        EXPECT_EQ(taken.stride, copied.stride) << i;
        EXPECT_EQ(taken.colourCount, copied.colourCount) << i;
        EXPECT_EQ(taken.infoHeader.biBitCount, copied.infoHeader.biBitCount) << i;
        EXPECT_EQ(DWORD{taken.fileHeader.bfOffBits}, DWORD{copied.fileHeader.bfOffBits}) << i;  // packed
        ASSERT_EQ(taken.colours.size(), copied.colours.size()) << i;
        for (size_t c = 0; c < copied.colours.size(); ++c) {
            EXPECT_EQ(taken.colours[c].rgbRed, copied.colours[c].rgbRed) << i << ": " << c;
            EXPECT_EQ(taken.colours[c].rgbBlue, copied.colours[c].rgbBlue) << i << ": " << c;
        }
    }
}

// Each image has pixels of its own: replacing colours in one leaves the others, and later loads,
// as the file is.
TEST_F(ImageTest, ReplacingColoursInOneImageLeavesTheOthersLoadedFromTheFile)
{
    const std::string path = Write("own.bmp", kSixteen);
    Age(path);
    Image first(path, nullptr);
    const std::vector<uint8_t> original = first.Pixels();
    Image second(path, nullptr);
    second.ReplaceColorIndex(1, 9);
    second.ReplaceColorIndexTwoTone(2, 7, 8);
    first.ReplaceColorIndex(3, 5);
    ASSERT_NE(second.Pixels(), original);
    ASSERT_NE(first.Pixels(), original);
    EXPECT_NE(first.Pixels(), second.Pixels());
    Image third(path, nullptr);
    EXPECT_EQ(third.Pixels(), original);
}

TEST_F(ImageTest, ReplacesAPaletteIndexInEveryPixel)
{
    Picture picture{5, 2, 8, Palette(16), [](int x, int) { return x % 2 ? 15u : 3u; }};
    CPalette palette;
    Image image(Write("swap.bmp", picture), &palette);
    image.ReplaceColorIndex(15, 2);
    MemoryCanvas canvas(5, 2);
    image.Draw(&canvas.Dc(), RECT{0, 0, 5, 2});
    EXPECT_TRUE(testsupport::PixelsMatch(canvas.Dc(), 0, 0, {"bgbgb", "bgbgb"}, testsupport::kLegend));
}

// Width 5 at 24 bits: 15 bytes of pixels and one of padding a row. Every pixel of the "from"
// colour changes (the last one too), the padding and the other pixels do not.
TEST_F(ImageTest, TrueColourReplacementWalksRowsWithTheirPadding)
{
    Picture paletteFile{1, 1, 8, Palette(16), Index};
    CPalette palette;
    Image carrier(Write("pal.bmp", paletteFile), &palette);
    carrier.SetPalette(&palette);

    Picture picture{5, 3, 24};
    picture.pixel = [](int x, int y) { return (x + y) % 2 ? 0xFF0000u : 0x0000FFu; };  // red or blue
    std::vector<uint8_t> bytes = bmpwriter::Encode(picture);
    const size_t pixelStart = bytes.size() - 16 * 3;
    for (int row = 0; row < 3; ++row)
        bytes[pixelStart + row * 16 + 15] = 0xFF;  // padding that looks like a colour byte
    const std::string path = folder / "true.bmp";
    bmpwriter::WriteFile(path, bytes);
    Image image(path, nullptr);
    ASSERT_TRUE(image.IsLoaded());
    image.ReplaceColorIndex(1, 2);  // red to green

    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(image.Pixels()[row * 16 + 15], 0xFF) << "padding of row " << row;
    MemoryCanvas canvas(5, 3);
    image.Draw(&canvas.Dc(), RECT{0, 0, 5, 3});
    EXPECT_TRUE(testsupport::PixelsMatch(canvas.Dc(), 0, 0, {"bgbgb", "gbgbg", "bgbgb"}, testsupport::kLegend));
    std::ifstream dump(folder / "WhatsUp.txt");
    const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Changed \n"), std::string::npos);
}

TEST_F(ImageTest, TheOnlyPixelOfASmallTrueColourImageIsReplaced)
{
    Picture paletteFile{1, 1, 8, Palette(16), Index};
    CPalette palette;
    Image carrier(Write("pal.bmp", paletteFile), &palette);
    carrier.SetPalette(&palette);
    Picture picture{1, 1, 24, {}, [](int, int) { return 0xFF0000u; }};
    Image image(Write("one.bmp", picture), nullptr);
    image.ReplaceColorIndex(1, 3);
    EXPECT_EQ(image.Pixels()[0], 0xFF);  // blue
    EXPECT_EQ(image.Pixels()[2], 0x00);
}

TEST_F(ImageTest, TwoToneReplacementSplitsAtHalfThePixelBytes)
{
    Picture picture{4, 2, 8, Palette(16), [](int, int) { return 15u; }};
    Image image(Write("two.bmp", picture), nullptr);
    image.ReplaceColorIndexTwoTone(15, 1, 2);
    const std::vector<uint8_t> expected{2, 2, 2, 2, 2, 1, 1, 1};  // byte 4 is exactly half: lower
    EXPECT_EQ(image.Pixels(), expected);
}

TEST_F(ImageTest, TransparentDrawingSkipsTheIndexAndAdvancesPaddedRows)
{
    // Width 5 at 8 bits: 8 bytes a row.
    Picture picture{5, 2, 8, Palette(16), [](int x, int y) { return x == 2 ? 15u : (y == 0 ? 1u : 3u); }};
    CPalette palette;
    Image image(Write("t.bmp", picture), &palette);
    EXPECT_EQ(image.Pixels().size(), 16u);
    MemoryCanvas canvas(7, 4);
    image.DrawTransparent(15, &canvas.Dc(), 1, 0);
    // The bottom row lands on y + height, the top row on y + 1.
    EXPECT_TRUE(testsupport::PixelsMatch(canvas.Dc(), 0, 0, {".......", ".rr.rr.", ".bb.bb.", "......."},
                                         testsupport::kLegend));
}

TEST_F(ImageTest, TransparentTrueColourSkipsThePaletteColour)
{
    Picture paletteFile{1, 1, 8, Palette(16), Index};
    CPalette palette;
    Image carrier(Write("pal.bmp", paletteFile), &palette);
    carrier.SetPalette(&palette);
    Picture picture{5, 1, 24, {}, [](int x, int) { return x % 2 ? 0x00FF00u : 0x0000FFu; }};
    Image image(Write("t24.bmp", picture), nullptr);
    MemoryCanvas canvas(5, 2);
    image.DrawTransparent(2, &canvas.Dc(), 0, 0);  // entry 2 is green
    EXPECT_TRUE(testsupport::PixelsMatch(canvas.Dc(), 0, 0, {".....", "b.b.b"}, testsupport::kLegend));
}

// Where transparent drawing goes: a memory context or a window's (its client area's or, frame
// included, the whole window's), moved by its origins and clipped or not.
struct Destination {
    const char* name;
    bool window;
    bool wholeWindow;
    void (*setUp)(CDC& dc);
};

const Destination kDestinations[] = {
    {"Memory", false, false, [](CDC&) {}},
    {"MemoryMovedAndClipped", false, false,
     [](CDC& dc) {
         dc.SetViewportOrg(2, -1);
         dc.SetWindowOrg(-1, 1);
         dc.IntersectClipRect(0, 1, 8, 6);
         dc.ExcludeClipRect(3, 2, 5, 4);
     }},
    {"ClientArea", true, false, [](CDC&) {}},
    {"WholeWindowMovedAndClipped", true, true,
     [](CDC& dc) {
         dc.SetViewportOrg(1, 1);
         dc.ExcludeClipRect(2, 0, 4, 9);
     }},
};

// Transparent drawing matches drawing each pixel but the left-out one with the colour its palette
// entry has at that moment (an index beyond the palette gives CLR_INVALID), for paletted images
// with their own palette or the shared one and for 24-bit images, inside the destination and off
// each of its edges.
struct TransparentCase {
    const char* name;
    Picture picture;
    bool ownPalette;
    int skip;
};

class ImageTransparent : public ImageTest,
                         public ::testing::WithParamInterface<std::tuple<TransparentCase, Destination>> {};

TEST_P(ImageTransparent, MatchesDrawingPixelByPixel)
{
    const auto& [c, destination] = GetParam();
    Picture shared{1, 1, 8, Palette(12), Index};
    shared.palette[5] = Colour{10, 20, 30};
    CPalette sharedPalette;
    Image carrier(Write("shared.bmp", shared), &sharedPalette);
    carrier.SetPalette(&sharedPalette);
    CPalette ownPalette;
    const std::string path = Write("picture.bmp", c.picture);
    Age(path);
    Image image(path, c.ownPalette ? &ownPalette : nullptr);
    ASSERT_TRUE(image.IsLoaded());
    const CPalette& palette = c.ownPalette ? ownPalette : sharedPalette;
    const auto colourOf = [&palette](uint32_t index) {
        PALETTEENTRY entry;
        return palette.GetPaletteEntries(index, 1, &entry) == 1 ? RGB(entry.peRed, entry.peGreen, entry.peBlue)
                                                                : CLR_INVALID;
    };

    // Two like surfaces: one drawn on by the image, the other pixel by pixel.
    const int width = c.picture.width;
    const int height = c.picture.height;
    const int surfaceWidth = width + 4;
    const int surfaceHeight = height + 4;
    std::unique_ptr<MemoryCanvas> canvases[2];
    CWnd* windows[2] = {};
    CDC* dcs[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (destination.window) {
            windows[i] = Top("w" + std::to_string(i), RECT{0, 0, surfaceWidth, surfaceHeight},
                             WS_VISIBLE | (destination.wholeWindow ? WS_BORDER : 0));
            dcs[i] = destination.wholeWindow ? windows[i]->GetWindowDC() : windows[i]->GetDC();
        } else {
            canvases[i] = std::make_unique<MemoryCanvas>(surfaceWidth, surfaceHeight, RGB(1, 2, 3));
            dcs[i] = &canvases[i]->Dc();
        }
        ASSERT_NE(dcs[i], nullptr);
    }
    // Pixels are read past the clip and origins.
    const auto pixel = [&](int i, int x, int y) {
        if (!windows[i])
            return dcs[i]->GetPixel(x, y);
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(windows[i]->m_hWnd);
        return pixels && pixels->Contains(x, y) ? platform::gdi::ColorOf(pixels->At(x, y)) : CLR_INVALID;
    };
    std::vector<COLORREF> before;
    for (int y = 0; y < surfaceHeight; ++y) {
        for (int x = 0; x < surfaceWidth; ++x)
            before.push_back(pixel(0, x, y));
    }
    for (CDC* dc : dcs) {
        dc->SaveDC();
        destination.setUp(*dc);
    }

    // Inside, off the left and top edges, and off the right and bottom ones.
    const POINT positions[] = {{2, 1}, {-3, -2}, {surfaceWidth - 3, surfaceHeight - 2}};
    const COLORREF skipColour = colourOf(static_cast<uint32_t>(c.skip));
    for (const POINT& at : positions) {
        image.DrawTransparent(c.skip, dcs[0], at.x, at.y);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t v = c.picture.pixel(x, y);
                const COLORREF colour =
                    c.picture.bitsPerPixel == 24 ? RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF) : colourOf(v);
                const bool left =
                    c.picture.bitsPerPixel == 24 ? colour == skipColour : v == static_cast<uint32_t>(c.skip);
                if (!left)
                    dcs[1]->SetPixel(at.x + x, at.y + 1 + y, colour);
            }
        }
    }

    for (CDC* dc : dcs)
        dc->RestoreDC(-1);
    int drawn = 0;
    for (int y = 0; y < surfaceHeight; ++y) {
        for (int x = 0; x < surfaceWidth; ++x) {
            EXPECT_EQ(pixel(0, x, y), pixel(1, x, y)) << x << "," << y;
            drawn += pixel(0, x, y) != before[static_cast<size_t>(y) * surfaceWidth + x] ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 0);
    for (int i = 0; i < 2; ++i) {
        if (windows[i])
            windows[i]->ReleaseDC(dcs[i]);
    }
}

// Pixel values spread over the palette and past the shared palette's twelve entries.
uint32_t Spread(int x, int y) { return static_cast<uint32_t>((x * 5 + y * 3) % 16); }

const TransparentCase kTransparentCases[] = {
    {"EightBitsOwnPalette", Picture{7, 4, 8, Palette(16), Spread}, true, 3},
    {"EightBitsSharedPalette", Picture{7, 4, 8, Palette(16), Spread}, false, 5},
    {"FourBits", Picture{7, 3, 4, Palette(16), Spread}, true, 0},
    {"OneBit", Picture{9, 2, 1, Palette(2), [](int x, int y) { return (x + y) % 2u; }}, true, 1},
    {"TrueColour", Picture{6, 3, 24, {}, [](int x, int y) { return x == y ? 0x0A141Eu : 0x102030u * (x + 1); }}, false,
     5},
};

INSTANTIATE_TEST_SUITE_P(Pictures, ImageTransparent,
                         ::testing::Combine(::testing::ValuesIn(kTransparentCases), ::testing::ValuesIn(kDestinations)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A file written by another program (Pillow): an 8-bit image with its palette.
TEST_F(ImageTest, ReadsABitmapWrittenByPillow)
{
    const std::string path = MT_BINARY_DIR "/tests/ui/fixtures/pillow_8bit.bmp";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "python3-pil was not found when the build was configured";
    CPalette palette;
    Image image(path, &palette);
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 3);
    MemoryCanvas canvas(7, 3);
    image.Draw(&canvas.Dc(), RECT{0, 0, 7, 3});
    // The picture: a red top row, a green middle row, a blue bottom row, its last pixel white.
    EXPECT_TRUE(testsupport::PixelsMatch(canvas.Dc(), 0, 0, {"rrrrrrr", "ggggggg", "bbbbbb."}, testsupport::kLegend));
}

}  // namespace
