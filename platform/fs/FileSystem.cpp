/*
 * Carries out Windows file calls with Linux system calls. The Windows-style calls typically clear
 * the last error, turn the caller's path into a real one through a resolver, act on it, and
 * translate a failing errno into a Windows error number. Calls that change files treat paths kept
 * by the user's store specially, either by resolving to the store or by refusing. A wildcard
 * search reads its whole listing at the start and keeps it under a handle id until it is closed.
 * Those listings and the disk-space hook are the shared state, guarded by one mutex.
 */
#include "platform/fs/FileSystem.h"

#include "platform/LastError.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserStore.h"
#include "platform/winconst.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Setting read-only clears all three bits, while the read-only tests below look at the owner's bit
// alone.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

void SetErrnoError(int error) { SetLastError(platform::ErrnoToWin32(error)); }

// How a path is resolved: to read it, to change or make it (through the user's store), or as the
// program folder has it.
using Resolver = std::string (*)(std::string_view);

// A resolved path, or an empty string with the last error set.
std::string Resolve(LPCSTR path, Resolver resolve = platform::ResolvePath)
{
    // Null and empty paths are refused here, before the resolver builds a string_view, which must
    // not be made from a null pointer.
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::string();
    }
    std::string real = resolve(path);
    if (real.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
    }
    return real;
}

// Keeps a lone "/" as the root, and leaves an empty string empty, so callers can wrap Resolve in
// it and still test for failure.
std::string WithoutFinalSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// ERROR_PATH_NOT_FOUND when the folder that should hold `path` is missing, else ERROR_FILE_NOT_FOUND.
DWORD MissingError(const std::string& path)
{
    // For "/a/b/c.txt" the folder tested is "/a/b". A path without a slash lies in the current
    // folder and "/c.txt" lies in the root, so for those only the file itself can be missing.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    return platform::IsDirectory(path.substr(0, slash)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// A folder never reports read-only, whatever its permission bits. For files only the owner's write
// bit counts, so mode 0464 is read-only although the group may write.
DWORD AttributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if ((info.st_mode & S_IWUSR) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

// Copies the bytes of one open file into another; false with errno set on failure.
bool CopyBytes(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            // A signal can interrupt the call before any byte is read; that is no failure, so the
            // read is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        ssize_t done = 0;
        // A write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped. Moving on to the next read would drop those bytes.
        while (done < got) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += put;
        }
    }
}

