// The small popup that shows button tips and other short hints near the mouse. Its text is 8-bit
// text in the codes of a language's conversion; converted to Unicode it is cut into lines at every
// line break (U+000A, U+000D, U+0085, U+2028, U+2029, so CR LF gives an empty line between). A
// line may start with a switch of two units: U+0008 "b" selects the bold font and U+0008 "l" the
// normal one from that line on, U+0008 "h" draws a horizontal rule before the line; a switch with
// another letter is dropped. Lines are measured and drawn in the font's 8-bit codes.
#pragma once

#include "platform/font/CFont.h"
#include "platform/window/Wnd.h"

#include <stdexcept>
#include <string>

// The window class or window of a hint window could not be made.
class HintWindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CHintWnd : public CWnd {
public:
    // Registers a class with horizontal and vertical redraw and no cursor, background or icon,
    // and makes a hidden bordered popup "HintWnd" at (0, 0), 10 by 10, without parent. The
    // owner is not kept; the fonts are not owned. Throws HintWindowError when that fails.
    CHintWnd(CWnd* owner, CFont* normalFont, CFont* boldFont);
    ~CHintWnd() override;

    // Stores the text and language and gives the size the text takes: the widest line, and the
    // sum of the line heights with 10 more pixels for each line with a rule.
    CSize MeasureText(const std::string& text, int language);
    // The top margin of the first line (from the interface language's layout).
    void SetTopMargin(int margin) { mTopMargin = margin; }
    const std::string& GetText() const { return mText; }
    int GetLanguage() const { return mLanguage; }

protected:
    afx_msg void OnPaint();

private:
    // One line of the text and the switch at its start (0 for none).
    struct Line {
        std::u16string text;
        char16_t key = 0;
    };
    std::vector<Line> SplitLines() const;
    // The line in the font's 8-bit codes.
    std::string LineBytes(const std::u16string& line) const;
    CFont* FontAfterSwitch(char16_t key, CFont* current) const;

    std::string mText;
    CFont* mNormalFont = nullptr;
    CFont* mBoldFont = nullptr;
    std::string mClassName;
    int mLanguage = -1;
    int mTopMargin = 0;

    DECLARE_MESSAGE_MAP()
};
