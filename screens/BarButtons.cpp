/*
 * Builds a bar's picture buttons, then positions and shows them. A button is created with an empty
 * rectangle and takes its size from its loaded pictures, so MakeBarButton has to succeed before
 * PlaceButton.
 */
#include "screens/BarButtons.h"

#include <string>

namespace {
// An empty name stays empty, so "no picture" does not become a bare folder path.
std::string InFolder(const std::string& name) { return name.empty() ? name : "KestrelBitmaps\\" + name; }
}  // namespace

BarPictures StatePictures(const std::string& stem, bool checked)
{
    const std::string base = "ID_BTN_" + stem;
    return BarPictures{base + "_RES.BMP", base + "_SEL.BMP", "", base + "_DIS.BMP", checked ? base + "_CHK.BMP" : ""};
}

bool MakeBarButton(CPictBtn& button, const BarButtonSetup& setup, CWnd* parent, CWnd* notify, int backgroundIndex)
{
    if (!button.Create(setup.name, setup.style, RECT{0, 0, 0, 0}, parent, notify, setup.id))
        return false;
    const BarPictures& p = setup.pictures;
    button.LoadBitmaps(InFolder(p.normal).c_str(), InFolder(p.pressed).c_str(), InFolder(p.grey).c_str(),
                       InFolder(p.disabled).c_str(), InFolder(p.checked).c_str(), "", 15, backgroundIndex);
    button.SetButtonMode(setup.mode);
    button.SetHideFlag(setup.hideWhenDisabled);
    SetTipAndCommand(button, setup.tip, setup.command);
    return true;
}

void SetTipAndCommand(CPictBtn& button, int tip, UINT command)
{
    button.SetTipIds(tip, tip, false);
    button.SetClickMessages(0, command, 0);
}

int ButtonWidth(const CPictBtn& button) { return button.GetBitmapWidth(); }
int ButtonHeight(const CPictBtn& button) { return button.GetBitmapHeight(); }

void PlaceButton(CPictBtn& button, int x, int y)
{
    // A 24 by 20 picture at (100, 5) gives the rectangle 100, 5, 124, 25.
    button.SetButtonRect(RECT{x, y, x + ButtonWidth(button), y + ButtonHeight(button)});
}

void ShowButton(BarButton& button, bool show)
{
    button.SetShownFlag(show);
    button.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

RECT ButtonRect(const CWnd& button)
{
    RECT rect;
    button.GetWindowRect(&rect);
    // A window without a parent keeps screen coordinates.
    if (CWnd* parent = button.GetParent())
        parent->ScreenToClient(&rect);
    return rect;
}

void ShiftButton(CCtlButt& button, int dx)
{
    // Starts from parent coordinates, as PlaceButton does. Both edges move, so 100 to 124 shifted
    // by -10 becomes 90 to 114.
    RECT rect = ButtonRect(button);
    rect.left += dx;
    rect.right += dx;
    button.SetButtonRect(rect);
}

void ReturnToRow(BarButton& button)
{
    // Set even if the button stays hidden below, because it belongs in the row and may reappear
    // once it is enabled.
    button.SetShownFlag(true);
    const bool hidden = button.IsDisabled() && button.GetHideFlag();
    button.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
}
