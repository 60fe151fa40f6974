/*
 * Makes a folder named after the process id and a counter, reads and writes files by paths joined
 * to it, and removes it at the end, ignoring errors.
 */
#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace testsupport {

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    // Process 1234 gets mt_test_1234_0, then mt_test_1234_1: the id keeps test programs running
    // side by side apart, the counter the folders of one program.
    mPath = std::filesystem::temp_directory_path() /
            ("mt_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
    // canonical needs an existing path, so it comes after the creation.
    mPath = std::filesystem::canonical(mPath);
}

TempFolder::~TempFolder()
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

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file.string();
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(mPath / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
