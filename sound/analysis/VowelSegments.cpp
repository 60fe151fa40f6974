#include "sound/analysis/PeakTrackSet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

double PeakPenalty(const SpectralPeak& peak)
{
    const double a = peak.amplitude;
    if (peak.bin == 0 || a <= 20.0)
        return 0.0;
    if (a <= 35.0)
        return (a - 20.0) * 0.028571429;
    const double knee = static_cast<double>(0.42857143f);
    return std::min(((a - 35.0) / (5.0 / (1.0 - knee)) + knee) * 0.9, 1.0);
}

namespace {

constexpr double BinWeightOf(int bin) { return bin < 24 ? (24 - bin) / 12.0 + 1.0 : 1.0; }

// The weights of bins 0 .. 23, worked out once (the same divisions, rounded the same way).
struct BinWeightTable {
    double w[24] = {};
    constexpr BinWeightTable()
    {
        for (int b = 0; b < 24; ++b)
            w[b] = BinWeightOf(b);
    }
};
constexpr BinWeightTable kBinWeights;

// Weight of a bin in the distance of two peaks: 3.0 at bin 0 falling to 1.0 at bin 24.
inline double BinWeight(int bin) { return bin >= 0 && bin < 24 ? kBinWeights.w[bin] : BinWeightOf(bin); }

// What the similarity needs of a peak, worked out once per list.
struct PreparedPeak {
    int bin;
    double weight;     // of its bin
    double amplitude;  // exact in double
    double penalty;    // of leaving it unmatched
};

PreparedPeak Prepare(const SpectralPeak& p)
{
    return {p.bin, BinWeight(p.bin), static_cast<double>(p.amplitude), PeakPenalty(p)};
}

// A prepared list kept on the stack when short.
class PreparedList {
public:
    explicit PreparedList(const std::vector<SpectralPeak>& peaks) : mCount(peaks.size())
    {
        if (mCount > kInline) {
            mHeap.resize(mCount);
            mData = mHeap.data();
        }
        for (size_t i = 0; i < mCount; ++i)
            mData[i] = Prepare(peaks[i]);
    }
    const PreparedPeak* data() const { return mData; }
    size_t size() const { return mCount; }

private:
    static constexpr size_t kInline = 16;
    size_t mCount;
    PreparedPeak mInline[kInline];
    std::vector<PreparedPeak> mHeap;
    PreparedPeak* mData = mInline;
};

// |trunc(x)|, through a 64-bit integer where that is exact.
inline double AbsTrunc(double x)
{
    const double m = std::fabs(x);
    return m < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(m)) : std::trunc(m);
}

constexpr double kNoCandidate = std::numeric_limits<double>::infinity();

// The bin part of a candidate's cost, D^2 x 0.0069444445 with D the weighted bin distance, or
// no candidate when the bins lie more than 12 apart or D exceeds 12.
double BinCostOf(int binA, double weightA, int binB, double weightB)
{
    const int d = std::abs(binA - binB);
    const double dd = d * (weightA + weightB) / 2;
    return d <= 12 && dd <= 12 ? dd * dd * 0.0069444445 : kNoCandidate;
}

// The bin costs of every pair of the bins that spectra have, worked out once.
struct BinCostTable {
    static constexpr int kBins = 64;
    double cost[kBins][kBins];
    BinCostTable()
    {
        for (int x = 0; x < kBins; ++x)
            for (int y = 0; y < kBins; ++y)
                cost[x][y] = BinCostOf(x, BinWeight(x), y, BinWeight(y));
    }
};

const BinCostTable& BinCosts()
{
    static const BinCostTable table;
    return table;
}

inline double BinCost(const BinCostTable& table, const PreparedPeak& a, const PreparedPeak& b)
{
    if (static_cast<unsigned>(a.bin) < BinCostTable::kBins && static_cast<unsigned>(b.bin) < BinCostTable::kBins)
        return table.cost[a.bin][b.bin];
    return BinCostOf(a.bin, a.weight, b.bin, b.weight);
}

