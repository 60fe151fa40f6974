/*
 * Groups the pitched frames of a wave into runs and names the shape of the pitch curve in the runs
 * it keeps. BuildPitchSegments walks a 10 ms grid and grows one open run with Extend until an
 * unpitched frame closes it. Runs of a single frame wait in a second list to be merged into a
 * neighbour or dropped, then close runs are joined. Classify comes last because Merge may still
 * change the values, extremes and span it reads.
 */
#include "sound/analysis/PitchSegment.h"

#include <algorithm>
#include <cmath>
#include <list>

PitchSegment::PitchSegment(uint16_t pitch, int32_t time) : FrameSpan(time, time + 10)
{
    minimumPosition = maximumPosition = time;
    minimum = maximum = pitch;
    values.push_back(pitch);
}

// Calls must come in time order, since time sets the new end and the values are appended. On equal
// pitches the first position of an extreme stays.
void PitchSegment::Extend(uint16_t pitch, int32_t time)
{
    mEnd = time + 10;
    if (pitch < minimum) {
        minimum = pitch;
        minimumPosition = time;
    } else if (pitch > maximum) {
        maximum = pitch;
        maximumPosition = time;
    }
    values.push_back(pitch);
}

// Expects runs that do not overlap. The earlier run's values go in front, so Classify finds the
// true head and tail; the gap between the runs adds length but no values.
void PitchSegment::Merge(const PitchSegment& other)
{
    if (other.mStart < mStart) {
        mStart = other.mStart;
        values.insert(values.begin(), other.values.begin(), other.values.end());
    } else {
        mEnd = other.mEnd;
        values.insert(values.end(), other.values.begin(), other.values.end());
    }
    if (other.maximum > maximum) {
        maximum = other.maximum;
        maximumPosition = other.maximumPosition;
    }
    if (other.minimum < minimum) {
        minimum = other.minimum;
        minimumPosition = other.minimumPosition;
    }
}

double LogRatio(double x, double y) { return std::log(y) - std::log(x); }

// The midpoint on a logarithmic scale: 100 and 120 give 109. Both arguments must be above zero,
// which Classify checks beforehand.
int GeometricMean(int x, int y)
{
    return static_cast<int>(std::exp((std::log(static_cast<double>(x)) + std::log(static_cast<double>(y))) / 2));
}

void PitchSegment::Classify()
{
    const int n = static_cast<int>(values.size());
    if (n == 0)
        return;
    // Averaging at both ends dampens a stray frame: 40 values give five per end, 10 give two, and
    // a single value serves as both ends.
    const int b = std::min(std::max(n / 8, 2), n);
    auto meanOf = [&](int from, int count) {
        int64_t sum = 0;
        for (int i = 0; i < count; ++i)
            sum += values[static_cast<size_t>(from + i)];
        return static_cast<int>(sum / count);
    };
    const int head = meanOf(0, b);
    const int tail = meanOf(n - b, b);
    if (head <= 0 || tail <= 0) {
        mValue = kLevel;
        return;
    }
    // The limit 0.15 is a ratio of about 1.16: 100 to 120 (0.18) rises, 100 to 115 (0.14) is
    // level.
    const double slope = LogRatio(head, tail);
    mValue = slope > 0.15 ? kRising : slope < -0.15 ? kFalling : kLevel;

    // A long run whose extreme lies in its middle may be a peak or a dip.
    if (GetLength() <= 150)
        return;
    const int o = static_cast<int>(GetLength() * 0.2);
    const bool middleMin = minimumPosition > mStart + o && minimumPosition < mEnd - o;
    const bool middleMax = maximumPosition > mStart + o && maximumPosition < mEnd - o;
    if (!middleMin && !middleMax)
        return;
    const int third = n / 3;
    const int step = std::max(third / b, 1);
    int64_t sum = 0;
    int count = 0;
    for (int i = third; i <= 2 * third && i < n; i += step) {
        sum += values[static_cast<size_t>(i)];
        ++count;
    }
    const int mid = count ? static_cast<int>(sum / count) : 0;
    const int gm = GeometricMean(tail, head);
    if (mid <= 0 || gm <= 0)
        return;
    const double dev = LogRatio(gm, mid);
    auto turns = [&](int32_t kind) {
        // A slope already found yields only to a larger bend. Ends of 100 and 120 ask for a
        // deviation above 0.237, so a middle of 140 (0.250) makes a peak while 135 (0.214) stays
        // rising.
        if (mValue == kLevel || std::fabs(dev) > std::fabs(1.3 * slope))
            mValue = kind;
    };
    if (dev > 0.15)
        turns(kPeak);
    else if (dev < -0.15)
        turns(kDip);
}

std::unique_ptr<std::vector<PitchSegment>> BuildPitchSegments(const std::vector<FrameRecord>& frames)
{
    std::vector<PitchSegment> kept;
    std::list<PitchSegment> shorts;
    std::unique_ptr<PitchSegment> open;
    for (size_t j = 0; j < frames.size(); ++j) {
        const int32_t time = static_cast<int32_t>(10 * j);
        const uint16_t pitch = static_cast<uint16_t>(frames[j].pitch);
        if (frames[j].pitch > 0) {
            if (open)
                open->Extend(pitch, time);
            else
                open = std::make_unique<PitchSegment>(pitch, time);
            continue;
        }
        if (!open)
            continue;
        if (open->GetLength() >= 20)
            kept.push_back(*open);
        else
            shorts.push_back(*open);
        open.reset();
    }

    // Short runs join the nearest run within 99 ms, or are dropped.
    while (!shorts.empty()) {
        const PitchSegment s = shorts.front();
        shorts.pop_front();
        auto distance = [&](const PitchSegment& r) {
            return s.GetStart() < r.GetStart() ? r.GetStart() - s.GetEnd() : s.GetStart() - r.GetEnd();
        };
        PitchSegment* nearest = nullptr;
        bool fromShort = false;
        std::list<PitchSegment>::iterator nearestShort;
        // Zero stands for no neighbour yet; at least one 10 ms frame parts two runs, so a real
        // distance is not zero.
        int best = 0;
        for (PitchSegment& r : kept) {
            const int d = distance(r);
            if (best == 0 || d < best) {
                best = d;
                nearest = &r;
            }
        }
        for (auto it = shorts.begin(); it != shorts.end(); ++it) {
            const int d = distance(*it);
            if (best == 0 || d < best) {
                best = d;
                nearest = &*it;
                fromShort = true;
                nearestShort = it;
            }
        }
        // Times are multiples of 10, so a gap of 90 joins and one of 100 drops the run.
        if (!nearest || best >= 99)
            continue;
        nearest->Merge(s);
        if (fromShort && nearest->GetLength() >= 20) {
            // The copy must precede the erase, which destroys the run nearest points to. Inserting
            // by start keeps the time order that the joining loop below relies on.
            const PitchSegment grown = *nearest;
            shorts.erase(nearestShort);
            auto at = std::find_if(kept.begin(), kept.end(),
                                   [&](const PitchSegment& k) { return k.GetStart() > grown.GetStart(); });
            kept.insert(at, grown);
        }
    }

    // Runs at most 40 ms apart are one run.
    for (size_t i = 1; i < kept.size();) {
        // After a join i stays put, so the longer run is tested against its next neighbour too.
        if (kept[i].GetStart() - kept[i - 1].GetEnd() <= 40) {
            kept[i - 1].Merge(kept[i]);
            kept.erase(kept.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (PitchSegment& p : kept)
        p.Classify();
    return std::make_unique<std::vector<PitchSegment>>(std::move(kept));
}
