// A run of loud frames with many zero crossings, and the fricative segments of a wave's frame
// records: one of the comparison features of the score.
#pragma once

#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameSpan.h"

#include <cstdint>
#include <memory>
#include <vector>

class FricativeSegment : public FrameSpan {
public:
    FricativeSegment(int32_t crossings, int32_t time);

    void Extend(int32_t crossings, int32_t time);
    // Class 8, 7 or 6 by the mean crossing rate.
    void Classify();

    int32_t maximumPosition = 0;
    int32_t maximum = 0;
    int32_t sum = 0;
};

std::unique_ptr<std::vector<FricativeSegment>> BuildFricativeSegments(const std::vector<FrameRecord>& frames);
