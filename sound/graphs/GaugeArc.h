// The dial arc of the compare meter: a cubic Bezier curve through four control points, sampled at
// 200 points so that a score of p percent points at sample 200 p / 100 (0 the left end, 50 the top
// middle, 100 the last sample, the right end).
#pragma once

#include "platform/Geometry.h"
#include "platform/windef.h"

class CDC;

// n!, exact up to 13!, a running product above; 1 below 2.
double Factorial(int n);
// 1 / value, or 0 when |value| is at most 1e-7.
double SafeReciprocal(double value);

struct GaugeArc {
    static constexpr int kCapacity = 300;

    struct PointD {
        double x = 0.0;
        double y = 0.0;
    };

    PointD control[4];
    int controlCount = 4;
    int count = 200;
    POINT points[kCapacity] = {};

    // Samples the curve through the four control points (coordinates truncated toward zero).
    void Compute(const POINT (&controls)[4]);
    // Lines from each sampled point to the next.
    void Draw(CDC* dc) const;
    // Points n / 3 and 2 (n / 3): the ends of the zone lines.
    void GetZonePoints(POINT& first, POINT& second) const;
    // Point n p / 100, kept within the sampled points.
    POINT PointAtPercent(int percent) const;
};
