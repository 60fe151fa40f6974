/*
 * Implements the waveform calls on top of the streams that the audio device opens, with one global
 * record for output and one for input. A caller opens a device, prepares a header, queues it, and
 * later gets it back through a window message. Queuing hands the header's buffer to the stream
 * with a callback that carries only the device id; the callback, a reset or a failed start all end
 * in the same give-back function, which acts only if the header is still held. The globals have no
 * lock, so the calls and the stream callbacks have to run on one thread.
 */
#include "platform/audio/WaveAudio.h"

#include "platform/audio/AudioDevice.h"
#include "platform/window/Wnd.h"
#include "platform/winconst.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using platform::audio::GetAudioDevice;

// The one output and the one input of the program. Handle ids are never reused, so a callback of
// a closed device finds no device and does nothing.
struct OutputDevice {
    uint32_t id = 0;
    HWND window;
    std::unique_ptr<platform::audio::OutputStream> stream;
    WAVEHDR* playing = nullptr;
};

// Recording needs both a start and a header, and they may come in either order, so each is
// remembered until the other arrives.
struct InputDevice {
    uint32_t id = 0;
    HWND window;
    std::unique_ptr<platform::audio::InputStream> stream;
    WAVEHDR* header = nullptr;  // the header added and not yet given back
    bool started = false;
    bool filling = false;  // the stream is filling the header
};

// Starts at 1 because an id of 0 marks a closed device.
uint32_t gNextId = 1;
OutputDevice gOutput;
InputDevice gInput;

