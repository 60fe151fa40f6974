// The theater screen (view 5): a large video or illustration centred above a few lines of text
// and the translation window. A movie smaller than 320 x 240 is shown in a 320 x 240 area, a
// larger one at its own size. A toggle button under the text hides it (the story window is then
// zero lines high and the button shows checked). The layout takes a second pass with one line of
// translation when the text area would hold less than one story line. Its introduction popup
// "PopupTheater" comes automatically 100 ms after activation, at most once. Leaving the screen
// gives the video column back its 240-pixel width. UI thread only.
#pragma once

#include "screens/MMBaseView.h"

#include <memory>

class CPictBtn;

class MMBigVideoView : public MMBaseView {
    DECLARE_DYNCREATE(MMBigVideoView)

public:
    static constexpr int kHelpContext = 590;
    static constexpr int kMinVideoWidth = 320;
    static constexpr int kMinVideoHeight = 240;
    static constexpr int kVideoBarHeight = 30;
    static constexpr int kTextMaxHeight = 120;
    static constexpr const char* kPopupName = "PopupTheater";

    MMBigVideoView();
    ~MMBigVideoView() override;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void BeforeLeaveScreen(int nextViewId) override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    void OnFrameLayoutChanged() override;
    void OnFrameSettingsChanged() override {}
    // Forwarded to the translation window's play, continuous and step states.
    void SetControlState1(int value) override;
    void SetControlState2(int value) override;
    void SetControlState3(int value) override;
    void SetControlState4(int value) override;
    void SetControlState5(int value) override;
    void SetControlState6(int value) override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    void OnTimer(UINT_PTR id) override;
    int GetHelpContext(int which) override { return kHelpContext; }

    // ---- State, for tests ----
    bool IsTextShown() const { return mTextShown != 0; }
    CPictBtn* GetTextToggle() const { return mTextToggle.get(); }
    const RECT& GetTextRect() const { return mTextRect; }

protected:
    void OnDraw(CDC* dc) override;
    // The text toggle button (command 5922): the story window hidden or shown again.
    afx_msg void OnTextToggle();
    // Command 5944: a new layout, painted at once.
    afx_msg void OnRelayout();
    DECLARE_MESSAGE_MAP()

private:
    void MakeTextToggle();
    // The panel behind the video and its bar, the white boxes behind the text and translation.
    void DrawPanels(CDC* dc);
    // One layout pass with `lines` lines of translation; false when the text area is shorter than
    // one story line.
    bool LayoutPass(int lines, bool lastPass);
    void PlaceVideoAndText();
    void PaintNow();
    bool TranslationFolded();
    class TranslationHelpWindow* Translation();

    uint8_t mTextShown = 1;
    uint8_t mSpareToggle = 0;
    uint8_t mHelpShown = 0;
    std::unique_ptr<CPictBtn> mTextToggle;
    uint8_t mTranslationState = 0;
    RECT mTextRect{0, 0, 0, 0};
    RECT mVideoArea{0, 0, 0, 0};
};
