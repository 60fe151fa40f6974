// The Qt views of the standard controls: a Qt widget inside the control window's widget shows
// the control's state, and the user's input on it becomes the control's user calls (so the
// control's own notifications follow, as in a headless run). Made by the widget bridge
// (ScreenPresence::CreateControlView).
#pragma once

#include "platform/window/ControlView.h"

#include <memory>

class CWnd;
class QWidget;

namespace platform {

// The view of `control` inside `host`. While `host` is hidden the Qt widget is not made yet: it is
// made, showing the control's state, when `host` is first shown (a window that is not a standard
// control then gets none). Null when there is no control or host.
std::unique_ptr<ControlView> CreateQtControlView(CWnd* control, QWidget* host);

}  // namespace platform
