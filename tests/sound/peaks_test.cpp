/*
 * Checks the analysis that turns log spectra into vowel segments: peaks are picked in each frame,
 * fricative frames marked, stray peaks pruned and the rest linked into tracks. Peak picking and
 * the similarity of two peak lists are also compared with step-by-step versions written here, on
 * random input from fixed seeds; the other tests use small cases worked out by hand. A frame
 * covers 10 units of time and the end of a span is exclusive, so frames 5 to 24 make the span 50
 * to 250.
 */
#include "sound/analysis/PeakTrackSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

SpectralPeak P(int bin, float amp, int frame = 0) { return {frame, bin, amp}; }

// A 60-bin log spectrum of low floor with bumps at the given bins.
std::vector<float> Spectrum(std::initializer_list<std::pair<int, float>> bumps)
{
    // A bump of 12 at bin 5 gives 6, 12, 6 at bins 4 to 6 over the floor of 1. The halves never
    // lower a neighbour that is already higher, but a bump overwrites whatever its own bin held.
    std::vector<float> s(60, 1.0f);
    for (auto [bin, height] : bumps) {
        s[static_cast<size_t>(bin)] = height;
        if (bin > 0)
            s[static_cast<size_t>(bin - 1)] = std::max(s[static_cast<size_t>(bin - 1)], height / 2);
        if (bin < 59)
            s[static_cast<size_t>(bin + 1)] = std::max(s[static_cast<size_t>(bin + 1)], height / 2);
    }
    return s;
}

FramePeaks Frame(std::vector<SpectralPeak> peaks, bool fricative = false)
{
    FramePeaks f;
    f.peaks = std::move(peaks);
    f.fricative = fricative ? 1 : 0;
    return f;
}

}  // namespace

TEST(PeakListSimilarity, Examples)
{
    const std::vector<SpectralPeak> one = {P(10, 30)};
    EXPECT_DOUBLE_EQ(PeakListSimilarity(one, one), 1.0);
    EXPECT_DOUBLE_EQ(PeakListSimilarity({}, {}), 1.0);
    EXPECT_DOUBLE_EQ(PeakListSimilarity({}, one), 0.0);
    EXPECT_DOUBLE_EQ(PeakListSimilarity(one, {}), 0.0);
    // Bins 10 and 14 weigh 2.167 and 1.833, so the distance 4 becomes 8 and costs 64 / 144 =
    // 0.444. Times 1.2 that is 0.533, and 1 - 0.533 = 0.4667.
    EXPECT_NEAR(PeakListSimilarity(one, {P(14, 30)}), 0.4667, 1e-4);
    EXPECT_NEAR(PeakListSimilarity({P(10, 30), P(40, 40)}, one), 0.55, 1e-6);
    // 20 bins are too far apart for a match, so both peaks stay unmatched and pay 0.2857 each; the
    // mean is 0.2857 too.
    EXPECT_NEAR(PeakListSimilarity(one, {P(30, 30)}), 0.7143, 1e-4);
    const std::vector<SpectralPeak> several = {P(3, 40), P(12, 33), P(25, 28), P(44, 22)};
    EXPECT_DOUBLE_EQ(PeakListSimilarity(several, several), 1.0);
}

TEST(PeakListSimilarity, TwoPeaksOnOneResolveByCost)
{
    // Both peaks of B are nearest to A's bin 10; the dearer one moves to A's bin 16.
    const double s = PeakListSimilarity({P(10, 30), P(16, 30)}, {P(11, 30), P(13, 30)});
    // Matched pairs (10, 11) and (16, 13): no unmatched penalties, so the similarity is high.
    EXPECT_GT(s, 0.5);
    // The costs are about 0.031 for (10, 11) and 0.201 for (16, 13). Times 1.2 and averaged over
    // the two pairs they take off 0.139, which leaves about 0.86.
    EXPECT_LT(s, 1.0);
}

