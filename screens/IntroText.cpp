// Reading the author introduction file.
#include "screens/IntroText.h"

#include "foundation/UnicodeString.h"
#include "platform/fs/Paths.h"

#include <fstream>
#include <iterator>
#include <vector>

// Turns the raw bytes of a UTF-16LE file into text: the reader loads the whole file in binary
// mode, and the decoder joins byte pairs into units until it meets a zero unit.
std::u16string IntroTextFromBytes(const uint8_t* bytes, size_t size)
{
    std::u16string text;
    if (!bytes)
        return text;
    const size_t units = size / 2;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        // The low byte comes first on any host: 0x41 0x04 gives 0x0441.
        const auto unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

bool ReadIntroText(const std::string& path, UnicodeString& text)
{
    std::ifstream file(platform::ResolvePath(path), std::ios::binary);
    if (!file)
        return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::u16string units = IntroTextFromBytes(bytes.data(), bytes.size());
    // An empty file also succeeds, with a length of 0.
    text = UnicodeString(units.data(), static_cast<int>(units.size()));
    return true;
}
