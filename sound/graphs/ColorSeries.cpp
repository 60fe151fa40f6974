/*
 * Colour counterpart of the integer graph series: it finds the maximum record of a series or
 * group, resamples frame colours to pixel columns, and builds the vowel colours from spectral
 * peaks. VowelSeries::Load fills one record per frame that the peak tracks span, and GetColor
 * serves them to the base class by column. GetMaxRecord caches its result behind mMaxValid, so
 * code that changes the colours must clear that flag, as Load and Reset do. ComputeColumns joins
 * the parts by passing the group's maximum to ResampleColumns.
 */
#include "sound/graphs/ColorSeries.h"

#include "sound/analysis/SpeechAnalysis.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool ColorSeries::ComputeGrid(int, int, int, std::vector<std::vector<int>>&) { return false; }

bool ColorSeries::ComputeColumns(std::vector<int>& target, int, int)
{
    target.clear();
    return false;
}

bool ColorSeries::ResampleGrid(std::vector<std::vector<int>>& target, int, int, int, int)
{
    target.clear();
    return false;
}

// Scans row 0 of every column and keeps the record with the greatest height; on a tie the earlier
// column wins. The result is cached, but without data a zero record is returned and nothing is
// cached, so a later load is still scanned.
ColorRecord ColorSeries::GetMaxRecord()
{
    if (!HasData())
        return ColorRecord{};
    if (mMaxValid)
        return mMaxRecord;
    ColorRecord best;
    bool found = false;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const ColorRecord r = GetColor(c, 0);
        if (!found || r.height > best.height) {
            best = r;
            found = true;
        }
    }
    mMaxRecord = best;
    mMaxValid = true;
    return best;
}

// A group of at most one member falls back to this series' own maximum. Members that are not
// colour series are skipped, and if none is left the result is a zero record, which makes
// ResampleColumns scale all heights to 0.
ColorRecord ColorSeries::GetGroupMaxRecord()
{
    if (mGroup.size() <= 1)
        return GetMaxRecord();
    ColorRecord best;
    bool found = false;
    for (GraphSeries* s : mGroup) {
        auto* c = dynamic_cast<ColorSeries*>(s);
        if (!c)
            continue;
        const ColorRecord r = c->GetMaxRecord();
        if (!found || r.red + r.green + r.blue > best.red + best.green + best.blue) {
            best = r;
            found = true;
        }
    }
    return best;
}

bool ColorSeries::ComputeColumns(std::vector<ColorRecord>& target, int width, const ColorRecord& scale)
{
    return ResampleColumns(target, width, scale, GetGroupMaxRecord());
}

// Averages source columns into pixels, or repeats a column over several pixels when the target is
// wider. With 3 columns and width 10 the step is 3.33, so column 0 fills pixels 0 to 3, column 1
// pixels 4 to 6 and column 2 pixels 7 to 9.
bool ColorSeries::ResampleColumns(std::vector<ColorRecord>& target, int width, const ColorRecord& scale,
                                  const ColorRecord& maximum) const
{
    if (!HasData()) {
        target.clear();
        return false;
    }
    const int n = GetColumnCount();
    target.resize(static_cast<size_t>(std::max(width, 0)));
    const float step = static_cast<float>(width) / static_cast<float>(n);
    // With no peak anywhere every height is 0 rather than a division by zero.
    const double heightScale = maximum.height > 0 ? static_cast<double>(scale.height) / maximum.height : 0.0;
    int j = 0;
    // The sums are 64-bit because about 32,800 columns of 65535 would already overflow 32 bits.
    int64_t r = 0, g = 0, b = 0, h = 0;
    int count = 0;
    for (int i = 0; i < n && j < width; ++i) {
        const ColorRecord c = GetColor(i, 0);
        r += c.red;
        g += c.green;
        b += c.blue;
        h += c.height;
        ++count;
        const int e = static_cast<int>(static_cast<float>(i + 1) * step);
        // This column ends in a pixel that is already written, so its sums are kept and averaged
        // into the next pixel.
        if (e < j)
            continue;
        ColorRecord out;
        out.red = static_cast<int32_t>(r / count);
        out.green = static_cast<int32_t>(g / count);
        out.blue = static_cast<int32_t>(b / count);
        // With a scale height of 100 and a maximum of 400, two columns of heights 300 and 100 give
        // 400 * 0.25 / 2 = 50.
        out.height = static_cast<int32_t>(static_cast<double>(h) * heightScale / count);
        for (int x = j; x <= e && x < width; ++x)
            target[static_cast<size_t>(x)] = out;
        j = e + 1;
        r = g = b = h = 0;
        count = 0;
    }
    return true;
}

VowelSeries::~VowelSeries() = default;

int VowelSeries::GetColumnCount() const { return mSource ? static_cast<int>(mSource->GetFrames().size()) : 0; }

bool VowelSeries::HasData() const { return mSource && !mSource->GetFrames().empty(); }

void VowelSeries::Reset()
{
    mSource = nullptr;
    mMaxValid = false;
    mColors.clear();
}

