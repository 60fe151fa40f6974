/*
 * Checks how analysis frames and wave samples become the columns of the graphs, without any
 * window. A series is loaded from an analysis or a wave, gives one value per cell, and is then
 * resampled to a pixel width and scaled to a height. Small hand-made inputs pin down the rounding,
 * averaging, limits and empty cases, and linked series share one maximum. The vowel series goes
 * the same way with colour records in place of integers. The last test runs real synthesised
 * speech through the whole path.
 */
#include "sound/WaveFile.h"
#include "sound/analysis/SpeechAnalysis.h"
#include "sound/graphs/ColorSeries.h"
#include "sound/graphs/GraphSeries.h"

#include "SoundTestUtil.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A series over a fixed row of values, for the resampling rules.
class FixedSeries : public GraphSeries {
public:
    explicit FixedSeries(std::vector<int> v) : mValues(std::move(v)) {}
    int GetRowCount() const override { return 1; }
    int GetColumnCount() const override { return static_cast<int>(mValues.size()); }
    bool HasData() const override { return !mValues.empty(); }
    void Reset() override { mValues.clear(); }
    // Does not check the column, so a caller must stay below GetColumnCount.
    int GetValue(int c, int) const override { return mValues[static_cast<size_t>(c)]; }

private:
    std::vector<int> mValues;
};

// An analysis of a wave whose frame records the test then sets by hand.
struct Analysed {
    // Has to stand before analysis: members are initialised in the order they are declared, and
    // the analysis is built from this wave.
    std::unique_ptr<CWave> wave = soundtest::Wave16(soundtest::Sine(200, 8000, 22050, 2200), 22050);
    SpeechAnalysis analysis{wave.get()};
    // Gives write access to the analysis's own frames. The tests change them before they call
    // Load.
    std::vector<FrameRecord>& Frames() { return const_cast<std::vector<FrameRecord>&>(analysis.GetFrames()); }
};

}  // namespace

// Pitch counts from 60, so 200 gives 140, 61 gives 1, and an unvoiced 0 stays 0 instead of turning
// negative. Intensity is the level less 42 without its fraction: 55.5 gives 13. Crossings count as
// fricative only in a loud enough frame: 90 give 0 at level 49.9, while 200 are kept at level
// 50.0.
TEST(GraphSeries, CellValuesOfTheFrameSeries)
{
    Analysed a;
    auto& f = a.Frames();
    ASSERT_GE(f.size(), 6u);
    struct Case {
        int16_t pitch;
        float level;
        uint8_t crossings;
        int pitchValue, intensity, fricative;
    } cases[] = {
        {60, 55.5f, 50, 0, 13, 50}, {200, 42.9f, 49, 140, 0, 0}, {61, 49.9f, 90, 1, 7, 0}, {0, 50.0f, 200, 0, 8, 200}};
    for (size_t i = 0; i < 4; ++i) {
        f[i].pitch = cases[i].pitch;
        f[i].level = cases[i].level;
        f[i].zeroCrossings = cases[i].crossings;
    }
    PitchSeries p;
    IntensitySeries in;
    FricativeSeries fr;
    for (GraphSeries* s : std::initializer_list<GraphSeries*>{&p, &in, &fr})
        s->Load({&a.analysis, nullptr});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.GetValue(i, 0), cases[i].pitchValue) << i;
        EXPECT_EQ(in.GetValue(i, 0), cases[i].intensity) << i;
        EXPECT_EQ(fr.GetValue(i, 0), cases[i].fricative) << i;
    }
    EXPECT_EQ(p.GetValue(100, 0), 0);
    EXPECT_EQ(p.GetColumnCount(), static_cast<int>(f.size()));
    p.Reset();
    EXPECT_FALSE(p.HasData());
    EXPECT_EQ(p.GetMaxValue(), 0);
}

