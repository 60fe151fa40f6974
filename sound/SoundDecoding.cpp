/*
 * Turns the encoded sound of a title into PCM waves. SetSoundVersionFormat first labels a wave
 * with the format of its sound version; DecodeToPcm then picks the block decoder or the headerless
 * one by the format tag. Both end in ImaNibbleStep, which turns one 4-bit code into one sample and
 * adapts the step size as it goes. Since each sample builds on the one before, codes must be
 * decoded in order with one AdpcmState, which the block decoder renews from each block header and
 * the headerless one keeps for the whole stream.
 */
#include "sound/SoundDecoding.h"

#include <algorithm>
#include <new>
#include <vector>

const int16_t kImaStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Codes 0 to 3 shrink the step for quiet passages and 4 to 7 enlarge it. The halves are equal
// because bit 8 is only the sign of the change.
const int8_t kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {

struct VersionFormat {
    int version;
    WORD tag;
    DWORD rate;
    DWORD average;
    WORD blockAlign;
    // For the program's own ADPCM this is the width of the decoded samples, which DecodeOwn goes
    // by; for IMA ADPCM it is the width of a code.
    WORD bits;
    WORD extra;
    int32_t sign;
};

const VersionFormat kVersions[] = {
    {301, WAVE_FORMAT_PCM, 22050, 22050, 1, 8, 0, CWave::kSigned},
    {401, WAVE_FORMAT_OWN_ADPCM, 22050, 11000, 1, 8, 0, CWave::kUnsigned},
    {501, WAVE_FORMAT_OWN_ADPCM, 22050, 11000, 2, 16, 0, CWave::kSigned},
    {601, WAVE_FORMAT_IMA_ADPCM, 22050, 11000, 512, 4, 2, CWave::kSigned},
    {602, WAVE_FORMAT_IMA_ADPCM, 11025, 5500, 512, 4, 2, CWave::kSigned},
};

// Writes the low byte first, whatever the byte order of the machine.
void Put16(BYTE* p, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<BYTE>(u);
    p[1] = static_cast<BYTE>(u >> 8);
}

// Samples of a whole IMA ADPCM block (one channel): the header's sample and two per code byte.
int ImaBlockSamples(int blockAlign) { return 2 * blockAlign - 7; }

// Samples of a final partial block: the header's sample and eight per whole 4-byte group after
// it, as other readers decode it; below the 4-byte header it holds nothing.
int ImaPartialBlockSamples(int bytes)
{
    if (bytes < 4)
        return 0;
    // The division drops an incomplete group: 15 bytes give 1 + 2 * 8 = 17 samples, the same as 12
    // bytes.
    return 1 + (bytes - 4) / 4 * 8;
}

std::unique_ptr<CWave> DecodeIma(const CWave& source)
{
    const WAVEFORMATEX& in = source.GetFormat();
    const int blockAlign = in.nBlockAlign;
    // The decoder reads one channel of 4-bit codes; a block holds the 4-byte header at least.
    if (in.nChannels != 1 || in.wBitsPerSample != 4 || blockAlign < 4 || !source.GetData() || source.GetSize() < 0)
        return nullptr;
    const int blocks = source.GetSize() / blockAlign;
    const int tailBytes = source.GetSize() % blockAlign;
    // A block of 512 bytes gives 1017 samples: one from the header and two from each of the other
    // 508 bytes.
    const int perBlock = ImaBlockSamples(blockAlign);
    const int64_t outSamples = static_cast<int64_t>(blocks) * perBlock + ImaPartialBlockSamples(tailBytes);
    // WaveAlloc takes a signed 32-bit byte count, so the size is worked out in 64 bits and checked
    // before the cast.
    if (outSamples * 2 > 0x7FFFFFFF)
        return nullptr;
    auto out = std::make_unique<CWave>();
    if (!out->WaveAlloc(static_cast<LONG>(outSamples * 2)))
        return nullptr;
    out->SetFormat(MakePcmFormat(in.nSamplesPerSec, 16));
    auto* samples = reinterpret_cast<BYTE*>(out->GetData());
    std::vector<int16_t> block(static_cast<size_t>(perBlock));
    int written = 0;
    const BYTE* src = source.GetData();
    // The pass after the last whole block handles the partial one. That one always holds fewer
    // samples than a whole block, so the buffer fits both.
    for (int b = 0; b <= blocks; ++b) {
        const int n = b < blocks ? perBlock : ImaPartialBlockSamples(tailBytes);
        if (n == 0)
            break;
        const BYTE* p = src + static_cast<ptrdiff_t>(b) * blockAlign;
        // Each block starts afresh from its header, so damage in one block does not spread to the
        // next.
        AdpcmState state;
        state.predictor = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        // A step index beyond the table is clamped, as the reference decoders do.
        state.index = static_cast<uint8_t>(std::min<int>(p[2], 88));
        block[0] = state.predictor;
        // n - 1 is even for whole and partial blocks, so the capacity is exactly the two samples
        // per byte that the space check asks for.
        DecodeImaNibbles(p + 4, (n - 1) / 2, block.data() + 1, n - 1, state);
        for (int i = 0; i < n; ++i)
            Put16(samples + 2 * static_cast<ptrdiff_t>(written + i), block[static_cast<size_t>(i)]);
        written += n;
    }
    out->SetFilled(written);
    out->SetSignState(source.GetSignState());
    return out;
}

std::unique_ptr<CWave> DecodeOwn(const CWave& source)
{
    const WAVEFORMATEX& in = source.GetFormat();
    const int bits = in.wBitsPerSample;
    // The stream is one channel without headers.
    if (in.nChannels != 1 || (bits != 8 && bits != 16) || !source.GetData() || source.GetSize() < 0 ||
        source.GetSize() > 0x1FFFFFFF)
        return nullptr;
    const int bytes = source.GetSize();
    auto out = std::make_unique<CWave>();
    if (!out->WaveAlloc(bytes * (bits == 8 ? 2 : 4)))
        return nullptr;
    out->SetFormat(MakePcmFormat(in.nSamplesPerSec, static_cast<WORD>(bits)));
    AdpcmState state;
    // The stream has no header to give a first sample, so decoding starts at silence: 128 for
    // unsigned samples, 0 for signed ones.
    state.predictor = source.GetSignState() == CWave::kUnsigned ? 128 : 0;
    int written = 0;
    if (bits == 8) {
        written = DecodeOwnAdpcm8(source.GetData(), bytes, out->GetData(), bytes * 2, state);
    } else {
        std::vector<int16_t> pcm(static_cast<size_t>(bytes) * 2);
        written = DecodeOwnAdpcm16(source.GetData(), bytes, pcm.data(), bytes * 2, state);
        for (int i = 0; i < written; ++i)
            Put16(out->GetData() + 2 * static_cast<ptrdiff_t>(i), pcm[static_cast<size_t>(i)]);
    }
    // The count is in samples, not bytes, for both widths.
    out->SetFilled(written);
    out->SetSignState(source.GetSignState());
    return out;
}

}  // namespace

