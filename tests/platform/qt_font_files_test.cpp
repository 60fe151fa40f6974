// Fonts measured from their face files against fonts whose Qt engine is made at once: every
// installed family, in the styles and sizes the program asks for, must come out the same.
#include "platform/font/qt/FaceFileMetrics.h"
#include "platform/font/qt/QtFontProvider.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> InstalledFamilies()
{
    EXPECT_TRUE(platform::EnsureQtGuiApplication());
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            families.push_back(family.toStdString());
    }
    return families;
}

const QtProvidedFont& AsQt(const std::unique_ptr<ProvidedFont>& font)
{
    return static_cast<const QtProvidedFont&>(*font);
}

void ExpectSameFont(const QtProvidedFont& expected, const QtProvidedFont& actual, const std::string& what)
{
    const FontMetrics a = expected.Metrics();
    const FontMetrics b = actual.Metrics();
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.ascent, b.ascent) << what;
    EXPECT_EQ(a.descent, b.descent) << what;
    EXPECT_EQ(a.internalLeading, b.internalLeading) << what;
    EXPECT_EQ(a.externalLeading, b.externalLeading) << what;
    EXPECT_EQ(a.aveCharWidth, b.aveCharWidth) << what;
    EXPECT_EQ(a.maxCharWidth, b.maxCharWidth) << what;
    EXPECT_EQ(expected.PixelsPerEm(), actual.PixelsPerEm()) << what;
    EXPECT_EQ(expected.HorizontalScale(), actual.HorizontalScale()) << what;
    EXPECT_EQ(expected.FaceName(), actual.FaceName()) << what;
}

void PutBigEndian16(std::vector<char>& bytes, size_t at, int value)
{
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void PutBigEndian32(std::vector<char>& bytes, size_t at, uint32_t value)
{
    PutBigEndian16(bytes, at, static_cast<int>(value >> 16));
    PutBigEndian16(bytes, at + 2, static_cast<int>(value & 0xFFFF));
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t BigEndian(const std::vector<char>& bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint32_t BigEndian16(const std::vector<char>& bytes, size_t at) { return BigEndian(bytes, at, 2); }
uint32_t BigEndian32(const std::vector<char>& bytes, size_t at) { return BigEndian(bytes, at, 4); }

// Where the table `tag` starts in a font file's bytes; 0 when it has none.
size_t TableOffset(const std::vector<char>& bytes, const char* tag)
{
    const size_t tables = BigEndian16(bytes, 4);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(record)))
            return BigEndian32(bytes, record + 8);
    }
    return 0;
}

}  // namespace

TEST(QtFontFiles, EveryInstalledFamilyMeasuresAsItsQtEngine)
{
    const std::vector<std::string> families = InstalledFamilies();
    ASSERT_FALSE(families.empty());
    QtFontProvider engines(false);
    QtFontProvider files;
    // Before its first font the provider compares the default face's Qt engine with its file;
    // on this system they agree, so even the first font is measured from its file.
    FontRequest first;
    first.face = "DejaVu Sans";
    first.height = 16;
    first.weight = 700;
    ASSERT_FALSE(AsQt(files.Realize(first)).EngineMade());

    struct Size {
        LONG height;
        LONG width;
    };
    // Em and cell heights, the default, and widths that stretch the glyphs.
    const Size sizes[] = {{-7, 0}, {-13, 0}, {-24, 0}, {0, 0}, {12, 0}, {19, 0}, {33, 0}, {-13, 4}, {19, 11}};
    int measuredFromFiles = 0;
    for (const std::string& family : families) {
        for (const LONG weight : {400L, 700L}) {
            for (const bool italic : {false, true}) {
                for (const Size& size : sizes) {
                    FontRequest request;
                    request.face = family;
                    request.weight = weight;
                    request.italic = italic;
                    request.height = size.height;
                    request.width = size.width;
                    const std::string what = family + " " + std::to_string(weight) + (italic ? " italic " : " ") +
                                             std::to_string(size.height) + "/" + std::to_string(size.width);
                    std::unique_ptr<ProvidedFont> expected = engines.Realize(request);
                    std::unique_ptr<ProvidedFont> actual = files.Realize(request);
                    ASSERT_TRUE(expected && actual) << what;
                    if (!AsQt(actual).EngineMade())
                        ++measuredFromFiles;
                    ExpectSameFont(AsQt(expected), AsQt(actual), what);
                }
            }
        }
    }
    // The project's own fonts (Liberation, DejaVu, Noto) are all plain scalable faces.
    EXPECT_GT(measuredFromFiles, static_cast<int>(families.size()) * 30);
}

