#include "platform/audio/qt/QtAudioDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::audio {

namespace {

QAudioFormat ToQt(const WAVEFORMATEX& f)
{
    QAudioFormat q;
    q.setSampleRate(static_cast<int>(f.nSamplesPerSec));
    q.setChannelCount(1);
    q.setSampleFormat(f.wBitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

bool HaveApplication() { return QCoreApplication::instance() != nullptr; }

// The bytes of one sound for Qt's sink, followed by silence for as long as the sink reads on.
// The sink never hears that the sound is at its end: Qt's PulseAudio sink (6.4) answers the end of
// its source by draining the stream, and reports the drain to the sink even when it has been
// stopped and deleted since, which crashes. And the silence carries the sound's last bytes out: a
// server that ran short of bytes waits for a buffer's worth before it plays on, which the end of
// a sound alone may not fill.
class SoundBytes : public QIODevice {
public:
    bool Begin(const BYTE* data, DWORD bytes, char silence)
    {
        mData = data;
        mSize = bytes;
        mSilence = silence;
        return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Silence from now on: the caller's bytes may go.
    void Forget() { mSize = 0; }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 sound = std::clamp<qint64>(static_cast<qint64>(mSize) - mRead, 0, max);
        if (sound > 0)
            std::memcpy(out, mData + mRead, static_cast<size_t>(sound));
        std::memset(out + sound, mSilence, static_cast<size_t>(max - sound));
        mRead += max;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const BYTE* mData = nullptr;
    DWORD mSize = 0;
    qint64 mRead = 0;
    char mSilence = 0;
};

// One sound on a sink of its own.
class Playing : public QObject {
public:
    Playing(const QAudioDevice& device, const QAudioFormat& format) : sink(device, format) {}
    ~Playing() override { sink.stop(); }

    SoundBytes bytes;
    QAudioSink sink;  // after the bytes, so that it stops before they go
};

// The sink hands its bytes to the sound server, which holds up to the sink's buffer (about 100 ms
// on PulseAudio) before it is heard, and which a stop drops. So the end of the sound is reported
// when the sink's processed time, what the server has played, reaches the sound's length. That
// time runs on with the clock even while the server waits for bytes, so after a starved moment it
// is ahead of what was heard by as long: a sound whose end has been reported is not stopped at
// once when the stream is reset or closed, but plays on with silence for kPlayOutMs. A device
// whose processed time stands still for kStallUs has failed.
class QtOutput : public OutputStream {
public:
    QtOutput(const QAudioDevice& device, const WAVEFORMATEX& format)
        : mDevice(device), mFormat(ToQt(format)), mBytesPerSecond(format.nAvgBytesPerSec),
          mSilence(format.wBitsPerSample == 8 ? '\x80' : '\0')
    {
        mCheck.setSingleShot(true);
        mCheck.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mCheck, &QTimer::timeout, &mCheck, [this] { CheckHeard(); });
    }
    ~QtOutput() override { Reset(); }

    bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) override
    {
        Reset();
        mPlaying = std::make_unique<Playing>(mDevice, mFormat);
        if (!mPlaying->bytes.Begin(data, bytes, mSilence)) {
            mPlaying.reset();
            return false;
        }
        mFinished = std::move(finished);
        mHeard = false;
        mLengthUs = UsOf(bytes);
        mPlaying->sink.start(&mPlaying->bytes);
        if (mPlaying->sink.error() != QAudio::NoError) {
            Reset();
            return false;
        }
        QObject::connect(&mPlaying->sink, &QAudioSink::stateChanged, mPlaying.get(), [this](QAudio::State state) {
            if (state == QAudio::StoppedState)  // stopped by itself: the device failed
                Finish();
        });
        mLastProcessedUs = 0;
        mSinceProgress.start();
        mCheck.start(static_cast<int>(mLengthUs / 1000));
        return true;
    }

    void Reset() override
    {
        mCheck.stop();
        mFinished = nullptr;
        if (!mPlaying)
            return;
        QObject::disconnect(&mPlaying->sink, nullptr, mPlaying.get(), nullptr);
        if (mHeard) {
            // Lives on with the application until its silence has carried the sound out.
            Playing* playing = mPlaying.release();
            playing->setParent(QCoreApplication::instance());
            QTimer::singleShot(kPlayOutMs, playing, [playing] { delete playing; });
        }
        mPlaying.reset();
    }

private:
    void CheckHeard()
    {
        const qint64 processedUs = mPlaying->sink.processedUSecs();
        if (processedUs >= mLengthUs) {
            Finish();
            return;
        }
        if (processedUs > mLastProcessedUs) {
            mLastProcessedUs = processedUs;
            mSinceProgress.start();
        } else if (mSinceProgress.nsecsElapsed() / 1000 >= kStallUs) {
            Finish();
            return;
        }
        const qint64 waitUs = std::clamp<qint64>(mLengthUs - processedUs, kMinWaitUs, kStallUs);
        mCheck.start(static_cast<int>((waitUs + 999) / 1000));
    }

    void Finish()
    {
        auto finished = std::move(mFinished);
        mFinished = nullptr;
        mCheck.stop();
        mPlaying->bytes.Forget();
        mHeard = true;
        if (finished)
            finished();
    }

    qint64 UsOf(DWORD bytes) const
    {
        return mBytesPerSecond ? static_cast<qint64>(bytes) * 1000000 / mBytesPerSecond : 0;
    }

    static constexpr qint64 kMinWaitUs = 5000;
    static constexpr qint64 kStallUs = 2000000;
    static constexpr int kPlayOutMs = 1000;

    const QAudioDevice mDevice;
    const QAudioFormat mFormat;
    const DWORD mBytesPerSecond;
    const char mSilence;
    std::unique_ptr<Playing> mPlaying;
    QTimer mCheck;
    bool mHeard = false;
    qint64 mLengthUs = 0;
    qint64 mLastProcessedUs = 0;
    QElapsedTimer mSinceProgress;
    std::function<void()> mFinished;
};

// Writes what the source records into the caller's buffer, up to its end.
class BufferSink : public QIODevice {
public:
    void Begin(BYTE* data, DWORD bytes, std::function<void()> full)
    {
        mData = data;
        mLength = bytes;
        mFilled = 0;
        mFull = std::move(full);
        open(QIODevice::WriteOnly);
    }
    void End()
    {
        mFull = nullptr;
        close();
    }
    DWORD Filled() const { return mFilled; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 room = static_cast<qint64>(mLength - mFilled);
        const qint64 take = std::min(room, length);
        if (take > 0) {
            std::memcpy(mData + mFilled, data, static_cast<size_t>(take));
            mFilled += static_cast<DWORD>(take);
        }
        if (mFilled == mLength && mFull) {
            // Reported from the event loop, never from inside the source's write.
            auto full = std::move(mFull);
            mFull = nullptr;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [full = std::move(full)] { full(); }, Qt::QueuedConnection);
        }
        return length;
    }

private:
    BYTE* mData = nullptr;
    DWORD mLength = 0;
    DWORD mFilled = 0;
    std::function<void()> mFull;
};

class QtInput : public InputStream {
public:
    QtInput(const QAudioDevice& device, const WAVEFORMATEX& format) : mSource(device, ToQt(format)) {}
    ~QtInput() override { Stop(); }

