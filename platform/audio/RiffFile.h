// Reading and writing RIFF files chunk by chunk: the program's own replacement of the system's
// multimedia file functions for WAVE files. Chunk headers are read and written little-endian,
// field by field; every size read is checked against its parent chunk and the file's length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
class AtomicFile;
}

// Four-character chunk code, first character in the low byte (as stored in the file).
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// A little-endian 32-bit number, as RIFF files store them.
inline uint32_t GetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One chunk: its id, its size (bytes of data, without the pad byte), the form type of a RIFF
// chunk, and the file offset of its data.
struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    uint64_t dataOffset = 0;
    uint64_t End() const { return dataOffset + size; }
};

class RiffReader {
public:
    RiffReader() = default;
    ~RiffReader();
    RiffReader(const RiffReader&) = delete;
    RiffReader& operator=(const RiffReader&) = delete;

    bool Open(const std::string& path);
    void Close();
    uint64_t FileSize() const { return mFileSize; }

    // Reads the RIFF header at the start of the file; false unless it is a RIFF chunk of the form.
    bool ReadRiffHeader(RiffChunk& riff, uint32_t formType);
    // Reads the header of the sub-chunk that starts at `offset`; false when no further header fits
    // into the parent.
    bool ReadChunkHeader(const RiffChunk& parent, uint64_t offset, RiffChunk& chunk);
    // Offset of the chunk that follows `chunk` (chunks are aligned on even offsets).
    static uint64_t NextOffset(const RiffChunk& chunk) { return chunk.End() + (chunk.size & 1u); }

    bool Seek(uint64_t offset);
    size_t Read(void* buffer, size_t bytes);

private:
    std::FILE* mFile = nullptr;
    uint64_t mFileSize = 0;
};

// Writes a RIFF file whole or not at all: the bytes go to a temporary file made exclusively beside
// the target, and Commit renames it over the target (a link there is replaced, not followed).
// Without Commit the target stays as it was.
class RiffWriter {
public:
    RiffWriter();
    ~RiffWriter();
    RiffWriter(const RiffWriter&) = delete;
    RiffWriter& operator=(const RiffWriter&) = delete;

    // Starts a new file for `path` (a real Linux path whose folder exists).
    bool Create(const std::string& path);
    // Puts the written file in place of the target; false when it could not be flushed or renamed.
    bool Commit();
    // Drops the file written so far; the target is left as it was.
    void Abandon();

    // Writes a chunk header (and the form type of a RIFF chunk) with the given size.
    bool CreateChunk(RiffChunk& chunk, uint32_t id, uint32_t size, uint32_t formType = 0);
    bool Write(const void* data, size_t bytes);
    // Ends a chunk: writes its pad byte when its data has odd length and, when the data written
    // differs from the size given at creation, rewrites the size field.
    bool Ascend(RiffChunk& chunk);

private:
    std::unique_ptr<platform::AtomicFile> mFile;
    uint64_t mOffset = 0;
};
