// The story bar of the listen-and-speak screens: a story bar that keeps only the slow-sound toggle,
// the current-segment button, the segment counter and the current-word button, and shows them by
// the kind of exercise in progress (0 free listen and speak, 1 and 3 word exercises, 2 and 4
// sentence exercises). The counter opens the go-to-segment dialog only in free listen and speak.
#pragma once

#include "screens/StoryCtl.h"

class PronunciationStoryCtl : public StoryCtl {
public:
    static constexpr int kShown = 5;
    static constexpr int kHidden = 0;

    PronunciationStoryCtl() = default;
    ~PronunciationStoryCtl() override = default;

    void SetExerciseKind(int kind);
    void LayoutButtons() override;

    bool IsCounterClickable() const { return mCounterClickable != 0; }

protected:
    afx_msg void OnCounterClicked();

    int mExerciseKind = 0;
    int mSentenceRow = kHidden;
    int mWordRow = kHidden;
    int mCounterClickable = 0;

    DECLARE_MESSAGE_MAP()
};
