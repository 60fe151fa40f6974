#include "platform/font/qt/FaceFileMetrics.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// fontconfig's weights against Qt's 1-1000 scale at the names both know; Qt maps the weights in
// between linearly, and so does the lookup here, since the style it takes depends on them.
struct WeightAnchor {
    int fontconfig;
    int qt;
};
constexpr std::array<WeightAnchor, 10> kWeightAnchors{{{FC_WEIGHT_THIN, 100},
                                                       {FC_WEIGHT_EXTRALIGHT, 200},
                                                       {FC_WEIGHT_LIGHT, 300},
                                                       {FC_WEIGHT_REGULAR, 400},
                                                       {FC_WEIGHT_MEDIUM, 500},
                                                       {FC_WEIGHT_DEMIBOLD, 600},
                                                       {FC_WEIGHT_BOLD, 700},
                                                       {FC_WEIGHT_EXTRABOLD, 800},
                                                       {FC_WEIGHT_BLACK, 900},
                                                       {FC_WEIGHT_EXTRABLACK, 1000}}};

int QtWeight(int fontconfigWeight)
{
    if (fontconfigWeight <= kWeightAnchors.front().fontconfig)
        return kWeightAnchors.front().qt;
    for (size_t i = 1; i < kWeightAnchors.size(); ++i) {
        const WeightAnchor& low = kWeightAnchors[i - 1];
        const WeightAnchor& high = kWeightAnchors[i];
        if (fontconfigWeight <= high.fontconfig)
            return low.qt +
                   (fontconfigWeight - low.fontconfig) * (high.qt - low.qt) / (high.fontconfig - low.fontconfig);
    }
    return kWeightAnchors.back().qt;
}

// A quotient scaled up by `shift` bits and rounded to the nearest, sign apart, as both Qt's 26.6
// and FreeType's 16.16 fixed point divide.
int64_t RoundedDivide(int64_t numerator, int64_t denominator, int shift)
{
    if (denominator == 0)
        return 0x7FFFFFFF;
    const bool negative = (numerator < 0) != (denominator < 0);
    const int64_t quotient =
        ((std::llabs(numerator) << shift) + (std::llabs(denominator) >> 1)) / std::llabs(denominator);
    return negative ? -quotient : quotient;
}

// Qt's engine keeps its metrics in 26.6 fixed point: values from reals are cut toward zero.
int32_t FixedFromReal(double value) { return static_cast<int32_t>(value * 64.0); }
int32_t Divide26Dot6(int64_t numerator, int64_t denominator)
{
    return static_cast<int32_t>(RoundedDivide(numerator, denominator, 6));
}

double FromFixed(int64_t value) { return static_cast<double>(value) / 64.0; }

// FreeType's 16.16 arithmetic, rounded as FreeType rounds.
int64_t Multiply16Dot16(int64_t a, int64_t b)
{
    const bool negative = (a < 0) != (b < 0);
    const int64_t product = (std::llabs(a) * std::llabs(b) + 0x8000) >> 16;
    return negative ? -product : product;
}
int64_t Divide16Dot16(int64_t a, int64_t b) { return RoundedDivide(a, b, 16); }

// A 26.6 value rounded to whole pixels.
int64_t RoundPixels(int64_t value) { return (value + 32) & ~int64_t{63}; }

constexpr uint32_t Tag(const char (&name)[5])
{
    return (uint32_t{static_cast<unsigned char>(name[0])} << 24) |
           (uint32_t{static_cast<unsigned char>(name[1])} << 16) |
           (uint32_t{static_cast<unsigned char>(name[2])} << 8) | uint32_t{static_cast<unsigned char>(name[3])};
}

uint32_t U32(const unsigned char* at)
{
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}
uint16_t U16(const unsigned char* at) { return static_cast<uint16_t>((at[0] << 8) | at[1]); }
int16_t S16(const unsigned char* at) { return static_cast<int16_t>(U16(at)); }

// An open file, read by offset.
class FontFileReader {
public:
    explicit FontFileReader(const std::string& path) : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FontFileReader()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FontFileReader(const FontFileReader&) = delete;
    FontFileReader& operator=(const FontFileReader&) = delete;

