/*
 * Plays a wave on the sound output or records a take from the input. The devices are opened with a
 * window callback, so MM_WOM_DONE and MM_WIM_DATA reach the palette as messages, and their
 * handlers close the device and tell the parent. A playback runs from PlayRange to OnWaveOutDone;
 * a recording runs from StartRecording to OnWaveInData, with OnRecordStop between them when it is
 * ended early. Both use one shared record and one wave header, so each starts only while
 * GetSoundDeviceState answers 0.
 */
#include "sound/SoundPalette.h"

#include "platform/resource/Resources.h"
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "messages/SoundMessages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The program's one output and one input device, shared by every palette.
struct SharedDevices {
    HWAVEOUT output;
    HWAVEIN input;
    // The driver uses this header until it returns the buffer, so it must not be overwritten
    // before it is unprepared; PlayRange and StartRecording therefore begin only when both devices
    // are idle.
    WAVEHDR header;
    bool playing = false;
    bool recording = false;
    HWND outputOwner;  // the palette the open devices report to
    HWND inputOwner;
};

SharedDevices gDevices;

struct RecordingFormat {
    DWORD rate;
    WORD bits;
    DWORD capabilityBit;
};

// The index is the format type the callers pass, so the order is fixed. The last column is the
// WAVEINCAPS bit that SelectRecordingFormat tests.
const RecordingFormat kRecordingFormats[SoundPalette::kFormatTypes] = {
    {11025, 8, WAVE_FORMAT_1M08},  {11025, 16, WAVE_FORMAT_1M16}, {22050, 8, WAVE_FORMAT_2M08},
    {22050, 16, WAVE_FORMAT_2M16}, {44100, 8, WAVE_FORMAT_4M08},  {44100, 16, WAVE_FORMAT_4M16},
};

constexpr int kRecordingSeconds = 15;
// How long a stop waits for the device to give the sound back before telling the palette itself.
constexpr uint64_t kStopWaitMs = 2000;

// The recording buffer: 15 s, else 7.5 s, else 3.75 s; null when even that cannot be had.
std::unique_ptr<BYTE[]> AllocateRecordingBuffer(DWORD& bytes)
{
    // The size is the caller's variable: a failed attempt halves it, so on success it holds what
    // was really allocated. With the default type, 22050 bytes a second, the attempts are 330750,
    // 165375 and 82687 bytes. The block is zeroed because OnWaveInData may cut trailing zero bytes
    // from a take.
    for (int attempt = 0; attempt < 3; ++attempt, bytes /= 2) {
        std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bytes]());
        if (block)
            return block;
    }
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(SoundPalette, CWnd)
ON_MESSAGE(WM_RECORD_START, OnRecordStart)
ON_MESSAGE(WM_RECORD_STOP, OnRecordStop)
ON_MESSAGE(MM_WIM_DATA, OnWaveInData)
ON_MESSAGE(MM_WOM_DONE, OnWaveOutDone)
ON_WM_TIMER()
END_MESSAGE_MAP()

SoundPalette::SoundPalette(CWnd* owner, int roleId) : mRoleId(roleId)
{
    gDevices = SharedDevices{};
    const char* cls = AfxRegisterWndClass(CS_NOCLOSE | CS_PARENTDC);
    CreateEx(0, cls, "SoundPalette", WS_CHILD, RECT{0, 0, 1, 1}, owner ? owner->m_hWnd : HWND(), 0);
}

SoundPalette::~SoundPalette()
{
    // A device must not outlive the window it reports to: it would stay taken for the whole run.
    if (gDevices.output && gDevices.outputOwner == m_hWnd) {
        // The reset hands the queued buffer back first; the driver refuses to unprepare a header
        // or close a device while a buffer is queued. The owner test keeps this palette from
        // closing a playback that another one started.
        waveOutReset(gDevices.output);
        waveOutUnprepareHeader(gDevices.output, &gDevices.header, sizeof gDevices.header);
        waveOutClose(gDevices.output);
        gDevices.output = HWAVEOUT();
        gDevices.playing = false;
    }
    if (gDevices.input && gDevices.inputOwner == m_hWnd) {
        waveInReset(gDevices.input);
        waveInUnprepareHeader(gDevices.input, &gDevices.header, sizeof gDevices.header);
        waveInClose(gDevices.input);
        gDevices.input = HWAVEIN();
        gDevices.recording = false;
    }
    if (m_hWnd)
        DestroyWindow();
}

