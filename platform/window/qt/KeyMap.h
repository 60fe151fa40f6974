// Qt key codes to the program's virtual-key numbers.
#pragma once

#include "platform/windef.h"

class QString;

namespace platform {
// The virtual key of a Qt key (0 when there is none).
UINT VirtualKeyFromQt(int qtKey, const QString& text);
}  // namespace platform
