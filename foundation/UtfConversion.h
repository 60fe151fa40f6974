// UTF-8 and UTF-16 conversion for the web client's requests and replies and for files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Results of the conversions.
constexpr int kUtfConversionOk = 0;
constexpr int kUtfSourceExhausted = 1;  // the last sequence runs past the source end
constexpr int kUtfTargetExhausted = 2;  // the next character does not fit
constexpr int kUtfSourceIllegal = 3;    // strict reading only: an illegal sequence

enum class Utf8Reading {
    // Decodes each sequence by its lead byte (1 to 6 bytes) without testing it: for files.
    Lenient,
    // Rejects illegal sequences (stray or invalid bytes, overlong forms, surrogates, values above
    // U+10FFFF): for outside input such as server replies.
    Strict,
};

// Decodes UTF-8 into UTF-16. A value below 0x10000 gives one unit, below 0x110000 a surrogate pair,
// a larger one U+FFFD. A zero unit is written where the conversion stopped, so the target needs
// room for one unit at targetLimit; outBytes is the number of bytes written before it.
int ConvertUtf8ToUtf16(const unsigned char* sourceStart, const unsigned char* sourceEnd, char16_t* targetStart,
                       char16_t* targetLimit, int32_t& outBytes, Utf8Reading reading = Utf8Reading::Lenient);
// Encodes UTF-16 into UTF-8: a high surrogate followed by a low one forms one code point; anything
// else, unpaired surrogates included, is encoded unchanged. A zero byte follows the output (room for
// it at targetLimit); outBytes is the bytes written before it.
int ConvertUtf16ToUtf8(const char16_t* sourceStart, const char16_t* sourceEnd, unsigned char* targetStart,
                       unsigned char* targetLimit, int32_t& outBytes);
// The whole text encoded as ConvertUtf16ToUtf8 encodes it.
std::string Utf8FromUtf16(std::u16string_view text);
