// The 8-bit texts of windows and controls are in code page 1252, as the resource layer's 8-bit
// strings are; these convert them to and from UTF-16 (characters the page lacks become '?').
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view text);

}  // namespace platform
