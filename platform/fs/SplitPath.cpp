/*
 * Cuts a path from the left, drive, folder, then name and extension, and joins such parts again,
 * working on the text alone.
 */
#include "platform/fs/SplitPath.h"

namespace platform {

PathParts SplitPath(const std::string& path)
{
    PathParts parts;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const size_t slash = rest.find_last_of("\\/");
    if (slash != std::string::npos) {
        parts.dir = rest.substr(0, slash + 1);
        rest = rest.substr(slash + 1);
    }
    // Searched only after the folder is cut off, so a dot in a folder name starts no extension;
    // ".cfg" gives an empty name.
    const size_t dot = rest.find_last_of('.');
    if (dot != std::string::npos) {
        parts.ext = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    parts.fname = rest;
    return parts;
}

std::string MakePath(const std::string& drive, const std::string& dir, const std::string& fname, const std::string& ext)
{
    std::string out;
    if (!drive.empty()) {
        // Only the first character is used, so "C" and "C:" both give "C:".
        out += drive.substr(0, 1);
        out += ':';
    }
    if (!dir.empty()) {
        out += dir;
        if (dir.back() != '\\' && dir.back() != '/')
            out += '\\';
    }
    out += fname;
    if (!ext.empty()) {
        if (ext.front() != '.')
            out += '.';
        out += ext;
    }
    return out;
}

}  // namespace platform
