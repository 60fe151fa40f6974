// A fresh folder under the system's temp folder for one test, removed with everything in it
// (read-only files included) when the test ends.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a final "/".
    std::string Path() const { return mPath.string(); }
    std::string operator/(const std::string& relative) const { return (mPath / relative).string(); }

    // Writes a file (making its folders) and returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    // The bytes of a file in the folder; empty when it cannot be read.
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

inline TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    mPath = std::filesystem::temp_directory_path() /
            ("mt_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
    mPath = std::filesystem::canonical(mPath);
}

inline TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Read-only files and folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(mPath, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(mPath, ignored);
}

inline std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file.string();
}

inline std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(mPath / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
