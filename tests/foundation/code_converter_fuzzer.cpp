// Feeds outside bytes to the code converters: 8-bit and double-byte text from old title files,
// 16-bit codes and Unicode text of any shape. Nothing may be written past the room given, counts
// must match the conversions, and decoding and encoding must never fail.
#include "foundation/CodeConverter.h"
#include "foundation/UnicodeString.h"

#include "FuzzedConverter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void CheckEncoding(CodeConverter& converter, const char16_t* units, uint32_t count, uint8_t options)
{
    // Bytes, with more room than any text needs and with too little.
    for (uint32_t room : {count * 2 + 1, count / 2}) {
        std::vector<uint8_t> bytes(room + 8, 0xA5);
        if (options & 1)
            converter.SetSkipContextualForms();
        if (options & 2)
            converter.SetDropControlCharacters();
        const uint32_t n = converter.UnicodeToBytes(units, count, bytes.data(), room);
        if (n > room)
            std::abort();
        for (uint32_t i = room; i < bytes.size(); ++i) {
            if (bytes[i] != 0xA5)
                std::abort();
        }
    }
    std::vector<uint16_t> codes(count * 2 + 9, 0xA5A5);
    const uint32_t room = count * 2 + 1;
    const uint32_t n = converter.UnicodeToCodes(units, count, codes.data(), room);
    if (n > room || codes[room] != 0xA5A5)
        std::abort();
    uint32_t length = 0;
    std::unique_ptr<char[]> fresh(converter.UnicodeToNewBytes(units, count, length));
    if (fresh[length] != 0)
        std::abort();
    converter.CountCodesFromUnicode(units, count);
    converter.CanEncode(units, count < 3 ? count : 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    CodeConverter& converter = fuzzing::ConverterFor(data[0]);
    const uint8_t options = data[1];
    const uint8_t* text = data + 2;
    const uint32_t count = static_cast<uint32_t>(size - 2);

    UnicodeString decoded;
    if (converter.BytesToUnicode(text, count, decoded) != converter.CountUnicodeFromBytes(text, count))
        std::abort();
    CheckEncoding(converter, decoded.GetData(), decoded.GetLength(), options);

    std::vector<uint16_t> codes(count / 2);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint16_t>(text[2 * i] | (text[2 * i + 1] << 8));
    UnicodeString fromCodes;
    const uint32_t units = converter.CodesToUnicode(codes.data(), static_cast<uint32_t>(codes.size()), fromCodes);
    if (units != converter.CountUnicodeFromCodes(codes.data(), static_cast<uint32_t>(codes.size())))
        std::abort();

    // The same bytes read as UTF-16 text of any shape.
    std::vector<char16_t> raw(codes.begin(), codes.end());
    CheckEncoding(converter, raw.data(), static_cast<uint32_t>(raw.size()), options);
    return 0;
}
