#include "sound/WaveFile.h"

#include "sound/RiffFile.h"

#include <cstring>

namespace {

const uint32_t kWave = MakeFourCC('W', 'A', 'V', 'E');
const uint32_t kFmt = MakeFourCC('f', 'm', 't', ' ');
const uint32_t kData = MakeFourCC('d', 'a', 't', 'a');

uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t GetLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, static_cast<uint16_t>(v));
    PutLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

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

struct WaveFileError {
    const char* text;
};

// The program keeps one-channel PCM of 8 or 16 bits (what it records, plays, draws and analyses);
// any other format would be read as something it is not.
void CheckFormatIsKept(const WAVEFORMATEX& f)
{
    if (f.wFormatTag != WAVE_FORMAT_PCM)
        throw WaveFileError{"Unsupported format tag"};
    if (f.nChannels != 1)
        throw WaveFileError{"Unsupported channel count"};
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)
        throw WaveFileError{"Unsupported sample size"};
}

}  // namespace

void WaveFile::SetError(const char* text)
{
    std::strncpy(mError, text ? text : "", sizeof mError - 1);
    mError[sizeof mError - 1] = '\0';
}

std::unique_ptr<CWave> WaveFile::ReadWave(const std::string& path)
{
    Reset();
    RiffReader file;
    try {
        if (!file.Open(path))
            throw WaveFileError{"Cannot open file"};
        RiffChunk riff;
        if (!file.ReadRiffHeader(riff, kWave))
            throw WaveFileError{"Not a valid wave file"};
        if (riff.End() > file.FileSize())
            throw WaveFileError{"Invalid file chunk size"};

        auto wave = std::make_unique<CWave>();
        bool haveFormat = false;
        bool haveData = false;
        RiffChunk chunk;
        // The first sub-chunk follows the form type.
        for (uint64_t at = riff.dataOffset + 4; file.ReadChunkHeader(riff, at, chunk);
             at = RiffReader::NextOffset(chunk)) {
            if (chunk.End() > riff.End())
                throw WaveFileError{"Invalid file chunk size"};
            if (chunk.id == kFmt) {
                uint8_t record[kWaveFormatBytes] = {};
                const size_t want = chunk.size < sizeof record ? chunk.size : sizeof record;
                if (!file.Seek(chunk.dataOffset) || file.Read(record, want) != want)
                    throw WaveFileError{"Cannot read format information"};
                wave->SetFormat(ParseFormat(record));
                haveFormat = true;
            } else if (chunk.id == kData) {
                // Samples without a known width cannot be counted.
                if (!haveFormat)
                    throw WaveFileError{"No format information before data"};
                CheckFormatIsKept(wave->GetFormat());
                const int bytesPerSample = wave->GetFormat().wBitsPerSample / 8;
                if (chunk.size > 0x7FFFFFFFu)
                    throw WaveFileError{"Invalid file chunk size"};
                if (!file.Seek(chunk.dataOffset))
                    throw WaveFileError{"Cannot seek in file"};
                const LONG bytes = static_cast<LONG>(chunk.size);
                if (!wave->WaveAlloc(bytes) || file.Read(wave->GetData(), chunk.size) != chunk.size) {
                    wave->WaveFree();
                    throw WaveFileError{"Cannot read data"};
                }
                wave->SetSampleCount(bytes / bytesPerSample);
                haveData = true;
                // The first data chunk is the sound, as other readers take it; nothing after it
                // (a second data chunk, a later format) changes it.
                break;
            }
        }
        file.Close();
        if (!haveData)
            throw WaveFileError{"No data chunk"};
        wave->SetSignState(wave->GetFormat().wBitsPerSample == 8 ? CWave::kUnsigned : CWave::kSigned);
        wave->SetStartMark(0);
        wave->SetEndMark(wave->GetSampleCount() > 0 ? wave->GetSampleCount() - 1 : 0);
        return wave;
    } catch (const WaveFileError& e) {
        file.Close();
        SetError(e.text);
        return nullptr;
    }
}

bool WaveFile::WriteWave(CWave& wave, const std::string& path)
{
    Reset();
    RiffWriter file;
    try {
        if (!file.Create(path))
            throw WaveFileError{"Cannot open file"};
        RiffChunk riff;
        if (!file.CreateChunk(riff, MakeFourCC('R', 'I', 'F', 'F'), 0, kWave))
            throw WaveFileError{"Cannot Create WAVE chunk"};

        RiffChunk fmt;
        if (!file.CreateChunk(fmt, kFmt, 16))
            throw WaveFileError{"Cannot create fmt chunk"};
        const WAVEFORMATEX& f = wave.GetFormat();
        uint8_t record[16];
        PutLe16(record, f.wFormatTag);
        PutLe16(record + 2, f.nChannels);
        PutLe32(record + 4, f.nSamplesPerSec);
        PutLe32(record + 8, f.nAvgBytesPerSec);
        PutLe16(record + 12, f.nBlockAlign);
        PutLe16(record + 14, f.wBitsPerSample);
        if (!file.Write(record, sizeof record))
            throw WaveFileError{"Cannot write fmt chunk"};
        if (!file.Ascend(fmt))
            throw WaveFileError{"Cannot ascend out of format chunk"};

        wave.ToUnsigned();
        const int64_t bytes = static_cast<int64_t>(wave.GetSampleCount()) * (f.wBitsPerSample / 8);
        RiffChunk data;
        if (bytes < 0 || !file.CreateChunk(data, kData, static_cast<uint32_t>(bytes)))
            throw WaveFileError{"Cannot create data chunk"};
        // Never write past the buffer, whatever the sample count says.
        if (bytes > 0 && (!wave.GetData() || bytes > wave.GetSize()))
            throw WaveFileError{"Cannot write data chunk"};
        if (!file.Write(wave.GetData(), static_cast<size_t>(bytes)))
            throw WaveFileError{"Cannot write data chunk"};
        if (!file.Ascend(data))
            throw WaveFileError{"Cannot ascend from data chunk"};
        if (!file.Ascend(riff) || !file.Commit())
            throw WaveFileError{"Cannot write data chunk"};
        return true;
    } catch (const WaveFileError& e) {
        // The file at the path stays as it was.
        file.Abandon();
        SetError(e.text);
        return false;
    }
}
