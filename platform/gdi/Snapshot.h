// PNG pictures of what a device context shows, for a person to look at (tests write them when a
// pixel check fails; the screenshot tool writes windows).
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/windef.h"

#include <string>

namespace platform::gdi {

// Writes the pixels the context covers; false when it has none or the file cannot be written.
bool WriteDcPng(HDC dc, const std::string& path);
bool WritePng(const PixelBuffer& pixels, const RECT& area, const std::string& path);

}  // namespace platform::gdi
