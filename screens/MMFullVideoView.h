// The full-screen video screen (view 6): the video as large as the client allows, centred above
// its 30-pixel video bar; the story windows stay hidden. A typed character opens the segment list.
// Leaving the screen gives the video column back its 240-pixel width. UI thread only.
#pragma once

#include "screens/MMBaseView.h"

class MMFullVideoView : public MMBaseView {
    DECLARE_DYNCREATE(MMFullVideoView)

public:
    static constexpr int kHelpContext = 590;
    static constexpr int kVideoBarHeight = 30;

    MMFullVideoView() = default;

    // ---- Screen operations ----
    // The layout, then the frame brings the video bar in step.
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    // Only the translation window refreshes itself.
    void OnFrameLayoutChanged() override;
    void OnFrameSettingsChanged() override {}
    // The first, third and fifth states go to the video bar's current, continuous and step
    // segment buttons.
    void SetControlState1(int value) override;
    void SetControlState3(int value) override;
    void SetControlState5(int value) override;
    int GetHelpContext(int which) override { return kHelpContext; }
    // WM_CHAR: the frame stops playback, stays on this screen and runs the segment list.
    virtual void OnChar(UINT character, UINT repeatCount, UINT flags);

protected:
    void OnDraw(CDC* dc) override;
    // Command 5944: a new layout, painted at once.
    afx_msg void OnRelayout();
    DECLARE_MESSAGE_MAP()

private:
    uint8_t mFlag = 1;
};