    // Exactly `count` bytes at `offset`, or false.
    bool Read(uint64_t offset, std::vector<unsigned char>& bytes, size_t count)
    {
        if (mFd < 0)
            return false;
        bytes.resize(count);
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(mFd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

private:
    int mFd;
};

struct TableRecord {
    uint32_t offset = 0;
    uint32_t length = 0;
};

}  // namespace

std::optional<FaceTables> ReadFaceTables(const FaceFile& file)
{
    FontFileReader reader(file.path);
    std::vector<unsigned char> bytes;
    if (!reader.Read(0, bytes, 12))
        return std::nullopt;
    uint64_t directory = 0;
    if (U32(bytes.data()) == Tag("ttcf")) {
        const uint32_t faces = U32(bytes.data() + 8);
        if (file.index < 0 || static_cast<uint32_t>(file.index) >= faces ||
            !reader.Read(12 + 4 * uint64_t(file.index), bytes, 4))
            return std::nullopt;
        directory = U32(bytes.data());
        if (!reader.Read(directory, bytes, 12))
            return std::nullopt;
    } else if (file.index != 0) {
        return std::nullopt;
    }
    const uint32_t version = U32(bytes.data());
    if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true"))
        return std::nullopt;
    const uint16_t tableCount = U16(bytes.data() + 4);
    if (!reader.Read(directory + 12, bytes, 16 * size_t{tableCount}))
        return std::nullopt;
    TableRecord head;
    TableRecord horizontal;
    TableRecord os2;
    for (size_t i = 0; i < tableCount; ++i) {
        const unsigned char* record = bytes.data() + 16 * i;
        const uint32_t tag = U32(record);
        const TableRecord found{U32(record + 8), U32(record + 12)};
        switch (tag) {
        case Tag("head"): head = found; break;
        case Tag("hhea"): horizontal = found; break;
        case Tag("OS/2"): os2 = found; break;
        case Tag("EBLC"):
        case Tag("EBDT"):
        case Tag("CBLC"):
        case Tag("CBDT"):
        case Tag("bdat"):
        case Tag("bloc"):
        case Tag("sbix"): return std::nullopt;  // bitmaps of its own
        default: break;
        }
    }
    // All of a version-0 OS/2 table, as Qt asks before it reads one.
    if (head.length < 54 || horizontal.length < 36 || os2.length < 78)
        return std::nullopt;
    FaceTables tables;
    if (!reader.Read(head.offset, bytes, 54))
        return std::nullopt;
    tables.unitsPerEm = U16(bytes.data() + 18);
    if (!reader.Read(horizontal.offset, bytes, 36))
        return std::nullopt;
    tables.ascender = S16(bytes.data() + 4);
    tables.descender = S16(bytes.data() + 6);
    tables.lineGap = S16(bytes.data() + 8);
    tables.advanceWidthMax = S16(bytes.data() + 10);  // FreeType keeps it signed
    if (!reader.Read(os2.offset, bytes, 78))
        return std::nullopt;
    tables.averageCharWidth = S16(bytes.data() + 2);
    constexpr uint16_t kUseTypoMetrics = 0x80;
    tables.useTypoMetrics = (U16(bytes.data() + 62) & kUseTypoMetrics) != 0;
    tables.typoAscender = S16(bytes.data() + 68);
    tables.typoDescender = S16(bytes.data() + 70);
    tables.typoLineGap = S16(bytes.data() + 72);
    // Qt measures otherwise when these are missing.
    if (tables.unitsPerEm == 0 || (tables.ascender == 0 && tables.descender == 0) || tables.averageCharWidth <= 0)
        return std::nullopt;
    return tables;
}

std::optional<FaceLineMetrics> ScaleFaceTables(const FaceTables& tables, double pixelSize)
{
    if (tables.unitsPerEm <= 0 || !(pixelSize >= 1.0) || pixelSize > 0x7FFF)
        return std::nullopt;
    // Sizes whose figures would not fit Qt's 32-bit fixed point are left to Qt.
    const int largest =
        std::max({std::abs(tables.ascender), std::abs(tables.descender), std::abs(tables.lineGap),
                  std::abs(tables.typoAscender), std::abs(tables.typoDescender), std::abs(tables.typoLineGap)});
    if (largest * pixelSize * 64.0 >= 2147483647.0)
        return std::nullopt;
    const int64_t unitsPerEm = int64_t{tables.unitsPerEm} * 64;
    // The horizontal header, overridden by the typographic metrics when the face asks for them.
    int32_t ascent = Divide26Dot6(FixedFromReal(tables.ascender * pixelSize), unitsPerEm);
    int32_t descent = -Divide26Dot6(FixedFromReal(tables.descender * pixelSize), unitsPerEm);
    int32_t leading = Divide26Dot6(FixedFromReal(tables.lineGap * pixelSize), unitsPerEm);
    if (tables.useTypoMetrics && !(tables.typoAscender == 0 && tables.typoDescender == 0)) {
        ascent = Divide26Dot6(FixedFromReal(tables.typoAscender * pixelSize), unitsPerEm);
        descent = -Divide26Dot6(FixedFromReal(tables.typoDescender * pixelSize), unitsPerEm);
        leading = Divide26Dot6(FixedFromReal(tables.typoLineGap * pixelSize), unitsPerEm);
    }
    // The size Qt sets on its FreeType face (26.6), FreeType's scale for it and the whole pixels
    // per em it rounds it to.
    const int64_t size = std::lround(pixelSize * 64.0);
    const int64_t scale = Divide16Dot16(size, tables.unitsPerEm);
    const int64_t pixelsPerEm = (size + 32) >> 6;
    FaceLineMetrics metrics;
    metrics.ascent = FromFixed(ascent);
    metrics.descent = FromFixed(descent);
    metrics.leading = FromFixed(leading);
    // The average width at the whole pixels per em, the widest advance at the size asked for.
    metrics.averageCharWidth = FromFixed(Divide26Dot6(int64_t{tables.averageCharWidth} * pixelsPerEm * 64, unitsPerEm));
    metrics.maxCharWidth = FromFixed(RoundPixels(Multiply16Dot16(tables.advanceWidthMax, scale)));
    return metrics;
}

const std::vector<FaceFileMetrics::Style>& FaceFileMetrics::StylesOf(const std::string& family)
{
    auto found = mFamilies.find(family);
    if (found != mFamilies.end())
        return found->second;
    std::vector<Style>& styles = mFamilies[family];
    LoadFontconfigOnce();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* fonts = nullptr;
    if (pattern && objects && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())))
        fonts = FcFontList(nullptr, pattern, objects);
    bool usable = fonts != nullptr;
    for (int i = 0; usable && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        // Qt files a face under its first family name only; the others are names it answers to.
        FcChar8* first = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch ||
            strcasecmp(reinterpret_cast<const char*>(first), family.c_str()) != 0)
            continue;
        FcChar8* file = nullptr;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        int width = FC_WIDTH_NORMAL;
        // A weight or width given as a range is a variable font, whose instances are left to Qt.
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index < 0 || index > 0xFFFF ||
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultTypeMismatch ||
            FcPatternGetInteger(font, FC_WIDTH, 0, &width) == FcResultTypeMismatch) {
            usable = false;
            break;
        }
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        styles.push_back(Style{FaceFile{reinterpret_cast<const char*>(file), index}, QtWeight(weight),
                               slant == FC_SLANT_ITALIC ? 1 : (slant == FC_SLANT_OBLIQUE ? 2 : 0), width});
    }
    if (!usable)
        styles.clear();
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return styles;
}

