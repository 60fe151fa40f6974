// The source of fonts behind the font functions: it lists the installed faces with the character
// sets they cover, maps the program's face names to installed ones, and realises a face at a size
// and style. The Qt backend (platform/font/qt) reads the system's fonts through fontconfig; the
// fake backend (platform/font/fake) has a chosen set of faces with fixed metrics for tests.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One face as enumeration lists it, with every character set it covers.
struct FontFaceInfo {
    std::string face;
    std::vector<BYTE> charsets;
};

// What a logical font asks of the provider: the face to look for (already past substitution by
// the provider's own table, see FontProvider::SubstituteFace) and the style.
struct FontRequest {
    std::string face;  // never empty: the font functions fill in a default
    LONG height = 0;   // LOGFONT semantics: < 0 character height, > 0 cell height, 0 default
    LONG width = 0;
    LONG weight = 400;
    bool italic = false;
    BYTE charset = 0;
    BYTE pitchAndFamily = 0;
    BYTE quality = 0;
};

struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// One realised font. Advances are whole pixels, as the text device measures.
class ProvidedFont {
public:
    virtual ~ProvidedFont() = default;
    // The face really used, which differs from the request when the face is not installed.
    virtual std::string FaceName() const = 0;
    virtual FontMetrics Metrics() const = 0;
    virtual bool HasCharacter(char32_t ch) const = 0;
    // The glyph that draws the character; 0 (the missing-glyph box) when the font has none.
    virtual uint32_t GlyphIndex(char32_t ch) const = 0;
    // The advance of the character's glyph, or of the missing-glyph box.
    virtual int Advance(char32_t ch) const = 0;
    // Pixels per em, for marks moved in thousandths of the em.
    virtual double PixelsPerEm() const = 0;
};

class FontProvider {
public:
    virtual ~FontProvider() = default;
    // Every face that enumeration shows, including the program's face names whose installed
    // substitute exists. The list stays valid until the provider's faces change.
    virtual const std::vector<FontFaceInfo>& Faces() = 0;
    // The installed face that stands for `face` (compared without case); `face` itself when the
    // table has no entry.
    virtual std::string SubstituteFace(std::string_view face) = 0;
    // Realises a font; when the face is missing the provider picks another one by the pitch and
    // family, as a font mapper does. Null only when no font at all can be made.
    virtual std::unique_ptr<ProvidedFont> Realize(const FontRequest& request) = 0;
};

namespace platform {

// The provider the font functions use: the Qt provider unless a test installed another. Setting
// null goes back to the Qt provider. Fonts already made keep the provider that made them.
FontProvider& GetFontProvider();
void SetFontProvider(FontProvider* provider);

// A count that moves whenever the answers about fonts may change: another provider is installed,
// or a provider gains or loses faces or changes its rules (a provider calls NoteFontsChanged then).
// Whoever keeps answers about fonts (availability, metrics) drops them when it moves.
uint64_t FontsGeneration();
void NoteFontsChanged();

}  // namespace platform
