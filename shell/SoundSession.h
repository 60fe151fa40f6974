// The sound session of the open title: the block the frame hands the sound window for each title,
// the current word and its playback (a word, a segment, words or segments to the end), the story
// window's and the sound window's reports, slow sound and word spacing, and the states of the
// lesson controls that follow the current word.
//
// A helper command target of the frame: the frame routes the playback commands to it through
// OnCmdMsg and the story and sound windows' messages through TakeMessage. What it needs of the
// frame it asks through SoundSessionHost, so a test runs it on a small fake host.
#pragma once

#include "shell/FrameCommandTarget.h"
#include "shell/VideoPlayback.h"

#include <memory>

class CCmdUI;
class CTitleListItem;
class CWnd;
class FrameBars;
class QVDoc;
class ScreenView;
class StoryWindow;
struct SoundSessionBlock;
class TimeStatsRecorder;
class TitleSession;
class TranslationPanel;
class LearnerPreferences;
struct TitleMediaPaths;

// What the sound session asks of the main frame. UI thread only.
class SoundSessionHost {
public:
    virtual ~SoundSessionHost() = default;

    // The frame's window: the owner of boxes and dialogs and of the timer that plays a segment again.
    virtual CWnd* FrameWindow() = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    virtual bool IsClosing() const = 0;

    // ---- The open title and its media ----
    // The title's media paths; null before the frame made them.
    virtual const TitleMediaPaths* GetMediaPaths() const = 0;
    virtual HWND GetMediaLocatorWindow() const = 0;
    virtual bool IsWebCatalogueTitle() const = 0;
    virtual bool IsWebSessionOpen() const = 0;
    virtual HWND GetWebClientHandle() const = 0;
    virtual bool IsSoundAvailable() const = 0;
    // The learner was told that the title's sound could not be opened.
    virtual void NoteNoSoundShown() = 0;

    // ---- The windows the session drives ----
    virtual HWND GetSoundWindow() const = 0;
    virtual HWND GetVideoControl() const = 0;
    virtual StoryWindow* GetStoryWindow() const = 0;
    virtual FrameBars* GetBars() const = 0;
    virtual CWnd* GetTranslationHelp() const = 0;
    virtual CWnd* GetGrammarHelp() const = 0;
    virtual CWnd* GetCheckWords() const = 0;
    virtual TimeStatsRecorder* GetTimeStats() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual int GetCurrentViewId() const = 0;

    // ---- The frame's share of playback ----
    virtual bool IsIntroVideoPlaying() const = 0;
    virtual void StopIntroVideo() = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    // Gives the keyboard focus back to the story window (or the exercises screen).
    virtual void RestoreFocus() = 0;
    virtual void ShowLessonCompleteButton() = 0;
    virtual void UpdateVideoButtons() = 0;
    virtual bool IsVideoEnabled() const = 0;
    // The video's stepping through segments and playing on, and its report that a segment stopped.
    virtual SegmentVideo& GetSegmentVideo() = 0;
    // The title's media are no longer usable: the frame goes on with the text alone.
    virtual void ReleaseLostMedia() = 0;
    virtual void UpdateSoundItemsForWord(bool wordHasSound, bool segmentHasSound) = 0;
    virtual void UpdateBookmarkState(int item) = 0;
};

class SoundSession : public FrameCommandTarget {
public:
    explicit SoundSession(SoundSessionHost& host);
    ~SoundSession() override;

    // ---- The block ----
    // A fresh, zeroed block for a run of the screens; none after CloseBlock.
    void NewBlock(int mediaLevel);
    void CloseBlock();
    const SoundSessionBlock* GetBlock() const { return mBlock.get(); }
    // Fills the block for the open title and sends it; false, sending nothing, when a path does
    // not fit its field.
    bool SendBlock();
    // Sends the block and asks the sound window whether it delivers sound; false when it does not.
    bool Open();
    // The playback settings' slow-sound speed and word spacing into the block the sound window plays by.
    void TakePlaybackSettings(int slowSoundSpeed, int wordSpacing);

