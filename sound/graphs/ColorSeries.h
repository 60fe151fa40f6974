// Colour series: cells that are colour records (the vowel graph), resampled like the integer
// series but summing colours and heights.
#pragma once

#include "sound/graphs/GraphSeries.h"

#include <cstdint>
#include <vector>

struct ColorRecord {
    int32_t red = 0;  // 0 .. 65535; the drawn colour uses the high byte
    int32_t green = 0;
    int32_t blue = 0;
    int32_t height = 0;  // total peak weight of a frame; pixels after resampling
    constexpr bool operator==(const ColorRecord&) const = default;
};

constexpr ColorRecord kGreyRecord{0xDDDD, 0xDDDD, 0xDDDD, 0};

class ColorSeries : public GraphSeries {
public:
    // The integer operations have no meaning for colours.
    bool ComputeGrid(int columns, int rows, int scale, std::vector<std::vector<int>>& target) override;
    bool ComputeColumns(std::vector<int>& target, int width, int scale) override;
    bool ResampleGrid(std::vector<std::vector<int>>& target, int columns, int rows, int scale, int maximum) override;
    int GetMaxValue() override { return GetMaxRecord().height; }
    int GetValue(int column, int row) const override { return GetColor(column, row).height; }

    using GraphSeries::ResampleColumns;

    virtual ColorRecord GetColor(int column, int row) const = 0;
    // The colours resampled to `width` pixels, heights scaled to the scale record's height.
    bool ComputeColumns(std::vector<ColorRecord>& target, int width, const ColorRecord& scale);
    bool ResampleColumns(std::vector<ColorRecord>& target, int width, const ColorRecord& scale,
                         const ColorRecord& maximum) const;
    ColorRecord GetMaxRecord();
    ColorRecord GetGroupMaxRecord();

protected:
    ColorRecord mMaxRecord;
};

// The vowel graph: per frame, the colours of the spectral peaks at that frame, weighted by their
// amplitudes, over a palette from blue (low bins) through green to red.
class VowelSeries : public ColorSeries {
public:
    ~VowelSeries() override;
    int GetRowCount() const override { return 1; }
    int GetColumnCount() const override;
    bool HasData() const override;
    void Reset() override;
    ColorRecord GetColor(int column, int row) const override;
    void Load(const GraphSource& source) override;

    void BuildPalette();
    const std::vector<ColorRecord>& GetPalette() const { return mPalette; }

private:
    std::vector<ColorRecord> mPalette;
    std::vector<ColorRecord> mColors;
    int32_t mFirstFrame = -1;
    int32_t mLastFrame = -1;
};

// Each record becomes the mean of itself and the n - 1 records after it.
void SmoothColumns(std::vector<ColorRecord>& records, int n);
