// The entry point of the Qt sound device backend, which the layer loads when the program first
// asks for the sound device (see platform/module/Backend.h).
#include "platform/audio/qt/QtAudioDevice.h"

extern "C" __attribute__((visibility("default"))) platform::audio::AudioDevice* mt_qt_audio_device()
{
    return new platform::audio::QtAudioDevice();
}
