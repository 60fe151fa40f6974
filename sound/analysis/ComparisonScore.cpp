/*
 * Scores two analysed recordings by four measures and blends them into one number. Durations come
 * first, because segment starts and lengths are compared as fractions of each recording's
 * duration, which makes speaking rate matter less. Pitch and fricative segments are paired by
 * index, while vowel segments are aligned by spectral similarity and expected place, with costs
 * for unmatched and crossed ones.
 */
#include "sound/analysis/ComparisonScore.h"

#include "sound/analysis/SpeechAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int64_t AnalysisDuration(const SpeechAnalysis& a)
{
    const int64_t rate = a.GetFormat().nSamplesPerSec;
    if (rate <= 0)
        return 0;
    // Both end samples count, hence the + 1: samples 0 to 7999 at 8000 Hz give 1000 ms.
    // Multiplying before dividing keeps the milliseconds.
    return (static_cast<int64_t>(a.GetLastSample()) - a.GetFirstSample() + 1) * 1000 / rate;
}

// Maps the shorter-to-longer ratio onto straight pieces that meet at 0.75 for a ratio of 0.5 and
// at 1 for 0.8. For example, 600 ms against 1000 ms gives 0.1 * 0.833 + 0.75, about 0.83. Argument
// order does not matter, and two zero durations give 0.
double DurationTerm(int64_t a, int64_t b)
{
    const int64_t longer = std::max(a, b);
    const int64_t shorter = std::min(a, b);
    const double c = longer > 0 ? static_cast<double>(shorter) / static_cast<double>(longer) : 0.0;
    if (c > static_cast<double>(0.8f))
        return 1.0;
    if (c > 0.5)
        return (c - 0.5) * static_cast<double>(0.8333333f) + 0.75;
    if (c > static_cast<double>(0.2f))
        return (c - static_cast<double>(0.2f)) * 2.500000024835269;
    return 0.0;
}

double PitchSegmentSimilarity(const std::vector<PitchSegment>& x, int64_t dx, const std::vector<PitchSegment>& y,
                              int64_t dy)
{
    if (x.size() != y.size())
        return 0.0;
    if (x.empty())
        return 1.0;
    if (dx <= 0 || dy <= 0)
        return 0.0;
    // Equal counts alone earn a tenth of the total, and each pair can add 0.9 of its unit, so a
    // perfect match reaches 1. With two segments the unit is 110; one perfect pair and one far
    // apart give (22 + 99) / 220 = 0.55.
    const float total = 220.0f;
    float acc = 0.1f * total;
    const float unit = total / static_cast<float>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double r =
            std::fabs(static_cast<double>(y[i].GetStart()) / dy - static_cast<double>(x[i].GetStart()) / dx);
        if (r < 0.12)
            acc += 0.1f * unit;
        // Pairs whose relative starts lie a quarter of the duration or more apart earn nothing,
        // however alike their lengths and values.
        if (r >= 0.25)
            continue;
        const double lx = static_cast<double>(x[i].GetLength()) / dx;
        const double ly = static_cast<double>(y[i].GetLength()) / dy;
        const double hi = std::max(lx, ly);
        const double q = hi > 0 ? std::min(lx, ly) / hi : 0.0;
        if (q > 0.6)
            acc += 0.3f * unit;
        if (q > 0.3 && x[i].GetValue() == y[i].GetValue())
            acc += 0.5f * unit;
    }
    return acc / total;
}

