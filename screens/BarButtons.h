// What every bar does with its picture buttons: make one from its state pictures in
// "KestrelBitmaps" with the bar's background index in place of palette index 15, give it a tip
// (sent as text) and a click command, and place it at its picture size.
#pragma once

#include "ui/controls/PictBtn.h"

#include <string>

// A picture button of a bar. The shown flag says whether the button belongs in the bar's row now:
// with the hide flag, a state other than 4 shows the button again only when it is set.
// With the hide flag, state 4 leaves the drawn state as it was; the button remembers that it was
// disabled so that a layout putting it back in the row keeps it hidden.
class BarButton : public CPictBtn {
public:
    BOOL SetState(int state) override
    {
        mDisabled = state == 4;
        return CPictBtn::SetState(state);
    }
    void SetShownFlag(bool shown) { mShownFlag = shown; }
    bool IsDisabled() const { return mDisabled; }
    bool GetHideFlag() const { return mHideFlag; }

private:
    bool mDisabled = false;
};

// Picture names in "KestrelBitmaps" for the states normal, pressed, grey, disabled and checked;
// empty for none.
struct BarPictures {
    std::string normal;
    std::string pressed;
    std::string grey;
    std::string disabled;
    std::string checked;
};
// The pictures "ID_BTN_<stem>_RES.BMP", "_SEL", "_DIS" and, when asked, "_CHK".
BarPictures StatePictures(const std::string& stem, bool checked = false);

struct BarButtonSetup {
    const char* name = "";
    DWORD style = WS_VISIBLE;
    UINT id = 0;
    BarPictures pictures;
    int tip = 0;
    UINT command = 0;
    int mode = 0;  // 0 push, 2 toggle, 3 no state change
    bool hideWhenDisabled = false;
};

// Creates the button as a child of `parent` notifying `notify`; false when it cannot be made.
bool MakeBarButton(CPictBtn& button, const BarButtonSetup& setup, CWnd* parent, CWnd* notify, int backgroundIndex);
// The tip (in both states, sent as text) and the click command.
void SetTipAndCommand(CPictBtn& button, int tip, UINT command);
// Moves the button to (x, y) at its picture size.
void PlaceButton(CPictBtn& button, int x, int y);
// Shows or hides the button, keeping its shown flag in step.
void ShowButton(BarButton& button, bool show);
// Puts the button back in the bar's row: shown, unless it is disabled and hides when disabled.
void ReturnToRow(BarButton& button);
// The button's rectangle in its parent's client coordinates.
RECT ButtonRect(const CWnd& button);
// Moves the button right by dx, keeping its size.
void ShiftButton(CCtlButt& button, int dx);
int ButtonWidth(const CPictBtn& button);
int ButtonHeight(const CPictBtn& button);
