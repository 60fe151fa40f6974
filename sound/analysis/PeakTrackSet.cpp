/*
 * Turns the log spectra of a wave's frames into peak tracks and answers queries on them. Each
 * spectrum gives up to five peaks, frames dominated by high bins are marked fricative, peaks
 * without support nearby are dropped, and the rest are chained across frames. The marking has to
 * come first, because pruning and linking both pass over marked frames. Linking uses up the
 * frames' peaks as it goes and fills one-frame gaps, so a track holds one peak for each
 * consecutive frame; the queries rely on this to index a track by frame number.
 */
#include "sound/analysis/PeakTrackSet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <span>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

std::vector<SpectralPeak> PeakTrackSet::GetPeaksAtFrame(int32_t frame) const
{
    std::vector<SpectralPeak> out;
    for (const PeakTrack& t : tracks) {
        if (t.empty() || frame < t.front().frameIndex || frame > t.back().frameIndex)
            continue;
        // The offset from the track's first frame is the index, which holds only while the track
        // has no gaps.
        const SpectralPeak& p = t[static_cast<size_t>(frame - t.front().frameIndex)];
        if (p.bin > 0)
            out.push_back(p);
    }
    // The stable sort leaves peaks of equal bin in track order, the same order that
    // GetPeaksByFrame produces.
    std::stable_sort(out.begin(), out.end(),
                     [](const SpectralPeak& a, const SpectralPeak& b) { return a.bin < b.bin; });
    return out;
}

std::vector<std::vector<SpectralPeak>> PeakTrackSet::GetPeaksByFrame(int32_t first, int32_t last) const
{
    // A reversed range, last before first, gives an empty result.
    std::vector<std::vector<SpectralPeak>> out(last >= first ? static_cast<size_t>(last - first + 1) : 0);
    if (out.empty())
        return out;
    // Two passes over the tracks: the count of each frame's peaks, then the peaks.
    auto eachPeak = [&](auto&& visit) {
        for (const PeakTrack& t : tracks) {
            if (t.empty())
                continue;
            const int32_t front = t.front().frameIndex;
            const int32_t from = std::max(front, first);
            // The track's size bounds the range as well as its last frame index, so the subscript
            // below stays inside the track.
            const int32_t to = std::min({t.back().frameIndex, last, front + static_cast<int32_t>(t.size()) - 1});
            for (int32_t frame = from; frame <= to; ++frame) {
                const SpectralPeak& p = t[static_cast<size_t>(frame - front)];
                if (p.bin > 0)
                    visit(static_cast<size_t>(frame - first), p);
            }
        }
    };
    // Knowing the counts beforehand lets each frame's list be allocated once instead of growing
    // during the second pass.
    std::vector<uint32_t> counts(out.size(), 0);
    eachPeak([&](size_t i, const SpectralPeak&) { ++counts[i]; });
    for (size_t i = 0; i < out.size(); ++i)
        out[i].reserve(counts[i]);
    eachPeak([&](size_t i, const SpectralPeak& p) { out[i].push_back(p); });
    // By bin, equal bins in the order of the tracks: a few peaks each, sorted by insertion.
    for (auto& peaks : out) {
        for (size_t i = 1; i < peaks.size(); ++i) {
            const SpectralPeak p = peaks[i];
            size_t k = i;
            for (; k > 0 && p.bin < peaks[k - 1].bin; --k)
                peaks[k] = peaks[k - 1];
            peaks[k] = p;
        }
    }
    return out;
}

// Averages over the points of the tracks, filled-in ones included, so long tracks weigh more than
// short ones. The sum is kept in double, and without points the result is 0.
float PeakTrackSet::GetMeanAmplitude() const
{
    double sum = 0.0;
    size_t n = 0;
    for (const PeakTrack& t : tracks) {
        for (const SpectralPeak& p : t)
            sum += p.amplitude;
        n += t.size();
    }
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.0f;
}

void PeakTrackSet::NormaliseAmplitudes(float target)
{
    const float mean = GetMeanAmplitude();
    // A zero mean, as with no tracks, would make the factor a division by zero; the amplitudes
    // then stay as they are. Otherwise a mean of 20 and a target of 30 scale each point by 1.5.
    if (mean == 0.0f)
        return;
    const float factor = target / mean;
    for (PeakTrack& t : tracks)
        for (SpectralPeak& p : t)
            p.amplitude *= factor;
}