double FricativeSegmentSimilarity(const std::vector<FricativeSegment>& x, int64_t dx,
                                  const std::vector<FricativeSegment>& y, int64_t dy)
{
    const int64_t nx = static_cast<int64_t>(x.size());
    const int64_t ny = static_cast<int64_t>(y.size());
    // A pair earns at most 0.7 of its share of 200, so all pairs together add up to 140. Equal
    // counts start at 100 and can reach 240, a score of 1; counts differing by one start at 20 and
    // stop at 160, about 0.67.
    const double total = 240.0;
    int64_t acc = 0;
    int64_t pairs = 0;
    if (nx == ny) {
        if (nx == 0)
            return 1.0;
        acc = 100;
        pairs = nx;
    } else if (std::llabs(nx - ny) == 1) {
        acc = 20;
        pairs = std::min(nx, ny);
        // One segment against none leaves no pair; returning here also avoids the division by zero
        // below.
        if (pairs == 0)
            return acc / total;
    } else {
        return 0.0;
    }
    if (dx <= 0 || dy <= 0)
        return acc / total;
    const int64_t u = 200 / pairs;
    auto add = [&](double weight) {
        // The sum is cut to a whole number after every addition, so the order and number of calls
        // affect the result. Three perfect pairs have a share of 66 each and end at 235, not 240,
        // scoring about 0.98.
        acc = static_cast<int64_t>(static_cast<double>(acc) + static_cast<double>(u) * weight);
    };
    for (int64_t i = 0; i < pairs; ++i) {
        const FricativeSegment& a = x[static_cast<size_t>(i)];
        const FricativeSegment& b = y[static_cast<size_t>(i)];
        const double r = std::fabs(static_cast<double>(b.GetStart()) / dy - static_cast<double>(a.GetStart()) / dx);
        if (r < 0.08)
            add(0.4);
        if (r < 0.25) {
            add(0.1);
            const double la = static_cast<double>(a.GetLength()) / dx;
            const double lb = static_cast<double>(b.GetLength()) / dy;
            const double hi = std::max(la, lb);
            if (hi > 0 && std::min(la, lb) / hi > 0.5)
                add(0.2);
        }
    }
    return acc / total;
}

// Weighs a segment by its length and summed peak amplitudes, capped at 1. From 9 frames on the
// length factor is 0.8; 4 frames give 0.5 * 0.8 = 0.4, or 0.12 if the segment is last in the list.
double SegmentWeight(const std::vector<const VowelSegment*>& list, size_t index)
{
    const VowelSegment& s = *list[index];
    const int f = s.GetFrameCount();
    double w = 0.8;
    if (f < 10) {
        w = (f * 0.1 + 0.1) * 0.8;
        if (index + 1 == list.size())
            w *= 0.3;
    }
    double amplitudes = 0.0;
    for (const SpectralPeak& p : s.peakTemplate)
        amplitudes += p.amplitude;
    return std::min(w * amplitudes * 0.015015015, 1.0);
}

