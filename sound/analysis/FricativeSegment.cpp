/*
 * Smooths the zero-crossing counts of a wave's frames and gathers neighbouring loud frames with
 * many crossings into runs, timed in milliseconds as frame index times 10. A run grows frame by
 * frame until a frame fails the test; it is then classified, or dropped when too short. Runs close
 * together are joined last, after their classes have been set.
 */
#include "sound/analysis/FricativeSegment.h"

FricativeSegment::FricativeSegment(int32_t crossings, int32_t time) : FrameSpan(time, time + 10)
{
    maximumPosition = time;
    maximum = crossings;
    sum = crossings;
}

void FricativeSegment::Extend(int32_t crossings, int32_t time)
{
    mEnd = time + 10;
    if (crossings > maximum) {
        maximum = crossings;
        maximumPosition = time;
    }
    sum += crossings;
}

void FricativeSegment::Classify()
{
    const int32_t length = GetLength();
    // Mean crossings per 10 ms frame, rounded down: a sum of 240 over 30 ms gives 2400 / 30 = 80,
    // class 7.
    const int32_t m = length > 0 ? sum * 10 / length : 0;
    mValue = m < 76 ? 8 : m < 117 ? 7 : 6;
}

std::unique_ptr<std::vector<FricativeSegment>> BuildFricativeSegments(const std::vector<FrameRecord>& frames)
{
    auto out = std::make_unique<std::vector<FricativeSegment>>();
    const size_t n = frames.size();
    if (n == 0)
        return out;
    auto zc = [&](size_t j) { return static_cast<int32_t>(frames[j].zeroCrossings); };
    std::vector<int32_t> z(n);
    z[0] = zc(0);
    // Reads the raw counts, not the values already smoothed: 40, 60, 40 gives 200 / 4 = 50, just
    // enough for the test below.
    for (size_t j = 1; j + 1 < n; ++j)
        z[j] = (zc(j - 1) + 2 * zc(j) + zc(j + 1)) / 4;
    if (n > 1)
        z[n - 1] = (zc(n - 2) + 2 * zc(n - 1)) / 3;

    std::vector<FricativeSegment>& runs = *out;
    bool open = false;
    for (size_t j = 0; j < n; ++j) {
        const int32_t time = static_cast<int32_t>(10 * j);
        if (frames[j].level > 50.0f && z[j] >= 50) {
            if (open) {
                runs.back().Extend(z[j], time);
            } else {
                runs.emplace_back(z[j], time);
                open = true;
            }
            continue;
        }
        if (!open)
            continue;
        open = false;
        // Lengths are multiples of 10, so a run needs at least three frames.
        if (runs.back().GetLength() >= 25)
            runs.back().Classify();
        else
            runs.pop_back();
    }
    // A run still open after the last frame is not kept.
    if (open)
        runs.pop_back();

    // After a join the index stays put, so the extended run is also tried against the next one.
    // Runs 0..50 and 80..120 lie 30 apart and become 0..120.
    for (size_t i = 1; i < runs.size();) {
        if (runs[i].GetStart() - runs[i - 1].GetEnd() <= 30) {
            FricativeSegment& prev = runs[i - 1];
            prev.SetEnd(runs[i].GetEnd());
            if (runs[i].maximum > prev.maximum) {
                prev.maximum = runs[i].maximum;
                prev.maximumPosition = runs[i].maximumPosition;
            }
            prev.sum += runs[i].sum;
            runs.erase(runs.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return out;
}