TEST(QtFontFiles, TheEngineIsMadeWhenTheGlyphsAreFirstAskedFor)
{
    ASSERT_TRUE(platform::EnsureQtGuiApplication());
    QtFontProvider engines(false);
    QtFontProvider files;
    FontRequest request;
    request.face = "Liberation Serif";
    request.height = 21;
    request.weight = 700;
    request.italic = true;
    std::unique_ptr<ProvidedFont> expected = engines.Realize(request);
    std::unique_ptr<ProvidedFont> actual = files.Realize(request);
    ASSERT_TRUE(expected && actual);
    ASSERT_FALSE(AsQt(actual).EngineMade());
    EXPECT_EQ(actual->FaceName(), "Liberation Serif");
    for (const char32_t ch : {U'W', U'i', U'\u00e9', U'\u0416'}) {
        EXPECT_EQ(expected->Advance(ch), actual->Advance(ch)) << static_cast<int>(ch);
        EXPECT_EQ(expected->GlyphIndex(ch), actual->GlyphIndex(ch)) << static_cast<int>(ch);
    }
    EXPECT_TRUE(AsQt(actual).EngineMade());
    const QRawFont& made = AsQt(actual).Raw();
    const QRawFont& reference = AsQt(expected).Raw();
    EXPECT_EQ(made.pixelSize(), reference.pixelSize());
    EXPECT_EQ(made.familyName(), reference.familyName());
    EXPECT_EQ(made.styleName(), reference.styleName());
    EXPECT_EQ(made.weight(), reference.weight());
    EXPECT_EQ(made.style(), reference.style());
}

