// Graph data series: one recording's analysis or sound as a grid of cells (one row; a column per
// analysis frame or envelope block), resampled to the pixel columns of a graph pane.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

class CWave;
class SpeechAnalysis;

// What a series is loaded from: an analysis (pitch, intensity, fricatives, vowels) or a wave
// (the envelope).
struct GraphSource {
    SpeechAnalysis* analysis = nullptr;
    const CWave* wave = nullptr;
};

// The mean of the source cells that fall into one target cell, and their centre.
struct CellAverage {
    double mean = 0.0;
    int column = 0;
    int row = 0;
    int count = 0;
};

class GraphSeries {
public:
    GraphSeries();
    virtual ~GraphSeries();
    GraphSeries(const GraphSeries&) = delete;
    GraphSeries& operator=(const GraphSeries&) = delete;

    virtual bool ComputeGrid(int columns, int rows, int scale, std::vector<std::vector<int>>& target);
    virtual bool ComputeColumns(std::vector<int>& target, int width, int scale);
    virtual bool ResampleGrid(std::vector<std::vector<int>>& target, int columns, int rows, int scale, int maximum);
    virtual bool ResampleColumns(std::vector<int>& target, int width, int scale, int maximum);
    virtual int GetMaxValue();
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool HasData() const = 0;
    virtual void Reset() = 0;
    virtual CellAverage AverageCell(int column, int row, int columns, int rows) const;
    virtual void GetRow(std::vector<int>& target) const;
    virtual void GetGrid(std::vector<std::vector<int>>& target) const;
    virtual void Link(GraphSeries& other);
    virtual int GetValue(int column, int row) const = 0;
    virtual int GetGroupMax();
    virtual void Load(const GraphSource& source);

protected:
    std::set<GraphSeries*> mGroup;
    bool mMaxValid = false;
    int32_t mMax = 0;
    SpeechAnalysis* mSource = nullptr;
};

// Series read from the frame records of an analysis.
class FrameSeries : public GraphSeries {
public:
    int GetRowCount() const override { return 1; }
    int GetColumnCount() const override;
    bool HasData() const override;
    void Reset() override;
};

// Pitch in Hz above 60.
class PitchSeries : public FrameSeries {
public:
    int GetValue(int column, int row) const override;
};

// Level in dB above 42.
class IntensitySeries : public FrameSeries {
public:
    int GetValue(int column, int row) const override;
};

// Zero crossings of loud, noisy frames, drawn against a fixed maximum of 160.
class FricativeSeries : public FrameSeries {
public:
    bool ComputeColumns(std::vector<int>& target, int width, int scale) override;
    int GetValue(int column, int row) const override;
};

// The largest absolute sample of up to 1000 blocks of the wave's marked range.
class EnvelopeSeries : public GraphSeries {
public:
    ~EnvelopeSeries() override;
    bool ResampleColumns(std::vector<int>& target, int width, int scale, int maximum) override;
    int GetRowCount() const override { return 1; }
    int GetColumnCount() const override { return static_cast<int>(mEnvelope.size()); }
    bool HasData() const override { return !mEnvelope.empty(); }
    void Reset() override;
    int GetValue(int column, int row) const override;
    void Load(const GraphSource& source) override;

private:
    std::vector<int16_t> mEnvelope;
};
