#include "sound/RiffFile.h"

namespace {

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

RiffWriter::~RiffWriter() { Close(); }

bool RiffWriter::Create(const std::string& path)
{
    Close();
    m_file = std::fopen(path.c_str(), "wb");
    return m_file != nullptr;
}

bool RiffWriter::Close()
{
    if (!m_file)
        return true;
    const bool ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
}

bool RiffWriter::CreateChunk(RiffChunk& chunk, uint32_t id, uint32_t size, uint32_t formType)
{
    if (!m_file)
        return false;
    const long at = std::ftell(m_file);
    if (at < 0)
        return false;
    uint8_t head[12];
    PutLe32(head, id);
    PutLe32(head + 4, size);
    size_t n = 8;
    if (id == kRiff) {
        PutLe32(head + 8, formType);
        n = 12;
    }
    if (std::fwrite(head, 1, n, m_file) != n)
        return false;
    chunk.id = id;
    chunk.size = size;
    chunk.formType = formType;
    chunk.dataOffset = static_cast<uint64_t>(at) + 8;
    return true;
}

bool RiffWriter::Write(const void* data, size_t bytes)
{
    if (!m_file)
        return false;
    return bytes == 0 || std::fwrite(data, 1, bytes, m_file) == bytes;
}

bool RiffWriter::Ascend(RiffChunk& chunk)
{
    if (!m_file)
        return false;
    const long at = std::ftell(m_file);
    if (at < 0 || static_cast<uint64_t>(at) < chunk.dataOffset)
        return false;
    uint64_t written = static_cast<uint64_t>(at) - chunk.dataOffset;
    if (written & 1u) {
        const uint8_t pad = 0;
        if (std::fwrite(&pad, 1, 1, m_file) != 1)
            return false;
    }
    if (written > UINT32_MAX)
        return false;
    if (written != chunk.size) {
        uint8_t size[4];
        PutLe32(size, static_cast<uint32_t>(written));
        const long end = std::ftell(m_file);
        if (std::fseek(m_file, static_cast<long>(chunk.dataOffset - 4), SEEK_SET) != 0 ||
            std::fwrite(size, 1, 4, m_file) != 4 || std::fseek(m_file, end, SEEK_SET) != 0)
            return false;
        chunk.size = static_cast<uint32_t>(written);
    }
    return true;
}
