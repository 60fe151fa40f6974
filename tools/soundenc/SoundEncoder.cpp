#include "tools/soundenc/SoundEncoder.h"

#include "sound/SoundDecoding.h"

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
    if (diff >= (step >> 1)) {
        code |= 2;
        diff -= step >> 1;
    }
    if (diff >= (step >> 2))
        code |= 1;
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
        const int high = EncodeOne(first, state, lo, hi);
        const int low = EncodeOne(second, state, lo, hi);
        out[i / 2] = static_cast<uint8_t>((high << 4) | low);
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeVersion401(const uint8_t* unsignedSamples, size_t count)
{
    AdpcmState state;
    state.predictor = 128;
    return Encode(unsignedSamples, count, state, 0, 255);
}

std::vector<uint8_t> EncodeVersion501(const int16_t* samples, size_t count)
{
    return Encode(samples, count, AdpcmState{}, -32768, 32767);
}

const char* WaveNeededBy(int version)
{
    switch (version) {
    case 301:
    case 401: return "a one-channel 22050 Hz 8-bit PCM WAVE file";
    case 501: return "a one-channel 22050 Hz 16-bit PCM WAVE file";
    default: return nullptr;
    }
}

std::vector<uint8_t> EncodeWave(const CWave& wave, int version)
{
    const WAVEFORMATEX& f = wave.GetFormat();
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.nChannels != 1 || f.nSamplesPerSec != 22050)
        return {};
    const size_t n = static_cast<size_t>(wave.SamplesHeld());
    const BYTE* data = wave.GetData();
    if (version == 301 || version == 401) {
        if (f.wBitsPerSample != 8)
            return {};
        // 301 stores signed bytes, 401 encodes unsigned ones.
        const int toSigned = wave.GetSignState() == CWave::kSigned ? 0 : 128;
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<uint8_t>(data[i] + (version == 301 ? toSigned : 128 - toSigned));
        return version == 301 ? bytes : EncodeVersion401(bytes.data(), n);
    }
    if (version == 501) {
        if (f.wBitsPerSample != 16)
            return {};
        std::vector<int16_t> s(n);
        for (size_t i = 0; i < n; ++i)
            s[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
        return EncodeVersion501(s.data(), n);
    }
    return {};
}

}  // namespace soundenc
