// Encoders of the program's own ADPCM sound versions: the inverse of the decoders in
// sound/SoundDecoding.h, step for step, so that decoding an encoded body gives back the
// encoder's own reconstruction of the samples.
#pragma once

#include "sound/CWave.h"

#include <cstdint>
#include <vector>

namespace soundenc {

// Version 401: unsigned 8-bit samples (offset by 128), two per byte, high nibble first.
std::vector<uint8_t> EncodeVersion401(const uint8_t* unsignedSamples, size_t count);
// Version 501: signed 16-bit samples, two per byte, high nibble first.
std::vector<uint8_t> EncodeVersion501(const int16_t* samples, size_t count);
// Versions 601 and 602: IMA ADPCM in blocks of `blockAlign` bytes, each a 4-byte header (the
// block's first sample, the step index, 0) and codes for the samples after it, two per byte, low
// nibble first; the step index runs on from block to block. A final partial block holds whole
// 4-byte groups of codes, the last sample repeated to fill them.
std::vector<uint8_t> EncodeImaBlocks(const int16_t* samples, size_t count, int blockAlign = 512);

// The body of a sound version made from a one-channel PCM wave: 22050 Hz 8-bit for 301 and 401,
// 22050 Hz 16-bit for 501 and 601, 11025 Hz 16-bit for 602. Empty when the wave does not fit the
// version.
std::vector<uint8_t> EncodeWave(const CWave& wave, int version);

// The samples of a 16-bit wave.
std::vector<int16_t> Samples16(const CWave& wave);

// The versions EncodeWave writes, and the WAVE file each is made from ("a one-channel 22050 Hz
// 8-bit PCM WAVE file"); nullptr for any other version.
inline constexpr int kWaveVersions[] = {301, 401, 501, 601, 602};
const char* WaveNeededBy(int version);

}  // namespace soundenc
