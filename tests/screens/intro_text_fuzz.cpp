// Reads arbitrary bytes as the author introduction file "Intro.txt": the text must stop at the
// file's end or its first zero unit, never hold a zero unit, and never be longer than the file's
// whole units.
#include "screens/IntroText.h"

#include "foundation/UnicodeString.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& IntroPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mt_intro_fuzz_" + std::to_string(getpid()) + ".txt")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(IntroPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UnicodeString text;
    if (!ReadIntroText(IntroPath(), text))
        std::abort();
    if (text.GetLength() > size / 2)
        std::abort();
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) == 0)
            std::abort();
    if (text.GetLength() < size / 2 && (data[2 * text.GetLength()] | data[2 * text.GetLength() + 1]) != 0)
        std::abort();
    std::filesystem::remove(IntroPath());
    return 0;
}
