// The compiled-in character table behind UnicodeCharDatabase (generated into UnicodeCharData.cpp).
#pragma once

#include "foundation/UnicodeCharDataSizes.h"

#include <cstdint>

namespace unicodedata {

// One entry per block of 128 units: the position of the block's first run in kRunList.
inline constexpr std::size_t kPageCount = 512;
inline constexpr unsigned kBlockSize = 128;

// Property word fields.
inline constexpr uint32_t kCategoryShift = 22;
inline constexpr uint32_t kCategoryMask = 0x1FF;
inline constexpr uint32_t kClassShift = 29;
inline constexpr uint32_t kWhiteSpaceBit = 1u << 21;
inline constexpr uint32_t kHasLowerBit = 1u << 15;
inline constexpr uint32_t kHasUpperBit = 1u << 14;
inline constexpr uint32_t kDeltaIndexMask = 0xFF;

extern const int16_t kPageIndex[kPageCount];
// Each word is (property index << 7) | run length; length 0 runs to the end of the block.
extern const uint16_t kRunList[kRunCount];
extern const uint32_t kPropertyList[kPropertyCount];
extern const int16_t kDeltaList[kDeltaCount];

}  // namespace unicodedata