// The span is not kept up to date by itself, so this has to run after the tracks change. Tracks
// covering frames 3 to 9 give 30 .. 100, the end being exclusive.
void PeakTrackSet::UpdateSpan()
{
    int32_t first = INT32_MAX;
    int32_t last = -1;
    for (const PeakTrack& t : tracks) {
        if (t.empty())
            continue;
        first = std::min(first, t.front().frameIndex);
        last = std::max(last, t.back().frameIndex);
    }
    if (last < 0) {
        mStart = mEnd = -1;
        return;
    }
    mStart = 10 * first;
    mEnd = 10 * last + 10;
}

namespace {

// Index of the first of the largest of n values, as a scan that moves on only to a strictly
// larger value finds it.
int FirstLargest(const float* w, int n)
{
#ifdef __SSE2__
    // Eight such scans side by side, lane k over values k, k + 8, ...; then the first index among
    // the lanes that reached the overall largest value. With a NaN among the values the plain
    // scan is taken.
    if (n >= 8) {
        __m128 best0 = _mm_loadu_ps(w), best1 = _mm_loadu_ps(w + 4);
        __m128i index0 = _mm_setr_epi32(0, 1, 2, 3), index1 = _mm_setr_epi32(4, 5, 6, 7);
        __m128 nan = _mm_or_ps(_mm_cmpunord_ps(best0, best0), _mm_cmpunord_ps(best1, best1));
        __m128i at0 = index0, at1 = index1;
        const __m128i eight = _mm_set1_epi32(8);
        // Keeps the old value and index where the new value is not strictly larger, so each lane
        // remembers the earliest position of its maximum.
        auto step = [](__m128& best, __m128i& index, __m128 v, __m128i at) {
            const __m128 larger = _mm_cmpgt_ps(v, best);
            best = _mm_or_ps(_mm_and_ps(larger, v), _mm_andnot_ps(larger, best));
            const __m128i take = _mm_castps_si128(larger);
            index = _mm_or_si128(_mm_and_si128(take, at), _mm_andnot_si128(take, index));
        };
        int i = 8;
        for (; i + 8 <= n; i += 8) {
            at0 = _mm_add_epi32(at0, eight);
            at1 = _mm_add_epi32(at1, eight);
            const __m128 v0 = _mm_loadu_ps(w + i), v1 = _mm_loadu_ps(w + i + 4);
            nan = _mm_or_ps(nan, _mm_or_ps(_mm_cmpunord_ps(v0, v0), _mm_cmpunord_ps(v1, v1)));
            step(best0, index0, v0, at0);
            step(best1, index1, v1, at1);
        }
        // Comparisons with a NaN are false, so separate lanes could settle on a different index
        // than one scan in order; the plain loop below then decides.
        if (_mm_movemask_ps(nan) == 0) {
            alignas(16) float values[8];
            alignas(16) int32_t indices[8];
            _mm_store_ps(values, best0);
            _mm_store_ps(values + 4, best1);
            _mm_store_si128(reinterpret_cast<__m128i*>(indices), index0);
            _mm_store_si128(reinterpret_cast<__m128i*>(indices + 4), index1);
            float top = values[0];
            for (int k = 1; k < 8; ++k)
                top = std::max(top, values[k]);
            // Several lanes may hold the same top value, and the smallest index among them is the
            // one a scan from the left would meet first.
            int b = n;
            for (int k = 0; k < 8; ++k)
                b = values[k] == top ? std::min(b, indices[k]) : b;
            // The values left over after the last full group of eight come later in order, so they
            // win only when strictly larger.
            for (; i < n; ++i)
                if (w[i] > w[b])
                    b = i;
            return b;
        }
    }
#endif
    int b = 0;
    for (int i = 1; i < n; ++i)
        if (w[i] > w[b])
            b = i;
    return b;
}

}  // namespace

