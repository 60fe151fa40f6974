/*
 * Checks that SlowSoundStretcher lengthens a wave without changing its pitch, using synthetic
 * tones and noise at 22050 Hz. Stretch takes the wave, a list with one pitch per 10 ms frame,
 * where 0 means unvoiced, and a negative speed factor. The tests compare the length, samples and
 * marks of the result, and one runs SpeechAnalysis over it to measure the pitch again.
 */
#include "sound/SlowSoundStretcher.h"
#include "sound/analysis/SpeechAnalysis.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

TEST(SlowSound, HalfSpeedDoublesTheLengthAndKeepsThePitch)
{
    auto wave = soundtest::Wave16(soundtest::Sine(110, 9000, 22050, 22050), 22050);
    const std::vector<uint16_t> pitch(100, 110);
    SlowSoundStretcher s;
    auto slow = s.Stretch(*wave, pitch, -100);
    ASSERT_NE(slow, nullptr);
    // Factor -100 doubles 22050 samples to about 44100. The tolerance is there because the result
    // need not hit the exact double.
    EXPECT_NEAR(slow->GetSampleCount(), 44100, 600);
    EXPECT_GE(slow->GetSize(), slow->GetSampleCount() * 2);
    // The end mark is inclusive: it names the last sample, not the one after it.
    EXPECT_EQ(slow->GetEndMark(), slow->GetSampleCount() - 1);
    SpeechAnalysis a(slow.get());
    int voiced = 0;
    for (const FrameRecord& r : a.GetFrames()) {
        if (r.pitch == 0)
            continue;
        ++voiced;
        EXPECT_NEAR(r.pitch, 110, 4);
    }
    // Two seconds make about 200 frames. Without this count the loop would pass on a result with
    // no voiced frame at all.
    EXPECT_GT(voiced, 150);
}

// The usable factors run from -200 to -1, both included. Outside them the result is null, so
// callers must check it.
TEST(SlowSound, FactorsOutsideTheRangeMakeNothing)
{
    auto wave = soundtest::Wave16(soundtest::Sine(110, 9000, 22050, 2205), 22050);
    SlowSoundStretcher s;
    EXPECT_EQ(s.Stretch(*wave, {110}, 0), nullptr);
    EXPECT_EQ(s.Stretch(*wave, {110}, -201), nullptr);
    EXPECT_NE(s.Stretch(*wave, {110}, -200), nullptr);
    EXPECT_NE(s.Stretch(*wave, {110}, -1), nullptr);
}

TEST(SlowSound, EmptyOrShortPitchListsCopy)
{
    const auto samples = soundtest::Sine(110, 9000, 22050, 4410);
    auto wave = soundtest::Wave16(samples, 22050);
    SlowSoundStretcher s;
    auto copy = s.Stretch(*wave, {}, -100);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(soundtest::Samples16(*copy), samples);
    // The samples take 8820 bytes, yet the buffer has room for about twice that, as for a
    // stretched result.
    EXPECT_GE(copy->GetSize(), 4410 * 4 - 2);
    // Two frames of pitch: the rest of the wave is copied unchanged at the end.
    auto part = s.Stretch(*wave, {110, 110}, -100);
    const auto out = soundtest::Samples16(*part);
    // Being longer shows that the two voiced frames were stretched. It also keeps the step back
    // from the end below inside the vector.
    ASSERT_GT(out.size(), samples.size());
    const size_t tail = samples.size() - 440;
    EXPECT_TRUE(std::equal(samples.end() - static_cast<ptrdiff_t>(tail), samples.end(),
                           out.end() - static_cast<ptrdiff_t>(tail)));
}

TEST(SlowSound, UnvoicedFramesRepeatWithTheSameSeed)
{
    auto wave = soundtest::Wave16(soundtest::Noise(5000, 11025), 22050);
    const std::vector<uint16_t> pitch(50, 0);
    SlowSoundStretcher a, b;
    // Unvoiced frames are filled with the help of random numbers, so two stretchers agree only
    // when given the same seed.
    a.SetSeed(42);
    b.SetSeed(42);
    auto x = a.Stretch(*wave, pitch, -60);
    auto y = b.Stretch(*wave, pitch, -60);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(soundtest::Samples16(*x), soundtest::Samples16(*y));
    EXPECT_GT(x->GetSampleCount(), 11025);
}

TEST(SlowSound, EightBitUnsignedSamplesBlendAsUnsigned)
{
    std::vector<BYTE> bytes(4410);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(128 + 100 * std::sin(2 * M_PI * 110 * i / 22050.0));
    CWave w(MakePcmFormat(22050, 8), 4410, bytes.data());
    // The sign state decides how bytes are blended. Read as signed, 127 and 129 would be 127 and
    // -127 and average to 0 instead of 128.
    w.SetSignState(CWave::kUnsigned);
    SlowSoundStretcher s;
    auto slow = s.Stretch(w, std::vector<uint16_t>(20, 110), -100);
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->GetSignState(), CWave::kUnsigned);
    int lo = 255, hi = 0;
    for (LONG i = 0; i < slow->GetSampleCount(); ++i) {
        lo = std::min<int>(lo, slow->GetData()[i]);
        hi = std::max<int>(hi, slow->GetData()[i]);
    }
    // The input swings between 28 and 228, so a correct blend stays near these limits, while a
    // sign mix-up would throw values towards 0 or 255.
    EXPECT_GE(lo, 20);
    EXPECT_LE(hi, 235);
}
