/*
 * Simulates a sound device on the program's clock, with scheduled events in place of hardware.
 * Playing a sound records it whole in the device's list and schedules its end; a reset cuts the
 * record back to what the elapsed time allows. Recording works the other way: the buffer is filled
 * from a converted copy of the input sound, up to the position the clock has reached, whenever
 * someone asks, stops or the end event fires. Outputs reach the device through a weak reference
 * and so may outlive it, while inputs carry their own samples and need no device.
 */
#include "platform/audio/virtual/VirtualAudioDevice.h"

#include "platform/audio/WaveAudio.h"
#include "platform/audio/WaveData.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

namespace {

using DeviceRef = std::weak_ptr<VirtualAudioDevice*>;

// Milliseconds that `bytes` last in `format`, rounded up so the last byte has been played.
uint64_t DurationMs(const WAVEFORMATEX& format, uint64_t bytes)
{
    // At 11025 bytes a second, 100 bytes last 9.07 ms and give 10. A rate of 0 counts as 1 to
    // avoid dividing by zero.
    const uint64_t rate = format.nAvgBytesPerSec ? format.nAvgBytesPerSec : 1;
    return (bytes * 1000 + rate - 1) / rate;
}

// Whole samples that `ms` milliseconds hold in `format`, in bytes.
uint64_t BytesIn(const WAVEFORMATEX& format, uint64_t ms)
{
    // At 44100 bytes a second in blocks of 2, 15 ms give 661 bytes, cut to 660 so that no sample
    // is split.
    const uint64_t block = format.nBlockAlign ? format.nBlockAlign : 1;
    return ms * format.nAvgBytesPerSec / 1000 / block * block;
}

// Gives both widths on the 16-bit scale. An 8-bit sample is unsigned around 128, so 128 becomes 0,
// 0 becomes -32768 and 255 becomes 32512; a 16-bit one is read low byte first. The index must lie
// within the data.
int SampleAt(const std::vector<BYTE>& bytes, int bits, size_t index)
{
    if (bits == 8)
        return (static_cast<int>(bytes[index]) - 128) * 256;
    return static_cast<int16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

}  // namespace

class VirtualOutput : public OutputStream {
public:
    VirtualOutput(DeviceRef device, const WAVEFORMATEX& format) : mDevice(std::move(device)), mFormat(format) {}
    ~VirtualOutput() override { Scheduler::Cancel(mEvent); }

    bool Play(const BYTE* data, DWORD bytes, std::function<void()> finished) override
    {
        auto device = mDevice.lock();
        if (!device || !*device)
            return false;
        PlayedSound sound;
        sound.format = mFormat;
        sound.bytes.assign(data, data + bytes);
        sound.startMs = Clock::NowMs();
        (*device)->mPlayed.push_back(std::move(sound));
        // An index rather than a pointer, because later playbacks can make the vector move its
        // elements.
        mIndex = (*device)->mPlayed.size() - 1;
        mStartMs = Clock::NowMs();
        mEvent = Scheduler::Schedule(mStartMs + DurationMs(mFormat, bytes), [this, finished = std::move(finished)] {
            // Cleared before the callback, so a Reset from inside it leaves the finished sound's
            // record whole, and the event of a new Play is not overwritten.
            mEvent = 0;
            finished();
        });
        return true;
    }

    void Reset() override
    {
        if (!mEvent)
            return;
        Scheduler::Cancel(mEvent);
        mEvent = 0;
        auto device = mDevice.lock();
        // The device may be gone, or ClearPlayed may have removed the record.
        if (!device || !*device || mIndex >= (*device)->mPlayed.size())
            return;
        PlayedSound& sound = (*device)->mPlayed[mIndex];
        // One second of 8-bit sound at 11025 Hz, reset after 400 ms, keeps 4410 bytes. The record
        // is only ever shortened here, since a larger size would append zero bytes that were not
        // played.
        const uint64_t heard = BytesIn(mFormat, Clock::NowMs() - mStartMs);
        if (heard < sound.bytes.size())
            sound.bytes.resize(heard);
        sound.reset = true;
    }

private:
    DeviceRef mDevice;
    WAVEFORMATEX mFormat;
    Scheduler::EventId mEvent = 0;
    size_t mIndex = 0;
    uint64_t mStartMs = 0;
};

class VirtualInput : public InputStream {
public:
    VirtualInput(const WAVEFORMATEX& format, std::vector<BYTE> source) : mFormat(format), mSource(std::move(source)) {}
    // Cancels without filling, so the caller's buffer is not written to during destruction.
    ~VirtualInput() override { Scheduler::Cancel(mEvent); }

    // The buffer must stay valid until the callback or Stop, as it is written in steps. Each start
    // reads the source from its beginning again.
    bool Start(BYTE* data, DWORD bytes, std::function<void()> full) override
    {
        mData = data;
        mLength = bytes;
        mFilled = 0;
        mStartMs = Clock::NowMs();
        mRunning = true;
        mEvent = Scheduler::Schedule(mStartMs + DurationMs(mFormat, bytes), [this, full = std::move(full)] {
            mEvent = 0;
            FillTo(mLength);
            // Cleared before the callback so that it can start the next recording.
            mRunning = false;
            full();
        });
        return true;
    }

