// Fonts made from a LOGFONT, their metrics, real face names and the advances of 16-bit glyph codes,
// font enumeration by character set and face prefix, and the point-size arithmetic.
//
// A font is realised when it is created. A face the provider does not have is replaced as a font
// mapper does (by pitch and family), and GetFontTextFace then names the face really used, so
// "is this face available" is answered by comparing that name with SubstituteFontFace(face).
// Codes are drawn one glyph picture each, left to right, with no shaping, reordering, kerning or
// fallback to another font (see FontCodeMap.h for which characters a code shows).
#pragma once

#include "platform/font/FontCodeMap.h"
#include "platform/font/LogFont.h"
#include "platform/windef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ProvidedFont;

HFONT CreateFontIndirect(const LOGFONT* font);

namespace platform {

// Makes a font whose codes draw through `codeMap` (null: the character set's default rule).
HFONT CreateFontWithCodeMap(const LOGFONT& font, std::shared_ptr<const FontCodeMap> codeMap);

bool IsFont(HGDIOBJ handle);
// The LOGFONT the font was made from; false for an unknown handle.
bool GetFontLogFont(HFONT font, LOGFONT* out);
bool GetFontTextMetrics(HFONT font, TEXTMETRIC* out);
// Copies the real face name (at most count - 1 characters and a NUL) and returns the number of
// characters copied; 0 for an unknown handle or count 0.
int GetFontTextFace(HFONT font, int count, char* face);
std::string GetFontTextFace(HFONT font);
std::shared_ptr<const FontCodeMap> GetFontCodeMap(HFONT font);
// The realised font, for the text device's drawing backend; null for an unknown handle.
const ProvidedFont* GetProvidedFont(HFONT font);

// The advance of one code in pixels (0 for an unknown handle).
int GetFontCodeAdvance(HFONT font, uint16_t code);
// Width (the sum of the advances) and height (the font's cell height) of a code string, as
// GetTextExtentPoint32 measures.
SIZE GetFontCodesExtent(HFONT font, const uint16_t* codes, int count);

// One glyph of a drawn code string: the font's glyph index and its place, x from the start of the
// string and y downwards from the baseline, in pixels.
struct PlacedGlyph {
    uint32_t glyph = 0;
    int x = 0;
    int y = 0;
};
// The glyphs that draw the codes, in drawing order; the pen ends at GetFontCodesExtent().cx.
std::vector<PlacedGlyph> GetFontCodeGlyphs(HFONT font, const uint16_t* codes, int count);

// The Unicode characters a code shows with this font, and the raise of its marks (thousandths of
// the em). Symbol fonts try U+F000 + code first and fall back to the byte value.
std::u16string FontCharactersOfCode(HFONT font, uint16_t code, int* raise = nullptr);

struct FontFamilyEntry {
    std::string face;
    BYTE charset = 0;
};
// Every (face, character set) pair that enumeration shows for `charset` (DEFAULT_CHARSET: any)
// whose face begins with `facePrefix`, compared without case; an empty prefix lists all.
std::vector<FontFamilyEntry> EnumFontFamilies(BYTE charset, std::string_view facePrefix);

// The installed face that stands for a face name of the program (itself when none does).
std::string SubstituteFontFace(std::string_view face);

// The LOGFONT height for a point size: -MulDiv(points, pixelsPerInch, 72).
LONG FontHeightFromPoints(int points, int pixelsPerInch);
// Vertical pixels per inch of the screen: 96 unless a test sets another value.
int GetScreenPixelsPerInch();
void SetScreenPixelsPerInch(int pixelsPerInch);

// The LOGFONT of the system font: 16 pixels high, bold, ANSI, face "System".
void GetSystemFontLogFont(LOGFONT* out);

}  // namespace platform