// The palette size follows the first frame with a spectrum, and a palette of that size is kept.
// For 10 bins d is 6 and u is 2: bins 0 and 1 run from blue towards green, bins 2 to 5 from green
// towards red, and bins 6 to 9 stay red.
void VowelSeries::BuildPalette()
{
    int n = 0;
    if (mSource)
        for (const FrameRecord& f : mSource->GetFrames())
            if (!f.spectrum.empty()) {
                n = static_cast<int>(f.spectrum.size());
                break;
            }
    if (n == static_cast<int>(mPalette.size()) && n > 0)
        return;
    const int d = static_cast<int>(std::floor(n * 0.6));
    const int u = static_cast<int>(std::floor(d * 0.52) - 1);
    const ColorRecord blue{0, 0, 65535, INT_MAX}, green{0, 65535, 0, INT_MAX}, red{65535, 0, 0, INT_MAX};
    auto blend = [](const ColorRecord& a, const ColorRecord& b, int k, int m) {
        return ColorRecord{((m - k) * a.red + k * b.red) / m, ((m - k) * a.green + k * b.green) / m,
                           ((m - k) * a.blue + k * b.blue) / m, INT_MAX};
    };
    mPalette.assign(static_cast<size_t>(n), red);
    for (int k = 0; k < u && k < n; ++k)
        mPalette[static_cast<size_t>(k)] = blend(blue, green, k, u);
    for (int k = std::max(u, 0); k < d && k < n; ++k)
        mPalette[static_cast<size_t>(k)] = blend(green, red, k - std::max(u, 0), d - std::max(u, 0));
}

void VowelSeries::Load(const GraphSource& source)
{
    mSource = source.analysis;
    mMaxValid = false;
    mColors.clear();
    // Unless peak tracks are found below, the -1 stays and GetColor answers grey for every column.
    mFirstFrame = mLastFrame = -1;
    BuildPalette();
    const PeakTrackSet* set = mSource ? mSource->GetSpectralPeaks() : nullptr;
    if (!set || set->tracks.empty())
        return;
    mFirstFrame = set->GetFirstFrame();
    mLastFrame = set->GetLastFrame();
    const int frames = set->GetFrameCount();
    mColors.resize(static_cast<size_t>(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        const auto peaks = set->GetPeaksAtFrame(mFirstFrame + i);
        float total = 0.0f;
        for (const SpectralPeak& p : peaks)
            total += p.amplitude;
        // A frame without peak weight becomes grey, which also avoids dividing by zero in the
        // colour shares.
        if (total <= 0.0f) {
            mColors[static_cast<size_t>(i)] = kGreyRecord;
            continue;
        }
        ColorRecord c;
        c.height = static_cast<int32_t>(std::floor(total + 0.5f));
        // Each peak adds its bin's colour by its share of the total. Amplitude 3 on a blue bin and
        // 1 on a red bin give blue 49151, red 16383 and height 4. A peak outside the palette adds
        // no colour but still counts in the total.
        for (const SpectralPeak& p : peaks) {
            if (p.bin < 0 || static_cast<size_t>(p.bin) >= mPalette.size())
                continue;
            const ColorRecord& pal = mPalette[static_cast<size_t>(p.bin)];
            c.red = static_cast<int32_t>(c.red + pal.red * p.amplitude / total);
            c.green = static_cast<int32_t>(c.green + pal.green * p.amplitude / total);
            c.blue = static_cast<int32_t>(c.blue + pal.blue * p.amplitude / total);
        }
        mColors[static_cast<size_t>(i)] = c;
    }
}

ColorRecord VowelSeries::GetColor(int column, int) const
{
    if (mFirstFrame < 0 || column < mFirstFrame || column > mLastFrame)
        return kGreyRecord;
    const size_t i = static_cast<size_t>(column - mFirstFrame);
    // Reset empties mColors but leaves the frame range, so the size test is what returns grey
    // then.
    return i < mColors.size() ? mColors[i] : kGreyRecord;
}

// The window shortens at the end: with n = 3 and 5 records, record 3 is the mean of records 3 and
// 4, and record 4 keeps its value. Fewer than n records, or n below 2, are left unchanged.
void SmoothColumns(std::vector<ColorRecord>& records, int n)
{
    if (n < 2 || records.size() < static_cast<size_t>(n))
        return;
    const std::vector<ColorRecord> original = records;
    for (size_t j = 0; j < records.size(); ++j) {
        int64_t r = 0, g = 0, b = 0, h = 0;
        int count = 0;
        for (size_t i = j; i < j + static_cast<size_t>(n) && i < original.size(); ++i) {
            r += original[i].red;
            g += original[i].green;
            b += original[i].blue;
            h += original[i].height;
            ++count;
        }
        records[j] = ColorRecord{static_cast<int32_t>(r / count), static_cast<int32_t>(g / count),
                                 static_cast<int32_t>(b / count), static_cast<int32_t>(h / count)};
    }
}
