// The sound device behind the waveform audio calls (WaveAudio.h). The Qt device (platform/audio/qt)
// plays and records through the system's sound device; the virtual device
// (platform/audio/virtual) plays into memory for the time the sound lasts on the program's clock
// and records from a WAVE file, for tests and for machines without sound. The setting
// MERIDIAN_AUDIO=virtual (in the environment) chooses the virtual device; otherwise the Qt device
// is used, and where it finds no sound device its open calls fail, as a missing device does.
// The program never names a device: tests install one with SetAudioDevice.
#pragma once

#include "platform/audio/WaveFormat.h"
#include "platform/windef.h"

#include <functional>
#include <memory>

namespace platform::audio {

// One open output stream: plays one buffer at a time.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Starts playing the `bytes` at `data`, which stay valid until `finished` runs or Reset
    // returns. `finished` runs once, on the UI thread, when the last byte has been played (or the
    // device failed); never after Reset. The Qt device runs it a little early, once the sound
    // server holds all that is left of the sound and will have played it within 10 ms, so that a
    // sound started from it follows without a gap.
    virtual bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) = 0;
    // Stops at once. After `finished` has run, what is left of the sound plays out.
    virtual void Reset() = 0;
};

// One open input stream: fills one buffer.
class InputStream {
public:
    virtual ~InputStream() = default;
    // Starts filling the `bytes` at `data`; `full` runs once, on the UI thread, when every byte
    // is filled; never after Stop.
    virtual bool Start(BYTE* data, DWORD bytes, std::function<void()> full) = 0;
    // Stops filling; what was filled stays.
    virtual void Stop() = 0;
    // Bytes filled since Start.
    virtual DWORD Position() = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Null when the device cannot play or record this format, or there is no device.
    virtual std::unique_ptr<OutputStream> OpenOutput(const WAVEFORMATEX& format) = 0;
    virtual std::unique_ptr<InputStream> OpenInput(const WAVEFORMATEX& format) = 0;
    virtual UINT InputDeviceCount() = 0;
    // The WAVE_FORMAT_* bits of what input device `index` records; false when it cannot say.
    virtual bool InputFormats(UINT index, DWORD* formats) = 0;
};

// The device the waveform audio calls use: one installed by a test, else the one the setting
// chooses (made once, from the environment). Setting null goes back to the setting's device.
// Streams already open keep theirs.
AudioDevice& GetAudioDevice();
void SetAudioDevice(AudioDevice* device);

// The device a setting chooses: "virtual" the virtual device, recording from the WAVE file
// `inputFile` when one is named (MERIDIAN_AUDIO_INPUT); any other setting, or none, the Qt device.
std::unique_ptr<AudioDevice> MakeSettingDevice(const char* setting, const char* inputFile);

// The WAVE_FORMAT_* bit of a one-channel PCM format at 11025, 22050 or 44100 Hz and 8 or 16 bits;
// 0 for any other format.
DWORD MonoFormatBit(DWORD rate, WORD bits);

}  // namespace platform::audio
