// The system's sound device through Qt Multimedia: output on QAudioSink, fed on a thread of its
// own (SoundThread.h, PlayoutStream.h), input on QAudioSource on the UI thread's event loop. Every
// report reaches the program on the UI thread. Without a Qt application or without a sound device
// every open is refused, so the program takes its "no device" path.
#pragma once

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

class QtAudioDevice : public AudioDevice {
public:
    std::unique_ptr<OutputStream> OpenOutput(const WAVEFORMATEX& format) override;
    std::unique_ptr<InputStream> OpenInput(const WAVEFORMATEX& format) override;
    UINT InputDeviceCount() override;
    bool InputFormats(UINT index, DWORD* formats) override;
};

}  // namespace platform::audio
