#include "platform/audio/qt/SoundThread.h"

#include <QAudioDevice>
#include <QCoreApplication>

#include <cstdlib>

namespace platform::audio {

namespace {

const char kName[] = "mt_sound_thread";

SoundThread* sRunning = nullptr;

// A process that ends without destroying its application (exit() with the application still
// there) tears Qt's sound engine down under the thread: a stream's timer firing then, or a sink
// stopped then, reads what is gone. The thread's loop is ended without touching the streams.
void StopAtExit()
{
    if (sRunning)
        sRunning->Abandon();
}

}  // namespace

SoundThread& SoundThread::Of(QCoreApplication& app)
{
    QObject* child = app.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    if (auto* thread = dynamic_cast<SoundThread*>(child))
        return *thread;
    return *new SoundThread(app);
}

SoundThread::SoundThread(QCoreApplication& app) : QObject(&app), mContext(new QObject)
{
    setObjectName(QString::fromLatin1(kName));
    mThread.setObjectName(QString::fromLatin1(kName));
    mContext->moveToThread(&mThread);
    // The streams go on the thread they live on, while the application is still there.
    QObject::connect(
        &mThread, &QThread::finished, mContext,
        [this] {
            if (!mAbandoned)
                delete mContext;
        },
        Qt::DirectConnection);
    mThread.start();
    sRunning = this;
}

SoundThread::~SoundThread()
{
    Stop();
    if (sRunning == this)
        sRunning = nullptr;
}

void SoundThread::Stop()
{
    mThread.quit();
    mThread.wait();
    mStreams.clear();
}

void SoundThread::Abandon()
{
    mAbandoned = true;
    Stop();
}

PlayoutStream& SoundThread::Stream(const QAudioDevice& device, const WAVEFORMATEX& format)
{
    const auto key = std::make_tuple(device.id(), format.nSamplesPerSec, format.wBitsPerSample);
    if (const auto found = mStreams.find(key); found != mStreams.end())
        return *found->second;
    // Made on the thread it lives on, as its timers and sink must be.
    PlayoutStream* stream = nullptr;
    QMetaObject::invokeMethod(
        mContext, [&] { stream = new PlayoutStream(device, format, mQuiet, mContext); }, Qt::BlockingQueuedConnection);
    mStreams.emplace(key, stream);
    // Registered once Qt's sound engine is there (the device was found through it), so that it
    // runs before the engine is destroyed at exit.
    static const bool stopsAtExit = std::atexit(StopAtExit) == 0;
    (void)stopsAtExit;
    return *stream;
}

}  // namespace platform::audio