namespace {

// The similarity step by step as first defined: candidate lists per peak of A in the order of B,
// each peak of B on its cheapest candidate, conflicts resolved by taking the dearer entry away.
double ReferenceSimilarity(const std::vector<SpectralPeak>& a, const std::vector<SpectralPeak>& b)
{
    // Handled first because two empty lists would leave terms at 0 for the final division. One
    // empty list gives a flat 0, not a mean of penalties.
    if (a.empty())
        return b.empty() ? 1.0 : 0.0;
    if (b.empty())
        return 0.0;
    // Low bins count more: the weight is 1 from bin 24 up, 2 at bin 12 and 3 at bin 0.
    auto weight = [](int bin) { return bin < 24 ? (24 - bin) / 12.0 + 1.0 : 1.0; };
    struct Entry {
        size_t j;
        double cost;
    };
    std::vector<std::vector<Entry>> candidates(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            const int d = std::abs(a[i].bin - b[j].bin);
            if (d > 12)
                continue;
            const double dd = d * (weight(a[i].bin) + weight(b[j].bin)) / 2;
            if (dd > 12)
                continue;
            // The distance part reaches 1 at dd = 12. Amplitude adds to the cost only in whole
            // steps of 10000, so with ordinary peaks the bins alone decide which pairs match.
            const double amp = std::trunc(static_cast<double>(a[i].amplitude) - b[j].amplitude);
            candidates[i].push_back({j, dd * dd * 0.0069444445 + std::trunc(std::fabs(amp) / 10000)});
        }
    }
    auto entry = [&](size_t i, size_t j) -> const Entry* {
        for (const Entry& e : candidates[i])
            if (e.j == j)
                return &e;
        return nullptr;
    };
    // The strict comparison keeps the earlier peak of A on equal costs. -1 means that no peak of A
    // has j as a candidate any longer.
    auto cheapest = [&](size_t j) {
        int best = -1;
        for (size_t i = 0; i < a.size(); ++i)
            if (const Entry* e = entry(i, j); e && (best < 0 || e->cost < entry(static_cast<size_t>(best), j)->cost))
                best = static_cast<int>(i);
        return best;
    };
    std::vector<int> match(b.size());
    for (size_t j = 0; j < b.size(); ++j)
        match[j] = cheapest(j);
    bool restart = true;
    while (restart) {
        restart = false;
        for (size_t j1 = 0; j1 < b.size() && !restart; ++j1) {
            for (size_t j2 = j1 + 1; j2 < b.size() && !restart; ++j2) {
                if (match[j1] < 0 || match[j1] != match[j2])
                    continue;
                const size_t i = static_cast<size_t>(match[j1]);
                // On equal costs the earlier peak of B loses. Its entry must be erased before
                // cheapest is asked again, or it would get the same peak of A back.
                const size_t loser = entry(i, j1)->cost >= entry(i, j2)->cost ? j1 : j2;
                auto& list = candidates[i];
                list.erase(std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.j == loser; }));
                match[loser] = cheapest(loser);
                // A loser with a new match may clash with a pair already passed, so the scan
                // starts over; one left without a match cannot. Each conflict erases an entry, so
                // the loop ends.
                restart = match[loser] >= 0;
            }
        }
    }
    double sum = 0.0;
    int terms = 0;
    std::vector<bool> taken(a.size(), false);
    for (size_t j = 0; j < b.size(); ++j) {
        ++terms;
        if (match[j] < 0) {
            sum += PeakPenalty(b[j]);
            continue;
        }
        const size_t i = static_cast<size_t>(match[j]);
        taken[i] = true;
        const double amp = std::fabs(std::trunc(static_cast<double>(a[i].amplitude) - b[j].amplitude));
        // Truncated differences up to 5 are free: 5 gives 0.909 - 1, raised to 0, while 6 gives
        // 0.091. The cap below keeps a badly fitting pair from costing more than 1.
        const double v = std::max(amp * 0.18181819 - 1.0, 0.0);
        sum += std::min(v * 0.33 + entry(i, j)->cost * 1.2, 1.0);
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (taken[i])
            continue;
        ++terms;
        sum += PeakPenalty(a[i]);
    }
    return 1.0 - sum / terms;
}

