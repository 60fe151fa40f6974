/*
 * Runs SpeechAnalysis over short synthetic waves and checks its frames, pitch contour and feature
 * segments, and what it does with unusable input. Each test builds a wave, hands its pointer to
 * the constructor and reads the results through the getters. The wave is declared before the
 * analysis, so it outlives it. Analysers come from AnalyzerCache, which is shared across tests, so
 * a test that counts them has to clear it first.
 */
#include "sound/analysis/AnalyzerCache.h"
#include "sound/analysis/SpeechAnalysis.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

TEST(SpeechAnalysis, FramesOfA100MsWave)
{
    auto w = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 2200), 22050);
    SpeechAnalysis a(w.get());
    ASSERT_EQ(a.GetFrameStats().size(), 10u);
    ASSERT_EQ(a.GetFrames().size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_GT(a.GetFrameStats()[static_cast<size_t>(i)].energy, 0.0f) << i;
    EXPECT_EQ(a.GetFrameStats()[9].energy, 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.GetFrames()[static_cast<size_t>(i)].notAnalysed, 0) << i;
    // The flags fit a 477-sample buffer taken from each frame's start: 7 * 220 + 477 = 2017 lies
    // within the 2200 samples, 8 * 220 + 477 = 2237 does not.
    EXPECT_EQ(a.GetFrames()[8].notAnalysed, 1);
    EXPECT_EQ(a.GetFrames()[9].notAnalysed, 1);
    EXPECT_EQ(a.GetFrameLength(), 220);
}

TEST(SpeechAnalysis, AnalysersAreSharedPerFormat)
{
    AnalyzerCache::Clear();
    auto a = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 3000), 22050);
    auto b = soundtest::Wave16(soundtest::Sine(150, 8000, 22050, 4000), 22050);
    auto c = soundtest::Wave16(soundtest::Sine(150, 8000, 11025, 4000), 11025);
    SpeechAnalysis sa(a.get());
    SpeechAnalysis sb(b.get());
    // The two waves differ in pitch and length but share rate and sample size, so one analyser
    // serves both.
    EXPECT_EQ(AnalyzerCache::GetCount(), 1u);
    EXPECT_EQ(sa.GetAnalyzer(), sb.GetAnalyzer());
    SpeechAnalysis sc(c.get());
    EXPECT_EQ(AnalyzerCache::GetCount(), 2u);
    EXPECT_NE(sc.GetAnalyzer(), sa.GetAnalyzer());
}

TEST(SpeechAnalysis, EightBitWavesLeaveInTheFormTheyCame)
{
    for (int32_t state : {CWave::kUnsigned, CWave::kSigned}) {
        std::vector<BYTE> bytes(3000);
        // The same sine is centred on 128 in the unsigned form and on 0 in the signed form, where
        // negative values are stored as two's complement bytes.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] =
                static_cast<BYTE>((state == CWave::kUnsigned ? 128 : 0) + static_cast<int>(60 * std::sin(i * 0.05)));
        CWave w(MakePcmFormat(22050, 8), 3000, bytes.data());
        w.SetSignState(state);
        SpeechAnalysis a(&w);
        EXPECT_EQ(w.GetSignState(), state);
        // If the analysis converts the samples in place, it has to restore every byte exactly.
        EXPECT_EQ(std::memcmp(w.GetData(), bytes.data(), bytes.size()), 0);
        EXPECT_FALSE(a.GetFrames().empty());
    }
}

TEST(SpeechAnalysis, PitchContourCountsFromTheStartMark)
{
    auto w = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 22050), 22050);
    // The mark is at sample 660, the start of frame 3, so contour entries 0 to 2 lie before it and
    // stay 0.
    w->SetStartMark(3 * 220);
    SpeechAnalysis a(w.get());
    const auto contour = a.GetPitchContour(0, w->GetSampleCount() - 1);
    ASSERT_EQ(contour.size(), 22050u / 220 + 1);
    EXPECT_EQ(contour[0], 0);
    EXPECT_EQ(contour[1], 0);
    EXPECT_EQ(contour[2], 0);
    EXPECT_EQ(contour[20], 200);
}

TEST(SpeechAnalysis, FeaturesAreBuiltOnce)
{
    auto w = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 11025), 22050);
    SpeechAnalysis a(w.get());
    // Comparing addresses shows that a second call returns the stored object and does not build a
    // new one.
    const auto* first = &a.GetPitchSegments();
    EXPECT_EQ(first, &a.GetPitchSegments());
    EXPECT_EQ(&a.GetVowelSegments(), &a.GetVowelSegments());
    EXPECT_EQ(&a.GetFricativeSegments(), &a.GetFricativeSegments());
    EXPECT_EQ(a.GetSpectralPeaks(), a.GetSpectralPeaks());
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0].GetValue(), PitchSegment::kLevel);
}

TEST(SpeechAnalysis, NullShortAndEmptyWaves)
{
    try {
        SpeechAnalysis none(nullptr);
        // Reached only if the constructor accepts the null pointer.
        ADD_FAILURE() << "a null wave was analysed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SpeechAnalysis: no wave to analyse");
    }
    // Shorter than the analyser's buffer (477 samples at 22050 Hz): no frames, empty features.
    auto shortWave = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 476), 22050);
    SpeechAnalysis s(shortWave.get());
    EXPECT_TRUE(s.GetFrames().empty());
    EXPECT_TRUE(s.GetPitchSegments().empty());
    EXPECT_TRUE(s.GetVowelSegments().empty());
    // Without frames the pointer getters answer null, while the segment getters above still return
    // empty lists.
    EXPECT_EQ(s.GetSpectralPeaks(), nullptr);
    EXPECT_EQ(s.MakeHum(), nullptr);
    // No samples at all, and marks beyond the buffer.
    CWave empty;
    empty.SetFormat(MakePcmFormat(22050, 16));
    SpeechAnalysis e(&empty);
    EXPECT_TRUE(e.GetFrames().empty());
    auto lying = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 1000), 22050);
    // The wave now claims 100000 samples but holds 1000; the analysis must stop at the last one
    // held, index 999.
    lying->SetSampleCount(100000);
    lying->SetEndMark(99999);
    SpeechAnalysis l(lying.get());
    EXPECT_EQ(l.GetLastSample(), 999);
    // A rate the analyser refuses.
    auto fast = soundtest::Wave16(soundtest::Sine(200, 8000, 96000, 9600), 96000);
    SpeechAnalysis f(fast.get());
    EXPECT_TRUE(f.GetFrames().empty());
}