// The copy of a file's bytes and permission bits to a path that must not exist or is replaced.
bool CopyRegularFile(const std::string& from, const std::string& to, bool exclusive)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat info;
    if (::fstat(in, &info) != 0) {
        // Closing may overwrite errno, which the caller turns into the last error, so it is saved
        // around the close here and on the other failing paths.
        const int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    // Anything but a regular file is reported as EISDIR, which ErrnoToWin32 maps to
    // ERROR_ACCESS_DENIED; this is how CopyFile refuses a folder as its source.
    if (!S_ISREG(info.st_mode)) {
        ::close(in);
        errno = EISDIR;
        return false;
    }
    // With O_EXCL the open itself fails with EEXIST if the target is there, so a file made after
    // the caller's own check is not overwritten.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exclusive ? O_EXCL : 0);
    // A new file starts as 0600, so others cannot open it while it is being filled. The fchmod
    // below then sets the final bits: a source of 0666 under umask 022 gives 0644.
    const int out = ::open(to.c_str(), flags, 0600);
    if (out < 0) {
        const int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    bool ok = CopyBytes(in, out);
    int saved = errno;
    // The source's permissions, never more than a new file may have here: a copy made under a
    // strict umask stays private whatever its source allowed.
    if (ok && ::fchmod(out, info.st_mode & 0777 & ~platform::ProcessUmask()) != 0) {
        ok = false;
        saved = errno;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so this result decides success too.
    // An earlier error takes precedence over one found here.
    if (::close(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    errno = saved;
    return ok;
}

// One open listing.
struct Listing {
    // Filled completely and sorted before the listing is stored, so later changes in the folder do
    // not show up in it.
    std::vector<WIN32_FIND_DATA> entries;
    // Index of the entry the next FindNextFile call hands out; equal to the size of entries once
    // the listing is used up.
    size_t next = 0;
};

// The process's file-system state: open listings by handle id (ids are never reused) and the
// disk-space hook. One object by value, so that a test resets one thing.
struct FileSystemState {
    std::mutex mutex;
    // Starts at 1, so that no listing gets the id 0.
    uint32_t nextListingId = 1;
    std::unordered_map<uint32_t, Listing> listings;
    platform::DiskSpaceProvider diskSpace;
};

FileSystemState& State()
{
    // Built on first use, so a call made while other static objects are being set up still finds
    // it ready.
    static FileSystemState state;
    return state;
}

bool EntryFromPath(const std::string& path, std::string name, WIN32_FIND_DATA& data)
{
    struct statx info;
    // With flags 0 a symbolic link is followed, so the entry describes the link's target; a link
    // to nothing fails here and ListFolder leaves it out.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return false;
    }
    data = WIN32_FIND_DATA();
    if (S_ISDIR(info.stx_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        data.dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        if ((info.stx_mode & S_IWUSR) == 0) {
            data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        }
        // The size is split into two 32-bit halves: 5 GiB is 5368709120 bytes, giving high 1 and
        // low 0x40000000.
        data.nFileSizeHigh = static_cast<DWORD>(info.stx_size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.stx_size & 0xFFFFFFFFu);
    }
    // The kernel may leave out the birth time even when asked, so the returned mask has to be
    // tested before the field is used.
    const statx_timestamp& birth = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    data.ftCreationTime = platform::UnixTimeToFileTime(birth.tv_sec, birth.tv_nsec);
    data.ftLastAccessTime = platform::UnixTimeToFileTime(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    data.ftLastWriteTime = platform::UnixTimeToFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    data.cFileName = std::move(name);
    return true;
}

// True when `folder` (resolved, absolute or relative) is "/" or the folder of a mapped drive:
// Windows lists no "." and ".." there.
bool IsRootFolder(const std::string& folder)
{
    // Both sides are compared as canonical paths, so a folder reached through a link or ".." is
    // still recognised as a drive's root. The string that realpath allocates is freed by hand.
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) {
        return false;
    }
    const std::string here(real);
    std::free(real);
    if (here == "/") {
        return true;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = platform::DriveFolder(letter);
        if (drive.empty()) {
            continue;
        }
        char* driveReal = ::realpath(drive.c_str(), nullptr);
        if (!driveReal) {
            continue;
        }
        const bool same = here == driveReal;
        std::free(driveReal);
        if (same) {
            return true;
        }
    }
    return false;
}

// The names' exact bytes break ties: "A.TXT" and "a.txt" can both exist in one Linux folder, and
// without this their order would vary from one listing to the next.
bool CaseInsensitiveLess(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b)
{
    const int order = platform::CompareNamesNoCase(a.cFileName, b.cFileName);
    if (order != 0) {
        return order < 0;
    }
    return a.cFileName < b.cFileName;
}

// Only A to Z are folded; bytes outside ASCII have to match exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows wildcard matching. '*' before '.' stops short of the name's last dot; '?' matches one
// character other than '.', or nothing at a dot or at the end; '.' before '*', '?' or the pattern's
// end also matches the end of the name.
bool Match(std::string_view pattern, size_t p, std::string_view name, size_t n, size_t lastDot)
{
    while (p < pattern.size()) {
        const char c = pattern[p];
        const bool atEnd = p + 1 == pattern.size();
        const char next = atEnd ? '\0' : pattern[p + 1];
        // Tries each length for '*', from nothing up to the limit, and recurses for the rest of
        // the pattern. For "*.QV?" and "x.qv4" the limit is 1, the last dot, and taking "x"
        // succeeds.
        if (c == '*') {
            size_t limit = name.size();
            // This limit makes "*." reject "a.b": the star can take at most "a", the dot then
            // matches the dot, and "b" is left over. A name without a dot has no such limit and
            // matches through the end-of-name rule for '.'.
            if (next == '.' && lastDot != std::string_view::npos && lastDot >= n) {
                limit = lastDot;
            }
            for (size_t take = n; take <= limit; ++take) {
                if (Match(pattern, p + 1, name, take, lastDot)) {
                    return true;
                }
            }
            return false;
        }
        if (c == '?') {
            if (n < name.size() && name[n] != '.') {
                if (Match(pattern, p + 1, name, n + 1, lastDot)) {
                    return true;
                }
            }
            // Matches nothing only at a dot or at the end of the name.
            if (n == name.size() || name[n] == '.') {
                ++p;
                continue;
            }
            return false;
        }
        // Lets "*.*" match "readme": the star takes the whole name, the dot is skipped at its end,
        // and the last star matches nothing.
        if (c == '.' && (atEnd || next == '*' || next == '?') && n == name.size()) {
            ++p;
            continue;
        }
        if (n >= name.size() || FoldAscii(c) != FoldAscii(name[n])) {
            return false;
        }
        ++p;
        ++n;
    }
    return n == name.size();
}

std::string FoldedName(std::string name)
{
    for (char& c : name) {
        c = FoldAscii(c);
    }
    return name;
}

// Adds the entries of one folder that match `namePattern` to `entries` (and "." and ".." to
// `dots` when `withDots`), leaving out names already there; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::string_view namePattern, bool withDots,
                std::vector<WIN32_FIND_DATA>& entries, std::vector<WIN32_FIND_DATA>& dots)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    std::string prefix = folder;
    // The folder must not be empty, since back() needs a character; FindFirstFile passes "." for
    // the current folder.
    if (prefix.back() != '/') {
        prefix += '/';
    }
    const bool root = IsRootFolder(folder);
    const bool kept = platform::IsKeptByUserStore(folder);
    // Holds only the names from folders listed before this one and does not grow in the loop. Two
    // names of this folder that differ only in case are therefore both listed.
    std::unordered_set<std::string> earlier;
    for (const WIN32_FIND_DATA& seen : entries) {
        earlier.insert(FoldedName(seen.cFileName));
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        const bool isDot = name == "." || name == "..";
        // "." and ".." have to match the pattern too, so "*.txt" returns neither of them.
        if ((isDot && (root || !withDots)) || !platform::MatchesWildcard(namePattern, name) ||
            earlier.count(FoldedName(name))) {
            continue;
        }
        WIN32_FIND_DATA found;
        // An entry may vanish between readdir and this query; it is skipped instead of failing the
        // whole listing.
        if (!EntryFromPath(prefix + name, name, found)) {
            continue;
        }
        // Keeps listings in step with GetFileAttributes, which also hides the read-only flag for
        // such paths.
        if (kept) {
            found.dwFileAttributes &= ~FILE_ATTRIBUTE_READONLY;
        }
        (isDot ? dots : entries).push_back(std::move(found));
    }
    ::closedir(dir);
    return true;
}

}  // namespace

namespace platform {

DWORD ErrnoToWin32(int error)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    // ENOENT does not tell whether the file or its folder is missing. Callers that need the
    // difference test for it first and use MissingError.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_INVALID_FUNCTION;
    }
}

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    // The last dot is found once in the whole name and passed down, because the recursion in Match
    // works with positions in that same name.
    const size_t lastDot = name.rfind('.');
    return Match(pattern, 0, name, 0, lastDot);
}

