// The virtual sound device: output lasts as long as its sound on the program's clock (real or
// virtual) and what was played is kept in memory; input comes from the samples of a WAVE file,
// converted to the format asked for, and silence after them. Input device count and format masks
// are settable, so a test can offer a device that records only some formats.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <string>
#include <vector>

namespace platform::audio {

// One playback as the device heard it.
struct PlayedSound {
    WAVEFORMATEX format;
    std::vector<BYTE> bytes;  // the bytes played, up to where a reset stopped them
    uint64_t startMs = 0;     // clock time of the start
    bool reset = false;       // stopped before the end
};

class VirtualAudioDevice : public AudioDevice {
public:
    VirtualAudioDevice();
    ~VirtualAudioDevice() override;

    std::unique_ptr<OutputStream> OpenOutput(const WAVEFORMATEX& format) override;
    std::unique_ptr<InputStream> OpenInput(const WAVEFORMATEX& format) override;
    UINT InputDeviceCount() override { return static_cast<UINT>(mInputFormats.size()); }
    bool InputFormats(UINT index, DWORD* formats) override;

    // Every playback so far, oldest first.
    const std::vector<PlayedSound>& Played() const { return mPlayed; }
    void ClearPlayed() { mPlayed.clear(); }

    // What input devices exist and what each records (all six mono formats by default, one device).
    void SetInputDevices(std::vector<DWORD> formatMasks) { mInputFormats = std::move(formatMasks); }
    // The sound that recording takes in: a WAVE file (false with its failure text when it cannot
    // be read), or samples in a given format. Without either, recording takes in silence.
    bool SetInputFile(const std::string& path, std::string* error = nullptr);
    void SetInputSamples(const WAVEFORMATEX& format, std::vector<BYTE> bytes);
    // Whether outputs can be opened (a device that has gone away refuses them).
    void SetOutputAvailable(bool available) { mOutputAvailable = available; }

    // The input sound in `format`: resampled by the nearest sample and converted in width.
    std::vector<BYTE> InputIn(const WAVEFORMATEX& format) const;

private:
    friend class VirtualOutput;
    std::vector<PlayedSound> mPlayed;
    std::vector<DWORD> mInputFormats;
    WAVEFORMATEX mInputFormat;
    std::vector<BYTE> mInputBytes;
    bool mOutputAvailable = true;
    // Streams outlive nothing: the device tells them when it goes.
    std::shared_ptr<VirtualAudioDevice*> mSelf;
};

}  // namespace platform::audio
