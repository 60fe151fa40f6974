// A small bordered box with two centred lines ("Please Wait" and "Loading " with a name) that the
// title-selection screen shows over itself while it starts a reference program. The owner shows,
// updates, destroys and deletes it.
#pragma once

#include "platform/window/Wnd.h"

#include <string>

class PleaseWaitWnd : public CWnd {
public:
    // Creates the hidden transparent child "ControlsWindow" at (0, 0), 2 by 2, id 0.
    explicit PleaseWaitWnd(CWnd* parent);

    // Stores the lines, sizes the box to the wider line plus 40 and both heights plus 40, centres
    // it on the parent and places line 1 above the middle and line 2 below it, each centred.
    void SetTexts(const std::string& first, const std::string& second);
    const RECT& GetLineRect(int line) const { return line == 0 ? mFirstRect : mSecondRect; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::string mFirst = "Please Wait";
    std::string mSecond = "Please Wait";
    RECT mFirstRect{0, 0, 0, 0};
    RECT mSecondRect{0, 0, 0, 0};
};
