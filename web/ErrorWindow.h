// The error line of the logon and language-pair dialogs: a child window that shows one line of
// red bold text, centred, on light grey. Setting a text beeps and shows the window; an empty text
// hides it. The font starts 24 units high and shrinks by 2 until the line fits (down to 8).
#pragma once

#include "platform/font/LogFont.h"
#include "platform/window/Wnd.h"

#include <string>

// The font of the web dialogs' own texts: "Arial" of this height and weight, proof quality,
// variable pitch, Swiss family, then the interface language's standard face and character set.
LOGFONT MakeInterfaceLogFont(int height, int weight);

class ErrorWindow : public CWnd {
public:
    static constexpr int kStartHeight = 24;
    static constexpr int kSmallestHeight = 8;
    static constexpr int kMargin = 3;
    static constexpr int kWeight = 700;

    ErrorWindow() = default;

    // Makes the hidden child window on `rect` of `parent`, with an empty text.
    BOOL Create(CWnd* parent, const RECT& rect, UINT id = 0);
    void SetText(const std::string& text);
    // The text of a string of the resource module.
    void SetText(UINT stringId);
    bool HasText() const { return !mText.empty(); }
    const std::string& GetText() const { return mText; }
    // The font height the last paint used.
    int GetDrawnHeight() const { return mDrawnHeight; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::string mText;
    COLORREF mTextColour = RGB(255, 0, 0);
    int mDrawnHeight = 0;
};
