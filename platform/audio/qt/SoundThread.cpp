#include "platform/audio/qt/SoundThread.h"

#include <QAudioDevice>
#include <QCoreApplication>

namespace platform::audio {

namespace {

const char kName[] = "mt_sound_thread";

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
        &mThread, &QThread::finished, mContext, [context = mContext] { delete context; }, Qt::DirectConnection);
    mThread.start();
}

SoundThread::~SoundThread()
{
    mThread.quit();
    mThread.wait();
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
    return *stream;
}

}  // namespace platform::audio
