/*
 * Checks the tone generator and the sounds that SpeechAnalysis makes again from a wave. Each test
 * synthesizes or analyses a short sound, unpacks it with Samples16, and then measures loudness
 * with Peak and period with Upcrossings over chosen sample windows. Synthesized sound is at 44100
 * Hz with 441 samples per entry, while the analysed input is at 22050 Hz with frames of 220
 * samples, so the windows must be counted at the rate of the wave they index.
 */
#include "sound/WaveFile.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/analysis/ToneGenerator.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The range is half open and is not checked against the vector, so `to` may be at most s.size();
// an empty range gives 0. Widening to int before abs lets -32768 count as 32768.
int Peak(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int m = 0;
    for (size_t i = from; i < to; ++i)
        m = std::max(m, std::abs(static_cast<int>(s[i])));
    return m;
}

// Samples between successive upward crossings of zero.
std::vector<size_t> Upcrossings(const std::vector<int16_t>& s, size_t from, size_t to)
{
    // Holds the index of the first sample at or above zero after a negative one; callers subtract
    // neighbours to get a period.
    std::vector<size_t> at;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            at.push_back(i);
    return at;
}

}  // namespace

TEST(ToneGenerator, TwoEntriesRampUpAndDown)
{
    auto w = SynthesizeTones({{200, 10000}, {200, 10000}});
    ASSERT_NE(w, nullptr);
    // Two entries of 441 samples, 10 ms each; the end mark is the index of the last sample, 881.
    EXPECT_EQ(w->GetSampleCount(), 882);
    EXPECT_EQ(w->GetEndMark(), 881);
    EXPECT_EQ(w->GetFormat().nSamplesPerSec, 44100u);
    EXPECT_EQ(w->GetSignState(), CWave::kSigned);
    const auto s = soundtest::Samples16(*w);
    EXPECT_LE(Peak(s, 0, 882), 10000);
    EXPECT_LT(Peak(s, 0, 60), 3000);     // ramping up
    EXPECT_GT(Peak(s, 300, 520), 9500);  // full amplitude
    EXPECT_LT(Peak(s, 840, 882), 1200);  // ramping down to the silent end
    // At constant amplitude the triangle repeats every 220 samples.
    auto steady = SynthesizeTones({{200, 10000}, {200, 10000}, {200, 10000}, {200, 10000}});
    const auto t = soundtest::Samples16(*steady);
    // Entries 1 and 2 of the four, clear of the ramps at both ends. The 882 samples hold about
    // four periods of 220, so three crossings are a modest demand.
    const auto up = Upcrossings(t, 441, 1323);
    ASSERT_GE(up.size(), 3u);
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_NEAR(static_cast<double>(up[i] - up[i - 1]), 220.0, 2.0);
}

TEST(ToneGenerator, PeriodsAndSilence)
{
    auto w = SynthesizeTones({{441, 20000}, {441, 20000}, {441, 20000}});
    const auto s = soundtest::Samples16(*w);
    const auto up = Upcrossings(s, 0, s.size());
    ASSERT_GE(up.size(), 5u);
    // 44100 / 441 is 100 samples a period. The check on the count above keeps up[3] in range.
    EXPECT_NEAR(static_cast<double>(up[3] - up[2]), 100.0, 1.0);

    // Pitch 0 makes its entry silent whatever its amplitude: samples 441 to 881 here.
    auto gap = SynthesizeTones({{150, 8000}, {0, 8000}, {150, 8000}});
    const auto g = soundtest::Samples16(*gap);
    for (size_t i = 441; i < 882; ++i)
        ASSERT_EQ(g[i], 0) << i;
    EXPECT_LT(Peak(g, 882, 900), 1000);  // the ramp starts again from 0

    // With no entries, no pitches or zero loudness, the result is null rather than an empty wave.
    EXPECT_EQ(SynthesizeTones({}), nullptr);
    EXPECT_EQ(MakeTone({}, 0.85), nullptr);
    EXPECT_EQ(MakeTone({200, 200}, 0.0), nullptr);
}

