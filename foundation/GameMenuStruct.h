// The game-menu record: the enable flags of the sound, video and view menus that a screen or an
// activity module hands to the menu-bar manager for its screen. Activity modules are built apart
// and fill it at fixed offsets, so its layout is an interface: byte-packed, 33 bytes, 32-bit
// little-endian ints. The first four bytes stand where the record's virtual table (which held only
// its destructor) was; they are kept zero and never read, so a 64-bit pointer never crosses the
// module boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct GameMenuStruct {
    uint32_t mVirtualTableSlot = 0;  // 0: placeholder, always 0
    uint8_t mEnablePlay = 0;         // 4: item 1402 of the sound menu
    uint8_t mEnableRecord = 1;       // 5: item 1403 of the sound menu
    uint8_t mEnableVideoItems = 0;   // 6: items 1353, 35077 and 35078
    uint8_t mEnableVideoMenu = 0;    // 7: the sound menu's video submenu (position 6)
    uint8_t mEnableRecordMenu = 0;   // 8: the sound menu's recording submenu (position 0)
    int32_t mCommand = 1403;         // 9: carried unchanged
    int32_t mAccelerators = 0;       // 13: accelerator table to load; 0 keeps the current one
    int32_t mSegmentGate = -1;       // 17: gate of 1510/1511; -1 keeps it, else (value != 0)
    int32_t mHelpPanelGate = -1;     // 21: gate of 35011-35015, 35038 and 1139; -1 keeps it
    int32_t mKeepListsMenu = 0;      // 25: 0 grays item 12 of the view menu with the items below
    int32_t mGrayViewItems = 1;      // 29: non-zero grays items 0 to 7 of the view menu
};
#pragma pack(pop)

static_assert(sizeof(GameMenuStruct) == 33);
static_assert(offsetof(GameMenuStruct, mEnablePlay) == 4);
static_assert(offsetof(GameMenuStruct, mEnableRecordMenu) == 8);
static_assert(offsetof(GameMenuStruct, mCommand) == 9);
static_assert(offsetof(GameMenuStruct, mAccelerators) == 13);
static_assert(offsetof(GameMenuStruct, mSegmentGate) == 17);
static_assert(offsetof(GameMenuStruct, mHelpPanelGate) == 21);
static_assert(offsetof(GameMenuStruct, mKeepListsMenu) == 25);
static_assert(offsetof(GameMenuStruct, mGrayViewItems) == 29);
