/*
 * Opens, reads, writes and measures files through descriptors, turning failures into 16-bit status
 * codes. In the transfer functions count goes in as the bytes wanted and comes out as the bytes
 * moved, also when the call fails. A RawFileStart owns a descriptor together with the file's first
 * bytes and status; RawFile takes these over in Adopt, so the first ReadStart and the first
 * GetStatus can be answered without touching the file. ReadAt also serves ranges that lie wholly
 * in the kept start, and otherwise reads from the descriptor.
 */
#include "foundation/RawFile.h"

#include "platform/fs/CrtIo.h"
#include "platform/fs/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int32_t kPiece = 32767;

// EIO stands in when errno is 0, so a failure never yields 0. Callers clear errno before the
// system call, or an older error could be reported.
int16_t ErrorStatus() { return static_cast<int16_t>(errno ? errno : EIO); }

// Reads count bytes in pieces of at most kPiece, stopping after a short piece; count becomes the
// bytes read. readPiece(out, done, piece) reads one piece for the bytes from done on and answers
// what the run-time read call does (the bytes read, 0 at the end, negative with errno on error).
template <typename ReadPiece>
int16_t ReadInPieces(int32_t& count, void* buffer, ReadPiece readPiece)
{
    const int32_t wanted = count;
    count = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (count < wanted) {
        const int32_t piece = wanted - count < kPiece ? wanted - count : kPiece;
        errno = 0;
        const int64_t got = readPiece(out + count, count, piece);
        if (got < 0)
            return ErrorStatus();
        // The end is reported only when a piece brings nothing. With 200 bytes wanted from a
        // 100-byte file, the first piece is short and the result is success with count 100; with
        // 40000 wanted from a file of 32767, the first piece is full, the second brings 0, and the
        // result is the end status with count 32767.
        if (got == 0)
            return kFileStatusEnd;
        count += static_cast<int32_t>(got);
        if (got < piece)
            break;
    }
    return kFileStatusOk;
}

// The 4 bytes read into bytes as a number: -1 when fewer than 4 came, else the read's status.
int16_t TakeInt32BE(int16_t status, int32_t count, const unsigned char* bytes, int32_t& value)
{
    // On either early return value keeps what it held. The count check is needed because a read
    // that starts 2 bytes before the end succeeds with count 2.
    if (status != kFileStatusOk)
        return status;
    if (count < 4)
        return kFileStatusEnd;
    value = Int32BE(bytes);
    return kFileStatusOk;
}

RawFileStatus StatusOf(const struct stat& info)
{
    RawFileStatus status;
    status.size = info.st_size;
    status.modified = info.st_mtime;
    status.regular = S_ISREG(info.st_mode);
    return status;
}

}  // namespace

