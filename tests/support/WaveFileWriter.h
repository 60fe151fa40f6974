// A PCM WAVE file of given samples, for tests whose microphone records from a file: the virtual
// sound device reads it (MERIDIAN_AUDIO_INPUT, VirtualAudioDevice::SetInputFile).
#pragma once

#include "platform/audio/WaveFormat.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// The 44-byte header of the format, then the bytes; little-endian throughout.
inline void WriteWaveFile(const std::string& path, const WAVEFORMATEX& format, const std::vector<BYTE>& data)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char bytes[2] = {char(v), char(v >> 8)};
        out.write(bytes, 2);
    };
    out.write("RIFF", 4);
    u32(static_cast<uint32_t>(36 + data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(format.wFormatTag);
    u16(format.nChannels);
    u32(format.nSamplesPerSec);
    u32(format.nAvgBytesPerSec);
    u16(format.nBlockAlign);
    u16(format.wBitsPerSample);
    out.write("data", 4);
    u32(static_cast<uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace testsupport
