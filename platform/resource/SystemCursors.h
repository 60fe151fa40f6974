// The system's cursor shapes with their Windows numbers (the IDC_* values), in one table: the
// cursor functions accept these numbers, the resource compiler knows their names for
// "CURSOR BUILTIN" and the display backends map each to a shape of their own. Depends on nothing
// else of the layer, so build-time tools may include it.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum SystemCursor : uint32_t {
    kCursorArrow = 32512,
    kCursorIBeam = 32513,
    kCursorWait = 32514,
    kCursorCross = 32515,
    kCursorUpArrow = 32516,
    kCursorSizeNwse = 32642,
    kCursorSizeNesw = 32643,
    kCursorSizeWe = 32644,
    kCursorSizeNs = 32645,
    kCursorSizeAll = 32646,
    kCursorNo = 32648,
    kCursorHand = 32649,
    kCursorAppStarting = 32650,
    kCursorHelp = 32651,
};

struct SystemCursorName {
    std::string_view name;
    SystemCursor cursor;
};

inline constexpr SystemCursorName kSystemCursors[] = {
    {"IDC_ARROW", kCursorArrow},
    {"IDC_IBEAM", kCursorIBeam},
    {"IDC_WAIT", kCursorWait},
    {"IDC_CROSS", kCursorCross},
    {"IDC_UPARROW", kCursorUpArrow},
    {"IDC_SIZENWSE", kCursorSizeNwse},
    {"IDC_SIZENESW", kCursorSizeNesw},
    {"IDC_SIZEWE", kCursorSizeWe},
    {"IDC_SIZENS", kCursorSizeNs},
    {"IDC_SIZEALL", kCursorSizeAll},
    {"IDC_NO", kCursorNo},
    {"IDC_HAND", kCursorHand},
    {"IDC_APPSTARTING", kCursorAppStarting},
    {"IDC_HELP", kCursorHelp},
};

// True when `id` is the number of one of the shapes above.
constexpr bool IsSystemCursor(uint32_t id)
{
    for (const SystemCursorName& entry : kSystemCursors) {
        if (entry.cursor == id)
            return true;
    }
    return false;
}

}  // namespace platform
