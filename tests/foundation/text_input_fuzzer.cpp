// Feeds outside bytes to the UTF-8 and UTF-16 conversions and to ScanUnicodeString: nothing may be
// written past a target or a destination, and every result must be terminated where it says.
#include "foundation/ScanUnicodeString.h"
#include "foundation/UtfConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const unsigned char* begin = data;
    const unsigned char* end = data + size;
    for (Utf8Reading reading : {Utf8Reading::Lenient, Utf8Reading::Strict}) {
        // A target of exactly the room the conversion may use, plus its terminator.
        const size_t room = size % 7 == 0 ? size * 2 : size / 3;
        std::vector<char16_t> target(room + 1);
        int32_t bytes = -1;
        const int result = ConvertUtf8ToUtf16(begin, end, target.data(), target.data() + room, bytes, reading);
        if (result < 0 || result > 3 || bytes < 0 || static_cast<size_t>(bytes) / 2 > room || target[bytes / 2] != 0)
            std::abort();
    }

    std::vector<char16_t> units(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::vector<unsigned char> utf8(units.size() * 2 + 1);
    int32_t written = -1;
    ConvertUtf16ToUtf8(units.data(), units.data() + units.size() - 1, utf8.data(), utf8.data() + utf8.size() - 1,
                       written);
    if (written < 0 || static_cast<size_t>(written) >= utf8.size() || utf8[static_cast<size_t>(written)] != 0)
        std::abort();

    static const char* const formats[] = {"%d %7s",       "%i%n%x",    "%hd:%3c%%%5[a-z]",
                                          "%*d %u %o %p", "%2s%2s%2s", "a%d b%s"};
    int32_t n1 = 0, n2 = 0;
    int16_t h = 0;
    uint32_t u = 0, o = 0, p = 0;
    char16_t s1[8], s2[8], s3[8];
    const char16_t* input = units.data();
    ScanUnicodeString(input, formats[0], &n1, s1);
    ScanUnicodeString(input, formats[1], &n1, &n2, &u);
    ScanUnicodeString(input, formats[2], &h, s1, s2);
    ScanUnicodeString(input, formats[3], &u, &o, &p);
    ScanUnicodeString(input, formats[4], s1, s2, s3);
    ScanUnicodeString(input, formats[5], &n1, s1);
    return 0;
}
