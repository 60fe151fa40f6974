// Menu resources as data: the tree of popups and items that a MENU or MENUEX statement describes.
// The window toolkit makes real menus from it.
#pragma once

#include "platform/windef.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MenuTemplateItem {
    UINT id = 0;          // the command (a popup of a MENUEX may have one too)
    UINT flags = 0;       // Windows menu bits: MF_GRAYED 0x1, MF_DISABLED 0x2, MF_CHECKED 0x8, MF_POPUP 0x10,
                          // MF_MENUBARBREAK 0x20, MF_MENUBREAK 0x40, MFT_RADIOCHECK 0x200, MF_SEPARATOR 0x800,
                          // MFS_DEFAULT 0x1000, MF_HELP 0x4000
    DWORD helpId = 0;     // MENUEX popups only
    std::u16string text;  // with its '&' mnemonic and "\t" accelerator text
    std::vector<MenuTemplateItem> items;  // a popup's items

    bool IsPopup() const { return (flags & 0x10u) != 0; }
    bool IsSeparator() const { return (flags & 0x800u) != 0; }
    bool IsGrayed() const { return (flags & 0x1u) != 0; }
    bool IsDisabled() const { return (flags & 0x3u) != 0; }
    bool IsChecked() const { return (flags & 0x8u) != 0; }
};

struct MenuTemplate {
    UINT id = 0;
    bool extended = false;  // MENUEX
    DWORD helpId = 0;
    std::vector<MenuTemplateItem> items;  // the menu bar's top-level popups and items
};

// Menu `id` of the module (null handle: the executable); nothing when missing, with the last error
// as for LoadString.
std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, UINT id);

}  // namespace platform