void SoundPalette::SetWave(std::unique_ptr<CWave> wave) { mWave = std::move(wave); }

bool SoundPalette::HasWave() const { return mWave && mWave->GetSize() > 0; }

void SoundPalette::ReleaseWave() { mWave.reset(); }

void SoundPalette::Play() { PlayRange(std::nullopt); }

void SoundPalette::Play(float start, float end) { PlayRange(std::make_pair(start, end)); }

void SoundPalette::PlayRange(std::optional<std::pair<float, float>> range)
{
    // A play request while a playback runs stops it; while a recording runs it does nothing.
    if (GetSoundDeviceState() != 0) {
        StopSoundOutput();
        return;
    }
    if (!HasWave())
        return;
    const LONG count = mWave->SamplesHeld();
    LONG first = 0;
    LONG end = count;
    // The fractions become sample numbers: 0.25 to 0.5 of 40000 samples gives 10000 to 20000. An
    // end above 1 is cut to 1 and a start beyond the wave to its length. With a negative start, or
    // an end before the start, the whole wave plays.
    if (range && range->first >= 0 && range->second >= range->first) {
        const float to = range->second > 1.0f ? 1.0f : range->second;
        first = static_cast<LONG>(range->first * static_cast<float>(count));
        end = static_cast<LONG>(to * static_cast<float>(count));
        if (first > count)
            first = count;
    }

    const WAVEFORMATEX& format = mWave->GetFormat();
    HWAVEOUT device;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, WindowCallback(m_hWnd), 0, CALLBACK_WINDOW | WAVE_ALLOWSYNC) !=
        MMSYSERR_NOERROR) {
        ReportDeviceError();
        if (device)
            waveOutClose(device);
        return;
    }
    gDevices.output = device;
    gDevices.outputOwner = m_hWnd;

    const int bytesPerSample = mWave->BytesPerSample();
    // 8-bit PCM goes to the device as unsigned bytes, while the sound window turns waves signed
    // for its analysis, so they are converted back here.
    mWave->ToUnsigned();
    gDevices.header = WAVEHDR{};
    gDevices.header.lpData = reinterpret_cast<LPSTR>(mWave->GetData() + static_cast<size_t>(first) * bytesPerSample);
    gDevices.header.dwBufferLength = static_cast<DWORD>((end - first) * bytesPerSample);
    waveOutPrepareHeader(device, &gDevices.header, sizeof gDevices.header);
    gDevices.playing = true;
    waveOutWrite(device, &gDevices.header, sizeof gDevices.header);

    SetTimer(kProgressTimer, 90);
    const double perSecond = format.nAvgBytesPerSec ? format.nAvgBytesPerSec : 1;
    // The start time is moved back by the skipped part and the length covers the whole wave, so
    // progress is a position in the whole wave even when a part plays. For 44100 samples of 16
    // bits at 22050 Hz the length is 2000 ms; starting at 0.25 moves the start back 500 ms, and a
    // tick after 90 ms reports 590 / 2000 = 0.295.
    mPlaybackStart = GetTickCount();
    if (first > 0)
        mPlaybackStart -= static_cast<DWORD>(static_cast<double>(first) * bytesPerSample / perSecond * 1000.0);
    mWaveLength = static_cast<float>(static_cast<double>(bytesPerSample) * count / perSecond * 1000.0);
}

