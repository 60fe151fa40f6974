// Popup menus on Qt: the menu model shown as a QMenu at a screen point; the user's choice is the
// command of the item chosen.
#pragma once

#include "platform/windef.h"

class QWidget;

namespace platform {

// Runs the popup until the user chooses or dismisses it: the command chosen, 0 for none.
UINT TrackQtPopup(HMENU menu, POINT screenPoint, QWidget* parent);

}  // namespace platform
