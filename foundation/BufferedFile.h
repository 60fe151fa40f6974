// The byte stream through which the program reads and writes its own binary and UTF-16 files: an
// 8,192-byte buffer in a pool handle, big-endian 16- and 32-bit numbers, little-endian UTF-16 units
// and lines, and 16-bit status codes (see RawFile.h; 3000 no memory for the buffer, 3001 output
// refused after an error, 3002 a read or write ran into the error flag). As a pool client
// (priority 3) it writes out what is pending and gives its buffer back when the pool runs short.
#pragma once

#include "foundation/MemoryPool.h"
#include "foundation/PoolBuffer.h"
#include "foundation/RawFile.h"

#include <cstdint>

class BufferedFile : public MemoryPoolClient {
public:
    static constexpr int32_t kBufferSize = 8192;
    static constexpr uint16_t kEndFlag = 0x0001;
    static constexpr uint16_t kErrorFlag = 0x0002;

    BufferedFile();
    ~BufferedFile() override;

    // openMode: 0 read only, 1 write only, 2 read and write.
    int16_t Open(const char* path, int openMode);
    // Creates or truncates a file for reading and writing.
    int16_t Create(const char* path);
    int16_t Close();

    // The next byte (0 to 255); -1 at the end, after an error or when the buffer cannot be filled.
    int GetChar();
    // Returns the byte, or -1 when it cannot be stored or written.
    int PutChar(int byte);
    // Puts every byte, then CR (13); the text, or null when a byte failed.
    const char* PutLine(const char* text);
    // Up to count bytes; count becomes the bytes read (short at the end of the file, which is no error).
    int16_t ReadBytes(void* buffer, int32_t& count);
    int16_t WriteBytes(const void* buffer, int32_t& count);

    // Numbers and units report -1 when the file ends before all their bytes were read (value 0).
    int16_t ReadInt16BE(int16_t& value);
    int16_t ReadInt32BE(int32_t& value);
    int16_t WriteInt32BE(int32_t value);
    int16_t ReadUnicodeChar(char16_t& unit);
    // The next unit, or 0xFFFF at the end of the file or after an error.
    char16_t GetUnicodeChar();
    int16_t PutUnicodeChar(char16_t unit);
    // Reads units up to U+2028 or U+2029 (consumed, not stored), the end of the file or size - 1
    // units, then a zero unit. A separator right after a line that filled the buffer is consumed
    // too. Null when the file ended before any unit was read.
    char16_t* GetUnicodeLine(char16_t* buffer, int32_t size);

    // origin: 0 start, 1 current logical position, 2 end.
    int16_t Seek(int origin, int32_t offset);

    int32_t Release(int32_t bytesNeeded, PoolHandle protectedHandle, int pass) override;

    uint16_t GetStatusFlags() const { return mStatus; }
    bool IsOpen() const { return mRaw.mOpen != 0; }

private:
    int16_t Refill();
    int16_t Flush();
    bool EnsureBuffer();
    // Puts the descriptor back at the logical position when the buffer holds read-ahead bytes.
    int16_t DropReadAhead();
    int16_t ReadExactly(unsigned char* bytes, int32_t count);
    void ResetAfterOpen();

    RawFile mRaw;
    PoolBuffer mAuxiliary;
    PoolHandle mBuffer = nullptr;
    uint16_t mStatus = kErrorFlag;
    int32_t mPosition = 0;
    int32_t mFill = 0;
    // True while the buffer holds output not yet written (from 0 to mPosition).
    bool mOutput = false;
};