bool FileExists(const std::string& path)
{
    struct stat info;
    // Follows symbolic links, so a link whose target is gone counts as missing.
    return ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t FileSize(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

void SetDiskSpaceProvider(DiskSpaceProvider provider)
{
    FileSystemState& state = State();
    std::lock_guard lock(state.mutex);
    // A query already running keeps the copy of the provider it took; the new one serves later
    // queries.
    state.diskSpace = std::move(provider);
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            return std::string(buffer.data());
        }
        // Only ERANGE means that the buffer is too small, and it is then doubled: 256, 512, 1024
        // and so on. Another error ends the loop with an empty string.
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform

DWORD GetFileAttributes(LPCSTR path)
{
    SetLastError(ERROR_SUCCESS);
    const std::string real = Resolve(path);
    if (real.empty()) {
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(real.c_str(), &info) != 0) {
        // The final slash has to go first: for "/a/b/" MissingError would otherwise test "/a/b"
        // itself and blame the path, even when "/a" exists and only "b" is missing.
        SetLastError(errno == ENOENT ? MissingError(WithoutFinalSlash(real)) : platform::ErrnoToWin32(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    // The user's store takes every change of a program folder file: to its user it is writable.
    if (platform::IsKeptByUserStore(real)) {
        return AttributesOf(info) & ~FILE_ATTRIBUTE_READONLY;
    }
    return AttributesOf(info);
}

BOOL SetFileAttributes(LPCSTR path, DWORD attributes)
{
    SetLastError(ERROR_SUCCESS);
    const std::string real = Resolve(path, platform::ResolvePathForWrite);
    if (real.empty()) {
        return FALSE;
    }
    struct stat info;
    if (::stat(real.c_str(), &info) != 0) {
        SetLastError(errno == ENOENT ? MissingError(WithoutFinalSlash(real)) : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    if (S_ISDIR(info.st_mode)) {
        return TRUE;
    }
    // Drops the file type bits, which are no permissions. Setting read-only turns 0664 into 0444;
    // clearing it then gives 0644, so the group's write bit does not return.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        mode &= ~kAnyWrite;
    } else {
        mode |= S_IWUSR;
    }
    if (::chmod(real.c_str(), mode) != 0) {
        SetErrnoError(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCSTR path)
{
    SetLastError(ERROR_SUCCESS);
    const std::string real = Resolve(path);
    if (real.empty()) {
        return FALSE;
    }
    struct stat info;
    // Looks at a link itself and not at its target, matching unlink, which removes the link. A
    // link to nothing can thus be deleted.
    if (::lstat(real.c_str(), &info) != 0) {
        SetLastError(errno == ENOENT ? MissingError(real) : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    // The file's own write bit needs this explicit test, because on Linux unlink depends on the
    // permissions of the folder and would remove a read-only file.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) ||
        platform::IsKeptByUserStore(real)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(real.c_str()) != 0) {
        SetErrnoError(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectory(LPCSTR path, LPVOID)
{
    SetLastError(ERROR_SUCCESS);
    const std::string real = WithoutFinalSlash(Resolve(path, platform::ResolvePathForWrite));
    if (real.empty()) {
        return FALSE;
    }
    if (::mkdir(real.c_str(), 0777) != 0) {
        // For mkdir ENOENT means that a parent folder is missing, so the path is at fault and
        // MissingError is not needed.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFile(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists)
{
    SetLastError(ERROR_SUCCESS);
    const std::string from = Resolve(existingPath);
    if (from.empty()) {
        return FALSE;
    }
    const std::string to = Resolve(newPath, platform::ResolvePathForWrite);
    if (to.empty()) {
        return FALSE;
    }
    struct stat source;
    if (::stat(from.c_str(), &source) != 0) {
        SetLastError(errno == ENOENT ? MissingError(from) : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    struct stat target;
    // These tests have to come before the copy, which opens the target with O_TRUNC and so empties
    // it at once.
    if (::stat(to.c_str(), &target) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Equal device and inode numbers mean one file under two paths. Copying it onto itself
        // would truncate the source before a byte was read.
        if (source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        if (S_ISDIR(target.st_mode) || (target.st_mode & S_IWUSR) == 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (!CopyRegularFile(from, to, failIfExists)) {
        // The source was found just above, so ENOENT is put down to the target, normally a missing
        // folder. EEXIST gets ERROR_FILE_EXISTS here instead of the general mapping, to agree with
        // the test above.
        SetLastError(errno == EEXIST   ? ERROR_FILE_EXISTS
                     : errno == ENOENT ? MissingError(to)
                                       : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFile(LPCSTR existingPath, LPCSTR newPath)
{
    SetLastError(ERROR_SUCCESS);
    const std::string from = WithoutFinalSlash(Resolve(existingPath));
    if (from.empty()) {
        return FALSE;
    }
    std::string to = WithoutFinalSlash(Resolve(newPath, platform::ResolvePathForWrite));
    if (to.empty()) {
        return FALSE;
    }
    struct stat source;
    if (::lstat(from.c_str(), &source) != 0) {
        SetLastError(errno == ENOENT ? MissingError(from) : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    if (platform::IsKeptByUserStore(from)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat target;
    if (::lstat(to.c_str(), &target) == 0) {
        // Names are found without regard to case, so renaming "/g/save.dat" to "SAVE.DAT" can
        // resolve to the old entry. The new path is then built from the folder "/g/" and the name
        // as the caller spelled it.
        if (source.st_dev != target.st_dev || source.st_ino != target.st_ino) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The new name is another spelling of the same entry: rename it to the spelling given.
        const std::string given = WithoutFinalSlash(newPath);
        const size_t split = given.find_last_of("\\/");
        const std::string name = split == std::string::npos ? given : given.substr(split + 1);
        const size_t slash = to.rfind('/');
        const std::string spelled = (slash == std::string::npos ? std::string() : to.substr(0, slash + 1)) + name;
        if (spelled == from) {
            return TRUE;
        }
        if (::rename(from.c_str(), spelled.c_str()) != 0) {
            SetErrnoError(errno);
            return FALSE;
        }
        return TRUE;
    }
    // The kernel tests and renames in one step, so a target that appeared after the lstat above
    // gives EEXIST and is not replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return TRUE;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // File systems without RENAME_NOREPLACE; the existence test above stands in for it.
        if (::rename(from.c_str(), to.c_str()) == 0) {
            return TRUE;
        }
        error = errno;
    }
    // A rename cannot cross file systems, so a regular file is copied and then deleted. Folders
    // and links fall through to ERROR_NOT_SAME_DEVICE.
    if (error == EXDEV && S_ISREG(source.st_mode)) {
        if (!CopyRegularFile(from, to, true)) {
            const int copyError = errno;
            // With EEXIST the target is somebody else's file and has to stay. After other errors a
            // partly written copy may be left, which is removed.
            if (copyError != EEXIST) {
                ::unlink(to.c_str());
            }
            SetLastError(copyError == EEXIST ? ERROR_ALREADY_EXISTS : platform::ErrnoToWin32(copyError));
            return FALSE;
        }
        // The source goes only after the copy is complete. If it cannot be deleted, the call fails
        // and both files remain.
        if (::unlink(from.c_str()) != 0) {
            SetErrnoError(errno);
            return FALSE;
        }
        return TRUE;
    }
    SetLastError(error == ENOENT   ? MissingError(to)
                 : error == EEXIST ? ERROR_ALREADY_EXISTS
                                   : platform::ErrnoToWin32(error));
    return FALSE;
}

HFINDFILE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data)
{
    SetLastError(ERROR_SUCCESS);
    if (!pattern || !*pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FIND_HANDLE;
    }
    const std::string_view text(pattern);
    // "C:\SAVE\*.sav" splits at index 7 into the folder "C:\SAVE\" and the name pattern "*.sav".
    // Wildcards have a meaning only in the last part.
    size_t split = text.find_last_of("\\/");
    // A bare drive ("D:*.txt") also ends the folder part.
    if (split == std::string_view::npos && text.size() >= 2 && text[1] == ':') {
        split = 1;
    }
    const std::string_view namePattern = split == std::string_view::npos ? text : text.substr(split + 1);
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    std::string folder;
    if (split != std::string_view::npos) {
        const std::string_view folderPart = text.substr(0, split + 1);
        folder = platform::ResolvePathOnDisk(folderPart);
        if (folder.empty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_FIND_HANDLE;
        }
    }
    // A folder of a program folder served by the user's store lists the store's entries and the
    // program folder's; the store's hide those of the same name.
    const std::vector<std::string> listed = platform::ListedFolders(folder.empty() ? std::string(".") : folder);
    Listing listing;
    std::vector<WIN32_FIND_DATA> dots;
    bool opened = false;
    // Order matters: names from an earlier folder hide equal ones from a later folder. Only the
    // first is asked for "." and "..", so they do not appear twice.
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!ListFolder(listed[i], namePattern, i == 0, listing.entries, dots)) {
            continue;
        }
        opened = true;
    }
    // One unreadable folder is passed over as long as another could be opened.
    if (!opened) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    std::sort(dots.begin(), dots.end(), [](const auto& a, const auto& b) { return a.cFileName < b.cFileName; });
    std::sort(listing.entries.begin(), listing.entries.end(), CaseInsensitiveLess);
    // The dots are put in front after sorting, since a name such as "!x" would otherwise sort
    // before them.
    listing.entries.insert(listing.entries.begin(), dots.begin(), dots.end());
    if (listing.entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    *data = listing.entries.front();
    // Entry 0 has just been given to the caller, so FindNextFile continues with entry 1.
    listing.next = 1;
    FileSystemState& state = State();
    // Taken only now, so the slow reading of folders does not hold up other listings.
    std::lock_guard lock(state.mutex);
    const uint32_t id = state.nextListingId++;
    state.listings.emplace(id, std::move(listing));
    return HFINDFILE(id);
}

BOOL FindNextFile(HFINDFILE find, WIN32_FIND_DATA* data)
{
    SetLastError(ERROR_SUCCESS);
    FileSystemState& state = State();
    std::lock_guard lock(state.mutex);
    const auto it = state.listings.find(find.id);
    if (it == state.listings.end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Listing& listing = it->second;
    // Reaching the end keeps the listing; its memory is released only by FindClose.
    if (listing.next >= listing.entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = listing.entries[listing.next++];
    return TRUE;
}

BOOL FindClose(HFINDFILE find)
{
    SetLastError(ERROR_SUCCESS);
    FileSystemState& state = State();
    std::lock_guard lock(state.mutex);
    // The id is gone after the first close, so closing it again gives ERROR_INVALID_HANDLE.
    if (state.listings.erase(find.id) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCSTR folder, uint64_t* freeBytesAvailableToCaller, uint64_t* totalBytes,
                        uint64_t* totalFreeBytes)
{
    SetLastError(ERROR_SUCCESS);
    // The space where a file written there goes: the user's store for a program folder it serves.
    std::string real = (folder && *folder) ? platform::ResolvePathForWrite(folder) : std::string(".");
    if (real.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    platform::DiskSpace answer;
    platform::DiskSpaceProvider provider;
    {
        FileSystemState& state = State();
        std::lock_guard lock(state.mutex);
        // Copied under the lock but called outside it, so a provider may itself use calls that
        // take this mutex without a deadlock.
        provider = state.diskSpace;
    }
    if (provider) {
        if (!provider(real, answer)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
    } else {
        struct statvfs info;
        if (::statvfs(real.c_str(), &info) != 0) {
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrnoToWin32(errno));
            return FALSE;
        }
        // Block counts are in units of f_frsize: 1000 available blocks of 4096 bytes are 4096000
        // bytes. f_bavail leaves out blocks reserved for privileged users, while f_bfree includes
        // them.
        const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
        answer.freeToCaller = static_cast<uint64_t>(info.f_bavail) * unit;
        answer.total = static_cast<uint64_t>(info.f_blocks) * unit;
        answer.totalFree = static_cast<uint64_t>(info.f_bfree) * unit;
    }
    if (freeBytesAvailableToCaller) {
        *freeBytesAvailableToCaller = answer.freeToCaller;
    }
    if (totalBytes) {
        *totalBytes = answer.total;
    }
    if (totalFreeBytes) {
        *totalFreeBytes = answer.totalFree;
    }
    return TRUE;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer)
{
    SetLastError(ERROR_SUCCESS);
    const std::string current = platform::CurrentDirectory();
    if (current.empty()) {
        SetErrnoError(errno);
        return 0;
    }
    // For "/home/u" the length is 7, so 8 bytes are needed: a smaller buffer returns 8, a
    // successful copy returns 7. A result below bufferLength and above 0 thus means success.
    if (!buffer || bufferLength < current.size() + 1) {
        return static_cast<DWORD>(current.size() + 1);
    }
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return static_cast<DWORD>(current.size());
}

BOOL SetCurrentDirectory(LPCSTR path)
{
    SetLastError(ERROR_SUCCESS);
    // The folder itself: a relative path is then resolved through the user's store as any other.
    const std::string real = Resolve(path, platform::ResolvePathOnDisk);
    if (real.empty()) {
        return FALSE;
    }
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // in other threads too.
    if (::chdir(real.c_str()) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : platform::ErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}