    void Stop() override
    {
        if (!mRunning)
            return;
        // Brings the buffer up to the present moment first; the filled count then stays as the
        // final position.
        FillTo(CurrentPosition());
        mRunning = false;
        Scheduler::Cancel(mEvent);
        mEvent = 0;
    }

    DWORD Position() override
    {
        if (mRunning)
            FillTo(CurrentPosition());
        return mFilled;
    }

private:
    DWORD CurrentPosition() const
    {
        // Limited to the buffer's length in 64 bits before narrowing, so a late call cannot run
        // past the end or wrap.
        return static_cast<DWORD>(std::min<uint64_t>(mLength, BytesIn(mFormat, Clock::NowMs() - mStartMs)));
    }

    // Copies the source into the buffer up to `position`; silence after the source ends.
    void FillTo(DWORD position)
    {
        // Unsigned 8-bit sound has its zero level at 0x80, signed 16-bit sound at 0.
        const BYTE silence = mFormat.wBitsPerSample == 8 ? 0x80 : 0;
        for (; mFilled < position; ++mFilled)
            mData[mFilled] = mFilled < mSource.size() ? mSource[mFilled] : silence;
    }

    WAVEFORMATEX mFormat;
    std::vector<BYTE> mSource;
    BYTE* mData = nullptr;
    DWORD mLength = 0;
    DWORD mFilled = 0;
    uint64_t mStartMs = 0;
    bool mRunning = false;
    Scheduler::EventId mEvent = 0;
};

VirtualAudioDevice::VirtualAudioDevice()
    : mInputFormats{WAVE_FORMAT_1M08 | WAVE_FORMAT_1M16 | WAVE_FORMAT_2M08 | WAVE_FORMAT_2M16 | WAVE_FORMAT_4M08 |
                    WAVE_FORMAT_4M16},
      mSelf(std::make_shared<VirtualAudioDevice*>(this))
{
}

// Outputs check for this null as well as for an expired reference before they touch the device.
VirtualAudioDevice::~VirtualAudioDevice() { *mSelf = nullptr; }

std::unique_ptr<OutputStream> VirtualAudioDevice::OpenOutput(const WAVEFORMATEX& format)
{
    if (!mOutputAvailable)
        return nullptr;
    return std::make_unique<VirtualOutput>(mSelf, format);
}

std::unique_ptr<InputStream> VirtualAudioDevice::OpenInput(const WAVEFORMATEX& format)
{
    if (mInputFormats.empty())
        return nullptr;
    // The input is converted and copied now, so samples set later reach only inputs opened after
    // that.
    return std::make_unique<VirtualInput>(format, InputIn(format));
}

bool VirtualAudioDevice::InputFormats(UINT index, DWORD* formats)
{
    if (index >= mInputFormats.size() || !formats)
        return false;
    *formats = mInputFormats[index];
    return true;
}

bool VirtualAudioDevice::SetInputFile(const std::string& path, std::string* error)
{
    WaveFileData data;
    // A null result means success. On failure the previous input sound stays in place.
    if (const char* text = ReadWaveFileData(path, data)) {
        if (error)
            *error = text;
        return false;
    }
    SetInputSamples(data.format, std::vector<BYTE>(data.samples.get(), data.samples.get() + data.bytes));
    return true;
}

void VirtualAudioDevice::SetInputSamples(const WAVEFORMATEX& format, std::vector<BYTE> bytes)
{
    mInputFormat = format;
    mInputBytes = std::move(bytes);
}

std::vector<BYTE> VirtualAudioDevice::InputIn(const WAVEFORMATEX& format) const
{
    const int inBits = mInputFormat.wBitsPerSample;
    // Without a usable input format the result is empty, which a recording turns into silence.
    if ((inBits != 8 && inBits != 16) || mInputFormat.nSamplesPerSec == 0 || format.nSamplesPerSec == 0)
        return {};
    if (mInputFormat == format)
        return mInputBytes;
    const size_t inCount = mInputBytes.size() / (inBits / 8);
    // The products are taken in 64 bits so they do not overflow a 32-bit size. From 22050 to 11025
    // Hz, 1000 samples become 500 and output i takes input 2i; the other way round each sample is
    // used twice. An empty input gives a count of 0, so the loop never reaches inCount - 1.
    const size_t outCount =
        static_cast<size_t>(static_cast<uint64_t>(inCount) * format.nSamplesPerSec / mInputFormat.nSamplesPerSec);
    std::vector<BYTE> out;
    out.reserve(outCount * (format.wBitsPerSample / 8));
    for (size_t i = 0; i < outCount; ++i) {
        const size_t from =
            static_cast<size_t>(static_cast<uint64_t>(i) * mInputFormat.nSamplesPerSec / format.nSamplesPerSec);
        const int v = SampleAt(mInputBytes, inBits, std::min(from, inCount - 1));
        if (format.wBitsPerSample == 8) {
            // Back to unsigned: 300 gives 1 + 128 = 129, and -32768 gives 0.
            out.push_back(static_cast<BYTE>((v >> 8) + 128));
        } else {
            out.push_back(static_cast<BYTE>(v & 0xFF));
            out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
        }
    }
    return out;
}

}  // namespace platform::audio
