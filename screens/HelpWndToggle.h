// The labels of the help panels' foldable sections: a white strip with a picture toggle that
// carries the section's caption and folds or opens the section, and, for some labels, a second
// button or a row of sound buttons (current, next, continuous, and the right-to-left next and
// continuous) that play the segment or the word. The panel that makes a label is its notify
// window; it folds and opens the label on the toggle's command and reads the state back.
//
// Toggle state: 0 open; folded is 8 after construction and after SetOpen(false), 1 after Toggle
// folded it. A folded label with no second button to show draws a rule in the panel's pen and
// brush (FoldRuleSource). The sound rows ask the title direction at every layout.
#pragma once

#include "screens/ControlsWindow.h"
#include "ui/controls/PictBtn.h"

#include <memory>

class CBrush;
class CPen;

// The pen and brush of a panel's folded rules; the panels that own labels provide them.
class FoldRuleSource {
public:
    virtual CBrush* GetRuleBrush() = 0;
    virtual CPen* GetRulePen() = 0;

protected:
    ~FoldRuleSource() = default;
};

class HelpWndToggle : public ControlsWindow {
public:
    static constexpr int kOpen = 0;
    static constexpr int kFoldedNew = 8;
    static constexpr int kFoldedToggled = 1;
    static constexpr int kLayoutAtRightEdge = 1;
    static constexpr int kLayoutAfterToggle = -1;

    // Creates the label window ("HelpWndToggle", a visible child of the panel, id 1001), folded.
    // The derived labels make their buttons in their own constructors.
    explicit HelpWndToggle(CWnd* panel);
    ~HelpWndToggle() override;

    int32_t GetHeight() override;
    using ControlsWindow::MoveTo;
    // Width := the rectangle's width; moves there and lays out.
    void MoveTo(const RECT& rect) override;
    LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam) override;
    void LayoutButtons() override;

    virtual void CreateButtons() {}
    virtual void SetPressed();
    virtual void Toggle();
    virtual void SetCaptionId(UINT id);

    void SetOpen(bool open);
    bool IsOpen() const { return mToggleState == kOpen; }
    int GetToggleState() const { return mToggleState; }
    void SetButtonState(int state);
    // The toggle's tip (no checked tip); 0 for none.
    void SetTipId(int id);
    void ShowSecondButton(bool show);
    bool IsSecondButtonShown() const { return mShowSecond; }
    void SetLayoutMode(int mode) { mLayoutMode = mode; }
    UINT GetCaptionId() const { return mCaptionId; }

    CPictBtn& ToggleButton() { return mToggle; }
    CPictBtn* SecondButton() { return mSecond.get(); }

protected:
    // The toggle, made from the four pictures of `group` ("ID_BTN_GRAM"), with its tip, command
    // and caption; its state follows the toggle state.
    void MakeToggle(const char* group, int tip, UINT command, UINT caption, int mode);
    // A second button notifying the panel.
    void MakeSecondButton(const char* normal, const char* pressed, const char* disabled, int tip, UINT command);
    // Step 1 of every layout: the height and the toggle at (0, 0).
    void PlaceToggle();
    // Where the first button after the toggle goes: its left, top.
    POINT FirstButtonPlace(const CPictBtn& button) const;
    // The white strip and, folded with nothing beside the toggle, the rule.
    void PaintStrip(CDC& dc, bool buttonBesideToggle);

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point) override;

    std::unique_ptr<CPictBtn> mSecond;
    CWnd* mPanel = nullptr;
    UINT mCaptionId = 0;
    CPictBtn mToggle;
    int mToggleState = kFoldedNew;
    bool mShowSecond = true;
    int mLayoutMode = kLayoutAfterToggle;
    int mPictureIndex = 0;

    DECLARE_MESSAGE_MAP()
};

// The segment part's label of a panel without sound buttons: its second button plays the segment.
class SegmentLabel : public HelpWndToggle {
public:
    explicit SegmentLabel(CWnd* panel);
    void CreateButtons() override;
};

// The phrase part's label; its toggle keeps its own checked state.
class PhraseMeaningLabel : public HelpWndToggle {
public:
    explicit PhraseMeaningLabel(CWnd* panel);
    void CreateButtons() override;
};

// The grammar label, with the word-tool button at its right edge. A WM_COMMAND with id 0 presses
// the toggle.
class GrammerLabel : public HelpWndToggle {
public:
    GrammerLabel(CWnd* panel, bool makeButtons);
    void CreateButtons() override;
    virtual void PressSecondButton();
    virtual void ReleaseSecondButton();

protected:
    afx_msg void OnPressCommand();

    DECLARE_MESSAGE_MAP()
};

// A label with the sound row of a segment or a word; the row's commands go to the main window.
class ToggleWithSoundLabel : public GrammerLabel {
public:
    explicit ToggleWithSoundLabel(CWnd* panel);
    ~ToggleWithSoundLabel() override;

    void LayoutButtons() override;
    // The current sound button gets `state`; the other four 0 when enableOthers, else 4.
    void SetSoundButtonStates(int state, bool enableOthers);

    CPictBtn* CurrentButton() { return mCurrent.get(); }
    CPictBtn* NextButton() { return mNext.get(); }
    CPictBtn* ContinuousButton() { return mContinuous.get(); }
    CPictBtn* NextRtlButton() { return mNextRtl.get(); }
    CPictBtn* ContinuousRtlButton() { return mContinuousRtl.get(); }

protected:
    struct SoundButtonSetup {
        const char* name;
        const char* group;  // "ID_BTN_STY_CURSEG": _RES, _SEL and _DIS pictures
        bool checkedPicture;
        int tip;
        UINT command;
    };
    // Current, next, continuous, next right-to-left, continuous right-to-left.
    void MakeSoundRow(const SoundButtonSetup (&row)[5]);
    // Shows the next and continuous buttons of the title's direction, hides the other pair.
    void ShowRowOfDirection(bool rightToLeft);

    afx_msg void OnPaint();

    std::unique_ptr<CPictBtn> mCurrent;
    std::unique_ptr<CPictBtn> mNext;
    std::unique_ptr<CPictBtn> mContinuous;
    std::unique_ptr<CPictBtn> mNextRtl;
    std::unique_ptr<CPictBtn> mContinuousRtl;

    DECLARE_MESSAGE_MAP()
};

class SegSoundLabel : public ToggleWithSoundLabel {
public:
    explicit SegSoundLabel(CWnd* panel);
    void CreateButtons() override;
};

class WordSoundLabel : public ToggleWithSoundLabel {
public:
    explicit WordSoundLabel(CWnd* panel);
    void CreateButtons() override;
};

// The caption font the main window names for the labels (WM_GET_PANEL_STATE_A); null for none.
CFont* AskPanelCaptionFont();
