/*
 * Checks the scoring of one take of speech against another from the bottom up: the duration term,
 * the similarity of fricative and pitch segment lists, the building of those segments from frames,
 * and the combined score. The lower tests use hand-made frames and segments whose expected values
 * can be worked out on paper, with times in milliseconds and frames of 10 ms. The upper ones build
 * waves, run SpeechAnalysis on each and pass two analyses to ComputeComparisonScore. Tests on
 * spoken text get it from espeak-ng and skip themselves where that tool is missing.
 */
#include "sound/WaveFile.h"
#include "sound/analysis/ComparisonScore.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/analysis/SpeechBounds.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a frame that is loud (above the 50 dB limit) but not noisy, so a test that
// gives just a pitch cannot form a fricative run by accident.
FrameRecord Frame(int16_t pitch, float level = 60.0f, uint8_t crossings = 10)
{
    FrameRecord r;
    r.pitch = pitch;
    r.level = level;
    r.zeroCrossings = crossings;
    r.notAnalysed = 0;
    return r;
}

FricativeSegment Fric(int start, int end)
{
    FricativeSegment f(60, start);
    f.SetEnd(end);
    return f;
}

// Sets the kind directly instead of calling Classify, so the similarity tests do not depend on the
// contour rules.
PitchSegment Pitch(int start, int end, int32_t kind)
{
    PitchSegment p(120, start);
    p.SetEnd(end);
    p.SetValue(kind);
    return p;
}

}  // namespace

TEST(ComparisonScore, DurationTerm)
{
    // The term depends on the ratio of the two lengths. At 1000 / 1250 = 0.8 it comes out a hair
    // under 1, hence the strict comparison followed by the tolerant one.
    EXPECT_LT(DurationTerm(1000, 1250), 1.0);
    EXPECT_NEAR(DurationTerm(1000, 1250), 1.0, 1e-6);
    // Ratio 0.5 gives (0.5 - 0.2) x 2.5 = 0.75 and ratio 0.2 gives 0. The same line would reach
    // 1.5 at ratio 0.8, so a flatter stretch has to take over above 0.5.
    EXPECT_DOUBLE_EQ(DurationTerm(1000, 2000), 0.75);
    EXPECT_DOUBLE_EQ(DurationTerm(1000, 5000), 0.0);
    EXPECT_DOUBLE_EQ(DurationTerm(1000, 1200), 1.0);
    EXPECT_NEAR(DurationTerm(1000, 3000), (1.0 / 3 - 0.2) * 2.5, 1e-6);
}

TEST(ComparisonScore, FricativeSimilarityInIntegerSteps)
{
    // With 1, 2 or 4 segments the 240 units divide so that identical lists lose nothing to
    // whole-unit arithmetic.
    for (int count : {1, 2, 4}) {
        std::vector<FricativeSegment> f;
        for (int i = 0; i < count; ++i)
            f.push_back(Fric(100 + 200 * i, 180 + 200 * i));
        EXPECT_DOUBLE_EQ(FricativeSegmentSimilarity(f, 1000, f, 1000), 1.0) << count;
    }
    std::vector<FricativeSegment> three = {Fric(100, 180), Fric(300, 380), Fric(500, 580)};
    // Three segments lose 5 units even against themselves: 235 / 240 is about 0.979. Code that
    // tests for identical takes must not expect exactly 1.
    EXPECT_DOUBLE_EQ(FricativeSegmentSimilarity(three, 1000, three, 1000), 235.0 / 240);
    std::vector<FricativeSegment> two = {Fric(100, 180), Fric(300, 380)};
    // Each of three segments is worth at most 240 / 3 = 80 units, so two partners can earn no more
    // than 160.
    EXPECT_LE(FricativeSegmentSimilarity(three, 1000, two, 1000), 160.0 / 240);
    EXPECT_DOUBLE_EQ(FricativeSegmentSimilarity(two, 1000, {}, 1000), 0.0);
    // One segment against none still keeps 20 units, while two against none get 0. Two empty lists
    // agree completely.
    EXPECT_DOUBLE_EQ(FricativeSegmentSimilarity({Fric(100, 180)}, 1000, {}, 1000), 20.0 / 240);
    EXPECT_DOUBLE_EQ(FricativeSegmentSimilarity({}, 1000, {}, 1000), 1.0);
}

