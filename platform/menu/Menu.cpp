/*
 * Keeps menus as entries of one process-wide table, in which a handle is an id to look up, and
 * builds the menu functions, CMenu and the window's menu bar calls on it. Items hold their popups
 * by handle, so a menu tree is several entries linked by ids; Locate searches that tree by command
 * or position, and Destroy takes it down. TrackPopupMenu gets a choice from the screen or from a
 * script, checks it against the table, then returns or posts it.
 */
#include "platform/menu/Menu.h"

#include "platform/LastError.h"
#include "platform/controls/AnsiText.h"
#include "platform/module/Module.h"
#include "platform/resource/MenuTemplate.h"
#include "platform/resource/Resources.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/ScreenPresence.h"
#include "platform/window/Wnd.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct Item {
    UINT id = 0;
    UINT flags = 0;  // state and type bits, MF_POPUP for a popup
    std::string text;
    HMENU popup;
};

struct Menu {
    bool bar = false;
    std::vector<Item> items;
};

// A wrapper made by CMenu::FromHandle does not own its menu.
struct DetachAndDelete {
    // Detaching empties the wrapper first, so that ~CMenu does not destroy the menu: Destroy
    // erases the wrapper while it is already taking that menu down.
    void operator()(CMenu* menu) const
    {
        menu->Detach();
        delete menu;
    }
};

struct MenuTable {
    std::map<uint32_t, Menu> menus;
    std::map<uint32_t, std::unique_ptr<CMenu, DetachAndDelete>> wrappers;
    uint32_t nextId = 1;
};

MenuTable& T()
{
    static MenuTable t;
    return t;
}

Menu* Find(HMENU menu)
{
    auto it = T().menus.find(menu.id);
    return it == T().menus.end() ? nullptr : &it->second;
}

HMENU Make(bool bar)
{
    // Ids count up from 1, and a destroyed menu's id is not given out again before the counter
    // wraps, so a stale handle finds nothing.
    const uint32_t id = T().nextId++;
    T().menus[id].bar = bar;
    return HMENU(id);
}

// The item `item` of `menu` by position, or by command searching submenus depth first.
std::pair<Menu*, size_t> Locate(HMENU menu, UINT item, UINT flags)
{
    Menu* m = Find(menu);
    if (!m)
        return {nullptr, 0};
    if (flags & MF_BYPOSITION)
        return item < m->items.size() ? std::pair{m, static_cast<size_t>(item)} : std::pair<Menu*, size_t>{nullptr, 0};
    // A popup item does not match by its own id; only its contents are searched. The pair returned
    // names the submenu that holds the item, which need not be the menu asked about, and it holds
    // only until that menu's items change.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        if (it.popup) {
            if (auto found = Locate(it.popup, item, flags); found.first)
                return found;
            continue;
        }
        if (it.id == item && !(it.flags & MF_SEPARATOR))
            return {m, i};
    }
    return {nullptr, 0};
}

void Destroy(HMENU menu)
{
    Menu* m = Find(menu);
    if (!m)
        return;
    // The items are copied because erasing the map entry frees the menu they live in. Erasing
    // before descending also means that a popup handle leading back to this menu finds nothing,
    // which ends the recursion.
    const std::vector<Item> items = m->items;
    T().menus.erase(menu.id);
    T().wrappers.erase(menu.id);
    for (const Item& it : items)
        if (it.popup)
            Destroy(it.popup);
}

Item MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Item item;
    // These bits tell a call how to find or change an item and are no part of its state; if kept,
    // GetMenuState would report them.
    item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        item.popup = HMENU(static_cast<uint32_t>(idOrPopup));
    else
        item.id = static_cast<UINT>(idOrPopup);
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

void Build(HMENU menu, const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& t : items) {
        Item item;
        item.flags = t.flags;
        item.id = t.id;
        item.text = ToAnsi(t.text);
        if (t.IsPopup()) {
            // Each popup becomes a table entry of its own, filled recursively before its item
            // joins the parent.
            item.popup = Make(false);
            Build(item.popup, t.items);
        }
        Find(menu)->items.push_back(std::move(item));
    }
}

