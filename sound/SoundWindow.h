// The sound window: the one long-lived window through which every screen plays and records sound.
// On the segment player it adds the record-and-compare part: a waveform pane for the native
// speaker and one for the learner, buttons to play the current segment or word, to record (held
// down), to play the take and to switch slow sound, the compare meter and the graphs window. A
// take of at least 0.1 s is trimmed to its spoken part, analysed, scored against the native
// speaker's analysis and shown as score x 100 on the meter; a shorter take is discarded. Command
// 205 plays native, take, native with 250 ms pauses between them.
//
// The main frame creates it by its run-time class name "SoundWindow" and reaches it by messages
// (SoundMessages.h), and moves it through SoundWindowPlacement. Graph kinds: -1 graphs window
// hidden (meter shown), 0 all graphs, 1 pitch, 2 none, 3 fricatives, 4 vowels.
#pragma once

#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "sound/SegmentPlayer.h"
#include "sound/graphs/CompareMeter.h"
#include "sound/graphs/GraphHost.h"
#include "sound/graphs/GraphPane.h"
#include "sound/graphs/GraphWindowCtrl.h"
#include "ui/SoundWindowPlacement.h"
#include "ui/controls/PictBtn.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class SoundWindow : public SegmentPlayer, public GraphHost, public SoundWindowPlacement {
    DECLARE_DYNCREATE(SoundWindow)

public:
    static constexpr UINT_PTR kCompareStepTimer = 115;
    static constexpr UINT kCompareStepPause = 250;
    static constexpr UINT_PTR kGraphRepaintTimer = 117;
    static constexpr int kNoScheme = 42;  // the button background without a colour scheme

    // The buttons by index.
    enum Button { kHelp, kSegment, kSlow, kWord, kRecord, kPlayTake, kButtonCount };

    SoundWindow();
    ~SoundWindow() override;

    // SoundWindowPlacement
    void MoveAndLayout(int x, int y, int width, int height, bool repaint) override;
    void MoveAndLayout(const RECT& rect, bool repaint) override;

    // GraphHost
    bool IsBusy() override { return SegmentPlayer::IsBusy(); }
    void PlayNativeRecording() override;
    void PlayLearnerRecording() override;
    void PlayRole(int role) override;
    void OnGraphOptions() override;
    void StopSound() override { Stop(); }
    SoundObjects& GetSoundObjects() override { return Objects(); }
    CWnd* GetHostWindow() override { return this; }

    void PlayWave(std::unique_ptr<CWave> wave) override;
    void Stop() override;
    void Layout();

    CompareMeter* GetMeter() const { return mMeter.get(); }
    CGraphWindowCtrl* GetGraphs() const { return mGraphs.get(); }
    EnergyDisplayWindow* GetNativePane() const { return mNativePane.get(); }
    EnergyDisplayWindow* GetLearnerPane() const { return mLearnerPane.get(); }
    CPictBtn* GetButton(Button which) const { return mButtons[which].get(); }
    int GetGraphKind() const { return mGraphKind; }
    int GetCompareStep() const { return mCompareStep; }
    bool HasTake() const { return mHasTake != 0; }
    bool IsScored() const { return mScored != 0; }
    bool IsRecording() const { return mRecording; }

