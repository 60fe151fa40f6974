// The wave format record (platform/audio/WaveFormat.h) and the comparison the sound code uses.
#pragma once

#include "platform/audio/WaveFormat.h"

// True when the two formats agree in tag, channels, rate, average rate, block align and bits
// (the extra size is not compared).
inline bool SameWaveFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
           a.wBitsPerSample == b.wBitsPerSample;
}