bool Chooseable(HMENU menu, UINT id)
{
    // A command that is gone from the menu is refused just like a grayed one.
    auto [m, index] = Locate(menu, id, MF_BYCOMMAND);
    return m && !(m->items[index].flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

std::vector<MenuItemView> MenuItems(HMENU menu)
{
    std::vector<MenuItemView> out;
    if (Menu* m = Find(menu))
        for (const Item& it : m->items)
            out.push_back({it.id, it.flags, it.text, it.popup});
    return out;
}

int LiveMenuCount() { return static_cast<int>(T().menus.size()); }

}  // namespace platform

using platform::Find;
using platform::Locate;

HMENU CreateMenu() { return platform::Make(true); }

HMENU CreatePopupMenu() { return platform::Make(false); }

BOOL DestroyMenu(HMENU menu)
{
    if (!Find(menu))
        return FALSE;
    platform::Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

HMENU LoadMenu(HINSTANCE module, LPCSTR name)
{
    // Only numbered menus can be loaded: a pointer to a name fails here, before the cast below
    // would take its address for a number.
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return HMENU();
    }
    const auto tpl = platform::LoadMenuTemplate(module, static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    if (!tpl)
        return HMENU();
    const HMENU menu = CreateMenu();
    platform::Build(menu, tpl->items);
    return menu;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    platform::Menu* m = Find(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return HMENU();
    return m->items[static_cast<size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu)
{
    platform::Menu* m = Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    platform::Menu* m = Find(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const platform::Item& it = m->items[static_cast<size_t>(position)];
    return it.popup ? static_cast<UINT>(-1) : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto [m, index] = Locate(menu, item, flags);
    if (!m)
        return static_cast<UINT>(-1);
    const platform::Item& it = m->items[index];
    // A popup answers with its item count above its low eight flag bits: 3 items and flags 0x10
    // give 0x310.
    if (it.popup)
        return (static_cast<UINT>(GetMenuItemCount(it.popup)) << 8) | (it.flags & 0xFF);
    return it.flags;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    auto [m, index] = Locate(menu, item, flags);
    if (!m)
        return 0;
    const std::string& text = m->items[index].text;
    // Without a buffer the answer is the full length, which CMenu::GetMenuString relies on. With
    // one, at most size - 1 characters are copied: "Open" with size 3 leaves "Op" and a NUL, and
    // returns 2.
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    // `enable` carries both the way to find the item and its new state; with neither the grayed
    // nor the disabled bit set, the item becomes enabled.
    auto [m, index] = Locate(menu, item, enable);
    if (!m)
        return static_cast<UINT>(-1);
    UINT& flags = m->items[index].flags;
    const UINT previous = flags & (MF_GRAYED | MF_DISABLED);
    flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    auto [m, index] = Locate(menu, item, check);
    if (!m)
        return static_cast<DWORD>(-1);
    UINT& flags = m->items[index].flags;
    const UINT previous = flags & MF_CHECKED;
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    bool found = false;
    for (UINT item = first; item <= last; ++item) {
        auto [m, index] = Locate(menu, item, flags);
        if (!m)
            continue;
        UINT& f = m->items[index].flags;
        // Only the check moves: an item that loses it keeps its MFT_RADIOCHECK bit. Numbers in the
        // range that the menu lacks were skipped above, and the result is TRUE only if `check`
        // itself was found.
        f = item == check ? (f | MF_CHECKED | MFT_RADIOCHECK) : (f & ~MF_CHECKED);
        found = found || item == check;
    }
    return found ? TRUE : FALSE;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR newIdOrPopup, LPCSTR text)
{
    auto [m, index] = Locate(menu, item, flags);
    if (!m)
        return FALSE;
    platform::Item& it = m->items[index];
    const HMENU oldPopup = it.popup;
    // The item is replaced whole, so its check and gray state last only if `flags` repeats them.
    it = platform::MakeItem(flags, newIdOrPopup, text);
    // A popup replaced by something else is destroyed, as DeleteMenu would.
    if (oldPopup && it.popup != oldPopup)
        platform::Destroy(oldPopup);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    auto [m, index] = Locate(menu, item, flags);
    if (!m)
        return FALSE;
    // Unlike in DeleteMenu, the item's popup stays in the table, so its handle can still be used
    // and is the caller's to destroy.
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    auto [m, index] = Locate(menu, item, flags);
    if (!m)
        return FALSE;
    const HMENU popup = m->items[index].popup;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (popup)
        platform::Destroy(popup);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    platform::Menu* m = Find(menu);
    if (!m || ((flags & MF_POPUP) && !Find(HMENU(static_cast<uint32_t>(idOrPopup)))))
        return FALSE;
    m->items.push_back(platform::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    platform::Menu* m = Find(menu);
    if (!m || ((flags & MF_POPUP) && !Find(HMENU(static_cast<uint32_t>(idOrPopup)))))
        return FALSE;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // A position of -1 or past the end appends: with 5 items, position 2 makes the new item
        // the third and position 9 the sixth.
        if (position != static_cast<UINT>(-1) && position < m->items.size())
            at = position;
    } else {
        // The command may sit in a submenu; the new item then goes in front of it there, not into
        // `menu` itself.
        auto [owner, index] = Locate(menu, position, MF_BYCOMMAND);
        if (!owner)
            return FALSE;
        owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index),
                            platform::MakeItem(flags, idOrPopup, text));
        return TRUE;
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), platform::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    // A null menu is let through, while a handle that is not in the table is refused.
    if (!w || (w->GetStyle() & WS_CHILD) || (menu && !Find(menu)))
        return FALSE;
    platform::SetMenuBar(hwnd, menu);
    platform::Presence().MenuBarChanged(w);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) { return platform::MenuBarOf(hwnd); }

BOOL DrawMenuBar(HWND hwnd)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w)
        return FALSE;
    platform::Presence().MenuBarChanged(w);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    if (!Find(menu) || !ownerWnd)
        return FALSE;
    // The owner can update the items before they are shown. Its handler may also destroy the menu
    // or the window, which is why both are checked again before tracking.
    if (!(flags & TPM_NONOTIFY))
        ::SendMessage(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.id), MAKELPARAM(0, FALSE));
    UINT chosen = 0;
    if (platform::MessageBoxScript::Active()) {
        chosen = platform::DialogScript::TakeMenuChoice();
        // The choice is recorded as the script gave it, before the check below can turn it into 0.
        platform::DialogScript::RecordMenu({menu, POINT{x, y}, flags, owner, chosen});
    } else if (IsWindow(owner) && IsMenu(menu)) {
        chosen = platform::Presence().TrackPopup(menu, POINT{x, y}, ownerWnd);
    }
    if (chosen && (!IsMenu(menu) || !platform::Chooseable(menu, chosen)))
        chosen = 0;
    // With TPM_RETURNCMD the result is the command itself, 0 for no choice, and nothing is posted.
    // Otherwise the command is posted, so the owner handles it after this call, with 0 in the high
    // word where an accelerator has 1.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (!chosen)
        return FALSE;
    ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

// ---- CMenu ----

CMenu::~CMenu()
{
    // The submenus go too, so call Detach first when a window or a parent menu is to keep using
    // the handle.
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!Find(menu))
        return nullptr;
    // Each menu has at most one wrapper, made on first use and owned by the table. Callers must
    // not delete it or use it after the menu is destroyed.
    auto& wrapper = platform::T().wrappers[menu.id];
    if (!wrapper) {
        wrapper.reset(new CMenu);
        wrapper->m_hMenu = menu;
    }
    return wrapper.get();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !Find(menu))
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU menu = m_hMenu;
    m_hMenu = HMENU();
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(UINT id)
{
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    // When the resource module has no such menu, the null instance is tried.
    if (!menu && AfxGetResourceHandle())
        menu = ::LoadMenu(HINSTANCE(), MAKEINTRESOURCE(id));
    return menu ? Attach(menu) : FALSE;
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first leaves the object empty, so its destructor does not destroy the menu a
    // second time.
    const HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const
{
    // The first call asks for the length, the second copies. The extra byte takes the NUL and is
    // cut off by the resize; a missing item gives 0 and an empty text.
    const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    text.assign(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetMenuString(m_hMenu, item, text.data(), length + 1, flags);
    text.resize(static_cast<size_t>(copied));
    return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : HWND(), rect);
}

// ---- the window's menu bar ----

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : HMENU()); }

// This is the table's own wrapper, not the CMenu object that was passed to SetMenu.
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
