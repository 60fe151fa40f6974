/*
 * Turns analysis frames or wave samples into integer cells and resamples them to the pixel columns
 * or grid of a graph. A series is loaded first; its subclass then supplies cells through GetValue,
 * and the base class averages and scales them against a maximum. Linked series share the largest
 * maximum of their group, so their graphs can be compared at one scale. Each series caches its own
 * maximum, and a new load must invalidate or replace that cache.
 */
#include "sound/graphs/GraphSeries.h"

#include "sound/CWave.h"
#include "sound/analysis/SpeechAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The group contains the series itself, so a size of one means it is unlinked.
GraphSeries::GraphSeries() { mGroup.insert(this); }

GraphSeries::~GraphSeries()
{
    // Links are raw pointers held on both sides; without this the surviving series would follow a
    // dangling one in GetGroupMax.
    for (GraphSeries* other : mGroup)
        if (other != this)
            other->mGroup.erase(this);
    mGroup.clear();
}

void GraphSeries::Load(const GraphSource& source)
{
    // Only the pointer is kept, so the analysis must stay alive until the series is reset or
    // loaded again.
    mSource = source.analysis;
    mMaxValid = false;
}

// Joins just these two series. If A is linked to B and B to C, A still does not see the maximum of
// C.
void GraphSeries::Link(GraphSeries& other)
{
    mGroup.insert(&other);
    other.mGroup.insert(this);
}

int GraphSeries::GetMaxValue()
{
    if (!HasData())
        return 0;
    if (mMaxValid)
        return mMax;
    // Finds the largest magnitude: cells of 5 and -9 give 9, because a value below -m raises m as
    // well.
    int m = 0;
    for (int r = GetRowCount() - 1; r >= 0; --r) {
        for (int c = GetColumnCount() - 1; c >= 0; --c) {
            const int v = GetValue(c, r);
            if (v > m)
                m = v;
            else if (v < -m)
                m = -v;
        }
    }
    mMax = m;
    mMaxValid = true;
    return m;
}

int GraphSeries::GetGroupMax()
{
    if (mGroup.size() <= 1)
        return GetMaxValue();
    int m = 0;
    for (GraphSeries* s : mGroup)
        m = std::max(m, s->GetMaxValue());
    return m;
}

bool GraphSeries::ComputeColumns(std::vector<int>& target, int width, int scale)
{
    return ResampleColumns(target, width, scale, GetGroupMax());
}

// Spreads cells over pixels by averaging the cells that end before the next free pixel. Three
// cells on a width of 6 give a step of 2: the first fills pixels 0 to 2, the second 3 and 4, the
// third 5.
bool GraphSeries::ResampleColumns(std::vector<int>& target, int width, int scale, int maximum)
{
    if (!HasData()) {
        target.clear();
        return false;
    }
    const int n = GetColumnCount();
    const size_t w = static_cast<size_t>(std::max(width, 0));
    target.resize(w, 0);
    // A maximum of zero would divide by zero below; the result is a flat line that still counts as
    // data.
    if (maximum == 0) {
        std::fill(target.begin(), target.end(), 0);
        return true;
    }
    const float step = static_cast<float>(width) / static_cast<float>(n);
    const float k = static_cast<float>(scale) / static_cast<float>(maximum);
    int j = 0;
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < n && j < width; ++i) {
        sum += GetValue(i, 0);
        ++count;
        const int e = static_cast<int>(static_cast<float>(i + 1) * step);
        if (e < j)
            continue;
        // The clamp matters when a subclass passes a maximum smaller than the real one, so that
        // peaks are cut off at full height.
        const int h =
            std::clamp(static_cast<int>(static_cast<float>(sum) * k / static_cast<float>(count)), -scale, scale);
        for (int x = j; x <= e && x < width; ++x)
            target[static_cast<size_t>(x)] = h;
        j = e + 1;
        sum = 0;
        count = 0;
    }
    return true;
}

CellAverage GraphSeries::AverageCell(int column, int row, int columns, int rows) const
{
    CellAverage a;
    const int n = GetColumnCount();
    const int m = GetRowCount();
    if (columns <= 0 || rows <= 0 || n <= 0 || m <= 0)
        return a;
    // The ranges are half open and hold at least one cell. Ten columns reduced to 4 give target
    // column 1 the cells 2 to 4, with centre 3; two columns stretched to 4 give it cell 0 alone.
    const int c0 = column * n / columns, c1 = std::max(c0 + 1, (column + 1) * n / columns);
    const int r0 = row * m / rows, r1 = std::max(r0 + 1, (row + 1) * m / rows);
    double sum = 0.0;
    for (int r = r0; r < r1 && r < m; ++r)
        for (int c = c0; c < c1 && c < n; ++c) {
            sum += GetValue(c, r);
            ++a.count;
        }
    a.mean = a.count ? sum / a.count : 0.0;
    a.column = (c0 + std::min(c1, n) - 1) / 2;
    a.row = (r0 + std::min(r1, m) - 1) / 2;
    return a;
}

bool GraphSeries::ResampleGrid(std::vector<std::vector<int>>& target, int columns, int rows, int scale, int maximum)
{
    if (!HasData() || columns <= 0 || rows <= 0) {
        target.clear();
        return false;
    }
    // The target is indexed by row first, and starts at zero so that a zero maximum can return at
    // once.
    target.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns), 0));
    if (maximum == 0)
        return true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double v = AverageCell(c, r, columns, rows).mean * scale / maximum;
            target[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::clamp(static_cast<int>(v), -scale, scale);
        }
    return true;
}

