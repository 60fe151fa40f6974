// The Qt audio format of a one-channel PCM wave format, 8 bits unsigned or 16 bits signed.
#pragma once

#include "platform/audio/WaveFormat.h"

#include <QAudioFormat>

namespace platform::audio {

inline QAudioFormat ToQtFormat(const WAVEFORMATEX& f)
{
    QAudioFormat q;
    q.setSampleRate(static_cast<int>(f.nSamplesPerSec));
    q.setChannelCount(1);
    q.setSampleFormat(f.wBitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

}  // namespace platform::audio