TEST(GraphSeries, ColumnsSpreadAndAverage)
{
    std::vector<int> values(100);
    for (int i = 0; i < 100; ++i)
        values[static_cast<size_t>(i)] = i;
    FixedSeries s(values);
    std::vector<int> px;
    // With a maximum and a height of 99 the values stay unscaled, so only the spreading shows. The
    // expected columns agree with x * 99 / 299 rounded down: pixel 3 gives 0.99 and so column 0,
    // pixel 4 gives 1.32 and so column 1.
    ASSERT_TRUE(s.ResampleColumns(px, 300, 99, 99));
    ASSERT_EQ(px.size(), 300u);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[3], 0);
    EXPECT_EQ(px[4], 1);
    EXPECT_EQ(px[6], 1);
    EXPECT_EQ(px[7], 2);

    std::vector<int> many(900);
    for (int i = 0; i < 900; ++i)
        many[static_cast<size_t>(i)] = 3 * i;
    FixedSeries m(many);
    // Shrinking averages the columns that fall on a pixel. Pixel 0 has column 0 alone, pixel 1 has
    // columns 1 and 2 with (3 + 6) / 2 = 4 in whole numbers, and pixel 2 has columns 3 to 5 with
    // 36 / 3 = 12.
    ASSERT_TRUE(m.ResampleColumns(px, 300, 2697, 2697));
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], (3 + 6) / 2);
    EXPECT_EQ(px[2], (9 + 12 + 15) / 3);

    FixedSeries zeros(std::vector<int>(10, 0));
    // The maximum is 0 here, and the result must be a row of zeros, not a division by it.
    ASSERT_TRUE(zeros.ComputeColumns(px, 50, 40));
    EXPECT_EQ(px, std::vector<int>(50, 0));
    FixedSeries none({});
    // Without data the call fails and also clears px, which still held the 50 values from above.
    EXPECT_FALSE(none.ComputeColumns(px, 50, 40));
    EXPECT_TRUE(px.empty());
}

TEST(GraphSeries, MaximaAndScaleGroups)
{
    FixedSeries a({3, -9, 4});
    FixedSeries b({20, 1});
    // The maximum goes by magnitude, so -9 beats 4.
    EXPECT_EQ(a.GetMaxValue(), 9);
    EXPECT_EQ(a.GetGroupMax(), 9);
    // One call links both ways: each of the two then reports the 20 of b.
    a.Link(b);
    EXPECT_EQ(a.GetGroupMax(), 20);
    EXPECT_EQ(b.GetGroupMax(), 20);
    {
        FixedSeries c({50});
        c.Link(a);
        EXPECT_EQ(a.GetGroupMax(), 50);
    }
    EXPECT_EQ(a.GetGroupMax(), 20);  // a deleted series leaves its groups
    std::vector<std::vector<int>> grid;
    // Height and group maximum are both 20, so the values pass unscaled, and the grid keeps the
    // sign that the maximum drops.
    ASSERT_TRUE(a.ComputeGrid(3, 1, 20, grid));
    EXPECT_EQ(grid[0][1], -9);
}

TEST(GraphSeries, FricativeScaleIsFixed)
{
    Analysed a;
    for (auto& f : a.Frames()) {
        f.level = 60.0f;
        f.zeroCrossings = 80;
    }
    FricativeSeries s;
    s.Load({&a.analysis, nullptr});
    std::vector<int> px;
    ASSERT_TRUE(s.ComputeColumns(px, 10, 100));
    // Every frame has 80 crossings, so scaling to the series' own maximum would give the full 100.
    // The expected 50 fits a fixed full scale of 160.
    EXPECT_EQ(px[0], 50);
}

TEST(EnvelopeSeries, BlocksOfTheMarkedRange)
{
    std::vector<int16_t> s(400);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>((i % 2 ? -1 : 1) * static_cast<int>(i));
    auto w = soundtest::Wave16(s, 22050);
    EnvelopeSeries e;
    e.Load({nullptr, w.get()});
    ASSERT_EQ(e.GetColumnCount(), 400);
    EXPECT_EQ(e.GetValue(399, 0), 399);
    EXPECT_EQ(e.GetMaxValue(), 399);

    std::vector<int16_t> big(2500, 0);
    big[1997] = 1000;   // in the second-to-last block: the last block lies past the last pixel
    big[1999] = 1000;   // last sample looked at
    big[2000] = 30000;  // never looked at
    auto wb = soundtest::Wave16(big, 22050);
    e.Load({nullptr, wb.get()});
    ASSERT_EQ(e.GetColumnCount(), 1000);
    EXPECT_EQ(e.GetValue(999, 0), 1000);
    EXPECT_EQ(e.GetMaxValue(), 1000);
    std::vector<int> px;
    ASSERT_TRUE(e.ComputeColumns(px, 1000, 100));
    EXPECT_EQ(px[999], 100);  // drawn against two thirds of the maximum, limited to the scale

    auto silent = soundtest::Wave16(std::vector<int16_t>(50, 0), 22050);
    e.Load({nullptr, silent.get()});
    // Silence reports 1 instead of 0, so that scaling by the maximum stays defined.
    EXPECT_EQ(e.GetMaxValue(), 1);
}

