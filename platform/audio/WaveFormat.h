// The wave format record of every sound in the program, with the Windows field widths and meaning.
// It crosses files only through the WAVE file reader and writer and the sound decoders, which
// write it field by field.
#pragma once

#include "platform/windef.h"

struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
    constexpr bool operator==(const WAVEFORMATEX&) const = default;
};

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_IMA_ADPCM = 17;
// The program's own ADPCM: marks an encoded wave of sound version 401 or 501 in memory.
constexpr WORD WAVE_FORMAT_OWN_ADPCM = 0x5156;

// Bytes of the format record as stored in a WAVE file or compared between waves.
constexpr int kWaveFormatBytes = 18;

// A one-channel PCM format of the given rate and sample width.
inline WAVEFORMATEX MakePcmFormat(DWORD rate, WORD bits)
{
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<WORD>(bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = bits;
    f.cbSize = 0;
    return f;
}
