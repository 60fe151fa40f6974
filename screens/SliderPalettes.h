// The two floating palettes that set how playback is spaced and slowed: WordSpaceCtl ("Time
// Between Words", the pause between words, 1 at the top to 100 at the bottom, with an Apply button)
// and SlowSoundCtl ("Slow Sound Speed", slowed playback as slow factor + 100, 90 at the top to 30 at
// the bottom, with the slow-sound toggle). Each is a topmost tool window with a background picture,
// a vertical slider and one picture button; they report dragged values to the main window with a
// screen point beside their button. The main frame creates both hidden at start-up after giving
// them the colour scheme, and shows or hides them on its commands.
#pragma once

#include "platform/font/CFont.h"
#include "screens/ControlsWindow.h"
#include "screens/SliderControlWindow.h"
#include "ui/controls/PictBtn.h"

#include <memory>

class Image;
class LearnerPreferences;

// What the two palettes share: creation, layout and painting.
class SliderPalette : public ControlsWindow {
public:
    ~SliderPalette() override;

    // Creates the hidden top-level window; the colour scheme must be set before.
    BOOL CreateCtl(CWnd* owner);

    SliderControlWindow* GetSlider() const { return mSlider.get(); }
    CPictBtn* GetButton() const { return mButton.get(); }
    const RECT& GetButtonRect() const { return mButtonRect; }

protected:
    struct Traits {
        const char* windowName;
        const char* caption;
        int minimum;
        int maximum;
        UINT message;
    };
    explicit SliderPalette(const Traits& traits) : mTraits(traits) {}

    virtual int InitialValue(const LearnerPreferences* preferences) const = 0;
    virtual bool MakeButton() = 0;
    // The points of the low-end label (string 35151) and the high-end label (35152); w is the
    // width of the high-end label.
    virtual POINT LowLabelPoint() const = 0;
    virtual POINT HighLabelPoint(int w) const = 0;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();

    void Layout();
    // Sends the slider's value on to `target` with the top-right corner of the button (screen).
    LRESULT ReportValue(CWnd* target, WPARAM value);
    bool MakeSlider();

    Traits mTraits;
    std::unique_ptr<SliderControlWindow> mSlider;
    std::unique_ptr<Image> mBackground;
    std::unique_ptr<CPictBtn> mButton;
    CFont mCaptionFont;
    int mSliderBottom = 0;
    int mSliderTop = 0;
    RECT mButtonRect{0, 0, 0, 0};

    DECLARE_MESSAGE_MAP()
};

class WordSpaceCtl : public SliderPalette {
public:
    WordSpaceCtl();

protected:
    int InitialValue(const LearnerPreferences* preferences) const override;
    bool MakeButton() override;
    POINT LowLabelPoint() const override;
    POINT HighLabelPoint(int w) const override;

    afx_msg LRESULT OnValueChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnApply();

    DECLARE_MESSAGE_MAP()
};

class SlowSoundCtl : public SliderPalette {
public:
    SlowSoundCtl();

    // Puts the slider at the value (slow factor + 100); answers 1.
    int SetSliderValue(int value);

protected:
    int InitialValue(const LearnerPreferences* preferences) const override;
    bool MakeButton() override;
    POINT LowLabelPoint() const override;
    POINT HighLabelPoint(int w) const override;

    afx_msg LRESULT OnValueChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetToggle(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