void SoundPalette::OnTimer(UINT_PTR id)
{
    // The timer is set again after the parent has handled the progress message, so a slow parent
    // gets no backlog of ticks. The record timer just ends itself. The fraction is a local
    // variable, which the parent must read before it returns.
    KillTimer(id);
    if (id != kProgressTimer)
        return;
    float fraction = mWaveLength > 0 ? static_cast<float>(GetTickCount() - mPlaybackStart) / mWaveLength : 0.0f;
    ::SendMessage(::GetParent(m_hWnd), WM_SOUND_PROGRESS, static_cast<WPARAM>(mRoleId),
                  reinterpret_cast<LPARAM>(&fraction));
    if (::IsWindow(m_hWnd))
        SetTimer(kProgressTimer, 90);
}

LRESULT SoundPalette::OnWaveOutDone(WPARAM, LPARAM lParam)
{
    KillTimer(kProgressTimer);
    // The device is closed and the shared record cleared before the parent is told, so the parent
    // can start the next sound from within its own handler.
    if (gDevices.output) {
        waveOutUnprepareHeader(gDevices.output, &gDevices.header, sizeof gDevices.header);
        waveOutClose(gDevices.output);
    }
    gDevices.output = HWAVEOUT();
    gDevices.outputOwner = HWND();
    gDevices.playing = false;
    ::SendMessage(::GetParent(m_hWnd), MM_WOM_DONE, static_cast<WPARAM>(mRoleId), lParam);
    return 1;
}

LRESULT SoundPalette::OnRecordStart(WPARAM, LPARAM)
{
    StartRecording(mRecordingFormatType);
    return 1;
}