double Similarity(const PreparedPeak* a, size_t na, const PreparedPeak* b, size_t nb)
{
    if (na == 0)
        return nb == 0 ? 1.0 : 0.0;
    if (nb == 0)
        return 0.0;

    // Candidate pairs of close bins: cost[i][j] for peak i of A and peak j of B, infinite when
    // the pair is no candidate (or no longer one). Small lists stay on the stack.
    double local[64];
    std::vector<double> heap;
    double* cost = local;
    if (na * nb > 64) {
        heap.resize(na * nb);
        cost = heap.data();
    }
    auto C = [&](size_t i, size_t j) -> double& { return cost[i * nb + j]; };
    const BinCostTable& table = BinCosts();
    for (size_t i = 0; i < na; ++i) {
        for (size_t j = 0; j < nb; ++j) {
            C(i, j) = BinCost(table, a[i], b[j]);
            // The amplitude term, trunc(|trunc(difference)| / 10000), is 0 unless the amplitudes
            // lie 10000 or more apart.
            const double difference = a[i].amplitude - b[j].amplitude;
            if (std::fabs(difference) >= 10000 && C(i, j) != kNoCandidate)
                C(i, j) += std::trunc(std::fabs(std::trunc(difference)) / 10000);
        }
    }
    // The peak of A whose entry for peak j of B costs least; the first of equal ones.
    auto bestFor = [&](size_t j) {
        int best = -1;
        double least = kNoCandidate;
        for (size_t i = 0; i < na; ++i) {
            const double c = C(i, j);
            const bool cheaper = c < least;
            best = cheaper ? static_cast<int>(i) : best;
            least = cheaper ? c : least;
        }
        return best;
    };

    int localMatch[16];
    std::vector<int> heapMatch;
    int* match = localMatch;
    if (nb > 16) {
        heapMatch.resize(nb);
        match = heapMatch.data();
    }
    for (size_t j = 0; j < nb; ++j)
        match[j] = bestFor(j);
    // Two peaks of B on one peak of A: the dearer one looks elsewhere.
    bool again = true;
    while (again) {
        again = false;
        for (size_t j1 = 0; j1 < nb && !again; ++j1) {
            for (size_t j2 = j1 + 1; j2 < nb && !again; ++j2) {
                if (match[j1] < 0 || match[j1] != match[j2])
                    continue;
                const size_t i = static_cast<size_t>(match[j1]);
                const size_t loser = C(i, j1) >= C(i, j2) ? j1 : j2;
                C(i, loser) = kNoCandidate;
                match[loser] = bestFor(loser);
                again = match[loser] >= 0;
            }
        }
    }

    double sum = 0.0;
    size_t terms = 0;
    uint32_t taken = 0;
    std::vector<bool> takenMany(na > 32 ? na : 0, false);
    for (size_t j = 0; j < nb; ++j) {
        ++terms;
        if (match[j] < 0) {
            sum += b[j].penalty;
            continue;
        }
        const size_t i = static_cast<size_t>(match[j]);
        if (na > 32)
            takenMany[i] = true;
        else
            taken |= 1u << i;
        const double amp = AbsTrunc(a[i].amplitude - b[j].amplitude);
        const double v = std::max(amp * 0.18181819 - 1.0, 0.0);
        sum += std::min(v * 0.33 + C(i, j) * 1.2, 1.0);
    }
    for (size_t i = 0; i < na; ++i) {
        if (na > 32 ? takenMany[i] : (taken >> i) & 1u)
            continue;
        ++terms;
        sum += a[i].penalty;
    }
    return 1.0 - sum / static_cast<double>(terms);
}

}  // namespace

double PeakListSimilarity(const std::vector<SpectralPeak>& a, const std::vector<SpectralPeak>& b)
{
    const PreparedList pa(a), pb(b);
    return Similarity(pa.data(), pa.size(), pb.data(), pb.size());
}

std::vector<SpectralPeak> FilterPeaks(std::vector<SpectralPeak> peaks)
{
    peaks.erase(std::remove_if(peaks.begin(), peaks.end(), [](const SpectralPeak& p) { return p.bin >= 46; }),
                peaks.end());
    for (SpectralPeak& p : peaks)
        if (p.bin >= 30)
            p.amplitude = static_cast<float>(p.amplitude * (1.0 - (p.bin - 29) * 0.05882353));
    return peaks;
}

double SpanOverlap(const FrameSpan& x, const FrameSpan& y)
{
    const int x1 = x.GetFirstFrame(), x2 = x.GetLastFrame();
    const int y1 = y.GetFirstFrame(), y2 = y.GetLastFrame();
    if (x2 < y1 || y2 < x1)
        return 0.0;
    return static_cast<double>(std::min(x2, y2) - std::max(x1, y1) + 1) / (x2 + y2 - x1 - y1 + 2);
}

