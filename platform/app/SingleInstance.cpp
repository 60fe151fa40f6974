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

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime && *runtime == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
        return runtime;
    }
    return "/tmp";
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

SingleInstance::SingleInstance(std::string_view name) : mPath(RuntimeFolder() + "/" + LockFileName(name)) {}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire()
{
    if (mFd >= 0) {
        return true;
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
