// Fixtures of the title-content tests: a temporary folder, and title files written there by the
// title writer from a description.
#pragma once

#include "tools/titlewriter/StyleFileWriter.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvdata_test {

class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("mt_qvdata_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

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

private:
    std::filesystem::path mPath;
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
