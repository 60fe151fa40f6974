// The state of one item that issues a command -- a menu item, a button or other child control --
// as ON_UPDATE_COMMAND_UI handlers set it (Enable, SetCheck, SetRadio, SetText). DoUpdate asks the
// command's target through OnCmdMsg(CN_UPDATE_COMMAND_UI), so a frame's routing (view, frame,
// application) applies to updates as to commands; an item that no update handler answers for is
// disabled when the caller asks for it and no command handler exists either.
//
// The framework runs the update pass for the items of a popup menu before it opens
// (UpdateMenuItems, on the menu layer's items) and for the controls of a bar or dialog when the
// program is idle (CWnd::UpdateDialogControls).
#pragma once

#include "platform/windef.h"

#include <string>

class CCmdTarget;
class CWnd;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;            // the command
    UINT m_nIndex = 0;         // the item's place among its siblings
    UINT m_nIndexMax = 0;      // how many siblings there are
    CWnd* m_pOther = nullptr;  // the control, for an item that is a window

    // On a control: enables or disables the window, checks a button (BM_SETCHECK: 0 unchecked,
    // 1 checked, 2 indeterminate), sets the window's text.
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text);

    // Asks `target` for the item's state; TRUE when an update handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

protected:
    bool mEnableChanged = false;  // Enable was called during this update
};

namespace platform {

// The items of one popup menu as the update pass sees them; the menu layer implements it.
class MenuItemsForUpdate {
public:
    virtual ~MenuItemsForUpdate() = default;
    virtual int Count() const = 0;
    // The item's command; 0 for a separator, and for an item that opens a submenu.
    virtual UINT CommandId(int index) const = 0;
    virtual void EnableItem(int index, bool enabled) = 0;
    // `radio` draws the check as a bullet.
    virtual void CheckItem(int index, bool checked, bool radio) = 0;
    virtual void SetItemText(int index, const std::string& text) = 0;
};

// The update pass before a popup menu opens: each command item asks `target` for its state
// (with `disableIfNoHandler`, items no one handles are grayed, as a frame's menus are).
void UpdateMenuItems(CCmdTarget* target, MenuItemsForUpdate& menu, BOOL disableIfNoHandler);

}  // namespace platform
