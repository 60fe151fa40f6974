#include "platform/audio/qt/PlayoutStream.h"

#include "platform/audio/qt/QtFormat.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

namespace platform::audio {

namespace {

constexpr int kFeedMs = 20;               // how often a playing stream is topped up
constexpr qint64 kAheadMs = 1000;         // how far the sink's bytes reach past what has been played
constexpr qint64 kSilenceBytes = 88200;   // silence written at once at most: 0.5 s at the top rate
constexpr qint64 kFreeRoomLagUs = 40000;  // the server tells the sink of free room in steps this long
constexpr qint64 kStallUs = 2000000;
constexpr int kIdleMs = 1000;
// A stopped sink is deleted only after this: Qt's PulseAudio sink may still be told of a drain it
// asked for when its stream ran dry.
constexpr int kDeleteMs = 1000;

void Post(std::function<void()> ended)
{
    if (ended && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(ended), Qt::QueuedConnection);
}

}  // namespace

PlayoutStream::PlayoutStream(const QAudioDevice& device, const WAVEFORMATEX& format, PlayoutQuiet& quiet,
                             QObject* parent)
    : QObject(parent), mDevice(device), mFormat(ToQtFormat(format)), mBytesPerSecond(format.nAvgBytesPerSec),
      mFrameBytes(std::max<qint64>(1, format.wBitsPerSample / 8)),
      mSilence(static_cast<qsizetype>(kSilenceBytes), format.wBitsPerSample == 8 ? '\x80' : '\0'), mQuiet(quiet),
      mFeed(new QTimer(this)), mIdle(new QTimer(this))
{
    mFeed->setSingleShot(true);
    mFeed->setTimerType(Qt::PreciseTimer);
    QObject::connect(mFeed, &QTimer::timeout, this, [this] {
        QMutexLocker lock(&mLock);
        Feed();
    });
    mIdle->setSingleShot(true);
    mIdle->setInterval(kIdleMs);
    QObject::connect(mIdle, &QTimer::timeout, this, [this] {
        QMutexLocker lock(&mLock);
        if (!mSound.ticket)
            StopSink();
    });
}

PlayoutStream::~PlayoutStream()
{
    // Qt's sink processes events as it goes: nothing may then come to this stream.
    mFeed->stop();
    mIdle->stop();
    QCoreApplication::removePostedEvents(this);
    mSink = nullptr;
    for (QAudioSink* sink : findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly)) {
        sink->stop();
        delete sink;
    }
}

uint64_t PlayoutStream::Play(const BYTE* data, DWORD bytes, std::function<void()> ended)
{
    QMutexLocker lock(&mLock);
    mCut = mCut || mSound.ticket != 0;
    mSound = Sound{};
    mSound.ticket = ++mLastTicket;
    mSound.data = data;
    mSound.size = static_cast<qint64>(bytes);
    mSound.ended = std::move(ended);
    WakeLocked();
    return mSound.ticket;
}

void PlayoutStream::Cancel(uint64_t ticket)
{
    QMutexLocker lock(&mLock);
    if (ticket == 0 || mSound.ticket != ticket)
        return;
    mSound = Sound{};
    mCut = true;
    WakeLocked();
}

void PlayoutStream::WakeLocked()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMutexLocker lock(&mLock);
            Feed();
        },
        Qt::QueuedConnection);
}

void PlayoutStream::Feed()
{
    mFeed->stop();
    if (mCut) {
        mCut = false;
        StopSink();
    }
    if (!mSound.ticket) {
        if (mSink)
            mIdle->start();
        return;
    }
    mIdle->stop();
    if (mSound.size == 0) {
        EndSound();
        return;
    }
    if (!mSound.begun && WaitForQuiet())
        return;
    if (!mSink && !StartSink()) {
        EndSound();
        return;
    }
    if (mSink->state() == QAudio::StoppedState) {  // stopped by itself: the device failed
        EndSound();
        StopSink();
        return;
    }
    Write();
    if (EndReached()) {
        EndSound();
        mIdle->start();
        return;
    }
    if (Stalled()) {
        EndSound();
        StopSink();
        return;
    }
    mFeed->start(NextFeedMs());
}

