/*
 * Wraps common path and file operations, resolving paths through the platform helper before
 * testing them or reading their times.
 */
#include "foundation/FileHelpers.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"

#include <ctime>
#include <sys/stat.h>

void AddBackslash(std::string& path)
{
    if (path.empty() || path.back() == '\\' || path.back() == '/')
        return;
    path += '\\';
}

void GetProgramFolder(std::string& folder) { folder = platform::ProgramFolder(); }

bool FileExists(const std::string& path) { return platform::FileExists(platform::ResolvePath(path)); }

bool DeleteFileIfExists(const std::string& path)
{
    if (!FileExists(path))
        return true;
    const bool writable = SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE;
    const bool deleted = DeleteFile(path.c_str()) != FALSE;
    // Deletion is tried even if the attribute could not be changed, but success needs both steps.
    return writable && deleted;
}

bool IsDirectory(const std::string& path) { return platform::IsDirectory(platform::ResolvePath(path)); }

bool EnsureDirectory(const std::string& path)
{
    if (IsDirectory(path))
        return true;
    // Fails if a plain file already has this name.
    return CreateDirectory(path.c_str()) != FALSE;
}

int GetFileModifiedYear(const std::string& path)
{
    struct stat info {};
    const std::string real = platform::ResolvePath(path);
    // An empty result from the path helper counts as a missing file.
    if (real.empty() || ::stat(real.c_str(), &info) != 0)
        return 0;
    std::tm local{};
    const std::time_t when = info.st_mtime;
    if (!localtime_r(&when, &local))
        return 0;
    // tm_year counts from 1900, so 100 means 2000.
    return local.tm_year + 1900;
}
