/*
 * Wraps a POSIX descriptor in a file class that reports errors as CFileException. Open resolves
 * the path, translates the open flags and takes an advisory lock if sharing asks for one; only
 * then does the object hold the descriptor. Read, Write and the position calls need an open file
 * and throw through Throw, which maps errno to a cause. A descriptor of -1 means closed, which
 * Close, Abort and Flush accept quietly.
 */
#include "platform/framework/File.h"

#include "platform/LastError.h"
#include "platform/winconst.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int CFileException::ErrnoToCause(int err)
{
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case EWOULDBLOCK: return sharingViolation;
    default: return genericException;
    }
}

CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    Abort();
    // The low two bits hold the access mode. For example 0x1011 is modeCreate, shareExclusive and
    // modeWrite: the path is resolved for writing, the file is opened with O_WRONLY, O_CREAT and
    // O_TRUNC, and LOCK_EX is taken below.
    const bool changes = (openFlags & 3) != modeRead || (openFlags & modeCreate);
    const std::string path = changes ? platform::ResolvePathForWrite(fileName ? fileName : "")
                                     : platform::ResolvePath(fileName ? fileName : "");
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    const int fd = path.empty() ? -1 : ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // An empty resolved path never reaches open(), so errno says nothing about it; it is
        // reported as a missing file.
        const int err = path.empty() ? ENOENT : errno;
        SetLastError(platform::ErrnoToWin32(err));
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(err), err, fileName ? fileName : "");
        return FALSE;
    }
    // Exclusive sharing is an advisory lock that another program of ours honours.
    const UINT share = openFlags & 0x70;
    if (share == shareExclusive || share == shareDenyWrite) {
        // LOCK_NB makes a held lock fail at once instead of blocking the caller. shareDenyWrite
        // takes a shared lock, so several such openers can coexist, but not beside an exclusive
        // one.
        const int op = (share == shareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (::flock(fd, op) != 0) {
            ::close(fd);
            SetLastError(ERROR_SHARING_VIOLATION);
            if (error)
                *error = CFileException(CFileException::sharingViolation, EWOULDBLOCK, fileName);
            return FALSE;
        }
    }
    mFd = fd;
    mPath = path;
    return TRUE;
}

void CFile::Close()
{
    if (mFd < 0)
        return;
    const int fd = mFd;
    // Cleared before close() so that a throw leaves the object closed and the destructor cannot
    // close the same descriptor number again.
    mFd = -1;
    if (::close(fd) != 0)
        Throw(errno);
}

void CFile::Abort()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (mFd < 0)
        Throw(EBADF);
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    // One read() may return less than asked, so the loop goes on until the count is met or the
    // file ends. Asking for 100 bytes with 30 left returns 30 and does not throw.
    while (done < count) {
        const ssize_t n = ::read(mFd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Throw(errno);
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (mFd < 0)
        Throw(EBADF);
    size_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(mFd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would make the loop spin forever, so it is treated as a full disk.
        if (n <= 0)
            Throw(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
}

void CFile::Flush()
{
    // EINVAL is let through because fsync gives it for descriptors that cannot be synced, such as
    // pipes.
    if (mFd >= 0 && ::fsync(mFd) != 0 && errno != EINVAL)
        Throw(errno);
}

int64_t CFile::Seek(int64_t offset, UINT from)
{
    if (mFd < 0)
        Throw(EBADF);
    // Any value other than current or end counts from the beginning.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(mFd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        Throw(errno);
    return pos;
}

int64_t CFile::GetPosition() const
{
    if (mFd < 0)
        Throw(EBADF);
    return ::lseek(mFd, 0, SEEK_CUR);
}

int64_t CFile::GetLength() const
{
    struct stat st {};
    if (mFd < 0 || ::fstat(mFd, &st) != 0)
        Throw(mFd < 0 ? EBADF : errno);
    return st.st_size;
}

void CFile::SetLength(int64_t length)
{
    if (mFd < 0 || ::ftruncate(mFd, static_cast<off_t>(length)) != 0)
        Throw(mFd < 0 ? EBADF : errno);
}

void CFile::Throw(int err) const { throw CFileException(CFileException::ErrnoToCause(err), err, mPath); }
