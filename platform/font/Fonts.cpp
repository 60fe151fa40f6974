/*
 * Turns a LOGFONT into a font object in the handle table and answers measuring and drawing
 * questions from it. Creation settles the face through the provider, then takes a realised font
 * from a table shared by equal requests, or has a new one made. The object keeps the LOGFONT as
 * given beside the shared font and the optional code map. Advances, extents and glyph placement
 * run through the object's cache of measured codes, so measured widths and drawn positions agree.
 * A handle that is not a font gives false, null, zero or an empty result.
 */
#include "platform/font/Fonts.h"

#include "platform/Immortal.h"
#include "platform/crt/Crt.h"
#include "platform/font/CFont.h"
#include "platform/font/FaceSubstitution.h"
#include "platform/font/FontProvider.h"
#include "platform/font/GdiObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <strings.h>
#include <tuple>

// Faces are compared as text up to the NUL, so leftover bytes behind it do not make two fonts
// differ.
bool LOGFONT::operator==(const LOGFONT& other) const
{
    return lfHeight == other.lfHeight && lfWidth == other.lfWidth && lfEscapement == other.lfEscapement &&
           lfOrientation == other.lfOrientation && lfWeight == other.lfWeight && lfItalic == other.lfItalic &&
           lfUnderline == other.lfUnderline && lfStrikeOut == other.lfStrikeOut && lfCharSet == other.lfCharSet &&
           lfOutPrecision == other.lfOutPrecision && lfClipPrecision == other.lfClipPrecision &&
           lfQuality == other.lfQuality && lfPitchAndFamily == other.lfPitchAndFamily &&
           LogFontFace(*this) == LogFontFace(other);
}

void SetLogFontFace(LOGFONT& font, std::string_view face)
{
    // One place is kept for the NUL; a longer face is cut to LF_FACESIZE - 1 characters.
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, face.data(), n);
    // Clears the whole tail, which ends the name and wipes what a longer earlier face left behind.
    std::memset(font.lfFaceName + n, 0, LF_FACESIZE - n);
}

