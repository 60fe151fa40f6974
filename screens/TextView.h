// The text screen (view 3): the story with its bar above the translation window at the bottom
// left, the check-word window in the right-hand column from the panel top down. The story keeps
// 20 pixels free above the story bar's slot. Its layout operations are the base of the media
// screens. UI thread only.
#pragma once

#include "screens/TitleBaseView.h"

class TextView : public TitleBaseView {
    DECLARE_DYNCREATE(TextView)

public:
    static constexpr int kHelpContext = 500;
    static constexpr int kStoryBottomMargin = 20;

    TextView();

    // ---- Screen operations ----
    void LayoutScreen() override;
    void PlaceStoryWindows() override;
    int GetHelpContext(int which) override { return kHelpContext; }

    // ---- Added operations ----
    // The smaller of H - 2 gap - translation height - story bar height and
    // H - 3 gap - check-word window height.
    virtual int GetPanelTop();
    virtual int GetStoryBottom() { return TextView::GetPanelTop(); }
    virtual int GetStoryRight();
    // Left margin + 6, right X - 28, bottom H - gap - 12 (the window keeps its height); then the
    // story bar provisionally between the story bottom and the translation window.
    virtual void PlaceTranslationWindow();
    // The corners (X + 6, panel top + 12) and (W - margin - 12, H - gap - 12).
    virtual void PlaceCheckwordWindow();

protected:
    // The text layout: base layout, the two panels, the story; invalidates the client.
    void TextLayout();

private:
    // A story or story bar left inverted by a very small client is made empty.
    void KeepStoryNonNegative();
};
