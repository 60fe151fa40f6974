// The reading screen (view 4): the text screen's layout with a small video or picture column at
// the top right, its video bar below it and the check-word window under the bar. The column is
// open while the frame's video area is shown; without a movie the frame is asked to hide it. A
// typed character opens the segment list. Its introduction popup "PopupReading" comes
// automatically 100 ms after activation, at most once, and never after the learner ticked its box.
// UI thread only.
#pragma once

#include "screens/MMBaseView.h"

class MMVideoView : public MMBaseView {
    DECLARE_DYNCREATE(MMVideoView)

public:
    static constexpr int kVideoTop = 43;  // spacing + gap + 32
    static constexpr int kColumnWidth = 240;
    static constexpr int kColumnHeight = 180;
    static constexpr const char* kPopupName = "PopupReading";

    MMVideoView() = default;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    void OnVideoShown() override;
    void OnVideoHidden() override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    void OnTimer(UINT_PTR id) override;
    // WM_CHAR: the frame stops playback, stays on this screen and runs the segment list.
    virtual void OnChar(UINT character, UINT repeatCount, UINT flags);

protected:
    void OnDraw(CDC* dc) override;
    DECLARE_MESSAGE_MAP()

private:
    // The frame's video area flag; false without a frame.
    bool FrameVideoEnabled();
    void SetVideoBarKind(int kind);
    void RepaintWithTabs();

    uint8_t mVideoShown = 0;
    uint8_t mHelpShown = 0;
};
