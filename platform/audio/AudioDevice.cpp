#include "platform/audio/AudioDevice.h"

#include "platform/audio/WaveAudio.h"
#include "platform/audio/virtual/VirtualAudioDevice.h"
#include "platform/module/Backend.h"

#include <cstdlib>
#include <cstring>

namespace platform::audio {

namespace {

AudioDevice* gOverride = nullptr;

// The device when the Qt backend cannot be loaded: no device, so every open fails.
class UnavailableAudioDevice : public AudioDevice {
public:
    std::unique_ptr<OutputStream> OpenOutput(const WAVEFORMATEX&) override { return nullptr; }
    std::unique_ptr<InputStream> OpenInput(const WAVEFORMATEX&) override { return nullptr; }
    UINT InputDeviceCount() override { return 0; }
    bool InputFormats(UINT, DWORD*) override { return false; }
};

std::unique_ptr<AudioDevice> MakeQtDevice()
{
    auto* entry = reinterpret_cast<AudioDevice* (*)()>(LoadBackendEntry("libmt_audio_qt.so", "mt_qt_audio_device"));
    // A missing entry point and an entry point that returns null both end in the unavailable
    // device. A device that is returned is owned, and later deleted, here.
    if (AudioDevice* device = entry ? entry() : nullptr)
        return std::unique_ptr<AudioDevice>(device);
    return std::make_unique<UnavailableAudioDevice>();
}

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
    // The match is exact and case-sensitive, so "Virtual" selects the Qt device.
    if (!setting || std::strcmp(setting, "virtual") != 0)
        return MakeQtDevice();
    auto device = std::make_unique<VirtualAudioDevice>();
    if (inputFile)
        device->SetInputFile(inputFile);
    return device;
}

AudioDevice& GetAudioDevice() { return gOverride ? *gOverride : SettingDevice(); }

// Only the pointer is kept: the caller still owns the device and must keep it alive while it is
// installed.
void SetAudioDevice(AudioDevice* device) { gOverride = device; }

DWORD MonoFormatBit(DWORD rate, WORD bits)
{
    // For example, 22050 Hz with 8 bits gives WAVE_FORMAT_2M08, and with 16 bits WAVE_FORMAT_2M16.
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