std::vector<SpectralPeak> RandomPeaks(std::mt19937& gen, int maxCount)
{
    std::uniform_int_distribution<int> count(0, maxCount), bin(0, 50), pick(0, 19);
    std::uniform_real_distribution<float> amp(0.0f, 60.0f), huge(-30000.0f, 30000.0f);
    std::vector<SpectralPeak> peaks(static_cast<size_t>(count(gen)));
    for (SpectralPeak& p : peaks) {
        p.bin = bin(gen);
        // About one peak in twenty is huge, because only such amplitudes lie far enough apart to
        // reach the step of 10000 in the matching cost.
        p.amplitude = pick(gen) == 0 ? huge(gen) : amp(gen);
    }
    // Sorted by bin as the frames hand them out, most of the time.
    if (pick(gen) < 15)
        std::sort(peaks.begin(), peaks.end(),
                  [](const SpectralPeak& x, const SpectralPeak& y) { return x.bin < y.bin; });
    return peaks;
}

}  // namespace

TEST(PeakListSimilarity, MatchesTheStepwiseDefinitionOnRandomLists)
{
    std::mt19937 gen(21);
    for (int round = 0; round < 10000; ++round) {
        // Short lists as the frames have them, now and then long ones (over 32 peaks).
        const int most = round % 50 ? 6 : 40;
        const auto a = RandomPeaks(gen, most);
        const auto b = RandomPeaks(gen, most);
        // Exact equality, not nearness: the tested function has to round just as the reference
        // does, so even adding its terms in another order can fail here.
        ASSERT_EQ(PeakListSimilarity(a, b), ReferenceSimilarity(a, b)) << round;
    }
}

TEST(PeakPenalty, PiecesDoNotJoin)
{
    EXPECT_EQ(PeakPenalty(P(0, 50)), 0.0);
    EXPECT_EQ(PeakPenalty(P(5, 20)), 0.0);
    EXPECT_NEAR(PeakPenalty(P(5, 30)), 0.2857, 1e-4);
    EXPECT_NEAR(PeakPenalty(P(5, 35)), 0.4286, 1e-4);
    // Up to 35 the values fit (amplitude - 20) / 35, which gives 15 / 35 = 0.4286. Just past 35
    // the penalty drops to 0.3857 before it climbs to 0.9 at 40; smoothing that jump would change
    // the similarities.
    EXPECT_NEAR(PeakPenalty(P(5, 35.001f)), 0.3857, 1e-3);
    EXPECT_NEAR(PeakPenalty(P(5, 40)), 0.9, 1e-6);
    EXPECT_EQ(PeakPenalty(P(5, 60)), 1.0);
}

TEST(FilterPeaks, DropsHighBinsAndFadesUpperOnes)
{
    const auto f = FilterPeaks({P(10, 30), P(30, 34), P(45, 34), P(46, 50)});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_FLOAT_EQ(f[0].amplitude, 30);
    // Both faded values fit a loss of (bin - 29) / 17: 34 * 16 / 17 = 32 at bin 30 and 34 / 17 = 2
    // at bin 45. At bin 46 nothing would be left, and that peak is dropped.
    EXPECT_NEAR(f[1].amplitude, 34 * (1 - 0.05882353), 1e-4);
    EXPECT_NEAR(f[2].amplitude, 2.0, 1e-4);
}

