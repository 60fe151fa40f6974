/*
 * Evaluates a cubic Bezier curve at evenly spaced parameters and stores the results as whole
 * pixels. Compute must run first, as Draw, GetZonePoints and PointAtPercent only read the stored
 * points and would otherwise see zeros.
 */
#include "sound/graphs/GaugeArc.h"

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 1e-7;

}  // namespace

double Factorial(int n)
{
    static constexpr double kTable[] = {1.0,    1.0,     2.0,      6.0,       24.0,       120.0,       720.0,
                                        5040.0, 40320.0, 362880.0, 3628800.0, 39916800.0, 479001600.0, 6227020800.0};
    if (n < 2)
        return 1.0;
    if (n <= 13)
        return kTable[n];
    double product = kTable[13];
    for (int k = 14; k <= n; ++k)
        product *= k;
    return product;
}

double SafeReciprocal(double value)
{
    if (std::fabs(value) <= kTolerance)
        return 0.0;
    return 1.0 / value;
}

void GaugeArc::Compute(const POINT (&controls)[4])
{
    for (int k = 0; k < 4; ++k)
        control[k] = PointD{double(controls[k].x), double(controls[k].y)};
    controlCount = 4;
    count = 200;
    constexpr int degree = 3;
    double weight[degree + 1];
    // Binomial coefficients, which for degree 3 are 1, 3, 3 and 1.
    for (int k = 0; k <= degree; ++k)
        weight[k] = Factorial(degree) / (Factorial(k) * Factorial(degree - k));

    const double step = SafeReciprocal(count - 1);
    for (int i = 0; i < count; ++i) {
        const double t = i * step;
        double x = 0.0;
        double y = 0.0;
        // Horner's scheme from the nearer end keeps the ratio r at most 1.
        if (t <= 0.5 + (0.5 + 1.0) * kTolerance) {
            const double r = t / (1.0 - t);
            x = weight[degree] * control[degree].x;
            y = weight[degree] * control[degree].y;
            for (int k = degree - 1; k >= 0; --k) {
                x = x * r + weight[k] * control[k].x;
                y = y * r + weight[k] * control[k].y;
            }
            const double scale = std::pow(1.0 - t, degree);
            x *= scale;
            y *= scale;
        } else {
            // The mirrored form for the right half: at the end of the curve the ratio nears 0, and
            // the last control point is what remains.
            const double r = (1.0 - t) / t;
            x = weight[0] * control[0].x;
            y = weight[0] * control[0].y;
            for (int k = 1; k <= degree; ++k) {
                x = x * r + weight[k] * control[k].x;
                y = y * r + weight[k] * control[k].y;
            }
            const double scale = std::pow(t, degree);
            x *= scale;
            y *= scale;
        }
        points[i] = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
    }
}

void GaugeArc::Draw(CDC* dc) const
{
    for (int i = 1; i < count; ++i) {
        dc->MoveTo(points[i - 1]);
        dc->LineTo(points[i]);
    }
}

// With 200 samples these are points 66 and 132.
void GaugeArc::GetZonePoints(POINT& first, POINT& second) const
{
    first = points[count / 3];
    second = points[2 * (count / 3)];
}

POINT GaugeArc::PointAtPercent(int percent) const
{
    // 100 percent gives index 200, one past the last sample, and is brought back to 199. Negative
    // percentages give point 0.
    const int index = std::clamp(count * percent / 100, 0, count - 1);
    return points[index];
}
