/*
 * Converts text between UTF-8, UTF-16 and code page 1252. One table, kHigh, serves both code page
 * directions: it is indexed by byte on the way in and searched by value on the way out. DecodeUtf8
 * takes a single sequence per call and reports bad input, so a caller loops on its position; the
 * other string functions take a whole string and cannot report failure. No state is kept between
 * calls.
 */
#include "tools/rc/Text.h"

#include <cstdint>

namespace rc {

namespace {
// Bytes 0x80 to 0x9F of code page 1252; the rest of the page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char16_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

char UnicodeToCp1252(char16_t unit)
{
    // These units have the same number in the code page. 0x80 to 0x9F is left to the table, which
    // holds 0x81, 0x8D, 0x8F, 0x90 and 0x9D as themselves.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    // The index found gives the byte back: 0x2122 stands at index 25, so the result is 0x80 + 25 =
    // 0x99.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string ToCp1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Works unit by unit, so a surrogate pair comes out as two question marks.
    for (char16_t unit : text)
        out.push_back(UnicodeToCp1252(unit));
    return out;
}

// `pos` must be less than text.size(), as the lead byte is read unchecked. On false neither `pos`
// nor `out` has changed, so the caller can try the same bytes in another encoding.
bool DecodeUtf8(std::string_view text, size_t& pos, std::u16string& out)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out.push_back(lead);
        ++pos;
        return true;
    }
    int extra = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return false;
    }
    // The last continuation byte stands at pos + extra, so that index must lie inside the text; a
    // sequence cut off at the end fails here.
    if (pos + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits. For E2 82 AC the lead gives 2, then 0x82, then
        // 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // The smallest code that needs each number of extra bytes. It rejects overlong forms: C0 80
    // decodes to 0, below the 0x80 that two bytes require.
    static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    pos += extra + 1;
    if (code >= 0x10000) {
        code -= 0x10000;
        // The 20 bits left are split in halves: U+1F600 leaves 0xF600, which gives D83D and DE00.
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
    return true;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // The bounds test must come before text[i + 1] is read. A matched pair is joined into one
        // code, and the extra ++i skips its second half.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

}  // namespace rc