TEST(SpanOverlap, SelfHalfAndDisjointZero)
{
    FrameSpan a(100, 200), b(200, 300), c(150, 250);
    EXPECT_DOUBLE_EQ(SpanOverlap(a, a), 0.5);
    EXPECT_DOUBLE_EQ(SpanOverlap(a, b), 0.0);
    // Shared frames over the sum of both counts: frames 15 to 19 are 5 of 10 + 10. For the same
    // reason a span against itself gives 10 / 20, not 1.
    EXPECT_DOUBLE_EQ(SpanOverlap(a, c), 5.0 / 20);
    EXPECT_EQ(a.GetFirstFrame(), 10);
    EXPECT_EQ(a.GetLastFrame(), 19);
    EXPECT_EQ(a.GetFrameCount(), 10);
    FrameSpan none;
    EXPECT_EQ(none.GetFirstFrame(), -1);
    EXPECT_EQ(none.GetLastFrame(), -1);
}

TEST(FindFramePeaks, PicksUpToFiveSeparatePeaksWithTheirSums)
{
    FramePeaks f;
    FindFramePeaks(3, Spectrum({{5, 12}, {20, 10}, {40, 9}}), f);
    ASSERT_EQ(f.peaks.size(), 3u);
    EXPECT_EQ(f.peaks[0].bin, 5);
    EXPECT_EQ(f.peaks[0].frameIndex, 3);
    // The peak's own bin counts twice and its neighbours once.
    EXPECT_FLOAT_EQ(f.peaks[0].amplitude, 12 + 6 + 12 + 6);
    EXPECT_EQ(f.peaks[1].bin, 20);
    EXPECT_EQ(f.peaks[2].bin, 40);
    // At bin 0 the missing left neighbour is replaced by bin 1.
    FindFramePeaks(0, Spectrum({{0, 10}}), f);
    ASSERT_EQ(f.peaks.size(), 1u);
    EXPECT_FLOAT_EQ(f.peaks[0].amplitude, 10 + 5 + 10 + 5);
    // Nothing above 5.0: no peaks; an empty spectrum: none either.
    FindFramePeaks(0, std::vector<float>(60, 5.0f), f);
    EXPECT_TRUE(f.peaks.empty());
    FindFramePeaks(0, {}, f);
    EXPECT_TRUE(f.peaks.empty());
}

namespace {

// Peak picking step by step as first defined, with the largest value found by a plain scan.
std::vector<SpectralPeak> ReferencePeaks(int32_t frame, const std::vector<float>& s)
{
    std::vector<SpectralPeak> peaks;
    const int n = static_cast<int>(s.size());
    // Only this copy is cleared between passes. The neighbours' amplitudes are read from s, since
    // they may already be zero in w.
    std::vector<float> w = s;
    int previous = -1;
    for (int pass = 0; pass < 5 && n > 0; ++pass) {
        if (pass > 0) {
            const int from = std::max(previous - 1, 0), to = std::min(previous + 2, n);
            for (int i = from; i < to; ++i)
                w[static_cast<size_t>(i)] = 0.0f;
            auto W = [&](int i) { return w[static_cast<size_t>(i)]; };
            // The flank of the last peak is cleared until two values in a row further out are
            // higher; one alone does not stop the walk, and equal values are cleared too. In the
            // mirrored walk from bin 5 towards a bump at bin 20, bin 17 is cleared and 18 stops
            // it, since 19 and 20 are both higher.
            for (int k = from - 1; k >= 0; --k) {
                if ((k >= 2 && W(k - 2) > W(k) && W(k - 1) > W(k)) || (k == 1 && W(0) > W(1)))
                    break;
                w[static_cast<size_t>(k)] = 0.0f;
            }
            for (int j = to; j < n; ++j) {
                if ((j < n - 2 && W(j + 2) > W(j) && W(j + 1) > W(j)) || (j == n - 2 && W(j + 1) > W(j)))
                    break;
                w[static_cast<size_t>(j)] = 0.0f;
            }
        }
        int b = 0;
        for (int i = 1; i < n; ++i)
            if (w[static_cast<size_t>(i)] > w[static_cast<size_t>(b)])
                b = i;
        const float c = w[static_cast<size_t>(b)];
        // Written as "not greater than 5" so that a NaN ends the search as well: a NaN in bin 0
        // survives the scan, because every comparison with it is false.
        if (c == 0.0f || !(c > 5.0f))
            break;
        auto S = [&](int i) { return s[static_cast<size_t>(i)]; };
        float amplitude = c + S(b);
        if (b > 0)
            amplitude += S(b - 1);
        else if (n > 1)
            amplitude += S(1);
        // A missing right neighbour adds nothing, unlike the missing left one at bin 0, where bin
        // 1 counts twice.
        if (b < n - 1)
            amplitude += S(b + 1);
        peaks.push_back({frame, b, amplitude});
        previous = b;
    }
    return peaks;
}

}  // namespace

