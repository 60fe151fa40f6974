// The compare meter: a half dial over three coloured zones with four texts and a red needle at the
// learner's score (0 to 100 percent), and a compare button in its upper left corner. The dial is
// drawn into an off-screen bitmap on every size, colour or scheme change; a paint copies that
// bitmap and draws the needle on top. Before the first rebuild a paint draws nothing.
//
// The font fitting of the texts shrinks the font until text A is narrower than a third of the
// gauge, and stops at a smallest character height, whichever sign the LOGFONT height has.
#pragma once

#include "platform/font/CFont.h"
#include "platform/font/LogFont.h"
#include "platform/gdi/DC.h"
#include "platform/window/Wnd.h"
#include "sound/graphs/GaugeArc.h"
#include "ui/controls/PictBtn.h"

#include <memory>
#include <string>

class CompareMeter : public CWnd {
public:
    // The smallest character height (pixels) the font fitting goes down to: capitals 9 pixels high.
    static constexpr int kSmallestTextHeight = 13;

    explicit CompareMeter(HWND notify);
    ~CompareMeter() override;

    // Takes the colour scheme's button background (palette index; kNoScheme without a scheme),
    // rebuilds the gauge and (re)creates the compare button, whose clicks go to `soundWindow`.
    static constexpr int kNoScheme = -1;
    void SetColorScheme(int buttonBackground, CWnd* soundWindow);
    // Texts and font for the next rebuild; bold, 2 units higher, fitted to the gauge.
    void SetLabels(std::string a, std::string b, std::string c, std::string d, LOGFONT font);
    void SetScore(int percent);
    // State 4 hides the button and resets the needle to 0.
    void SetCompareButtonState(int state);
    void Reset();
    void LayoutButtons();
    void SetColors(COLORREF a, COLORREF b);
    void RebuildGauge();
    void DrawNeedle(CDC* dc, const RECT& gauge);

    int GetScore() const { return mScore; }
    const GaugeArc& GetArc() const { return mArc; }
    const LOGFONT& GetTextLogFont() const { return mTextLogFont; }
    CPictBtn* GetCompareButton() { return mCompareButton.get(); }
    bool HasGauge() const { return mMemoryDc != nullptr; }

protected:
    afx_msg LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCloseHint();
    afx_msg LRESULT OnSetColors(WPARAM a, LPARAM b);

    DECLARE_MESSAGE_MAP()

private:
    void FreeGauge();
    void FitTextFont(CDC* dc, int limit);
    void DrawTexts(CDC* dc);

    GaugeArc mArc;
    std::unique_ptr<CDC> mMemoryDc;
    HWND mNotify;
    int mArcLift = 0;
    CBitmap mBitmap;
    CBitmap* mPreviousBitmap = nullptr;
    COLORREF mColorA = RGB(255, 255, 255);
    COLORREF mColorB = RGB(255, 255, 255);
    RECT mGauge{0, 0, 0, 0};
    std::string mTextA, mTextB, mTextC, mTextD;
    CFont mTextFont;
    LOGFONT mTextLogFont{};
    bool mFitTexts = false;
    int mButtonBackground = kNoScheme;
    int mCentreX = 0;
    int mScore = 0;
    std::unique_ptr<CPictBtn> mCompareButton;
};