double VowelSegmentSimilarity(const std::vector<VowelSegment>& learner, const std::vector<VowelSegment>& native)
{
    // Segments without peaks are left out, so indexes, and which segment counts as last in
    // SegmentWeight, refer to these filtered lists. The pointers borrow from the arguments.
    std::vector<const VowelSegment*> x, y;
    for (const VowelSegment& v : learner)
        if (!v.peakTemplate.empty())
            x.push_back(&v);
    for (const VowelSegment& v : native)
        if (!v.peakTemplate.empty())
            y.push_back(&v);
    const int nx = static_cast<int>(x.size());
    const int ny = static_cast<int>(y.size());
    if (nx == 0 || ny == 0)
        return 0.0;

    std::vector<std::vector<double>> s(static_cast<size_t>(nx), std::vector<double>(static_cast<size_t>(ny), 0.0));
    // Pairs more than three places apart keep 0, which the matching loop skips.
    for (int k = 0; k < nx; ++k)
        for (int m = 0; m < ny; ++m)
            if (std::abs(k - m) <= 3)
                s[static_cast<size_t>(k)][static_cast<size_t>(m)] = PeakListSimilarity(
                    x[static_cast<size_t>(k)]->peakTemplate, y[static_cast<size_t>(m)]->peakTemplate);

    // Each learner segment is matched near the native segment expected at its place.
    std::vector<int> column(static_cast<size_t>(nx), -1);
    std::vector<double> value(static_cast<size_t>(nx), 0.0);
    int unmatchedRows = 0;
    for (int k = 0; k < nx; ++k) {
        // Scales the row to the native list and rounds; each earlier unmatched row moves the
        // expectation back. With 4 learner and 6 native segments, row 2 expects column 3, or
        // column 2 after one unmatched row.
        const int e = static_cast<int>(static_cast<double>(k - unmatchedRows) / nx * ny + 0.5);
        int best = -1;
        double bestValue = 0.0;
        for (int m = 0; m < ny; ++m) {
            double& v = s[static_cast<size_t>(k)][static_cast<size_t>(m)];
            if (v == 0.0)
                continue;
            // Distance from the expected place costs its square times 0.025, so two places off
            // loses 0.1. The table is changed in place, which works because each row is visited
            // once.
            v -= (m - e) * (m - e) * 0.025;
            if (v > 0.0 && v > bestValue) {
                bestValue = v;
                best = m;
            }
        }
        if (best < 0 || bestValue < 0.4) {
            ++unmatchedRows;
            continue;
        }
        column[static_cast<size_t>(k)] = best;
        value[static_cast<size_t>(k)] = bestValue;
    }

    double sum = 0.0;
    int crossings = 0;
    int last = -1;
    for (int k = 0; k < nx; ++k) {
        const int c = column[static_cast<size_t>(k)];
        if (c < 0)
            continue;
        // Compares with the previous matched row only, so columns 0, 3, 1, 2 count as one
        // crossing. Equal columns are allowed, since two learner segments may match the same
        // native one.
        if (last < 0 || c >= column[static_cast<size_t>(last)]) {
            last = k;
            continue;
        }
        // A crossing adds one to the divisor but only one minus the mean of the four weights to
        // the sum, so swapped heavy segments lower the score most.
        sum += 1.0 - (SegmentWeight(x, static_cast<size_t>(last)) + SegmentWeight(x, static_cast<size_t>(k)) +
                      SegmentWeight(y, static_cast<size_t>(column[static_cast<size_t>(last)])) +
                      SegmentWeight(y, static_cast<size_t>(c))) *
                         0.25;
        ++crossings;
        last = k;
    }

    int matches = 0;
    int unmatched = 0;
    std::vector<bool> used(static_cast<size_t>(ny), false);
    for (int k = 0; k < nx; ++k) {
        const int c = column[static_cast<size_t>(k)];
        if (c < 0) {
            sum += 1.0 - SegmentWeight(x, static_cast<size_t>(k));
            ++unmatched;
            continue;
        }
        sum += value[static_cast<size_t>(k)];
        ++matches;
        used[static_cast<size_t>(c)] = true;
    }
    // Without this, light unmatched segments alone would earn a score.
    if (matches == 0)
        return 0.0;
    for (int m = 0; m < ny; ++m) {
        if (used[static_cast<size_t>(m)])
            continue;
        sum += 1.0 - SegmentWeight(y, static_cast<size_t>(m));
        ++unmatched;
    }
    // Two matches of 0.9 and one unmatched segment of weight 0.4 give (1.8 + 0.6) / 3 = 0.8.
    return sum / (matches + unmatched + crossings);
}

double ComputeComparisonScore(SpeechAnalysis& native, SpeechAnalysis& learner)
{
    const int64_t dn = AnalysisDuration(native);
    const int64_t dl = AnalysisDuration(learner);
    // Recordings over ten seconds score 0 before any segments are requested.
    if (dn > 10000 || dl > 10000)
        return 0.0;
    const auto& pitchL = learner.GetPitchSegments();
    const auto& pitchN = native.GetPitchSegments();
    const auto& fricL = learner.GetFricativeSegments();
    const auto& fricN = native.GetFricativeSegments();
    const auto& vowelL = learner.GetVowelSegments();
    const auto& vowelN = native.GetVowelSegments();
    const double duration = DurationTerm(dn, dl);
    const double p = PitchSegmentSimilarity(pitchL, dl, pitchN, dn);
    const double f = FricativeSegmentSimilarity(fricL, dl, fricN, dn);
    const double v = VowelSegmentSimilarity(vowelL, vowelN);
    // The weights add up to 9.8 and the factor is its reciprocal, so four perfect terms give 1.
    return (4 * v + 3 * f + 2 * p + 0.8 * duration) * 0.10204082;
}