    bool Start(BYTE* data, DWORD bytes, std::function<void()> full) override
    {
        mSink.Begin(data, bytes, std::move(full));
        mSource.start(&mSink);
        if (mSource.error() != QAudio::NoError) {
            Stop();
            return false;
        }
        return true;
    }

    void Stop() override
    {
        mSource.stop();
        mSink.End();
    }

    DWORD Position() override { return mSink.Filled(); }

private:
    QAudioSource mSource;
    BufferSink mSink;
};

const struct {
    int rate;
    int bits;
} kMonoFormats[] = {{11025, 8}, {11025, 16}, {22050, 8}, {22050, 16}, {44100, 8}, {44100, 16}};

}  // namespace

std::unique_ptr<OutputStream> QtAudioDevice::OpenOutput(const WAVEFORMATEX& format)
{
    if (!HaveApplication())
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(ToQt(format)))
        return nullptr;
    return std::make_unique<QtOutput>(device, format);
}

std::unique_ptr<InputStream> QtAudioDevice::OpenInput(const WAVEFORMATEX& format)
{
    if (!HaveApplication())
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull() || !device.isFormatSupported(ToQt(format)))
        return nullptr;
    return std::make_unique<QtInput>(device, format);
}

UINT QtAudioDevice::InputDeviceCount()
{
    if (!HaveApplication())
        return 0;
    return static_cast<UINT>(QMediaDevices::audioInputs().size());
}

bool QtAudioDevice::InputFormats(UINT index, DWORD* formats)
{
    if (!HaveApplication() || !formats)
        return false;
    const auto inputs = QMediaDevices::audioInputs();
    if (index >= static_cast<UINT>(inputs.size()))
        return false;
    DWORD mask = 0;
    for (const auto& f : kMonoFormats) {
        WAVEFORMATEX w;
        w.nSamplesPerSec = static_cast<DWORD>(f.rate);
        w.wBitsPerSample = static_cast<WORD>(f.bits);
        if (inputs[static_cast<qsizetype>(index)].isFormatSupported(ToQt(w)))
            mask |= MonoFormatBit(w.nSamplesPerSec, w.wBitsPerSample);
    }
    *formats = mask;
    return true;
}

}  // namespace platform::audio
