// Waveform audio with window callbacks: one output and one input device for the program, PCM mono
// 8-bit unsigned or 16-bit signed samples at any rate the device takes. The caller owns the one
// buffer of a header and keeps it until the device gives the header back; nothing is copied.
// The device gives a header back by posting MM_WOM_DONE (output) or MM_WIM_DATA (input) to the
// callback window, on the UI thread, exactly once per header written or added: when it has been
// played or filled, or at once on a reset. wParam is the device handle's id, lParam the header's
// address. Which device stands behind these calls is chosen in AudioDevice.h.
#pragma once

#include "platform/audio/WaveFormat.h"
#include "platform/windef.h"

using HWAVEOUT = Handle<struct HwaveoutTag>;
using HWAVEIN = Handle<struct HwaveinTag>;
using MMRESULT = UINT;

// A buffer handed to a device. dwBytesRecorded is what an input device filled.
struct WAVEHDR {
    LPSTR lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    DWORD dwFlags = 0;
    DWORD dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
};

// The input device's capabilities; dwFormats has a WAVE_FORMAT_* bit per format it records.
struct WAVEINCAPS {
    WORD wMid = 0;
    WORD wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[32] = {};
    DWORD dwFormats = 0;
    WORD wChannels = 0;
    WORD wReserved1 = 0;
};

// A position; only bytes are kept.
struct MMTIME {
    UINT wType = 0;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u = {0};
};

constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;

constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;
constexpr DWORD WAVE_ALLOWSYNC = 0x0002;

constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD WHDR_INQUEUE = 0x00000010;

constexpr UINT TIME_MS = 0x0001;
constexpr UINT TIME_SAMPLES = 0x0002;
constexpr UINT TIME_BYTES = 0x0004;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

// Input formats: mono and stereo bits for 11.025, 22.05 and 44.1 kHz at 8 and 16 bits.
constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x00000002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x00000004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x00000008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x00000010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x00000020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x00000040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x00000080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x00000100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x00000200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x00000400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x00000800;

// Output. Open refuses a second open while one is open (MMSYSERR_ALLOCATED), a format that is not
// one-channel PCM of 8 or 16 bits (WAVERR_BADFORMAT) and a missing device (MMSYSERR_NODRIVER);
// on a failure *out stays null. One header plays at a time; Write of a second one while the first
// plays gives WAVERR_STILLPLAYING. Close while a header plays gives WAVERR_STILLPLAYING.
MMRESULT waveOutOpen(HWAVEOUT* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);
// Stops at once; a header still playing is given back (one MM_WOM_DONE) before this returns.
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutClose(HWAVEOUT device);

// Input. The devices are numbered 0 .. count - 1; WAVE_MAPPER opens the first.
UINT waveInGetNumDevs();
MMRESULT waveInGetDevCaps(UINT deviceId, WAVEINCAPS* caps, UINT size);
MMRESULT waveInOpen(HWAVEIN* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags);
MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, UINT size);
MMRESULT waveInUnprepareHeader(HWAVEIN device, WAVEHDR* header, UINT size);
// One header at a time; it is given back when full (dwBytesRecorded = its length).
MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, UINT size);
MMRESULT waveInStart(HWAVEIN device);
// Stops recording; the header keeps its place and what it holds.
MMRESULT waveInStop(HWAVEIN device);
// Stops recording and gives a header back with the bytes recorded (possibly 0).
MMRESULT waveInReset(HWAVEIN device);
// Bytes recorded since the start (TIME_BYTES; any other type is answered in bytes too).
MMRESULT waveInGetPosition(HWAVEIN device, MMTIME* time, UINT size);
MMRESULT waveInClose(HWAVEIN device);

// The callback window as the open calls take it.
inline DWORD_PTR WindowCallback(HWND hwnd) { return static_cast<DWORD_PTR>(hwnd.id); }
