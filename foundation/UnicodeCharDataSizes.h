// Sizes of the generated character table; kept beside the generated .cpp by the same generator.
#pragma once

#include <cstddef>

namespace unicodedata {
inline constexpr std::size_t kRunCount = 1801;
inline constexpr std::size_t kPropertyCount = 117;
inline constexpr std::size_t kDeltaCount = 52;
}  // namespace unicodedata
