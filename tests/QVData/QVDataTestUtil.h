// Fixtures of the title-content tests: a temporary folder (the shared one of tests/support) and
// title files written there by the title writer from a description.
#pragma once

#include "tests/support/TempFolder.h"
#include "tools/titlewriter/StyleFileWriter.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvdata_test {

// The shared temp folder with the writers of title files.
class TempFolder : public testsupport::TempFolder {
public:
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = *this / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Writes the title that the description describes and returns its path.
    std::string WriteTitle(const std::string& name, const std::string& description) const
    {
        return WriteBytes(name, titlewriter::WriteTitle(titlewriter::ParseDescription(description)));
    }

    // The same, and beside it the title's style file when the description has style statements.
    std::string WriteTitleAndStyles(const std::string& name, const std::string& description) const
    {
        const titlewriter::Title title = titlewriter::ParseDescription(description);
        const std::string path = WriteBytes(name, titlewriter::WriteTitle(title));
        if (title.styles.present)
            titlewriter::WriteStyleFileBeside(title.styles, path);
        return path;
    }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int32_t GetInt32BE(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>((uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
                                b[at + 3]);
}

inline void SetInt32BE(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    b[at] = static_cast<uint8_t>(u >> 24);
    b[at + 1] = static_cast<uint8_t>(u >> 16);
    b[at + 2] = static_cast<uint8_t>(u >> 8);
    b[at + 3] = static_cast<uint8_t>(u);
}

}  // namespace qvdata_test
