/*
 * Reads and writes RIFF chunk files. The reader finds chunks by absolute file offset, while the
 * writer appends and keeps its place in m_offset. To write, call Create, then CreateChunk, Write
 * and Ascend for the chunks, inner ones ascending before the chunk that holds them, and finish
 * with Commit; Abandon drops the file instead.
 */
#include "sound/RiffFile.h"

#include "platform/fs/AtomicFile.h"

#include <unistd.h>

namespace {

// Built from shifts, so the result does not depend on the host's byte order: bytes 10 01 00 00
// (hex) give 0x110, or 272.
uint32_t GetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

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
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    if (std::fseek(m_file, 0, SEEK_END) != 0) {
        Close();
        return false;
    }
    const long size = std::ftell(m_file);
    if (size < 0 || std::fseek(m_file, 0, SEEK_SET) != 0) {
        Close();
        return false;
    }
    m_fileSize = static_cast<uint64_t>(size);
    return true;
}

void RiffReader::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_fileSize = 0;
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
    // The 8 header bytes must fit inside the parent; a header that ends exactly at the parent's
    // end still passes, as an empty last chunk does.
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
    // An offset equal to the file size is accepted; a read from there returns 0 bytes.
    if (!m_file || offset > m_fileSize)
        return false;
    return std::fseek(m_file, static_cast<long>(offset), SEEK_SET) == 0;
}

size_t RiffReader::Read(void* buffer, size_t bytes)
{
    if (!m_file)
        return 0;
    return std::fread(buffer, 1, bytes, m_file);
}

RiffWriter::RiffWriter() = default;

RiffWriter::~RiffWriter() = default;

bool RiffWriter::Create(const std::string& path)
{
    Abandon();
    m_file = std::make_unique<platform::AtomicFile>(path);
    if (m_file->IsOpen())
        return true;
    m_file.reset();
    return false;
}

bool RiffWriter::Commit()
{
    if (!m_file)
        return false;
    const bool committed = m_file->Commit();
    // Released whether or not the commit worked, so further writing needs a new Create.
    m_file.reset();
    m_offset = 0;
    return committed;
}

void RiffWriter::Abandon()
{
    m_file.reset();
    m_offset = 0;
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
    // Taken before Write moves m_offset. A RIFF chunk at 0 gets dataOffset 8 although 12 bytes are
    // written, so its form type counts towards its size, as in the reader.
    const uint64_t at = m_offset;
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
    if (!m_file)
        return false;
    if (bytes == 0)
        return true;
    if (!m_file->Write(data, bytes))
        return false;
    m_offset += bytes;
    return true;
}

bool RiffWriter::Ascend(RiffChunk& chunk)
{
    if (!m_file || m_offset < chunk.dataOffset)
        return false;
    const uint64_t written = m_offset - chunk.dataOffset;
    // Chunks are padded to an even length. The pad is left out of this chunk's size but moves
    // m_offset, so the enclosing chunk counts it: 5 data bytes give size 5 and take up 6.
    if (written & 1u) {
        const uint8_t pad = 0;
        if (!Write(&pad, 1))
            return false;
    }
    if (written > UINT32_MAX)
        return false;
    // A size given correctly to CreateChunk needs no patch. Otherwise the field, the 4 bytes just
    // before the data, gets the real length.
    if (written != chunk.size) {
        // The size field is rewritten in place; the file's end stays where the data left it.
        uint8_t size[4];
        PutLe32(size, static_cast<uint32_t>(written));
        if (::pwrite(m_file->Fd(), size, 4, static_cast<off_t>(chunk.dataOffset - 4)) != 4)
            return false;
        chunk.size = static_cast<uint32_t>(written);
    }
    return true;
}