// The derived fields must agree with the basic ones: 16-bit mono at 22050 Hz passes only with
// nBlockAlign 2 and nAvgBytesPerSec 44100.
bool IsPlayablePcm(const WAVEFORMATEX* f)
{
    return f && f->wFormatTag == WAVE_FORMAT_PCM && f->nChannels == 1 &&
           (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec > 0 &&
           f->nBlockAlign == f->wBitsPerSample / 8 && f->nAvgBytesPerSec == f->nSamplesPerSec * f->nBlockAlign;
}

// The null check matters: a closed device has id 0, which a null handle would otherwise match.
OutputDevice* Output(HWAVEOUT h) { return h && gOutput.id == h.id ? &gOutput : nullptr; }
InputDevice* Input(HWAVEIN h) { return h && gInput.id == h.id ? &gInput : nullptr; }

// Posting only queues the message, so the window procedure does not run inside the wave call that
// caused it. Without a window, the header's flags are the only sign that it came back.
void Notify(HWND window, UINT message, uint32_t id, WAVEHDR* header)
{
    if (window)
        ::PostMessage(window, message, id, reinterpret_cast<LPARAM>(header));
}

// Gives the playing header back: exactly once, whether it ended or was reset.
void GiveBackOutput(uint32_t id)
{
    if (gOutput.id != id || !gOutput.playing)
        return;
    WAVEHDR* header = gOutput.playing;
    // Cleared before the message goes out, so a second give-back for the same header returns early
    // and the next write is accepted.
    gOutput.playing = nullptr;
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    Notify(gOutput.window, MM_WOM_DONE, id, header);
}

void GiveBackInput(uint32_t id)
{
    if (gInput.id != id || !gInput.header)
        return;
    WAVEHDR* header = gInput.header;
    // Read before the stream is stopped and the flag cleared; a header that was waiting but not
    // being filled reports 0 bytes.
    const DWORD filled = gInput.stream && gInput.filling ? gInput.stream->Position() : 0;
    if (gInput.filling && gInput.stream)
        gInput.stream->Stop();
    gInput.filling = false;
    gInput.header = nullptr;
    header->dwBytesRecorded = std::min(filled, header->dwBufferLength);
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    Notify(gInput.window, MM_WIM_DATA, id, header);
}

// Called after a header is added and after a start; whichever comes second begins the recording,
// and a call while one is running changes nothing.
void StartFilling(InputDevice& device)
{
    if (!device.started || !device.header || device.filling)
        return;
    // The callback keeps the id rather than the device, because the same global record serves the
    // next open under a new id.
    const uint32_t id = device.id;
    // Set before Start, so a give-back that comes during that call already counts the bytes and
    // stops the stream.
    device.filling = true;
    WAVEHDR* h = device.header;
    if (!device.stream->Start(reinterpret_cast<BYTE*>(h->lpData), h->dwBufferLength, [id] { GiveBackInput(id); }))
        GiveBackInput(id);
}

MMRESULT CheckHeader(const WAVEHDR* header, UINT size)
{
    if (!header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

// The checks before a header is queued on a device that takes one at a time (`queued` is where
// the device keeps the header it has).
template <typename Device>
MMRESULT CheckQueueing(Device* device, WAVEHDR* Device::*queued, const WAVEHDR* header, UINT size)
{
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(header, size))
        return r;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (device->*queued)
        return WAVERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

// Preparing only sets a flag that queuing later demands, so doing it twice is harmless.
template <typename Device>
MMRESULT Prepare(Device* device, WAVEHDR* header, UINT size)
{
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(header, size))
        return r;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

// A queued header is refused because the device still holds its address; one that was never
// prepared succeeds unchanged.
template <typename Device>
MMRESULT Unprepare(Device* device, WAVEHDR* header, UINT size)
{
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = CheckHeader(header, size))
        return r;
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

// The open of either device: the checks in the order the program relies on (where the handle
// goes, the device number, the format, a device already open), then the stream; the handle is
// cleared first and set only when the device opened. A window callback gets the device's
// messages.
template <typename Device, typename Handle, typename OpenStream>
MMRESULT OpenDevice(Device& device, Handle* out, bool knownDevice, const WAVEFORMATEX* format, DWORD_PTR callback,
                    DWORD flags, OpenStream openStream)
{
    if (!out)
        return MMSYSERR_INVALPARAM;
    *out = Handle();
    if (!knownDevice)
        return MMSYSERR_BADDEVICEID;
    if (!IsPlayablePcm(format))
        return WAVERR_BADFORMAT;
    // Tested before the stream is opened, so a refused second open leaves the running device
    // untouched. A bad format is reported first, even while a device is open.
    if (device.id)
        return MMSYSERR_ALLOCATED;
    auto stream = openStream(*format);
    if (!stream)
        return MMSYSERR_NODRIVER;
    device = Device{};
    device.id = gNextId++;
    // Without CALLBACK_WINDOW the callback value is ignored and no messages are posted.
    device.window = (flags & CALLBACK_WINDOW) ? HWND(static_cast<uint32_t>(callback)) : HWND();
    device.stream = std::move(stream);
    *out = Handle(device.id);
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT waveOutOpen(HWAVEOUT* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR,
                     DWORD flags)
{
    // One output: the mapper or device 0.
    const bool known = deviceId == WAVE_MAPPER || deviceId == 0;
    return OpenDevice(gOutput, out, known, format, callback, flags,
                      [](const WAVEFORMATEX& f) { return GetAudioDevice().OpenOutput(f); });
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    return Prepare(Output(device), header, size);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    return Unprepare(Output(device), header, size);
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    OutputDevice* d = Output(device);
    if (MMRESULT r = CheckQueueing(d, &OutputDevice::playing, header, size))
        return r;
    // A prepared header that has been played has flags 0x03; this makes them 0x12, and the
    // give-back turns them into 0x03 again, so it can be written again without a new prepare.
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    // Stored before Play, since the give-back on failure or at the end looks for the header here.
    d->playing = header;
    const uint32_t id = d->id;
    // A device that fails still gives the header back, so the caller's wait ends.
    if (!d->stream->Play(reinterpret_cast<const BYTE*>(header->lpData), header->dwBufferLength,
                         [id] { GiveBackOutput(id); }))
        GiveBackOutput(id);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device)
{
    OutputDevice* d = Output(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!d->playing)
        return MMSYSERR_NOERROR;
    // The stream is reset before the header goes back, as the caller may reuse the buffer from
    // then on. If the stream's callback has already returned it, the next call does nothing.
    d->stream->Reset();
    GiveBackOutput(d->id);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device)
{
    OutputDevice* d = Output(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (d->playing)
        return WAVERR_STILLPLAYING;
    // Assigning an empty record destroys the stream and sets the id to 0, so the old handle is no
    // longer accepted.
    gOutput = OutputDevice{};
    return MMSYSERR_NOERROR;
}

UINT waveInGetNumDevs() { return GetAudioDevice().InputDeviceCount(); }

MMRESULT waveInGetDevCaps(UINT deviceId, WAVEINCAPS* caps, UINT size)
{
    if (!caps || size < sizeof(WAVEINCAPS))
        return MMSYSERR_INVALPARAM;
    auto& audio = GetAudioDevice();
    const UINT index = deviceId == WAVE_MAPPER ? 0 : deviceId;
    if (index >= audio.InputDeviceCount())
        return MMSYSERR_BADDEVICEID;
    DWORD formats = 0;
    if (!audio.InputFormats(index, &formats))
        return MMSYSERR_NODRIVER;
    *caps = WAVEINCAPS{};
    // The record was just zeroed and the copy stops one byte short, so the name stays terminated.
    std::strncpy(caps->szPname, "Sound input", sizeof caps->szPname - 1);
    caps->dwFormats = formats;
    caps->wChannels = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInOpen(HWAVEIN* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR, DWORD flags)
{
    auto& audio = GetAudioDevice();
    // The mapper passes this test even when no input device exists; the open then depends on
    // whether a stream can be made.
    const bool known = deviceId == WAVE_MAPPER || deviceId < audio.InputDeviceCount();
    return OpenDevice(gInput, out, known, format, callback, flags,
                      [&audio](const WAVEFORMATEX& f) { return audio.OpenInput(f); });
}

MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, UINT size)
{
    return Prepare(Input(device), header, size);
}

MMRESULT waveInUnprepareHeader(HWAVEIN device, WAVEHDR* header, UINT size)
{
    return Unprepare(Input(device), header, size);
}

MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, UINT size)
{
    InputDevice* d = Input(device);
    if (MMRESULT r = CheckQueueing(d, &InputDevice::header, header, size))
        return r;
    header->dwBytesRecorded = 0;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    d->header = header;
    StartFilling(*d);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN device)
{
    InputDevice* d = Input(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    // Stays set after a header is full, so the next one added begins to fill without another
    // start.
    d->started = true;
    StartFilling(*d);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN device)
{
    InputDevice* d = Input(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    d->started = false;
    // A header that holds something is given back; an empty one keeps its place.
    if (d->filling && d->stream->Position() > 0)
        GiveBackInput(d->id);
    else if (d->filling) {
        // The header stays queued, and a later start fills it from the beginning of its buffer.
        d->stream->Stop();
        d->filling = false;
    }
    return MMSYSERR_NOERROR;
}

// Unlike a stop, this also returns a header that is empty or was never being filled, with 0 bytes,
// so the device can be closed afterwards.
MMRESULT waveInReset(HWAVEIN device)
{
    InputDevice* d = Input(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    d->started = false;
    GiveBackInput(d->id);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInGetPosition(HWAVEIN device, MMTIME* time, UINT size)
{
    InputDevice* d = Input(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME))
        return MMSYSERR_INVALPARAM;
    time->wType = TIME_BYTES;
    // Counts only while a header is being filled; between headers and after a stop the answer is
    // 0.
    time->u.cb = d->filling ? d->stream->Position() : 0;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN device)
{
    InputDevice* d = Input(device);
    if (!d)
        return MMSYSERR_INVALHANDLE;
    // Even a header that waits without recording blocks the close; waveInReset returns it first.
    if (d->header)
        return WAVERR_STILLPLAYING;
    gInput = InputDevice{};
    return MMSYSERR_NOERROR;
}