TEST(QtFontFiles, FilesAreFoundOnlyWhenTheChoiceIsClear)
{
    ASSERT_TRUE(platform::EnsureQtGuiApplication());
    platform::FaceFileMetrics files;
    struct Case {
        const char* family;
        int weight;
        bool italic;
        const char* file;  // the file name expected, or null for none
    };
    const Case cases[] = {
        {"Liberation Sans", 400, false, "LiberationSans-Regular.ttf"},
        {"Liberation Sans", 700, true, "LiberationSans-BoldItalic.ttf"},
        {"Liberation Sans", 900, false, "LiberationSans-Bold.ttf"},  // the closest weight
        {"Liberation sans", 400, false, "LiberationSans-Regular.ttf"},
        // The condensed faces file under the family too, equally close: the normal width wins.
        {"DejaVu Sans", 400, false, "DejaVuSans.ttf"},
        {"DejaVu Sans", 700, true, "DejaVuSans-BoldOblique.ttf"},  // oblique stands in for italic
        {"No Such Family 123", 400, false, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<platform::FaceFile> found = files.Find(c.family, c.weight, c.italic);
        if (!c.file) {
            EXPECT_FALSE(found) << c.family;
            continue;
        }
        ASSERT_TRUE(found) << c.family << " " << c.weight;
        EXPECT_EQ(found->path.substr(found->path.rfind('/') + 1), c.file) << c.family << " " << c.weight;
    }
}

TEST(QtFontFiles, UnreadableFilesAreNotMeasured)
{
    platform::FaceFileMetrics files;
    EXPECT_FALSE(files.Measure({"/nonexistent/face.ttf", 0}, 13));
    EXPECT_FALSE(files.Measure({MT_SOURCE_DIR "/README.md", 0}, 13));
    const std::optional<platform::FaceFile> sans = files.Find("Liberation Sans", 400, false);
    ASSERT_TRUE(sans);
    const std::optional<platform::FaceLineMetrics> at13 = files.Measure(*sans, 13);
    ASSERT_TRUE(at13);
    EXPECT_GT(at13->ascent, at13->descent);
    EXPECT_GT(at13->averageCharWidth, 0);
    EXPECT_GE(at13->maxCharWidth, at13->averageCharWidth);
    // Sizes below a pixel or too large for the engine's fixed point are not measured.
    EXPECT_FALSE(files.Measure(*sans, 0.5));
    EXPECT_FALSE(files.Measure(*sans, 20000));
    EXPECT_TRUE(files.Measure(*sans, 1000));
}

// A face that asks for its typographic line metrics (a copy of an installed face with the flag set
// and typographic values of its own) measures as Qt's engine made from the same file.
TEST(QtFontFiles, TypographicMetricsCountWhenTheFaceAsksForThem)
{
    ASSERT_TRUE(platform::EnsureQtGuiApplication());
    platform::FaceFileMetrics files;
    const std::optional<platform::FaceFile> sans = files.Find("Liberation Sans", 400, false);
    ASSERT_TRUE(sans);
    std::vector<char> bytes = ReadBytes(sans->path);
    const size_t os2 = TableOffset(bytes, "OS/2");
    ASSERT_GT(os2, 0u);
    const auto selection = static_cast<int>(BigEndian16(bytes, os2 + 62));
    PutBigEndian16(bytes, os2 + 62, selection | 0x80);
    PutBigEndian16(bytes, os2 + 68, 1500);
    PutBigEndian16(bytes, os2 + 70, -600);
    PutBigEndian16(bytes, os2 + 72, 250);
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "mt_typo_metrics_test.ttf";
    WriteBytes(copy, bytes);

    for (const std::string& path : {sans->path, copy.string()}) {
        for (const double size : {13.0, 19.5, 100.0}) {
            const QRawFont qt(QString::fromStdString(path), size);
            ASSERT_TRUE(qt.isValid()) << path;
            const std::optional<platform::FaceLineMetrics> measured = files.Measure({path, 0}, size);
            ASSERT_TRUE(measured) << path;
            EXPECT_EQ(measured->ascent, qt.ascent()) << path << " " << size;
            EXPECT_EQ(measured->descent, qt.descent()) << path << " " << size;
            EXPECT_EQ(measured->leading, qt.leading()) << path << " " << size;
            EXPECT_EQ(measured->averageCharWidth, qt.averageCharWidth()) << path << " " << size;
            EXPECT_EQ(measured->maxCharWidth, qt.maxCharWidth()) << path << " " << size;
        }
    }
    // The typographic values are the ones taken: 1500 + 600 units of 2048 at 100 pixels.
    const std::optional<platform::FaceLineMetrics> typographic = files.Measure({copy.string(), 0}, 100);
    ASSERT_TRUE(typographic);
    EXPECT_NEAR(typographic->ascent + typographic->descent, 2100 * 100.0 / 2048, 0.05);
    std::filesystem::remove(copy);
}

// A collection of two faces (both the one face of an installed file) measures as the file, by
// either index; an index past its faces, a file that is no font and a cut file measure nothing.
TEST(QtFontFiles, CollectionsAreReadByFaceIndex)
{
    ASSERT_TRUE(platform::EnsureQtGuiApplication());
    platform::FaceFileMetrics files;
    const std::optional<platform::FaceFile> serif = files.Find("Liberation Serif", 700, false);
    ASSERT_TRUE(serif);
    const std::vector<char> face = ReadBytes(serif->path);
    ASSERT_GT(face.size(), 12u);
    constexpr size_t kHeader = 12 + 2 * 4;
    std::vector<char> collection(kHeader, 0);
    collection[0] = 't';
    collection[1] = 't';
    collection[2] = 'c';
    collection[3] = 'f';
    PutBigEndian32(collection, 4, 0x00010000);
    PutBigEndian32(collection, 8, 2);
    PutBigEndian32(collection, 12, kHeader);
    PutBigEndian32(collection, 16, kHeader);
    collection.insert(collection.end(), face.begin(), face.end());
    // The table offsets of a collection count from the start of the collection file.
    const size_t tables = BigEndian16(face, 4);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = kHeader + 12 + 16 * i;
        PutBigEndian32(collection, record + 8, BigEndian32(collection, record + 8) + kHeader);
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "mt_collection_test.ttc";
    WriteBytes(path, collection);
    const std::filesystem::path cut = std::filesystem::temp_directory_path() / "mt_cut_face_test.ttf";
    WriteBytes(cut, std::vector<char>(face.begin(), face.begin() + 200));

    const std::optional<platform::FaceLineMetrics> expected = files.Measure(*serif, 17.5);
    ASSERT_TRUE(expected);
    for (const int index : {0, 1}) {
        const std::optional<platform::FaceLineMetrics> measured = files.Measure({path.string(), index}, 17.5);
        ASSERT_TRUE(measured) << index;
        EXPECT_EQ(*measured, *expected) << index;
    }
    EXPECT_FALSE(files.Measure({path.string(), 2}, 17.5));
    EXPECT_FALSE(files.Measure({serif->path, 1}, 17.5));  // a single face has index 0 only
    EXPECT_FALSE(files.Measure({cut.string(), 0}, 17.5));
    std::filesystem::remove(path);
    std::filesystem::remove(cut);
}