TEST(FindFramePeaks, MatchesTheStepwiseDefinitionOnRandomSpectra)
{
    // Log spectra as the analysis makes them (60 values, many equal ones), other lengths, and
    // values the analysis never makes: negative zeros, NaNs, infinities.
    std::mt19937 gen(31);
    std::uniform_int_distribution<int> level(0, 24), pick(0, 99);
    for (int round = 0; round < 3000; ++round) {
        const int n = round % 5 ? 60 : 1 + round % 97;
        std::vector<float> s(static_cast<size_t>(n));
        for (float& v : s) {
            v = static_cast<float>(level(gen)) * (round % 2 ? 1.0f : 0.75f);
            if (round % 7 == 0) {
                const int p = pick(gen);
                v = p == 0 ? -0.0f : p == 1 ? std::nanf("") : p == 2 ? INFINITY : v;
            }
        }
        FramePeaks got;
        FindFramePeaks(round, s, got);
        const auto want = ReferencePeaks(round, s);
        ASSERT_EQ(got.peaks.size(), want.size()) << round;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got.peaks[i].bin, want[i].bin) << round;
            EXPECT_EQ(got.peaks[i].frameIndex, want[i].frameIndex);
            // An infinite peak beside a NaN sums to NaN, which does not even equal itself, so then
            // only bin and frame are compared.
            if (!std::isnan(want[i].amplitude)) {
                EXPECT_EQ(got.peaks[i].amplitude, want[i].amplitude) << round;
            }
        }
    }
}

TEST(MarkFricativeFrames, SinglePrecisionFactorAndIsolatedMarks)
{
    std::vector<FramePeaks> frames = {
        Frame({P(10, 10), P(50, 26)}),
        Frame({P(10, 10), P(50, 26)}),
        Frame({P(10, 10), P(50, 25.9f)}),
        Frame({P(10, 10), P(50, 26)}),
        Frame({P(10, 10)}),
    };
    // 26 against 10 marks a frame and 25.9 does not, so reaching 2.6 times is enough. Frames 0 and
    // 1 keep their marks because they stand together.
    MarkFricativeFrames(frames);
    EXPECT_EQ(frames[0].fricative, 1);
    EXPECT_EQ(frames[1].fricative, 1);
    EXPECT_EQ(frames[2].fricative, 0);
    EXPECT_EQ(frames[3].fricative, 0);  // a lone fricative frame loses its mark
    EXPECT_EQ(frames[4].fricative, 0);
}

TEST(PruneUnsupportedPeaks, KeepsPeaksSeenNearby)
{
    std::vector<FramePeaks> frames = {Frame({P(10, 30, 0), P(30, 30, 0)}), Frame({P(12, 30, 1)}), Frame({P(40, 30, 2)}),
                                      Frame({P(40, 30, 3)}, true), Frame({P(40, 30, 4)})};
    PruneUnsupportedPeaks(frames);
    // Bin 12 in the next frame is near enough to keep bin 10, but frames 1 and 2 have nothing near
    // bin 30.
    ASSERT_EQ(frames[0].peaks.size(), 1u);
    EXPECT_EQ(frames[0].peaks[0].bin, 10);
    EXPECT_EQ(frames[1].peaks.size(), 1u);
    EXPECT_EQ(frames[2].peaks.size(), 1u);  // frame 4 supports it; fricative frame 3 does not count
    EXPECT_EQ(frames[3].peaks.size(), 1u);  // fricative frames are left alone
}

