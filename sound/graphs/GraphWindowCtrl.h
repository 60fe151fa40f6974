// The graphs window: eight graph panes (waveform, pitch, fricatives and vowels of the native
// speaker and of the learner), compare buttons that play native, learner and native again with
// 400 ms from the end of one playback to the start of the next, a help button and a graph-option
// button. It never analyses sound: it shows the recordings and analyses its host holds and asks
// the host to play them or the listening aids made from them.
//
// Modes: -1 hidden, 0 all graphs, 1 pitch, 2 none, 3 fricatives, 4 vowels.
#pragma once

#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/window/Wnd.h"
#include "sound/graphs/GraphHost.h"
#include "sound/graphs/GraphPane.h"
#include "ui/controls/PictBtn.h"

#include <array>
#include <memory>
#include <string>

class SoundPalette;

class CGraphWindowCtrl : public CWnd {
    DECLARE_DYNCREATE(CGraphWindowCtrl)

public:
    // Commands of the compare buttons and of the single playbacks.
    static constexpr UINT kCompareRecording = 205;
    static constexpr UINT kComparePitch = 5785;
    static constexpr UINT kCompareVowelsLayout = 5786;
    static constexpr UINT kCompareFricatives = 5787;
    static constexpr UINT kCompareVowels = 5807;
    static constexpr UINT kPlayLearnerPitch = 5791;
    static constexpr UINT kPlayNativePitch = 5792;
    static constexpr UINT kPlayLearnerFricatives = 5795;
    static constexpr UINT kPlayNativeFricatives = 5796;
    static constexpr UINT kPlayLearnerRecording = 5803;
    static constexpr UINT kPlayNativeRecording = 5804;
    static constexpr UINT kPlayLearnerVowels = 5805;
    static constexpr UINT kPlayNativeVowels = 5806;
    static constexpr UINT kStepDelay = 400;

    CGraphWindowCtrl();
    ~CGraphWindowCtrl() override;

    void SetHost(GraphHost* host) { mHost = host; }
    void SetFonts(const LOGFONT& font);
    void SetMode(int mode) { mMode = mode; }
    int GetMode() const { return mMode; }
    void Layout();
    void ShowMode();
    void ClearPanes();
    void OnPlaybackDone();
    void SetPlayPosition(float fraction);
    void SetCompareButtonsState(int state);
    // Ends a waiting sequence (the host stopped everything).
    void EndSequence();
    BOOL DestroyWindow() override;

    bool IsSequenceRunning() const { return mSequenceRunning; }
    GraphPane* GetPlayingPane() const { return mPlayingPane; }
    // Panes by id (0, 1, 2, 3, 6, 7, 8, 9); null for others or before the panes exist.
    GraphPane* PaneById(int id) const;
    // Buttons: 0-3 compare, 4 help, 5 mode compare, 6 graph options.
    CPictBtn* GetButton(int index) const { return mButtons[static_cast<size_t>(index)].get(); }

protected:
    afx_msg LRESULT OnClearPanes(WPARAM, LPARAM);
    afx_msg LRESULT OnShowMode(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRect(WPARAM, LPARAM rect);
    afx_msg LRESULT OnCreatePanes(WPARAM boldFont, LPARAM notify);
    afx_msg LRESULT OnRangeSelected(WPARAM paneId, LPARAM range);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCloseHint();
    afx_msg void OnCompare(UINT id);
    afx_msg void OnSinglePlay(UINT id);
    afx_msg void OnGraphOptions();

    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    int MeasureRowLabels(UINT first, UINT second);
    void LayoutAllGraphs(int width, int height);
    void LayoutOneGraph(int width, int height, UINT compareCommand, UINT labelA, UINT labelB, GraphPane* learner,
                        GraphPane* native);
    void PlayRecording(bool native);
    void PlayAid(UINT id);
    void EndSteps();
    bool HasWave(SoundPalette* palette) const;
    void ShowPane(GraphPane* pane, bool show);

    CFont* mCurrentFont = nullptr;
    CFont mNormalFont;
    CFont mBoldFont;
    bool mSequenceRunning = false;
    UINT_PTR mNextStep = 0;
    HWND mNotify;
    GraphHost* mHost = nullptr;
    int mMode = -1;
    int mHeadingY = 15;
    std::unique_ptr<EnergyDisplayWindow> mNativeWave;
    std::unique_ptr<EnergyDisplayWindow> mLearnerWave;
    std::unique_ptr<DataGraphPane> mNativePitch;
    std::unique_ptr<DataGraphPane> mLearnerPitch;
    std::unique_ptr<DataGraphPane> mNativeFricatives;
    std::unique_ptr<DataGraphPane> mLearnerFricatives;
    std::unique_ptr<VowelGraphPane> mNativeVowels;
    std::unique_ptr<VowelGraphPane> mLearnerVowels;
    GraphPane* mPlayingPane = nullptr;
    std::array<std::string, 3> mColumnTitles;  // pitch, vowels, fricatives
    std::string mRow1Line1, mRow2Line1, mRow1Line2, mRow2Line2;
    std::array<int, 4> mHeadingX{};
    int mRow1Y = 0;
    int mRow2Y = 0;
    std::array<std::unique_ptr<CPictBtn>, 7> mButtons;
};