void SetSoundVersionFormat(int version, CWave& wave)
{
    for (const VersionFormat& v : kVersions) {
        if (v.version != version)
            continue;
        WAVEFORMATEX f;
        f.wFormatTag = v.tag;
        f.nChannels = 1;
        f.nSamplesPerSec = v.rate;
        f.nAvgBytesPerSec = v.average;
        f.nBlockAlign = v.blockAlign;
        f.wBitsPerSample = v.bits;
        f.cbSize = v.extra;
        wave.SetFormat(f);
        wave.SetSignState(v.sign);
        return;
    }
}

int ImaNibbleStep(int code, AdpcmState& state, int lo, int hi)
{
    // The step is read before the index adapts: a code is scaled by the step its predecessors
    // left, and its own effect on the index counts from the next code on.
    const int step = kImaStepTable[std::min<int>(state.index, 88)];
    state.index = static_cast<uint8_t>(std::clamp(state.index + kImaIndexTable[code & 15], 0, 88));
    // The change is step/8, plus step, step/2 and step/4 for bits 4, 2 and 1. With predictor 100
    // and index 10 the step is 19; code 5 adds 2 + 19 + 4 = 25, giving 125 and index 14.
    int d = step >> 3;
    if (code & 4)
        d += step;
    if (code & 2)
        d += step >> 1;
    if (code & 1)
        d += step >> 2;
    int p = state.predictor;
    p = (code & 8) ? p - d : p + d;
    // Clamping keeps a loud passage from wrapping round to the other sign. The limits must lie
    // within 16 bits, as the state stores the result in that width.
    p = std::clamp(p, lo, hi);
    state.predictor = static_cast<int16_t>(p);
    return p;
}

