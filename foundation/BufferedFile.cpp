/*
 * Streams bytes through one buffer that serves reading or writing, with mOutput telling which.
 * While reading, the bytes from mPosition to mFill are read ahead, so the descriptor stands that
 * far past the logical position; while writing, the bytes before mPosition are pending and the
 * descriptor stands behind it. Changing direction must settle that difference: Refill flushes,
 * PutChar drops the read-ahead, and Seek does both. The numbers, units and lines are built on
 * ReadBytes, WriteBytes and PutChar. The error flag is sticky and lasts until the next successful
 * Open or Create.
 */
#include "foundation/BufferedFile.h"

#include <algorithm>
#include <cstring>

BufferedFile::BufferedFile() : MemoryPoolClient(3), mAuxiliary(64) {}

// Close writes out pending bytes, but its status is lost here; a caller that must know whether the
// last bytes reached the file calls Close itself.
BufferedFile::~BufferedFile()
{
    if (mRaw.mOpen)
        Close();
    if (mBuffer && mPool)
        mPool->DisposeHandle(&mBuffer);
}

// Clearing mStatus lifts the error flag that a new object starts with. No buffer is allocated yet:
// the first Refill or PutChar does that through EnsureBuffer.
void BufferedFile::ResetAfterOpen()
{
    mBuffer = nullptr;
    mStatus = 0;
    mPosition = 0;
    mFill = 0;
    mOutput = false;
}

int16_t BufferedFile::Open(const char* path, int openMode)
{
    // Only the low two bits of the mode are passed on, so 6 opens like 2.
    const int16_t status = mRaw.Open(path, openMode & 3);
    if (status == kFileStatusOk)
        ResetAfterOpen();
    return status;
}

int16_t BufferedFile::Create(const char* path)
{
    const int16_t status = mRaw.Create(path);
    if (status == kFileStatusOk)
        ResetAfterOpen();
    return status;
}

int16_t BufferedFile::Close()
{
    // Must run first, as it needs both the buffer and the open descriptor. A flush failure doesn't
    // stop the closing, but its status is returned ahead of the close status.
    const int16_t flushed = Flush();
    if (mBuffer && mPool)
        mPool->DisposeHandle(&mBuffer);
    mBuffer = nullptr;
    mPosition = 0;
    mFill = 0;
    mOutput = false;
    mAuxiliary.SetUsedSize(0);
    const int16_t closed = mRaw.Close();
    if (flushed != kFileStatusOk || closed != kFileStatusOk)
        mStatus |= kErrorFlag;
    return flushed != kFileStatusOk ? flushed : closed;
}

// Allocates on demand, which also brings the buffer back after Release gave it to the pool. A
// failed allocation sets the sticky error flag.
bool BufferedFile::EnsureBuffer()
{
    if (mBuffer)
        return true;
    mBuffer = mPool ? mPool->NewHandle(kBufferSize) : nullptr;
    if (mBuffer)
        return true;
    mStatus |= kErrorFlag;
    return false;
}

// After a successful write the buffer is empty and belongs to neither direction, so a caller may
// fill it or read into it.
int16_t BufferedFile::Flush()
{
    if (mStatus & kErrorFlag)
        return kFileStatusRefused;
    if (mRaw.mMode == RawFile::kReadOnly || !mOutput || mPosition == 0)
        return kFileStatusOk;
    // Only output goes to the file: a buffer of read-ahead bytes is never written back.
    mPool->LockHandle(mBuffer);
    int32_t count = mPosition;
    const int16_t status = RawFileWrite(mRaw.mDescriptor, count, PoolHandleAddress(mBuffer));
    mPool->UnlockHandle(mBuffer);
    if (status != kFileStatusOk) {
        mStatus |= kErrorFlag;
        return status;
    }
    mPosition = 0;
    mFill = 0;
    mOutput = false;
    return kFileStatusOk;
}