    // ---- The current word ----
    // Posts the item to the story window, which makes it current; 0 (nothing posted) while closing.
    int SetCurrentWord(int item);
    void PlayCurrentWord();
    void PlayWord(int item);
    void PlayCurrentSegment();
    // The current word's item and segment; -1 without an open title.
    int CurrentItem() const;
    int CurrentSegment() const;
    bool IsTitleRightToLeft() const;
    // Whether the item is a word with a sound reference in the title.
    bool WordHasSound(int item) const;
    // Moves the document's current word by word or by segment; false when it cannot.
    bool MoveCurrent(bool bySegment, bool forward);
    void OnCurrentWordChanged(int item);

    // ---- The sound and video windows ----
    // Whether the sound window has sound for a word (5773) or a segment (5798).
    bool HasWordSound(int word) const;
    bool HasSegmentSound(int segment) const;
    bool IsSoundBusy() const;
    bool IsVideoPlaying() const;
    // The gates of the play commands: false when the command is to end after stopping playback.
    bool PassSoundGate();
    bool PassVideoGate();

    // ---- The lesson controls ----
    // Stops the intro clip, the screen's activity, the video and the sound, and brings the story
    // bar's buttons in step; true when the focus was given back (with `refocus`).
    bool ResetLessonControls(bool refocus);
    void UpdateLessonButtons(int item, int segment);
    // The first (-1), last (1) or another (0) segment and word, for the buttons that step.
    void SetPositionMarkers(int item, int segment);
    int SegmentMarker() const { return mSegmentMarker; }
    bool IsActivityScreen() const;
    bool IsPlayingSegments() const { return mPlayingSegments; }
    bool IsPlayingWords() const { return mPlayingWords; }

    // ---- Slow sound ----
    void ApplySlowSound(bool on);
    // A title closes: slow sound is off without telling the windows.
    void ForgetSlowSound() { mSlowSound = false; }
    bool IsSlowSoundOn() const { return mSlowSound; }

    afx_msg void OnPreviousWord();
    afx_msg void OnNextWord();
    afx_msg void OnPreviousSegment();
    afx_msg void OnNextSegment();
    afx_msg void OnPlayWordCommand();
    afx_msg void OnPlaySegmentCommand();
    afx_msg void OnPlayWordsToEnd();
    afx_msg void OnPlaySegmentsToEnd();
    afx_msg void OnPlayButtonsOff();
    afx_msg void OnStopCommand();
    afx_msg void OnTakeScored();
    afx_msg void OnToggleSlowSound();
    afx_msg void OnUpdateToggleSlowSound(CCmdUI* cmdUI);
    afx_msg void OnSlowSoundPalette();
    afx_msg void OnWordSpacePalette();
    afx_msg LRESULT OnPlayWordMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPlaySegments(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStoryCurrentWordChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStoryWordDoubleClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGoToItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStoryWordReply(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSegmentReached(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSoundNextWord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAdvanceSegment(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSoundRangeDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetSlowSound(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSlowSpeedChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWordSpacingChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetSlowSound(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSlowSoundWanted(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    QVDoc* OpenDocument() const;
    HWND SoundWindow() const { return mHost.GetSoundWindow(); }
    HWND VideoControl() const { return mHost.GetVideoControl(); }
    FrameBars* Bars() const { return mHost.GetBars(); }
    ScreenView* Screen() const { return mHost.GetCurrentScreen(); }
    TranslationPanel* Translation() const;
    void SendSoundStop();
    void SetStoryButton(int button, int state);
    void UpdateWordDisplayAfterAdvance();
    void StepWord(bool forward);
    void StepSegment(bool forward);
    void PlaySegmentsToEnd();
    void PlayWordsToEnd();
    void PlaySegmentButtons();

    SoundSessionHost& mHost;
    std::unique_ptr<SoundSessionBlock> mBlock;
    bool mPlayingSegments = false;
    bool mPlayingWords = false;
    bool mEchoPending = false;  // the story window's next report is the session's own move
    bool mSlowSound = false;
    bool mSlowSoundSent = false;
    int mSegmentMarker = 0;  // -1 first segment, 1 last, else 0
    int mItemMarker = 0;     // -1 first word, 1 last, else 0
    int mLastItemSeen = -1;
    int mLastSegmentSeen = -1;
};
