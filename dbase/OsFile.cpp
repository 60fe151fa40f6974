/*
 * Does a table's file work on one POSIX descriptor: positioned reads and writes that finish or
 * throw a DbError, a one-byte advisory lock, and new files written under a temporary name first. A
 * new file starts in createBeside(), is filled through writeAll() and gets its name from
 * publish(), which does not flush, so sync() belongs before it; discard() drops the file instead.
 * The descriptor has one owner and passes on by move. path_ serves both the messages and the link
 * and unlink calls, so it has to follow the file to a new name.
 */
#include "dbase/OsFile.h"

#include "dbase/DbError.h"
#include "dbase/d4all.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSync.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dbase {

namespace {

// Far past any record of a table, as dBase engines place their locks.
constexpr off_t kLockByte = 0x7FFFFFFE;

// Reads errno, so it must run before another call can change it.
std::string systemError() { return std::strerror(errno); }

bool equalNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The casts matter for bytes above 127: tolower() is undefined for negative values other
        // than EOF, and a plain char may be signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// "data/chk.dbf" gives "data" and "chk.dbf", "/chk.dbf" gives "/" and "chk.dbf", and a bare
// "chk.dbf" gives "." and "chk.dbf".
void splitPath(const std::string& path, std::string& dir, std::string& name)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        // Moved from a temporary: assigning the literal, GCC 12 at -O3 warns of an overlapping
        // copy that cannot happen (-Wrestrict).
        dir = std::string(".");
        name = path;
        return;
    }
    // The root keeps its slash.
    dir = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
}

// The root already ends in a slash, so it is dropped here to avoid "//name".
std::string joinPath(const std::string& dir, const std::string& name) { return (dir == "/" ? "" : dir) + "/" + name; }

// A file being written to take the name NAME is ".NAME." and six letters or digits, beside it:
// the name platform::AtomicFile gives its own, so that one rule finds the leftovers of both.
constexpr size_t kUniqueLength = 6;

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

}  // namespace

// The source gives up its descriptor; otherwise both destructors would close the same number,
// which by then might belong to another file.
OsFile::OsFile(OsFile&& other) noexcept : fd_(other.fd_), readOnly_(other.readOnly_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept
{
    if (this == &other)
        return *this;
    // The file held so far is closed first, or its descriptor would leak. Without the self-check
    // above, this would close the very file being assigned.
    close();
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    return *this;
}

OsFile::~OsFile() { close(); }

OsFile OsFile::openExisting(const std::string& path)
{
    OsFile f;
    f.path_ = path;
    f.fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Only a refusal of write access leads to the second try. Other errors, such as a missing
    // file, are reported from the first open.
    if (f.fd_ < 0 && (errno == EACCES || errno == EROFS)) {
        f.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        f.readOnly_ = true;
    }
    if (f.fd_ < 0)
        throw DbError(e4open, "cannot open \"" + path + "\": " + systemError());
    struct stat st {};
    // A directory can be opened for reading, so the type is checked on the open descriptor, which
    // cannot be swapped for another file as a name can. Throwing here closes the descriptor
    // through f's destructor.
    if (::fstat(f.fd_, &st) != 0 || !S_ISREG(st.st_mode))
        throw DbError(e4open, "\"" + path + "\" is not a regular file");
    return f;
}

OsFile OsFile::createBeside(const std::string& finalPath)
{
    std::string dir;
    std::string name;
    splitPath(finalPath, dir, name);
    std::string pattern = joinPath(dir, temporaryPrefix(name) + std::string(kUniqueLength, 'X'));
    OsFile f;
    // mkostemp() replaces the six X's in the string itself, so for "data/T.DBF" the pattern
    // "data/.T.DBF.XXXXXX" afterwards holds the name really made. That is why path_ is set only
    // after it succeeds.
    f.fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (f.fd_ < 0)
        throw DbError(e4create, "cannot create a file beside \"" + finalPath + "\": " + systemError());
    f.path_ = pattern;
    // mkostemp() makes the file with mode 0600, which would keep other users out of the finished
    // table.
    if (::fchmod(f.fd_, static_cast<mode_t>(platform::NewFileMode())) != 0) {
        // The text is taken before discard(), whose unlink and close may overwrite errno.
        std::string why = systemError();
        f.discard();
        throw DbError(e4create, "cannot create a file beside \"" + finalPath + "\": " + why);
    }
    return f;
}

// The result owns `fd` and closes it. readOnly_ stays false, so writeAll() will try to write.
OsFile OsFile::adopt(int fd, const std::string& path)
{
    OsFile f;
    f.fd_ = fd;
    f.path_ = path;
    return f;
}

void OsFile::readExact(uint64_t offset, void* buffer, size_t n, const char* what) const
{
    size_t got = readUpTo(offset, buffer, n);
    if (got != n) {
        throw DbError(e4read, std::string("\"") + path_ + "\" ends inside its " + what + " (" + std::to_string(n) +
                                  " bytes at offset " + std::to_string(offset) + ", " + std::to_string(got) +
                                  " there)");
    }
}

// Fewer than n bytes come back only at the end of the file: asking for 1024 bytes at offset 0 of a
// 700-byte file gives 700. pread() leaves the file position alone, which a duplicated descriptor
// would share.
size_t OsFile::readUpTo(uint64_t offset, void* buffer, size_t n) const
{
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < n) {
        ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw DbError(e4read, "cannot read \"" + path_ + "\": " + systemError());
        if (r == 0)
            break;
        done += static_cast<size_t>(r);
    }
    return done;
}