TEST(LinkPeakTracks, RulesOfExtension)
{
    // A track of four frames is dropped; five are kept.
    {
        std::vector<FramePeaks> f;
        for (int i = 0; i < 4; ++i)
            f.push_back(Frame({P(10, 30, i)}));
        PeakTrackSet set;
        LinkPeakTracks(f, set);
        EXPECT_TRUE(set.tracks.empty());
    }
    // One bin away in the next frame (weight 5) is taken whatever the amplitude.
    {
        std::vector<FramePeaks> f = {Frame({P(10, 30, 0)}), Frame({P(11, 90, 1)}), Frame({P(11, 30, 2)}),
                                     Frame({P(11, 30, 3)}), Frame({P(11, 30, 4)})};
        PeakTrackSet set;
        LinkPeakTracks(f, set);
        ASSERT_EQ(set.tracks.size(), 1u);
        EXPECT_EQ(set.tracks[0].size(), 5u);
        set.UpdateSpan();
        EXPECT_EQ(set.GetStart(), 0);
        EXPECT_EQ(set.GetEnd(), 50);
    }
    // Same bin two frames ahead (weight 4) with ratio 1.3 is doubtful: taken with a filler peak
    // when nothing better is found.
    {
        std::vector<FramePeaks> f = {Frame({P(10, 30, 0)}), Frame({P(10, 30, 1)}), Frame({}), Frame({P(10, 39, 3)}),
                                     Frame({P(10, 39, 4)})};
        PeakTrackSet set;
        LinkPeakTracks(f, set);
        ASSERT_EQ(set.tracks.size(), 1u);
        // The filler at frame 2 is the fifth peak; without it the track would have four and be
        // dropped. Its amplitude is the mean, (30 + 39) / 2 = 34.5.
        ASSERT_EQ(set.tracks[0].size(), 5u);
        EXPECT_EQ(set.tracks[0][2].frameIndex, 2);
        EXPECT_FLOAT_EQ(set.tracks[0][2].amplitude, 34.5f);
    }
    // Ratio 1.6 or more two frames ahead ends the track.
    {
        std::vector<FramePeaks> f = {Frame({P(10, 30, 0)}), Frame({P(10, 30, 1)}), Frame({P(10, 30, 2)}), Frame({}),
                                     Frame({P(10, 60, 4)}), Frame({P(10, 60, 5)})};
        PeakTrackSet set;
        LinkPeakTracks(f, set);
        // 60 against 30 is a ratio of 2, so the peaks fall apart into runs of three and two
        // frames, both shorter than the five a track needs.
        EXPECT_TRUE(set.tracks.empty());
    }
}

TEST(PeakTrackSet, PeaksAtFrameAndNormalising)
{
    PeakTrackSet set;
    set.tracks.push_back({P(20, 10, 2), P(21, 20, 3), P(21, 30, 4)});
    set.tracks.push_back({P(5, 40, 3), P(0, 50, 4)});
    set.UpdateSpan();
    EXPECT_EQ(set.GetFirstFrame(), 2);
    EXPECT_EQ(set.GetLastFrame(), 4);
    const auto at3 = set.GetPeaksAtFrame(3);
    ASSERT_EQ(at3.size(), 2u);
    EXPECT_EQ(at3[0].bin, 5);
    EXPECT_EQ(at3[1].bin, 21);
    EXPECT_EQ(set.GetPeaksAtFrame(4).size(), 1u);  // bin 0 is left out
    // (10 + 20 + 30 + 40 + 50) / 5 = 30: the peak at bin 0 counts in the mean, although
    // GetPeaksAtFrame leaves it out.
    EXPECT_FLOAT_EQ(set.GetMeanAmplitude(), 30.0f);
    set.NormaliseAmplitudes(33.0f);
    EXPECT_FLOAT_EQ(set.GetMeanAmplitude(), 33.0f);
}

