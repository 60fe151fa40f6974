// The segment player: the window base of the sound window. It plays the native speaker's sound of
// one word, a run of words with pauses between them, one segment, or a run of segments fetched
// one ahead, optionally slowed down; it takes the title's sound record from the main frame
// (WM_SOUND_OPEN), owns the title's sound delivery and reports to the frame with the message
// numbers the record names. It also owns the program-wide sound objects that the sound window and
// the graphs share: the native, learner and slow palettes, the palettes of the sounds made from
// the two speech analyses, and the analyses.
#pragma once

#include "platform/window/Wnd.h"
#include "sound/CWave.h"
#include "sound/SoundDelivery.h"
#include "sound/SoundPalette.h"
#include "messages/SoundSessionBlock.h"
#include "sound/analysis/SpeechAnalysis.h"

#include <array>
#include <memory>

// The sound objects the sound window and the graphs share, empty until made.
struct SoundObjects {
    std::unique_ptr<SoundPalette> native;                      // role 1
    std::unique_ptr<SoundPalette> learner;                     // role 2
    std::unique_ptr<SoundPalette> slow;                        // role 1
    std::array<std::unique_ptr<SoundPalette>, 4> nativeSide;   // roles 9 to 12
    std::array<std::unique_ptr<SoundPalette>, 4> learnerSide;  // roles 5 to 8
    std::unique_ptr<SpeechAnalysis> nativeAnalysis;
    std::unique_ptr<SpeechAnalysis> learnerAnalysis;
    int32_t slowFactor = 0;  // of the slow palette's wave; 0 when there is none
    int32_t lastScore = 0;
};

class SegmentPlayer : public CWnd {
public:
    // Play modes.
    static constexpr int kIdle = 0;
    static constexpr int kSingleWord = 1;
    static constexpr int kWordRun = 2;
    static constexpr int kSingleSegment = 3;
    static constexpr int kSegmentRun = 4;
    static constexpr int kLastSegmentOfRun = 5;
    static constexpr UINT_PTR kPrefetchTimer = 118;
    static constexpr UINT_PTR kNextWordTimer = 417;

    SegmentPlayer();
    ~SegmentPlayer() override;

    // Makes the native, learner and slow palettes (replacing earlier ones) and resets the play
    // state; the sound window calls it when it creates its parts.
    void CreatePalettes();
    // The window every report goes to (the main frame).
    void SetFrameWindow(HWND frame) { mFrame = frame; }

    virtual bool IsBusy();
    virtual void PlayWave(std::unique_ptr<CWave> wave);

    // Virtual so that a stop asked for by the player itself also ends what a derived window runs
    // beside it.
    virtual void Stop();
    void ReleaseNativeSounds();
    void ReleaseLearnerSounds();

    SoundObjects& Objects() { return mObjects; }
    int GetPlayMode() const { return mPlayMode; }
    int GetCurrentSegment() const { return mCurrentSegment; }
    int GetCurrentWord() const { return mCurrentWord; }
    SoundDelivery* GetDelivery() const { return mDelivery.get(); }
    // What the native palette holds: 0 none, 1 a word, 2 a segment.
    int GetPlayKind() const { return mPlayKind; }
    const SoundSessionBlock* GetRecord() const { return mRecord; }

protected:
    LRESULT OnPlayWords(WPARAM first, LPARAM last);
    LRESULT OnPlaySegments(WPARAM first, LPARAM last);
    void OnStopCommand();
    LRESULT OnIsPlaying(WPARAM, LPARAM);
    LRESULT OnSoundOpen(WPARAM, LPARAM record);
    LRESULT OnMediaMissing(WPARAM, LPARAM);
    LRESULT OnGetDeliveryState(WPARAM, LPARAM clearFirst);
    LRESULT OnSoundClose(WPARAM, LPARAM);
    LRESULT OnGetMediaState(WPARAM, LPARAM);
    LRESULT OnRelocateMedia(WPARAM, LPARAM);
    LRESULT OnGetVersion(WPARAM, LPARAM);
    LRESULT OnGetSegmentVersion(WPARAM, LPARAM);
    LRESULT OnHasWordSound(WPARAM, LPARAM item);
    LRESULT OnHasSegmentSound(WPARAM, LPARAM segment);
    LRESULT OnServerUnreachable(WPARAM, LPARAM);
    LRESULT OnSoundDataReady(WPARAM length, LPARAM buffer);
    LRESULT OnPlaybackDone(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);

    void PlayCurrent(bool learner);
    std::unique_ptr<CWave> MakeWave(SoundBytes bytes, int version);
    // Makes the slow copy of the native wave for the record's slow factor, unless it exists.
    void MakeSlowSound();
    LRESULT ToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Ends a word or segment run after the sound that plays now; true when a run was ended.
    bool EndRunAfterCurrent();
    // Called after an analysis was deleted, before anything is shown again: whatever keeps a
    // pointer to it must let it go.
    virtual void OnAnalysisReleased() {}

    DECLARE_MESSAGE_MAP()

    int mPlayKind = 0;  // 0 none, 1 word, 2 segment
    // The take-state words of the sound window: a recording was made; it was analysed and scored.
    int mHasTake = 0;
    int mScored = 0;
    HWND mNotify;  // the window told about takes and playback ends (5740), or none
    HWND mFrame;

private:
    void NameToWebClient();
    void PlaySegment(int segment);
    void PlayWord(int word);
    void PlayNextWord();
    void PlayPrefetchedSegment();
    void PrefetchSegment();
    void EndRun();
    void ShowWait();
    void ShowArrow();

    int mMediaState = 0;  // 0 usable, 2 media missing
    HWND mWebClient;
    int mNextSegment = -1;
    int mLastSegment = 0;
    std::unique_ptr<CWave> mPrefetched;
    int mLastWord = 0;
    bool mSequence = false;
    SoundSessionBlock* mRecord = nullptr;
    SoundMediaPart mMedia;  // the record's media part, read by the delivery while it is open
    std::unique_ptr<SoundDelivery> mDelivery;
    int mCurrentSegment = -1;
    int mCurrentWord = -1;
    int mPlayMode = kIdle;
    SoundObjects mObjects;
};
