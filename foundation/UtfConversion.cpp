/*
 * Both converters take one character at a time from the source, check that it fits the target and
 * only then write it. The first problem ends the loop with a result code, so a character is
 * written whole or not at all. What was converted before that point stays in the target, closed
 * with a zero and counted in bytes, so callers get a usable prefix even on failure.
 */
#include "foundation/UtfConversion.h"

namespace {

// Extra bytes after a lead byte, by its value.
int TrailingBytes(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// The lead byte's marker bits and the continuation bytes' 0x80 markers, summed over a sequence.
constexpr uint32_t kMarkerSum[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
// Indexed by the number of extra bytes. Four entries are enough because strict reading has already
// refused every lead above 0xF4, so the index never passes 3.
constexpr uint32_t kSmallestValue[4] = {0x0, 0x80, 0x800, 0x10000};

// 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and leads
// above 0xF4 would give values above U+10FFFF.
bool IsLegalLead(unsigned char lead) { return lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4); }

// Reads s[1] to s[extra], so the caller must first know that the whole sequence lies inside the
// source.
bool IsLegal(const unsigned char* s, int extra)
{
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return false;
    }
    return true;
}

}  // namespace

int ConvertUtf8ToUtf16(const unsigned char* sourceStart, const unsigned char* sourceEnd, char16_t* targetStart,
                       char16_t* targetLimit, int32_t& outBytes, Utf8Reading reading)
{
    const unsigned char* s = sourceStart;
    char16_t* t = targetStart;
    int result = kUtfConversionOk;
    while (s < sourceEnd) {
        const int extra = TrailingBytes(*s);
        if (reading == Utf8Reading::Strict && !IsLegalLead(*s)) {
            result = kUtfSourceIllegal;
            break;
        }
        // The sequence needs extra + 1 bytes, hence >= : with two bytes left and two extra bytes
        // expected, the third is missing. This must come before the legality test and the
        // decoding, which read up to s[extra].
        if (extra >= sourceEnd - s) {
            result = kUtfSourceExhausted;
            break;
        }
        if (reading == Utf8Reading::Strict && !IsLegal(s, extra)) {
            result = kUtfSourceIllegal;
            break;
        }
        // The bytes are summed with their marker bits still in them, and the table entry removes
        // all markers at once. For C3 A9 the sum is 0x30C0 + 0xA9 = 0x3169, and minus 0x3080 that
        // leaves 0xE9. Unsigned wrap-around in the longest forms cancels out in the subtraction.
        uint32_t value = 0;
        for (int i = 0; i <= extra; ++i)
            value = (value << 6) + s[i];
        value -= kMarkerSum[extra];
        if (reading == Utf8Reading::Strict &&
            (value < kSmallestValue[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
            result = kUtfSourceIllegal;
            break;
        }
        if (value < 0x10000) {
            if (t >= targetLimit) {
                result = kUtfTargetExhausted;
                break;
            }
            *t++ = static_cast<char16_t>(value);
        } else if (value < 0x110000) {
            if (targetLimit - t < 2) {
                result = kUtfTargetExhausted;
                break;
            }
            // U+1F600 becomes 0xF600 here, whose upper ten bits 0x3D give D83D and whose lower ten
            // bits 0x200 give DE00.
            value -= 0x10000;
            *t++ = static_cast<char16_t>(0xD800 + (value >> 10));
            *t++ = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            if (t >= targetLimit) {
                result = kUtfTargetExhausted;
                break;
            }
            *t++ = 0xFFFD;
        }
        s += extra + 1;
    }
    *t = 0;
    outBytes = static_cast<int32_t>((t - targetStart) * sizeof(char16_t));
    return result;
}

int ConvertUtf16ToUtf8(const char16_t* sourceStart, const char16_t* sourceEnd, unsigned char* targetStart,
                       unsigned char* targetLimit, int32_t& outBytes)
{
    const char16_t* s = sourceStart;
    unsigned char* t = targetStart;
    int result = kUtfConversionOk;
    while (s < sourceEnd) {
        uint32_t value = *s;
        int units = 1;
        // The end test stands before the reads of s[1], so a high surrogate as the last unit is
        // encoded alone in three bytes.
        if (value >= 0xD800 && value <= 0xDBFF && s + 1 < sourceEnd && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            value = 0x10000 + ((value - 0xD800) << 10) + (s[1] - 0xDC00u);
            units = 2;
        }
        const int length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        if (targetLimit - t < length) {
            result = kUtfTargetExhausted;
            break;
        }
        static constexpr unsigned char kLeadMarker[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
        // Fills the trailing bytes from the last to the first, six bits each; what remains goes
        // into the lead byte. U+20AC gives AC, then 82, and the remaining 2 makes the lead E2.
        for (int i = length - 1; i > 0; --i) {
            t[i] = static_cast<unsigned char>(0x80 | (value & 0x3F));
            value >>= 6;
        }
        t[0] = static_cast<unsigned char>(value | kLeadMarker[length]);
        t += length;
        s += units;
    }
    *t = 0;
    outBytes = static_cast<int32_t>(t - targetStart);
    return result;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    // At most three bytes a unit (a pair of units makes four), and the zero after them.
    std::string bytes(text.size() * 3 + 1, '\0');
    auto* start = reinterpret_cast<unsigned char*>(bytes.data());
    int32_t written = 0;
    // The limit is one byte before the buffer's end, which keeps room for the closing zero. The
    // buffer covers the worst case, so the result code needs no check.
    ConvertUtf16ToUtf8(text.data(), text.data() + text.size(), start, start + bytes.size() - 1, written);
    bytes.resize(static_cast<size_t>(written));
    return bytes;
}
