#include "sound/analysis/PeakTrackSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SpectralPeak P(int bin, float amp, int frame = 0)
{
    return {frame, bin, amp};
}

// A 60-bin log spectrum of low floor with bumps at the given bins.
std::vector<float> Spectrum(std::initializer_list<std::pair<int, float>> bumps)
{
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
    EXPECT_NEAR(PeakListSimilarity(one, {P(14, 30)}), 0.4667, 1e-4);
    EXPECT_NEAR(PeakListSimilarity({P(10, 30), P(40, 40)}, one), 0.55, 1e-6);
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
    EXPECT_LT(s, 1.0);
}

TEST(PeakPenalty, PiecesDoNotJoin)
{
    EXPECT_EQ(PeakPenalty(P(0, 50)), 0.0);
    EXPECT_EQ(PeakPenalty(P(5, 20)), 0.0);
    EXPECT_NEAR(PeakPenalty(P(5, 30)), 0.2857, 1e-4);
    EXPECT_NEAR(PeakPenalty(P(5, 35)), 0.4286, 1e-4);
    EXPECT_NEAR(PeakPenalty(P(5, 35.001f)), 0.3857, 1e-3);
    EXPECT_NEAR(PeakPenalty(P(5, 40)), 0.9, 1e-6);
    EXPECT_EQ(PeakPenalty(P(5, 60)), 1.0);
}

TEST(FilterPeaks, DropsHighBinsAndFadesUpperOnes)
{
    const auto f = FilterPeaks({P(10, 30), P(30, 34), P(45, 34), P(46, 50)});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_FLOAT_EQ(f[0].amplitude, 30);
    EXPECT_NEAR(f[1].amplitude, 34 * (1 - 0.05882353), 1e-4);
    EXPECT_NEAR(f[2].amplitude, 2.0, 1e-4);
}

TEST(SpanOverlap, SelfHalfAndDisjointZero)
{
    FrameSpan a(100, 200), b(200, 300), c(150, 250);
    EXPECT_DOUBLE_EQ(SpanOverlap(a, a), 0.5);
    EXPECT_DOUBLE_EQ(SpanOverlap(a, b), 0.0);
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

TEST(MarkFricativeFrames, SinglePrecisionFactorAndIsolatedMarks)
{
    std::vector<FramePeaks> frames = {
        Frame({P(10, 10), P(50, 26)}), Frame({P(10, 10), P(50, 26)}), Frame({P(10, 10), P(50, 25.9f)}),
        Frame({P(10, 10), P(50, 26)}), Frame({P(10, 10)}),
    };
    MarkFricativeFrames(frames);
    EXPECT_EQ(frames[0].fricative, 1);
    EXPECT_EQ(frames[1].fricative, 1);
    EXPECT_EQ(frames[2].fricative, 0);
    EXPECT_EQ(frames[3].fricative, 0);  // a lone fricative frame loses its mark
    EXPECT_EQ(frames[4].fricative, 0);
}

TEST(PruneUnsupportedPeaks, KeepsPeaksSeenNearby)
{
    std::vector<FramePeaks> frames = {Frame({P(10, 30, 0), P(30, 30, 0)}), Frame({P(12, 30, 1)}),
                                      Frame({P(40, 30, 2)}), Frame({P(40, 30, 3)}, true), Frame({P(40, 30, 4)})};
    PruneUnsupportedPeaks(frames);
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
        std::vector<FramePeaks> f = {Frame({P(10, 30, 0)}), Frame({P(10, 30, 1)}), Frame({}),
                                     Frame({P(10, 39, 3)}), Frame({P(10, 39, 4)})};
        PeakTrackSet set;
        LinkPeakTracks(f, set);
        ASSERT_EQ(set.tracks.size(), 1u);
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
    EXPECT_FLOAT_EQ(set.GetMeanAmplitude(), 30.0f);
    set.NormaliseAmplitudes(33.0f);
    EXPECT_FLOAT_EQ(set.GetMeanAmplitude(), 33.0f);
}

TEST(SmoothFrameOwners, ShortStretchesTakeTheirNeighbours)
{
    std::vector<int> owner = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    SmoothFrameOwners(owner);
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
    EXPECT_TRUE(BuildVowelSegments({})->empty());
    EXPECT_EQ(BuildPeakTrackSet({}), nullptr);
}