void OsFile::writeAll(uint64_t offset, const void* buffer, size_t n)
{
    if (readOnly_)
        throw DbError(e4write, "\"" + path_ + "\" is open for reading only");
    size_t done = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < n) {
        ssize_t r = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since retrying a write that makes no progress could loop
        // forever.
        if (r <= 0)
            throw DbError(e4write, "cannot write \"" + path_ + "\": " + systemError());
        done += static_cast<size_t>(r);
    }
}

uint64_t OsFile::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw DbError(e4read, "cannot read the size of \"" + path_ + "\": " + systemError());
    return static_cast<uint64_t>(st.st_size);
}

// Device and inode together identify a file, whatever it is called. Any failed stat, as when the
// name is gone, answers false rather than throwing.
bool OsFile::sameFileAs(const std::string& path) const
{
    struct stat mine {};
    struct stat named {};
    return ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

// Works both ways: a larger size extends the file with zero bytes.
void OsFile::truncate(uint64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw DbError(e4write, "cannot set the length of \"" + path_ + "\": " + systemError());
}

void OsFile::sync()
{
    // SyncToDisk() returns the error number, so the message uses that and not errno.
    if (int error = platform::SyncToDisk(fd_, path_); error != 0)
        throw DbError(e4write, "cannot write \"" + path_ + "\" to disk: " + std::strerror(error));
}

// Never waits, so the caller decides whether to try again. Asking again on a handle that already
// holds the lock converts it between shared and exclusive.
bool OsFile::tryLock(bool exclusive)
{
    struct flock fl {};
    fl.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockByte;
    fl.l_len = 1;
    // Open-file-description locks require a zero pid; otherwise fcntl() fails with EINVAL.
    fl.l_pid = 0;
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        // A write lock needs a descriptor open for writing, so this is how a read-only table shows
        // itself here.
        if (errno == EBADF && exclusive)
            throw DbError(e4write, "\"" + path_ + "\" is open for reading only");
        throw DbError(e4lock, "cannot lock \"" + path_ + "\": " + systemError());
    }
    return true;
}

void OsFile::unlock()
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockByte;
    fl.l_len = 1;
    fl.l_pid = 0;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void OsFile::publish(const std::string& finalPath)
{
    // link() fails when the name exists, which makes creation exclusive.
    if (::link(path_.c_str(), finalPath.c_str()) != 0) {
        std::string why = errno == EEXIST ? "the file exists" : systemError();
        throw DbError(e4create, "cannot create \"" + finalPath + "\": " + why);
    }
    ::unlink(path_.c_str());
    // Descriptor and lock carry over, as both names meant the same inode. From here on discard()
    // would remove the published file.
    path_ = finalPath;
}

void OsFile::discard()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
    close();
}

// May be called repeatedly, as the descriptor is reset to -1. path_ is kept.
void OsFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// If several names differ only in case and none matches exactly, the first one the directory
// listing yields wins. A bare name found this way comes back with "./" in front.
std::string findFileNoCase(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return path;
    std::string dir;
    std::string name;
    splitPath(path, dir, name);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (!equalNoCase(name, e->d_name))
            continue;
        std::string candidate = joinPath(dir, e->d_name);
        // Stats the candidate so that a folder with a matching name is passed over and the search
        // goes on.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            found = candidate;
            break;
        }
    }
    ::closedir(d);
    return found;
}

void removeLeftoversOf(const std::string& path) { platform::RemoveAtomicLeftovers(path); }

std::string extensionOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "data.d/chk" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

std::string withExtension(const std::string& base, const std::string& ext, const std::string& likeExt)
{
    // One capital is enough to keep ext as given: ".dbf" turns ".CDX" into ".cdx", while ".Dbf" or
    // an empty likeExt leaves it alone.
    bool lower = !likeExt.empty();
    for (char c : likeExt) {
        if (std::isupper(static_cast<unsigned char>(c)))
            lower = false;
    }
    std::string e = ext;
    if (lower) {
        for (char& c : e)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return base + e;
}

}  // namespace dbase
