/*
 * Maps the run-time library's descriptor calls onto POSIX ones. Both ways of opening translate
 * their flags and meet in OpenResolved, which picks the real path; the other calls work directly
 * on the descriptor. Sizes and positions are kept within what the 32-bit return types can hold.
 */
#include "platform/fs/CrtIo.h"

#include "platform/fs/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace platform {
namespace {

mode_t CreationMode(int permissionMode)
{
    // The umask applies on top, as for any created file.
    return (permissionMode & _S_IWRITE) ? 0666 : 0444;
}

int OpenResolved(const char* path, int flags, mode_t mode)
{
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // A write or a new file goes where changes go: the user's store for a program folder it serves.
    const bool changes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
    const std::string real = changes ? ResolvePathForWrite(path) : ResolvePath(path);
    if (real.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do {
        fd = ::open(real.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int _open(const char* path, int openFlags, int permissionMode)
{
    int flags = 0;
    switch (openFlags & (_O_WRONLY | _O_RDWR)) {
    case _O_WRONLY: flags = O_WRONLY; break;
    case _O_RDWR: flags = O_RDWR; break;
    case 0: flags = O_RDONLY; break;
    // Both access bits together (0x0003) name no valid mode.
    default: errno = EINVAL; return -1;
    }
    if (openFlags & _O_APPEND) {
        flags |= O_APPEND;
    }
    if (openFlags & _O_CREAT) {
        flags |= O_CREAT;
    }
    if (openFlags & _O_TRUNC) {
        flags |= O_TRUNC;
    }
    if (openFlags & _O_EXCL) {
        flags |= O_EXCL;
    }
    return OpenResolved(path, flags, CreationMode(permissionMode));
}

int _creat(const char* path, int permissionMode)
{
    return OpenResolved(path, O_WRONLY | O_CREAT | O_TRUNC, CreationMode(permissionMode));
}

int _close(int fd)
{
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    // An interrupted close is not retried: Linux has already released the descriptor, and its
    // number may belong to another file.
    return ::close(fd) == 0 ? 0 : -1;
}

LONG _lseek(int fd, LONG offset, int origin)
{
    if (origin < 0 || origin > 2) {
        errno = EINVAL;
        return -1;
    }
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    // Taken before moving, so the position can be restored; a descriptor that cannot seek, such as
    // a pipe, fails here.
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0) {
        return -1;
    }
    const off_t result = ::lseek(fd, offset, whence);
    if (result < 0) {
        return -1;
    }
    // Seeking 100 past an end at 2147483600 gives 2147483700, above the limit of 2147483647.
    if (result > INT32_MAX) {
        // Out of the 32-bit range: stay where we were.
        ::lseek(fd, here, SEEK_SET);
        errno = EINVAL;
        return -1;
    }
    return static_cast<LONG>(result);
}

LONG _tell(int fd) { return _lseek(fd, 0, 1); }

int _read(int fd, void* buffer, unsigned int count)
{
    // A larger count could not be returned as an int.
    if (count > INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    ssize_t got;
    do {
        got = ::read(fd, buffer, count);
    } while (got < 0 && errno == EINTR);
    // One successful read is enough, so the result may be less than count before the end of the
    // file.
    return got < 0 ? -1 : static_cast<int>(got);
}

int _write(int fd, const void* buffer, unsigned int count)
{
    if (count > INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    const char* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    // Short writes continue from where they stopped: if 4 of 10 bytes go out, the next call offers
    // the remaining 6. A count of zero returns 0 without calling write.
    while (done < count) {
        const ssize_t put = ::write(fd, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    return static_cast<int>(done);
}

}  // namespace platform
