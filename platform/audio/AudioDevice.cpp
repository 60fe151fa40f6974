#include "platform/audio/AudioDevice.h"

#include "platform/audio/WaveAudio.h"
#include "platform/audio/qt/QtAudioDevice.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"

#include <cstdlib>
#include <cstring>

namespace platform::audio {

namespace {

AudioDevice* gOverride = nullptr;

AudioDevice& SettingDevice()
{
    // Made once and kept for the run: open streams may belong to it until the end.
    static const std::unique_ptr<AudioDevice> device =
        MakeSettingDevice(std::getenv("MERIDIAN_AUDIO"), std::getenv("MERIDIAN_AUDIO_INPUT"));
    return *device;
}

}  // namespace

std::unique_ptr<AudioDevice> MakeSettingDevice(const char* setting, const char* inputFile)
{
    if (!setting || std::strcmp(setting, "virtual") != 0)
        return std::make_unique<QtAudioDevice>();
    auto device = std::make_unique<VirtualAudioDevice>();
    if (inputFile)
        device->SetInputFile(inputFile);
    return device;
}

AudioDevice& GetAudioDevice() { return gOverride ? *gOverride : SettingDevice(); }

void SetAudioDevice(AudioDevice* device) { gOverride = device; }

DWORD MonoFormatBit(DWORD rate, WORD bits)
{
    const bool eight = bits == 8;
    if (bits != 8 && bits != 16)
        return 0;
    switch (rate) {
    case 11025: return eight ? WAVE_FORMAT_1M08 : WAVE_FORMAT_1M16;
    case 22050: return eight ? WAVE_FORMAT_2M08 : WAVE_FORMAT_2M16;
    case 44100: return eight ? WAVE_FORMAT_4M08 : WAVE_FORMAT_4M16;
    default: return 0;
    }
}

}  // namespace platform::audio
