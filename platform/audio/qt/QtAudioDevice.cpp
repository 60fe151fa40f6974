/*
 * Opens playback and recording streams on the system's default devices and probes what the input
 * devices can record. An output borrows the stream that the sound thread keeps for its device and
 * format, and holds a ticket for its own sound there. An input owns its source and a sink that
 * copies into the caller's buffer. Both move the caller's callback out before it runs or is
 * queued, so one Play or Start reports at most once. The device's methods check for a Qt
 * application first, because the calls after that need one.
 */
#include "platform/audio/qt/QtAudioDevice.h"

#include "platform/audio/qt/PlayoutStream.h"
#include "platform/audio/qt/QtFormat.h"
#include "platform/audio/qt/SoundThread.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::audio {

namespace {

bool HaveApplication() { return QCoreApplication::instance() != nullptr; }

// One open of the output: its sounds play on the stream of its device and format, which it shares
// with every other open of them.
class QtOutput : public OutputStream {
public:
    explicit QtOutput(PlayoutStream& stream) : mStream(&stream) {}
    ~QtOutput() override { Reset(); }

    // The callback sits in a shared holder, and the playout stream gets only a weak reference to
    // it. Reset drops the holder, so a report already on its way then finds nothing to run.
    bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) override
    {
        Reset();
        if (!mStream)  // the application has gone
            return false;
        mFinished = std::make_shared<std::function<void()>>(std::move(finished));
        mTicket = mStream->Play(data, bytes, [weak = std::weak_ptr(mFinished)] {
            // Nothing once the sound has been reset.
            const auto finished = weak.lock();
            if (!finished || !*finished)
                return;
            // Moved to a local and cleared first, so the callback may call Play or Reset, or
            // destroy this output, while it runs.
            auto run = std::move(*finished);
            *finished = nullptr;
            run();
        });
        return true;
    }

    void Reset() override
    {
        mFinished.reset();
        if (mStream && mTicket)
            mStream->Cancel(mTicket);
        mTicket = 0;
    }

private:
    // Turns null when the stream is deleted, so an output that outlives the application refuses
    // Play and skips the cancel.
    QPointer<PlayoutStream> mStream;
    uint64_t mTicket = 0;
    std::shared_ptr<std::function<void()>> mFinished;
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
    // The count of filled bytes is kept, so Position still tells how much was recorded after a
    // stop.
    void End()
    {
        mFull = nullptr;
        close();
    }
    DWORD Filled() const { return mFilled; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // With a length of 1000 and 900 bytes filled, a write of 300 copies 100, queues the full
    // report and drops the other 200. Later writes find no room and no callback, so they change
    // nothing.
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
        // The whole length is claimed even when bytes were dropped, so the source sees no short
        // write.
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
    QtInput(const QAudioDevice& device, const WAVEFORMATEX& format) : mSource(device, ToQtFormat(format)) {}
    // Members are destroyed in reverse order, the sink before the source, so the source must be
    // stopped here while its sink still exists.
    ~QtInput() override { Stop(); }

    bool Start(BYTE* data, DWORD bytes, std::function<void()> full) override
    {
        // The sink must be open before the source starts writing to it.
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
    // Asked for at each open, so a new default device takes effect with the next open, while
    // outputs already open keep their stream.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(ToQtFormat(format)))
        return nullptr;
    return std::make_unique<QtOutput>(SoundThread::Of(*QCoreApplication::instance()).Stream(device, format));
}

std::unique_ptr<InputStream> QtAudioDevice::OpenInput(const WAVEFORMATEX& format)
{
    if (!HaveApplication())
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull() || !device.isFormatSupported(ToQtFormat(format)))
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
        // Only the rate and the width are set, as ToQtFormat reads nothing else.
        WAVEFORMATEX w;
        w.nSamplesPerSec = static_cast<DWORD>(f.rate);
        w.wBitsPerSample = static_cast<WORD>(f.bits);
        if (inputs[static_cast<qsizetype>(index)].isFormatSupported(ToQtFormat(w)))
            mask |= MonoFormatBit(w.nSamplesPerSec, w.wBitsPerSample);
    }
    *formats = mask;
    return true;
}

}  // namespace platform::audio
