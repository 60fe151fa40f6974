// Cursors: the system's shapes and the cursor resources of modules, as handles that the window
// toolkit turns into real cursors.
#pragma once

#include "platform/module/Module.h"
#include "platform/resource/SystemCursors.h"
#include "platform/windef.h"

#include <cstdint>
#include <vector>

// The system cursors (platform/resource/SystemCursors.h).
#define IDC_ARROW MAKEINTRESOURCE(platform::kCursorArrow)
#define IDC_IBEAM MAKEINTRESOURCE(platform::kCursorIBeam)
#define IDC_WAIT MAKEINTRESOURCE(platform::kCursorWait)
#define IDC_CROSS MAKEINTRESOURCE(platform::kCursorCross)
#define IDC_UPARROW MAKEINTRESOURCE(platform::kCursorUpArrow)
#define IDC_SIZENWSE MAKEINTRESOURCE(platform::kCursorSizeNwse)
#define IDC_SIZENESW MAKEINTRESOURCE(platform::kCursorSizeNesw)
#define IDC_SIZEWE MAKEINTRESOURCE(platform::kCursorSizeWe)
#define IDC_SIZENS MAKEINTRESOURCE(platform::kCursorSizeNs)
#define IDC_SIZEALL MAKEINTRESOURCE(platform::kCursorSizeAll)
#define IDC_NO MAKEINTRESOURCE(platform::kCursorNo)
#define IDC_HAND MAKEINTRESOURCE(platform::kCursorHand)
#define IDC_APPSTARTING MAKEINTRESOURCE(platform::kCursorAppStarting)
#define IDC_HELP MAKEINTRESOURCE(platform::kCursorHelp)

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