TEST(ComparisonScore, PitchSimilarityExamples)
{
    // Starts at 10 % and 12 %, relative lengths 0.5 and 0.45, same kind: everything counts.
    std::vector<PitchSegment> learner = {Pitch(100, 600, PitchSegment::kRising)};
    std::vector<PitchSegment> native = {Pitch(240, 1140, PitchSegment::kRising)};
    EXPECT_NEAR(PitchSegmentSimilarity(learner, 1000, native, 2000), 1.0, 1e-6);
    // Same length and kind as before, but the start moves from 12 % to 800 / 2000 = 40 %, against
    // the learner's 10 %. That alone takes the score from 1 down to 0.1.
    std::vector<PitchSegment> late = {Pitch(800, 1700, PitchSegment::kRising)};
    EXPECT_NEAR(PitchSegmentSimilarity(learner, 1000, late, 2000), 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(PitchSegmentSimilarity(learner, 1000, {}, 1000), 0.0);
    EXPECT_DOUBLE_EQ(PitchSegmentSimilarity({}, 1000, {}, 1000), 1.0);
}

TEST(PitchSegments, ShortRunsJoinNearbyRunsOrGo)
{
    // A one-frame run 30 ms before a kept run joins it; one 100 ms from everything goes.
    std::vector<FrameRecord> f;
    f.push_back(Frame(0));
    f.push_back(Frame(150));  // frame 1: short run
    for (int i = 0; i < 3; ++i)
        f.push_back(Frame(0));
    for (int i = 0; i < 5; ++i)
        f.push_back(Frame(120));  // frames 5 .. 9
    for (int i = 0; i < 10; ++i)
        f.push_back(Frame(0));
    f.push_back(Frame(130));  // frame 20: 100 ms after the run's end
    for (int i = 0; i < 10; ++i)
        f.push_back(Frame(0));
    auto runs = BuildPitchSegments(f);
    ASSERT_EQ(runs->size(), 1u);
    // The joined run starts with frame 1 at 10 ms and ends after frame 9 at 100 ms. It holds 1 + 5
    // = 6 values, because the unvoiced frames 2 to 4 between the parts add none, and its maximum
    // comes from the short run.
    EXPECT_EQ((*runs)[0].GetStart(), 10);
    EXPECT_EQ((*runs)[0].GetEnd(), 100);
    EXPECT_EQ((*runs)[0].values.size(), 6u);
    EXPECT_EQ((*runs)[0].maximum, 150);
}

TEST(PitchSegments, ContourKinds)
{
    // The constructor takes the first pitch and the start time, so the loop begins at 1. The pitch
    // climbs from 100 to 160 without turning.
    PitchSegment rising(100, 0);
    for (int i = 1; i < 16; ++i)
        rising.Extend(static_cast<uint16_t>(100 + 4 * i), 10 * i);
    rising.Classify();
    EXPECT_EQ(rising.GetValue(), PitchSegment::kRising);

    PitchSegment peak(100, 0);
    // Climbs from 104 at i = 1 to 160 at i = 15 and falls back to 104 at i = 29, so the two ends
    // lie close together and the top is in the middle.
    for (int i = 1; i < 30; ++i)
        peak.Extend(static_cast<uint16_t>(100 + 60 - std::abs(i - 15) * 4), 10 * i);
    peak.Classify();
    EXPECT_EQ(peak.GetValue(), PitchSegment::kPeak);

    // A step from 120 to 121 is too small to count as a rise.
    PitchSegment level(120, 0);
    for (int i = 1; i < 10; ++i)
        level.Extend(121, 10 * i);
    level.Classify();
    EXPECT_EQ(level.GetValue(), PitchSegment::kLevel);
    // Natural logarithm of the second value over the first: ln(158 / 102) = 0.4377.
    EXPECT_NEAR(LogRatio(102, 158), 0.4377, 1e-4);
    EXPECT_EQ(GeometricMean(100, 400), 200);
}

TEST(FricativeSegments, RunsOfLoudNoisyFrames)
{
    std::vector<FrameRecord> f;
    for (int i = 0; i < 3; ++i)
        f.push_back(Frame(0, 40.0f, 10));
    for (int i = 0; i < 4; ++i)
        f.push_back(Frame(0, 60.0f, 90));
    for (int i = 0; i < 3; ++i)
        f.push_back(Frame(0, 60.0f, 10));
    auto runs = BuildFricativeSegments(f);
    ASSERT_EQ(runs->size(), 1u);
    const FricativeSegment& r = (*runs)[0];
    // Smoothing spreads the edge: frame 3 gets (10 + 180 + 90) / 4 = 70.
    EXPECT_EQ(r.GetStart(), 30);
    // The end is exclusive: frame 6 is the last of the run. Frame 7 is loud enough, but its
    // smoothed count is (90 + 20 + 10) / 4 = 30, too low to continue it.
    EXPECT_EQ(r.GetEnd(), 70);
    // Mean smoothed count (70 + 90 + 90 + 70) / 4 = 80: class 7.
    EXPECT_EQ(r.GetValue(), 7);
    EXPECT_EQ(r.maximum, 90);
    // A level of exactly 50 dB is not loud enough.
    for (auto& x : f)
        x.level = 50.0f;
    EXPECT_TRUE(BuildFricativeSegments(f)->empty());
}

TEST(ComparisonScore, SilentTakesAndTooLongTakes)
{
    auto a = soundtest::Wave16(std::vector<int16_t>(22050, 0), 22050);
    auto b = soundtest::Wave16(std::vector<int16_t>(24000, 0), 22050);
    SpeechAnalysis na(a.get());
    SpeechAnalysis nb(b.get());
    // The lengths are 1000 and about 1088 ms, a ratio of 0.92, so the duration term is full. The
    // factor is 1 / 9.8, which makes the result 5.8 / 9.8, about 0.592: two silent takes do not
    // score 0.
    EXPECT_NEAR(ComputeComparisonScore(na, nb), (3 + 2 + 0.8) * 0.10204082, 1e-9);
    auto longer = soundtest::Wave16(std::vector<int16_t>(220523, 0), 22050);  // 10001 ms
    SpeechAnalysis nl(longer.get());
    // One millisecond over 10 seconds is enough to make the score exactly 0, whatever the other
    // take holds.
    EXPECT_EQ(ComputeComparisonScore(nl, na), 0.0);
}

TEST(ComparisonScore, SpeechAgainstItselfAndAgainstSomethingElse)
{
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    soundtest::TempDir dir;
    ASSERT_TRUE(soundtest::Run("espeak-ng -w " + dir.File("a.wav") + " \"She sells sea shells by the sea shore\""));
    // A higher voice and a slower pace as well as other words, so the two takes differ in pitch,
    // timing and sounds.
    ASSERT_TRUE(
        soundtest::Run("espeak-ng -p 80 -s 120 -w " + dir.File("b.wav") + " \"Good morning, how are you today\""));
    WaveFile file;
    auto a = file.ReadWave(dir.File("a.wav"));
    auto b = file.ReadWave(dir.File("b.wav"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SpeechAnalysis na(a.get());
    // Analysed a second time instead of reusing the first result, so the exact match below also
    // shows that the analysis is repeatable.
    SpeechAnalysis same(a.get());
    SpeechAnalysis nb(b.get());
    ASSERT_FALSE(na.GetVowelSegments().empty());
    ASSERT_FALSE(na.GetPitchSegments().empty());
    EXPECT_DOUBLE_EQ(VowelSegmentSimilarity(na.GetVowelSegments(), same.GetVowelSegments()), 1.0);
    // The 1000 is not the real length of the take. Positions are compared relative to the length,
    // so the same figure on both sides is enough.
    EXPECT_NEAR(PitchSegmentSimilarity(na.GetPitchSegments(), 1000, same.GetPitchSegments(), 1000), 1.0, 1e-6);
    // The fricative term accumulates in whole units, so only some counts reach exactly 1.
    EXPECT_GT(ComputeComparisonScore(na, same), 0.97);
    const double other = ComputeComparisonScore(na, nb);
    EXPECT_LT(other, 0.8);
    EXPECT_GE(other, 0.0);
}

// The learner's take is trimmed to its speech, found on 10 ms frames counted from the take's
// first sample, and the noise floor is measured on its first two frames: a take that starts
// later by whole frames of the same background scores exactly as the take itself. (Shifts within
// a frame move the frames against the speech, and the score with them.)
TEST(ComparisonScore, ATakeStartedLaterByWholeFramesScoresTheSame)
{
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    soundtest::TempDir dir;
    ASSERT_TRUE(soundtest::Run("espeak-ng -w " + dir.File("said.wav") + " \"Good morning, how are you today\""));
    WaveFile file;
    auto native = file.ReadWave(dir.File("said.wav"));
    ASSERT_NE(native, nullptr);
    // The takes below are written at 22050 Hz and a frame is counted as 220 samples, so speech at
    // another rate would break both.
    ASSERT_EQ(native->GetFormat().nSamplesPerSec, 22050u);
    SpeechAnalysis nativeAnalysis(native.get());
    const std::vector<int16_t> said = soundtest::Samples16(*native);

    // A room's steady hum: one frame of noise over and over, so that every frame of it is alike.
    constexpr size_t kFrame = 220;
    const std::vector<int16_t> hum = soundtest::Noise(250, kFrame);
    auto take = [&](size_t frames) {
        std::vector<int16_t> s;
        for (size_t f = 0; f < frames; ++f)
            s = soundtest::Concat(s, hum);
        s = soundtest::Concat(s, said);
        // The tail stays at 30 frames, so that the lead before the speech is the one thing that
        // differs between takes.
        for (size_t f = 0; f < 30; ++f)
            s = soundtest::Concat(s, hum);
        return soundtest::Wave16(s, 22050);
    };
    auto score = [&](size_t frames, LONG* start) {
        auto wave = take(frames);
        // Trimming comes before the analysis, because the analysis has to see the marks it sets.
        TrimToSpeech(*wave);
        *start = wave->GetStartMark();
        SpeechAnalysis learner(wave.get());
        return ComputeComparisonScore(nativeAnalysis, learner);
    };

    LONG start = 0;
    const double first = score(20, &start);
    // Guards the comparisons below, which would also hold if each take scored 0.
    EXPECT_GT(first, 0.5);
    for (size_t later : {1, 2, 5, 30}) {
        LONG shifted = 0;
        // Exact equality of doubles is meant: after a shift by whole frames the speech falls into
        // the same frames, so the same numbers are computed. One frame later moves the start mark
        // by 220 samples, 30 frames by 6600.
        EXPECT_EQ(score(20 + later, &shifted), first) << later << " frames later";
        EXPECT_EQ(shifted, start + static_cast<LONG>(later * kFrame)) << later << " frames later";
    }
}