// Finds peaks by taking the largest value of a working copy, erasing that hill down to its
// valleys, and repeating. The peaks therefore come out highest first, an order that
// FindNearestPeak uses to settle ties. The fricative mark of the output is left alone.
void FindFramePeaks(int32_t frameIndex, const std::vector<float>& s, FramePeaks& out)
{
    out.peaks.clear();
    if (s.empty())
        return;
    const int n = static_cast<int>(s.size());
    // The working copy stays on the stack for the spectra the analysis makes (60 values).
    float local[64];
    std::vector<float> heap;
    float* w = local;
    if (n > 64) {
        heap.resize(s.size());
        w = heap.data();
    }
    std::copy(s.begin(), s.end(), w);
    out.peaks.reserve(5);
    auto W = [&](int i) -> float& { return w[i]; };
    auto S = [&](int i) { return s[static_cast<size_t>(i)]; };
    int previous = -1;
    for (int pass = 0; pass < 5; ++pass) {
        if (pass > 0) {
            // Clear the previous peak and its slopes down to the valleys on either side.
            const int from = std::max(previous - 1, 0);
            // The peak and its direct neighbours go unconditionally, so the walks to the valleys
            // start two bins away from the peak.
            const int to = std::min(previous + 2, n);
            for (int i = from; i < to; ++i)
                W(i) = 0.0f;
            // A valley seen from the left: both values before it are larger (one at index 1);
            // index 0 is always cleared when reached.
            int k = from - 1;
            // The valley itself is kept, as are the values beyond it. With 7, 9, 8, 6, 7, 10, 8
            // and the peak at index 5, indices 4 to 6 are cleared, the walk stops at once at index
            // 3 because 9 and 8 both exceed 6, and the next pass finds the 9 at index 1.
            while (k >= 2 && !(int(W(k - 2) > W(k)) & int(W(k - 1) > W(k))))
                W(k--) = 0.0f;
            if (k == 1 && !(W(0) > W(1)))
                W(k--) = 0.0f;
            if (k == 0)
                W(0) = 0.0f;
            // Likewise from the right.
            int j = to;
            while (j < n - 2 && !(int(W(j + 2) > W(j)) & int(W(j + 1) > W(j))))
                W(j++) = 0.0f;
            if (j == n - 2 && !(W(j + 1) > W(j)))
                W(j++) = 0.0f;
            if (j == n - 1)
                W(j) = 0.0f;
        }
        const int b = FirstLargest(w, n);
        const float c = W(b);
        // The values are natural logarithms of power, so a peak needs a power above about 148.
        // Once the largest remaining value fails this, the others fail too and the search ends. A
        // NaN here also ends it.
        if (c == 0.0f || !(c > 5.0f))
            break;
        // The sum reads the untouched spectrum, since a neighbour may already have been cleared in
        // the working copy. Values 6, 8, 7 around a peak give 8 + 8 + 6 + 7 = 29. At bin 0 the
        // value of bin 1 stands in for the absent left neighbour.
        float amplitude = c + S(b);
        if (b > 0)
            amplitude += S(b - 1);
        else if (n > 1)
            amplitude += S(1);
        if (b < n - 1)
            amplitude += S(b + 1);
        out.peaks.push_back({frameIndex, b, amplitude});
        previous = b;
    }
}

// Compares the summed peak amplitudes above bin 45 with those of bins 1 to 16; bin 0 and bins 17
// to 45 count for neither side. With 20 in the low bins, 50 in the high ones is too little and 53
// is enough. A frame without peaks is not marked, as 0 is not above 0.
void MarkFricativeFrames(std::vector<FramePeaks>& frames)
{
    for (FramePeaks& f : frames) {
        double low = 0.0;
        double high = 0.0;
        for (const SpectralPeak& p : f.peaks) {
            if (p.bin >= 1 && p.bin <= 16)
                low += p.amplitude;
            else if (p.bin > 45)
                high += p.amplitude;
        }
        f.fricative = high > static_cast<double>(2.6f) * low ? 1 : 0;
    }
    const size_t n = frames.size();
    for (size_t i = 0; i < n; ++i) {
        // A mark standing alone is taken back, so 1 0 1 1 becomes 0 0 1 1. Working in place is
        // sound here, because a mark is cleared only when the frames beside it are unmarked, which
        // leaves the test of the next frame unaffected.
        const bool startsRun = frames[i].fricative && (i == 0 || !frames[i - 1].fricative);
        if (startsRun && (i + 1 == n || !frames[i + 1].fricative))
            frames[i].fricative = 0;
    }
}

