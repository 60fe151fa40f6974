#include "platform/app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// A folder that only this user can write: not a symbolic link, owned by the user, closed to others.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// `path` as a folder closed to others: made (0700) when missing, then checked; empty when it is
// someone else's, open to others or a link.
std::string OwnFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
    return IsPrivateFolder(path) ? path : std::string();
}

// The user's runtime folder; without one, a folder of the user's own in the temp folder, made
// closed to others; when another user took that name first, one in the user's cache folder;
// empty when none can be had (then no lock is taken).
std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && IsPrivateFolder(runtime))
        return runtime;
    const char* temp = std::getenv("TMPDIR");
    const std::string base = temp && *temp == '/' ? temp : "/tmp";
    if (std::string own = OwnFolder(base + "/meridian-" + std::to_string(::getuid())); !own.empty())
        return own;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string cacheFolder;
    if (cache && *cache == '/')
        cacheFolder = cache;
    else if (home && *home == '/')
        cacheFolder = std::string(home) + "/.cache";
    if (cacheFolder.empty())
        return {};
    ::mkdir(cacheFolder.c_str(), 0700);
    return OwnFolder(cacheFolder + "/meridian");
}

// A file name for any title: the safe characters kept, the rest replaced, plus a hash of the
// whole name so that two titles never share a lock.
std::string LockFileName(std::string_view name)
{
    std::string readable;
    for (const char c : name.substr(0, 64)) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        readable += safe ? c : '_';
    }
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char tail[32];
    std::snprintf(tail, sizeof tail, "-%016llx.lock", static_cast<unsigned long long>(hash));
    return "meridian-" + std::to_string(::getuid()) + "-" + readable + tail;
}

}  // namespace

SingleInstance::SingleInstance(std::string_view name)
{
    const std::string folder = RuntimeFolder();
    if (!folder.empty())
        mPath = folder + "/" + LockFileName(name);
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire()
{
    if (mFd >= 0) {
        return true;
    }
    mHeldByAnother = false;
    if (mPath.empty()) {
        return false;
    }
    // No symbolic links: in a shared folder such as /tmp another user could plant one.
    const int fd = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        ::close(fd);
        return false;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        mHeldByAnother = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    mFd = fd;
    return true;
}

void SingleInstance::Release()
{
    if (mFd < 0) {
        return;
    }
    ::flock(mFd, LOCK_UN);
    ::close(mFd);
    mFd = -1;
}

}  // namespace platform
