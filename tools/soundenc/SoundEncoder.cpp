/*
 * Turns PCM samples into sound bodies by running the decoder's own step inside the encoder.
 * EncodeWave checks the wave's format against the version, then shifts 8-bit samples or passes
 * samples on to an encoder. The encoders feed them in time order to EncodeOne, which picks a code
 * and moves the AdpcmState on. That state holds the decoder's reconstruction, so each code also
 * corrects the error left by the one before, and calls to EncodeOne must not be skipped or
 * reordered.
 */
#include "tools/soundenc/SoundEncoder.h"

#include "sound/SoundDecoding.h"

#include <algorithm>

namespace soundenc {

namespace {

// The 4-bit code that brings the decoder's predictor nearest to `target`, then the decoder step.
int EncodeOne(int target, AdpcmState& state, int lo, int hi)
{
    const int step = kImaStepTable[state.index];
    int diff = target - state.predictor;
    int code = 0;
    if (diff < 0) {
        code = 8;
        diff = -diff;
    }
    if (diff >= step) {
        code |= 4;
        diff -= step;
    }
    // The three low bits stand for a step, half a step and a quarter step, taken greedily. With
    // step 16 and a difference of 21, bit 4 leaves 5, 8 does not fit, 4 does, so the code is 5; a
    // difference of -21 gives 13.
    if (diff >= (step >> 1)) {
        code |= 2;
        diff -= step >> 1;
    }
    if (diff >= (step >> 2))
        code |= 1;
    // Advancing with the decoder's step, not with `target`, keeps both sides on the same predictor
    // and index.
    ImaNibbleStep(code, state, lo, hi);
    return code;
}

template <typename Sample>
std::vector<uint8_t> Encode(const Sample* samples, size_t count, AdpcmState state, int lo, int hi)
{
    std::vector<uint8_t> out((count + 1) / 2);
    for (size_t i = 0; i < count; i += 2) {
        const int first = samples[i];
        // An odd count repeats the last sample in the final low nibble.
        const int second = i + 1 < count ? samples[i + 1] : first;
        // The high nibble holds the earlier sample, so it has to be encoded first: both calls
        // change `state`.
        const int high = EncodeOne(first, state, lo, hi);
        const int low = EncodeOne(second, state, lo, hi);
        out[i / 2] = static_cast<uint8_t>((high << 4) | low);
    }
    return out;
}

void PutLe16(std::vector<uint8_t>& out, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

}  // namespace

std::vector<uint8_t> EncodeVersion401(const uint8_t* unsignedSamples, size_t count)
{
    AdpcmState state;
    // 128 is the middle of the 0 to 255 range, the level of silence in unsigned samples.
    state.predictor = 128;
    return Encode(unsignedSamples, count, state, 0, 255);
}

std::vector<uint8_t> EncodeVersion501(const int16_t* samples, size_t count)
{
    return Encode(samples, count, AdpcmState{}, -32768, 32767);
}

std::vector<uint8_t> EncodeImaBlocks(const int16_t* samples, size_t count, int blockAlign)
{
    std::vector<uint8_t> out;
    if (blockAlign < 8 || blockAlign % 4 != 0)
        return out;
    // A 512-byte block has 508 bytes of codes, which is 1016 codes, and so covers 1017 samples
    // with the one in its header.
    const size_t codesPerBlock = static_cast<size_t>(blockAlign - 4) * 2;
    AdpcmState state;
    for (size_t i = 0; i < count;) {
        // The predictor restarts from the exact sample, while the index is kept from the block
        // before and stored ahead of the codes it applies to.
        state.predictor = samples[i];
        PutLe16(out, samples[i]);
        out.push_back(state.index);
        out.push_back(0);
        ++i;
        // Codes in whole 4-byte groups: a decoder reads a final partial block by them.
        const size_t left = count - i;
        // With 3 samples left this gives 8 codes, or 4 bytes; with none left it gives 0 and the
        // block is a bare header. A full block's code count is a multiple of 8 too, so rounding up
        // cannot exceed it.
        const size_t codes = left >= codesPerBlock ? codesPerBlock : (left + 7) / 8 * 8;
        for (size_t k = 0; k < codes; k += 2) {
            const int first = samples[std::min(i + k, count - 1)];
            const int second = samples[std::min(i + k + 1, count - 1)];
            const int low = EncodeOne(first, state, -32768, 32767);
            const int high = EncodeOne(second, state, -32768, 32767);
            out.push_back(static_cast<uint8_t>((high << 4) | low));
        }
        // Filler codes are not samples, so the advance stops at `count`.
        i += std::min(codes, left);
    }
    return out;
}

std::vector<int16_t> Samples16(const CWave& wave)
{
    const size_t n = static_cast<size_t>(wave.SamplesHeld());
    const BYTE* data = wave.GetData();
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    return s;
}

const char* WaveNeededBy(int version)
{
    switch (version) {
    case 301:
    case 401: return "a one-channel 22050 Hz 8-bit PCM WAVE file";
    case 501:
    case 601: return "a one-channel 22050 Hz 16-bit PCM WAVE file";
    case 602: return "a one-channel 11025 Hz 16-bit PCM WAVE file";
    default: return nullptr;
    }
}

std::vector<uint8_t> EncodeWave(const CWave& wave, int version)
{
    const WAVEFORMATEX& f = wave.GetFormat();
    const DWORD rate = version == 602 ? 11025 : 22050;
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.nChannels != 1 || f.nSamplesPerSec != rate)
        return {};
    const size_t n = static_cast<size_t>(wave.SamplesHeld());
    const BYTE* data = wave.GetData();
    if (version == 301 || version == 401) {
        if (f.wBitsPerSample != 8)
            return {};
        // 301 stores signed bytes, 401 encodes unsigned ones.
        const int toSigned = wave.GetSignState() == CWave::kSigned ? 0 : 128;
        // Adding 128 modulo 256 switches between signed and unsigned. For 301 an unsigned 128
        // becomes 0; for 401 a signed 0 becomes 128; a wave already in the wanted form gets 0
        // added.
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<uint8_t>(data[i] + (version == 301 ? toSigned : 128 - toSigned));
        return version == 301 ? bytes : EncodeVersion401(bytes.data(), n);
    }
    if (f.wBitsPerSample != 16)
        return {};
    const std::vector<int16_t> s = Samples16(wave);
    if (version == 501)
        return EncodeVersion501(s.data(), n);
    if (version == 601 || version == 602)
        return EncodeImaBlocks(s.data(), n);
    return {};
}

}  // namespace soundenc