// A peak stays when an unmarked frame at most two frames away has a peak within 3 bins of it.
// Peaks of its own frame do not count as support, so a single frame on its own loses its peaks.
// Marked frames keep theirs, but the linking ignores them.
void PruneUnsupportedPeaks(std::vector<FramePeaks>& frames)
{
    // Every peak is judged against the frames as they were, so the verdicts are all taken first
    // and the peaks removed afterwards.
    const int n = static_cast<int>(frames.size());
    std::vector<uint8_t> keep;
    for (int j = 0; j < n; ++j) {
        const FramePeaks& f = frames[static_cast<size_t>(j)];
        if (f.fricative)
            continue;
        for (const SpectralPeak& p : f.peaks) {
            bool supported = false;
            for (int l = std::max(j - 2, 0); l <= std::min(j + 2, n - 1) && !supported; ++l) {
                const FramePeaks& o = frames[static_cast<size_t>(l)];
                if (l == j || o.fricative)
                    continue;
                for (const SpectralPeak& q : o.peaks)
                    supported = supported || std::abs(q.bin - p.bin) <= 3;
            }
            keep.push_back(supported ? 1 : 0);
        }
    }
    // The verdicts carry no frame or peak number. They match up because this loop visits frames
    // and peaks in the same order as the first and skips the same marked frames.
    size_t verdict = 0;
    for (FramePeaks& f : frames) {
        if (f.fricative)
            continue;
        size_t kept = 0;
        for (size_t i = 0; i < f.peaks.size(); ++i)
            if (keep[verdict++])
                f.peaks[kept++] = f.peaks[i];
        f.peaks.resize(kept);
    }
}

