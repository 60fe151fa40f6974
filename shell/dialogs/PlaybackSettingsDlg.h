// The learner's sound-playback settings (template 658): time between words (slider 1147, 1 to
// 100), slow-sound speed (slider 1149, 30 to 90, which is SlowFactor + 100), game sounds,
// playing the native recording after a correct answer, and a box that also saves the values as
// the defaults. Buttons load the defaults or the current values again; loading never checks the
// save box. The caller reads the values after IDOK.
#pragma once

#include "shell/LearnerPreferences.h"
#include "platform/dialog/Dialog.h"

class PlaybackSettingsDlg : public CDialog {
public:
    static constexpr UINT kHelpContext = 330;

    PlaybackSettingsDlg(const LearnerPreferences& defaults, const LearnerPreferences& current, CWnd* parent = nullptr);

    int mUnused = 0;
    int mGameSounds = 0;
    int mPlayWhenCorrect = 0;
    int mSaveAsDefaults = 0;
    int mWordSpacing = 0;
    int mSlowPosition = 0;

    bool IsInitialised() const { return mInitialised; }
    // The slow factor the slow-speed position stands for.
    int GetSlowFactor() const { return mSlowPosition - 100; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnLoadDefaults();
    afx_msg void OnLoadCurrent();
    afx_msg void OnHelp();
    afx_msg void OnUnusedBox();
    afx_msg void OnGameSoundsBox();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void LoadFrom(const LearnerPreferences& record);
    int SliderPosition(int id) const;

    const LearnerPreferences& mDefaults;
    const LearnerPreferences& mCurrent;
    bool mInitialised = false;
};