int RawFileOpenAsSpelt(const char* path)
{
    if (!path || !*path)
        return -1;
    const std::string spelled = platform::SpelledPath(path);
    if (spelled.empty())
        return -1;
    int fd = -1;
    do {
        // A signal can interrupt the open, which is then tried again. O_CLOEXEC keeps the
        // descriptor from passing to a program started by exec.
        fd = ::open(spelled.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The source is left with descriptor -1, so its destructor does not close the file that now
// belongs to this object.
RawFileStart::RawFileStart(RawFileStart&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), bytes(std::move(other.bytes)), requested(other.requested),
      count(other.count), readStatus(other.readStatus), status(other.status), closer(std::move(other.closer))
{
}

RawFileStart& RawFileStart::operator=(RawFileStart&& other) noexcept
{
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // holding.
    if (this == &other)
        return *this;
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = std::exchange(other.descriptor, -1);
    bytes = std::move(other.bytes);
    requested = other.requested;
    count = other.count;
    readStatus = other.readStatus;
    status = other.status;
    closer = std::move(other.closer);
    return *this;
}

RawFileStart::~RawFileStart()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

// On success the caller owns the returned descriptor, whose position is still 0 because the read
// is positional. An empty file also succeeds, with the end status and count 0; any other read
// error, or a failed status query, closes the descriptor and gives -1.
int RawFileOpenAndReadStart(const char* path, int32_t& count, unsigned char* buffer, int16_t& readStatus,
                            RawFileStatus& status)
{
    const int fd = RawFileOpenAsSpelt(path);
    if (fd < 0)
        return -1;
    readStatus = RawFileReadAt(fd, 0, count, buffer);
    if ((readStatus == kFileStatusOk || readStatus == kFileStatusEnd) && RawFileGetStatus(fd, status) == kFileStatusOk)
        return fd;
    ::close(fd);
    return -1;
}

int16_t RawFileSeek(int descriptor, int origin, int32_t offset)
{
    errno = 0;
    if (platform::_lseek(descriptor, offset, origin) == -1)
        return ErrorStatus();
    return kFileStatusOk;
}

int16_t RawFileTell(int descriptor, int32_t& position)
{
    errno = 0;
    // Moving by 0 from the current position (origin 1) changes nothing and returns that position.
    const LONG at = platform::_lseek(descriptor, 0, 1);
    if (at == -1)
        return ErrorStatus();
    position = at;
    return kFileStatusOk;
}

int16_t RawFileGetStatus(int descriptor, RawFileStatus& status)
{
    struct stat info {};
    errno = 0;
    if (::fstat(descriptor, &info) != 0)
        return ErrorStatus();
    status = StatusOf(info);
    return kFileStatusOk;
}

int16_t RawFileGetPathStatus(const char* path, RawFileStatus& status)
{
    struct stat info {};
    errno = 0;
    if (::stat(path, &info) != 0)
        return ErrorStatus();
    status = StatusOf(info);
    return kFileStatusOk;
}

int16_t RawFileGetSize(int descriptor, int32_t& size)
{
    RawFileStatus status;
    if (const int16_t error = RawFileGetStatus(descriptor, status))
        return error;
    return RawFileGetSize(descriptor, status, size);
}

int16_t RawFileGetSize(int descriptor, const RawFileStatus& status, int32_t& size)
{
    // A regular file's size comes from its status, so the descriptor's position is not touched; a
    // size that does not fit 32 bits is refused rather than cut.
    if (status.regular) {
        if (status.size > INT32_MAX)
            return EINVAL;
        size = static_cast<int32_t>(status.size);
        return kFileStatusOk;
    }
    // Other kinds of file are measured by seeking to the end. The old position must be put back,
    // since RawFileRead and RawFileWrite carry on from it.
    int32_t position = 0;
    if (int16_t error = RawFileTell(descriptor, position))
        return error;
    errno = 0;
    const LONG end = platform::_lseek(descriptor, 0, 2);
    if (end == -1)
        return ErrorStatus();
    size = end;
    return RawFileSeek(descriptor, 0, position);
}

int16_t RawFileRead(int descriptor, int32_t& count, void* buffer)
{
    // The offset argument goes unused: each read advances the descriptor's own position, so the
    // pieces follow one another.
    return ReadInPieces(count, buffer, [descriptor](unsigned char* out, int32_t, int32_t piece) -> int64_t {
        return platform::_read(descriptor, out, static_cast<unsigned>(piece));
    });
}

int16_t RawFileReadAt(int descriptor, int64_t position, int32_t& count, void* buffer)
{
    // pread leaves the descriptor's position alone, so every piece needs its own offset: from
    // position 10, the second piece is read at 10 + 32767 = 32777.
    return ReadInPieces(count, buffer, [descriptor, position](unsigned char* out, int32_t done, int32_t piece) {
        ssize_t got = 0;
        do {
            got = ::pread(descriptor, out, static_cast<size_t>(piece), static_cast<off_t>(position + done));
        } while (got < 0 && errno == EINTR);
        return static_cast<int64_t>(got);
    });
}

int16_t RawFileReadInt32BEAt(int descriptor, int64_t position, int32_t& value)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    int32_t count = 4;
    const int16_t status = RawFileReadAt(descriptor, position, count, bytes);
    return TakeInt32BE(status, count, bytes, value);
}

int16_t RawFileWrite(int descriptor, int32_t& count, const void* buffer)
{
    const int32_t wanted = count;
    count = 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (count < wanted) {
        const int32_t piece = wanted - count < kPiece ? wanted - count : kPiece;
        errno = 0;
        const int put = platform::_write(descriptor, in + count, static_cast<unsigned>(piece));
        if (put < 0)
            return ErrorStatus();
        count += put;
        // Unlike a short read, a short write is an error, ENOSPC if errno gives no reason; count
        // still tells how much was written.
        if (put < piece)
            return static_cast<int16_t>(errno ? errno : ENOSPC);
    }
    return kFileStatusOk;
}

int16_t RawFile::Open(const char* path, int openFlags)
{
    if (mOpen)
        return kFileStatusWrongState;
    errno = 0;
    // Only a plain read-only open, whatever its text or binary flag, tries the spelled path first.
    // If that fails, _open gets the path, and errno is cleared so that the status describes this
    // second attempt.
    const bool readOnly = (openFlags & ~(platform::_O_BINARY | platform::_O_TEXT)) == platform::_O_RDONLY;
    int fd = readOnly ? RawFileOpenAsSpelt(path) : -1;
    if (fd < 0) {
        errno = 0;
        fd = platform::_open(path, openFlags | platform::_O_BINARY);
    }
    if (fd < 0)
        return ErrorStatus();
    mDescriptor = fd;
    mOpen = 1;
    // The low two bits are the access mode alone, which ReadStart compares with kReadOnly.
    mMode = static_cast<int16_t>(openFlags & 3);
    mStartCount = 0;
    return kFileStatusOk;
}

// Takes ownership of the descriptor, leaving -1 behind so that start's destructor does not close
// it. When refused, start keeps its descriptor.
int16_t RawFile::Adopt(RawFileStart&& start)
{
    if (mOpen)
        return kFileStatusWrongState;
    if (start.descriptor < 0)
        return kFileStatusRefused;
    mDescriptor = std::exchange(start.descriptor, -1);
    mOpen = 1;
    mMode = kReadOnly;
    // Into the room kept between opens: the start's own buffer goes with it.
    mStart.assign(start.bytes.begin(), start.bytes.end());
    mStartCount = 0;
    mStartAdopted = true;
    mAdoptedRequest = start.requested;
    mAdoptedReadStatus = start.readStatus;
    mAdoptedStatus = start.status;
    mCloser = std::move(start.closer);
    // After a failed read the count stays 0, so ReadAt goes to the file, while ReadStart still
    // passes on the failed status.
    if (start.readStatus == kFileStatusOk || start.readStatus == kFileStatusEnd)
        mStartCount = start.count;
    return kFileStatusOk;
}

int16_t RawFile::Create(const char* path)
{
    if (mOpen)
        return kFileStatusWrongState;
    errno = 0;
    const int fd =
        platform::_open(path, platform::_O_RDWR | platform::_O_CREAT | platform::_O_TRUNC | platform::_O_BINARY,
                        platform::_S_IREAD | platform::_S_IWRITE);
    if (fd < 0)
        return ErrorStatus();
    mDescriptor = fd;
    mOpen = 1;
    mMode = kReadWrite;
    mStartCount = 0;
    return kFileStatusOk;
}

int16_t RawFile::Close()
{
    if (!mOpen)
        return kFileStatusWrongState;
    // The state is cleared before the descriptor is closed, so the object can be opened again even
    // when closing reports an error.
    mOpen = 0;
    mStartCount = 0;
    mStartAdopted = false;
    mAdoptedStatus.reset();
    if (mCloser) {
        // A descriptor open for reading only: its close has nothing to report.
        std::exchange(mCloser, nullptr)->Close(std::exchange(mDescriptor, -1));
        return kFileStatusOk;
    }
    errno = 0;
    const int result = platform::_close(mDescriptor);
    mDescriptor = -1;
    return result == 0 ? kFileStatusOk : ErrorStatus();
}

int16_t RawFile::ReadInt32BE(int32_t& value)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    int32_t count = 4;
    const int16_t status = RawFileRead(mDescriptor, count, bytes);
    return TakeInt32BE(status, count, bytes, value);
}

int16_t RawFile::ReadStart(int32_t& count)
{
    // The adopted answer serves one call at most, as the mark is cleared even when the counts
    // differ. If the start asked for 512 bytes and got 100, a first call for 512 returns 100 with
    // the start's status, while a first call for 256 reads the file.
    if (std::exchange(mStartAdopted, false) && count == mAdoptedRequest) {
        count = mStartCount;
        return mAdoptedReadStatus;
    }
    // The buffer is about to be overwritten, so until the read succeeds ReadAt must not take bytes
    // from it.
    mStartCount = 0;
    if (mStart.size() < static_cast<size_t>(count > 0 ? count : 0))
        mStart.resize(static_cast<size_t>(count));
    const int16_t status = RawFileReadAt(mDescriptor, 0, count, mStart.data());
    // The bytes are kept for ReadAt only in read-only mode; after a write through this object they
    // could differ from the file.
    if ((status == kFileStatusOk || status == kFileStatusEnd) && mMode == kReadOnly)
        mStartCount = count;
    return status;
}

int16_t RawFile::GetStatus(RawFileStatus& status)
{
    // The adopted status is given out once; later calls ask the descriptor, and so see changes to
    // the file.
    if (mAdoptedStatus) {
        status = *mAdoptedStatus;
        mAdoptedStatus.reset();
        return kFileStatusOk;
    }
    return RawFileGetStatus(mDescriptor, status);
}

int16_t RawFile::ReadAt(int64_t position, int32_t& count, void* buffer) const
{
    // The range must lie wholly inside the kept start. With 100 bytes kept, 20 bytes at 80 are
    // copied from memory, but 21 bytes at 80 are all read from the file.
    if (position >= 0 && count > 0 && position + count <= mStartCount) {
        std::memcpy(buffer, mStart.data() + position, static_cast<size_t>(count));
        return kFileStatusOk;
    }
    return RawFileReadAt(mDescriptor, position, count, buffer);
}
