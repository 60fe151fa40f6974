// Segment number -> the sorted style names of that segment, as a title's style file gives them.
// Only segments that the file names have entries.
#pragma once

#include "QVData/StyleSheet.h"

#include <cstdint>
#include <map>

using SegmentStyleMap = std::map<int32_t, StyleNameList>;
