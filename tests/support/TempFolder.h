// A fresh folder under the system's temp folder for one test, removed with everything in it
// (read-only files included) when the test ends.
#pragma once

#include <filesystem>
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

}  // namespace testsupport
