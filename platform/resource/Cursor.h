// Cursors: the system's shapes and the cursor resources of modules, as handles that the window
// toolkit turns into real cursors.
#pragma once

#include "platform/module/Module.h"
#include "platform/windef.h"

#include <cstdint>
#include <vector>

// The system cursors, with their Windows numbers.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// With a null module, one of the system cursors above; otherwise the module's cursor resource
// `cursorName` (MAKEINTRESOURCE(id)). The same cursor always gives the same handle. Null with the
// last error as for LoadString when missing.
HCURSOR LoadCursor(HINSTANCE module, LPCSTR cursorName);

namespace platform {

// What a cursor handle shows: a system shape (its IDC_* number) or a picture with its hot spot.
struct CursorData {
    UINT systemId = 0;  // 0 for a picture
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// Null for an unknown handle.
const CursorData* GetCursorData(HCURSOR cursor);

}  // namespace platform
