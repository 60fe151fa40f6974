/*
 * Converts text one character to one byte and back, so lengths match on both sides. Outside 0x80
 * to 0x9F the byte and the character have the same number; within it kHigh decides.
 */
#include "platform/controls/AnsiText.h"

#include <array>

namespace platform {
namespace {

// Code page 1252 at 0x80-0x9F; 0 where the page has no character.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToAnsiChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The index gives the byte: 0x201A at index 2 becomes 0x82. Characters 0x80 to 0x9F themselves
    // are not in the table and end as '?'.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string ToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(ToAnsiChar(c));
    return out;
}

std::u16string FromAnsi(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the unsigned cast, a signed char above 0x7F would be negative and miss the range
        // test.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.push_back(kHigh[b - 0x80] ? kHigh[b - 0x80] : u'?');
        else
            out.push_back(static_cast<char16_t>(b));
    }
    return out;
}

}  // namespace platform
