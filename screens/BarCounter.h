// The segment and word counter that the story and video bars share: a captioned gradient button
// (two gradient steps, bevels from the colour scheme, text positions (-1, -1) and (-1, 2)) whose
// click opens the go-to-segment dialog, drawn in a display font of the counter height that the
// interface language's layout block gives. The font is released through the font manager.
#pragma once

#include "platform/font/CFont.h"
#include "ui/controls/GradientBoxBtn.h"

#include <memory>

class QvColorScheme;

class BarCounter {
public:
    BarCounter() = default;
    ~BarCounter();
    BarCounter(const BarCounter&) = delete;
    BarCounter& operator=(const BarCounter&) = delete;

    // Keeps the scheme's bevel colours (3 and 2) and makes the font.
    void Prepare(QvColorScheme* scheme);
    // Makes the button; with `schemeFace` its face takes scheme colour 0.
    GameButton* Create(CWnd* parent, CWnd* notify, UINT captionId, int tipId, bool schemeFace);
    // Sets the caption in the counter font and repaints the counter at once.
    void ShowText(const char* text);

    GameButton* Button() const { return mButton.get(); }

private:
    CFont* FontOrNull() { return mFont.m_hObject ? &mFont : nullptr; }

    QvColorScheme* mScheme = nullptr;  // not owned
    COLORREF mBevels[2] = {0, 0};
    CFont mFont;
    std::unique_ptr<GameButton> mButton;
};
