// Qt key codes to the program's virtual-key numbers.
#pragma once

#include "platform/windef.h"

#include <cstdint>

class QString;

namespace platform {
// The virtual key of a Qt key (0 when there is none).
UINT VirtualKeyFromQt(int qtKey, const QString& text);

// The virtual key of the physical key with this native scan code, as X11 and Wayland give it (the
// XKB key code: the kernel's key number + 8): the key that stands there on a US keyboard. Only the
// keys that type characters are known; 0 for any other. A key whose Qt code names the character
// the system's layout gives (a shifted symbol, an accented letter, a dead accent, an AltGr level)
// has no virtual key of its own; the program's keyboards take keys by place, as a key press does on
// the system the key codes come from.
UINT VirtualKeyFromKeyPosition(uint32_t nativeScanCode);
}  // namespace platform
