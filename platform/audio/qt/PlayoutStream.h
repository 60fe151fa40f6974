// One continuous output stream of one format on one device, living on the sound thread
// (SoundThread.h). The sounds of every open of that format follow each other in it, so a sound
// started from the end of another needs no new stream, which would first have to connect and fill
// the server's buffer.
//
// Qt's sink takes the bytes in push mode, written by the stream on its own thread as soon as a
// sound comes and then every few milliseconds, up to a second past what the server has played
// (beyond the sink's buffer of about 200 ms on PulseAudio: the server keeps what it is given). So
// neither the UI thread's work nor a loaded machine holding the sound thread off can starve the
// server in the middle of a sound. After a sound the stream runs dry: the server plays silence
// until the next sound, which it then plays at once. A server whose stream ran dry waits for a
// buffer's worth of bytes before it plays on, so a sound shorter than the buffer, or the rest of
// one after a starved moment, is followed by silence up to the buffer's length.
//
// A sound's end is reported as soon as the server has taken its last byte (the sink's buffer ran
// empty after it) or will have played it within kEndLeadUs (the sink's processed time, what the
// server has played, is that close to its end): a sound started from the report is then written
// while the server still plays the end of the first, and follows it without a gap. What is left of
// the first plays out; a sound of another format, on another stream, waits for it (PlayoutQuiet).
// A sound cancelled before its end is reported stops at once: the stream is stopped, and the next
// sound starts a new one. A stream without a sound for a second stops. A processed time that
// stands still for 2 s while a sound plays, or a sink that stops by itself, counts as a failed
// device: the sound is reported ended.
#pragma once

#include "platform/audio/WaveFormat.h"
#include "platform/windef.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

class QAudioSink;
class QIODevice;
class QTimer;

namespace platform::audio {

class PlayoutStream;

// Until when the last sound whose end a stream reported early still plays, for the other streams
// of the same sound thread. Sound thread only.
struct PlayoutQuiet {
    const PlayoutStream* stream = nullptr;
    std::chrono::steady_clock::time_point until;
};

class PlayoutStream : public QObject {
public:
    // A sound's end is reported when the server will have played it within this.
    static constexpr qint64 kEndLeadUs = 10000;

    // Made on the sound thread, with a parent there; `quiet` is shared by the thread's streams
    // and outlives them.
    PlayoutStream(const QAudioDevice& device, const WAVEFORMATEX& format, PlayoutQuiet& quiet, QObject* parent);
    ~PlayoutStream() override;
    PlayoutStream(const PlayoutStream&) = delete;
    PlayoutStream& operator=(const PlayoutStream&) = delete;

    // Any thread. Plays the `bytes` at `data` after what the stream plays now, cutting off a sound
    // whose end has not been reported; returns the sound's ticket. `ended` is posted to the
    // application's thread when its end is reported (above) or the device failed; `data` stays
    // valid until then or until Cancel returns.
    uint64_t Play(const BYTE* data, DWORD bytes, std::function<void()> ended);
    // Any thread. Once it returns, the bytes of this ticket's sound are not read again and its
    // `ended` is not posted (one posted before may still run); a sound whose end has not been
    // reported stops at once.
    void Cancel(uint64_t ticket);

private:
    struct Sound {
        uint64_t ticket = 0;  // 0: no sound
        const BYTE* data = nullptr;
        qint64 size = 0;
        qint64 taken = 0;    // bytes written to the sink
        qint64 endAt = -1;   // the stream position after its last byte, once every byte is written
        bool begun = false;  // its first write was tried
        std::function<void()> ended;
    };

    // Sound thread only, with mLock held.
    void WakeLocked();
    void Feed();
    bool WaitForQuiet();
    bool StartSink();
    void StopSink();
    void Write();
    qint64 WriteBytes(const char* bytes, qint64 count);
    bool EndReached();
    bool Stalled() const;
    void EndSound();
    int NextFeedMs() const;
    qint64 UsOf(qint64 bytes) const { return mBytesPerSecond ? bytes * 1000000 / mBytesPerSecond : 0; }

    const QAudioDevice mDevice;
    const QAudioFormat mFormat;
    const qint64 mBytesPerSecond;
    const qint64 mFrameBytes;
    const QByteArray mSilence;  // written in pieces of at most its size
    PlayoutQuiet& mQuiet;

    QMutex mLock;  // guards the sound and the cut between the callers and the sound thread
    Sound mSound;
    bool mCut = false;  // the sound playing must stop at once
    uint64_t mLastTicket = 0;

    // Sound thread only.
    QAudioSink* mSink = nullptr;
    QIODevice* mInput = nullptr;
    qint64 mWritten = 0;   // bytes written since the sink started
    qint64 mSinceDry = 0;  // bytes written since the server last waited for a buffer's worth
    qint64 mPadding = 0;   // silence still to write after the sound
    qint64 mProcessedUs = 0;
    QElapsedTimer mSinceProgress;
    QTimer* mFeed;  // tops the sink up and looks for the sound's end
    QTimer* mIdle;  // stops a stream without a sound
};

}  // namespace platform::audio
