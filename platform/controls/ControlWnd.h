// The base of the standard controls. A control keeps all of its state itself, so it works the same
// with no display; the screen presence may give it a view (platform/window/ControlView.h) that
// shows that state and turns the user's input into the control's user calls. Controls tell their
// parent what happened with WM_COMMAND (id in the low word, code in the high word, the control's
// handle in lParam), as the Windows controls do.
//
// Every standard control class registers a window factory under its class name ("Button",
// "Edit", ...), so CreateWindowEx and dialog templates make the right object (RegisterStandardControls).
#pragma once

#include "platform/window/ControlView.h"
#include "platform/window/Wnd.h"

#include <memory>

namespace platform {

class ControlWnd : public CWnd {
    DECLARE_DYNAMIC(ControlWnd)

public:
    ControlWnd();
    ~ControlWnd() override;

    // Sends WM_COMMAND with this control's id and `code` to its parent.
    void Notify(WORD code);
    // Whether a view shows this control (a presence with a display made one).
    bool HasView() const { return mView != nullptr; }

protected:
    // The state changed: the view, if any, shows it again.
    void StateChanged();
    // A subclassing object of the same control class takes over the state of the object it
    // replaces (SubclassDlgItem); each control class moves its own state.
    virtual void AdoptState(ControlWnd& previous);
    void TakeOverFrom(CWnd& previous) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnableChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<ControlView> mView;
};

// Makes the window factories of the standard control classes known (again after a test reset them).
void RegisterStandardControls();

}  // namespace platform