TEST(VowelSeries, PaletteAndGreyFrames)
{
    Analysed a;
    VowelSeries v;
    v.Load({&a.analysis, nullptr});
    const auto& pal = v.GetPalette();
    ASSERT_EQ(pal.size(), 60u);
    EXPECT_EQ(pal[0], (ColorRecord{0, 0, 65535, INT_MAX}));
    EXPECT_EQ(pal[17].green, 65535);
    EXPECT_EQ(pal[36], (ColorRecord{65535, 0, 0, INT_MAX}));
    EXPECT_EQ(pal[59].red, 65535);
    // Frames outside the tracks' range are grey.
    EXPECT_EQ(v.GetColor(1000, 0), kGreyRecord);
    std::vector<int> ints;
    // A colour series has no integer columns, so this form reports failure even though data is
    // loaded.
    EXPECT_FALSE(v.ComputeColumns(ints, 20, 100));

    // Silence has no peak tracks: every frame is grey, every height 0, and nothing divides by 0.
    auto quiet = soundtest::Wave16(std::vector<int16_t>(2200, 0), 22050);
    SpeechAnalysis s(quiet.get());
    VowelSeries q;
    q.Load({&s, nullptr});
    EXPECT_EQ(q.GetColor(3, 0), kGreyRecord);
    std::vector<ColorRecord> px;
    ASSERT_TRUE(q.ComputeColumns(px, 20, ColorRecord{65535, 65535, 65535, 100}));
    for (const ColorRecord& c : px)
        EXPECT_EQ(c.height, 0);
}

TEST(VowelSeries, SmoothingWindowShrinksAtTheEnd)
{
    std::vector<ColorRecord> r = {{0, 0, 0, 0}, {300, 0, 0, 3}, {600, 0, 0, 6}};
    // Each record becomes the average of itself and the next one as it was before smoothing: (0 +
    // 300) / 2 = 150 and (300 + 600) / 2 = 450. The last has no successor and keeps its 600.
    SmoothColumns(r, 2);
    EXPECT_EQ(r[0].red, 150);
    EXPECT_EQ(r[1].red, 450);
    EXPECT_EQ(r[2].red, 600);
    std::vector<ColorRecord> shortList = {{1, 1, 1, 1}};
    SmoothColumns(shortList, 2);
    EXPECT_EQ(shortList[0].red, 1);
}

TEST(VowelSeries, SpeechHasColouredFrames)
{
    // The speech comes from an outside program, so a machine without it skips the test instead of
    // failing.
    if (!soundtest::HaveTool("espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    soundtest::TempDir dir;
    ASSERT_TRUE(soundtest::Run("espeak-ng -w " + dir.File("a.wav") + " \"a long vowel, ooo and eee\""));
    WaveFile file;
    auto w = file.ReadWave(dir.File("a.wav"));
    ASSERT_NE(w, nullptr);
    SpeechAnalysis a(w.get());
    VowelSeries v;
    v.Load({&a, nullptr});
    const ColorRecord top = v.GetMaxRecord();
    EXPECT_GT(top.height, 0);
    std::vector<ColorRecord> px;
    ASSERT_TRUE(v.ComputeColumns(px, 200, ColorRecord{65535, 65535, 65535, 80}));
    int coloured = 0;
    for (const ColorRecord& c : px) {
        EXPECT_LE(c.height, 80);
        coloured += c.height > 0;
    }
    // A loose lower bound out of 200 columns, since the exact number depends on the synthesised
    // voice.
    EXPECT_GT(coloured, 20);
}