namespace {

// Index of the peak of the frame nearest in bin to `bin`, within 3 bins; -1 when none.
int FindNearestPeak(const FramePeaks& frame, int bin)
{
    int best = -1;
    // One more than the largest distance allowed, as the test is strict. Of two peaks equally
    // near, the earlier in the list wins, which is the higher one.
    int bestDistance = 4;
    for (size_t i = 0; i < frame.peaks.size(); ++i) {
        const int d = std::abs(frame.peaks[i].bin - bin);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A position in a frame's peak list, valid only until an earlier peak of that frame is erased.
struct PeakRef {
    int frame = -1;
    int index = -1;
};

void RemovePeak(std::vector<FramePeaks>& frames, const PeakRef& r)
{
    auto& peaks = frames[static_cast<size_t>(r.frame)].peaks;
    peaks.erase(peaks.begin() + r.index);
}

}  // namespace

// Chains peaks greedily into tracks. A peak leaves its frame when a track takes it, so no two
// tracks share one, and each round removes at least the starting peak, so the outer loop ends. The
// frame index stored in each peak must equal its frame's position in the list.
void LinkPeakTracks(std::vector<FramePeaks>& frames, PeakTrackSet& set)
{
    const int count = static_cast<int>(frames.size());
    int search = 0;
    for (;;) {
        // Start a track at the lowest peak of the first frame that still has peaks.
        int start = -1;
        for (int f = search; f < count; ++f) {
            const FramePeaks& fp = frames[static_cast<size_t>(f)];
            if (!fp.fricative && !fp.peaks.empty()) {
                start = f;
                break;
            }
        }
        if (start < 0)
            break;
        // Frames before this one have no usable peaks left and linking adds none, so later
        // searches can begin here.
        search = start;
        auto& startPeaks = frames[static_cast<size_t>(start)].peaks;
        size_t lowest = 0;
        for (size_t i = 1; i < startPeaks.size(); ++i)
            if (startPeaks[i].bin < startPeaks[lowest].bin)
                lowest = i;
        PeakTrack track{startPeaks[lowest]};
        startPeaks.erase(startPeaks.begin() + static_cast<ptrdiff_t>(lowest));

        // Extend it frame by frame.
        for (;;) {
            // A copy, since appending to the track may move its storage.
            const SpectralPeak r = track.back();
            if (r.frameIndex + 1 >= count)
                break;
            int best = INT_MAX;
            PeakRef accepted;
            struct Doubtful {
                PeakRef ref;
                double ratio;
                int weight;
            };
            // At most one doubtful peak per frame looked at (two frames).
            Doubtful doubtfulPeaks[2];
            size_t doubtfulCount = 0;
            auto doubtful = [&]() { return std::span<Doubtful>(doubtfulPeaks, doubtfulCount); };
            for (int f = r.frameIndex + 1; f <= std::min(r.frameIndex + 2, count - 1); ++f) {
                const FramePeaks& fp = frames[static_cast<size_t>(f)];
                if (fp.fricative)
                    continue;
                const int vi = FindNearestPeak(fp, r.bin);
                if (vi < 0)
                    continue;
                const SpectralPeak& v = fp.peaks[static_cast<size_t>(vi)];
                // The cost grows by 3 per bin and 2 per frame: the same bin costs 2 in the next
                // frame and 4 two frames ahead, one bin off costs 5 and 7. The lowest possible
                // cost, 2, is taken at once without looking further.
                const int w = 3 * std::abs(v.bin - r.bin) + 2 * (f - r.frameIndex);
                if (w == 2) {
                    accepted = {f, vi};
                    best = w;
                    break;
                }
                if (w >= best)
                    continue;
                // Only a step of one bin into the next frame, cost 5, gets by without comparing
                // amplitudes. For the others a ratio of 1.6 or more rules the peak out, and one
                // from 1.22 up holds it back for use when nothing better is accepted.
                if (w > 5 || w == 4) {
                    const double hi = std::max(v.amplitude, r.amplitude);
                    const double lo = std::min(v.amplitude, r.amplitude);
                    const double ratio = lo > 0.0 ? hi / lo : HUGE_VAL;
                    if (ratio >= 1.6)
                        continue;
                    if (ratio >= 1.22) {
                        doubtfulPeaks[doubtfulCount++] = {{f, vi}, ratio, w};
                        continue;
                    }
                }
                // A better peak two frames ahead skips over the one accepted in the next frame,
                // which then leaves its frame.
                if (accepted.frame >= 0) {
                    RemovePeak(frames, accepted);
                    for (Doubtful& d : doubtful())
                        if (d.ref.frame == accepted.frame && d.ref.index > accepted.index)
                            --d.ref.index;
                }
                best = w;
                accepted = {f, vi};
            }
            // Among the held-back peaks the smallest product of cost and ratio wins. Two bins off
            // in the next frame at ratio 1.3 gives 8 x 1.3 = 10.4, which loses to the same bin two
            // frames ahead at 4 x 1.5 = 6. Without any candidate the track ends.
            if (accepted.frame < 0) {
                const Doubtful* pick = nullptr;
                for (const Doubtful& d : doubtful())
                    if (!pick || d.weight * d.ratio < pick->weight * pick->ratio)
                        pick = &d;
                if (!pick)
                    break;
                accepted = pick->ref;
            }
            const SpectralPeak o =
                frames[static_cast<size_t>(accepted.frame)].peaks[static_cast<size_t>(accepted.index)];
            // A step over one frame, which may be a marked one, gets a midpoint so that the track
            // stays free of gaps. From bin 10, amplitude 30 to bin 13, amplitude 34 the point is
            // bin 10 + 3 / 2 = 11, amplitude 32.
            if (o.frameIndex == r.frameIndex + 2)
                track.push_back({r.frameIndex + 1, r.bin + (o.bin - r.bin) / 2, (r.amplitude + o.amplitude) / 2});
            track.push_back(o);
            RemovePeak(frames, accepted);
        }
        // Filled-in points count towards the five. The peaks of a shorter track are not returned
        // to their frames, so they cannot start or join another.
        if (track.size() >= 5)
            set.tracks.push_back(std::move(track));
    }
}

std::unique_ptr<PeakTrackSet> BuildPeakTrackSet(const std::vector<FrameRecord>& records)
{
    if (records.empty())
        return nullptr;
    std::vector<FramePeaks> frames(records.size());
    // Every record gets its entry, even with an empty spectrum, so that positions in the list
    // remain frame numbers.
    for (size_t i = 0; i < records.size(); ++i)
        FindFramePeaks(static_cast<int32_t>(i), records[i].spectrum, frames[i]);
    MarkFricativeFrames(frames);
    PruneUnsupportedPeaks(frames);
    auto set = std::make_unique<PeakTrackSet>();
    LinkPeakTracks(frames, *set);
    // The span can only be taken once the tracks are complete. If none was long enough, the set is
    // still returned, with the span -1 / -1.
    set->UpdateSpan();
    return set;
}
