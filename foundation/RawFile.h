// The raw file layer beneath BufferedFile: thin wrappers over the run-time library's descriptor
// calls that move data in pieces of at most 32,767 bytes and answer 16-bit status codes: 0 success,
// -1 end of file, a run-time error number, or 2500 for an open or close in the wrong open state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

constexpr int16_t kFileStatusOk = 0;
constexpr int16_t kFileStatusEnd = -1;
constexpr int16_t kFileStatusWrongState = 2500;
constexpr int16_t kFileStatusNoBuffer = 3000;
constexpr int16_t kFileStatusRefused = 3001;
constexpr int16_t kFileStatusErrorFlag = 3002;

// What one look at a file tells: its size and the time of its last change.
struct RawFileStatus {
    int64_t size = 0;
    int64_t modified = 0;  // seconds since 1970
    bool regular = false;
};

// Where the descriptor of an adopted file goes when its RawFile closes: a reader of many files
// has the closes made on threads of its own, so that the thread that reads the files makes no
// call to the system for them.
class DescriptorCloser {
public:
    virtual ~DescriptorCloser() = default;
    virtual void Close(int descriptor) = 0;
};

// A file opened for reading, with its start read and a look taken at it, ahead of the RawFile
// that will read it (FileStartReader): owns the descriptor until a RawFile adopts it, and closes
// it when none does. No descriptor when the open, the read or the look failed.
struct RawFileStart {
    RawFileStart() = default;
    RawFileStart(RawFileStart&& other) noexcept;
    RawFileStart& operator=(RawFileStart&& other) noexcept;
    RawFileStart(const RawFileStart&) = delete;
    RawFileStart& operator=(const RawFileStart&) = delete;
    ~RawFileStart();

    int descriptor = -1;
    std::vector<unsigned char> bytes;  // the first `count` bytes of the file
    int32_t requested = 0;             // what the read asked for
    int32_t count = 0;
    int16_t readStatus = 0;  // 0, or -1 when the read met the end at once
    RawFileStatus status;
    // Closes the descriptor once the RawFile that adopted it is done with it; none: the RawFile does.
    std::shared_ptr<DescriptorCloser> closer;
};

// Opens `path` for reading as spelt, as RawFile::Open tries first; the descriptor, or -1 when it
// does not open so.
int RawFileOpenAsSpelt(const char* path);
// Opens `path` as spelt and reads its first `count` bytes into `buffer` and takes its status, as a
// RawFile opened for reading only with ReadStart and GetStatus would: the open descriptor, with
// `count` the bytes read and `readStatus` 0 or -1 (the end met at once); -1 when the open, the read
// or the look failed (nothing stays open then).
int RawFileOpenAndReadStart(const char* path, int32_t& count, unsigned char* buffer, int16_t& readStatus,
                            RawFileStatus& status);

// origin: 0 start, 1 current position, 2 end.
int16_t RawFileSeek(int descriptor, int origin, int32_t offset);
int16_t RawFileTell(int descriptor, int32_t& position);
// The size of the file; the position stays where it was. A regular file is measured with one
// call, any other by seeking to the end and back. A size beyond the 32-bit range fails (EINVAL).
int16_t RawFileGetSize(int descriptor, int32_t& size);
// The same from a status the caller took of the descriptor: a regular file needs no further call.
int16_t RawFileGetSize(int descriptor, const RawFileStatus& status, int32_t& size);
// One look at the open file; 0 or the error number.
int16_t RawFileGetStatus(int descriptor, RawFileStatus& status);
// One look at the file a path names, through symbolic links; 0 or the error number.
int16_t RawFileGetPathStatus(const char* path, RawFileStatus& status);
// Reads until count bytes are read or a piece comes back short; count becomes the bytes read.
// 0, -1 when the last piece read nothing, or the error number.
int16_t RawFileRead(int descriptor, int32_t& count, void* buffer);
// The 32-bit big-endian number in the four bytes at `bytes`.
inline int32_t Int32BE(const unsigned char* bytes)
{
    return static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
                                bytes[3]);
}
// Reads as RawFileRead does, but from position, one positioned read per piece: the descriptor's
// own position neither matters nor moves, so readers that share a descriptor place every read.
int16_t RawFileReadAt(int descriptor, int64_t position, int32_t& count, void* buffer);
// The 32-bit big-endian number at position; -1 when the file ends before its 4 bytes.
int16_t RawFileReadInt32BEAt(int descriptor, int64_t position, int32_t& value);
// count becomes the bytes written; 0 when every piece was written whole, else the error number.
int16_t RawFileWrite(int descriptor, int32_t& count, const void* buffer);

class RawFile {
public:
    enum Mode : int16_t { kReadOnly = 0, kWriteOnly = 1, kReadWrite = 2 };

    // Opens with the run-time open flags (binary mode is added); 2500 when a file is open. A path
    // opened for reading only is tried as spelt first: when it opens, resolving it (case, drives)
    // would have led to the same file.
    int16_t Open(const char* path, int openFlags);
    // Takes over a file that was read ahead (its descriptor, now this file's, open for reading only):
    // the first ReadStart of as many bytes as were read ahead answers with those bytes and that read's
    // status, and the first GetStatus with the look taken then, without a call to the system. 2500
    // when a file is open; a start without descriptor opens nothing (kFileStatusRefused). The
    // start's closer, when it has one, closes the descriptor at Close.
    int16_t Adopt(RawFileStart&& start);
    // Creates or truncates, read and write, owner read and write permission; 2500 when a file is open.
    int16_t Create(const char* path);
    // 2500 when no file is open.
    int16_t Close();
    // 4 bytes at the current position, most significant first.
    int16_t ReadInt32BE(int32_t& value);
    // Reads the first count bytes as RawFileReadAt does and, in a file opened for reading only,
    // keeps what was read while the file stays open: later reads within those bytes are served
    // from them without a call to the system. count becomes the bytes read.
    int16_t ReadStart(int32_t& count);
    // One look at the open file, RawFileGetStatus of its descriptor unless an adopted start brought it.
    int16_t GetStatus(RawFileStatus& status);
    // The bytes ReadStart kept; none before it or after Close.
    const unsigned char* StartBytes() const { return mStart.data(); }
    int32_t StartCount() const { return mStartCount; }
    // Reads as RawFileReadAt does; bytes wholly within the kept start come from there.
    int16_t ReadAt(int64_t position, int32_t& count, void* buffer) const;

    int mDescriptor = -1;
    int16_t mOpen = 0;
    int16_t mMode = kReadOnly;

private:
    // The room stays between opens, so that a reader of many files allocates it once.
    std::vector<unsigned char> mStart;
    int32_t mStartCount = 0;
    // What an adopted start answers to the first ReadStart of mAdoptedRequest bytes and to GetStatus.
    bool mStartAdopted = false;
    int32_t mAdoptedRequest = 0;
    int16_t mAdoptedReadStatus = 0;
    std::optional<RawFileStatus> mAdoptedStatus;
    std::shared_ptr<DescriptorCloser> mCloser;
};