TEST(PeakTrackSet, PeaksByFrameAreThePeaksAtEachFrame)
{
    std::mt19937 gen(8);
    std::uniform_int_distribution<int> start(0, 40), length(1, 12), bin(0, 50);
    PeakTrackSet set;
    for (int k = 0; k < 25; ++k) {
        PeakTrack track;
        const int first = start(gen);
        // The amplitude is the number of the track, so the order of two peaks with the same bin
        // and frame can still be checked.
        for (int f = first, n = length(gen); f < first + n; ++f)
            track.push_back(P(bin(gen), static_cast<float>(k), f));
        set.tracks.push_back(track);
    }
    const auto byFrame = set.GetPeaksByFrame(-2, 60);
    // Both ends are included, so -2 to 60 makes 63 lists and frame f is found at f + 2. No track
    // goes past frame 51, which leaves empty lists at both ends.
    ASSERT_EQ(byFrame.size(), 63u);
    for (int f = -2; f <= 60; ++f) {
        const auto want = set.GetPeaksAtFrame(f);
        const auto& got = byFrame[static_cast<size_t>(f + 2)];
        ASSERT_EQ(got.size(), want.size()) << f;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].bin, want[i].bin);
            EXPECT_EQ(got[i].amplitude, want[i].amplitude);  // equal bins keep the order of the tracks
            EXPECT_EQ(got[i].frameIndex, want[i].frameIndex);
        }
    }
    EXPECT_TRUE(set.GetPeaksByFrame(5, 4).empty());
}

TEST(SmoothFrameOwners, ShortStretchesTakeTheirNeighbours)
{
    std::vector<int> owner = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    SmoothFrameOwners(owner);
    // The two frames of owner 1 lie between long runs of 0 and are absorbed. A run just as short
    // at the end of the list, as in the next case, becomes -1 instead of taking its left
    // neighbour.
    EXPECT_EQ(owner, std::vector<int>(15, 0));
    // Too few frames left for a new run: cleared.
    std::vector<int> tail = {2, 2, 2, 2, 2, 2, 3, 3};
    SmoothFrameOwners(tail);
    EXPECT_EQ(tail, (std::vector<int>{2, 2, 2, 2, 2, 2, -1, -1}));
}

TEST(BuildVowelSegments, StableSpectraMakeOneSegment)
{
    std::vector<FrameRecord> frames(30);
    for (int i = 5; i < 25; ++i)
        frames[static_cast<size_t>(i)].spectrum = Spectrum({{6, 14}, {14, 11}, {28, 9}});
    // The flat 1.0 stays below the 5.0 that a peak must exceed, so these frames have no peaks and
    // the tracks are confined to frames 5 to 24.
    for (int i : {0, 1, 2, 3, 4, 25, 26, 27, 28, 29})
        frames[static_cast<size_t>(i)].spectrum = std::vector<float>(60, 1.0f);
    auto set = BuildPeakTrackSet(frames);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->tracks.size(), 3u);
    EXPECT_EQ(set->GetStart(), 50);
    EXPECT_EQ(set->GetEnd(), 250);
    auto vowels = BuildVowelSegments(frames);
    ASSERT_EQ(vowels->size(), 1u);
    EXPECT_EQ((*vowels)[0].GetStart(), 50);
    EXPECT_EQ((*vowels)[0].GetEnd(), 250);
    EXPECT_EQ((*vowels)[0].peakTemplate.size(), 3u);
    // Without frames the two builders differ: this one returns an empty list, the other a null
    // pointer that its callers have to check.
    EXPECT_TRUE(BuildVowelSegments({})->empty());
    EXPECT_EQ(BuildPeakTrackSet({}), nullptr);
}