// The view points into `font`, which must outlive it. A face that fills the array without a NUL is
// read up to LF_FACESIZE and no further.
std::string_view LogFontFace(const LOGFONT& font)
{
    return std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

namespace {

int gScreenPixelsPerInch = 96;

// A font object: the LOGFONT, the realised font and the code map, with what the codes measured
// so far draw (their glyphs and advances, in pages of 256 codes made on first use), since the text
// device asks for the same few codes over and over.
class FontObject : public GdiObject {
public:
    FontObject(const LOGFONT& logFont, std::shared_ptr<const ProvidedFont> provided,
               std::shared_ptr<const FontCodeMap> codeMap)
        : mLogFont(logFont), mProvided(std::move(provided)), mCodeMap(std::move(codeMap))
    {
        // An empty map counts as no map: lookups skip it and CodeMap() returns null.
        if (mCodeMap && mCodeMap->IsEmpty())
            mCodeMap.reset();
    }

    const LOGFONT& LogFont() const { return mLogFont; }
    const ProvidedFont& Provided() const { return *mProvided; }
    const std::shared_ptr<const FontCodeMap>& CodeMap() const { return mCodeMap; }

    // The code map comes first, even when its entry is empty and draws nothing; then the symbol
    // range, then the character set's own rule.
    std::u16string CharactersOf(uint16_t code, int* raise) const
    {
        if (raise)
            *raise = 0;
        if (mCodeMap) {
            if (const FontCodeGlyphs* entry = mCodeMap->Find(code)) {
                if (raise)
                    *raise = entry->raise;
                return entry->chars;
            }
        }
        // In a symbol font code 0x41 is looked for at U+F041; when the font lacks that character,
        // the code falls through to the rule below.
        if (mLogFont.lfCharSet == SYMBOL_CHARSET && code < 0x100 && mProvided->HasCharacter(0xF000 + code))
            return std::u16string(1, static_cast<char16_t>(0xF000 + code));
        return std::u16string(1, platform::CharsetCharacterOfCode(mLogFont.lfCharSet, code));
    }

    // The glyphs of one code, placed from the code's own pen position, and its advance.
    struct CodeGlyphs {
        int advance = 0;
        std::vector<platform::PlacedGlyph> glyphs;
    };

    // The high byte picks the page and the low byte the slot: code 0x1234 is slot 0x34 of page
    // 0x12. Each code is measured once, and the returned reference holds as long as the font
    // object, since filled slots are not replaced.
    const CodeGlyphs& Glyphs(uint16_t code)
    {
        if (!mPages)
            mPages = std::make_unique<Pages>();
        auto& page = (*mPages)[code >> 8];
        if (!page)
            page = std::make_unique<std::array<std::unique_ptr<CodeGlyphs>, 256>>();
        std::unique_ptr<CodeGlyphs>& slot = (*page)[code & 0xFF];
        if (!slot)
            slot = Measure(code);
        return *slot;
    }

    int Advance(uint16_t code) { return Glyphs(code).advance; }

protected:
    std::unique_ptr<CGdiObject> MakeWrapper() override { return std::make_unique<CFont>(); }

private:
    std::unique_ptr<CodeGlyphs> Measure(uint16_t code) const
    {
        auto measured = std::make_unique<CodeGlyphs>();
        int raise = 0;
        const std::u16string chars = CharactersOf(code, &raise);
        // Thousandths of the em become whole pixels: a raise of 250 at 16 pixels per em is 250 *
        // 16 / 1000 = 4 pixels.
        const int shift = static_cast<int>(std::lround(raise * mProvided->PixelsPerEm() / 1000.0));
        for (size_t k = 0; k < chars.size(); ++k) {
            // The first of several characters is the base letter and stays on the baseline; a lone
            // character is itself the mark to move. The shift is negated below because y grows
            // downwards.
            const bool moved = k > 0 || chars.size() == 1;
            measured->glyphs.push_back(
                platform::PlacedGlyph{mProvided->GlyphIndex(chars[k]), measured->advance, moved ? -shift : 0});
            // Added after the glyph is placed, so each character starts where the one before it
            // ended: advances 7 and 0 put the second glyph at x 7 and leave the total at 7.
            measured->advance += mProvided->Advance(chars[k]);
        }
        return measured;
    }

    LOGFONT mLogFont;
    std::shared_ptr<const ProvidedFont> mProvided;
    std::shared_ptr<const FontCodeMap> mCodeMap;
    // Made on first use: many fonts are made only for their metrics.
    using Pages = std::array<std::unique_ptr<std::array<std::unique_ptr<CodeGlyphs>, 256>>, 256>;
    std::unique_ptr<Pages> mPages;
};

FontObject* FindFont(HFONT font) { return platform::FindGdiObjectOf<FontObject>(font); }

// Every field of FontRequest has to be listed here: two requests that differ only in an unlisted
// field would compare equal and share one realised font.
auto FieldsOf(const FontRequest& r)
{
    return std::tie(r.face, r.height, r.width, r.weight, r.italic, r.charset, r.pitchAndFamily, r.quality);
}

struct RequestOrder {
    bool operator()(const FontRequest& a, const FontRequest& b) const { return FieldsOf(a) < FieldsOf(b); }
};

// Realised fonts by request, shared by every font object made with the same request while one of
// them lives: a window of many rows makes the same few fonts for each row, and realising a font
// (a font engine at its size) costs far more than the object around it. Realised fonts are never
// changed after they are made. The table is emptied when the fonts on offer change.
struct RealizedFonts {
    std::mutex mutex;
    uint64_t generation = 0;
    // Weak, so the table does not keep a font alive once the last font object using it is gone.
    std::map<FontRequest, std::weak_ptr<const ProvidedFont>, RequestOrder> fonts;
    size_t sweepAt = 64;
};

RealizedFonts& TheRealizedFonts()
{
    static platform::Immortal<RealizedFonts> realized;  // fonts may still be made at exit
    return *realized;
}

// The realised font of a request: a living one made for the same request, or a new one.
std::shared_ptr<const ProvidedFont> Realize(FontProvider& provider, const FontRequest& request)
{
    RealizedFonts& realized = TheRealizedFonts();
    // Held while the provider works too, so two threads with the same request do not both realise
    // it. The mutex is not recursive, so a provider must not create fonts through this path from
    // inside its Realize.
    std::lock_guard lock(realized.mutex);
    const uint64_t generation = platform::FontsGeneration();
    if (realized.generation != generation) {
        realized.fonts.clear();
        realized.generation = generation;
    }
    if (const auto it = realized.fonts.find(request); it != realized.fonts.end()) {
        if (std::shared_ptr<const ProvidedFont> living = it->second.lock())
            return living;
    }
    std::shared_ptr<const ProvidedFont> made = provider.Realize(request);
    // When the fonts on offer changed while this one was being made, the caller still gets it, but
    // it is not kept for later requests. A failure is not remembered either, so the next request
    // tries again.
    if (!made || platform::FontsGeneration() != generation)
        return made;
    // The entries of fonts no longer alive go whenever the table has doubled since the last sweep.
    if (realized.fonts.size() >= realized.sweepAt) {
        std::erase_if(realized.fonts, [](const auto& entry) { return entry.second.expired(); });
        // With 40 living entries left the next sweep waits for 80; with 10 left it waits for 64,
        // the lower limit.
        realized.sweepAt = std::max<size_t>(64, 2 * realized.fonts.size());
    }
    // Assigns as well as inserts, because an expired entry may still sit under this request and a
    // plain insert would leave it there.
    realized.fonts.insert_or_assign(request, made);
    return made;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length is checked first because a view need not end in a NUL. An empty prefix matches
    // every text.
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return HFONT();
    return platform::CreateFontWithCodeMap(*font, nullptr);
}

namespace platform {

// Underline, strike-out, escapement, orientation and the two precision fields are not part of the
// request, so fonts that differ only in these share one realised font.
HFONT CreateFontWithCodeMap(const LOGFONT& font, std::shared_ptr<const FontCodeMap> codeMap)
{
    FontProvider& provider = GetFontProvider();
    std::string_view face = LogFontFace(font);
    FontRequest request;
    request.face = provider.SubstituteFace(face.empty() ? DefaultFaceForPitchAndFamily(font.lfPitchAndFamily) : face);
    request.height = font.lfHeight;
    request.width = font.lfWidth;
    // Settled before the lookup, so weights 0 and FW_NORMAL lead to the same shared font.
    request.weight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    request.italic = font.lfItalic != 0;
    request.charset = font.lfCharSet;
    request.pitchAndFamily = font.lfPitchAndFamily;
    request.quality = font.lfQuality;
    std::shared_ptr<const ProvidedFont> provided = Realize(provider, request);
    if (!provided)
        return HFONT();
    // Stores the LOGFONT as the caller gave it, so GetFontLogFont returns the requested face and
    // not its substitute.
    return AddGdiObject(std::make_unique<FontObject>(font, std::move(provided), std::move(codeMap)));
}

bool IsFont(HGDIOBJ handle) { return FindFont(handle) != nullptr; }

bool GetFontLogFont(HFONT font, LOGFONT* out)
{
    const FontObject* object = FindFont(font);
    if (!object || !out)
        return false;
    *out = object->LogFont();
    return true;
}

// The sizes come from the realised font, but weight, style, pitch and character set repeat what
// the LOGFONT asked for, even when another face was used.
bool GetFontTextMetrics(HFONT font, TEXTMETRIC* out)
{
    const FontObject* object = FindFont(font);
    if (!object || !out)
        return false;
    const FontMetrics m = object->Provided().Metrics();
    const LOGFONT& lf = object->LogFont();
    *out = TEXTMETRIC{};
    out->tmHeight = m.height;
    out->tmAscent = m.ascent;
    out->tmDescent = m.descent;
    out->tmInternalLeading = m.internalLeading;
    out->tmExternalLeading = m.externalLeading;
    out->tmAveCharWidth = m.aveCharWidth;
    out->tmMaxCharWidth = m.maxCharWidth;
    out->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    out->tmItalic = lf.lfItalic ? 1 : 0;
    out->tmUnderlined = lf.lfUnderline ? 1 : 0;
    out->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    out->tmPitchAndFamily = lf.lfPitchAndFamily;
    out->tmCharSet = lf.lfCharSet;
    return true;
}

int GetFontTextFace(HFONT font, int count, char* face)
{
    const FontObject* object = FindFont(font);
    if (!object || count <= 0 || !face)
        return 0;
    const std::string name = object->Provided().FaceName();
    // A 15-character name with count 10 copies 9 characters and a NUL; count 1 writes the NUL
    // alone and returns 0.
    const int n = std::min<int>(static_cast<int>(name.size()), count - 1);
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return n;
}

std::string GetFontTextFace(HFONT font)
{
    const FontObject* object = FindFont(font);
    return object ? object->Provided().FaceName() : std::string();
}

std::shared_ptr<const FontCodeMap> GetFontCodeMap(HFONT font)
{
    const FontObject* object = FindFont(font);
    return object ? object->CodeMap() : nullptr;
}

// The pointer is borrowed from the font object, so it must not be used after the font is deleted.
const ProvidedFont* GetProvidedFont(HFONT font)
{
    const FontObject* object = FindFont(font);
    return object ? &object->Provided() : nullptr;
}

int GetFontCodeAdvance(HFONT font, uint16_t code)
{
    FontObject* object = FindFont(font);
    return object ? object->Advance(code) : 0;
}

SIZE GetFontCodesExtent(HFONT font, const uint16_t* codes, int count)
{
    FontObject* object = FindFont(font);
    if (!object)
        return SIZE{};
    SIZE size;
    // The height belongs to the font and not to the codes, so an empty string still has the full
    // cell height.
    size.cy = object->Provided().Metrics().height;
    for (int i = 0; i < count; ++i)
        size.cx += object->Advance(codes[i]);
    return size;
}

std::vector<PlacedGlyph> GetFontCodeGlyphs(HFONT font, const uint16_t* codes, int count)
{
    std::vector<PlacedGlyph> glyphs;
    FontObject* object = FindFont(font);
    if (!object)
        return glyphs;
    // A negative count would turn into a huge size here; the loop below simply does not run for
    // it.
    glyphs.reserve(count > 0 ? count : 0);
    int pen = 0;
    for (int i = 0; i < count; ++i) {
        const FontObject::CodeGlyphs& code = object->Glyphs(codes[i]);
        // Cached positions start at the code's own pen, so the string's pen is added: a glyph at x
        // 2 in a code that starts at 7 lands at 9.
        for (const PlacedGlyph& glyph : code.glyphs)
            glyphs.push_back(PlacedGlyph{glyph.glyph, pen + glyph.x, glyph.y});
        pen += code.advance;
    }
    return glyphs;
}

std::u16string FontCharactersOfCode(HFONT font, uint16_t code, int* raise)
{
    const FontObject* object = FindFont(font);
    if (!object) {
        // Set here too, so the caller reads a defined raise even for an unknown handle.
        if (raise)
            *raise = 0;
        return std::u16string();
    }
    return object->CharactersOf(code, raise);
}

// A face appears once for each character set that matches: one covering three sets gives three
// entries under DEFAULT_CHARSET and at most one per listed set otherwise.
std::vector<FontFamilyEntry> EnumFontFamilies(BYTE charset, std::string_view facePrefix)
{
    std::vector<FontFamilyEntry> result;
    for (const FontFaceInfo& info : GetFontProvider().Faces()) {
        if (!StartsWithNoCase(info.face, facePrefix))
            continue;
        for (BYTE covered : info.charsets) {
            if (charset == DEFAULT_CHARSET || covered == charset)
                result.push_back(FontFamilyEntry{info.face, covered});
        }
    }
    return result;
}

std::string SubstituteFontFace(std::string_view face) { return GetFontProvider().SubstituteFace(face); }

// 12 points at 96 pixels per inch give 12 * 96 / 72 = 16, returned as -16; the negative sign asks
// for character height instead of cell height.
LONG FontHeightFromPoints(int points, int pixelsPerInch) { return -MulDiv(points, pixelsPerInch, 72); }

int GetScreenPixelsPerInch() { return gScreenPixelsPerInch; }

// Zero or a negative value restores 96.
void SetScreenPixelsPerInch(int pixelsPerInch) { gScreenPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96; }

void GetSystemFontLogFont(LOGFONT* out)
{
    if (!out)
        return;
    *out = LOGFONT{};
    // Positive, so the 16 pixels are the cell height, leading included.
    out->lfHeight = 16;
    out->lfWeight = FW_BOLD;
    out->lfCharSet = ANSI_CHARSET;
    out->lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    SetLogFontFace(*out, "System");
}

}  // namespace platform
