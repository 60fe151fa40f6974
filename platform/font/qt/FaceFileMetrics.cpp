#include "platform/font/qt/FaceFileMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <strings.h>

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

// Qt's engine keeps its metrics in 26.6 fixed point: values from reals are cut toward zero, and
// quotients are rounded.
int32_t FixedFromReal(double value) { return static_cast<int32_t>(value * 64.0); }

int32_t FixedDivide(int64_t numerator, int64_t denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    numerator = std::llabs(numerator);
    denominator = std::llabs(denominator);
    const auto quotient = static_cast<int32_t>(((numerator << 6) + (denominator >> 1)) / denominator);
    return negative ? -quotient : quotient;
}

double FromFixed(int64_t value) { return static_cast<double>(value) / 64.0; }

bool HasTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

}  // namespace

FaceFileMetrics::~FaceFileMetrics()
{
    for (auto& [key, face] : mFaces)
        FT_Done_Face(face);
    if (mLibrary)
        FT_Done_FreeType(mLibrary);
}

const std::vector<FaceFileMetrics::Style>& FaceFileMetrics::StylesOf(const std::string& family)
{
    auto found = mFamilies.find(family);
    if (found != mFamilies.end())
        return found->second;
    std::vector<Style>& styles = mFamilies[family];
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
    for (const Style& style : StylesOf(family)) {
        int distance = std::abs(weight - style.weight) / 10;
        const int wanted = italic ? 1 : 0;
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

FT_Face FaceFileMetrics::FaceOf(const FaceFile& file)
{
    const auto key = std::make_pair(file.path, file.index);
    if (auto found = mFaces.find(key); found != mFaces.end())
        return found->second;
    if (!mLibrary && (mLibraryFailed || FT_Init_FreeType(&mLibrary) != 0)) {
        mLibrary = nullptr;
        mLibraryFailed = true;
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(mLibrary, file.path.c_str(), file.index, &face) != 0)
        face = nullptr;
    mFaces.emplace(key, face);
    return face;
}

std::optional<FaceLineMetrics> FaceFileMetrics::Measure(const FaceFile& file, double pixelSize)
{
    std::lock_guard guard(mLock);
    FT_Face face = FaceOf(file);
    if (!face || !FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || FT_HAS_FIXED_SIZES(face) || face->units_per_EM == 0)
        return std::nullopt;
    // Faces with bitmaps of their own take their line metrics from the bitmaps in Qt.
    if (HasTable(face, TTAG_EBLC) || HasTable(face, TTAG_CBLC) || HasTable(face, TTAG_bdat))
        return std::nullopt;
    const auto* header = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!header || (header->Ascender == 0 && header->Descender == 0) || !os2 || os2->version == 0xFFFF ||
        os2->xAvgCharWidth == 0)
        return std::nullopt;
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0));
    if (size <= 0 || FT_Set_Char_Size(face, size, size, 0, 0) != 0)
        return std::nullopt;

    const int64_t unitsPerEm = int64_t{face->units_per_EM} * 64;
    // The horizontal header, overridden by the typographic metrics when the face asks for them.
    int32_t ascent = FixedDivide(FixedFromReal(header->Ascender * pixelSize), unitsPerEm);
    int32_t descent = -FixedDivide(FixedFromReal(header->Descender * pixelSize), unitsPerEm);
    int32_t leading = FixedDivide(FixedFromReal(header->Line_Gap * pixelSize), unitsPerEm);
    constexpr FT_UShort kUseTypoMetrics = 0x80;
    if ((os2->fsSelection & kUseTypoMetrics) && !(os2->sTypoAscender == 0 && os2->sTypoDescender == 0)) {
        ascent = FixedDivide(FixedFromReal(os2->sTypoAscender * pixelSize), unitsPerEm);
        descent = -FixedDivide(FixedFromReal(os2->sTypoDescender * pixelSize), unitsPerEm);
        leading = FixedDivide(FixedFromReal(os2->sTypoLineGap * pixelSize), unitsPerEm);
    }
    const FT_Size_Metrics& scaled = face->size->metrics;
    FaceLineMetrics metrics;
    metrics.ascent = FromFixed(ascent);
    metrics.descent = FromFixed(descent);
    metrics.leading = FromFixed(leading);
    // The average width at the whole pixels per em, the widest advance at the size asked for.
    metrics.averageCharWidth = FromFixed(FixedDivide(int64_t{os2->xAvgCharWidth} * scaled.x_ppem * 64, unitsPerEm));
    metrics.maxCharWidth = FromFixed(scaled.max_advance);
    return metrics;
}

}  // namespace platform