void SmoothFrameOwners(std::vector<int>& owner)
{
    const int n = static_cast<int>(owner.size());
    enum class State { Counting, AfterShort };
    State state = State::Counting;
    int cur = -1;
    int run = 0;
    int shortStart = 0;
    int j = 0;
    auto resolve = [&](int s, int z) {
        const int len = z - s + 1;
        int value = -1;
        if (len < 5) {
            if (s > 0 && z + 1 < n && owner[static_cast<size_t>(s - 1)] == owner[static_cast<size_t>(z + 1)])
                value = owner[static_cast<size_t>(s - 1)];
        } else {
            std::map<int, int> counts;  // ordered: ties go to the lowest value
            for (int i = s; i <= z; ++i)
                ++counts[owner[static_cast<size_t>(i)]];
            int most = 0;
            for (const auto& [v, c] : counts)
                if (c > most) {
                    most = c;
                    value = v;
                }
        }
        for (int i = s; i <= z; ++i)
            owner[static_cast<size_t>(i)] = value;
    };
    while (j < n) {
        if (state == State::Counting) {
            const int v = owner[static_cast<size_t>(j)];
            if (v == cur) {
                ++run;
                ++j;
            } else if (cur != -1 && run < 5) {
                shortStart = j - run;
                cur = v;
                run = 0;
                state = State::AfterShort;
            } else if (n - j < 5) {
                for (int i = j; i < n; ++i)
                    owner[static_cast<size_t>(i)] = -1;
                return;
            } else {
                cur = v;
                run = 1;
                ++j;
            }
            continue;
        }
        if (j + 1 == n) {
            resolve(shortStart, j);
            ++j;
            state = State::Counting;
            continue;
        }
        const int v = owner[static_cast<size_t>(j)];
        if (v == cur) {
            ++run;
            if (run >= 5) {
                resolve(shortStart, j - run);
                ++j;
                state = State::Counting;
                continue;
            }
            ++j;
        } else {
            cur = v;
            run = 1;
            ++j;
        }
    }
}