void SoundPalette::StartRecording(int type)
{
    // The one wave header may be in use by a playback (or another recording).
    if (GetSoundDeviceState() != 0)
        return;
    mWave = std::make_unique<CWave>();
    mStopPosition = 0;
    mStopRequested = false;
    WAVEFORMATEX format = mWave->GetFormat();
    SetRecordingFormat(type, format);
    mWave->SetFormat(format);
    mWave->SetSignState(format.wBitsPerSample == 8 ? CWave::kUnsigned : CWave::kSigned);

    DWORD bytes = format.nAvgBytesPerSec * kRecordingSeconds;
    std::unique_ptr<BYTE[]> buffer = AllocateRecordingBuffer(bytes);
    if (!buffer)
        return;
    // The pointer is taken before the buffer moves into the wave. From then on the wave owns the
    // memory the device writes to, so it must stay in place until MM_WIM_DATA has given the buffer
    // back.
    BYTE* data = buffer.get();
    mWave->AttachBuffer(std::move(buffer));
    mWave->SetSize(static_cast<LONG>(bytes));

    HWAVEIN device;
    if (waveInOpen(&device, WAVE_MAPPER, &format, WindowCallback(m_hWnd), 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        ReportDeviceError();
        if (device)
            waveInClose(device);
        gDevices.input = HWAVEIN();
        return;
    }
    gDevices.input = device;
    gDevices.inputOwner = m_hWnd;
    gDevices.recording = true;
    SetTimer(kRecordTimer, 100);
    gDevices.header = WAVEHDR{};
    gDevices.header.lpData = reinterpret_cast<LPSTR>(data);
    gDevices.header.dwBufferLength = bytes;
    waveInPrepareHeader(device, &gDevices.header, sizeof gDevices.header);
    waveInAddBuffer(device, &gDevices.header, sizeof gDevices.header);
    waveInStart(device);
}

LRESULT SoundPalette::OnRecordStop(WPARAM, LPARAM)
{
    if (!gDevices.input)
        return 1;
    // The position is read before the reset, which sets it to zero, and the stop flag is set
    // before it as well, because OnWaveInData sizes the take from both. The reset returns the
    // unfinished buffer; the take is completed there, not here.
    MMTIME position;
    position.wType = TIME_BYTES;
    waveInGetPosition(gDevices.input, &position, sizeof position);
    mStopPosition = position.u.cb;
    mStopRequested = true;
    waveInReset(gDevices.input);
    return 1;
}

LRESULT SoundPalette::OnWaveInData(WPARAM, LPARAM)
{
    KillTimer(kRecordTimer);
    const DWORD recorded = gDevices.header.dwBytesRecorded;
    if (gDevices.input) {
        waveInStop(gDevices.input);
        waveInUnprepareHeader(gDevices.input, &gDevices.header, sizeof gDevices.header);
        waveInClose(gDevices.input);
    }
    gDevices.input = HWAVEIN();
    gDevices.inputOwner = HWND();
    gDevices.recording = false;
    if (!mWave)
        return 1;

    // Stopped: the bytes the device reports, or, when it reports none, the buffer up to the stop
    // position without its trailing zero bytes. A take stopped before any byte arrived is empty.
    // Never stopped: the buffer filled up and stays whole.
    if (mStopRequested) {
        LONG size = static_cast<LONG>(recorded);
        // A take stopped after 2 s at 22050 bytes a second has the position 44100. If the device
        // reports no bytes, the search starts there and moves back over zeros; taking the smaller
        // of position and buffer size keeps it inside the buffer.
        if (recorded == 0) {
            size = static_cast<LONG>(std::min<DWORD>(mStopPosition, static_cast<DWORD>(mWave->GetSize())));
            const BYTE* data = mWave->GetData();
            while (size > 0 && data[size - 1] == 0)
                --size;
        }
        mWave->SetSize(size);
    }
    const int bytesPerSample = mWave->BytesPerSample() > 0 ? mWave->BytesPerSample() : 1;
    mWave->SetFilled(mWave->GetSize() / bytesPerSample);
    ::PostMessage(::GetParent(m_hWnd), WM_RECORD_DONE, static_cast<WPARAM>(mRoleId), mStopRequested ? 0 : 1);
    return 1;
}

bool SoundPalette::SelectRecordingFormat(int type)
{
    if (type < 0 || type >= kFormatTypes)
        return false;
    const DWORD bit = kRecordingFormats[type].capabilityBit;
    // One capable device is enough. When none is found the earlier choice stays in force; the
    // search ends at the first device that cannot be queried.
    const UINT devices = waveInGetNumDevs();
    for (UINT i = 0; i < devices; ++i) {
        WAVEINCAPS caps;
        if (waveInGetDevCaps(i, &caps, sizeof caps) != MMSYSERR_NOERROR)
            break;
        if (caps.dwFormats & bit) {
            mRecordingFormatType = type;
            return true;
        }
    }
    return false;
}

void SoundPalette::ReportDeviceError()
{
    char text[256] = {};
    AfxLoadString(IDS_SOUND_DEVICE_ERROR, text, sizeof text);
    AfxMessageBox(text, MB_OK);
}

bool StopSoundOutput()
{
    if (!gDevices.output || !gDevices.playing)
        return false;
    waveOutReset(gDevices.output);
    // The completion message closes the device and tells the palette's parent before we return.
    // Should it never come (the sound had already been given back and its message is gone), the
    // palette is told directly, so that stopping can never freeze the program.
    if (!platform::WaitForMessage(HWND(), MM_WOM_DONE, kStopWaitMs) && gDevices.playing) {
        // The direct message runs the same handler as the driver's own. When the owning window is
        // gone there is no parent to tell, and the record is cleared here so that the next play
        // request finds the device free.
        if (::IsWindow(gDevices.outputOwner)) {
            ::SendMessage(gDevices.outputOwner, MM_WOM_DONE, 0, reinterpret_cast<LPARAM>(&gDevices.header));
        } else {
            if (gDevices.output)
                waveOutClose(gDevices.output);
            gDevices.output = HWAVEOUT();
            gDevices.outputOwner = HWND();
            gDevices.playing = false;
        }
    }
    return true;
}

int GetSoundDeviceState()
{
    if (gDevices.output || gDevices.playing)
        return 1;
    if (gDevices.input || gDevices.recording)
        return 2;
    return 0;
}

void SetRecordingFormat(int type, WAVEFORMATEX& format)
{
    if (type < 0 || type >= SoundPalette::kFormatTypes)
        return;
    format = MakePcmFormat(kRecordingFormats[type].rate, kRecordingFormats[type].bits);
}
