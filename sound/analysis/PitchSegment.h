// A run of voiced frames with its pitch values and contour kind, and the pitch segments of a
// wave's frame records: one of the comparison features of the score.
#pragma once

#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameSpan.h"

#include <cstdint>
#include <memory>
#include <vector>

class PitchSegment : public FrameSpan {
public:
    // Contour kinds, kept in the span's value.
    static constexpr int32_t kRising = 1;
    static constexpr int32_t kFalling = 2;
    static constexpr int32_t kLevel = 3;
    static constexpr int32_t kDip = 4;
    static constexpr int32_t kPeak = 5;

    PitchSegment(uint16_t pitch, int32_t time);

    void Extend(uint16_t pitch, int32_t time);
    void Merge(const PitchSegment& other);
    void Classify();

    int32_t minimumPosition = 0;
    uint16_t minimum = 0;
    int32_t maximumPosition = 0;
    uint16_t maximum = 0;
    std::vector<uint16_t> values;
};

// ln(y) - ln(x).
double LogRatio(double x, double y);
// trunc(exp((ln x + ln y) / 2)).
int GeometricMean(int x, int y);

std::unique_ptr<std::vector<PitchSegment>> BuildPitchSegments(const std::vector<FrameRecord>& frames);
