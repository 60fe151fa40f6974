// The zoom screen (view 8): the story alone, enlarged, over the whole client, with the text popup
// strip above it. Its layout replaces the class-wide popup reserve with the bookmark bar's width,
// so every title screen keeps that room free beside the text popup once this screen was shown.
// UI thread only.
#pragma once

#include "screens/TitleBaseView.h"

class ZoomView : public TitleBaseView {
    DECLARE_DYNCREATE(ZoomView)

public:
    ZoomView() = default;

    // ---- Screen operations ----
    // Sets the zoom flag, activates as a title screen without the panels, shows the story bar's
    // zoom toggle zoomed and hands the frame the zoom screen's menu record.
    void ActivateScreen() override;
    void LayoutScreen() override;
    bool IsZoomed() override { return true; }
};
