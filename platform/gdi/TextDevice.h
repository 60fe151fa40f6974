// The text device's drawing step, shared by TextOut, ExtTextOut and DrawText.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {

// Draws `count` codes with the selected font and colours at (x, y) (logical) aligned by `align`
// (TA_* flags; with TA_UPDATECP the current position is the reference and moves past the run),
// clipped to `clip` (buffer coordinates, null: the whole buffer).
BOOL DrawCodes(DeviceContext& dc, int x, int y, UINT align, const uint16_t* codes, int count, const Region* clip);

// Text as codes: bytes give 0-255, 16-bit units give themselves.
std::vector<uint16_t> CodesOf(const char* text, int count);
std::vector<uint16_t> CodesOf(const WCHAR* text, int count);

}  // namespace platform::gdi
