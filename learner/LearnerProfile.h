// The current learner's data for the open title. So far: the fold flags and default values kept in
// the shared preference file "CfgData\Default\Prefs.ini" of the program folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class LearnerProfile {
public:
    static constexpr std::size_t kFolderFlagCount = 25;
    using FolderFlags = std::array<uint8_t, kFolderFlagCount>;

    // The program folder followed by `relativePath`, into `path`.
    static void MakeProgramPath(const std::string& relativePath, std::string& path);
    // The screens' fold flags from [FolderStatus] of the shared preference file (its path is left in
    // `path`): 1 open, 0 folded; a missing file or key gives 1.
    static void ReadFolderStatus(std::string& path, FolderFlags& flags);
    // Writes key = value into `section` of the shared preference file (its path left in `path`),
    // only when that section already holds a key: then the write's result, else 0.
    static int WriteDefaultPrefsValue(std::string& path, const char* section, const char* key, const char* value);
};
