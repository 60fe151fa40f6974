// The run-time library's path splitting and joining, on Windows paths: drive ("C:"), folder
// (with its final separator), name and extension (with its dot).
#pragma once

#include <string>

namespace platform {

struct PathParts {
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};

// "C:\a\b\name.ext" gives "C:", "\a\b\", "name", ".ext"; the extension starts at the last dot of
// the last component; "/" separates like "\".
PathParts SplitPath(const std::string& path);

// Joins the parts, adding ":" after a one-letter drive, a "\" after a folder that lacks a final
// separator, and a "." before an extension that lacks one.
std::string MakePath(const std::string& drive, const std::string& dir, const std::string& fname,
                     const std::string& ext);

}  // namespace platform
