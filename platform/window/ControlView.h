// What shows a standard control on the screen: the screen presence makes one per control
// (ScreenPresence::CreateControlView), and the control, which keeps all its state itself, tells it
// when that state changed. A presence that shows nothing makes none, and the control works the same.
#pragma once

class ControlView {
public:
    virtual ~ControlView() = default;
    // The control's state (text, items, selection, check, range...) changed: show it.
    virtual void Refresh() = 0;
};
