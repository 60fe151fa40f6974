// What the graphs window asks of the window that owns the recordings (the sound window): its busy
// test, its plays of the two recordings and of a sound role, its graph-option and stop commands,
// and the shared sound objects (the palettes of the recordings and of the sounds made from the
// analyses, and the two analyses).
#pragma once

struct SoundObjects;
class CWnd;

class GraphHost {
public:
    virtual ~GraphHost() = default;
    virtual bool IsBusy() = 0;
    virtual void PlayNativeRecording() = 0;
    virtual void PlayLearnerRecording() = 0;
    // Plays the sound of role 5 to 12 (the sounds made from the analyses).
    virtual void PlayRole(int role) = 0;
    virtual void OnGraphOptions() = 0;
    virtual void StopSound() = 0;
    virtual SoundObjects& GetSoundObjects() = 0;
    // The host's window: owner of the panes and receiver of their range reports.
    virtual CWnd* GetHostWindow() = 0;
};
