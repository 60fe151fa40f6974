// Dialog resources as data: the dialog's frame and its controls with their ids, classes, styles
// and places in dialog units. The window toolkit builds real dialogs from it, converting dialog
// units with the base units of the dialog's font.
#pragma once

#include "platform/windef.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DialogItemTemplate {
    DWORD id = 0;     // -1 (IDC_STATIC) is 0xFFFF in a DIALOG, 0xFFFFFFFF in a DIALOGEX
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE and the control's own bits
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::u16string className;            // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or custom
    std::u16string text;
    WORD textId = 0;  // a resource number as text (ICON, bitmap statics); text empty
};

struct DialogTemplate {
    UINT id = 0;
    bool extended = false;  // DIALOGEX
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::u16string caption;
    std::u16string className;  // empty: the standard dialog class
    UINT menuId = 0;           // 0: no menu
    // The FONT statement (DS_SETFONT in style); pointSize 0 when there is none.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 1;
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
};

// Dialog `id` of the module (null handle: the executable); nothing when missing, with the last
// error as for LoadString.
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id);

}  // namespace platform