std::optional<FaceFile> FaceFileMetrics::Find(const std::string& family, int weight, bool italic)
{
    std::lock_guard guard(mLock);
    // Qt's distance of a style from the one asked for: a tenth of the weight difference, a little
    // for italic against oblique, much for slanted against upright.
    std::vector<const Style*> closest;
    int best = 0;
    const int wanted = italic ? 1 : 0;
    for (const Style& style : StylesOf(family)) {
        int distance = std::abs(weight - style.weight) / 10;
        if (style.slant != wanted)
            distance += (wanted != 0 && style.slant != 0) ? 1 : 0x1000;
        if (closest.empty() || distance < best) {
            closest.assign(1, &style);
            best = distance;
        } else if (distance == best && closest.front()->file != style.file) {
            closest.push_back(&style);
        }
    }
    if (closest.size() > 1) {
        // Styles that differ only in width: Qt asks for no width and takes the normal one.
        std::erase_if(closest, [](const Style* style) { return style->width != FC_WIDTH_NORMAL; });
    }
    if (closest.size() != 1)
        return std::nullopt;
    return closest.front()->file;
}

void LoadFontconfigOnce()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] { FcInit(); });
}

std::optional<FaceLineMetrics> FaceFileMetrics::Measure(const FaceFile& file, double pixelSize)
{
    std::lock_guard guard(mLock);
    const auto key = std::make_pair(file.path, file.index);
    auto found = mTables.find(key);
    if (found == mTables.end())
        found = mTables.emplace(key, ReadFaceTables(file)).first;
    if (!found->second)
        return std::nullopt;
    return ScaleFaceTables(*found->second, pixelSize);
}

}  // namespace platform
