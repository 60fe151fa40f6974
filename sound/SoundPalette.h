// A sound device window: a hidden child window that plays its wave on the output device or
// records one from the input device, and reports to its parent with the role id the parent gave
// it (MM_WOM_DONE when playback has ended, WM_RECORD_DONE with a take, WM_SOUND_PROGRESS every
// 90 ms while playing). All palettes share the program's one output and one input device, so at
// most one playback and one recording exist at a time; a play request while a playback runs
// stops it, and the parent hears MM_WOM_DONE before the request returns.
#pragma once

#include "platform/audio/WaveAudio.h"
#include "platform/window/Wnd.h"
#include "sound/CWave.h"

#include <memory>
#include <optional>

class SoundPalette : public CWnd {
public:
    // Recording format types 0 to 5: 11025, 22050 and 44100 Hz at 8 and 16 bits, mono PCM.
    static constexpr int kFormatTypes = 6;
    static constexpr int kDefaultFormatType = 2;
    static constexpr UINT_PTR kRecordTimer = 116;
    static constexpr UINT_PTR kProgressTimer = 117;

    SoundPalette(CWnd* owner, int roleId);
    ~SoundPalette() override;

    void SetWave(std::unique_ptr<CWave> wave);
    CWave* GetWave() const { return mWave.get(); }
    // A wave whose size is above 0.
    bool HasWave() const;
    void ReleaseWave();

    // Plays the wave, or the part of it from `start` to `end` (fractions of the sample count).
    void Play();
    void Play(float start, float end);

    // Keeps `type` as the recording format when an input device records it.
    bool SelectRecordingFormat(int type);
    int GetRecordingFormatType() const { return mRecordingFormatType; }

protected:
    LRESULT OnRecordStart(WPARAM, LPARAM);
    LRESULT OnRecordStop(WPARAM, LPARAM);
    LRESULT OnWaveInData(WPARAM, LPARAM);
    LRESULT OnWaveOutDone(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    void PlayRange(std::optional<std::pair<float, float>> range);
    void StartRecording(int type);
    void ReportDeviceError();

    int mRecordingFormatType = kDefaultFormatType;
    int mRoleId = 0;
    DWORD mPlaybackStart = 0;  // tick count at which the wave's first sample would have started
    float mWaveLength = 0;     // milliseconds of the whole wave
    DWORD mStopPosition = 0;   // input position in bytes when a recording was stopped
    bool mStopRequested = false;
    std::unique_ptr<CWave> mWave;
};

// Stops a running playback and waits until its palette has reported MM_WOM_DONE to its parent;
// false (without waiting) when nothing plays.
bool StopSoundOutput();
// 0 idle, 1 playing, 2 recording.
int GetSoundDeviceState();
// The format record of a recording format type (0 to 5); other types leave it as it is.
void SetRecordingFormat(int type, WAVEFORMATEX& format);
