#include "platform/audio/WaveData.h"

#include "platform/audio/RiffFile.h"

#include <new>

namespace {

const uint32_t kWave = MakeFourCC('W', 'A', 'V', 'E');
const uint32_t kFmt = MakeFourCC('f', 'm', 't', ' ');
const uint32_t kData = MakeFourCC('d', 'a', 't', 'a');

uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The format record from the (zero-padded) first 18 bytes of a "fmt " chunk.
WAVEFORMATEX ParseFormat(const uint8_t* b)
{
    WAVEFORMATEX f;
    f.wFormatTag = GetLe16(b);
    f.nChannels = GetLe16(b + 2);
    f.nSamplesPerSec = GetLe32(b + 4);
    f.nAvgBytesPerSec = GetLe32(b + 8);
    f.nBlockAlign = GetLe16(b + 12);
    f.wBitsPerSample = GetLe16(b + 14);
    f.cbSize = GetLe16(b + 16);
    return f;
}

struct WaveDataError {
    const char* text;
};

// Any other format would be read as something it is not.
void CheckFormatIsKept(const WAVEFORMATEX& f)
{
    if (f.wFormatTag != WAVE_FORMAT_PCM)
        throw WaveDataError{"Unsupported format tag"};
    if (f.nChannels != 1)
        throw WaveDataError{"Unsupported channel count"};
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)
        throw WaveDataError{"Unsupported sample size"};
    // Both divide: the sound's length in time and the position of a sample.
    if (f.nSamplesPerSec == 0)
        throw WaveDataError{"Unsupported sample rate"};
    if (f.nBlockAlign == 0)
        throw WaveDataError{"Unsupported block align"};
}

void ReadInto(RiffReader& file, const std::string& path, WaveFileData& out)
{
    if (!file.Open(path))
        throw WaveDataError{"Cannot open file"};
    RiffChunk riff;
    if (!file.ReadRiffHeader(riff, kWave))
        throw WaveDataError{"Not a valid wave file"};
    if (riff.End() > file.FileSize())
        throw WaveDataError{"Invalid file chunk size"};

    bool haveFormat = false;
    RiffChunk chunk;
    // The first sub-chunk follows the form type.
    for (uint64_t at = riff.dataOffset + 4; file.ReadChunkHeader(riff, at, chunk); at = RiffReader::NextOffset(chunk)) {
        if (chunk.End() > riff.End())
            throw WaveDataError{"Invalid file chunk size"};
        if (chunk.id == kFmt) {
            uint8_t record[kWaveFormatBytes] = {};
            const size_t want = chunk.size < sizeof record ? chunk.size : sizeof record;
            if (!file.Seek(chunk.dataOffset) || file.Read(record, want) != want)
                throw WaveDataError{"Cannot read format information"};
            out.format = ParseFormat(record);
            haveFormat = true;
            continue;
        }
        if (chunk.id != kData)
            continue;
        // Samples without a known width cannot be counted.
        if (!haveFormat)
            throw WaveDataError{"No format information before data"};
        CheckFormatIsKept(out.format);
        if (chunk.size > 0x7FFFFFFFu)
            throw WaveDataError{"Invalid file chunk size"};
        if (!file.Seek(chunk.dataOffset))
            throw WaveDataError{"Cannot seek in file"};
        std::unique_ptr<BYTE[]> samples(new (std::nothrow) BYTE[chunk.size > 0 ? chunk.size : 1]);
        if (!samples || file.Read(samples.get(), chunk.size) != chunk.size)
            throw WaveDataError{"Cannot read data"};
        out.samples = std::move(samples);
        out.bytes = static_cast<LONG>(chunk.size);
        // The first data chunk is the sound, as other readers take it; nothing after it (a second
        // data chunk, a later format) changes it.
        return;
    }
    throw WaveDataError{"No data chunk"};
}

}  // namespace

const char* ReadWaveFileData(const std::string& path, WaveFileData& out)
{
    out = WaveFileData{};
    RiffReader file;
    try {
        ReadInto(file, path, out);
        return nullptr;
    } catch (const WaveDataError& e) {
        out = WaveFileData{};
        return e.text;
    }
}