protected:
    afx_msg LRESULT OnCreateParts(WPARAM playerOnly, LPARAM frame);
    afx_msg LRESULT OnSetColorScheme(WPARAM scheme, LPARAM source);
    afx_msg LRESULT OnSetFont(WPARAM, LPARAM font);
    afx_msg LRESULT OnSetLayout(WPARAM, LPARAM layout);
    afx_msg LRESULT OnSetRect(WPARAM, LPARAM rect);
    afx_msg LRESULT OnSetButtonBackground(WPARAM, LPARAM index);
    afx_msg LRESULT OnSetSlowState(WPARAM, LPARAM on);
    afx_msg LRESULT OnPlaySound(WPARAM paneId, LPARAM range);
    afx_msg LRESULT OnRecordDone(WPARAM role, LPARAM bufferFilled);
    afx_msg LRESULT OnPlaybackDone(WPARAM role, LPARAM);
    afx_msg LRESULT OnSoundProgress(WPARAM role, LPARAM position);
    afx_msg LRESULT OnReplayNative(WPARAM, LPARAM);
    afx_msg LRESULT OnLeaveViewA(WPARAM, LPARAM);
    afx_msg LRESULT OnLeaveViewB(WPARAM, LPARAM);
    afx_msg LRESULT OnNothing(WPARAM, LPARAM);
    afx_msg LRESULT OnSaveRecording(WPARAM what, LPARAM target);
    afx_msg LRESULT OnLoadRecording(WPARAM asTake, LPARAM path);
    afx_msg LRESULT OnEndRun(WPARAM, LPARAM);
    afx_msg LRESULT OnShowHelp(WPARAM, LPARAM context);
    afx_msg LRESULT OnGetPlayKind(WPARAM, LPARAM);
    afx_msg LRESULT OnGetHasTake(WPARAM, LPARAM);
    afx_msg LRESULT OnGetZero(WPARAM, LPARAM);
    afx_msg LRESULT OnGetScored(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCompareMode(WPARAM mode, LPARAM);
    afx_msg LRESULT OnGetCompareMode(WPARAM, LPARAM);
    afx_msg LRESULT OnSetNotify(WPARAM, LPARAM window);
    afx_msg LRESULT OnGetGraph(WPARAM, LPARAM place);
    afx_msg LRESULT OnGetMeter(WPARAM, LPARAM place);
    afx_msg LRESULT OnGetClientRect(WPARAM, LPARAM rect);
    afx_msg LRESULT OnStopAll(WPARAM keepSegment, LPARAM);
    afx_msg LRESULT OnAdoptChildren(WPARAM takeBack, LPARAM allGraphs);
    afx_msg LRESULT OnClearScored(WPARAM, LPARAM);
    afx_msg LRESULT OnWordSoundState(WPARAM, LPARAM hasSound);
    afx_msg LRESULT OnSetBackground(WPARAM, LPARAM colour);
    // The frame sends the stop as a message of the command's number.
    afx_msg LRESULT OnStopMessage(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);

    afx_msg void OnPlaySegmentButton();
    afx_msg void OnPlayWordButton();
    afx_msg void StartRecording();
    afx_msg void StopRecording();
    afx_msg void PlayLearner();
    afx_msg void ComparePlay();
    afx_msg void OnStopCommand();
    afx_msg void OnSlowButton();
    afx_msg void OnSlowRightClick();
    afx_msg void OnHelpButton();
    afx_msg void OnToggleCompareMode();
    afx_msg void NotifyTakeReady();
    afx_msg void OnCloseHint();
    afx_msg void OnGraphOptionsCommand();
    afx_msg void OnGraphKind(UINT id);

    void OnAnalysisReleased() override;

    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void CreateMeterAndGraphs();
    void ShowWave(SoundPalette* palette, EnergyDisplayWindow* pane, int side);
    void SetTakeState(int state);
    void ClearPanes();
    void EndTake();
    void ScoreTake();
    // The palette that plays for a pane id (with its listening aid made when it has none yet), or
    // null when there is nothing to play.
    SoundPalette* PaletteForPane(int paneId);
    LRESULT PlayPane(int paneId, std::optional<std::pair<float, float>> range);
    void ToNotify(UINT command);
    void SetGraphKind(int kind);
    void RecreateTextFont();

    std::unique_ptr<CompareMeter> mMeter;
    COLORREF mBackground = RGB(255, 255, 255);
    int mCompareMode = 0;
    bool mRecording = false;
    int mCompareStep = 0;  // 0 none; 1 and 2 the steps of a native, take, native playback
    std::unique_ptr<EnergyDisplayWindow> mNativePane;
    std::unique_ptr<EnergyDisplayWindow> mLearnerPane;
    int mButtonBackground = kNoScheme;
    std::array<std::unique_ptr<CPictBtn>, kButtonCount> mButtons;
    std::string mNativeLabel;
    std::string mLearnerLabel;
    std::string mTextA;  // loaded with the labels, shown nowhere yet
    std::string mTextB;
    std::string mTextC;
    LOGFONT mLogFont{};
    CFont mTextFont;
    int mButtonLayout = 0;
    int mLabelLeft = 40;  // the labels above the two bands, as the last layout placed them
    int mNativeLabelTop = 61;
    std::unique_ptr<CGraphWindowCtrl> mGraphs;
    int mGraphKind = -1;
    bool mHasScheme = false;
    bool mPartsMade = false;
};

// The program-wide copy of the sound window's text LOGFONT (set by WM_SOUNDWINDOW_SET_FONT).
const LOGFONT& SoundWindowLogFont();