bool GraphSeries::ComputeGrid(int columns, int rows, int scale, std::vector<std::vector<int>>& target)
{
    return ResampleGrid(target, columns, rows, scale, GetGroupMax());
}

void GraphSeries::GetRow(std::vector<int>& target) const
{
    target.clear();
    for (int c = 0; c < GetColumnCount(); ++c)
        target.push_back(GetValue(c, 0));
}

void GraphSeries::GetGrid(std::vector<std::vector<int>>& target) const
{
    target.assign(static_cast<size_t>(GetRowCount()), {});
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            target[static_cast<size_t>(r)].push_back(GetValue(c, r));
}

int FrameSeries::GetColumnCount() const { return mSource ? static_cast<int>(mSource->GetFrames().size()) : 0; }

bool FrameSeries::HasData() const { return mSource && !mSource->GetFrames().empty(); }

void FrameSeries::Reset()
{
    // The analysis is not owned, so it is only forgotten here, never deleted.
    mSource = nullptr;
    mMaxValid = false;
}

namespace {

const FrameRecord* FrameAt(const SpeechAnalysis* source, int column)
{
    if (!source || column < 0 || static_cast<size_t>(column) >= source->GetFrames().size())
        return nullptr;
    return &source->GetFrames()[static_cast<size_t>(column)];
}

}  // namespace

int PitchSeries::GetValue(int column, int) const
{
    const FrameRecord* f = FrameAt(mSource, column);
    if (!f)
        return 0;
    // A pitch of 200 becomes 140, while 60 and below become 0 and draw nothing.
    const int pitch = static_cast<uint16_t>(f->pitch);
    return pitch > 60 ? pitch - 60 : 0;
}

int IntensitySeries::GetValue(int column, int) const
{
    const FrameRecord* f = FrameAt(mSource, column);
    if (!f)
        return 0;
    // Rounds down before the sign is dropped, so a level of -50.5 becomes 51 and yields 9.
    const int v = std::abs(static_cast<int>(std::floor(f->level)));
    return v > 42 ? v - 42 : 0;
}

// Bypasses GetGroupMax, so links do not affect the scale, and averages above 160 are clamped to
// full height.
bool FricativeSeries::ComputeColumns(std::vector<int>& target, int width, int scale)
{
    return ResampleColumns(target, width, scale, 160);
}

int FricativeSeries::GetValue(int column, int) const
{
    const FrameRecord* f = FrameAt(mSource, column);
    if (!f)
        return 0;
    return f->level >= 50.0f && f->zeroCrossings >= 50 ? f->zeroCrossings : 0;
}

EnvelopeSeries::~EnvelopeSeries() = default;

// The cached maximum may stay, because GetMaxValue checks for data before using it.
void EnvelopeSeries::Reset() { mEnvelope.clear(); }

int EnvelopeSeries::GetValue(int column, int) const
{
    if (column < 0 || static_cast<size_t>(column) >= mEnvelope.size())
        return 0;
    return mEnvelope[static_cast<size_t>(column)];
}

bool EnvelopeSeries::ResampleColumns(std::vector<int>& target, int width, int scale, int maximum)
{
    // The loudest third of the range is drawn at full height.
    return GraphSeries::ResampleColumns(target, width, scale, static_cast<int>(maximum * 0.67));
}

void EnvelopeSeries::Load(const GraphSource& source)
{
    mEnvelope.clear();
    mMaxValid = false;
    const CWave* w = source.wave;
    if (!w)
        return;
    const int bits = w->GetFormat().wBitsPerSample;
    const int64_t held = w->SamplesHeld();
    const int64_t start = std::max<int64_t>(w->GetStartMark(), 0);
    // The end mark is inclusive and is limited to the samples held; an empty range leaves the
    // series without data.
    const int64_t end = std::min<int64_t>(w->GetEndMark(), held - 1);
    if ((bits != 8 && bits != 16) || end < start)
        return;
    const int64_t length = std::max<int64_t>(end - start + 1, 1);
    const int64_t size = std::min<int64_t>(length, 1000);
    // 48000 samples give 1000 blocks of 48, and 600 samples give 600 blocks of one.
    const int64_t per = length / size;
    const BYTE* data = w->GetData();
    // Starts at 1, so silence caches a maximum of 1. The 0.67 factor truncates that to 0 if no
    // louder series is linked, which draws a flat line.
    int32_t largest = 1;
    for (int64_t k = 0; k < size; ++k) {
        int32_t peak = 0;
        for (int64_t i = start + k * per; i < start + (k + 1) * per; ++i) {
            // Samples of 8 bits are read as signed and multiplied by 256, which puts both depths
            // on the 16-bit range.
            const int32_t v = bits == 8
                                  ? static_cast<int8_t>(data[i]) * 256
                                  : static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
            peak = std::max(peak, std::abs(v));
        }
        // The magnitude of -32768 is 32768, one more than int16_t can hold.
        const int16_t e = static_cast<int16_t>(std::min(peak, 32767));
        mEnvelope.push_back(e);
        largest = std::max<int32_t>(largest, e);
    }
    mMax = largest;
    mMaxValid = true;
}
