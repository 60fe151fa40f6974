/*
 * Reads and writes chunked RIFF files. The reader measures the file when it opens it, then seeks
 * and reads headers at offsets the caller walks through. The writer appends through an atomic file
 * and counts the bytes in mOffset, from which chunk positions and final sizes are worked out. Its
 * calls run Create, then CreateChunk, Write and Ascend for each chunk, then Commit; nested chunks
 * are ended innermost first, so that the outer size takes in the inner pad byte.
 */
#include "platform/audio/RiffFile.h"

#include "platform/fs/AtomicFile.h"

#include <unistd.h>

namespace {

void PutLe32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

const uint32_t kRiff = MakeFourCC('R', 'I', 'F', 'F');

}  // namespace

RiffReader::~RiffReader() { Close(); }

bool RiffReader::Open(const std::string& path)
{
    Close();
    mFile = std::fopen(path.c_str(), "rb");
    if (!mFile)
        return false;
    // The length is found by seeking to the end; Seek later uses it as its limit.
    if (std::fseek(mFile, 0, SEEK_END) != 0) {
        Close();
        return false;
    }
    const long size = std::ftell(mFile);
    if (size < 0 || std::fseek(mFile, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    mFileSize = static_cast<uint64_t>(size);
    return true;
}

void RiffReader::Close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
    mFileSize = 0;
}

bool RiffReader::ReadRiffHeader(RiffChunk& riff, uint32_t formType)
{
    uint8_t head[12];
    if (!Seek(0) || Read(head, sizeof head) != sizeof head)
        return false;
    if (GetLe32(head) != kRiff || GetLe32(head + 8) != formType)
        return false;
    riff.id = kRiff;
    riff.size = GetLe32(head + 4);
    riff.formType = formType;
    // The form type counts as the first four bytes of the RIFF chunk's data.
    riff.dataOffset = 8;
    return true;
}

bool RiffReader::ReadChunkHeader(const RiffChunk& parent, uint64_t offset, RiffChunk& chunk)
{
    // The whole 8-byte header must fit: in a parent that ends at 44, a header at 36 is accepted
    // and one at 37 is not.
    if (offset + 8 > parent.End())
        return false;
    uint8_t head[8];
    if (!Seek(offset) || Read(head, sizeof head) != sizeof head)
        return false;
    chunk.id = GetLe32(head);
    chunk.size = GetLe32(head + 4);
    chunk.formType = 0;
    chunk.dataOffset = offset + 8;
    return true;
}

bool RiffReader::Seek(uint64_t offset)
{
    // An offset equal to the file size is allowed; a read from there returns 0 bytes.
    if (!mFile || offset > mFileSize)
        return false;
    return std::fseek(mFile, static_cast<long>(offset), SEEK_SET) == 0;
}

size_t RiffReader::Read(void* buffer, size_t bytes)
{
    if (!mFile)
        return 0;
    return std::fread(buffer, 1, bytes, mFile);
}

RiffWriter::RiffWriter() = default;

// Defined here, where AtomicFile is a complete type, as the unique_ptr needs to delete it.
RiffWriter::~RiffWriter() = default;

bool RiffWriter::Create(const std::string& path)
{
    Abandon();
    mFile = std::make_unique<platform::AtomicFile>(path);
    if (mFile->IsOpen())
        return true;
    mFile.reset();
    return false;
}

bool RiffWriter::Commit()
{
    if (!mFile)
        return false;
    const bool committed = mFile->Commit();
    // The file is let go even when the commit failed, so further writing needs a new Create.
    mFile.reset();
    mOffset = 0;
    return committed;
}

void RiffWriter::Abandon()
{
    mFile.reset();
    mOffset = 0;
}

bool RiffWriter::CreateChunk(RiffChunk& chunk, uint32_t id, uint32_t size, uint32_t formType)
{
    uint8_t head[12];
    PutLe32(head, id);
    PutLe32(head + 4, size);
    size_t n = 8;
    if (id == kRiff) {
        PutLe32(head + 8, formType);
        n = 12;
    }
    // Taken before Write moves mOffset on. Data starts 8 bytes later even for a RIFF chunk, whose
    // form type is counted as data.
    const uint64_t at = mOffset;
    if (!Write(head, n))
        return false;
    chunk.id = id;
    chunk.size = size;
    chunk.formType = formType;
    chunk.dataOffset = at + 8;
    return true;
}

bool RiffWriter::Write(const void* data, size_t bytes)
{
    if (!mFile)
        return false;
    if (bytes == 0)
        return true;
    if (!mFile->Write(data, bytes))
        return false;
    mOffset += bytes;
    return true;
}

bool RiffWriter::Ascend(RiffChunk& chunk)
{
    if (!mFile || mOffset < chunk.dataOffset)
        return false;
    // Counted before the pad byte is written, so 5 data bytes give a size of 5 while the file
    // grows by 6.
    const uint64_t written = mOffset - chunk.dataOffset;
    if (written & 1u) {
        const uint8_t pad = 0;
        if (!Write(&pad, 1))
            return false;
    }
    if (written > UINT32_MAX)
        return false;
    if (written != chunk.size) {
        // The size field is rewritten in place; the file's end stays where the data left it.
        uint8_t size[4];
        PutLe32(size, static_cast<uint32_t>(written));
        // The size field is the 4 bytes just before the data: for a chunk header at 12, data
        // starts at 20 and the size is at 16.
        if (::pwrite(mFile->Fd(), size, 4, static_cast<off_t>(chunk.dataOffset - 4)) != 4)
            return false;
        chunk.size = static_cast<uint32_t>(written);
    }
    return true;
}
