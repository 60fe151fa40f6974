// Reads a Windows cursor file (".cur"): its largest picture as 32-bit pixels with the hot spot.
#pragma once

#include "tools/rc/Model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// Fills `cursor` (size, hot spot, pixels) from the file's bytes; returns false and a reason when
// the bytes are not a cursor this compiler reads (1, 4, 8, 24 or 32 bits per pixel, at most
// 256 x 256; PNG pictures are not read).
bool DecodeCursorFile(const std::vector<uint8_t>& bytes, Cursor& cursor, std::string& error);

}  // namespace rc