std::unique_ptr<std::vector<VowelSegment>> BuildVowelSegments(const std::vector<FrameRecord>& frames,
                                                              const PeakTrackSet* tracks)
{
    auto out = std::make_unique<std::vector<VowelSegment>>();
    if (frames.empty())
        return out;
    std::unique_ptr<PeakTrackSet> built;
    if (!tracks) {
        built = BuildPeakTrackSet(frames);
        tracks = built.get();
    }
    if (!tracks || tracks->tracks.empty())
        return out;
    const int t = tracks->GetFirstFrame();
    const int e = tracks->GetLastFrame();
    std::vector<float> sim(static_cast<size_t>(e - t + 1), 0.0f);
    auto S = [&](int frame) -> float& { return sim[static_cast<size_t>(frame - t)]; };
    // The filtered peaks of every frame of the range, gathered once, with the amplitudes
    // normalised to a mean of 33 as a private copy of the tracks would be.
    std::vector<std::vector<SpectralPeak>> filtered = tracks->GetPeaksByFrame(t, e);
    const float mean = tracks->GetMeanAmplitude();
    const float factor = mean != 0.0f ? 33.0f / mean : 0.0f;
    for (auto& peaks : filtered) {
        if (mean != 0.0f)
            for (SpectralPeak& p : peaks)
                p.amplitude *= factor;
        peaks = FilterPeaks(std::move(peaks));
    }
    auto peaksAt = [&](int frame) -> const std::vector<SpectralPeak>& {
        return filtered[static_cast<size_t>(frame - t)];
    };
    // The same lists prepared for the similarity, once each.
    std::vector<size_t> preparedAt(filtered.size() + 1, 0);
    for (size_t i = 0; i < filtered.size(); ++i)
        preparedAt[i + 1] = preparedAt[i] + filtered[i].size();
    std::vector<PreparedPeak> prepared;
    prepared.reserve(preparedAt.back());
    for (const auto& peaks : filtered)
        for (const SpectralPeak& p : peaks)
            prepared.push_back(Prepare(p));
    auto similarity = [&](int x, int y) {
        const size_t i = static_cast<size_t>(x - t), k = static_cast<size_t>(y - t);
        return Similarity(prepared.data() + preparedAt[i], preparedAt[i + 1] - preparedAt[i],
                          prepared.data() + preparedAt[k], preparedAt[k + 1] - preparedAt[k]);
    };

    // Stretches of frames alike to the frame at their centre.
    std::vector<VowelSegment> cands;
    for (int c = t; c <= e; c += 2) {
        const std::vector<SpectralPeak>& p = peaksAt(c);
        if (p.empty())
            continue;
        S(c) = 1.0f;
        int first = t;
        int misses = 0;
        for (int j = c - 1; j >= t; --j) {
            S(j) = static_cast<float>(similarity(c, j));
            misses = S(j) < 0.75f ? misses + 1 : 0;
            if (misses == 3) {
                first = j + 3;
                break;
            }
        }
        int last = e;
        misses = 0;
        for (int j = c + 1; j <= e; ++j) {
            S(j) = static_cast<float>(similarity(c, j));
            misses = S(j) < 0.75f ? misses + 1 : 0;
            if (misses == 3) {
                last = j - 3;
                break;
            }
        }
        if (last - first + 1 < 5)
            continue;
        VowelSegment v;
        v.SetStart(10 * first);
        v.SetEnd(10 * last + 10);
        v.peakTemplate = p;
        v.similarityProfile.assign(sim.begin() + (first - t), sim.begin() + (last - t + 1));
        double total = 0.0;
        for (float x : v.similarityProfile)
            total += x;
        v.meanSimilarity = static_cast<float>(total / v.similarityProfile.size());
        cands.push_back(std::move(v));
    }

    // Overlapping, alike candidates form a group; its most self-similar member is kept. Only
    // candidates whose frames meet the base's can overlap it enough: the scan of later candidates
    // stops where none of the rest starts before the base ends.
    const size_t count = cands.size();
    std::vector<int> firstFrame(count), lastFrame(count), earliestFrom(count + 1, INT_MAX);
    for (size_t m = 0; m < count; ++m) {
        firstFrame[m] = cands[m].GetFirstFrame();
        lastFrame[m] = cands[m].GetLastFrame();
    }
    for (size_t m = count; m-- > 0;)
        earliestFrom[m] = std::min(firstFrame[m], earliestFrom[m + 1]);
    std::vector<VowelSegment> kept;
    std::vector<bool> removed(count, false);
    std::vector<size_t> group;
    for (size_t base = 0; base < count; ++base) {
        if (removed[base])
            continue;
        const VowelSegment& b = cands[base];
        group.assign(1, base);
        for (size_t m = base + 1; m < count && earliestFrom[m] <= lastFrame[base]; ++m) {
            if (removed[m] || firstFrame[m] > lastFrame[base] || lastFrame[m] < firstFrame[base] ||
                SpanOverlap(b, cands[m]) < 0.4)
                continue;
            const int centre = cands[m].peakTemplate.front().frameIndex;
            double similarity;
            if (centre >= firstFrame[base] && centre <= lastFrame[base])
                similarity = b.similarityProfile[static_cast<size_t>(centre - firstFrame[base])];
            else
                similarity = PeakListSimilarity(b.peakTemplate, cands[m].peakTemplate);
            if (similarity > 0.88)
                group.push_back(m);
        }
        size_t chosen = base;
        for (size_t g : group)
            if (cands[g].meanSimilarity > cands[chosen].meanSimilarity)
                chosen = g;
        for (size_t g : group)
            if (g != chosen)
                removed[g] = true;
        // The base is never looked at again; a chosen later member may still become a base.
        if (chosen == base)
            kept.push_back(std::move(cands[base]));
        else
            kept.push_back(cands[chosen]);
    }

    // Each frame belongs to the most self-similar kept segment that covers it (the first of
    // equal ones): the segments are tried in order over the frames they cover.
    const int n = e - t + 1;
    std::vector<int> owner(static_cast<size_t>(n), -1);
    std::vector<float> ownerSimilarity(static_cast<size_t>(n), 0.0f);
    for (size_t k = 0; k < kept.size(); ++k) {
        const int from = std::max(kept[k].GetFirstFrame(), t);
        const int to = std::min(kept[k].GetLastFrame(), e);
        for (int frame = from; frame <= to; ++frame) {
            const size_t i = static_cast<size_t>(frame - t);
            if (kept[k].meanSimilarity > ownerSimilarity[i]) {
                ownerSimilarity[i] = kept[k].meanSimilarity;
                owner[i] = static_cast<int>(k);
            }
        }
    }
    SmoothFrameOwners(owner);

    // Runs of one owner, or of owners with alike templates, become the vowel segments.
    for (int k = 0; k < n;) {
        int d = owner[static_cast<size_t>(k)];
        if (d < 0) {
            ++k;
            continue;
        }
        VowelSegment seg;
        seg.SetStart(10 * (t + k));
        seg.peakTemplate = kept[static_cast<size_t>(d)].peakTemplate;
        seg.meanSimilarity = kept[static_cast<size_t>(d)].meanSimilarity;
        int next = k + 1;
        while (next < n) {
            const int o = owner[static_cast<size_t>(next)];
            if (o == d) {
                ++next;
                continue;
            }
            if (o >= 0 && PeakListSimilarity(kept[static_cast<size_t>(o)].peakTemplate,
                                             kept[static_cast<size_t>(d)].peakTemplate) >= 0.9) {
                d = o;
                ++next;
                continue;
            }
            break;
        }
        seg.SetEnd(10 * (t + next));
        out->push_back(std::move(seg));
        k = next;
    }
    std::stable_sort(out->begin(), out->end(),
                     [](const VowelSegment& a, const VowelSegment& b) { return a.GetStart() < b.GetStart(); });
    return out;
}