int16_t BufferedFile::Refill()
{
    // Once the end flag is set, further reads stop here without touching the file; Seek clears it.
    if (mStatus & (kEndFlag | kErrorFlag))
        return (mStatus & kErrorFlag) ? kFileStatusErrorFlag : kFileStatusEnd;
    if (!EnsureBuffer())
        return kFileStatusNoBuffer;
    // Pending output has to reach the file first, or the read would start at the wrong place and
    // overwrite it in the buffer. The test relies on kFileStatusOk being zero.
    if (int16_t status = Flush())
        return status;
    // Release refuses a locked handle, so the buffer can't be given back while the file call uses
    // its address.
    mPool->LockHandle(mBuffer);
    int32_t count = kBufferSize;
    const int16_t status = RawFileRead(mRaw.mDescriptor, count, PoolHandleAddress(mBuffer));
    mPool->UnlockHandle(mBuffer);
    mPosition = 0;
    mFill = count;
    mOutput = false;
    if (status == kFileStatusOk)
        return kFileStatusOk;
    // A read that reports a problem with the descriptor at the file's end is just the tail. In a
    // 10,000-byte file the second refill gets 1,808 bytes and succeeds; the next gets none and
    // sets the end flag. Elsewhere in the file it is an error.
    int32_t at = 0, size = 0;
    if (RawFileTell(mRaw.mDescriptor, at) == kFileStatusOk && RawFileGetSize(mRaw.mDescriptor, size) == kFileStatusOk &&
        at == size) {
        if (count > 0)
            return kFileStatusOk;
        mStatus |= kEndFlag;
        return kFileStatusEnd;
    }
    mStatus |= kErrorFlag;
    return status;
}

int BufferedFile::GetChar()
{
    if (mOutput || mPosition >= mFill) {
        if (Refill() != kFileStatusOk)
            return -1;
    }
    // The unsigned cast keeps a byte 0xFF as 255, distinct from the -1 that means failure.
    return static_cast<unsigned char>(PoolHandleAddress(mBuffer)[mPosition++]);
}

int16_t BufferedFile::DropReadAhead()
{
    // Pending output is left alone. With the read-ahead used up, the descriptor already stands at
    // the logical position and no seek is needed.
    if (mOutput || mFill <= mPosition) {
        if (!mOutput) {
            mPosition = 0;
            mFill = 0;
        }
        return kFileStatusOk;
    }
    // With 8,192 bytes read and 100 consumed, this moves the descriptor back by 8,092.
    const int16_t status = RawFileSeek(mRaw.mDescriptor, 1, -(mFill - mPosition));
    if (status != kFileStatusOk) {
        mStatus |= kErrorFlag;
        return status;
    }
    mPosition = 0;
    mFill = 0;
    return kFileStatusOk;
}

int BufferedFile::PutChar(int byte)
{
    if ((mStatus & kErrorFlag) || mRaw.mMode == RawFile::kReadOnly)
        return -1;
    if (!EnsureBuffer())
        return -1;
    if (!mOutput) {
        // Leaving reading: the descriptor goes back to the logical position before output starts.
        if (DropReadAhead() != kFileStatusOk)
            return -1;
        mOutput = true;
    }
    // A full buffer is written only when the next byte arrives, so up to 8,192 bytes can be
    // pending until a Seek, Release or Close.
    if (mPosition >= kBufferSize && Flush() != kFileStatusOk)
        return -1;
    // Set again because a successful Flush has just cleared it.
    mOutput = true;
    PoolHandleAddress(mBuffer)[mPosition++] = static_cast<char>(byte);
    return byte & 0xFF;
}

const char* BufferedFile::PutLine(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (PutChar(static_cast<unsigned char>(*p)) == -1)
            return nullptr;
    }
    if (PutChar(13) == -1)
        return nullptr;
    return text;
}

int16_t BufferedFile::ReadBytes(void* buffer, int32_t& count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    int32_t n = 0;
    // Whole runs of buffered bytes at a time; a refill when the buffer is used up (or holds output).
    while (n < count) {
        if (mOutput || mPosition >= mFill) {
            if (Refill() != kFileStatusOk)
                break;
        }
        // A request for 10,000 bytes on an empty buffer copies 8,192, refills, then copies 1,808.
        const int32_t run = std::min(count - n, mFill - mPosition);
        std::memcpy(out + n, PoolHandleAddress(mBuffer) + mPosition, static_cast<size_t>(run));
        mPosition += run;
        n += run;
    }
    count = n;
    // Reaching the end isn't reported here; the caller sees it as a count smaller than it asked
    // for.
    return (mStatus & kErrorFlag) ? kFileStatusErrorFlag : kFileStatusOk;
}

int16_t BufferedFile::WriteBytes(const void* buffer, int32_t& count)
{
    const auto* in = static_cast<const unsigned char*>(buffer);
    int32_t n = 0;
    while (n < count && PutChar(in[n]) != -1)
        ++n;
    // Counts bytes accepted into the buffer; a later failure to write them shows up in Flush, Seek
    // or Close.
    count = n;
    return (mStatus & kErrorFlag) ? kFileStatusErrorFlag : kFileStatusOk;
}

// Turns the short count that ReadBytes allows into kFileStatusEnd. The bytes that were read stay
// consumed.
int16_t BufferedFile::ReadExactly(unsigned char* bytes, int32_t count)
{
    int32_t got = count;
    const int16_t status = ReadBytes(bytes, got);
    if (status != kFileStatusOk)
        return status;
    return got == count ? kFileStatusOk : kFileStatusEnd;
}

