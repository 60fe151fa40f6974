// Files and folders with the program's Windows calls: attribute tests, delete, copy, move, one-level
// folder creation, wildcard listings, free disk space and the current folder. Every path goes
// through platform::ResolvePath, so names are found without regard to case.
#pragma once

#include "platform/fs/FileTime.h"
#include "platform/windef.h"

#include <cstdint>
#include <functional>
#include <string>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Last-error numbers of the file calls that the shared constants do not hold.
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;

// Attributes: FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_ARCHIVE for files, plus
// FILE_ATTRIBUTE_READONLY when the owner may not write. INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributes(LPCSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, it removes every write permission; cleared, it
// gives the owner write permission back. Folders ignore it.
BOOL SetFileAttributes(LPCSTR path, DWORD attributes);

// Deletes a file (not a folder). Fails with ERROR_ACCESS_DENIED on a read-only file, as Windows does.
BOOL DeleteFile(LPCSTR path);
// Makes one folder; its parent must exist. ERROR_ALREADY_EXISTS when it is there already.
BOOL CreateDirectory(LPCSTR path, LPVOID securityAttributes = nullptr);
// Copies a file with its permissions; with failIfExists an existing target gives ERROR_FILE_EXISTS.
// An existing read-only target is not overwritten (ERROR_ACCESS_DENIED).
BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);
// Renames a file or folder, also across file systems for files; fails when the target exists.
BOOL MoveFile(LPCSTR existingPath, LPCSTR newPath);

// One entry of a wildcard listing.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;  // birth time where the file system keeps one, else last write
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    std::string cFileName;  // the name as stored on disk
};

// A listing in progress; the null handle means failure.
using HFINDFILE = Handle<struct HfindfileTag>;
inline constexpr HFINDFILE INVALID_FIND_HANDLE{};

// Lists the entries of one folder that match the last component of `pattern` with Windows
// wildcard rules, without regard to case ("*.QV?" finds "x.qv4", "*.*" finds every name, "*." the
// names without a dot), in a stable case-insensitive order; "." and ".." come first where Windows
// gives them (every folder but a drive's root and "/"). Fails with ERROR_FILE_NOT_FOUND when
// nothing matches and ERROR_PATH_NOT_FOUND when the folder does not exist.
HFINDFILE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HFINDFILE find, WIN32_FIND_DATA* data);
BOOL FindClose(HFINDFILE find);

// Free space of the file system holding `folder` (any path on it), in bytes. Null outputs are skipped.
BOOL GetDiskFreeSpaceEx(LPCSTR folder, uint64_t* freeBytesAvailableToCaller, uint64_t* totalBytes,
                        uint64_t* totalFreeBytes);

// The current folder (a Linux path without final "/", except for "/" itself). With a buffer too
// small the result is the size needed including the NUL, and nothing is copied; otherwise the
// length copied. 0 on failure.
DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);

namespace platform {

// Answers of the disk-space query, replaceable for tests.
struct DiskSpace {
    uint64_t freeToCaller = 0;
    uint64_t total = 0;
    uint64_t totalFree = 0;
};
// `realPath` is already resolved. Returns false when the query fails (last error is then set to
// ERROR_PATH_NOT_FOUND). An empty function restores the statvfs query.
using DiskSpaceProvider = std::function<bool(const std::string& realPath, DiskSpace& answer)>;
void SetDiskSpaceProvider(DiskSpaceProvider provider);

// The current folder as a string (see GetCurrentDirectory).
std::string CurrentDirectory();

// Quick tests on resolved paths.
bool FileExists(const std::string& path);  // a file or a folder
bool IsDirectory(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing or a folder

// The Windows last-error number for an errno value.
DWORD ErrnoToWin32(int error);

// Windows wildcard match of one name (no folder part) without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
