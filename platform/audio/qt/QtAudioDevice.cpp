#include "platform/audio/qt/QtAudioDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <cstring>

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

class QtOutput : public OutputStream {
public:
    QtOutput(const QAudioDevice& device, const WAVEFORMATEX& format) : mSink(device, ToQt(format)) {}
    ~QtOutput() override { Reset(); }

    bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) override
    {
        Reset();
        mFinished = std::move(finished);
        mBuffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(bytes)));
        if (!mBuffer.open(QIODevice::ReadOnly))
            return false;
        mConnection = QObject::connect(&mSink, &QAudioSink::stateChanged, &mSink, [this](QAudio::State state) {
            // Idle: every byte has been played; Stopped: the device failed.
            if (state == QAudio::IdleState || state == QAudio::StoppedState)
                Finish();
        });
        mSink.start(&mBuffer);
        if (mSink.error() != QAudio::NoError) {
            Reset();
            return false;
        }
        return true;
    }

    void Reset() override
    {
        QObject::disconnect(mConnection);
        mFinished = nullptr;
        mSink.stop();
        mBuffer.close();
    }

private:
    void Finish()
    {
        auto finished = std::move(mFinished);
        QObject::disconnect(mConnection);
        mFinished = nullptr;
        if (finished)
            finished();
    }

    QAudioSink mSink;
    QBuffer mBuffer;
    QMetaObject::Connection mConnection;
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