bool PlayoutStream::WaitForQuiet()
{
    if (!mQuiet.stream || mQuiet.stream == this)
        return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(mQuiet.until - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    mFeed->start(static_cast<int>(left.count()));
    return true;
}

bool PlayoutStream::StartSink()
{
    mSink = new QAudioSink(mDevice, mFormat, this);
    mInput = mSink->start();
    if (!mInput || mSink->error() != QAudio::NoError) {
        StopSink();
        return false;
    }
    // Told when the sink's buffer has run empty, and when it stops by itself.
    QObject::connect(
        mSink, &QAudioSink::stateChanged, this,
        [this](QAudio::State state) {
            if (state != QAudio::IdleState && state != QAudio::StoppedState)
                return;
            QMutexLocker lock(&mLock);
            Feed();
        },
        Qt::QueuedConnection);
    mWritten = 0;
    mSinceDry = 0;
    mPadding = 0;
    mProcessedUs = 0;
    mSinceProgress.start();
    return true;
}

void PlayoutStream::StopSink()
{
    mIdle->stop();
    if (!mSink)
        return;
    QAudioSink* sink = mSink;
    mSink = nullptr;
    mInput = nullptr;
    QObject::disconnect(sink, nullptr, this, nullptr);
    sink->stop();
    QTimer::singleShot(kDeleteMs, sink, [sink] { sink->deleteLater(); });
}

void PlayoutStream::Write()
{
    // A sound may begin on a stream that ran dry, and one may run dry in a starved moment: the
    // server then waits for a buffer's worth.
    if (!mSound.begun) {
        mSound.begun = true;
        mSinceDry = 0;
        mSinceProgress.start();
    } else if (mSink->state() == QAudio::IdleState) {
        mSinceDry = 0;
    }
    // Up to kAheadMs past what has been played, though the sink's buffer may be shorter.
    const qint64 ahead = mWritten - mProcessedUs * mBytesPerSecond / 1000000;
    qint64 room = std::max<qint64>(mSink->bytesFree(), mBytesPerSecond * kAheadMs / 1000 - ahead);
    room -= room % mFrameBytes;
    if (mSound.taken < mSound.size) {
        const qint64 count = std::min(room, mSound.size - mSound.taken);
        const qint64 written = WriteBytes(reinterpret_cast<const char*>(mSound.data) + mSound.taken, count);
        mSound.taken += written;
        room -= written;
        if (mSound.taken == mSound.size) {
            mSound.endAt = mWritten;
            mSound.data = nullptr;
            mPadding = std::max<qint64>(0, mSink->bufferSize() - mSinceDry);
        }
    }
    if (mSound.endAt < 0 || mPadding == 0 || room <= 0)
        return;
    mPadding -= WriteBytes(mSilence.constData(), std::min({room, mPadding, kSilenceBytes}));
}

qint64 PlayoutStream::WriteBytes(const char* bytes, qint64 count)
{
    if (count <= 0)
        return 0;
    const qint64 written = std::max<qint64>(0, mInput->write(bytes, count));
    mWritten += written;
    mSinceDry += written;
    return written;
}

bool PlayoutStream::EndReached()
{
    const qint64 processedUs = mSink->processedUSecs();
    if (processedUs > mProcessedUs) {
        mProcessedUs = processedUs;
        mSinceProgress.start();
    }
    if (mSound.endAt < 0)
        return false;
    const qint64 leftUs = UsOf(mSound.endAt) - processedUs;
    const bool taken =
        mWritten == mSound.endAt && (mSink->bytesFree() >= mSink->bufferSize() || mSink->state() == QAudio::IdleState);
    if (!taken && leftUs > kEndLeadUs)
        return false;
    if (leftUs > 0) {
        mQuiet.stream = this;
        mQuiet.until = std::chrono::steady_clock::now() + std::chrono::microseconds(leftUs);
    }
    return true;
}

bool PlayoutStream::Stalled() const { return mSinceProgress.nsecsElapsed() / 1000 >= kStallUs; }

void PlayoutStream::EndSound()
{
    auto ended = std::move(mSound.ended);
    mSound = Sound{};
    Post(std::move(ended));
}

int PlayoutStream::NextFeedMs() const
{
    if (mSound.endAt < 0 || mPadding > 0)
        return kFeedMs;
    // Close to the end, look often: a sound started from the report waits for it.
    qint64 leftUs = UsOf(mSound.endAt) - mProcessedUs - kEndLeadUs;
    if (mWritten == mSound.endAt)
        leftUs = std::min(leftUs, UsOf(mSink->bufferSize() - mSink->bytesFree()) - kFreeRoomLagUs);
    return static_cast<int>(std::clamp<qint64>(leftUs / 1000, 1, kFeedMs));
}

}  // namespace platform::audio
