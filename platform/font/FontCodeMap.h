// Which characters of a Unicode font draw a 16-bit glyph code.
//
// The glyph-level text device draws codes, not text: each code shows a fixed picture, with no
// shaping, no reordering and no fallback to another font. For a code below 256 the picture is the
// character that the font's character set puts at that byte (code page 1252 for ANSI, 1250 for
// East European, 1253 for Greek, 1251 for Russian, 1254 for Turkish, 1257 for Baltic; a symbol
// font looks at U+F000 + code first); a code from 256 up is the Unicode character of that value.
// A font may carry a code map that overrides this for chosen codes: a code can show several
// characters drawn one after the other from the same pen position onwards (a letter and its
// zero-width accent), nothing at all, or a mark moved up or down.
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <string>
#include <vector>

struct FontCodeGlyphs {
    uint16_t code = 0;
    // The characters drawn for the code, left to right; empty draws nothing and advances 0.
    std::u16string chars;
    // Vertical shift, in thousandths of the em, upwards: applied to every character after the first,
    // or to the only one when there is one.
    int16_t raise = 0;
};

class FontCodeMap {
public:
    FontCodeMap() = default;
    // Entries may come in any order; a later entry for the same code replaces an earlier one.
    explicit FontCodeMap(std::vector<FontCodeGlyphs> entries);

    // The override for `code`, or null when the code draws by the default rule.
    const FontCodeGlyphs* Find(uint16_t code) const;
    bool IsEmpty() const { return mEntries.empty(); }
    const std::vector<FontCodeGlyphs>& Entries() const { return mEntries; }

private:
    std::vector<FontCodeGlyphs> mEntries;  // sorted by code, one per code
};

namespace platform {

// The Unicode character that a font of character set `charset` draws for a code without an
// override: the charset's code page below 256 (U+FFFF where the page has nothing), the code itself
// from 256 up. For SYMBOL_CHARSET this is the plain byte value; see FontCharactersOfCode.
char16_t CharsetCharacterOfCode(BYTE charset, uint16_t code);

}  // namespace platform
