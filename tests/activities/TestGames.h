// The test activity modules (modules/testgames) in a test's own folder: each is copied under the
// file name the test needs, with an optional settings file beside it, and its call log ("<file>.log"
// beside the copy) is read back line by line.
#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef MT_TESTGAMES_DIR
#error "MT_TESTGAMES_DIR names the folder of the built test modules"
#endif

namespace testgames {

// The built variants (their file names in MT_TESTGAMES_DIR).
inline constexpr const char* kComplete = "QVGComplete.dll";
inline constexpr const char* kNoDoSize = "QVGNoDoSize.dll";
inline constexpr const char* kNameOnly = "QVGNameOnly.dll";
inline constexpr const char* kOrdinalDiffers = "QVGOrdinal.dll";
inline constexpr const char* kRefuse = "QVGRefuse.dll";
inline constexpr const char* kStartFails = "QVGStartFails.dll";
inline constexpr const char* kThrows = "QVGThrows.dll";
inline constexpr const char* kConversation = "ConPrac.dll";
inline constexpr const char* kCrosswords = "QVGCross.dll";  // export prefix "CCross"

// Copies variant `variant` into `folder` as `fileName`; `settings` (lines of "Key=value") go into
// the [TestGame] section of the settings file beside it. The copy's path.
inline std::string Install(const testsupport::TempFolder& folder, const std::string& variant,
                           const std::string& fileName, const std::string& settings = {})
{
    const std::string target = folder / fileName;
    std::filesystem::copy_file(std::string(MT_TESTGAMES_DIR) + "/" + variant, target,
                               std::filesystem::copy_options::overwrite_existing);
    if (!settings.empty()) {
        const std::string stem = std::filesystem::path(fileName).stem().string();
        folder.Write(stem + ".ini", "[TestGame]\n" + settings);
    }
    return target;
}

// The lines the module at `modulePath` logged so far.
inline std::vector<std::string> Log(const std::string& modulePath)
{
    std::vector<std::string> lines;
    std::ifstream in(modulePath + ".log");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The logged lines that begin with `start`.
inline std::vector<std::string> LogLines(const std::string& modulePath, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : Log(modulePath))
        if (line.rfind(start, 0) == 0)
            found.push_back(line);
    return found;
}

}  // namespace testgames
