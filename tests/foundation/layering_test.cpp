// foundation/ sits on the platform layer only: what it needs of a higher library (the language
// modules, the font manager) it declares itself and the higher library implements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(FoundationLayering, IncludesOnlyPlatformAndFoundationHeaders)
{
    const std::filesystem::path folder = std::filesystem::path(MT_SOURCE_DIR) / "foundation";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const size_t at = line.find("#include \"");
            if (at == std::string::npos)
                continue;
            const std::string target = line.substr(at + 10);
            EXPECT_TRUE(target.rfind("platform/", 0) == 0 || target.rfind("foundation/", 0) == 0)
                << entry.path().filename().string() << ":" << number << ": " << line;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
