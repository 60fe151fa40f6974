// The thread on which the Qt sound device's output streams live and are fed, so that a busy or
// descheduled UI thread never leaves the sound server without bytes in the middle of a sound. One
// per Qt application, a child of it, made when the first sound is opened; it keeps one stream for
// each device and format (PlayoutStream), made at its first use. When the application goes, the
// thread stops, and its streams are stopped and deleted there first.
#pragma once

#include "platform/audio/WaveFormat.h"
#include "platform/audio/qt/PlayoutStream.h"

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <map>
#include <tuple>

class QAudioDevice;
class QCoreApplication;

namespace platform::audio {

class SoundThread : public QObject {
public:
    // The application's sound thread, made at the first call. UI thread only.
    static SoundThread& Of(QCoreApplication& app);
    ~SoundThread() override;
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    // Stops the thread; its streams are stopped and deleted there. UI thread only.
    void Stop();
    // Stops the thread at the process's exit, leaving its streams as they are.
    void Abandon();
    // The stream of this device and format, made at the first call. UI thread only.
    PlayoutStream& Stream(const QAudioDevice& device, const WAVEFORMATEX& format);

private:
    explicit SoundThread(QCoreApplication& app);

    QThread mThread;
    QObject* mContext;  // lives in the thread, the parent of its streams; deleted there as it ends
    bool mAbandoned = false;
    PlayoutQuiet mQuiet;  // the streams', on the thread
    std::map<std::tuple<QByteArray, DWORD, WORD>, PlayoutStream*> mStreams;
};

}  // namespace platform::audio
