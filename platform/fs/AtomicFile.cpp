/*
 * Replaces a file by writing a hidden sibling and renaming it over the target. The constructor
 * makes the sibling, Write appends to it and Commit, which can succeed only once, puts it in
 * place. Failures pass through Fail, whose stored error blocks later writes and commits, while the
 * descriptor, temporary path and committed flag tell Discard what is left to clean up. A separate
 * sweep finds siblings by the same naming pattern.
 */
#include "platform/fs/AtomicFile.h"

#include "platform/fs/FileSync.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// Flushes the folder holding `path`, so that the rename itself survives a crash.
int SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename is done all the same.
    if (error == EINVAL || error == EROFS) {
        error = 0;
    }
    return error;
}

// The temporary name's unique part: mkostemp's six characters.
constexpr size_t kUniqueLength = 6;

bool IsLeftoverOf(const std::string& entry, const std::string& name)
{
    // For "save.dat" the prefix ".save.dat." has 10 characters, so only entries of exactly 16 can
    // match, such as ".save.dat.aB3xYz".
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + kUniqueLength || entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void RemoveAtomicLeftovers(const std::string& finalPath)
{
    const size_t slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : finalPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    if (name.empty()) {
        return;
    }
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        return;
    }
    // Names are collected first and removed after the listing is closed, so the folder does not
    // change while readdir walks it.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsLeftoverOf(entry->d_name, name)) {
            leftovers.push_back((folder == "/" ? "" : folder) + "/" + entry->d_name);
        }
    }
    ::closedir(listing);
    for (const std::string& path : leftovers) {
        struct stat info {};
        // lstat does not follow links, so a link or folder whose name fits the pattern stays.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(path.c_str());
        }
    }
}

unsigned NewFileMode() { return 0666 & ~ProcessUmask(); }

unsigned ProcessUmask()
{
    // Stands when /proc cannot be read or has no Umask line; new files then get 0666 & ~022 =
    // 0644.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

AtomicFile::AtomicFile(const std::string& finalPath) : mFinalPath(finalPath)
{
    const size_t slash = finalPath.rfind('/');
    // The folder keeps its slash, so "/a/b" leads to "/a/.b.XXXXXX": the same folder, as rename
    // cannot cross file systems.
    const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    if (name.empty()) {
        Fail(EISDIR);
        return;
    }
    // mkostemp creates with O_EXCL: a name that exists, a planted link included, is never opened.
    std::string temp = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return;
    }
    // Both members are set only after success, so Discard never unlinks a name this object did not
    // create.
    mFd = fd;
    mTempPath = std::move(temp);
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(int error)
{
    // Only the first error is kept, and a zero becomes EIO, so a nonzero mError always means
    // failure.
    if (mError == 0) {
        mError = error != 0 ? error : EIO;
    }
    return false;
}

void AtomicFile::Discard()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    if (!mCommitted && !mTempPath.empty()) {
        ::unlink(mTempPath.c_str());
    }
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (mError != 0 || mFd < 0 || mCommitted) {
        return Fail(EBADF);
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(mFd, bytes, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno);
        }
        // No progress on a nonempty write counts as a full disk; otherwise the loop could spin
        // forever.
        if (put == 0) {
            return Fail(ENOSPC);
        }
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (mError != 0 || mFd < 0 || mCommitted) {
        return Fail(EBADF);
    }
    struct stat existing;
    // mkostemp creates the file as 0600, so the mode must be set explicitly. An existing 0640
    // target stays 0640; bits above 0777, such as set-user-ID, are dropped.
    const mode_t mode = ::lstat(mFinalPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                            ? (existing.st_mode & 0777)
                            : static_cast<mode_t>(NewFileMode());
    if (::fchmod(mFd, mode) != 0) {
        return Fail(errno);
    }
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (const int error = SyncToDisk(mFd, mFinalPath); error != 0) {
        return Fail(error);
    }
    const int fd = mFd;
    // Cleared before closing, so that Discard does not close the same number again if close
    // reports an error.
    mFd = -1;
    if (::close(fd) != 0) {
        return Fail(errno);
    }
    if (::rename(mTempPath.c_str(), mFinalPath.c_str()) != 0) {
        return Fail(errno);
    }
    // Set before the folder flush: the temporary name is gone by now. If that flush fails, Commit
    // returns false although the new content is already in place.
    mCommitted = true;
    if (const int error = SyncFolderOf(mFinalPath); error != 0) {
        return Fail(error);
    }
    return true;
}

}  // namespace platform
