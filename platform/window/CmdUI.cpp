/*
 * Runs the update pass that lets command handlers set the state of menu items and child controls.
 * UpdateMenuItems and CWnd::UpdateDialogControls fill in one reused state object per item and call
 * DoUpdate on it. DoUpdate asks the target, whose handler calls back into Enable, SetCheck,
 * SetRadio or SetText; these act on a control in CCmdUI and on a menu item in MenuItemCmdUI.
 */
#include "platform/window/CmdUI.h"

#include "platform/window/CmdTarget.h"
#include "platform/window/Wnd.h"
#include "platform/winconst.h"

namespace {

// A control's id that names no command (static text).
constexpr int kNoCommand = 0xFFFF;

// The state of one item of a popup menu.
class MenuItemCmdUI : public CCmdUI {
public:
    explicit MenuItemCmdUI(platform::MenuItemsForUpdate& menu) : mMenu(menu) {}

    void Enable(BOOL on) override
    {
        mMenu.EnableItem(static_cast<int>(m_nIndex), on != FALSE);
        // DoUpdate reads this flag, so an override of Enable has to set it as the base does.
        mEnableChanged = true;
    }
    void SetCheck(int check) override { mMenu.CheckItem(static_cast<int>(m_nIndex), check != 0, false); }
    void SetRadio(BOOL on) override { mMenu.CheckItem(static_cast<int>(m_nIndex), on != FALSE, true); }
    void SetText(const char* text) override { mMenu.SetItemText(static_cast<int>(m_nIndex), text ? text : ""); }

private:
    platform::MenuItemsForUpdate& mMenu;
};

}  // namespace

void CCmdUI::Enable(BOOL on)
{
    if (m_pOther)
        m_pOther->EnableWindow(on);
    mEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(const char* text)
{
    // Setting the same text again would only make the control redraw.
    if (m_pOther && m_pOther->GetWindowTextString() != (text ? text : ""))
        m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target || m_nID == 0)
        return FALSE;
    // The same object serves item after item, so the previous item's flag must not carry over.
    mEnableChanged = false;
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr))
        return TRUE;
    if (disableIfNoHandler && !mEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes OnCmdMsg look for a command handler without running it, so the item
        // ends up enabled just when one exists.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return FALSE;
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    CCmdUI state;
    // A copy, since an update handler may destroy children during the loop.
    const std::vector<HWND> children = mChildren;
    state.m_nIndexMax = static_cast<UINT>(children.size());
    for (HWND child : children) {
        CWnd* control = FromHandle(child);
        if (!control)
            continue;  // a handler destroyed it
        const int id = control->GetDlgCtrlID();
        // Comparing the low 16 bits skips an id of -1 as well as 0xFFFF.
        if (id == 0 || (id & 0xFFFF) == kNoCommand)
            continue;
        state.m_nID = static_cast<UINT>(id);
        state.m_pOther = control;
        state.DoUpdate(target, disableIfNoHandler);
        ++state.m_nIndex;
    }
}

namespace platform {

void UpdateMenuItems(CCmdTarget* target, MenuItemsForUpdate& menu, BOOL disableIfNoHandler)
{
    MenuItemCmdUI state(menu);
    state.m_nIndexMax = static_cast<UINT>(menu.Count());
    for (int i = 0; i < menu.Count(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        // An id of 0, as separators have, makes DoUpdate return before it asks the target.
        state.m_nID = menu.CommandId(i);
        state.DoUpdate(target, disableIfNoHandler);
    }
}

}  // namespace platform