bool CheckDecodeSpace(int inputCount, int capacity)
{
    // Compared in 64 bits, as doubling a large input count would overflow an int.
    return inputCount >= 0 && static_cast<int64_t>(capacity) >= 2 * static_cast<int64_t>(inputCount);
}

int DecodeOwnAdpcm16(const BYTE* input, int inputCount, int16_t* output, int capacity, AdpcmState& state)
{
    if (!CheckDecodeSpace(inputCount, capacity))
        return 0;
    int n = 0;
    for (int i = 0; i < inputCount; ++i) {
        // The high half of the byte comes first here, unlike in IMA blocks. From a fresh state
        // byte 0x70 gives 11 and then 13; the other order would give 0 and 11.
        output[n++] = static_cast<int16_t>(ImaNibbleStep(input[i] >> 4, state, -32768, 32767));
        output[n++] = static_cast<int16_t>(ImaNibbleStep(input[i] & 15, state, -32768, 32767));
    }
    return n;
}

int DecodeOwnAdpcm8(const BYTE* input, int inputCount, BYTE* output, int capacity, AdpcmState& state)
{
    if (!CheckDecodeSpace(inputCount, capacity))
        return 0;
    int n = 0;
    for (int i = 0; i < inputCount; ++i) {
        // The predictor itself stays within 0 to 255, so the cast to a byte loses nothing.
        output[n++] = static_cast<BYTE>(ImaNibbleStep(input[i] >> 4, state, 0, 255));
        output[n++] = static_cast<BYTE>(ImaNibbleStep(input[i] & 15, state, 0, 255));
    }
    return n;
}

int DecodeImaNibbles(const BYTE* input, int inputCount, int16_t* output, int capacity, AdpcmState& state)
{
    if (!CheckDecodeSpace(inputCount, capacity))
        return 0;
    int n = 0;
    for (int i = 0; i < inputCount; ++i) {
        // IMA blocks hold the earlier sample in the low half of the byte.
        output[n++] = static_cast<int16_t>(ImaNibbleStep(input[i] & 15, state, -32768, 32767));
        output[n++] = static_cast<int16_t>(ImaNibbleStep(input[i] >> 4, state, -32768, 32767));
    }
    return n;
}

std::unique_ptr<CWave> DecodeToPcm(CWave& wave, WORD targetTag)
{
    const WORD tag = wave.GetFormat().wFormatTag;
    if (tag == targetTag || targetTag != WAVE_FORMAT_PCM)
        return nullptr;
    // The decoders allocate with make_unique and vectors, which throw; here that becomes the same
    // empty result as a format that cannot be decoded.
    try {
        if (tag == WAVE_FORMAT_IMA_ADPCM)
            return DecodeIma(wave);
        if (tag == WAVE_FORMAT_OWN_ADPCM)
            return DecodeOwn(wave);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return nullptr;
}
