// The sound versions of a title's sound and their decoding into PCM waves: 301 is 8-bit PCM,
// 401 and 501 the program's own ADPCM (8-bit and 16-bit output), 601 and 602 IMA ADPCM blocks.
#pragma once

#include "sound/CWave.h"

#include <cstdint>
#include <memory>

// Running state of one ADPCM decoder.
struct AdpcmState {
    int16_t predictor = 0;
    uint8_t index = 0;  // 0 .. 88
};

// Gives the wave the format and sign state of a sound version; other versions change nothing.
void SetSoundVersionFormat(int version, CWave& wave);

// Decodes an IMA ADPCM (tag 17) or own ADPCM (tag 0x5156) wave into a new PCM wave. Empty when
// the wave already has the target tag, the pair is not one of those two, the format cannot be
// decoded (both codes are read as one channel; IMA as 4-bit codes) or memory runs out. A final
// partial IMA block gives the samples of its whole 4-byte groups.
std::unique_ptr<CWave> DecodeToPcm(CWave& wave, WORD targetTag);

// The IMA ADPCM tables.
extern const int16_t kImaStepTable[89];
extern const int8_t kImaIndexTable[16];

// One 4-bit code through the decoder: adapts predictor and index and returns the new predictor,
// clamped to lo .. hi.
int ImaNibbleStep(int code, AdpcmState& state, int lo, int hi);

// Checks that `capacity` output samples hold two samples per input byte.
bool CheckDecodeSpace(int inputCount, int capacity);

// Each decoder writes two samples per input byte and returns the number written (0 when the
// space check fails); the state carries the final predictor and index.
int DecodeOwnAdpcm16(const BYTE* input, int inputCount, int16_t* output, int capacity, AdpcmState& state);
int DecodeOwnAdpcm8(const BYTE* input, int inputCount, BYTE* output, int capacity, AdpcmState& state);
int DecodeImaNibbles(const BYTE* input, int inputCount, int16_t* output, int capacity, AdpcmState& state);