TEST(ToneGenerator, SamplesStayWithinTheAmplitudeAtHighPitch)
{
    // At 5000 Hz a period is only 8.82 samples, so slopes are steep, and at 32767 the least
    // overshoot would wrap a 16-bit sample. The third entry has to keep to its own lower limit
    // from sample 882.
    auto w = SynthesizeTones({{5000, 32767}, {5000, 32767}, {9000, 30000}});
    const auto s = soundtest::Samples16(*w);
    EXPECT_LE(Peak(s, 0, s.size()), 32767);
    EXPECT_LE(Peak(s, 882, s.size()), 30000);
}

TEST(Resynthesis, HumFollowsThePitch)
{
    auto wave = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 11025), 22050);
    SpeechAnalysis a(wave.get());
    auto hum = a.MakeHum();
    ASSERT_NE(hum, nullptr);
    const auto s = soundtest::Samples16(*hum);
    // 11025 / 220 is 50 whole frames, and one more is added: 51 * 441 = 22491 samples.
    EXPECT_EQ(s.size(), (11025u / 220 + 1) * 441);
    // 27851 is 0.85 of 32767, rounded down.
    EXPECT_LE(Peak(s, 0, s.size()), 27851);
    EXPECT_GT(Peak(s, 0, s.size()), 27000);
    const auto up = Upcrossings(s, 4410, 8820);
    ASSERT_GE(up.size(), 3u);
    EXPECT_NEAR(static_cast<double>(up[2] - up[1]), 220.0, 2.0);
}

TEST(Resynthesis, FricativeCopyKeepsOnlyHiss)
{
    // A tone, then loud noise, then a tone: only the noise is kept, amplified.
    auto samples =
        soundtest::Concat(soundtest::Sine(200, 8000, 22050, 4400),
                          soundtest::Concat(soundtest::Noise(6000, 4400), soundtest::Sine(200, 8000, 22050, 4400)));
    auto wave = soundtest::Wave16(samples, 22050);
    SpeechAnalysis a(wave.get());
    auto copy = a.MakeFricativeCopy(*wave);
    ASSERT_NE(copy, nullptr);
    const auto s = soundtest::Samples16(*copy);
    // The noise lies at samples 4400 to 8799. The two later windows stay 200 samples clear of its
    // edges, where frames may mix tone and noise.
    EXPECT_EQ(Peak(s, 0, 4400), 0);
    EXPECT_EQ(Peak(s, 9000, 13000), 0);
    EXPECT_GT(Peak(s, 4600, 8600), 12000);
    // At 22050 Hz the fade is 22 samples: the first sample of the first noise frame is faded.
    const size_t first = 20 * 220;
    // The gain is 2.5 and the first fade step 1/22, so an input of 4400 may come out as 500 at
    // most; the 1 added allows for rounding.
    EXPECT_LE(std::abs(s[first]), std::abs(static_cast<int>(samples[first] * 2.5 / 22)) + 1);

    auto tone = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 4400), 22050);
    SpeechAnalysis t(tone.get());
    auto silent = t.MakeFricativeCopy(*tone);
    // Input without hiss still gives a wave, filled with zeros, not null.
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(Peak(soundtest::Samples16(*silent), 0, 4400), 0);
}

TEST(Resynthesis, TrackSoundSumsAreClipped)
{
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    soundtest::TempDir dir;
    ASSERT_TRUE(soundtest::Run("espeak-ng -w " + dir.File("a.wav") + " \"a long vowel, ooo and eee\""));
    WaveFile file;
    auto w = file.ReadWave(dir.File("a.wav"));
    ASSERT_NE(w, nullptr);
    SpeechAnalysis a(w.get());
    ASSERT_NE(a.GetSpectralPeaks(), nullptr);
    // Without tracks there would be nothing to sound, and the checks below would say little about
    // the sums.
    ASSERT_FALSE(a.GetSpectralPeaks()->tracks.empty());
    auto chord = a.MakeTrackSound();
    ASSERT_NE(chord, nullptr);
    // The integer division drops a partial last frame; unlike the hum, no frame is added.
    EXPECT_EQ(chord->GetSampleCount(), a.GetSampleCount() / 220 * 441);
    EXPECT_GT(Peak(soundtest::Samples16(*chord), 0, static_cast<size_t>(chord->GetSampleCount())), 5000);
}
