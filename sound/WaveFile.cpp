/*
 * Moves sound between CWave objects and RIFF WAVE files. Reading lets ReadWaveFileData parse the
 * file into a plain record, then builds the wave from it. Writing nests a format chunk and a data
 * chunk inside one RIFF chunk, each closed before the next begins. A failed write step throws a
 * WaveFileError, caught in the same method, so one handler drops the file and keeps the text in
 * mError.
 */
#include "sound/WaveFile.h"

#include "platform/audio/RiffFile.h"
#include "platform/audio/WaveData.h"

#include <cstring>

namespace {

const uint32_t kWave = MakeFourCC('W', 'A', 'V', 'E');
const uint32_t kFmt = MakeFourCC('f', 'm', 't', ' ');
const uint32_t kData = MakeFourCC('d', 'a', 't', 'a');

// Shifts fix the byte order whatever the host's: 0x1234 is stored as 34 12.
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

struct WaveFileError {
    const char* text;
};

}  // namespace

void WaveFile::SetError(const char* text)
{
    // strncpy leaves no terminator when the text fills the 63 bytes, so the next line sets one;
    // longer texts are cut.
    std::strncpy(mError, text ? text : "", sizeof mError - 1);
    mError[sizeof mError - 1] = '\0';
}

std::unique_ptr<CWave> WaveFile::ReadWave(const std::string& path)
{
    Reset();
    WaveFileData data;
    if (const char* error = ReadWaveFileData(path, data)) {
        SetError(error);
        return nullptr;
    }
    auto wave = std::make_unique<CWave>();
    wave->SetFormat(data.format);
    wave->AttachBuffer(std::move(data.samples));
    wave->SetSize(data.bytes);
    // Integer division drops an incomplete last sample: 2001 bytes at 2 per sample give 1000.
    wave->SetSampleCount(data.bytes / wave->BytesPerSample());
    wave->SetSignState(data.format.wBitsPerSample == 8 ? CWave::kUnsigned : CWave::kSigned);
    wave->SetStartMark(0);
    // The end mark is inclusive, 999 for 1000 samples; an empty wave gets 0 rather than -1.
    wave->SetEndMark(wave->GetSampleCount() > 0 ? wave->GetSampleCount() - 1 : 0);
    return wave;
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

        // This changes the caller's wave, and a later failure here does not undo it.
        wave.ToUnsigned();
        // Widened before multiplying, so a large count cannot overflow int.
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
