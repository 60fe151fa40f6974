// Menus as an in-memory model: menu bars and popups with handles, made empty or loaded by number
// from a module's MENU resource (the framework's resource handle, else the executable). Items are
// found by command (searching submenus too) or by position; they can be enabled, grayed, checked,
// changed, deleted (a popup with its submenu), removed (the submenu kept), appended and inserted,
// with separators and menu-bar breaks. SetMenu gives a top-level window its menu bar (its client
// area shrinks by the bar); DrawMenuBar shows a changed bar.
//
// TrackPopupMenu tells the owner (WM_INITMENUPOPUP), lets the user choose, and posts the chosen
// command to the owner as WM_COMMAND, or with TPM_RETURNCMD returns it instead. While
// MessageBoxScript is active the choice is the next scripted one (platform/ui/DialogScript.h).
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

class CWnd;

// Menu flags with their Windows values.
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its submenus; FALSE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Menu `name` (MAKEINTRESOURCE(id)) of the module; null when missing.
HMENU LoadMenu(HINSTANCE module, LPCSTR name);
HMENU GetSubMenu(HMENU menu, int position);
// -1 for an unknown menu.
int GetMenuItemCount(HMENU menu);
// The item's command; -1 (as UINT) for a popup or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
// The item's state and type flags (for a popup, its item count in the high byte); -1 when not found.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (at most size - 1 characters); answers its length, 0 when not found.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// Answers the previous MF_ENABLED/MF_GRAYED/MF_DISABLED state, -1 when not found.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Answers the previous MF_CHECKED/MF_UNCHECKED state, -1 when not found.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR newIdOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
// `idOrPopup` is the command, or with MF_POPUP the submenu's handle id.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// Shows popup `menu` at screen point (x, y); see above. Without TPM_RETURNCMD: TRUE when an item
// was chosen. With it: the command, 0 when none.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// The framework's menu object: wraps a handle; menus it made or loaded it destroys, unless detached.
class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }

    // A wrapper of `menu` that the menu layer keeps while the menu exists (not owning it).
    static CMenu* FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();

    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
    UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
    UINT CheckMenuItem(UINT item, UINT check) { return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check)); }
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR newId = 0, LPCSTR text = nullptr)
    {
        return ::ModifyMenu(m_hMenu, item, flags, newId, text);
    }
    BOOL DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }
    BOOL RemoveMenu(UINT item, UINT flags) { return ::RemoveMenu(m_hMenu, item, flags); }
    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr)
    {
        return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
    }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr)
    {
        return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
    }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);
};

namespace platform {

// One item of a menu, for the screen presence that shows menus.
struct MenuItemView {
    UINT id = 0;
    UINT flags = 0;
    std::string text;
    HMENU popup;
};
// The items of a menu in order; empty for an unknown handle.
std::vector<MenuItemView> MenuItems(HMENU menu);
// How many menus exist (tests check that destroying a bar destroys its popups).
int LiveMenuCount();

}  // namespace platform
