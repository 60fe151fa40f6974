// The layout of compiled resources. The resource compiler (tools/rc) turns a resource script into a
// C++ source that defines one `mt_resource_table` of these records; it is linked into a module or an
// executable, and the platform finds it by that symbol in the module the resources are loaded from.
// Both sides are built by the same compiler from this header; nothing here is read from a file.
#pragma once

#include <cstdint>

extern "C" {

// "MTRC": marks a table written against this header.
inline constexpr uint32_t MT_RC_MAGIC = 0x4352544Du;
// Raised whenever a record below changes shape.
inline constexpr uint32_t MT_RC_LAYOUT_VERSION = 1;

// One string of a string table. The 8-bit form is the text in code page 1252 (characters that
// page lacks become '?'); both forms are NUL-terminated and their lengths exclude the NUL.
struct MtRcString {
    uint32_t id;
    uint32_t length16;
    const char16_t* text16;
    uint32_t length8;
    const char* text8;
};

// A menu item or popup. `flags` holds the Windows menu bits (MF_GRAYED 0x1, MF_DISABLED 0x2,
// MF_CHECKED 0x8, MF_POPUP 0x10, MF_MENUBARBREAK 0x20, MF_MENUBREAK 0x40, MFT_RADIOCHECK 0x200,
// MF_SEPARATOR 0x800, MFS_DEFAULT 0x1000, MF_HELP 0x4000); in an extended menu they are its type
// and state bits, which have the same values. A popup has MF_POPUP and its children.
struct MtRcMenuItem {
    uint32_t id;
    uint32_t flags;
    uint32_t helpId;
    uint32_t childCount;
    const char16_t* text;
    const struct MtRcMenuItem* children;
};

struct MtRcMenu {
    uint32_t id;
    uint32_t extended;  // 1 for MENUEX
    uint32_t helpId;
    uint32_t itemCount;
    const MtRcMenuItem* items;
};

// One accelerator: flags FVIRTKEY 0x01, FNOINVERT 0x02, FSHIFT 0x04, FCONTROL 0x08, FALT 0x10.
struct MtRcAccel {
    uint16_t flags;
    uint16_t key;
    uint16_t command;
};

struct MtRcAccelTable {
    uint32_t id;
    uint32_t count;
    const MtRcAccel* entries;
};

// A dialog control, placed in dialog units. `className` is "Button", "Edit", "Static", "ListBox",
// "ScrollBar", "ComboBox" or the class a CONTROL line names. A control whose text is a resource
// number (an icon or a bitmap) has it in `textId` and an empty `text`.
struct MtRcDialogControl {
    uint32_t id;
    uint32_t style;
    uint32_t exStyle;
    uint32_t helpId;
    int16_t x, y, cx, cy;
    const char16_t* className;
    const char16_t* text;
    uint32_t textId;
};

struct MtRcDialog {
    uint32_t id;
    uint32_t extended;  // 1 for DIALOGEX
    uint32_t style;
    uint32_t exStyle;
    uint32_t helpId;
    int16_t x, y, cx, cy;
    const char16_t* caption;
    const char16_t* className;  // empty: the standard dialog class
    uint32_t menuId;            // 0: no menu
    uint16_t pointSize;         // 0: no FONT statement
    uint16_t weight;
    uint8_t italic;
    uint8_t charset;
    const char16_t* faceName;
    uint32_t controlCount;
    const MtRcDialogControl* controls;
};

// A cursor: either one of the system's shapes (`systemId`, an IDC_* number such as 32649 for the
// hand) or a picture of width x height pixels, 0xAARRGGBB row by row from the top, with its hot spot.
struct MtRcCursor {
    uint32_t id;
    uint32_t systemId;
    uint16_t width, height;
    uint16_t hotX, hotY;
    const uint32_t* pixels;
};

struct MtRcTable {
    uint32_t magic;
    uint32_t layoutVersion;
    uint32_t stringCount;  // sorted by id
    const MtRcString* strings;
    uint32_t menuCount;
    const MtRcMenu* menus;
    uint32_t accelTableCount;
    const MtRcAccelTable* accelTables;
    uint32_t dialogCount;
    const MtRcDialog* dialogs;
    uint32_t cursorCount;
    const MtRcCursor* cursors;
    uint32_t versionInfoSize;  // 0: no version resource
    const uint8_t* versionInfo;
};

}  // extern "C"

// The symbol that holds a module's table, and the one that holds its version block by itself.
#define MT_RC_TABLE_SYMBOL "mt_resource_table"
#define MT_RC_VERSION_SYMBOL "mt_version_info"

// The version block, a self-contained byte block because callers copy it into their own buffer
// (GetFileVersionInfo) and query it there (VerQueryValue). All numbers little-endian:
//   0   4 bytes "MTVI"
//   4   u32 size of the whole block
//   8   the fixed file information: 13 u32 in VS_FIXEDFILEINFO order, signature 0xFEEF04BD first
//   60  u32 number of string values, then for each: u16 n + n bytes block name ("040904E4"),
//       u16 n + n bytes key, u16 n + n bytes value in code page 1252; each of the three texts
//       counts and ends with its NUL
//   ... zero bytes up to a multiple of 4, then u32 number of translations and that many u32
//       (language | code page << 16)
namespace mtrc {
inline constexpr char kVersionMagic[4] = {'M', 'T', 'V', 'I'};
inline constexpr uint32_t kVersionFixedOffset = 8;
inline constexpr uint32_t kVersionFixedSize = 52;
inline constexpr uint32_t kVersionStringsOffset = kVersionFixedOffset + kVersionFixedSize;
inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;
}  // namespace mtrc
