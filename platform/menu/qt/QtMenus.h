// Menus on Qt: a popup menu of the model shown as a QMenu at a screen point (the user's choice is
// the command of the item chosen), and a window's menu bar shown as a QMenuBar inside its widget.
//
// The bar's items are the bar menu's; each of its popups is filled from the model when it opens,
// after WM_INITMENUPOPUP has let the owner update it, so grayed, disabled and checked states follow
// the menu. A command chosen on the bar is posted to the owner as WM_COMMAND.
#pragma once

#include "platform/windef.h"

class QRect;
class QWidget;

namespace platform {

// Runs the popup until the user chooses or dismisses it: the command chosen, 0 for none.
UINT TrackQtPopup(HMENU menu, POINT screenPoint, QWidget* parent);

// Shows `menu` as the menu bar of window `owner` in its widget `host` (made on first use, rebuilt
// from the model when its items, their states or the popups' emptiness changed); a null or unknown
// menu hides the bar, which takes no room then and is kept to be shown again. True when what the
// widget shows changed: the bar made, rebuilt, shown again or hidden.
bool ShowQtMenuBar(QWidget* host, HWND owner, HMENU menu);
// Places the bar of `host`, if it has one (shown or hidden), at `place` (the widget's coordinates).
void PlaceQtMenuBar(QWidget* host, const QRect& place);

}  // namespace platform
