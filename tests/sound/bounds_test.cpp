/*
 * Runs the speech bounds detector over synthetic waves and checks the start and end marks it
 * leaves. Several cases spell the loudness out as a pattern string, which Frames turns into
 * samples, so the expected marks fall on multiples of 220. Where no speech is found, the marks
 * must still span the whole wave.
 */
#include "sound/analysis/SpeechBounds.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Frames of 220 samples: 'q' quiet noise, 'L' a loud tone, 'f' weak hiss with many crossings.
std::vector<int16_t> Frames(const std::string& pattern)
{
    std::vector<int16_t> s;
    // The seed grows before each use, so no two noise frames of a pattern share one.
    unsigned seed = 1;
    for (char c : pattern) {
        std::vector<int16_t> f;
        if (c == 'L')
            f = soundtest::Sine(200, 10000, 22050, 220);
        else if (c == 'f')
            f = soundtest::Noise(380, 220, ++seed);
        else
            f = soundtest::Noise(150, 220, ++seed);
        s.insert(s.end(), f.begin(), f.end());
    }
    return s;
}

}  // namespace

TEST(SpeechBounds, FrameLengths)
{
    SpeechBoundsDetector d;
    auto w16 = soundtest::Wave16(std::vector<int16_t>(2205), 22050);
    d.Begin(*w16);
    // A hundredth of a second with the fraction dropped: 22050 / 100 = 220.5 gives 220.
    EXPECT_EQ(d.GetFrameLength(), 220);
    CWave w8(MakePcmFormat(11025, 8), 1000, std::vector<BYTE>(1000, 128).data());
    w8.SetSignState(CWave::kUnsigned);
    d.Begin(w8);
    EXPECT_EQ(d.GetFrameLength(), 110);
}

TEST(SpeechBounds, SixLoudFramesAreSpeechFiveAreNot)
{
    auto five = soundtest::Wave16(Frames("qqqqLLLLLqqqqqq"), 22050);
    SpeechBoundsDetector d;
    EXPECT_FALSE(d.Detect(*five));
    EXPECT_EQ(five->GetStartMark(), 0);
    EXPECT_EQ(five->GetEndMark(), five->GetSampleCount() - 1);

    auto six = soundtest::Wave16(Frames("qqqqLLLLLLqqqqqqLLLLLLLqqq"), 22050);
    ASSERT_TRUE(d.Detect(*six));
    EXPECT_EQ(six->GetStartMark(), 4 * 220);
    // The last loud frame is number 22, so the end is its last sample, 5059; the six quiet frames
    // between the runs stay inside.
    EXPECT_EQ(six->GetEndMark(), 23 * 220 - 1);
}

TEST(SpeechBounds, FricativeNoiseBeforeTheRunMovesTheStart)
{
    auto three = soundtest::Wave16(Frames("qqqqqfffLLLLLLLLqqqq"), 22050);
    SpeechBoundsDetector d;
    ASSERT_TRUE(d.Detect(*three));
    EXPECT_EQ(three->GetStartMark(), 5 * 220);
    auto two = soundtest::Wave16(Frames("qqqqqqffLLLLLLLLqqqq"), 22050);
    ASSERT_TRUE(d.Detect(*two));
    // Two hiss frames are too few, so the start stays at the first loud frame, 8 * 220 = 1760.
    EXPECT_EQ(two->GetStartMark(), 8 * 220);
}

TEST(SpeechBounds, LoudFromStartToEnd)
{
    auto w = soundtest::Wave16(soundtest::Sine(200, 10000, 22050, 2205), 22050);
    TrimToSpeech(*w);
    EXPECT_EQ(w->GetStartMark(), 0);
    // 2205 samples make ten whole frames; the five left over stay outside the end mark.
    EXPECT_EQ(w->GetEndMark(), 2199);
}

TEST(SpeechBounds, ShortAndEmptyWavesAreLeftAlone)
{
    auto tiny = soundtest::Wave16(soundtest::Sine(200, 10000, 22050, 300), 22050);
    TrimToSpeech(*tiny);
    EXPECT_EQ(tiny->GetEndMark(), 299);
    CWave empty;
    empty.SetFormat(MakePcmFormat(22050, 16));
    TrimToSpeech(empty);
    EXPECT_EQ(empty.GetStartMark(), 0);
    // A sample count beyond the buffer is not believed.
    auto lying = soundtest::Wave16(soundtest::Sine(200, 10000, 22050, 500), 22050);
    lying->SetSampleCount(50000);
    SpeechBoundsDetector d;
    EXPECT_FALSE(d.Detect(*lying));
    // No rate at all.
    CWave silent(WAVEFORMATEX{}, 100, std::vector<BYTE>(100, 0).data());
    TrimToSpeech(silent);
}

TEST(SpeechBounds, EightBitUnsignedRecording)
{
    const auto s = Frames("qqqqLLLLLLLLqqqq");
    std::vector<BYTE> bytes(s.size());
    // Division truncates toward zero: 10000 / 256 = 39 gives 167, and anything under 256 in size
    // gives the midpoint 128.
    for (size_t i = 0; i < s.size(); ++i)
        bytes[i] = static_cast<BYTE>(128 + s[i] / 256);
    CWave w(MakePcmFormat(22050, 8), static_cast<LONG>(bytes.size()), bytes.data());
    w.SetSignState(CWave::kUnsigned);
    ASSERT_TRUE(SpeechBoundsDetector().Detect(w));
    EXPECT_EQ(w.GetStartMark(), 4 * 220);
    EXPECT_EQ(w.GetSignState(), CWave::kUnsigned);
    // The wave must come back with the sign state and first byte it went in with.
    EXPECT_EQ(w.GetData()[0], bytes[0]);
}
