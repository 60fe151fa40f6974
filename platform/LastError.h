// The thread's last-error code, as the Windows calls set it.
#pragma once

#include "platform/windef.h"

#include <string>

void SetLastError(DWORD code);
DWORD GetLastError();

namespace platform {
// A short English text for a last-error code, for failure messages.
std::string LastErrorText(DWORD code);
}  // namespace platform
