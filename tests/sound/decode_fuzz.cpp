// Feeds arbitrary bytes to the sound-version decoders: the first byte picks the version, the rest
// is the sound body.
#include "sound/SoundDecoding.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int versions[] = {301, 401, 501, 601, 602};
    const int version = versions[data[0] % 5];
    auto body = std::make_unique<BYTE[]>(size);
    std::memcpy(body.get(), data + 1, size - 1);
    CWave wave;
    SetSoundVersionFormat(version, wave);
    wave.AttachBuffer(std::move(body));
    wave.SetSize(static_cast<LONG>(size - 1));
    auto pcm = DecodeToPcm(wave, WAVE_FORMAT_PCM);
    if (pcm && pcm->GetSampleCount() > 0 && pcm->GetSampleCount() > pcm->SamplesHeld())
        __builtin_trap();
    return 0;
}