int16_t BufferedFile::ReadInt16BE(int16_t& value)
{
    unsigned char b[2];
    const int16_t status = ReadExactly(b, 2);
    // Bytes 01 02 give 258, and FF FE give -2.
    value = status == kFileStatusOk ? static_cast<int16_t>((b[0] << 8) | b[1]) : 0;
    return status;
}

int16_t BufferedFile::ReadInt32BE(int32_t& value)
{
    unsigned char b[4];
    // A number split across two buffers, say with 2 bytes left, takes the slower path through
    // ReadExactly, which refills in between.
    if (!mOutput && mFill - mPosition >= 4) {
        // The common case: all four bytes are in the buffer.
        std::memcpy(b, PoolHandleAddress(mBuffer) + mPosition, 4);
        mPosition += 4;
        value = Int32BE(b);
        return kFileStatusOk;
    }
    const int16_t status = ReadExactly(b, 4);
    value = status == kFileStatusOk ? Int32BE(b) : 0;
    return status;
}

int16_t BufferedFile::WriteInt32BE(int32_t value)
{
    // Going through uint32_t makes the shifts independent of the sign: -2 is written as FF FF FF
    // FE.
    const auto v = static_cast<uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    int32_t count = 4;
    return WriteBytes(b, count);
}

int16_t BufferedFile::ReadUnicodeChar(char16_t& unit)
{
    unsigned char b[2];
    const int16_t status = ReadExactly(b, 2);
    // Low byte first: 28 20 is read as U+2028.
    unit = status == kFileStatusOk ? static_cast<char16_t>(b[0] | (b[1] << 8)) : 0;
    return status;
}

// A stored unit 0xFFFF looks the same as the end; ReadUnicodeChar's status tells them apart.
char16_t BufferedFile::GetUnicodeChar()
{
    char16_t unit;
    return ReadUnicodeChar(unit) == kFileStatusOk ? unit : char16_t{0xFFFF};
}

int16_t BufferedFile::PutUnicodeChar(char16_t unit)
{
    const unsigned char b[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
    int32_t count = 2;
    return WriteBytes(b, count);
}

char16_t* BufferedFile::GetUnicodeLine(char16_t* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return nullptr;
    int32_t n = 0;
    bool readAny = false;
    while (n < size - 1) {
        char16_t unit;
        if (ReadUnicodeChar(unit) != kFileStatusOk)
            break;
        readAny = true;
        if (unit == 0x2028 || unit == 0x2029) {
            buffer[n] = 0;
            return buffer;
        }
        buffer[n++] = unit;
    }
    buffer[n] = 0;
    // Tells the end of the file from an empty line, which returned above with a zero unit in the
    // buffer.
    if (!readAny)
        return nullptr;
    // With size 4, "abc" and its separator are both consumed, so the next call doesn't return a
    // false empty line. For "abcd" the "d" is put back and starts the next call.
    if (n == size - 1) {
        // The line filled the buffer: take its separator too, or leave the next unit unread.
        const int32_t before = mPosition;
        char16_t unit;
        if (ReadUnicodeChar(unit) == kFileStatusOk && unit != 0x2028 && unit != 0x2029) {
            // A plain step back works only if both bytes came from the current buffer; when a
            // refill came between, the position no longer matches and Seek has to do it.
            if (!mOutput && mPosition == before + 2)
                mPosition -= 2;
            else
                Seek(1, -2);
        }
    }
    return buffer;
}

int16_t BufferedFile::Seek(int origin, int32_t offset)
{
    // Flush and DropReadAhead bring the descriptor to the logical position, which a relative seek
    // (origin 1) is measured from.
    if (int16_t status = Flush())
        return status;
    if (int16_t status = DropReadAhead())
        return status;
    mStatus &= static_cast<uint16_t>(~kEndFlag);
    mPosition = 0;
    mFill = 0;
    mOutput = false;
    const int16_t status = RawFileSeek(mRaw.mDescriptor, origin, offset);
    if (status != kFileStatusOk)
        mStatus |= kErrorFlag;
    return status;
}

// Keeps the buffer on passes below its priority, when it is the protected handle, or while it is
// locked.
int32_t BufferedFile::Release(int32_t, PoolHandle protectedHandle, int pass)
{
    if (pass < mPriority || !mBuffer || mBuffer == protectedHandle || (mBuffer->flags & kPoolLocked))
        return 0;
    // Seeking by zero writes pending output or returns the read-ahead, so nothing is lost with the
    // buffer. If that fails, the buffer is kept.
    if (Seek(1, 0) != kFileStatusOk)
        return 0;
    mPool->DisposeHandle(&mBuffer);
    return kBufferSize;
}
